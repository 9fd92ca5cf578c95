/*
 * Shows the palette of one design part in a list and exports the listed rows as a palette file,
 * XML or Excel. A chosen part goes to the host first, and RefillList reads it back from there, so
 * the page and the host stay on the same part. The exports collect their rows through
 * GetListedColors, so they follow the content and order of the list, and a password check comes
 * before them. The part and view combos have to be filled before OnPartChanged runs, because it
 * works from their selections.
 */
#include "panels/ui/PalettePage.h"

#include "controls/ListGuards.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/PaletteViewModeCombo.h"
#include "design/DesignPasswordGate.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "foundation/ui/ListServices.h"
#include "panels/ColorListModel.h"
#include "panels/PalettePageRules.h"
#include "panels/TabViewPanelsHost.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/OutputServices.h"
#include "view/TabViewCore.h"
#include "view/ui/ColorPanels.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int kPaletteListKind = 0;

// Joins the page to a view: the current part goes through the panels host, saving through the view
// and opening through the shell. It keeps only a reference to the view, which has to outlive it.
class CViewPalettePageHost : public IPalettePageHost {
public:
    CViewPalettePageHost(CTabViewCore& view, IViewToolHost* pane) : m_view(view), m_panels(view, pane) {}
    int GetCurPartIndex() const override { return m_panels.GetCurPartIndex(); }
    void SetCurPartIndex(int part) override { m_panels.SetCurPartIndex(part); }
    bool SavePaletteFile(const std::vector<CPaletteColor>& items) override { return m_view.SavePaletteFile(items); }
    bool SavePaletteAsXml(const std::vector<CPaletteColor>& items) override { return m_view.SavePaletteAsXml(items); }
    void OpenFile(const CString& path) override { platform::Shell::Open(path); }

private:
    CTabViewCore& m_view;
    CTabViewPanelsHost m_panels;
};

} // namespace

std::unique_ptr<IPalettePageHost> MakeViewPalettePageHost(CTabViewCore& view, IViewToolHost* pane) {
    return std::make_unique<CViewPalettePageHost>(view, pane);
}

CPalettePage::CPalettePage(CPattern& design, IPalettePageHost& host)
    : CPropertyPage(IDD), m_design(design), m_host(host) {}

CPalettePage::~CPalettePage() = default;

