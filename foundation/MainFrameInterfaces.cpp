#include "foundation/MainFrameInterfaces.h"

namespace {
IMainFrame* g_mainFrame = nullptr;
IPatternImage* g_patternImage = nullptr;
} // namespace

IMainFrame* GetMainFrameInterface() {
    return g_mainFrame;
}

IPatternImage* GetPatternImageInterface() {
    return g_patternImage;
}

void RegisterMainFrameInterfaces(IMainFrame* mainFrame, IPatternImage* patternImage) {
    g_mainFrame = mainFrame;
    g_patternImage = patternImage;
}
