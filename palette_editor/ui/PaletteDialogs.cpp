/*
 * Runs four palette dialogs: name and bead shape, package values, the search, and actions on a
 * group of rows. The first two are modal and leave their result for the frame to collect after
 * DoModal; the package dialog edits its own copy and records each change for replay on the real
 * list. The search and group windows are modeless: their rules objects work directly on the model
 * the caller passed, the list control is then synced to it, and a closed notice lets the owner
 * drop its pointer. In each dialog CreateControls makes the controls under their ids, and
 * OnInitDialog fills them through those ids.
 */
#include "palette_editor/ui/PaletteDialogs.h"

#include "foundation/ClipboardText.h"
#include "foundation/SerializeValue.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "palette_editor/CommonUndo.h"
#include "palette_editor/ui/SmallDialogs.h"
#include "platform/Resources.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/QZ_RU.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tintarium {

namespace {

constexpr int kShapeIconSide = 24;

// Answers an invalid bitmap when there is no resource library or it has no such icon, so a caller
// has to test IsOk before drawing or measuring the result.
wxBitmap ResourceIcon(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (!library)
        return wxBitmap();
    const auto icon = library->Icon(id, size);
    return icon ? wxBitmap(platform::ToWxImage(*icon)) : wxBitmap();
}

wxBitmap ShapeIcon(UINT id) {
    wxBitmap bitmap = ResourceIcon(id, kShapeIconSide);
    // The width is checked as well as the validity because the image list that takes these icons
    // is made for one size, kShapeIconSide; an icon of another width is replaced by the blank.
    if (bitmap.IsOk() && bitmap.GetWidth() == kShapeIconSide)
        return bitmap;
    // An icon the library lacks leaves an empty place, not a gap in the numbering.
    wxImage blank(kShapeIconSide, kShapeIconSide);
    blank.SetRGB(wxRect(0, 0, kShapeIconSide, kShapeIconSide), 240, 240, 240);
    return wxBitmap(blank);
}

// The combo's items: column titles with their ids.
void FillColumnChoice(platform::CDlgHost& host, UINT id, const std::vector<int>& columns, int latest) {
    // Selects the column equal to latest, or the first one when latest is not offered. With
    // columns {3, 5, 8}, latest 5 selects position 1, while latest 0 selects position 0. The
    // selection uses the loop position and the id goes to the index AddListItem answers, so the
    // combo must keep its items in the order they were added.
    host.ResetListContent(id);
    int selected = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int index = host.AddListItem(id, CColorListModel::GetColumnTitle(columns[i]));
        host.SetListItemData(id, index, static_cast<ULONG_PTR>(columns[i]));
        if (columns[i] == latest)
            selected = static_cast<int>(i);
    }
    // With no columns nothing is selected, and ChosenColumn then answers -1.
    if (!columns.empty())
        host.SetListCurSel(id, selected);
}

// The column's id comes from the item data, not from the item's position; -1 means no selection,
// and callers check for it before they store or apply the id.
int ChosenColumn(const platform::CDlgHost& host, UINT id) {
    const int index = host.GetListCurSel(id);
    return index < 0 ? -1 : static_cast<int>(host.GetListItemData(id, index));
}

std::vector<int> ColumnIds(const CColorListModel& model) {
    std::vector<int> ids;
    for (const CColumnInfo& c : model.GetColumns())
        ids.push_back(c.id);
    return ids;
}

} // namespace

// Properties.

CPalettePropDlg::CPalettePropDlg(CColorSet& palette, wxWindow* parent)
    : CDialog(kTemplate, parent), m_palette(palette) {}

CPalettePropDlg::~CPalettePropDlg() = default;

void CPalettePropDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* name = layout.BeginGroup(1007);
    name->Add(layout.Edit(IDC_NAME, 200), 0, wxEXPAND);
    layout.EndGroup();
    wxStaticBoxSizer* file = layout.BeginGroup(1008);
    file->Add(layout.Edit(IDC_FILE, 200, wxTE_READONLY), 0, wxEXPAND);
    layout.EndGroup();
    wxStaticBoxSizer* shapes = layout.BeginGroup(1009);
    // One shape a row, its icon before its name: the icon view's columns cut the long names at their edges.
    auto* list = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    int widest = 0;
    for (int shape = 0; shape < kShapeItemCount; ++shape)
        widest = std::max(widest, list->GetTextExtent(platform::ToWx(GetBeadShapeName(shape))).x);
    // Wide enough for the icon, the longest shape name as measured in the list's own font, and
    // some padding, so no name is cut.
    const int column = kShapeIconSide + widest + layout.DluX(12);
    list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, column);
    // GetMetric answers -1 where the platform does not know the size, hence the floor of 16 pixels
    // below. The room for the scroll bar is added to the column so that a vertical bar does not
    // force a horizontal one.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    list->SetMinSize(wxSize(std::max(layout.DluX(200), column + std::max(scrollBar, 16) + 4), layout.DluY(110)));
    AddDlgItem(IDC_SHAPES, list);
    shapes->Add(list, 1, wxEXPAND);
    layout.EndGroup();
    content->Add(name, 0, wxEXPAND);
    content->Add(file, 0, wxEXPAND | wxTOP, layout.DluY(4));
    content->Add(shapes, 1, wxEXPAND | wxTOP, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

BOOL CPalettePropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString name, file;
    GetPaletteNameTexts(m_palette, name, file);
    SetDlgItemText(IDC_NAME, name);
    SetDlgItemText(IDC_FILE, file);
    auto* list = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_SHAPES));
    if (list) {
        // Images are added in the order of GetBeadShapeIcons, and item number, image number and
        // shape number are taken as the same value below. Adding or leaving out one entry would
        // shift the icons against the names.
        m_images = std::make_unique<wxImageList>(kShapeIconSide, kShapeIconSide, true, 12);
        for (UINT icon : GetBeadShapeIcons())
            m_images->Add(ShapeIcon(icon));
        // SetImageList leaves ownership with the caller, unlike AssignImageList, so m_images has
        // to live as long as the list shows its icons.
        list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
        for (int shape = 0; shape < kShapeItemCount; ++shape)
            list->InsertItem(shape, platform::ToWx(GetBeadShapeName(shape)), shape);
    }
    SelectShape(GetInitialShapeItem(m_palette));
    SetIcon(210);
    return TRUE;
}

// An item outside the list is ignored, which leaves the list without a selection; OnOK then passes
// -1 as the shape. Focus is set along with the selection so the arrow keys start from the shown
// shape.
void CPalettePropDlg::SelectShape(int item) {
    auto* list = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_SHAPES));
    if (!list || item < 0 || item >= list->GetItemCount())
        return;
    list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(item);
}

void CPalettePropDlg::OnOK() {
    auto* list = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_SHAPES));
    const int shape = list ? static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
    // The name and shape are applied to the palette first, and a refusal keeps the dialog open
    // with the focus in the name field. The two results are stored only after success: the frame
    // writes a shape of 0 or more to every row of its list, and asks IsModified whether the
    // palette now needs saving.
    const CPropertiesResult result = ApplyPaletteProperties(m_palette, GetDlgItemText(IDC_NAME), shape);
    if (result.errorString != 0) {
        EditorMessageBox(result.errorString, MB_ICONSTOP);
        if (wxWindow* edit = GetDlgItem(IDC_NAME))
            edit->SetFocus();
        return;
    }
    m_chosenShape = shape;
    m_modified = result.modified;
    EndDialog(IDOK);
}

// Package data.

CCheckedColorListCtrl::CCheckedColorListCtrl(wxWindow* parent, int id, CColorListModel& model)
    : CColorListCtrl(parent, id, model) {
    // The ticks live in m_ticks, by row number, and the two handlers below keep that store in step
    // with the user's clicks. The dialog's tick-all and clear-all buttons write to the same store
    // and then repaint.
    EnableCheckBoxes(true);
    Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) {
        m_ticks.Set(static_cast<int>(e.GetIndex()), true);
        RefreshItem(e.GetIndex());
    });
    Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) {
        m_ticks.Set(static_cast<int>(e.GetIndex()), false);
        RefreshItem(e.GetIndex());
    });
}

