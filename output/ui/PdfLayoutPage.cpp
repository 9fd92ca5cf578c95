/*
 * Builds and runs a property page that edits a CPdfData through a raw pointer. CreateControls lays
 * out the groups and fills two lists whose rows each carry a CPdfFont pointer, then OnInitDialog
 * loads the remaining values and selects the first row of each list. Selecting a row copies its
 * font into the edit controls, and OnCommand writes a changed face, size, colour or orientation
 * straight back through the row's pointer. Margins, texts, bookmarks and the omit rule wait in
 * their controls until StoreToData. The flag m_ready keeps OnCommand from reacting while the page
 * is loading or already handling a command.
 */
#include "output/ui/PdfLayoutPage.h"

#include "controls/ResourceIcons.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/MyColorDialog.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/ResourceBitmaps.h"
#include "design/PdfData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "output/PdfLayoutRules.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// These ids name group boxes and labels that only CreateControls needs; controls that are read or
// written later have IDC_ ids in the class.
constexpr UINT kFontsGroup = 1455;
constexpr UINT kFaceLabel = 1459;
constexpr UINT kSizeLabel = 1460;
constexpr UINT kRemovedLabel = 1566;
constexpr UINT kOrientationGroup = 1477;
constexpr UINT kMarginsGroup = 1478;
constexpr UINT kLeftLabel = 1467, kRightLabel = 1469, kTopLabel = 1465, kBottomLabel = 1471;
constexpr UINT kHeadersGroup = 1479;
constexpr UINT kHeaderLabel = 1480, kFooterLabel = 1481;
constexpr UINT kRuleLabel = 929;

// The control starts without a value; OnInitDialog or OnFontRowSelected sets it later. The arrow
// key style lets the up and down keys step the number as the buttons do.
wxSpinCtrl* Spin(wxWindow* parent, int low, int high) {
    return new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, low,
                          high);
}

} // namespace

// The compact flag only chooses the template. The page keeps the settings pointer and writes
// through it, so the settings have to outlive the page.
CPdfLayoutPage::CPdfLayoutPage(CPdfData* data, bool compact)
    : CPropertyPage(compact ? IDD_COMPACT : IDD), m_data(data) {}

