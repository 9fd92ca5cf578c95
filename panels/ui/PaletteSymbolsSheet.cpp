/*
 * Runs a tabbed sheet that gives symbols, symbol sizes and a symbol font to the colours of a
 * design part. The pages reach the palette through the sheet's model, and the symbol tables are
 * rebuilt from it whenever their page is activated, so an edit made on one page shows on the next.
 * The part, font, size and multi controls sit in the sheet's own button row; a change there goes
 * to the model first, then the list font is rebuilt, and only then is the visible page refilled.
 * Clicks in the design come in through OnDesignLeftClick and OnDesignRightClick. Closing settles
 * the model, takes its pending commands, and sends them once the window has been dismissed.
 */
#include "panels/ui/PaletteSymbolsSheet.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/FontChooser.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "panels/ColorListModel.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/SymbolListBoxes.h"
#include "platform/DataExchangeRules.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/ColorPanels.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr UINT kSheetIcon = 779;
// The order is shared with the arrays in ColumnNeeds and OnInitDialog: index 1 is measured from
// the codes and index 2 from the counts, so a reordered title needs both changed too.
constexpr UINT kUsedColumnTitles[] = {IDS_USED_SYMBOLS_COLUMN, IDS_SYMBOL_CODE_COLUMN, IDS_COLUMN_NUMBER};
const char* const kSizesListValueName = "PaletteSymbolsCustomizeColorPage_18_May_2021";
constexpr int kSizesListKind = 9;
// A COLORREF keeps red in its lowest byte and blue in its third: 0x008000 is green 128, and
// 0x0000CA below is red 202.
constexpr COLORREF kFreeColor = 0x008000;
constexpr COLORREF kUsedColor = 0x0000CA;

// The sets the sheet edits when the program gave it none.
CSymbolSetList& FallbackSymbolSets() {
    // Created at the first call and kept until the program ends, so every sheet opened without
    // sets shares this one list and finds the edits of the sheet before it.
    static CSymbolSetList sets;
    return sets;
}

// Tells the sheet that a page became the active one.
void PostPageActivated(CPropertyPage& page) {
    // The sheet answers this message with OnPageActivated, which fits its font, size and mark
    // controls to the page. A page that is in no sheet has nobody to tell.
    if (CPropertySheet* sheet = page.GetSheet())
        kMsgPageActivated.Post(sheet);
}

// Code 0 and codes outside a byte give empty text, which leaves the preview box blank. Code 65
// gives "A"; codes from 128 up depend on how ToWx reads a byte.
wxString SymbolText(int code) {
    return code > 0 && code < 256 ? platform::ToWx(CString(1, static_cast<char>(code))) : wxString();
}

// Unpacked channel by channel because the byte order differs from the usual RGB notation: 0x0000CA
// becomes wxColour(202, 0, 0).
wxColour ToColour(COLORREF color) {
    return wxColour(GetRValue(color), GetGValue(color), GetBValue(color));
}

constexpr int kFreeColumnWidth = 25;
constexpr int kAllColumnWidth = 38;

} // namespace

// ---- Page 1 ----

CPaletteSymbolsByTablesPage1::CPaletteSymbolsByTablesPage1(CPaletteSymbolsSheet& sheet)
    : CPropertyPage(IDD, IDS_SYMBOL_TABLES_CAPTION), m_sheet(sheet) {}

// Defined here, where CColorStatic is a complete type, which destroying the objects held in
// m_statics requires.
CPaletteSymbolsByTablesPage1::~CPaletteSymbolsByTablesPage1() = default;

// Must run before OnInitDialog, which uses both lists unchecked. The lists are children of the
// host window, and wxWidgets destroys them with it, so the page holds plain pointers and never
// deletes them.
void CPaletteSymbolsByTablesPage1::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_used = new CUsedSymbolsListCtrl(page, IDC_USED, wxDefaultPosition, wxSize(280, 300));
    // Wide enough for every heading and every code and count whole beside the scroll bar.
    int headings =
        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_used) + m_used->GetSize().x - m_used->GetClientSize().x;
    // The sum starts with the scroll bar and the frame (outer size less client size) and adds the
    // three columns. With 16 + 4 and needs of 120, 100 and 80 it comes to 320, which replaces the
    // 280 below; needs adding up to less than 260 leave 280 in force.
    for (const int need : ColumnNeeds())
        headings += need;
    m_used->SetMinSize(wxSize(std::max(280, headings), 300));
    m_free = new CFreeSymbolListBox(page, IDC_FREE, wxDefaultPosition, wxSize(220, 300));
    AddDlgItem(IDC_USED, m_used);
    AddDlgItem(IDC_FREE, m_free);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(layout.Label(IDC_USED_HEADER), 0, wxBOTTOM, 2);
    left->Add(m_used, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(layout.Label(IDC_FREE_HEADER), 0, wxEXPAND | wxBOTTOM, 2);
    right->Add(m_free, 1, wxEXPAND);
    auto* tables = new wxBoxSizer(wxHORIZONTAL);
    tables->Add(left, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    tables->Add(right, 1, wxEXPAND);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(tables, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Label(IDC_HINT), layout.Button(IDC_CHANGE)}));
    layout.Finish(content);
}