// Ticks are carried over a refill by colour code, because row numbers change when the fill sorts.
// The codes must be read before SetColorSet replaces the rows; afterwards the old row numbers
// would point at other colours.
void CCheckedColorListCtrl::Refill(const ::CColorSet& palette) {
    const std::vector<CString> codes = m_ticks.TickedCodes(GetModel());
    GetModel().SetColorSet(palette, true);
    m_ticks.Retick(GetModel(), codes);
    // The fill sorted the rows: the sorted column's header carries the marker.
    UpdateHeaders();
    Sync();
}

CCustomizePaletteAttrDlg::CCustomizePaletteAttrDlg(const ::CColorSet& palette, wxWindow* parent)
    : CDialog(kTemplate, parent), m_palette(palette), m_values(palette.GetAverageTubeInfo()) {
    // A sort of the dialog's list orders its own copy: the editor's list keeps the order the user gave it.
    m_model.m_onSorted = [this](const std::vector<CPaletteColor>& rows) { m_palette.m_colors = rows; };
}

// The search window holds a reference to m_model and a pointer to m_list. It has to go here, in
// the destructor's body, which runs before the members are destroyed.
CCustomizePaletteAttrDlg::~CCustomizePaletteAttrDlg() {
    if (m_find)
        m_find->DestroyWindow();
}

void CCustomizePaletteAttrDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_HEADING), 0, wxEXPAND);
    auto* fields = new wxFlexGridSizer(2, layout.DluY(3), layout.DluX(4));
    for (auto [label, edit] : {std::pair{1065u, IDC_GRAMS}, {1067u, IDC_BEADS}, {1069u, IDC_PRICE}}) {
        fields->Add(layout.Label(label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(layout.Edit(edit, 60));
    }
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields);
    top->AddStretchSpacer();
    top->Add(layout.Button(IDC_CHANGE), 0, wxALIGN_BOTTOM);
    content->Add(top, 0, wxEXPAND | wxTOP, layout.DluY(4));
    m_model.LoadSettings();
    m_list = new CCheckedColorListCtrl(GetHostWindow(), wxID_ANY, m_model);
    m_list->SetMinSize(wxSize(layout.DluX(300), layout.DluY(150)));
    AddDlgItem(IDC_LIST, m_list);
    content->Add(m_list, 1, wxEXPAND | wxTOP, layout.DluY(4));
    content->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_TICK_ALL), layout.Button(IDC_CLEAR_ALL),
                              layout.Button(IDC_COLUMNS)}),
                 0, wxTOP, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

BOOL CCustomizePaletteAttrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_gramsEdit.SubclassDlgItem(IDC_GRAMS, *this);
    m_beadsEdit.SubclassDlgItem(IDC_BEADS, *this);
    m_priceEdit.SubclassDlgItem(IDC_PRICE, *this);
    m_heading.SubclassDlgItem(IDC_HEADING, *this);
    // The fields show the palette's average values rounded to two decimals, and OnChange reads the
    // text back. An average of 2.347 grams is shown as 2.35, and 2.35 is what gets applied if the
    // user leaves the field alone.
    SetDlgItemText(IDC_PRICE, FormatString("%.2f", m_values.m_price));
    SetDlgItemText(IDC_GRAMS, FormatString("%.2f", m_values.m_grams));
    SetDlgItemText(IDC_BEADS, FormatString("%d", m_values.m_beadsTube));
    m_list->ApplyViewParameters();
    m_list->Refill(m_palette);
    // The list widens, the window with it and within the screen, until every column shows its widest text.
    const int missing = m_list->GetNeededRowsWidth() - ListRowsWindow(*m_list)->GetClientSize().x;
    wxWindow* window = GetHostWindow();
    if (missing > 0 && window != nullptr && window->GetSizer() != nullptr) {
        // The widening is capped by what is left of the display's width. On a display of 1920 with
        // a window of 700 the room is 1220, so 150 missing pixels are all added; a window already
        // wider than the display gets 0, not a negative size.
        const int room = std::max(0, wxGetDisplaySize().x - window->GetSize().x);
        m_list->SetMinSize(m_list->GetMinSize() + wxSize(std::min(missing, room), 0));
        // The list's new minimum size has no effect on the window until the sizer is asked again:
        // SetSizeHints fits the window to its content and raises its minimum size, and Layout then
        // places the controls.
        window->GetSizer()->SetSizeHints(window);
        window->Layout();
    }
    SetDlgItemText(1065, LoadResString(IDS_GRAMS_PER_PACK));
    SetDlgItemText(1067, LoadResString(IDS_BEADS_PER_PACK));
    SetDlgItemText(1069, LoadResString(IDS_PACK_PRICE));
    SetIcon(211);
    return TRUE;
}