// Controls made by hand here, unlike those that the layout helper makes, are registered with
// AddDlgItem, because the later code finds them by id. Each one has its group's static box as
// parent.
void CPdfLayoutPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* fonts = layout.BeginGroup(kFontsGroup);
    // The callback reads the colour from the row's item data on demand, so a changed m_color needs
    // a repaint and no new cell text. It dereferences the data unchecked: every row of this list
    // must carry a valid CPdfFont pointer.
    m_fonts = new CListCtrlMngFont(fonts->GetStaticBox(), IDC_FONTS, wxDefaultPosition,
                                   wxSize(layout.DluX(250), layout.DluY(70)),
                                   [](ULONG_PTR data) { return reinterpret_cast<const CPdfFont*>(data)->m_color; });
    AddDlgItem(IDC_FONTS, m_fonts);
    fonts->Add(m_fonts, 1, wxEXPAND);
    auto* color =
        new CColorSoftButton(fonts->GetStaticBox(), static_cast<int>(IDC_COLOR), GetDialogText(IDC_COLOR).value_or(""));
    color->SetMinSize(wxSize(layout.DluX(50), layout.DluY(14)));
    AddDlgItem(IDC_COLOR, color);
    // Font sizes are limited to 2 to 32 here; OnCommand stores the number without a check of its
    // own.
    wxSpinCtrl* size = Spin(fonts->GetStaticBox(), 2, 32);
    AddDlgItem(IDC_SIZE, size);
    fonts->Add(
        layout.Line({layout.Label(kFaceLabel), layout.DropList(IDC_FACE, 90), layout.Label(kSizeLabel), size, color}),
        0, wxTOP, layout.DluY(3));
    fonts->Add(layout.Row(kRemovedLabel, layout.Edit(IDC_REMOVED, 100)), 0, wxTOP, layout.DluY(3));
    layout.EndGroup();
    content->Add(fonts, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* sides = layout.BeginGroup(kOrientationGroup);
    m_orientations = new COwnerDrawList(sides->GetStaticBox(), IDC_ORIENTATIONS, wxDefaultPosition,
                                        wxSize(layout.DluX(150), layout.DluY(56)), true);
    AddDlgItem(IDC_ORIENTATIONS, m_orientations);
    sides->Add(m_orientations, 1, wxEXPAND);
    // Each orientation's picture stands beside its button; made after both buttons, which stay one group.
    wxRadioButton* const upright = layout.Radio(IDC_UPRIGHT, true);
    wxRadioButton* const turned = layout.Radio(IDC_TURNED, false);
    const auto picture = [&](UINT icon) {
        return new wxStaticBitmap(sides->GetStaticBox(), wxID_ANY, LoadResourceIconBitmap(icon, 16));
    };
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(upright, 0, wxALIGN_CENTER_VERTICAL);
    radios->Add(picture(627), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, layout.DluX(2));
    radios->Add(turned, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, layout.DluX(8));
    radios->Add(picture(629), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, layout.DluX(2));
    sides->Add(radios, 0, wxTOP, layout.DluY(3));
    sides->Add(layout.Check(IDC_BOOKMARKS), 0, wxTOP, layout.DluY(3));
    layout.EndGroup();
    middle->Add(sides, 1, wxEXPAND | wxRIGHT, layout.DluX(4));

    wxStaticBoxSizer* margins = layout.BeginGroup(kMarginsGroup);
    const std::pair<UINT, UINT> marginIds[] = {
        {kLeftLabel, IDC_LEFT}, {kRightLabel, IDC_RIGHT}, {kTopLabel, IDC_TOP}, {kBottomLabel, IDC_BOTTOM}};
    for (const auto& [label, id] : marginIds) {
        // Each margin accepts 0 to 150, and StoreToData copies the number as it is, so this range
        // is the only limit the page sets.
        wxSpinCtrl* margin = Spin(margins->GetStaticBox(), 0, 150);
        AddDlgItem(id, margin);
        margins->Add(layout.Row(label, margin), 0, wxBOTTOM, layout.DluY(2));
    }
    layout.EndGroup();
    middle->Add(margins, 0, wxEXPAND);
    content->Add(middle, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    wxStaticBoxSizer* headers = layout.BeginGroup(kHeadersGroup);
    headers->Add(layout.Row(kHeaderLabel, layout.Edit(IDC_HEADER, 200)), 0, wxEXPAND);
    headers->Add(layout.Row(kFooterLabel, layout.Edit(IDC_FOOTER, 200)), 0, wxEXPAND | wxTOP, layout.DluY(3));
    layout.EndGroup();
    content->Add(headers, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.DropList(IDC_RULE_MODE, 50), layout.Edit(IDC_RULE_COUNT, 24),
                              layout.DropList(IDC_RULE_SIDE, 50), layout.Label(kRuleLabel)}));
    layout.Finish(content);
    // The lists and drop lists get their texts now, while the sheet measures its pages: a page that grew when first
    // shown would make the sheet change its size.
    m_fonts->SetCrossedItems({3, 5, 6, 7, 8});
    // The columns start with zero width and get their real one from FitListsToRows. The loop's
    // count of four has to match this array.
    constexpr UINT kFontColumns[] = {IDS_OUTPUT_ITEM, IDS_PDF_FONT_FACE, IDS_PDF_FONT_SIZE, IDS_PDF_FONT_COLOR};
    for (int c = 0; c < 4; ++c)
        m_fonts->InsertColumn(c, LoadResString(kFontColumns[c]), LVCFMT_LEFT, 0);
    m_orientations->InsertColumn(0, LoadResString(IDS_OUTPUT_ITEM), LVCFMT_LEFT, 0);
    m_orientations->InsertColumn(1, LoadResString(IDS_ORIENTATION), LVCFMT_LEFT, 0);
    // The order counts: rows refer to pictures by index, and FitListsToRows measures the texts and
    // counts the rows that FillRows has inserted.
    BuildImages();
    FillRows();
    FitListsToRows();
    // Item positions carry the meaning: OnInitDialog selects position 1 for a nonzero m_mode or
    // m_side and position 0 otherwise, and StoreRule is given the positions. Reordering these
    // items would change what is stored.
    AddListItem(IDC_RULE_MODE, LoadResString(IDS_RULE_SHOW));
    AddListItem(IDC_RULE_MODE, LoadResString(IDS_RULE_HIDE));
    AddListItem(IDC_RULE_SIDE, LoadResString(IDS_RULE_FIRST));
    AddListItem(IDC_RULE_SIDE, LoadResString(IDS_RULE_LAST));
    for (int i = 0; i < GetPdfFontNameCount(); ++i)
        AddListItem(IDC_FACE, GetPdfFontName(i));
    // This comes after the last AddListItem call, so that the widths take in every item.
    platform::FitDropListsToItems(GetHostWindow());
}