BOOL CPaletteSymbolsByTablesPage1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const int width = m_used->GetClientSize().x;
    // Few rows need no scroll bar: the first column takes its room.
    const int widen = m_sheet.Model().GetCurPartColorSet().CountColorsInUse() <= 20 ? 16 : 0;
    // A third of the room each, every column holding its heading whole: the first takes from the others what its
    // heading needs, as far as theirs let them give.
    const std::array<int, std::size(kUsedColumnTitles)> need = ColumnNeeds();
    // The first width stays 0 until the other two are settled. Starting these at no less than
    // their need keeps widths[i] - need[i] from being negative in the loop, so a column can never
    // be asked to give more than it has spare.
    int widths[] = {0, std::max(need[1], width / 3), std::max(need[2], width / 3 - 16)};
    const int room = width - 16 + widen;
    // Take a width of 280 with more than 20 colours and needs of 100, 60 and 50. Room is 264, the
    // others start at 93 and 77, and 94 is left for the first, so 6 is lacking. The second column
    // has 33 spare and gives 6, ending at 87, and the first gets its 100. A negative value means
    // there is room to spare and the loop is skipped.
    int lacking = need[0] - (room - widths[1] - widths[2]);
    for (size_t i = 1; i < std::size(widths) && lacking > 0; ++i) {
        const int give = std::min(lacking, widths[i] - need[i]);
        widths[i] -= give;
        lacking -= give;
    }
    // When the others had too little to give, the first still takes its whole need, and the
    // columns together come out wider than the room.
    widths[0] = std::max(need[0], room - widths[1] - widths[2]);
    for (size_t i = 0; i < std::size(widths); ++i)
        m_used->InsertColumn(static_cast<int>(i), LoadResString(kUsedColumnTitles[i]), LVCFMT_LEFT, widths[i]);
    m_swatches.Create(16, 16, ILC_COLOR24, 64, 64);
    m_used->SetImageList(&m_swatches);
    const std::pair<UINT, COLORREF> statics[] = {
        {IDC_FREE_HEADER, 0x006000}, {IDC_USED_HEADER, 0x000080}, {IDC_HINT, 0x004060}};
    // The objects are kept in m_statics because each one has to live as long as the control it is
    // attached to. The controls must exist already, which CreateControls has seen to.
    for (size_t i = 0; i < std::size(statics); ++i) {
        m_statics[i] = std::make_unique<CColorStatic>(statics[i].second, "Tahoma", 13, false, false);
        m_statics[i]->SubclassDlgItem(statics[i].first, *this);
    }
    return TRUE;
}

// Each need is the wider of the heading and the widest cell; the first column is measured by its
// heading alone. CreateControls uses the result for the list's minimum width and OnInitDialog for
// the columns. OnInitDialog sizes its array from kUsedColumnTitles, so a fourth title without a
// change here does not compile.
std::array<int, 3> CPaletteSymbolsByTablesPage1::ColumnNeeds() const {
    std::array<int, 3> need{};
    for (size_t i = 0; i < need.size(); ++i)
        need[i] = m_used->GetHeadingWidth(LoadResString(kUsedColumnTitles[i]));
    // The codes and counts of the colours the part uses, in the rows' font.
    const CColorSet& palette = m_sheet.Model().GetCurPartColorSet();
    // GetColor is dereferenced without a check here and in FillUsedSymbols, so GetUsedSymbolRows
    // must return only valid indexes of the palette it was given.
    for (const int index : GetUsedSymbolRows(palette)) {
        const CPaletteColor& color = *palette.GetColor(index);
        need[1] = std::max(need[1], m_used->GetUsedTextWidth(color.m_mfgCode));
        need[2] = std::max(need[2], m_used->GetUsedTextWidth(FormatString("%u", static_cast<unsigned>(color.m_count))));
    }
    return need;
}

BOOL CPaletteSymbolsByTablesPage1::OnSetActive() {
    CPropertyPage::OnSetActive();
    UpdateFreeHeader();
    FillUsedSymbols();
    PostPageActivated(*this);
    return TRUE;
}

// The wording and the colour depend on the multi setting alone, as nothing else is handed to
// GetFreeSymbolsHeader. The colour is set on the window at run time, over the one given in
// OnInitDialog.
void CPaletteSymbolsByTablesPage1::UpdateFreeHeader() {
    CString text;
    COLORREF color = 0;
    GetFreeSymbolsHeader(m_sheet.IsMulti(), text, color);
    SetDlgItemText(IDC_FREE_HEADER, text);
    if (wxWindow* header = GetDlgItem(IDC_FREE_HEADER)) {
        header->SetForegroundColour(ToColour(color));
        header->Refresh();
    }
}

void CPaletteSymbolsByTablesPage1::FillUsedSymbols() {
    if (m_used == nullptr)
        return;
    // The selection is kept by row position, not by colour. With nothing selected, -1 becomes 0
    // and the first row is chosen.
    const int remembered = std::max(0, m_used->GetNextSelectedItem(-1));
    m_used->DeleteAllItems();
    const CColorSet& palette = m_sheet.Model().GetCurPartColorSet();
    // Symbols may have changed on another page since the table last took the palette.
    m_used->SetColorSet(palette);
    m_used->SetSymbolFont(m_sheet.GetListFont());
    m_free->SetSymbolFont(m_sheet.GetListFont());
    m_free->SetColumnWidth(kFreeColumnWidth);
    for (int index : GetUsedSymbolRows(palette)) {
        const int item = m_used->InsertItem(m_used->GetItemCount(), CString());
        // The item data is the colour's index in the palette, not its row, since only the colours
        // in use get rows and the two numbers drift apart.
        m_used->SetItemData(item, static_cast<ULONG_PTR>(index));
        m_used->SetItemImage(item,
                             m_swatchCache.GetImageIndex(static_cast<int>(palette.GetColor(index)->GetColorRef())));
    }
    // The palette may now have fewer rows: a remembered row 7 in a table of 5 is dropped, and an
    // empty table selects nothing.
    if (remembered < m_used->GetItemCount()) {
        m_used->SelectItem(remembered);
        m_used->EnsureVisible(remembered, false);
    }
    // The free symbols come from the same palette, so the two tables are always renewed together;
    // a symbol just assigned would otherwise still be offered by its old state.
    RefreshFreeSymbols();
}

void CPaletteSymbolsByTablesPage1::RefreshFreeSymbols() {
    if (m_free == nullptr)
        return;
    const int selected = m_free->GetCurSel();
    // Here the symbol's code is remembered, not its position, because codes join and leave this
    // list as colours change symbols. -1 stands for no selection.
    const int remembered = selected < 0 ? -1 : static_cast<int>(m_free->GetItemData(selected));
    m_free->ResetContent();
    const std::vector<int> codes = GetFreeSymbols(m_sheet.Model().GetCurPartColorSet(), m_sheet.IsMulti());
    for (int code : codes)
        m_free->AddItem(static_cast<ULONG_PTR>(code));
    // ReselectFreeSymbol answers with a position in codes, which serves as a list position because
    // the items were added in that same order.
    m_free->SetCurSel(ReselectFreeSymbol(codes, remembered));
    UpdateFreeHeader();
}