void CPalettePage::CreateControls() {
    // The controls are made as children of this window, not of the page object itself.
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_list = new CColorListCtrl(page, IDC_COLORS, wxDefaultPosition, wxSize(layout.DluX(230), layout.DluY(150)),
                                kListValueName, true, kPaletteListKind);
    AddDlgItem(IDC_COLORS, m_list);

    auto* content = new wxBoxSizer(wxVERTICAL);
    wxBitmapComboBox* viewMode = CreatePaletteViewModeCombo(page, layout.DluX(100));
    AddDlgItem(IDC_VIEW_MODE, viewMode);
    content->Add(layout.Line({layout.DropList(IDC_PART, 110), layout.Row(IDC_VIEW_MODE_LABEL, viewMode)}), 0, wxBOTTOM,
                 layout.DluY(4));
    content->Add(layout.Label(IDC_SUMMARY), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_list, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(layout.Button(IDC_FIND), 0, wxBOTTOM, layout.DluY(2));
    right->Add(layout.Button(IDC_COLUMNS));
    middle->Add(right);
    content->Add(middle, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_EXPORT_GROUP, wxHORIZONTAL);
    // Named after the program, not the template's placeholder: sized for that name with GTK's padding.
    wxButton* own = layout.Button(IDC_EXPORT_PALETTE, 110);
    own->SetLabel(platform::ToWx(LoadResString(IDS_APP_TITLE) + "..."));
    // The label has just changed, so the minimum width becomes the larger of the laid-out width
    // and the width the new text needs. A minimum of 200 with a best width of 230 gives 230, while
    // a best width of 180 keeps 200. The height stays as it was.
    own->SetMinSize(wxSize(std::max(own->GetMinSize().x, own->GetBestSize().x), own->GetMinSize().y));
    group->Add(own, 0, wxRIGHT, layout.DluX(4));
    group->Add(layout.Button(IDC_EXPORT_EXCEL), 0, wxRIGHT, layout.DluX(4));
    group->Add(layout.Button(IDC_EXPORT_XML));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CPalettePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    FillDesignPartCombo(m_design, dynamic_cast<wxChoice*>(GetDlgItem(IDC_PART)), m_host.GetCurPartIndex());
    const int part = ChosenPart();
    // ChosenPart reads the combo filled just above. Its -1 stops the test before GetPart, so a
    // design with no part to choose counts as having no picked list.
    const bool picked = part >= 0 && !m_design.GetPart(part).m_palette.m_listOrderA.empty();
    // The mode the control pane shows; its fourth (picking colours) and an absent picked list fall to the last.
    FillPaletteViewModeCombo(dynamic_cast<wxBitmapComboBox*>(GetDlgItem(IDC_VIEW_MODE)), picked ? 3 : 2,
                             static_cast<int>(m_design.m_viewMode));
    m_list->ApplyViewParameters();
    // m_summary does not exist yet, so this first call writes the summary through SetDlgItemText.
    // The coloured static made next takes over the control and is given the text again.
    OnPartChanged();
    m_summary = std::make_unique<CColorStatic>(RGB(0, 0, 192), "Arial", 15, false, false);
    m_summary->SubclassDlgItem(IDC_SUMMARY, *this);
    m_summary->SetText(GetSummary());
    if (wxWindow* page = GetHostWindow())
        page->Layout();
    return TRUE;
}

// The part number comes from the item's data, not from its place in the combo. It is checked
// against the design's current part count, so callers can pass any result that is not -1 straight
// to GetPart.
int CPalettePage::ChosenPart() const {
    const int selected = GetListCurSel(IDC_PART);
    if (selected < 0)
        return -1;
    const int part = static_cast<int>(GetListItemData(IDC_PART, selected));
    return part >= 0 && part < m_design.GetPartCount() ? part : -1;
}

CString CPalettePage::GetSummary() const {
    const int part = ChosenPart();
    return part >= 0 ? FormatPaletteSummary(m_design.GetPart(part).m_palette) : CString();
}

void CPalettePage::OnPartChanged() {
    const int part = ChosenPart();
    if (part < 0)
        return;
    // Has to come before RefillList, which asks the host for the part and does not look at the
    // combo.
    m_host.SetCurPartIndex(part);
    RefillList();
    if (m_summary != nullptr)
        m_summary->SetText(GetSummary());
    else
        SetDlgItemText(IDC_SUMMARY, GetSummary());
}

void CPalettePage::RefillList() {
    // The part the control pane shows now, in the chosen view, kept where it was scrolled to.
    const int part = std::clamp(m_host.GetCurPartIndex(), 0, std::max(0, m_design.GetPartCount() - 1));
    if (m_design.GetPartCount() == 0)
        return;
    const int selected = GetListCurSel(IDC_VIEW_MODE);
    // With nothing chosen in the combo, the view falls back to 0.
    const int view = selected >= 0 ? static_cast<int>(GetListItemData(IDC_VIEW_MODE, selected)) : 0;
    // The same colour stays selected and the old top row on top, whatever order the refill brings.
    CStorePositionListCtrl keeper(m_list);
    // The keeper has to be built before this line, while the old rows still exist, and it lives
    // until the method ends, after the new rows are in.
    m_list->ClearItems();
    m_list->SetListMode(GetListModeForPaletteView(view));
    m_list->FillList(m_design.GetPart(part).m_palette, &m_design);
}

// Returns copies in list order, so the result stays valid when the list is refilled. Positions
// without an entry are left out.
std::vector<CPaletteColor> CPalettePage::GetListedColors() const {
    std::vector<CPaletteColor> colors;
    for (int item = 0; item < m_list->GetItemCount(); ++item)
        if (const CPaletteColor* row = m_list->GetModel().GetItemEntry(item))
            colors.push_back(*row);
    return colors;
}

BOOL CPalettePage::OnKillActive() {
    // The widths are stored each time the page is about to lose its active state, before the base
    // class gives its answer.
    m_list->StoreColumnWidths();
    return CPropertyPage::OnKillActive();
}

BOOL CPalettePage::OnCommand(UINT id, UINT code) {
    if (id == IDC_PART && code == CBN_SELCHANGE) {
        OnPartChanged();
        return TRUE;
    }
    if (id == IDC_VIEW_MODE && code == CBN_SELCHANGE) {
        RefillList();
        return TRUE;
    }
    // The two combo changes are handled above, so any other notification that is not a click goes
    // to the base class.
    if (code != BN_CLICKED)
        return CPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_FIND:
        m_list->ShowFindDialog();
        return TRUE;
    case IDC_COLUMNS:
        m_list->ChooseColumns();
        return TRUE;
    case IDC_EXPORT_PALETTE:
        // A refused password still counts as a handled command, so the click is not passed on.
        if (CheckDesignPassword(kExportPassword))
            m_host.SavePaletteFile(GetListedColors());
        return TRUE;
    case IDC_EXPORT_XML:
        if (CheckDesignPassword(kExportPassword))
            m_host.SavePaletteAsXml(GetListedColors());
        return TRUE;
    case IDC_EXPORT_EXCEL:
        ExportToExcel();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(id, code);
    }
}

void CPalettePage::ExportToExcel() {
    // Asked before the file dialog opens, so a refusal costs the user no choice of file.
    // Cancelling the dialog also leaves without a message.
    if (!CheckDesignPassword(kExportPassword))
        return;
    CFileDialog dialog(FALSE, "xls", CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadResString(IDS_EXCEL_FILTER),
                       GetHostWindow());
    dialog.SetTitle(LoadResString(IDS_EXCEL_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    bool written = false;
    {
        // The inner block ends the busy cursor before the error box or the opened file appears.
        wxBusyCursor wait;
        const std::vector<CPaletteColor> colors = GetListedColors();
        IOutputServices* output = GetOutputServices();
        // A missing output service leaves written false and so ends in the same error message as a
        // failed export. The columns and the deficit highlighting come from the list's current
        // view settings.
        written = output != nullptr && output->ExportPaletteToExcel(colors, m_list->GetViewParams().m_columns, path,
                                                                    m_list->GetViewParams().m_highlightDeficit != 0);
    }
    if (!written) {
        MessageBox(GetHostWindow(), LoadResString(IDS_EXCEL_FAILED), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
        return;
    }
    // Reached only after a successful export, so a file that could not be written is not opened.
    m_host.OpenFile(path);
}