// Loads the settings into controls that CreateControls has already made. The spin controls are
// used without a null check, so their ids must stay registered as wxSpinCtrl.
BOOL CPdfLayoutPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_ruleCount.SubclassDlgItem(IDC_RULE_COUNT, *this);
    m_ruleCount.SetRange(0, 100);
    SetDlgItemText(IDC_REMOVED, m_data->removedBeadsText);
    SetListCurSel(IDC_RULE_MODE, m_data->mfgCodeOmit.m_mode != 0 ? 1 : 0);
    SetListCurSel(IDC_RULE_SIDE, m_data->mfgCodeOmit.m_side != 0 ? 1 : 0);
    SetDlgItemText(IDC_RULE_COUNT, std::to_string(m_data->mfgCodeOmit.m_count));
    const std::pair<UINT, int> margins[] = {{IDC_LEFT, m_data->marginLeft},
                                            {IDC_RIGHT, m_data->marginRight},
                                            {IDC_TOP, m_data->marginTop},
                                            {IDC_BOTTOM, m_data->marginBottom}};
    for (const auto& [id, value] : margins)
        dynamic_cast<wxSpinCtrl*>(GetDlgItem(id))->SetValue(value);
    CheckDlgButton(IDC_BOOKMARKS, m_data->createBookmarks != 0 ? 1 : 0);
    SetDlgItemText(IDC_HEADER, m_data->headerText);
    SetDlgItemText(IDC_FOOTER, m_data->footerText);
    // The first message moves both lists to the grid's rows; the second is only answered with 1
    // and changes nothing on the page.
    kMsgLinkGridFont.SetHandler(GetHostWindow(), [this](WPARAM, LPARAM) { return OnLinkGridFont(); });
    kMsgLinkFontSize.SetHandler(GetHostWindow(), [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // Set only after the values above are in place, so notifications raised by loading them are
    // not handled as edits by the user.
    m_ready = true;
    SelectFontRow(0);
    SelectOrientationRow(0);
    return TRUE;
}

// Fills the picture list that both lists share. If it cannot be created, the lists simply get no
// image list.
void CPdfLayoutPage::BuildImages() {
    if (!m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 0))
        return;
    // The position in this list is the index that a row's icon value refers to: 625 becomes
    // picture 0 and 790 picture 4. New pictures belong at the end.
    for (const UINT id : {625u, 672u, 805u, 804u, 790u}) {
        HICON icon = LoadIconResource(id, 16);
        // A picture that does not load keeps its place, so the others keep their indices.
        if (icon == nullptr)
            icon = CreateIconFromArgb(16, 16, std::vector<uint32_t>(256, 0).data());
        m_images.Add(icon);
        // The loop owns the icon, whether loaded or the blank replacement, and releases it once it
        // has been added.
        DestroyIcon(icon);
    }
    m_fonts->SetImageList(&m_images);
    m_orientations->SetImageList(&m_images);
}

