/*
 * Lets the user edit the program's symbol sets and hand one of them to the design. Rows of the set
 * list match entries of m_setList by position, and items of the symbol list match the selected
 * set's codes, so edits change the data and then the same index in the control. Selecting a row,
 * by hand or through SelectSet, leads to FillSetSymbols, which rebuilds the font and the codes.
 * Buttons arrive through OnCommand, while keys, drops and bead size changes arrive as registered
 * messages whose handlers CreateControls installs. A new set is filled in by a modal dialog and
 * inserted only after OK.
 */
#include "panels/ui/SymbolSetsPage.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/FontChooser.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/PaletteSymbolsModel.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/SymbolListBoxes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace {

// Bounds both the spin button's range and the clamp in SetColumns, so the two cannot disagree.
constexpr int kMaxColumns = 11;
// Replaces the height stored in a set when its codes are drawn, so every set shows at one size in
// the list.
constexpr int kSymbolFontHeight = 18;
// A COLORREF keeps blue in the high byte: 0xC00000 is blue 192 with no green or red.
constexpr COLORREF kFaceColor = 0xC00000;

// The symbol list's columns, kept for the whole run of the program.
int g_symbolColumns = 10;

// The face, charset, bold and italic of a font dialog's choice.
void TakeFontChoice(CSymbolSet& set, const LOGFONT& chosen) {
    set.SetLogFont(chosen);
}

} // namespace

// ---- The new-set dialog ----

CCreateNewSymbolSetDlg::CCreateNewSymbolSetDlg(const CSymbolSetList& sets, wxWindow* parent)
    : CDialog(IDD, parent), m_sets(sets) {
    // Starting values, so the dialog opens with a face to show and a name to edit; OnOK still
    // checks that name against the existing sets.
    m_set.m_faceName = "Arial";
    m_set.m_name = "New symbols";
}

// Defined here, where CColorStatic is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CCreateNewSymbolSetDlg::~CCreateNewSymbolSetDlg() = default;

void CCreateNewSymbolSetDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Row(IDC_NAME_LABEL, layout.Edit(IDC_NAME, 120)), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Label(IDC_FACE), layout.Button(IDC_FONT)}), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CCreateNewSymbolSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_face = std::make_unique<CColorStatic>(kFaceColor, "Tahoma", 13, false, false);
    m_face->SubclassDlgItem(IDC_FACE, *this);
    ShowFace();
    return TRUE;
}

void CCreateNewSymbolSetDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, m_set.m_name);
}

void CCreateNewSymbolSetDlg::ShowFace() {
    // The title and the face name go on two lines: for the starting set the second line reads
    // "Arial".
    const CString text = FormatString("%s:\n%s", LoadResString(IDS_FACE_TITLE).c_str(), m_set.m_faceName.c_str());
    // Without the subclassed label the text goes into the plain control instead.
    if (m_face)
        m_face->SetText(text);
    else
        SetDlgItemText(IDC_FACE, text);
}

BOOL CCreateNewSymbolSetDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_FONT && code == BN_CLICKED) {
        LOGFONT font{};
        // The chooser opens on the set's current font and writes the choice back into this same
        // structure; the set takes it only when the chooser is confirmed, so cancelling leaves the
        // set as it was.
        m_set.GetLogFont(font);
        font.lfHeight = 14;
        CFontChooser chooser(&font, IDS_SYMBOL_FONT_CAPTION, this);
        if (chooser.DoModal()) {
            TakeFontChoice(m_set, font);
            ShowFace();
        }
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CCreateNewSymbolSetDlg::OnOK() {
    // Brings the typed name into m_set before it is checked; when the exchange fails the dialog
    // stays open.
    if (!UpdateData(TRUE))
        return;
    // A refused name returns before EndDialog, so the dialog stays open with the focus back on the
    // name for another try.
    if (!ValidateNewSetName(m_sets, m_set.m_name)) {
        if (wxWindow* name = GetDlgItem(IDC_NAME))
            name->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

// ---- The page ----

CPaletteSymbolsByDefaultPage3::CPaletteSymbolsByDefaultPage3(CPaletteSymbolsSheet& sheet, CSymbolSetList& sets)
    : CPropertyPage(IDD, IDS_SYMBOL_SETS_CAPTION), m_sheet(sheet), m_setList(sets) {}

CPaletteSymbolsByDefaultPage3::~CPaletteSymbolsByDefaultPage3() = default;

void CPaletteSymbolsByDefaultPage3::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    // The control has no wx id of its own; AddDlgItem ties it to the dialog id that the rest of
    // the page uses. The page window is its parent and so destroys it.
    m_sets = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(420, 110),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS | wxLC_HRULES | wxLC_VRULES);
    AddDlgItem(IDC_SETS, m_sets);
    m_symbols = new CSymbolListBox(page, IDC_SYMBOLS, wxDefaultPosition, wxSize(420, 150));
    AddDlgItem(IDC_SYMBOLS, m_symbols);
    m_spin = new wxSpinButton(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    AddDlgItem(IDC_COLUMNS, m_spin);

    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_sets, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (UINT id : {UINT(IDC_NEW), UINT(IDC_DELETE), UINT(IDC_RENAME), UINT(IDC_PROPERTIES)})
        buttons->Add(layout.Button(id, 60), 0, wxBOTTOM, layout.DluY(2));
    top->Add(buttons);
    content->Add(top, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Button(IDC_APPLY, 90), layout.Button(IDC_MAKE_DEFAULT, 130)}), 0, wxBOTTOM,
                 layout.DluY(4));
    content->Add(m_symbols, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Label(IDC_HINT), layout.Row(IDC_COLUMNS_LABEL, m_spin)}));
    layout.Finish(content);

    // Selecting by hand ends in the same refill that SelectSet calls directly.
    m_sets->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { FillSetSymbols(); });
    // Label editing is always allowed.
    m_sets->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [](wxListEvent& event) { event.Allow(); });
    m_sets->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& event) {
        OnEndLabelEdit(static_cast<int>(event.GetIndex()), platform::FromWx(event.GetLabel()), event.IsEditCancelled());
    });
    // Position 0 or below is ignored; SetColumns clamps the rest.
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        if (event.GetPosition() > 0)
            SetColumns(event.GetPosition());
    });
    // The handlers sit on the page window because it is the symbol list's parent, and the list
    // posts its swap message to its parent.
    kMsgSwap.SetHandler(page, [this](WPARAM target, LPARAM source) { return OnSwap(target, source); });
    kMsgDeleteSelectedSymbol.SetHandler(page, [this](WPARAM, LPARAM) {
        DeleteSelectedSymbol();
        return LRESULT(1);
    });
    kMsgInsertAllSymbols.SetHandler(page, [this](WPARAM, LPARAM) {
        InsertAllSymbols();
        return LRESULT(1);
    });
    // The rows are rebuilt from the set list, which also moves the selection back to the first
    // set.
    kMsgBeadSizeChanged.SetHandler(page, [this](WPARAM, LPARAM) {
        FillSymbolSets();
        return LRESULT(1);
    });
}

BOOL CPaletteSymbolsByDefaultPage3::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Three equal columns; the division drops up to two pixels, so they never exceed the client
    // width.
    const int third = m_sets->GetClientSize().x / 3;
    m_sets->AppendColumn(platform::ToWx(LoadResString(IDS_NAME_TITLE)), wxLIST_FORMAT_LEFT, third);
    m_sets->AppendColumn(platform::ToWx(LoadResString(IDS_FACE_TITLE)), wxLIST_FORMAT_LEFT, third);
    m_sets->AppendColumn(platform::ToWx(LoadResString(IDS_DEFAULT_TITLE)), wxLIST_FORMAT_LEFT, third);
    m_hint = std::make_unique<CColorStatic>(0x004060, "Tahoma", 13, false, false);
    m_hint->SubclassDlgItem(IDC_HINT, *this);
    // Comes after the columns exist, since filling writes the face and the default mark into
    // columns 1 and 2.
    FillSymbolSets();
    m_spin->SetRange(1, kMaxColumns);
    // The value is set after the range that has to contain it, and comes from the count kept since
    // the page was last open.
    m_spin->SetValue(g_symbolColumns);
    SetColumns(g_symbolColumns);
    return TRUE;
}

BOOL CPaletteSymbolsByDefaultPage3::OnSetActive() {
    CPropertyPage::OnSetActive();
    // Posted rather than sent, so the sheet handles it after this activation call has returned.
    if (CPropertySheet* sheet = GetSheet())
        kMsgPageActivated.Post(sheet);
    return TRUE;
}

void CPaletteSymbolsByDefaultPage3::SetColumns(int count) {
    // The clamp also keeps the divisor below from being zero. A client width of 400 with 10
    // columns gives items 40 wide; with 11 it gives 36, and the 4 pixels left over stay empty.
    g_symbolColumns = std::clamp(count, 1, kMaxColumns);
    m_symbols->SetColumnWidth(m_symbols->GetClientSize().x / g_symbolColumns);
}

