/*
 * Keeps the installed main frame interfaces in two hooks, which the getters read and the installer
 * sets through scoped guards.
 */
#include "foundation/MainFrameInterfaces.h"

namespace {

// A function-local static is built on first use, whatever the initialisation order of other files.
platform::Hook<IMainFrame*>& MainFrame() {
    static platform::Hook<IMainFrame*> frame;
    return frame;
}

platform::Hook<IPatternImage*>& PatternImage() {
    static platform::Hook<IPatternImage*> image;
    return image;
}

} // namespace

IMainFrame* GetMainFrameInterface() {
    return MainFrame().Get();
}

IPatternImage* GetPatternImageInterface() {
    return PatternImage().Get();
}

platform::HookSet InstallMainFrameInterfaces(IMainFrame* mainFrame, IPatternImage* patternImage) {
    platform::HookSet installed;
    installed.Add(platform::ScopedHook(MainFrame(), mainFrame));
    installed.Add(platform::ScopedHook(PatternImage(), patternImage));
    return installed;
}