// The lists show whole rows and whole texts: they grow until the columns, kept in their shares of the width, hold
// their longest texts. The font list keeps as many whole rows as its height holds (the page has to fit a small
// screen), the orientation list shows all of its few rows.
void CPdfLayoutPage::FitListsToRows() {
    // Widens one list as far as its texts need, sets its height for the given number of rows, and
    // returns the client width for sharing out among the columns. The width never shrinks below
    // the present one.
    const auto fit = [](COwnerDrawList& list, const std::vector<int>& percent, int rows) {
        int client = list.GetClientSize().x;
        // A column with a share of p percent needs a client width of its text width times 100 / p,
        // rounded up. A text of 60 pixels in a 14 percent column gives (6000 + 13) / 14 = 429, and
        // 14 percent of 429 is again 60. The column with the greatest demand decides.
        for (size_t c = 0; c < percent.size(); ++c)
            client = std::max(client, (list.ColumnWidthToFit(static_cast<int>(c)) * 100 + percent[c] - 1) / percent[c]);
        // The minimum size is an outer size while the columns fill the client area, so the
        // difference between the two is added back.
        const wxSize frame = list.GetSize() - list.GetClientSize();
        list.SetMinSize(wxSize(std::max(list.GetMinSize().x, client + frame.x), list.HeightForRows(rows)));
        return client;
    };
    // Counts the whole rows below the header: with a client height of 100, a header of 20 and rows
    // of 18, 80 / 18 gives 4. A row height of zero is raised to 1 to avoid a division by zero. The
    // list must already have a row, because clamp needs an upper bound of at least 1.
    const int fontRows =
        std::clamp((m_fonts->GetClientSize().y - m_fonts->GetHeaderHeight()) / std::max(1, m_fonts->GetRowHeight()), 1,
                   m_fonts->GetItemCount());
    const auto shareFonts = [this](int client) {
        const std::vector<int> widths = CPdfLayoutRules::FontColumnWidths(client);
        for (int c = 0; c < 4; ++c)
            m_fonts->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    };
    const auto shareOrientations = [this](int client) {
        m_orientations->SetColumnWidth(0, client / 2);
        m_orientations->SetColumnWidth(1, client / 2);
    };
    // The percentages have to agree with the shares FontColumnWidths hands out, otherwise a column
    // can come out narrower than the text measured for it.
    shareFonts(fit(*m_fonts, {52, 24, 14, 10}, fontRows));
    shareOrientations(fit(*m_orientations, {50, 50}, m_orientations->GetItemCount()));
    // The page lays the lists out wider than they asked for: the columns keep their shares of what they got, so
    // no list ends in an empty strip.
    m_fonts->Bind(wxEVT_SIZE, [this, shareFonts](wxSizeEvent& event) {
        // Skip lets the list's own size handling run as well. The width is taken from the client
        // area, since the event reports the outer size. The handler holds a copy of the sharing
        // lambda, which outlives this method's local one.
        event.Skip();
        shareFonts(m_fonts->GetClientSize().x);
    });
    m_orientations->Bind(wxEVT_SIZE, [this, shareOrientations](wxSizeEvent& event) {
        event.Skip();
        shareOrientations(m_orientations->GetClientSize().x);
    });
    // The lists' minimum sizes have just changed, so the page is grown afterwards to hold them.
    platform::GrowToControls(GetHostWindow());
}

// Inserts the rows in the order CPdfLayoutRules returns them. That order matters elsewhere:
// IsFixedColorRow and the grid link constants work with row numbers.
void CPdfLayoutPage::FillRows() {
    for (const CPdfFontRow& row : CPdfLayoutRules::FontRows(*m_data)) {
        // The label is also written into the font object itself, not just shown in the list.
        row.font->m_label = LoadResString(row.label);
        const int item = m_fonts->InsertItem(m_fonts->GetItemCount(), row.font->m_label);
        m_fonts->SetItemText(item, 1, row.font->m_face);
        m_fonts->SetItemText(item, 2, std::to_string(row.font->m_size));
        // This pointer is the link between row and settings: selection reads through it and
        // OnCommand writes through it. It must therefore stay valid after the temporary row
        // collection is gone. The colour column gets no text, as the list fetches the colour
        // through its callback.
        m_fonts->SetItemData(item, reinterpret_cast<ULONG_PTR>(row.font));
        m_fonts->SetItemImage(item, row.icon);
    }
    for (const CPdfFontRow& row : CPdfLayoutRules::OrientationRows(*m_data)) {
        const int item = m_orientations->InsertItem(m_orientations->GetItemCount(), LoadResString(row.label));
        m_orientations->SetItemText(item, 1, row.font->GetOrientationText());
        m_orientations->SetItemData(item, reinterpret_cast<ULONG_PTR>(row.font));
        m_orientations->SetItemImage(item, row.icon);
    }
}