// Gives the selected free symbol to the selected used colour, and needs a selection in both
// tables. The button and a double click in either table come here.
void CPaletteSymbolsByTablesPage1::Change() {
    const int free = m_free->GetCurSel(), used = m_used->GetNextSelectedItem(-1);
    if (free < 0 || used < 0)
        return;
    const int code = static_cast<int>(m_free->GetItemData(free));
    const CPaletteColor* color = m_used->GetRowColor(used);
    if (color == nullptr)
        return;
    // Copied before the model is called, so that the code is not read through a pointer into the
    // palette while that palette is being changed.
    const CString mfgCode = color->m_mfgCode;
    // The symbol travels as a one-character string: code 65 becomes "A". The design is marked
    // changed only when the model reports that it took the symbol, while the tables are refilled
    // either way.
    if (m_sheet.Model().SetSymbolForMfg(mfgCode, CString(1, static_cast<char>(code))))
        m_sheet.Model().MarkDesignChanged();
    FillUsedSymbols();
}

// Takes the first row with the code, and leaves the selection, the focus and the preview alone if
// no row has it, as with a colour the part does not use.
void CPaletteSymbolsByTablesPage1::SelectColorByMfg(const CString& mfgCode) {
    for (int item = 0; item < m_used->GetItemCount(); ++item) {
        const CPaletteColor* color = m_used->GetRowColor(item);
        if (color != nullptr && color->m_mfgCode == mfgCode) {
            m_used->SelectItem(item);
            m_used->EnsureVisible(item, false);
            m_used->SetFocus();
            ShowUsedPreview();
            return;
        }
    }
}

void CPaletteSymbolsByTablesPage1::OnPartChanged() {
    FillUsedSymbols();
}

// With nothing selected the row is -1, and this counts on GetRowColor answering null for it.
void CPaletteSymbolsByTablesPage1::ShowUsedPreview() {
    if (const CPaletteColor* color = m_used->GetRowColor(m_used->GetNextSelectedItem(-1)))
        m_sheet.ShowSymbolPreview(color->m_symbolCode, kUsedColor);
}

BOOL CPaletteSymbolsByTablesPage1::OnCommand(UINT id, UINT code) {
    if (id == IDC_CHANGE && code == BN_CLICKED) {
        Change();
        return TRUE;
    }
    if ((id == IDC_FREE || id == IDC_USED) && code == LBN_DBLCLK) {
        // Posted, as the button's own click would be, after the list has finished its notice.
        if (wxWindow* page = GetHostWindow())
            page->CallAfter([this] { Change(); });
        return TRUE;
    }
    if (id == IDC_FREE && code == LBN_SELCHANGE) {
        const int item = m_free->GetCurSel();
        if (item >= 0)
            m_sheet.ShowSymbolPreview(static_cast<int>(m_free->GetItemData(item)), kFreeColor);
        return TRUE;
    }
    if (id == IDC_USED && code == LBN_SELCHANGE) {
        ShowUsedPreview();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// ---- Page 2 ----

CPaletteSymbolsByDesignWindowPage2::CPaletteSymbolsByDesignWindowPage2(CPaletteSymbolsSheet& sheet)
    : CPropertyPage(IDD, IDS_SYMBOL_DESIGN_WINDOW_CAPTION), m_sheet(sheet) {}

CPaletteSymbolsByDesignWindowPage2::~CPaletteSymbolsByDesignWindowPage2() = default;

void CPaletteSymbolsByDesignWindowPage2::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_symbols = new CAllSymbolListBox(page, IDC_SYMBOLS, wxDefaultPosition, wxSize(300, 260));
    AddDlgItem(IDC_SYMBOLS, m_symbols);
    // The slider starts at its minimum only until OnInitDialog gives it the design's size. It has
    // no fixed wx id; AddDlgItem ties it to IDC_SIZE, and its moves go to OnSlider through the
    // Bind below, not through OnCommand.
    m_slider = new wxSlider(page, wxID_ANY, kMinDesignSymbolSize, kMinDesignSymbolSize, kMaxDesignSymbolSize,
                            wxDefaultPosition, wxSize(300, -1));
    AddDlgItem(IDC_SIZE, m_slider);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_HINT), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Label(IDC_LEGEND), layout.Label(IDC_USED_LEGEND), layout.Label(IDC_FREE_LEGEND)}),
                 0, wxBOTTOM, layout.DluY(3));
    content->Add(m_symbols, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_STATUS), 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_SIZE_TEXT), 0, wxEXPAND);
    content->Add(m_slider, 0, wxEXPAND);
    layout.Finish(content);
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlider(); });
}

BOOL CPaletteSymbolsByDesignWindowPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The label's initial text is the format for the size line. It has to be saved before
    // ShowSizeText first writes over it, or the format would be lost.
    m_sizeFormat = GetDlgItemText(IDC_SIZE_TEXT);
    const std::pair<UINT, std::pair<COLORREF, int>> statics[] = {{IDC_FREE_LEGEND, {0x006000, 12}},
                                                                 {IDC_USED_LEGEND, {0x000080, 12}},
                                                                 {IDC_LEGEND, {0x004060, 12}},
                                                                 {IDC_STATUS, {0xC00000, 13}},
                                                                 {IDC_HINT, {0x004060, 14}}};
    for (size_t i = 0; i < std::size(statics); ++i) {
        m_statics[i] =
            std::make_unique<CColorStatic>(statics[i].second.first, "Tahoma", statics[i].second.second, false, false);
        m_statics[i]->SubclassDlgItem(statics[i].first, *this);
    }
    FillAllSymbols();
    // Must follow the filling, since it searches the items. When it finds code 0 it also writes
    // the status line and sets m_selectedUsed.
    SelectCode(0);
    m_symbols->SetColumnWidth(kAllColumnWidth);
    // Set before ShowSizeText, which reads the number back from the slider.
    m_slider->SetValue(m_sheet.Design().m_symbolSize);
    ShowSizeText();
    return TRUE;
}

