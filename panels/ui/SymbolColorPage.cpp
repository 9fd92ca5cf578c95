/*
 * Runs the page that sets how symbols are coloured: the mode buttons, the colour list and the
 * colour selector write straight into the sheet's design and the current part's palette. After an
 * edit MarkPageChanged flags the page and the model, and the list is refilled where its content is
 * affected. The selected row's mfg code is the thread through it all: colours are looked up by it
 * when needed, and it restores the selection after a refill. Handlers that touch the selector wait
 * for m_initialised, which OnInitDialog sets once the list and the hint exist.
 */
#include "panels/ui/SymbolColorPage.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorSelector.h"
#include "controls/ui/ColorStatic.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/ColorListModel.h"
#include "panels/PaletteSymbolsModel.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr UINT kFromContourIcon = 785;
constexpr UINT kToContourIcon = 786;
constexpr int kSymbolColorListKind = 7;
const char* const kSymbolColorListValueName = "BeadContourPage_18_May_2021";
// COLORREF holds blue, green and red from the higher byte down, so this is red 96, green 64, blue
// 0.
constexpr COLORREF kSelectorStart = 0x004060;

} // namespace

// The sheet is held by reference and supplies the design and model on nearly every action, so it
// must outlive the page.
CPaletteSymbolsCustomizeColorPage4::CPaletteSymbolsCustomizeColorPage4(CPaletteSymbolsSheet& sheet)
    : CPropertyPage(IDD, IDS_SYMBOL_COLORS_CAPTION), m_sheet(sheet) {}

// Defined here, where CColorSelector and CColorStatic are complete types; the unique pointers to
// them can't be destroyed where they are merely declared.
CPaletteSymbolsCustomizeColorPage4::~CPaletteSymbolsCustomizeColorPage4() = default;

void CPaletteSymbolsCustomizeColorPage4::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_list = new CColorListCtrl(page, IDC_COLORS, wxDefaultPosition, wxSize(420, 200), kSymbolColorListValueName, true,
                                kSymbolColorListKind);
    // Controls built by hand are registered under their dialog ids, so that GetDlgItem and
    // EnableDlgItem find them later.
    AddDlgItem(IDC_COLORS, m_list);
    auto* fromContour = new CSoftButton(page, IDC_FROM_CONTOUR, CString(), wxDefaultPosition, wxSize(26, 24));
    auto* toContour = new CSoftButton(page, IDC_TO_CONTOUR, CString(), wxDefaultPosition, wxSize(26, 24));
    AddDlgItem(IDC_FROM_CONTOUR, fromContour);
    AddDlgItem(IDC_TO_CONTOUR, toContour);
    // A plain panel that reserves room for the selector and receives its messages; the selector
    // itself is put in after the layout is finished.
    m_selectorArea = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(420, 200));

    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(layout.Line({layout.RadioGroup({IDC_MODE_BW, IDC_MODE_REVERSED, IDC_MODE_CUSTOM}, wxHORIZONTAL),
                          fromContour, toContour}),
             0, wxALIGN_CENTER_VERTICAL);
    top->AddStretchSpacer();
    top->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_COLUMNS)}), 0, wxALIGN_CENTER_VERTICAL);
    content->Add(top, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(m_list, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_HINT), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(m_selectorArea, 0, wxEXPAND);
    layout.Finish(content);

    m_selector = std::make_unique<CColorSelector>(kSelectorStart, kMsgColorChanged.Id());
    // Both selector messages go to the panel, so their handlers are set on m_selectorArea and not
    // on the page window.
    m_selector->SetButtonNotify(1, kMsgNotifyContourAsColorPushedColorPage4.Id(), m_selectorArea);
    m_selector->CreateIn(m_selectorArea);
    kMsgColorChanged.SetHandler(m_selectorArea,
                                [this](WPARAM color, LPARAM) { return OnColorChanged(static_cast<COLORREF>(color)); });
    kMsgNotifyContourAsColorPushedColorPage4.SetHandler(m_selectorArea,
                                                        [this](WPARAM, LPARAM) { return OnSymbolAsColor(); });
    // This message comes to the page window itself; it is treated as a change of part and refills
    // the list.
    kMsgBeadSizeChanged.SetHandler(page, [this](WPARAM, LPARAM) {
        OnPartChanged();
        return LRESULT(1);
    });
}

