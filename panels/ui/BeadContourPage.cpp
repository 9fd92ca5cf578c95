/*
 * Builds the contour page's controls and carries each user action into m_model, whose rows fill
 * the colour list. CreateControls makes the windows, OnInitDialog fills them from the model, and
 * after that OnCommand and the two picker handlers pass on changes and call SetModified. The
 * list's selection is the state they share: GetSelectedRow turns it into a model row, from which
 * the sample colour, the width combos and the enabled state are refreshed. m_ready holds back
 * refreshes and width edits while the page itself is setting controls. OnApply has the model apply
 * its state and then runs the redraw callback.
 */
#include "panels/ui/BeadContourPage.h"

#include "controls/ListGuards.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorSelector.h"
#include "controls/ui/ColorStatic.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/ColorPanels.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/button.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr UINT kFromSymbolsIcon = 785;
constexpr UINT kToSymbolsIcon = 786;
constexpr int kContourListKind = 6;
const char* const kContourListValueName = "PaletteSymbolsCustomizeColorPage_18_May_2021";

// The controls that follow the contour check box.
constexpr UINT kContourControls[] = {CBeadContourPage::IDC_COLORS,       CBeadContourPage::IDC_WIDTH_SCREEN,
                                     CBeadContourPage::IDC_WIDTH_EXPORT, CBeadContourPage::IDC_HIDE_UNUSED,
                                     CBeadContourPage::IDC_FIND,         CBeadContourPage::IDC_COLUMNS,
                                     CBeadContourPage::IDC_MODE_BW,      CBeadContourPage::IDC_MODE_REVERSED,
                                     CBeadContourPage::IDC_MODE_CUSTOM,  CBeadContourPage::IDC_SAME_WIDTH};

// Offers the widths 1 to count and stores each one as its entry's item data, which the handlers
// read instead of parsing the text. With a count of 3, entries 0, 1 and 2 carry 1, 2 and 3. Entry
// 0 is left selected until SyncWidthCombos picks the row's own width.
void FillWidthCombo(platform::CDlgHost& host, UINT id, int count) {
    host.ResetListContent(id);
    for (int width = 1; width <= count; ++width) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", width);
        host.SetListItemData(id, host.AddListItem(id, text), static_cast<ULONG_PTR>(width));
    }
    host.SetListCurSel(id, 0);
}

} // namespace

CBeadContourPage::CBeadContourPage(CPattern& design, int currentPart, std::function<void()> redraw)
    : CPropertyPage(IDD), m_design(design), m_redraw(std::move(redraw)), m_model(design, currentPart),
      m_startPart(currentPart) {}

// Defined here because the header only forward-declares CColorSelector, CColorStatic and wxFont,
// and the unique_ptr members need the complete types to destroy them.
CBeadContourPage::~CBeadContourPage() = default;

void CBeadContourPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_list = new CColorListCtrl(page, IDC_COLORS, wxDefaultPosition, wxSize(layout.DluX(170), layout.DluY(130)),
                                kContourListValueName, true, kContourListKind);
    AddDlgItem(IDC_COLORS, m_list);
    // The list as wide as its columns, known before the sheet takes its size: the last column ran past the
    // list's edge and its counts were drawn cut.
    m_list->ApplyViewParameters();
    // Room for the vertical scroll bar and 4 more pixels, so a long list does not cover its last
    // column. Columns of 300 and a bar of 16 ask for 320. The layout's own width stays the lower
    // bound.
    const int columns = m_list->GetColumnsWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) + 4;
    m_list->SetMinSize(wxSize(std::max(layout.DluX(170), columns), layout.DluY(130)));
    auto* pickerArea = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(480, 220));
    auto* fromSymbols = new CSoftButton(page, IDC_FROM_SYMBOLS, CString(), wxDefaultPosition, wxSize(26, 24));
    auto* toSymbols = new CSoftButton(page, IDC_TO_SYMBOLS, CString(), wxDefaultPosition, wxSize(26, 24));
    AddDlgItem(IDC_FROM_SYMBOLS, fromSymbols);
    AddDlgItem(IDC_TO_SYMBOLS, toSymbols);

    auto* content = new wxBoxSizer(wxVERTICAL);
    // The check box shows its text in a large font. GTK measures a new font only at its next layout, after the
    // sheet has taken its size: the room is measured here, the box beside the text kept as GTK drew it.
    wxCheckBox* showContour = layout.Check(IDC_SHOW_CONTOUR);
    // Both sizes have to be taken before SetFont, because their difference is the width of the box
    // and its gap. A best width of 120 with a text of 96 leaves 24; if the large text measures
    // 180, the minimum width becomes 204.
    const wxSize plain = showContour->GetBestSize();
    const int plainText = showContour->GetTextExtent(showContour->GetLabel()).x;
    m_checkFont = std::make_unique<wxFont>(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false,
                                           wxASCII_STR("Arial"));
    showContour->SetFont(*m_checkFont);
    const wxSize text = showContour->GetTextExtent(showContour->GetLabel());
    showContour->SetMinSize(wxSize(plain.x - plainText + text.x, std::max(plain.y, text.y + 4)));
    content->Add(showContour, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.RadioGroup({IDC_MODE_BW, IDC_MODE_REVERSED, IDC_MODE_CUSTOM}, wxHORIZONTAL),
                              layout.Row(IDC_PART_LABEL, layout.DropList(IDC_PART, 90))}),
                 0, wxBOTTOM, layout.DluY(4));
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_list, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(pickerArea, 0, wxBOTTOM, layout.DluY(4));
    right->Add(layout.Line({fromSymbols, toSymbols, layout.Check(IDC_HIDE_UNUSED)}), 0, wxBOTTOM, layout.DluY(4));
    right->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_COLUMNS)}));
    middle->Add(right);
    content->Add(middle, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Row(IDC_WIDTH_SCREEN_LABEL, layout.DropList(IDC_WIDTH_SCREEN, 30)),
                              layout.Row(IDC_WIDTH_EXPORT_LABEL, layout.DropList(IDC_WIDTH_EXPORT, 30))}),
                 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_SAME_WIDTH, 200), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_HINT), 0, wxEXPAND);
    layout.Finish(content);

    // The picker is created inside pickerArea, and its button 1 is told to notify that window too,
    // so both message handlers are set there and not on the page. They capture this and reach the
    // model through the page's own methods.
    m_picker = std::make_unique<CColorSelector>(RGB(0, 0, 0), kMsgColorChanged.Id());
    m_picker->SetOrigin(CPoint(4, 180));
    m_picker->SetButtonNotify(1, kMsgNotifyContourAsColorPushed.Id(), pickerArea);
    m_picker->CreateIn(pickerArea);
    kMsgColorChanged.SetHandler(pickerArea,
                                [this](WPARAM color, LPARAM) { return OnColorChanged(static_cast<COLORREF>(color)); });
    kMsgNotifyContourAsColorPushed.SetHandler(pickerArea, [this](WPARAM, LPARAM) { return OnContourAsColor(); });
}

BOOL CBeadContourPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Mode 1 is reversed and 2 is custom; any other value shows as black and white.
    const int mode = m_model.GetContourMode();
    CheckRadioButton(IDC_MODE_BW, IDC_MODE_CUSTOM,
                     mode == 1 ? IDC_MODE_REVERSED : mode == 2 ? IDC_MODE_CUSTOM : IDC_MODE_BW);
    auto* parts = dynamic_cast<wxChoice*>(GetDlgItem(IDC_PART));
    FillDesignPartCombo(m_design, parts, m_startPart);
    // The part is read back from the combo's item data, so the model works on the part the combo
    // really shows, even if that is not m_startPart. With nothing selected the model keeps the
    // part from the constructor.
    const int partSel = GetListCurSel(IDC_PART);
    if (partSel >= 0)
        m_model.SetPart(static_cast<int>(GetListItemData(IDC_PART, partSel)));
    EnableDlgItem(IDC_PART, GetListCount(IDC_PART) > 1);
    // The parts' names with their bead sizes are known only now: the combo shows the longest whole.
    platform::FitDropListsToItems(GetHostWindow());
    m_list->ApplyViewParameters();
    // Must come before ShowPalette, which copies this box back into the model and would otherwise
    // overwrite m_hideUnused with an unset box.
    CheckDlgButton(IDC_HIDE_UNUSED, m_model.m_hideUnused ? 1 : 0);
    ShowPalette();
    // Gives the picker and the width combos a row to show from the start; an empty palette leaves
    // no selection and GetSelectedRow at -1.
    if (m_list->GetItemCount() > 0)
        m_list->SelectItem(0);
    // m_ready is still false here, so a selection change reported while the combos are filled
    // cannot write width 1 into the selected row.
    FillWidthCombo(*this, IDC_WIDTH_SCREEN, kMaxOfferedContourWidthScreen);
    FillWidthCombo(*this, IDC_WIDTH_EXPORT, kMaxOfferedContourWidthExport);
    const std::pair<UINT, std::pair<UINT, UINT>> buttons[] = {
        {IDC_FROM_SYMBOLS, {kFromSymbolsIcon, IDS_CONTOURS_FROM_SYMBOLS_TIP}},
        {IDC_TO_SYMBOLS, {kToSymbolsIcon, IDS_CONTOURS_TO_SYMBOLS_TIP}}};
    for (const auto& [id, looks] : buttons)
        if (auto* button = dynamic_cast<CSoftButton*>(GetDlgItem(id))) {
            button->SetIcon(looks.first, 16, 16, 4, 0);
            button->SetToolTip(platform::ToWx(LoadResString(looks.second)));
        }
    // From here on UpdatePreview does its work and width changes reach the model. The list, its
    // rows and the width combos are all in place by now.
    m_ready = true;
    UpdateEnabled();
    m_picker->EnableExtraButton(mode == 2);
    // The box has to be set before OnShowContourClicked below, which reads it back, hands it to
    // the model and enables the contour controls to match.
    CheckDlgButton(IDC_SHOW_CONTOUR, m_design.IsContourShown() ? 1 : 0);
    m_hint = std::make_unique<CColorStatic>(0x004060, "Tahoma", 12, false, false);
    m_hint->SubclassDlgItem(IDC_HINT, *this);
    UpdatePreview();
    OnShowContourClicked();
    SyncWidthCombos();
    // Lays the page out again, since the part combo, the buttons and the hint have changed since
    // CreateControls.
    if (wxWindow* page = GetHostWindow())
        page->Layout();
    return TRUE;
}