BOOL CPaletteSymbolsByDesignWindowPage2::OnSetActive() {
    CPropertyPage::OnSetActive();
    FillAllSymbols();
    PostPageActivated(*this);
    return TRUE;
}

void CPaletteSymbolsByDesignWindowPage2::FillAllSymbols() {
    if (m_symbols == nullptr)
        return;
    // The position is kept, or the first item is taken when nothing was selected. Redrawing is off
    // while the list is emptied and filled, so that it does not paint each step.
    const int remembered = std::max(0, m_symbols->GetCurSel());
    m_symbols->SetRedraw(false);
    m_symbols->ResetContent();
    m_symbols->SetSymbolFont(m_sheet.GetListFont());
    for (int data : GetAllSymbolItems(m_sheet.Model().GetCurPartColorSet()))
        m_symbols->AddItem(static_cast<ULONG_PTR>(data));
    m_symbols->SetCurSel(remembered);
    m_symbols->SetRedraw(true);
}

// An item's data is a symbol code, for some items with 256 added, so the remainder is compared: 65
// and 321 both answer to code 65. The code passed in must be 0 to 255; a code that is not found
// leaves the selection and the status as they were.
void CPaletteSymbolsByDesignWindowPage2::SelectCode(int code) {
    for (int item = 0; item < m_symbols->GetCount(); ++item)
        if (static_cast<int>(m_symbols->GetItemData(item)) % 256 == code) {
            m_symbols->SetCurSel(item);
            UpdateSymbolStatus();
            return;
        }
}

void CPaletteSymbolsByDesignWindowPage2::UpdateSymbolStatus() {
    const int item = m_symbols->GetCurSel();
    if (item < 0)
        return;
    const int data = static_cast<int>(m_symbols->GetItemData(item));
    CString text;
    COLORREF color = 0;
    const DWORD usage = GetSymbolStatus(m_sheet.Model().GetCurPartColorSet(), data, text, color);
    SetDlgItemText(IDC_STATUS, text);
    if (wxWindow* status = GetDlgItem(IDC_STATUS)) {
        status->SetForegroundColour(ToColour(color));
        status->Refresh();
    }
    // Remembered for AssignSelectedSymbol, which passes it on with the code. It describes the item
    // selected when this method last ran, so code that moves the selection should call this method
    // afterwards.
    m_selectedUsed = usage != 0;
    // The preview takes the bare code, so the added 256 is removed: 321 is shown as 65. It uses
    // the same colour as the status line.
    m_sheet.ShowSymbolPreview(data > 255 ? data - 256 : data, color);
}

void CPaletteSymbolsByDesignWindowPage2::AssignSelectedSymbol(const CString& mfgCode) {
    const int item = m_symbols->GetCurSel();
    // Reduced to the bare code as in SelectCode; -1 tells the function below that no symbol is
    // selected.
    const int code = item < 0 ? -1 : static_cast<int>(m_symbols->GetItemData(item)) % 256;
    // The leading :: is needed: without it the name would find this method itself and hide the
    // free function. Only a successful assignment changes the symbols' usage, so only then are the
    // list and the status renewed.
    if (::AssignSelectedSymbol(m_sheet.Model(), m_selectedUsed, code, mfgCode, m_sheet.IsMulti())) {
        FillAllSymbols();
        UpdateSymbolStatus();
    }
}

void CPaletteSymbolsByDesignWindowPage2::SelectSymbolOfColor(const CString& mfgCode) {
    const CPaletteColor* color = m_sheet.Model().GetCurPartColorSet().FindColorByMfg(mfgCode);
    if (color == nullptr)
        return;
    // Masked to the 0 to 255 that SelectCode compares with: 0x141 becomes 0x41, which is 65.
    SelectCode(color->m_symbolCode & 0xFF);
    m_symbols->SetFocus();
    // SelectCode has already shown a preview in the status colour if it found the symbol. This
    // repeats it in the used colour, and also covers a symbol the list does not hold.
    m_sheet.ShowSymbolPreview(color->m_symbolCode & 0xFF, kUsedColor);
}

BOOL CPaletteSymbolsByDesignWindowPage2::OnCommand(UINT id, UINT code) {
    if (id == IDC_SYMBOLS && code == LBN_SELCHANGE) {
        UpdateSymbolStatus();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

void CPaletteSymbolsByDesignWindowPage2::ShowSizeText() {
    SetDlgItemText(IDC_SIZE_TEXT, FormatString(m_sizeFormat.c_str(), m_slider->GetValue()));
}

void CPaletteSymbolsByDesignWindowPage2::OnSlider() {
    const int position = m_slider->GetValue();
    CPattern& design = m_sheet.Design();
    // A notice that brings no new value must not mark the design changed.
    if (position == design.m_symbolSize)
        return;
    // Written straight into the design, unlike the sheet's spin control, which goes through the
    // model. The cast relies on kMaxDesignSymbolSize fitting into a byte.
    design.m_symbolSize = static_cast<BYTE>(position);
    ShowSizeText();
    SetModified();
    m_sheet.Model().MarkDesignChanged();
}

// ---- Page 5 ----

CPaletteSymbolsCustomizeColorPage5::CPaletteSymbolsCustomizeColorPage5(CPaletteSymbolsSheet& sheet)
    : CPropertyPage(IDD, IDS_SYMBOL_SIZES_CAPTION), m_sheet(sheet) {}

CPaletteSymbolsCustomizeColorPage5::~CPaletteSymbolsCustomizeColorPage5() = default;

void CPaletteSymbolsCustomizeColorPage5::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_colors = new CColorListCtrl(page, IDC_COLORS, wxDefaultPosition, wxSize(400, 260), kSizesListValueName, true,
                                  kSizesListKind);
    AddDlgItem(IDC_COLORS, m_colors);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(m_colors, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_COLUMNS)}), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Row(IDC_SIZE_LABEL, layout.Edit(IDC_SIZE, 30)), layout.Button(IDC_APPLY)}), 0,
                 wxBOTTOM, layout.DluY(3));
    content->Add(
        layout.Line({layout.Row(IDC_ALL_SIZES_LABEL, layout.Edit(IDC_ALL_SIZES, 30)), layout.Button(IDC_APPLY_ALL)}));
    layout.Finish(content);
}

