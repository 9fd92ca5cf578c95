#include "panels/ui/PanelsServices.h"

#include "panels/TabViewPanelsHost.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "view/TabViewCore.h"

#include <algorithm>

bool CPanelsServices::ReplacePalette(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return false;
    CTabViewPanelsHost host(view, pane);
    CChangePaletteDlg dialog(parent, host);
    return dialog.DoModal() == IDOK;
}

bool CPanelsServices::EditPackageData(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return false;
    CTabViewPanelsHost host(view, pane);
    CPattern& design = view.GetPattern();
    const int part = std::clamp(host.GetCurPartIndex(), 0, design.GetPartCount() - 1);
    CCustomizePaletteAttrDlg dialog(parent, host, design.GetPart(part).m_palette);
    return dialog.DoModal() == IDOK;
}

platform::ScopedHook<IPanelsServices*> InstallPanelsServices() {
    static CPanelsServices services;
    return RegisterPanelsServices(&services);
}