// Returns -1 both when no row is selected and before the controls are created.
int CPaletteSymbolsByDefaultPage3::GetSelectedSet() const {
    if (m_sets == nullptr)
        return -1;
    return static_cast<int>(m_sets->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CPaletteSymbolsByDefaultPage3::SelectSet(int row) {
    // Callers may pass -1, as the delete command does once the last set is gone; nothing happens
    // then.
    if (row < 0 || row >= m_sets->GetItemCount())
        return;
    m_sets->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_sets->EnsureVisible(row);
    // The list tells of a selection only when it changes; refill in any case.
    FillSetSymbols();
}

// Points into the set list itself, so edits through it reach the program's data at once. Fetch it
// again after sets are inserted, deleted or reordered, because the row may then mean another set.
CSymbolSet* CPaletteSymbolsByDefaultPage3::SelectedSet() {
    const int row = GetSelectedSet();
    return row >= 0 && row < static_cast<int>(m_setList.m_sets.size()) ? &m_setList.m_sets[static_cast<size_t>(row)]
                                                                       : nullptr;
}

void CPaletteSymbolsByDefaultPage3::FillSymbolSets() {
    if (m_sets == nullptr)
        return;
    // Rows are inserted in the order of m_setList, which is what lets a row number serve as an
    // index into it. The first set is the default one and carries the "+".
    m_sets->DeleteAllItems();
    for (size_t i = 0; i < m_setList.m_sets.size(); ++i) {
        const CSymbolSet& set = m_setList.m_sets[i];
        const long row = m_sets->InsertItem(static_cast<long>(i), platform::ToWx(set.m_name));
        m_sets->SetItem(row, 1, platform::ToWx(set.m_faceName));
        m_sets->SetItem(row, 2, i == 0 ? wxASCII_STR("+") : wxString());
    }
    SelectSet(0);
}

void CPaletteSymbolsByDefaultPage3::FillSetSymbols() {
    const CSymbolSet* set = SelectedSet();
    if (set == nullptr)
        return;
    m_symbols->ResetContent();
    // The list keeps a bare pointer to m_symbolFont, so it is detached before the font object is
    // deleted and attached again only if the new font could be created. If that fails the list
    // draws no items.
    m_symbols->SetSymbolFont(nullptr);
    m_symbolFont.DeleteObject();
    LOGFONT font{};
    set->GetLogFont(font);
    font.lfHeight = kSymbolFontHeight;
    if (m_symbolFont.CreateFontIndirect(&font))
        m_symbols->SetSymbolFont(&m_symbolFont);
    for (int32_t code : set->m_codes)
        m_symbols->AddItem(static_cast<ULONG_PTR>(code));
}

// Returns 1 when the swap was made, else 0. SwapSetSymbols stands last in the condition, so the
// set is changed only after both positions have passed the checks.
LRESULT CPaletteSymbolsByDefaultPage3::OnSwap(WPARAM target, LPARAM source) {
    CSymbolSet* set = SelectedSet();
    const int t = static_cast<int>(target), s = static_cast<int>(source);
    // Positions beyond the list or the set's codes are no places to swap.
    if (set == nullptr || t < 0 || s < 0 || t > 255 || s > 255 || t >= m_symbols->GetCount() ||
        s >= m_symbols->GetCount() || !SwapSetSymbols(*set, t, s))
        return 0;
    // Exchanges the two items in place instead of refilling, which keeps the list's contents and
    // scroll position.
    const ULONG_PTR data = m_symbols->GetItemData(t);
    m_symbols->SetItemData(t, m_symbols->GetItemData(s));
    m_symbols->SetItemData(s, data);
    m_symbols->Invalidate();
    return 1;
}

void CPaletteSymbolsByDefaultPage3::DeleteSelectedSymbol() {
    // A set keeps at least one symbol: with one item left the user gets a message and nothing is
    // deleted.
    if (m_symbols->GetCount() < 2) {
        MessageBoxById(IDS_SYMBOL_LIST_EMPTY, MB_ICONERROR);
        return;
    }
    CSymbolSet* set = SelectedSet();
    if (set == nullptr)
        return;
    const int selected = m_symbols->GetCurSel();
    // The item leaves the list only if the set gave up its code, so positions in both stay equal.
    if (DeleteSetSymbol(*set, selected))
        m_symbols->DeleteItem(selected);
}

void CPaletteSymbolsByDefaultPage3::InsertAllSymbols() {
    CSymbolSet* set = SelectedSet();
    if (set == nullptr)
        return;
    // Only the codes past the old size are added to the list, which relies on the model function
    // appending at the end: with 5 codes before and 8 after, indexes 5 to 7 are added.
    const size_t before = set->m_codes.size();
    ::InsertAllSymbols(*set);
    for (size_t i = before; i < set->m_codes.size(); ++i)
        m_symbols->AddItem(static_cast<ULONG_PTR>(set->m_codes[i]));
}

void CPaletteSymbolsByDefaultPage3::OnEndLabelEdit(int row, const CString& text, bool cancelled) {
    // A cancelled edit or a row without a set leaves the stored name alone.
    if (cancelled || row < 0 || row >= static_cast<int>(m_setList.m_sets.size()))
        return;
    m_setList.m_sets[static_cast<size_t>(row)].m_name = text;
    m_sets->SetItemText(row, platform::ToWx(text));
}

void CPaletteSymbolsByDefaultPage3::OnNewSet() {
    CCreateNewSymbolSetDlg dialog(m_setList, GetHostWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The model decides where the new set goes, and the row is inserted at that same index to keep
    // rows and sets aligned.
    const int row = InsertNewSet(m_setList, GetSelectedSet(), dialog.m_set);
    const long item = m_sets->InsertItem(row, platform::ToWx(dialog.m_set.m_name));
    m_sets->SetItem(item, 1, platform::ToWx(dialog.m_set.m_faceName));
    SelectSet(row);
}

void CPaletteSymbolsByDefaultPage3::OnProperties() {
    CSymbolSet* set = SelectedSet();
    if (set == nullptr)
        return;
    LOGFONT before{};
    set->GetLogFont(before);
    LOGFONT chosen = before;
    CFontChooser chooser(&chosen, IDS_SYMBOL_FONT_CAPTION, GetHostWindow());
    // The choice starts as a copy of the current font, so equal bytes mean that nothing was
    // changed; returning here avoids marking the design as changed for nothing.
    if (!chooser.DoModal() || std::memcmp(&chosen, &before, sizeof(LOGFONT)) == 0)
        return;
    TakeFontChoice(*set, chosen);
    m_sets->SetItem(GetSelectedSet(), 1, platform::ToWx(set->m_faceName));
    FillSetSymbols();
    m_sheet.Model().MarkDesignChanged();
}

BOOL CPaletteSymbolsByDefaultPage3::OnCommand(UINT id, UINT code) {
    if (id == IDC_SYMBOLS && code == LBN_SELCHANGE) {
        // The preview is drawn in black with the set passed along, because a set's code has no
        // palette colour of its own.
        const int item = m_symbols->GetCurSel();
        const CSymbolSet* set = SelectedSet();
        if (item >= 0 && set != nullptr)
            m_sheet.ShowSymbolPreview(static_cast<int>(m_symbols->GetItemData(item)), RGB(0, 0, 0), set);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_APPLY:
        if (const CSymbolSet* set = SelectedSet()) {
            // Shows the wait cursor until the end of this block, that is, while the set is being
            // applied.
            wxBusyCursor wait;
            m_sheet.ApplySymbolSet(*set);
        }
        return TRUE;
    case IDC_NEW:
        OnNewSet();
        return TRUE;
    case IDC_DELETE: {
        const int row = GetSelectedSet();
        if (DeleteSet(m_setList, row)) {
            m_sets->DeleteItem(row);
            // Selects the set that moved into the deleted row, or the new last one: deleting row 2
            // of 3 gives min(2, 1) = 1. With no rows left it gives -1, which SelectSet ignores.
            SelectSet(std::min(row, m_sets->GetItemCount() - 1));
        }
        return TRUE;
    }
    case IDC_RENAME:
        if (GetSelectedSet() >= 0) {
            // A list view on Windows needs the focus before it can start editing a label.
            m_sets->SetFocus();
            m_sets->EditLabel(GetSelectedSet());
        }
        return TRUE;
    case IDC_PROPERTIES:
        OnProperties();
        return TRUE;
    case IDC_MAKE_DEFAULT:
        // The order of the sets may have changed, so all rows are rebuilt; the selection lands on
        // the first row, the default set.
        if (MakeDefaultSet(m_setList, GetSelectedSet()))
            FillSymbolSets();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(id, code);
    }
}