BOOL CPaletteSymbolsCustomizeColorPage5::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_colors->ApplyViewParameters();
    ShowColors();
    // OnRowSelected does nothing until this is set, so a selection notice that comes while the
    // list is being filled is ignored. It must be true before the explicit call below, which fills
    // the size field for the first row.
    m_initialised = true;
    if (m_colors->GetItemCount() > 0)
        m_colors->SelectItem(0);
    OnRowSelected();
    m_colors->CreateCornerButtonOnList();
    SetDlgItemText(IDC_ALL_SIZES, "100");
    return TRUE;
}

BOOL CPaletteSymbolsCustomizeColorPage5::OnSetActive() {
    CPropertyPage::OnSetActive();
    PostPageActivated(*this);
    return TRUE;
}

// The colours of part 0 that the design uses, whichever part the sheet shows.
void CPaletteSymbolsCustomizeColorPage5::ShowColors() {
    CPattern& design = m_sheet.Design();
    if (!design.HasParts())
        return;
    // The selection is kept by the colour's code, because a refill may put the colour in another
    // row.
    const CString selected = m_colors->GetSelectedMfgCode();
    m_colors->SetListMode(LIST_MODE_USED);
    m_colors->FillList(design.GetPart(0).m_palette, &design);
    if (!selected.empty())
        m_colors->SelectItemByMfgCode(selected);
}

void CPaletteSymbolsCustomizeColorPage5::OnRowSelected() {
    // This is an index into the palette, not a row number, so it can go directly to GetColor
    // whatever the order of the list. It is taken to be negative when no row is selected.
    const int index = m_colors->GetSelectedEntryIndex();
    const CPattern& design = m_sheet.Design();
    if (!m_initialised || index < 0 || !design.HasParts())
        return;
    if (const CPaletteColor* color = design.GetPart(0).m_palette.GetColor(index)) {
        SetDlgItemText(IDC_SIZE, FormatString("%u", static_cast<unsigned>(color->m_symbolSize)));
        // The sizes are part 0's, whichever part the sheet shows: so is the symbol's font.
        m_sheet.ShowSymbolPreview(color->m_symbolCode, kUsedColor, &design.GetPart(0).m_symbolSet);
    }
}

// Called after the sizes have been written. The page's changed state is what later makes the
// sheet's OnOK refill the host's colour list, a step it otherwise leaves out.
void CPaletteSymbolsCustomizeColorPage5::MarkPageChanged() {
    wxBusyCursor wait;
    m_changed = true;
    SetModified();
    m_sheet.Model().MarkDesignChanged();
}

BOOL CPaletteSymbolsCustomizeColorPage5::OnCommand(UINT id, UINT code) {
    if (id == IDC_COLORS && code == LBN_SELCHANGE) {
        OnRowSelected();
        return TRUE;
    }
    // If the list does not handle the button, the test fails and the next one passes the command
    // to the base class.
    if ((id == IDC_FIND || id == IDC_COLUMNS) && code == BN_CLICKED && m_colors->OnListButton(id))
        return TRUE;
    if (code != BN_CLICKED || (id != IDC_APPLY && id != IDC_APPLY_ALL))
        return CPropertyPage::OnCommand(id, code);
    const UINT edit = id == IDC_APPLY ? UINT(IDC_SIZE) : UINT(IDC_ALL_SIZES);
    // Text that is no number becomes 0 and is left to ValidateSymbolSize to judge. On a refusal
    // the focus returns to the field that was read, and no colour is touched.
    const int value = platform::ParseDdxInt(GetDlgItemText(edit)).value_or(0);
    if (!ValidateSymbolSize(value)) {
        if (wxWindow* field = GetDlgItem(edit))
            field->SetFocus();
        return TRUE;
    }
    CPattern& design = m_sheet.Design();
    if (!design.HasParts())
        return TRUE;
    CColorSet& palette = design.GetPart(0).m_palette;
    if (id == IDC_APPLY) {
        const CPaletteColor* row = palette.GetColor(m_colors->GetSelectedEntryIndex());
        if (row == nullptr)
            return TRUE;
        design.SetModified(true);
        // The page is marked only if the call reports a change. Applying to all, in the other
        // branch, marks it every time.
        if (SetColorSymbolSize(palette, row->m_mfgCode, value))
            MarkPageChanged();
    } else {
        SetAllColorSymbolSizes(palette, value);
        design.SetModified(true);
        MarkPageChanged();
    }
    // The rows show the sizes too.
    ShowColors();
    m_colors->SetFocus();
    return TRUE;
}

// ---- The sheet ----

CPaletteSymbolsSheet::CPaletteSymbolsSheet(IPanelsHost& host, bool& multi, int& startPage, CToolWindow** slot,
                                           CSymbolSetList* sets)
    : CPropertySheet(IDS_CAPTION), m_host(host), m_multi(multi), m_startPage(startPage), m_model(host, multi),
      m_slot(this, slot), m_page1(*this), m_page2(*this), m_page3(*this, sets ? *sets : FallbackSymbolSets()),
      m_page4(*this), m_page5(*this) {
    // The order fixes the page numbers that startPage stores, so moving a page changes which one
    // reopens.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_page1, &m_page2, &m_page3, &m_page4, &m_page5})
        AddPage(page);
    // A stored number out of range is brought back to an existing page: with five pages, 7 opens
    // the last (4) and -1 the first (0).
    SetActivePage(std::clamp(startPage, 0, GetPageCount() - 1));
    // Made already here, before any window exists, because the pages ask for the list font as soon
    // as they fill their tables.
    CreateListFont();
}

CPaletteSymbolsSheet::~CPaletteSymbolsSheet() = default;

bool CPaletteSymbolsSheet::Open(wxWindow* parent) {
    return CToolWindowSlot::Open(this, m_slot, [&] { return Create(parent) != FALSE; });
}

// Staying on top keeps the sheet visible while the user clicks in the design, which is how symbols
// are assigned and looked up from there.
long CPaletteSymbolsSheet::GetDialogStyle() const {
    return CPropertySheet::GetDialogStyle() | wxSTAY_ON_TOP | wxMINIMIZE_BOX;
}