// Searching from -1 finds the first selected row; the result is -1 when nothing is selected or the
// list does not exist yet.
int CPdfLayoutPage::GetSelectedFontRow() const {
    return m_fonts != nullptr ? m_fonts->GetNextItem(-1, LVNI_SELECTED) : -1;
}

int CPdfLayoutPage::GetSelectedOrientationRow() const {
    return m_orientations != nullptr ? m_orientations->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Calls the update itself rather than relying on a selection notification, which OnCommand would
// pass over while m_ready is false.
void CPdfLayoutPage::SelectFontRow(int row) {
    m_fonts->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    OnFontRowSelected();
}

void CPdfLayoutPage::SelectOrientationRow(int row) {
    m_orientations->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    OnOrientationRowSelected();
}

LRESULT CPdfLayoutPage::OnLinkGridFont() {
    SelectFontRow(CPdfLayoutRules::kGridLinkFontRow);
    SelectOrientationRow(CPdfLayoutRules::kGridLinkOrientationRow);
    return 1;
}

void CPdfLayoutPage::OnFontRowSelected() {
    const int row = GetSelectedFontRow();
    if (row < 0)
        return;
    const CPdfFont* font = reinterpret_cast<const CPdfFont*>(m_fonts->GetItemData(row));
    // A face that is missing from the drop list leaves the drop list's selection alone, and the
    // font keeps its own face.
    const int face = FindListItemExact(IDC_FACE, font->m_face);
    if (face >= 0)
        SetListCurSel(IDC_FACE, face);
    dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_SIZE))->SetValue(font->m_size);
    if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
        color->SetColor(font->m_color);
    // Whether the colour may be changed depends on the row's position, so this has to be renewed
    // at each selection.
    EnableDlgItem(IDC_COLOR, !CPdfLayoutRules::IsFixedColorRow(row));
}

void CPdfLayoutPage::OnOrientationRowSelected() {
    const int row = GetSelectedOrientationRow();
    if (row < 0)
        return;
    const CPdfFont* font = reinterpret_cast<const CPdfFont*>(m_orientations->GetItemData(row));
    // Any nonzero orientation shows as turned. The first two arguments are the bounds of the id
    // range that is cleared before one button is checked.
    CheckRadioButton(IDC_UPRIGHT, IDC_TURNED, font->m_orientation != 0 ? IDC_TURNED : IDC_UPRIGHT);
}