BOOL CPaletteSymbolsCustomizeColorPage4::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const int mode = m_sheet.Design().m_symbolColorMode;
    // A mode other than 1 or 2 shows as black and white.
    CheckRadioButton(IDC_MODE_BW, IDC_MODE_CUSTOM,
                     mode == 1   ? IDC_MODE_REVERSED
                     : mode == 2 ? IDC_MODE_CUSTOM
                                 : IDC_MODE_BW);
    m_list->ApplyViewParameters();
    ShowPalette(InitialListMode());
    if (m_list->GetItemCount() > 0)
        m_list->SelectItem(0);
    // Must exist before UpdateColorControls below, which recolours it when the symbol colour turns
    // out not to be editable.
    m_hint = std::make_unique<CColorStatic>(m_hintColor, "Tahoma", 13, false, false);
    m_hint->SubclassDlgItem(IDC_HINT, *this);
    // Set after the first fill and selection, so a row notification sent during them doesn't reach
    // the selector through OnRowSelected.
    m_initialised = true;
    UpdateColorControls();
    RefreshList(false);
    const std::pair<UINT, std::pair<UINT, UINT>> buttons[] = {
        {IDC_FROM_CONTOUR, {kFromContourIcon, IDS_SYMBOLS_FROM_CONTOURS_TIP}},
        {IDC_TO_CONTOUR, {kToContourIcon, IDS_SYMBOLS_TO_CONTOURS_TIP}}};
    for (const auto& [id, looks] : buttons)
        if (auto* button = dynamic_cast<CSoftButton*>(GetDlgItem(id))) {
            button->SetIcon(looks.first, 16, 16, 4, 0);
            button->SetToolTip(platform::ToWx(LoadResString(looks.second)));
        }
    m_list->CreateCornerButtonOnList();
    UpdateSelectorButtons();
    return TRUE;
}

BOOL CPaletteSymbolsCustomizeColorPage4::OnSetActive() {
    CPropertyPage::OnSetActive();
    // The page may be activated without a sheet around it; then nobody is told.
    if (CPropertySheet* sheet = GetSheet())
        kMsgPageActivated.Post(sheet);
    return TRUE;
}

// Looks the colour up afresh in the current part's palette, so a change of part needs no stored
// pointer updated. Null when there is no list yet or the selected code isn't in that palette.
const CPaletteColor* CPaletteSymbolsCustomizeColorPage4::SelectedColor() const {
    if (m_list == nullptr)
        return nullptr;
    return m_sheet.Model().GetCurPartColorSet().FindColorByMfg(m_list->GetSelectedMfgCode());
}

// Every colour while the control pane shows all of them, else the used ones.
int CPaletteSymbolsCustomizeColorPage4::InitialListMode() const {
    return m_sheet.Design().m_viewMode == 0 ? LIST_MODE_STORED_ORDER : LIST_MODE_USED;
}

// The part's palette in the list, the design telling which colours it uses.
void CPaletteSymbolsCustomizeColorPage4::ShowPalette(int listMode) {
    // The mode goes first, since the fill that follows has to work with it.
    m_list->SetListMode(listMode);
    m_list->FillList(m_sheet.Model().GetCurPartColorSet(), &m_sheet.Design());
}

// With refill false this merely repaints. With refill true the rows are rebuilt, and the selection
// and scroll position, read beforehand, are put back by mfg code and by row number.
void CPaletteSymbolsCustomizeColorPage4::RefreshList(bool refill) {
    const int top = m_list->GetTopIndex();
    const CString selected = m_list->GetSelectedMfgCode();
    if (refill) {
        m_list->ClearImageList();
        ShowPalette(InitialListMode());
        // An empty code means that no row was selected, so there is nothing to restore.
        if (!selected.empty())
            m_list->SelectItemByMfgCode(selected);
        m_list->EnsureVisible(top, false);
    }
    m_list->Invalidate();
}

// Brings the selector, the two contour buttons and the hint's colour in line with the mode and the
// selection. Callers run it after either of them changes.
void CPaletteSymbolsCustomizeColorPage4::UpdateColorControls() {
    const bool editable = IsSymbolColorEditable(m_sheet.Design().m_symbolColorMode, SelectedColor() != nullptr);
    // The hint is recoloured when the state flips; before the hint exists its colour is still
    // worked out, ready for its creation.
    if (editable != m_editable || !m_hint) {
        m_hintColor = GetSymbolColorHintColor(editable);
        if (m_hint)
            m_hint->SetTextColor(m_hintColor);
    }
    m_editable = editable;
    m_selector->Enable(editable);
    EnableDlgItem(IDC_FROM_CONTOUR, editable);
    EnableDlgItem(IDC_TO_CONTOUR, editable);
}

// The selector's colour palette is usable in mode 2 unless the selected colour's symbol is tied to
// the bead colour. With no colour selected, the mode alone decides.
void CPaletteSymbolsCustomizeColorPage4::UpdateSelectorButtons() {
    if (!m_initialised)
        return;
    const CPaletteColor* color = SelectedColor();
    const bool enable =
        m_sheet.Design().m_symbolColorMode == 2 && (color == nullptr || !color->IsSymbolColorSameAsColor());
    if (CBtnContainer* palette = m_selector->GetPalette())
        palette->EnablePalette(enable);
}