void CPaletteSymbolsSheet::CreateListFont() {
    if (!m_host.GetDesign().HasParts()) {
        // Without parts there is no symbol set to take a face from, so a plain 14-point font
        // stands in and m_listCFont is left as it is.
        m_listFont = std::make_unique<wxFont>(wxFontInfo(14));
        return;
    }
    LOGFONT font{};
    m_model.GetCurPartSymbolSet().GetLogFont(font);
    // The tables use a fixed height, whatever symbol size the design has. The same description
    // makes both the wx font and the CFont, so the two stay alike.
    font.lfHeight = 20;
    m_listFont = std::make_unique<wxFont>(platform::LogFontToWxFont(font));
    // The old font handle has to be released before the object can take a new one, as this runs
    // again at each change of part or font.
    m_listCFont.DeleteObject();
    m_listCFont.CreateFontIndirect(&font);
}

void CPaletteSymbolsSheet::ShowFontName() {
    if (m_host.GetDesign().HasParts())
        SetDlgItemText(IDC_FONT_NAME, m_model.GetCurPartSymbolSet().m_faceName);
}

BOOL CPaletteSymbolsSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(kSheetIcon);
    m_textFont = std::make_unique<wxFont>(wxFontInfo(9).FaceName(wxASCII_STR("Tahoma")));
    // The sheet's own controls share the row of OK and Cancel, sized as GTK draws them in their font.
    const auto made = [&](UINT id, auto* control) {
        // GTK measures a new font only at its next layout, after the row has taken its room: a control of the
        // text's own size gets the room of its text in the new font now, beside what GTK draws around it.
        const bool ownSize = control->GetMinSize() == wxDefaultSize;
        // The mnemonic mark is not drawn as a character, so it must not be measured.
        const wxString text = wxControl::RemoveMnemonics(control->GetLabel());
        const wxSize before = control->GetBestSize();
        const int textBefore = control->GetTextExtent(text).x;
        control->SetFont(*m_textFont);
        control->InvalidateBestSize();
        // What surrounds the text is the old best width less the old text width. A button 60 wide
        // around a text of 40 whose text measures 34 in the new font gets 60 - 40 + 34 = 54. The
        // height stays as it was.
        if (ownSize && !text.empty())
            control->SetMinSize(wxSize(before.x - textBefore + control->GetTextExtent(text).x, before.y));
        AddDlgItem(id, control);
        return control;
    };
    auto* font = made(IDC_FONT, new wxButton(this, wxID_ANY, platform::ToWx(LoadResString(IDS_FONT_TEXT)),
                                             wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    // An exact fit lays the text against the frame: some air on either side.
    font->SetMinSize(font->GetMinSize() + wxSize(2 * font->GetCharWidth(), 0));
    const int fieldHeight = GetCharHeight() + 8;
    auto* fontName =
        made(IDC_FONT_NAME, new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, fieldHeight),
                                             wxBORDER_SUNKEN | wxST_NO_AUTORESIZE));
    auto* sizeLabel =
        made(IDC_SIZE_LABEL, new wxStaticText(this, wxID_ANY, platform::ToWx(LoadResString(IDS_SIZE_TEXT))));
    auto* sizeValue =
        made(IDC_SIZE_VALUE, new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(36, fieldHeight),
                                              wxALIGN_RIGHT | wxBORDER_SUNKEN | wxST_NO_AUTORESIZE));
    m_spin = made(IDC_SIZE_SPIN,
                  new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS));
    auto* parts = made(IDC_PART, new wxChoice(this, wxID_ANY));
    // The parts are named with their bead sizes: the list is as wide as the longest name needs.
    FillDesignPartCombo(m_host.GetDesign(), parts, m_model.GetCurPartIndex());
    // The best size may have been worked out while the list was empty, so it is dropped and
    // measured again with the part names in place; 138 is the least width.
    parts->InvalidateBestSize();
    parts->SetMinSize(wxSize(std::max(138, parts->GetBestSize().x), -1));
    auto* mark = made(IDC_MARK, new wxCheckBox(this, wxID_ANY, platform::ToWx(LoadResString(IDS_MARK_TEXT))));
    auto* preview =
        made(IDC_PREVIEW, new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(34, 34),
                                           wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN | wxST_NO_AUTORESIZE));
    auto* multi = made(IDC_MULTI, new wxCheckBox(this, wxID_ANY, platform::ToWx(LoadResString(IDS_MULTI_TEXT))));
    // The size controls and the mark box hide on the default sets' page and keep their room there: a layout made
    // meanwhile (a page growing the sheet) left the others moved over them once shown again.
    const auto line = [](std::initializer_list<wxWindow*> controls, int gap) {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        // IsEmpty is read before Add puts the control in, so the first control gets no left gap:
        // three controls with a gap of 4 stand at 0, 4 and 4.
        for (wxWindow* control : controls)
            sizer->Add(control, 0,
                       wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN | (sizer->IsEmpty() ? 0 : wxLEFT), gap);
        return sizer;
    };
    auto* fontColumn = new wxBoxSizer(wxVERTICAL);
    fontColumn->Add(line({font, fontName}, 4), 0, wxBOTTOM, 4);
    fontColumn->Add(line({sizeLabel, sizeValue, m_spin}, 4), 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    auto* partColumn = new wxBoxSizer(wxVERTICAL);
    partColumn->Add(parts, 0, wxEXPAND | wxBOTTOM, 4);
    partColumn->Add(mark, 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    auto* own = new wxBoxSizer(wxHORIZONTAL);
    own->Add(fontColumn, 0, wxALIGN_CENTER_VERTICAL);
    own->Add(partColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    own->Add(preview, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    if (wxWindow* ok = GetDlgItem(IDOK); ok != nullptr && ok->GetContainingSizer() != nullptr) {
        wxSizer* row = ok->GetContainingSizer();
        row->Insert(0, own, 0, wxALIGN_CENTER_VERTICAL);
        // OK is looked up again because inserting the sheet's controls at the front has moved it.
        // A row of OK and Cancel becomes own, OK, Cancel, so OK is found at 1 and the multi box
        // goes in there, directly before it.
        size_t okAt = 0;
        while (okAt < row->GetItemCount() && row->GetItem(okAt)->GetWindow() != ok)
            ++okAt;
        row->Insert(okAt, multi, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        for (wxSizerItem* item : row->GetChildren())
            if (item->GetWindow() == ok || item->GetWindow() == GetDlgItem(IDCANCEL))
                item->SetFlag(item->GetFlag() | wxALIGN_CENTER_VERTICAL);
    }
    // Hidden before the sheet is measured, since a hidden window takes no room in a sizer unless
    // its space is reserved.
    if (wxWindow* apply = GetDlgItem(ID_APPLY_NOW))
        apply->Hide();
    // Room for the row as it now stands.
    InvalidateBestSize();
    const wxSize need = GetSizer()->GetMinSize();
    const wxSize now = GetClientSize();
    // The sheet only grows, each direction by itself: a need of 620 by 400 against a present 560
    // by 450 gives 620 by 450.
    SetClientSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
    Layout();

    const CPattern& design = m_host.GetDesign();
    // The range comes before the value so that the value is judged against the right limits, and
    // the handler is bound last, after the starting value is in place.
    m_spin->SetRange(kMinDesignSymbolSize, kMaxDesignSymbolSize);
    m_spin->SetValue(design.m_symbolSize);
    SetDlgItemText(IDC_SIZE_VALUE, FormatString("%u", static_cast<unsigned>(design.m_symbolSize)));
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent&) { OnSizeSpin(); });
    EnableDlgItem(IDC_PART, m_model.IsPartComboEnabled());
    CheckDlgButton(IDC_MARK, m_model.m_markFlag ? 1 : 0);
    CheckDlgButton(IDC_MULTI, m_multi ? 1 : 0);
    ShowFontName();
    const std::pair<UINT, UINT> tips[] = {{IDC_FONT, IDS_SYMBOL_FONT_CAPTION},  {IDC_SIZE_VALUE, IDS_SYMBOL_SIZE_TIP},
                                          {IDC_SIZE_SPIN, IDS_SYMBOL_SIZE_TIP}, {IDC_MULTI, IDS_SYMBOL_MULTI_TIP},
                                          {IDC_PART, IDS_SYMBOL_PART_TIP},      {IDC_MARK, IDS_SYMBOL_MARK_TIP}};
    for (const auto& [id, tip] : tips)
        if (wxWindow* control = GetDlgItem(id))
            control->SetToolTip(platform::ToWx(LoadResString(tip)));
    // Beside the control pane, clear of the design.
    IMainFrame* frame = GetMainFrameInterface();
    // Falls back to the parent window both when there is no main frame and when the frame has no
    // control pane.
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
    else if (wxWindow* parent = GetParent())
        PositionWindowBeside(this, parent, true, 2);
    // This is what the pages' PostPageActivated reaches. It captures the sheet, so it is valid
    // only while the sheet lives.
    kMsgPageActivated.SetHandler(this, [this](WPARAM, LPARAM) {
        OnPageActivated();
        return LRESULT(1);
    });
    Bind(wxEVT_CHAR_HOOK, &CPaletteSymbolsSheet::OnCharHook, this);
    // Called directly for the starting page, whose own notice may have been posted before the
    // handler above was set.
    OnPageActivated();
    return TRUE;
}

void CPaletteSymbolsSheet::OnPageActivated() {
    // The default sets have their own fonts, and no size or marks.
    const bool sets = GetActivePage() == &m_page3;
    EnableDlgItem(IDC_FONT, !sets);
    for (UINT id : {IDC_SIZE_LABEL, IDC_SIZE_VALUE, IDC_SIZE_SPIN, IDC_MARK})
        if (wxWindow* control = GetDlgItem(id))
            control->Show(!sets);
}

// A char hook reaches the sheet before the focused control gets the key. Skip lets the key go on
// as usual; a handled Delete or Insert is not skipped, so the control never sees it. Combinations
// such as Ctrl+Insert are passed on.
void CPaletteSymbolsSheet::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* page = m_page3.GetHostWindow();
    // A name being edited keeps its own Delete and Insert.
    const bool editing = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()) != nullptr;
    if (GetActivePage() != &m_page3 || page == nullptr || editing || event.HasAnyModifiers() ||
        (key != WXK_DELETE && key != WXK_INSERT && key != WXK_NUMPAD_DELETE && key != WXK_NUMPAD_INSERT)) {
        event.Skip();
        return;
    }
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)
        kMsgDeleteSelectedSymbol.Post(page);
    else
        kMsgInsertAllSymbols.Post(page);
}

