#include "panels/ui/PanelsServices.h"

#include "panels/ColorListRecord.h"
#include "panels/TabViewPanelsHost.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/PanePaletteList.h"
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

namespace {
// Only the pane's list: the hand-pick and eyedropper windows come through the registered colour panels.
class CPaneListPanels : public IColorPanels {
public:
    std::unique_ptr<IPaneColorList> CreatePaneColorList(wxWindow* parent) override {
        return std::make_unique<CPanePaletteList>(parent, kColorCtrlPaneValue);
    }
};
} // namespace

IColorPanels* CPanelsServices::GetPaneListPanels() {
    static CPaneListPanels panels;
    return &panels;
}

platform::ScopedHook<IPanelsServices*> InstallPanelsServices() {
    static CPanelsServices services;
    return RegisterPanelsServices(&services);
}