// Takes the three fields into m_values, checks them and writes them to the ticked colours. Text
// that is no number reads as 0 and a count such as 12.7 reads as 12, so it is the check, not the
// parsing, that turns input down. After a refusal m_values holds the refused numbers, but the
// palette is untouched.
void CCustomizePaletteAttrDlg::OnChange() {
    m_values.m_grams = std::atof(GetDlgItemText(IDC_GRAMS).c_str());
    m_values.m_beadsTube = std::atoi(GetDlgItemText(IDC_BEADS).c_str());
    m_values.m_price = std::atof(GetDlgItemText(IDC_PRICE).c_str());
    if (const auto refusal = CheckPackageValues(m_values, m_list->GetTicks().Any())) {
        EditorMessageBox(refusal->Text(), MB_ICONSTOP);
        if (wxWindow* edit = refusal->focusId ? GetDlgItem(refusal->focusId) : nullptr)
            edit->SetFocus();
        return;
    }
    std::vector<CString> codes = m_list->GetTicks().TickedCodes(m_model);
    // A change is recorded only when at least one colour took it. The frame replays the recorded
    // changes on its own list after OK, each with the codes and values it had at that press. The
    // codes are moved into the record, so they must not be used after it.
    if (ApplyPackageValues(m_palette, codes, m_values) > 0) {
        m_changed = true;
        m_changes.push_back(CPackageChange{std::move(codes), m_values});
        m_list->Refill(m_palette);
    }
}

BOOL CCustomizePaletteAttrDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_CHANGE:
        OnChange();
        return TRUE;
    case IDC_TICK_ALL:
    case IDC_CLEAR_ALL:
        m_list->GetTicks().SetAll(id == IDC_TICK_ALL);
        m_list->Refresh();
        return TRUE;
    case IDC_COLUMNS: {
        // New columns need both calls: the view parameters set up the columns, and the refill
        // loads the rows again while keeping the ticks by code.
        CSelectDisplayingColumnsDlg dialog(m_model.GetColumns(), m_model.GetRememberSelection(), GetHostWindow());
        if (dialog.DoModal() == IDOK) {
            m_model.SetColumns(dialog.GetChosenColumns());
            m_model.SetRememberSelection(dialog.GetRememberSelection());
            m_list->ApplyViewParameters();
            m_list->Refill(m_palette);
        }
        return TRUE;
    }
    case IDC_FIND:
        // One search window at a time: a second press only brings the focus to the open one. The
        // closed notice clears m_find, which makes the next press build a new window.
        if (m_find) {
            m_find->SetFocus();
            return TRUE;
        }
        // This search runs on the dialog's own model and list, not the editor's. Neither
        // m_groupOpen nor m_marksChanged is set here, so the search window has to cope with both
        // being empty.
        m_find = new CFindBeadDlg(m_model, m_list, GetHostWindow(), GetHostWindow());
        m_find->SetClosedNotice([this] { m_find = nullptr; });
        m_find->Create(CFindBeadDlg::kTemplate, GetHostWindow());
        m_find->Show();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CCustomizePaletteAttrDlg::OnOK() {
    // Column widths are taken from the list before the settings are saved, here and in OnCancel,
    // so the view's settings are stored whichever way the dialog closes.
    m_list->StoreColumnWidths();
    m_model.SaveSettings();
    // OK without any change ends as Cancel, so the caller returns early and does not touch its
    // list.
    EndDialog(m_changed ? IDOK : IDCANCEL);
}

void CCustomizePaletteAttrDlg::OnCancel() {
    // The changes were made to the dialog's copy only: dropping them is all Cancel does to the palette.
    m_list->StoreColumnWidths();
    m_model.SaveSettings();
    EndDialog(IDCANCEL);
}

// Find.

