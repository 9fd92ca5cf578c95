#include "platform/imagekit/Limits.h"

namespace platform {
namespace {
Limits g_limits;
}

const Limits& Limits::Current() {
    return g_limits;
}

void Limits::SetCurrent(const Limits& limits) {
    g_limits = limits;
}

} // namespace platform
