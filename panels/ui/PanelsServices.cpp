#include "panels/ui/PanelsServices.h"

#include "panels/TabViewPanelsHost.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "view/TabViewCore.h"

bool CPanelsServices::ReplacePalette(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return false;
    CTabViewPanelsHost host(view, pane);
    CChangePaletteDlg dialog(parent, host);
    return dialog.DoModal() == IDOK;
}

platform::ScopedHook<IPanelsServices*> InstallPanelsServices() {
    static CPanelsServices services;
    return RegisterPanelsServices(&services);
}