struct CFindBeadDlg::Stored {
    // Each value ties a stored name to a member of the dialog and a default. It holds the member's
    // address, so this object must not outlive the dialog it was built for. The names are the keys
    // of the stored settings and have to stay spelled as they are, or the values kept under them
    // are no longer found.
    CSerializeValue<bool> fromClipboard, runFromClipboard, contains, reposition, matchCase;
    CSerializeValue<int32_t> latest;
    explicit Stored(CFindBeadDlg& d)
        : fromClipboard("SerializeValue_FindBeadDlg_InitFromClipboard", &d.m_fromClipboard, false),
          runFromClipboard("SerializeValue_FindBeadDlg_RunFromClipboard", &d.m_runFromClipboard, true),
          contains("SerializeValue_FindBeadDlg_CompareAsInclude", &d.m_contains, true),
          reposition("SerializeValue_FindBeadDlg_RepsitionWnd", &d.m_reposition, true),
          matchCase("SerializeValue_FindBeadDlg_CompareMatchCase", &d.m_matchCase, false),
          latest("SerializeValue_FindBeadDlg_LatestID", &d.m_latestId, 0) {}
};

// One text for the whole program: the search opened from the main window and the one opened from
// the package dialog start with whatever was last searched for in either. It is not among the
// Stored values.
CString& CFindBeadDlg::SearchText() {
    static CString text;
    return text;
}

// The rules search the model, while the list is used only to show the result. Both list and
// placement may be null: without a list nothing is scrolled or moved, and without a placement the
// window is not set beside another.
CFindBeadDlg::CFindBeadDlg(CColorListModel& model, CColorListCtrl* list, wxWindow* placement, wxWindow* parent)
    : CDialog(kTemplate, parent), m_model(model), m_listWindow(list), m_placement(placement), m_rules(model),
      m_stored(std::make_unique<Stored>(*this)) {}

// Defined here because destroying the unique_ptr needs the full definition of Stored, which exists
// only in this source.
CFindBeadDlg::~CFindBeadDlg() = default;

void CFindBeadDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(
        layout.Line({layout.DropList(IDC_COLUMN, 90), layout.RadioGroup({IDC_CONTAINS, IDC_EQUALS}, wxHORIZONTAL)}));
    content->Add(layout.Edit(IDC_TEXT, 200), 0, wxEXPAND | wxTOP, layout.DluY(3));
    // The result line keeps its room while hidden: showing it pushes nothing out of the window.
    content->Add(layout.Label(IDC_RESULT), 0, wxEXPAND | wxTOP | wxRESERVE_SPACE_EVEN_IF_HIDDEN, layout.DluY(3));
    content->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_BELOW), layout.Button(IDC_ABOVE)}), 0, wxTOP,
                 layout.DluY(3));
    content->Add(layout.Line({layout.Button(IDC_MARK, 80), layout.Button(IDC_CLEAR, 80), layout.Label(IDC_MARKED)}), 0,
                 wxTOP, layout.DluY(3));
    for (UINT id : {IDC_MATCH_CASE, IDC_REPOSITION, IDC_FROM_CLIPBOARD, IDC_RUN_FROM_CLIPBOARD})
        content->Add(layout.Check(id), 0, wxTOP, layout.DluY(2));
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(5));
    layout.Finish(content);
}

BOOL CFindBeadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_result.SubclassDlgItem(IDC_RESULT, *this);
    LOGFONT font{};
    font.lfHeight = 13;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Tahoma");
    m_result.SetLogFont(font);
    m_result.SetTextById(IDS_NOT_FOUND);
    HideResult();
    SetIcon(164);
    FillColumnChoice(*this, IDC_COLUMN, CFindRules::OfferedColumns(m_model), m_latestId);
    CheckDlgButton(IDC_FROM_CLIPBOARD, m_fromClipboard);
    CheckDlgButton(IDC_RUN_FROM_CLIPBOARD, m_runFromClipboard);
    CheckRadioButton(IDC_CONTAINS, IDC_EQUALS, m_contains ? IDC_CONTAINS : IDC_EQUALS);
    CheckDlgButton(IDC_REPOSITION, m_reposition);
    CheckDlgButton(IDC_MATCH_CASE, m_matchCase);
    EnableDlgItem(IDC_RUN_FROM_CLIPBOARD, m_fromClipboard);
    // Must come after HideResult, which enables the button. Marking stays off until a search has
    // been made or its outcome allows it.
    EnableDlgItem(IDC_MARK, FALSE);
    SetDlgItemText(IDC_TEXT, SearchText());
    CString clip;
    // Clipboard text replaces the remembered search text; when the clipboard gives none, the text
    // set above stays. The query for an immediate run is built from the clip and the stored
    // options, with the column read from the combo filled above.
    if (m_fromClipboard && GetClipboardText(clip, GetHostWindow())) {
        SearchText() = clip;
        SetDlgItemText(IDC_TEXT, clip);
        if (m_runFromClipboard)
            ShowOutcome(m_rules.Find({ChosenColumn(*this, IDC_COLUMN), clip, m_contains, m_matchCase}));
    }
    // A hit in the run above has only queued Reposition, which therefore runs after this placement
    // and has the last word on where the window stands.
    if (m_placement)
        PositionWindowBeside(this, m_placement, false, 2);
    return TRUE;
}

