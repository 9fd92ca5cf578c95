/*
 * Opens the dialogs, sheets and pages of the panels for a view, and passes the view's bead clicks
 * to the tool window that is open. A modal dialog works on a host that lives on the stack for the
 * call. A modeless window is given a heap host to own, plus the address of its pointer in the view
 * window's CTabViewToolWindows; later calls and clicks find the open window through that pointer.
 * The one services object is a static, handed out through the registration at the end.
 */
#include "panels/ui/PanelsServices.h"

#include "panels/ColorListRecord.h"
#include "panels/TabViewPanelsHost.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/PanePaletteList.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/PalettePage.h"
#include "foundation/AppData.h"
#include "panels/ui/NearestColorsDlg.h"
#include "design/DesignAppSettings.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "view/ToolWindows.h"
#include "view/ViewToolHost.h"
#include "view/TabViewCore.h"

#include <algorithm>

#include <wx/utils.h>
#include <wx/window.h>

bool CPanelsServices::ReplacePalette(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return false;
    // A host on the stack is enough here: DoModal returns only when the dialog has ended, and the
    // host, declared first, is destroyed after the dialog.
    CTabViewPanelsHost host(view, pane);
    CChangePaletteDlg dialog(parent, host);
    return dialog.DoModal() == IDOK;
}

bool CPanelsServices::EditPackageData(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return false;
    CTabViewPanelsHost host(view, pane);
    CPattern& design = view.GetPattern();
    // The current index is forced into the design's parts before GetPart uses it: with two parts,
    // -1 becomes 0 and 5 becomes 1. The design must have at least one part, since clamp needs an
    // upper bound that is not below 0.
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
    // The caller's value name keeps this list's stored view settings apart from those of the
    // pane's own list.
    std::unique_ptr<IPaneColorList> CreateColorList(wxWindow* parent, const CString& valueName) override {
        return std::make_unique<CPanePaletteList>(parent, valueName);
    }
};
} // namespace

// The caller doesn't own the returned object, which stays valid until the program ends; the lists
// it creates do belong to the caller.
IColorPanels* CPanelsServices::GetPaneListPanels() {
    static CPaneListPanels panels;
    return &panels;
}

bool CPanelsServices::EditColorGroup(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
    // A cast across to another base of the view's window; it gives null when that window keeps no
    // tool window pointers, and then nothing is opened.
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    // One such window per view: a second call raises the open one and still reports success.
    if (auto* open = dynamic_cast<CEditColorGroup*>(windows->m_pColorGroupDlg)) {
        open->Raise();
        return true;
    }
    // The window is modeless and outlives this call, so the host can't be a local object. The
    // dialog is built on *host first and takes the pointer afterwards; moving the unique_ptr
    // doesn't move the host, so the reference stays good.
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

namespace {

// The colour's mfg code of a hit bead; false when the hit has no colour of its part.
bool HitColorCode(CTabViewCore& view, const CBeadHit& hit, CString& code) {
    CPattern& design = view.GetPattern();
    // The part is checked before it is used as an index: with two parts only 0 and 1 pass. On
    // every false return `code` is left as it was.
    if (hit.m_subCell == nullptr || hit.m_part < 0 || hit.m_part >= design.GetPartCount())
        return false;
    const CPaletteColor* color = design.GetPart(hit.m_part).m_palette.GetColor(hit.m_subCell->m_colorIndex);
    if (color == nullptr)
        return false;
    code = color->m_mfgCode;
    return true;
}

// The sheet's settings when the program has no settings record (tests of the view alone).
bool g_multiFallback = false;
int g_pageFallback = 0;

} // namespace

bool CPanelsServices::EditSymbols(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane,
                                  std::function<void(UINT)> sendCommand) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    if (auto* open = dynamic_cast<CPaletteSymbolsSheet*>(windows->m_pPaletteSymbolsSheet)) {
        open->Raise();
        return true;
    }
    CAppData* settings = GetAppData();
    // The sheet keeps both settings by reference and writes the page back when it closes, long
    // after this call has returned. The fallbacks are therefore globals; a local variable would
    // leave the sheet with dangling references.
    bool& multi = settings != nullptr ? settings->bOneSymbolForManyColors : g_multiFallback;
    int& page = settings != nullptr ? settings->nSymbolsSheetPage : g_pageFallback;
    auto host = std::make_unique<CTabViewPanelsHost>(view, pane);
    auto* sheet = new CPaletteSymbolsSheet(*host, multi, page, &windows->m_pPaletteSymbolsSheet,
                                           GetDesignAppSettings().GetSymbolSetList());
    sheet->OwnHost(std::move(host));
    // Set before Open, so that the command callback is in place whenever the sheet closes.
    sheet->m_sendCommand = std::move(sendCommand);
    return sheet->Open(parent);
}

