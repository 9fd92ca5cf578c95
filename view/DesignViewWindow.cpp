#include "view/DesignViewWindow.h"

namespace {
IDesignViewWindow* g_designViewWindow = nullptr;
}

IDesignViewWindow* GetDesignViewWindow() {
    return g_designViewWindow;
}

void RegisterDesignViewWindow(IDesignViewWindow* window) {
    g_designViewWindow = window;
}
