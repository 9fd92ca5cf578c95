/*
 * Keeps the one hook behind Limits::Current, which InstallLimits overrides for as long as its
 * returned guard lives.
 */
#include "platform/imagekit/Limits.h"

namespace platform {
namespace {

Hook<Limits>& CurrentLimits() {
    static Hook<Limits> limits;
    return limits;
}

} // namespace

const Limits& Limits::Current() {
    return CurrentLimits().Get();
}

ScopedHook<Limits> InstallLimits(const Limits& limits) {
    return {CurrentLimits(), limits};
}

} // namespace platform