// Until OnInitDialog has finished loading, and while another command is being handled, commands go
// directly to the base class.
BOOL CPdfLayoutPage::OnCommand(UINT id, UINT code) {
    if (!m_ready)
        return CPropertyPage::OnCommand(id, code);
    // The handlers' own changes of the controls must not run them again.
    m_ready = false;
    BOOL handled = TRUE;
    const int fontRow = GetSelectedFontRow();
    // Without a selected row this stays null, the face, size and colour branches do not match, and
    // the command falls through to the base class.
    CPdfFont* font = fontRow >= 0 ? reinterpret_cast<CPdfFont*>(m_fonts->GetItemData(fontRow)) : nullptr;
    if (id == IDC_FONTS && code == LBN_SELCHANGE) {
        OnFontRowSelected();
    } else if (id == IDC_ORIENTATIONS && code == LBN_SELCHANGE) {
        OnOrientationRowSelected();
    } else if (id == IDC_FACE && code == CBN_SELCHANGE && font != nullptr) {
        font->m_face = GetListItemText(IDC_FACE, GetListCurSel(IDC_FACE));
        m_fonts->SetItemText(fontRow, 1, font->m_face);
    } else if (id == IDC_SIZE && font != nullptr) {
        // The branch tests no notification code, so whatever the spin control reports stores its
        // current value.
        font->m_size = dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_SIZE))->GetValue();
        m_fonts->SetItemText(fontRow, 2, std::to_string(font->m_size));
    } else if (id == IDC_COLOR && code == BN_CLICKED && font != nullptr) {
        // The dialog starts from the font's colour, and the font changes only on OK. While it is
        // open m_ready stays false, so commands arriving meanwhile are left to the base class.
        CMyColorDialog dialog(font->m_color, GetHostWindow(), "");
        if (dialog.DoModal() == IDOK) {
            font->m_color = dialog.GetColor();
            if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
                color->SetColor(font->m_color);
            // The colour is no cell text, so only a repaint brings the new one into the list.
            m_fonts->Refresh();
        }
    } else if ((id == IDC_UPRIGHT || id == IDC_TURNED) && code == BN_CLICKED) {
        // With no orientation row selected the click changes no setting, yet it still counts as
        // handled.
        const int row = GetSelectedOrientationRow();
        if (row >= 0) {
            auto* side = reinterpret_cast<CPdfFont*>(m_orientations->GetItemData(row));
            // The value is stored first because GetOrientationText on the next line derives its
            // text from the same font.
            side->m_orientation = id == IDC_TURNED ? 1 : 0;
            m_orientations->SetItemText(row, 1, side->GetOrientationText());
        }
    } else {
        handled = FALSE;
    }
    // Every branch has to arrive here: a return from within one would leave m_ready false and the
    // page would ignore all later edits.
    m_ready = true;
    return handled ? TRUE : CPropertyPage::OnCommand(id, code);
}

BOOL CPdfLayoutPage::OnKillActive() {
    // Leaving the page checks the count as the exchange would.
    UINT message = 0;
    // The check works on a copy, so leaving the page, or being refused, does not alter the stored
    // rule.
    COmitName rule = m_data->mfgCodeOmit;
    if (!CPdfLayoutRules::StoreRule(GetListCurSel(IDC_RULE_MODE), GetListCurSel(IDC_RULE_SIDE),
                                    GetDlgItemText(IDC_RULE_COUNT), rule, message)) {
        MessageBoxText(CPdfLayoutRules::RuleMessage(message), MB_ICONERROR);
        if (wxWindow* count = GetDlgItem(IDC_RULE_COUNT))
            count->SetFocus();
        // FALSE keeps the page active, with the focus already on the count that was refused.
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

// Copies what OnCommand does not store at once; faces, sizes, colours and orientations are already
// in the settings. A page that was never created has no controls to read, so the settings stay as
// they are and the result is still true.
bool CPdfLayoutPage::StoreToData() {
    if (!IsCreated())
        return true;
    m_data->marginLeft = dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_LEFT))->GetValue();
    m_data->marginRight = dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_RIGHT))->GetValue();
    m_data->marginTop = dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_TOP))->GetValue();
    m_data->marginBottom = dynamic_cast<wxSpinCtrl*>(GetDlgItem(IDC_BOTTOM))->GetValue();
    m_data->createBookmarks = IsDlgButtonChecked(IDC_BOOKMARKS) != 0 ? 1 : 0;
    m_data->headerText = GetDlgItemText(IDC_HEADER);
    m_data->footerText = GetDlgItemText(IDC_FOOTER);
    UINT message = 0;
    // This time the rule goes directly into the settings. The message is not shown here;
    // OnKillActive is where the user is told about a refused count.
    CPdfLayoutRules::StoreRule(GetListCurSel(IDC_RULE_MODE), GetListCurSel(IDC_RULE_SIDE),
                               GetDlgItemText(IDC_RULE_COUNT), m_data->mfgCodeOmit, message);
    m_data->removedBeadsText = GetDlgItemText(IDC_REMOVED);
    return true;
}