void CPaletteSymbolsSheet::ApplySymbolSet(const CSymbolSet& set) {
    // m_spin is null until OnInitDialog has made it; until then the size comes from the design
    // itself.
    if (m_model.ApplySymbolSet(set, m_spin != nullptr ? m_spin->GetValue() : Design().m_symbolSize))
        AfterFontApplied();
}

// Without a set the box uses the sheet's preview font. A caller showing a symbol of a part other
// than the current one must pass that part's set, as page 5 does, or the code would be drawn in
// the wrong font.
void CPaletteSymbolsSheet::ShowSymbolPreview(int code, COLORREF color, const CSymbolSet* set) {
    if (wxWindow* preview = GetDlgItem(IDC_PREVIEW)) {
        if (set != nullptr) {
            LOGFONT font{};
            set->GetLogFont(font);
            font.lfHeight = 20;
            preview->SetFont(platform::LogFontToWxFont(font));
        } else {
            preview->SetFont(GetPreviewFont());
        }
        preview->SetForegroundColour(ToColour(color));
        preview->SetLabel(SymbolText(code));
        preview->Refresh();
    }
}

void CPaletteSymbolsSheet::SwitchPart(int part) {
    // Besides saving work, this keeps a click on the part already shown from refilling the lists.
    if (part == m_model.GetCurPartIndex())
        return;
    // The model must switch first: the font, the font name and the page refills below all read the
    // current part from it.
    m_model.SetCurPartIndex(part);
    // The combo is searched by item data, which holds the part number; a position need not equal
    // it. This matters when the switch comes from a click in the design and not from the combo.
    for (int i = 0; i < GetListCount(IDC_PART); ++i)
        if (static_cast<int>(GetListItemData(IDC_PART, i)) == part)
            SetListCurSel(IDC_PART, i);
    CreateListFont();
    ShowFontName();
    // Only the visible page is refilled here. Pages 1 and 2 refill themselves when activated, and
    // page 5 is not in the chain because it shows part 0 whatever part is chosen.
    if (GetActivePage() == &m_page1 && m_page1.IsCreated())
        m_page1.OnPartChanged();
    else if (GetActivePage() == &m_page2 && m_page2.IsCreated())
        m_page2.FillAllSymbols();
    else if (GetActivePage() == &m_page3 && m_page3.IsCreated())
        m_page3.FillSymbolSets();
    else if (GetActivePage() == &m_page4 && m_page4.IsCreated())
        m_page4.OnPartChanged();
}