// Returns the model's row, taken from the item data and not from the position in the list, so the
// two may differ. The result is -1 before CreateControls has made the list or when nothing is
// selected, and callers have to allow for that.
int CBeadContourPage::GetSelectedRow() const {
    if (m_list == nullptr)
        return -1;
    const int item = m_list->GetNextSelectedItem(-1);
    return item < 0 ? -1 : static_cast<int>(m_list->GetItemData(item));
}

// The check box is the source of the hide setting: it is copied to the model first, because Reload
// builds the rows that SetRows then shows.
void CBeadContourPage::ShowPalette() {
    m_model.m_hideUnused = IsDlgButtonChecked(IDC_HIDE_UNUSED) != 0;
    m_model.Reload();
    // Lives to the end of the function, so it spans the refill of the list.
    CStorePositionListCtrl keeper(m_list);
    m_list->SetRows(m_model.GetRows());
}

// Needs calling after a change of selection, mode or contour switch, since the model's answer can
// depend on them.
void CBeadContourPage::UpdateEnabled() {
    const bool editable = m_model.IsColorEditable(GetSelectedRow() >= 0);
    m_picker->Enable(editable);
    for (UINT id :
         {UINT(IDC_FROM_SYMBOLS), UINT(IDC_TO_SYMBOLS), UINT(IDC_HIDE_UNUSED), UINT(IDC_FIND), UINT(IDC_COLUMNS)})
        EnableDlgItem(id, editable);
}

void CBeadContourPage::UpdatePreview() {
    if (!m_ready)
        return;
    // Without a selected row the picker keeps its last sample colour, but the extra button is
    // still updated, with -1 as the row.
    const int row = GetSelectedRow();
    if (row >= 0) {
        m_picker->SetSampleColor(m_model.GetPreviewColor(row));
        m_list->Invalidate();
    }
    m_picker->EnableExtraButton(m_model.IsExtraButtonEnabled(row));
}

void CBeadContourPage::SyncWidthCombos() {
    const CPaletteColor* row = m_model.GetRow(GetSelectedRow());
    if (row == nullptr)
        return;
    // Cleared while the combos are set, so a CBN_SELCHANGE raised by this code is not taken for a
    // user's edit and written to the row. The return for a missing row comes earlier, so the flag
    // cannot stay false.
    m_ready = false;
    const int screen = CBeadContourModel::FindWidthEntry(row->GetContourWidthScreen(), kMaxOfferedContourWidthScreen);
    const int output = CBeadContourModel::FindWidthEntry(row->GetContourWidthExport(), kMaxOfferedContourWidthExport);
    // A negative index means no entry to select, and the combo is left as it was.
    if (screen >= 0)
        SetListCurSel(IDC_WIDTH_SCREEN, screen);
    if (output >= 0)
        SetListCurSel(IDC_WIDTH_EXPORT, output);
    m_ready = true;
}

// Runs both for the user's click and from OnInitDialog, so the enabled state has a single source.
void CBeadContourPage::OnShowContourClicked() {
    const bool on = IsDlgButtonChecked(IDC_SHOW_CONTOUR) != 0;
    m_model.ShowContour(on);
    for (UINT id : kContourControls)
        EnableDlgItem(id, on);
    // Has to follow the loop: the hide box and the find and columns buttons are in both lists, and
    // UpdateEnabled's answer is the one that must stand.
    UpdateEnabled();
    SetModified();
}

void CBeadContourPage::OnMode(int mode) {
    // When the model turns the mode down, nothing is refreshed or marked as modified.
    if (!m_model.SetMode(mode))
        return;
    SetModified();
    UpdateEnabled();
    // Only custom mode refills the list; the other two just repaint the rows already there.
    if (mode == 2) {
        const int row = GetSelectedRow();
        ShowPalette();
        if (row >= 0 && row < m_list->GetItemCount())
            m_list->SelectItem(row);
    }
    m_list->Invalidate();
    UpdatePreview();
    // Comes last because UpdatePreview has just set the same button from the selected row, and
    // here the mode decides.
    m_picker->EnableExtraButton(mode == 2);
}

