#include "panels/ui/PanelsServices.h"

#include "panels/TabViewPanelsHost.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "foundation/AppData.h"
#include "panels/ui/NearestColorsDlg.h"
#include "view/ToolWindows.h"
#include "view/ViewToolHost.h"
#include "view/TabViewCore.h"

#include <algorithm>

#include <wx/utils.h>
#include <wx/window.h>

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

bool CPanelsServices::EditColorGroup(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    if (auto* open = dynamic_cast<CEditColorGroup*>(windows->m_pColorGroupDlg)) {
        open->Raise();
        return true;
    }
    auto host = std::make_unique<CTabViewPanelsHost>(view, pane);
    auto* dialog = new CEditColorGroup(*host, &windows->m_pColorGroupDlg);
    dialog->OwnHost(std::move(host));
    const CAppData* settings = GetAppData();
    return dialog->Open(parent, settings != nullptr && settings->bSmallDialogs);
}

bool CPanelsServices::CustomizeViewByMfgCode(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    if (auto* open = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(windows->m_pViewByMfgCodeDlg)) {
        open->Raise();
        return true;
    }
    auto host = std::make_unique<CTabViewPanelsHost>(view, pane);
    auto* dialog = new CCustomizeViewByMfgCodeDlg(*host, &windows->m_pViewByMfgCodeDlg);
    dialog->OwnHost(std::move(host));
    return dialog->Open(parent);
}

void CPanelsServices::OnViewRButtonDown(CTabViewCore& view, const CBeadHit& hit) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr)
        return;
    if (auto* group = dynamic_cast<CEditColorGroup*>(windows->m_pColorGroupDlg))
        group->OnBeadRightClick(hit);
    if (auto* shapes = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(windows->m_pViewByMfgCodeDlg))
        shapes->OnViewRButtonDown(hit);
}

bool CPanelsServices::ShowNearestColors(CTabViewCore& view, IViewToolHost* pane, const CBeadHit& hit) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    if (auto* open = dynamic_cast<CNearestColors*>(windows->m_pNearestColorsDlg)) {
        open->SetSource(hit);
        return true;
    }
    auto host = std::make_unique<CTabViewPanelsHost>(view, pane);
    const wxPoint mouse = wxGetMousePosition();
    auto* dialog = new CNearestColors(*host, hit, CPoint(mouse.x, mouse.y), &windows->m_pNearestColorsDlg);
    dialog->OwnHost(std::move(host));
    dialog->m_addToColorList = [pane](int part, const CPaletteColor& color) {
        if (pane != nullptr)
            pane->SelectPartColor(part, color.m_mfgCode);
    };
    return dialog->Open(dynamic_cast<wxWindow*>(view.GetWindow()));
}

std::unique_ptr<IBeadContourPage> CPanelsServices::CreateBeadContourPage(CPattern& design, int currentPart,
                                                                         std::function<void()> redraw) {
    return std::make_unique<CBeadContourPage>(design, currentPart, std::move(redraw));
}

platform::ScopedHook<IPanelsServices*> InstallPanelsServices() {
    static CPanelsServices services;
    return RegisterPanelsServices(&services);
}