void CPaletteSymbolsSheet::OnSizeSpin() {
    const int position = m_spin->GetValue();
    // Positions outside the limits are ignored, and one equal to the design's size would change
    // nothing.
    if (position == m_host.GetDesign().m_symbolSize || position < kMinDesignSymbolSize ||
        position > kMaxDesignSymbolSize)
        return;
    SetDlgItemText(IDC_SIZE_VALUE, FormatString("%d", position));
    if (m_model.ApplySymbolFont(position, false))
        AfterFontApplied();
}

void CPaletteSymbolsSheet::OnChooseFont() {
    if (!m_host.GetDesign().HasParts())
        return;
    LOGFONT font{};
    m_model.GetCurPartSymbolSet().GetLogFont(font);
    // The chooser opens with this height whatever the set holds; the symbol size is passed on
    // separately, from the spin control.
    font.lfHeight = 14;
    CFontChooser chooser(&font, IDS_SYMBOL_FONT_CAPTION, this);
    // The order of the test matters: the model is given the font only after the user has accepted
    // the dialog, and the lists are renewed only if the model took it.
    if (chooser.DoModal() && m_model.ChooseFont(font, m_spin->GetValue()))
        AfterFontApplied();
}

void CPaletteSymbolsSheet::AfterFontApplied() {
    // Comes before the refills, because the pages pass GetListFont to their tables while filling.
    CreateListFont();
    ShowFontName();
    if (GetActivePage() == &m_page2 && m_page2.IsCreated())
        m_page2.FillAllSymbols();
    if (GetActivePage() == &m_page1 && m_page1.IsCreated())
        m_page1.FillUsedSymbols();
}

// A left click assigns only while page 2 is active. The part is switched first because the
// assignment works on the current part's palette; the refill that follows the switch keeps the
// symbol selected by position.
void CPaletteSymbolsSheet::OnDesignLeftClick(const CString& mfgCode, int part) {
    if (GetActivePage() != &m_page2 || !m_page2.IsCreated())
        return;
    SwitchPart(part);
    m_page2.AssignSelectedSymbol(mfgCode);
}

// Shows the clicked colour on the active page, and returns the mark flag when that page could take
// it. With page 3 or 5 active the part is still switched, but the answer is false.
bool CPaletteSymbolsSheet::OnDesignRightClick(const CString& mfgCode, int part) {
    CPropertyPage* active = GetActivePage();
    if (active == nullptr || !active->IsCreated())
        return false;
    SwitchPart(part);
    if (active == &m_page1)
        m_page1.SelectColorByMfg(mfgCode);
    else if (active == &m_page2)
        m_page2.SelectSymbolOfColor(mfgCode);
    else if (active == &m_page4)
        m_page4.SelectColorByMfg(mfgCode);
    else
        return false;
    return m_model.m_markFlag;
}

BOOL CPaletteSymbolsSheet::OnCommand(UINT id, UINT code) {
    if (id == IDC_PART && code == CBN_SELCHANGE) {
        const int sel = GetListCurSel(IDC_PART);
        if (sel >= 0)
            SwitchPart(static_cast<int>(GetListItemData(IDC_PART, sel)));
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_MARK:
            m_model.SetMarkFlag(IsDlgButtonChecked(IDC_MARK) != 0);
            return TRUE;
        case IDC_MULTI:
            // The same variable was given to the model in the constructor and belongs to the
            // caller, so the choice outlasts the sheet. Page 1's free list depends on it and is
            // renewed at once if it is showing.
            m_multi = IsDlgButtonChecked(IDC_MULTI) != 0;
            if (GetActivePage() == &m_page1 && m_page1.IsCreated())
                m_page1.RefreshFreeSymbols();
            return TRUE;
        case IDC_FONT:
            OnChooseFont();
            return TRUE;
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            break;
        }
    }
    return CPropertySheet::OnCommand(id, code);
}

void CPaletteSymbolsSheet::OnOK() {
    if (m_closing)
        return;
    // The model is settled before Close, which collects the commands the model has pending.
    m_model.OnOK();
    // The host's list is refilled only when page 5 changed sizes, and while the sheet is still
    // open.
    if (m_page5.IsChanged()) {
        wxBusyCursor wait;
        m_host.FillColorList();
    }
    Close(true);
}

void CPaletteSymbolsSheet::OnCancel() {
    if (m_closing)
        return;
    m_model.OnCancel();
    Close(false);
}

void CPaletteSymbolsSheet::Close(bool ok) {
    (void)ok;
    if (m_closing)
        return;
    // Set before anything is torn down, so that an OK, a Cancel or another Close arriving
    // meanwhile returns at once and the model is not settled twice.
    m_closing = true;
    // Written back for the caller, so the next sheet can open on the same page. It has to be read
    // while the pages still exist.
    m_startPage = GetActiveIndex();
    m_slot.Clear();
    // The commands and the sender are copied into locals because dismissing the window may end the
    // sheet's life; nothing below that point may touch a member.
    const std::vector<UINT> commands = m_model.TakeCommandsAfterClose();
    const std::function<void(UINT)> send = m_sendCommand;
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(ok ? IDOK : IDCANCEL);
    // Sent last, so the commands run with the sheet already dismissed. Without a sender they are
    // dropped.
    if (send)
        for (UINT command : commands)
            send(command);
}
