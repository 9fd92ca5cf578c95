#include "view/DesignViewWindow.h"

namespace {

platform::Hook<IDesignViewWindow*>& Installed() {
    static platform::Hook<IDesignViewWindow*> window;
    return window;
}

} // namespace

IDesignViewWindow* GetDesignViewWindow() {
    return Installed().Get();
}

platform::ScopedHook<IDesignViewWindow*> InstallDesignViewWindow(IDesignViewWindow* window) {
    return {Installed(), window};
}
