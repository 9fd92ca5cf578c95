/*
 * Holds one hook per service interface and hands out whatever is registered in it, which is how
 * the view reaches the folders above it. Each Register function returns a ScopedHook built from
 * its hook and the given pointer, and the matching Get function reads that same hook. The hooks
 * hold plain pointers, so nothing here owns a service object, and a caller must test what Get
 * returns for null before using it.
 */
#include "view/UpperServices.h"

namespace {
platform::Hook<IAppServices*> g_app;
platform::Hook<IPanelsServices*> g_panels;
platform::Hook<IToolsServices*> g_tools;
platform::Hook<IPictureImportServices*> g_pictureImport;
platform::Hook<IOutputServices*> g_output;
} // namespace

IAppServices* GetAppServices() {
    return g_app.Get();
}

platform::ScopedHook<IAppServices*> RegisterAppServices(IAppServices* services) {
    return platform::ScopedHook<IAppServices*>(g_app, services);
}

IPanelsServices* GetPanelsServices() {
    return g_panels.Get();
}

platform::ScopedHook<IPanelsServices*> RegisterPanelsServices(IPanelsServices* services) {
    return platform::ScopedHook<IPanelsServices*>(g_panels, services);
}

IToolsServices* GetToolsServices() {
    return g_tools.Get();
}

platform::ScopedHook<IToolsServices*> RegisterToolsServices(IToolsServices* services) {
    return platform::ScopedHook<IToolsServices*>(g_tools, services);
}

IPictureImportServices* GetPictureImportServices() {
    return g_pictureImport.Get();
}

platform::ScopedHook<IPictureImportServices*> RegisterPictureImportServices(IPictureImportServices* services) {
    return platform::ScopedHook<IPictureImportServices*>(g_pictureImport, services);
}

IOutputServices* GetOutputServices() {
    return g_output.Get();
}

platform::ScopedHook<IOutputServices*> RegisterOutputServices(IOutputServices* services) {
    return platform::ScopedHook<IOutputServices*>(g_output, services);
}
