/*
 * Keeps the single hook, created on first use, through which a host is installed and looked up.
 */
#include "controls/ControlsHost.h"

namespace {
platform::Hook<IControlsHost*>& Host() {
    static platform::Hook<IControlsHost*> host;
    return host;
}
} // namespace

IControlsHost* GetControlsHost() {
    return Host().Get();
}

platform::ScopedHook<IControlsHost*> InstallControlsHost(IControlsHost* host) {
    return {Host(), host};
}