void CPaletteSymbolsCustomizeColorPage4::OnRowSelected() {
    if (!m_initialised)
        return;
    UpdateColorControls();
    if (const CPaletteColor* color = SelectedColor()) {
        // The sample takes the colour the design gives for the symbol, so it is asked for again on
        // a new selection.
        m_selector->SetSampleColor(m_sheet.Design().GetSymbolColor(*color));
        if (CBtnContainer* palette = m_selector->GetPalette())
            palette->EnablePalette(m_sheet.Design().m_symbolColorMode == 2 && !color->IsSymbolColorSameAsColor());
    }
}

void CPaletteSymbolsCustomizeColorPage4::OnMode(int mode) {
    // A false result means there is nothing to follow up, so the page isn't marked as changed.
    if (!SetSymbolColorMode(m_sheet.Design(), mode))
        return;
    MarkPageChanged();
    UpdateColorControls();
    m_list->ClearImageList();
    RefreshList(true);
    UpdateSelectorButtons();
}

// Called after the edit has already been written to the design or palette: it records the change
// and applies nothing itself.
void CPaletteSymbolsCustomizeColorPage4::MarkPageChanged() {
    m_changed = true;
    SetModified();
    m_sheet.Model().MarkDesignChanged();
}

LRESULT CPaletteSymbolsCustomizeColorPage4::OnColorChanged(COLORREF color) {
    if (!m_initialised)
        return 0;
    const CString mfgCode = m_list->GetSelectedMfgCode();
    // Without a selected row, or when the palette doesn't take the colour, the message returns 0
    // and the page stays unmarked.
    if (mfgCode.empty() || !SetSymbolColorByMfg(m_sheet.Model().GetCurPartColorSet(), mfgCode, color))
        return 0;
    RefreshList(true);
    MarkPageChanged();
    return 1;
}

LRESULT CPaletteSymbolsCustomizeColorPage4::OnSymbolAsColor() {
    if (!m_initialised)
        return 0;
    CPaletteColor* color = m_sheet.Model().GetCurPartColorSet().FindColorByMfg(m_list->GetSelectedMfgCode());
    if (color == nullptr)
        return 0;
    // Changes the palette entry in place; the refill then shows it and finds the row again by its
    // code.
    color->SetSymbolColorToColor();
    RefreshList(true);
    MarkPageChanged();
    return 1;
}

void CPaletteSymbolsCustomizeColorPage4::OnPartChanged() {
    // A change of part can arrive before the controls have been created.
    if (m_list == nullptr)
        return;
    m_list->ApplyViewParameters();
    m_list->ClearImageList();
    ShowPalette(LIST_MODE_STORED_ORDER);
    // The refill may leave another row, or none, selected, so the selector is synchronised
    // explicitly.
    OnRowSelected();
}

void CPaletteSymbolsCustomizeColorPage4::SelectColorByMfg(const CString& mfgCode) {
    // The selector is updated when the code has a row in the list; otherwise the selection
    // handling is skipped.
    if (m_list != nullptr && m_list->SelectItemByMfgCode(mfgCode))
        OnRowSelected();
}

BOOL CPaletteSymbolsCustomizeColorPage4::OnCommand(UINT id, UINT code) {
    // Tested before the click check below, which passes other notifications to the base class.
    if (id == IDC_COLORS && code == LBN_SELCHANGE) {
        OnRowSelected();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_MODE_BW:
    case IDC_MODE_REVERSED:
    case IDC_MODE_CUSTOM:
        // The mode is the button's offset: 1865 - 1863 = 2 for the custom one. The three ids must
        // stay consecutive and in this order, matching the modes OnInitDialog reads.
        OnMode(static_cast<int>(id - IDC_MODE_BW));
        return TRUE;
    case IDC_FROM_CONTOUR:
        // Works on the whole palette of the current part, whichever row is selected, so the list
        // is refilled.
        CopySymbolColorsFromContour(m_sheet.Model().GetCurPartColorSet());
        RefreshList(true);
        MarkPageChanged();
        return TRUE;
    case IDC_TO_CONTOUR:
        // The symbol colours stay: nothing in the list changes.
        CopySymbolColorsToContour(m_sheet.Model().GetCurPartColorSet());
        MarkPageChanged();
        return TRUE;
    case IDC_FIND:
    case IDC_COLUMNS:
        // The list handles its own buttons; its answer decides whether the command counts as
        // handled.
        return m_list->OnListButton(id) ? TRUE : FALSE;
    default:
        return CPropertyPage::OnCommand(id, code);
    }
}
