/*
 * Keeps one program-wide hook, made at its first use, through which other code finds the installed
 * design view window.
 */
#include "view/DesignViewWindow.h"

namespace {

platform::Hook<IDesignViewWindow*>& DesignViewWindowHook() {
    static platform::Hook<IDesignViewWindow*> window;
    return window;
}

} // namespace

IDesignViewWindow* GetDesignViewWindow() {
    return DesignViewWindowHook().Get();
}

platform::ScopedHook<IDesignViewWindow*> InstallDesignViewWindow(IDesignViewWindow* window) {
    return {DesignViewWindowHook(), window};
}