// Starts every search from the form: the previous result is hidden first, so an old message cannot
// stand beside a new query, and the text is remembered for the next window. The column is -1 when
// the combo has no selection.
CFindQuery CFindBeadDlg::ReadQuery() {
    HideResult();
    SearchText() = GetDlgItemText(IDC_TEXT);
    return {ChosenColumn(*this, IDC_COLUMN), SearchText(), m_contains, m_matchCase};
}

void CFindBeadDlg::HideResult() {
    m_result.SetTextById(IDS_NOT_FOUND);
    m_result.SetTextColor(RGB(128, 0, 0));
    if (wxWindow* w = GetDlgItem(IDC_RESULT))
        w->Hide();
    // Once the old outcome is cleared, marking is allowed again; ShowOutcome then decides anew.
    // Marking itself reads the query through here and shows no outcome, so the button stays
    // enabled after it.
    EnableDlgItem(IDC_MARK, TRUE);
}

void CFindBeadDlg::ShowOutcome(const CFindOutcome& outcome) {
    const CFindResultLine line = GetResultLine(outcome);
    m_result.SetText(line.text);
    m_result.SetTextColor(line.color);
    if (wxWindow* w = GetDlgItem(IDC_RESULT)) {
        w->Hide();
        w->Show();
    }
    EnableDlgItem(IDC_MARK, line.markEnabled);
    if (outcome.item >= 0)
        ShowFoundRow();
    // Deferred until the current event is done, so the window is moved after the list has been
    // scrolled to the row and not in the middle of the click or key that started the search.
    if (outcome.result == EFindResult::Found)
        CallAfter([this] { Reposition(); });
}

void CFindBeadDlg::ShowFoundRow() {
    if (!m_listWindow)
        return;
    // The search selects the row in the model only. Sync brings the control up to that state
    // before it is scrolled, and the focus then passes to the list.
    m_listWindow->Sync();
    m_listWindow->ScrollToItem(m_model.GetSelectedItem());
    m_listWindow->SetFocus();
}

void CFindBeadDlg::RunFind() {
    ShowOutcome(m_rules.Find(ReadQuery()));
}

void CFindBeadDlg::RunNext(bool below) {
    ShowOutcome(m_rules.Next(ReadQuery(), below));
}

void CFindBeadDlg::Reposition() {
    // The call may arrive after the selection has changed, so the row is read again here and
    // nothing is taken from the search that queued it.
    const int item = m_model.GetSelectedItem();
    if (!m_reposition || item < 0 || !m_listWindow)
        return;
    wxRect row;
    if (!m_listWindow->GetItemRect(item, row))
        return;
    // The row's rectangle is relative to the list, while the window and the display are measured
    // in screen coordinates; all three must be in the same system before they are compared.
    const wxPoint origin = m_listWindow->ClientToScreen(row.GetTopLeft());
    const wxRect window = GetScreenRect();
    int display = wxDisplay::GetFromWindow(m_listWindow);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : static_cast<unsigned>(display)).GetGeometry();
    // wxRect's GetRight and GetBottom name the last pixel inside, while the CRect edges used here
    // lie one past it. A window at x 100 with a width of 300 has GetRight 399, and 399 + 1 gives
    // the edge 400, the same as x plus width for the row.
    const CRect placed = GetRepositionedRect(CRect(origin.x, origin.y, origin.x + row.width, origin.y + row.height),
                                             CRect(window.x, window.y, window.GetRight() + 1, window.GetBottom() + 1),
                                             screen.GetBottom() + 1);
    Move(placed.left, placed.top);
    Show();
}