LRESULT CBeadContourPage::OnColorChanged(COLORREF color) {
    // The row may be -1 and goes to the model unfiltered; a false result leaves the preview and
    // the modified state alone.
    if (m_model.SetContourColor(GetSelectedRow(), color)) {
        UpdatePreview();
        SetModified();
    }
    return 1;
}

LRESULT CBeadContourPage::OnContourAsColor() {
    if (m_model.SetContourColorToColor(GetSelectedRow())) {
        UpdatePreview();
        SetModified();
    }
    return 1;
}

// Does nothing before the controls exist or when the list finds no such code, so the current
// selection's sample and widths stay on show.
void CBeadContourPage::SelectColorByMfgCode(const CString& mfgCode) {
    if (m_list != nullptr && m_list->SelectItemByMfgCode(mfgCode)) {
        UpdatePreview();
        SyncWidthCombos();
    }
}

BOOL CBeadContourPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_SHOW_CONTOUR:
            OnShowContourClicked();
            return TRUE;
        case IDC_MODE_BW:
        case IDC_MODE_REVERSED:
        case IDC_MODE_CUSTOM:
            // The three ids follow one another in mode order, so the difference is the mode: 1865
            // - 1863 = 2, custom.
            OnMode(static_cast<int>(id - IDC_MODE_BW));
            return TRUE;
        case IDC_SAME_WIDTH: {
            // Takes both widths straight from the combos' item data, so no row needs to be
            // selected.
            const int screen = GetListCurSel(IDC_WIDTH_SCREEN), output = GetListCurSel(IDC_WIDTH_EXPORT);
            if (screen >= 0 && output >= 0)
                m_model.SetAllWidths(static_cast<int>(GetListItemData(IDC_WIDTH_SCREEN, screen)),
                                     static_cast<int>(GetListItemData(IDC_WIDTH_EXPORT, output)));
            SetModified();
            return TRUE;
        }
        case IDC_FROM_SYMBOLS:
        case IDC_TO_SYMBOLS: {
            {
                // The inner block ends the keeper's life right after SetRows, before the page is
                // marked as modified.
                CStorePositionListCtrl keeper(m_list);
                if (id == IDC_FROM_SYMBOLS)
                    m_model.CopyContourFromSymbolColors();
                else
                    m_model.CopyContourToSymbolColors();
                m_list->SetRows(m_model.GetRows());
            }
            SetModified();
            return TRUE;
        }
        case IDC_HIDE_UNUSED:
            ShowPalette();
            return TRUE;
        case IDC_FIND:
        case IDC_COLUMNS:
            return m_list->OnListButton(id) ? TRUE : FALSE;
        default:
            break;
        }
    }
    // The entry's item data is the part number. The rows belong to the part, so the list is
    // refilled once the model has switched.
    if (id == IDC_PART && code == CBN_SELCHANGE) {
        const int sel = GetListCurSel(IDC_PART);
        if (sel >= 0)
            m_model.SetPart(static_cast<int>(GetListItemData(IDC_PART, sel)));
        ShowPalette();
        return TRUE;
    }
    if ((id == IDC_WIDTH_SCREEN || id == IDC_WIDTH_EXPORT) && code == CBN_SELCHANGE) {
        const int sel = GetListCurSel(id);
        // Ignores changes made by the page itself while m_ready is false. The item data is the
        // width: entry 4 stands for width 5.
        if (m_ready && sel >= 0) {
            const int width = static_cast<int>(GetListItemData(id, sel));
            const bool done = id == IDC_WIDTH_SCREEN ? m_model.SetScreenWidth(GetSelectedRow(), width)
                                                     : m_model.SetExportWidth(GetSelectedRow(), width);
            if (done)
                SetModified();
        }
        return TRUE;
    }
    // Another row brings its own sample colour and widths, and the model may answer differently
    // about what can be edited.
    if (id == IDC_COLORS && code == LBN_SELCHANGE) {
        UpdatePreview();
        SyncWidthCombos();
        UpdateEnabled();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// Column widths are stored whenever the page stops being the active one, not only on apply.
BOOL CBeadContourPage::OnKillActive() {
    if (m_list != nullptr)
        m_list->StoreColumnWidths();
    return CPropertyPage::OnKillActive();
}

BOOL CBeadContourPage::OnApply() {
    // The model goes first so that the callback draws the applied state. The callback may be
    // empty, and calling an empty std::function would throw.
    m_model.Apply();
    if (m_redraw)
        m_redraw();
    return CPropertyPage::OnApply();
}