// True only when the symbols sheet is open and the hit bead has a colour in its part; otherwise
// the click is reported as not taken.
bool CPanelsServices::OnViewLButtonDown(CTabViewCore& view, const CBeadHit& hit) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    auto* sheet = windows != nullptr ? dynamic_cast<CPaletteSymbolsSheet*>(windows->m_pPaletteSymbolsSheet) : nullptr;
    CString code;
    if (sheet == nullptr || !HitColorCode(view, hit, code))
        return false;
    sheet->OnDesignLeftClick(code, hit.m_part);
    return true;
}

// The order decides who gets the click: the colour group window comes before the symbols sheet,
// and each of them ends the search. The window for views by mfg code is only told of the hit, and
// the view still goes on with its own handling.
IPanelsServices::ERightClick CPanelsServices::OnViewRButtonDown(CTabViewCore& view, const CBeadHit& hit) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr)
        return ERightClick::GoOn;
    if (auto* group = dynamic_cast<CEditColorGroup*>(windows->m_pColorGroupDlg)) {
        group->OnBeadRightClick(hit);
        return ERightClick::Taken;
    }
    if (auto* sheet = dynamic_cast<CPaletteSymbolsSheet*>(windows->m_pPaletteSymbolsSheet)) {
        CString code;
        // Unlike a left click, a right click on a bead without a colour is still taken while the
        // sheet is open.
        if (!HitColorCode(view, hit, code))
            return ERightClick::Taken;
        // The busy cursor stays until the return below has evaluated the sheet's call.
        wxBusyCursor wait;
        return sheet->OnDesignRightClick(code, hit.m_part) ? ERightClick::MarkColour : ERightClick::Taken;
    }
    if (auto* shapes = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(windows->m_pViewByMfgCodeDlg))
        shapes->OnViewRButtonDown(hit);
    return ERightClick::GoOn;
}

bool CPanelsServices::ShowNearestColors(CTabViewCore& view, IViewToolHost* pane, const CBeadHit& hit) {
    auto* windows = dynamic_cast<CTabViewToolWindows*>(view.GetWindow());
    if (windows == nullptr || !view.HasDesign())
        return false;
    // An open window is given the new hit as its source instead of being opened again.
    if (auto* open = dynamic_cast<CNearestColors*>(windows->m_pNearestColorsDlg)) {
        open->SetSource(hit);
        return true;
    }
    auto host = std::make_unique<CTabViewPanelsHost>(view, pane);
    const wxPoint mouse = wxGetMousePosition();
    auto* dialog = new CNearestColors(*host, hit, CPoint(mouse.x, mouse.y), &windows->m_pNearestColorsDlg);
    dialog->OwnHost(std::move(host));
    // The callback holds the bare `pane` pointer, so the pane must live as long as the dialog can
    // call it. With a null pane the colour is simply not added to a list.
    dialog->m_addToColorList = [pane](int part, const CPaletteColor& color, int index) {
        if (pane != nullptr)
            pane->AddPartColorToList(part, color, index);
    };
    return dialog->Open(dynamic_cast<wxWindow*>(view.GetWindow()));
}

std::unique_ptr<IBeadContourPage> CPanelsServices::CreateBeadContourPage(CPattern& design, int currentPart,
                                                                         std::function<void()> redraw) {
    return std::make_unique<CBeadContourPage>(design, currentPart, std::move(redraw));
}

std::unique_ptr<IPreferencePage> CPanelsServices::CreatePalettePage(CTabViewCore& view, IViewToolHost* pane) {
    if (!view.HasDesign())
        return nullptr;
    auto host = MakeViewPalettePageHost(view, pane);
    // The page is built on the host and then takes ownership of it, so the host lasts as long as
    // the page needs it.
    auto page = std::make_unique<CPalettePage>(view.GetPattern(), *host);
    page->OwnHost(std::move(host));
    return page;
}

platform::ScopedHook<IPanelsServices*> InstallPanelsServices() {
    // Static, so the registered pointer stays valid after this function returns; a repeated call
    // registers the same object.
    static CPanelsServices services;
    return RegisterPanelsServices(&services);
}