void CFindBeadDlg::ShowMarkedCount(int count) {
    // Update answers a text only when the line has to change; otherwise the window is not laid out
    // again.
    if (const auto text = m_markedLine.Update(count)) {
        SetDlgItemText(IDC_MARKED, *text);
        // The count's line grows with its text; the window with it, so nothing is pushed out of it.
        if (wxWindow* window = GetHostWindow(); window != nullptr && window->GetSizer() != nullptr) {
            window->GetSizer()->SetSizeHints(window);
            window->Layout();
        }
    }
}

BOOL CFindBeadDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_FIND:
        RunFind();
        return TRUE;
    case IDC_BELOW:
    case IDC_ABOVE:
        RunNext(id == IDC_BELOW);
        return TRUE;
    case IDC_MARK:
    case IDC_CLEAR: {
        // Freeze holds back painting while many rows change their marks. Each Freeze needs its
        // Thaw, so no return may be put between the two.
        if (m_listWindow)
            m_listWindow->Freeze();
        // m_groupOpen is tested before the call because calling an empty std::function throws. The
        // rules are told whether the group window is open, as its selection lives in the same
        // model.
        if (id == IDC_MARK)
            m_rules.MarkMatches(ReadQuery(), m_groupOpen && m_groupOpen());
        else
            m_rules.ClearMarks();
        if (m_listWindow) {
            m_listWindow->Thaw();
            m_listWindow->Sync();
        }
        ShowMarkedCount(m_model.CountMarkedRows());
        if (m_marksChanged)
            m_marksChanged();
        return TRUE;
    }
    // This and the option cases below copy the control's state into the member at once; ReadQuery
    // and Reposition read the members, not the controls.
    case IDC_FROM_CLIPBOARD:
        m_fromClipboard = IsDlgButtonChecked(id) != 0;
        EnableDlgItem(IDC_RUN_FROM_CLIPBOARD, m_fromClipboard);
        return TRUE;
    case IDC_RUN_FROM_CLIPBOARD:
        m_runFromClipboard = IsDlgButtonChecked(id) != 0;
        return TRUE;
    case IDC_CONTAINS:
    case IDC_EQUALS:
        m_contains = GetCheckedRadioButton(IDC_CONTAINS, IDC_EQUALS) == IDC_CONTAINS;
        return TRUE;
    case IDC_REPOSITION:
        m_reposition = IsDlgButtonChecked(id) != 0;
        return TRUE;
    case IDC_MATCH_CASE:
        m_matchCase = IsDlgButtonChecked(id) != 0;
        return TRUE;
    case IDC_COLUMN:
        // With no selection the remembered column is kept, so -1 is not stored.
        if (const int column = ChosenColumn(*this, IDC_COLUMN); column >= 0)
            m_latestId = column;
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CFindBeadDlg::OnCancel() {
    DestroyWindow();
}

// Group actions.

struct CGroupActionDlg::Stored {
    CSerializeValue<int32_t> latest;
    CSerializeValue<bool> selectMarked;
    explicit Stored(CGroupActionDlg& d)
        : latest("SerializeValueLatestIDGroupActionDlg", &d.m_latestId, 0),
          selectMarked("SerializeValueSelectMarkedGroupActionDlg", &d.m_selectMarked, true) {}
};

// m_startTop notes the list's top row before anything here can scroll it; OnCancel uses it to
// return to the view the user had.
CGroupActionDlg::CGroupActionDlg(CPaletteWork& work, CCommonUndo& undo, CColorListCtrl* list, wxWindow* parent)
    : CDialog(kTemplate, parent), m_work(work), m_list(list), m_rules(work, undo),
      m_startTop(list ? list->GetTopItem() : 0), m_stored(std::make_unique<Stored>(*this)) {}

CGroupActionDlg::~CGroupActionDlg() = default;

void CGroupActionDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_HELP), 0, wxEXPAND);
    content->Add(layout.Line({layout.DropList(IDC_ATTRIBUTE, 90), layout.Edit(IDC_TEXT, 120)}), 0, wxTOP,
                 layout.DluY(4));
    content->Add(layout.Line({layout.Button(IDC_APPLY), layout.Button(IDC_DELETE), layout.Label(IDC_SELECTED)}), 0,
                 wxTOP, layout.DluY(4));
    content->Add(layout.Check(IDC_SELECT_MARKED), 0, wxTOP, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

BOOL CGroupActionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_help.SubclassDlgItem(IDC_HELP, *this);
    // The attributes offered depend on the columns the list shows. When none can be set, applying
    // is disabled along with its two fields, but deleting the selected rows still works.
    const std::vector<int> offered = CGroupActionRules::OfferedAttributes(ColumnIds(m_work.GetList()));
    FillColumnChoice(*this, IDC_ATTRIBUTE, offered, m_latestId);
    if (offered.empty())
        for (UINT id : {IDC_APPLY, IDC_TEXT, IDC_ATTRIBUTE})
            EnableDlgItem(id, FALSE);
    CheckDlgButton(IDC_SELECT_MARKED, m_selectMarked);
    // Called only when the option is on, so opening with it off leaves the present selection
    // alone. Clearing the box later does call SelectMarked with false.
    if (m_selectMarked)
        m_rules.SelectMarked(true);
    Sync();
    return TRUE;
}

void CGroupActionDlg::Sync() {
    if (m_list)
        m_list->Sync();
    OnSelectionChanged();
}

// Reached from Sync after the dialog's own actions and from the frame's hook on the list when the
// user selects rows, so the count follows both.
void CGroupActionDlg::OnSelectionChanged() {
    SetDlgItemText(IDC_SELECTED,
                   FormatString(LoadResString(IDS_SELECTED_COUNT).c_str(), m_work.GetList().CountSelectedItems()));
}

BOOL CGroupActionDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_APPLY:
        if (const int column = ChosenColumn(*this, IDC_ATTRIBUTE); column >= 0)
            m_rules.Apply(column, GetDlgItemText(IDC_TEXT));
        Sync();
        return TRUE;
    case IDC_DELETE: {
        // The count is taken before the question because the question names it; with nothing
        // selected a beep replaces the question.
        const size_t count = m_rules.SelectedEntries().size();
        if (count == 0) {
            wxBell();
            return TRUE;
        }
        if (EditorMessageBox(FormatString(LoadResString(IDS_CONFIRM_DELETE_COLORS).c_str(), static_cast<int>(count)),
                             MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // The guard lives to the end of this block, so it spans the deletion and restores the
            // list's position before the Sync below. The optional lets the same code run without a
            // list.
            std::optional<CListPositionGuard> position;
            if (m_list)
                position.emplace(*m_list);
            m_rules.DeleteSelected();
        }
        Sync();
        return TRUE;
    }
    case IDC_SELECT_MARKED:
        m_selectMarked = IsDlgButtonChecked(id) != 0;
        m_rules.SelectMarked(m_selectMarked);
        Sync();
        return TRUE;
    case IDC_ATTRIBUTE:
        if (const int column = ChosenColumn(*this, IDC_ATTRIBUTE); column >= 0)
            m_latestId = column;
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CGroupActionDlg::OnOK() {
    // A failure to keep the undo step is reported, but the window closes all the same.
    if (!m_rules.Ok())
        TellUndoSnapshotFailed(kUndoStepNotKept, m_rules.UndoError());
    DestroyWindow();
}

void CGroupActionDlg::OnCancel() {
    // Cancel has to run before the list is synced, since the control is to show the rows as the
    // rules leave them. Without a change the list is not scrolled at all.
    const int item = m_rules.Cancel();
    if (m_list && m_rules.IsChanged()) {
        m_list->Sync();
        if (item >= 0)
            m_list->ScrollToItem(item);
        // The last row of the page seen when the window opened, or the last row there is. With top
        // row 40 and 20 rows a page, a list of 100 rows gives 59 and a list of 50 gives 49. Going
        // there first and then to the top row brings the whole earlier page into view.
        const int last = std::min(m_startTop + m_list->GetCountPerPage() - 1, m_list->GetItemCount() - 1);
        if (last >= 0)
            m_list->ScrollToItem(last);
        m_list->ScrollToItem(std::min(m_startTop, m_list->GetItemCount() - 1));
    }
    DestroyWindow();
}

} // namespace tintarium
