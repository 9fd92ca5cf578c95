/*
 * Builds the application preference sheet and carries values between its pages and the CAppData
 * record they share. On each page CreateControls makes the controls, OnInitDialog fills them,
 * OnCommand follows the user, and OnApply hands the control values to an Apply function that
 * writes the record. Such a function can refuse the startup options or the bead rows; OnApply then
 * returns FALSE without reaching the base class. Effects outside the sheet go through the
 * callbacks in CAppPrefsContext, which are tested before use. The click-help check box and the
 * bead table's default button change the record at once, without waiting for Apply.
 */
#include "app/ui/AppPreferences.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/NumEdits.h"
#include "design/PictureResolution.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "view/OutputServices.h"
#include "view/ToolsServices.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::FromWx;
using platform::ToWx;

namespace {

// Group boxes and labels that have no id of their own.
enum : UINT {
    // These run from 3911 to 3931, clear of the ids the page classes declare in AppPreferences.h,
    // so a lookup by id on a page cannot meet two controls.
    IDC_GROUP_START = 3911,
    IDC_GROUP_CREATE = 3912,
    IDC_GROUP_EXPORT = 3913,
    IDC_GROUP_LIST = 3914,
    IDC_GROUP_HISTORY = 3915,
    IDC_GROUP_TITLE = 3916,
    IDC_GROUP_DIALOGS = 3917,
    IDC_GROUP_SELECTION = 3918,
    IDC_GROUP_PANE = 3919,
    IDC_GROUP_LOADED = 3920,
    IDC_RECENT_BEFORE = 3921,
    IDC_RECENT_AFTER = 3922,
    IDC_ENLARGE_BEFORE = 3923,
    IDC_SIMILAR_BEFORE = 3924,
    IDC_SIMILAR_AFTER = 3925,
    IDC_HISTORY_BEFORE = 3926,
    IDC_HISTORY_AFTER = 3927,
    IDC_BACKUPS_BEFORE = 3928,
    IDC_BACKUPS_AFTER = 3929,
    IDC_STATUS_GROUP = 3930,
    IDC_STATUS_NOTE = 3931,
};

// The place in this array stands for a page: general, toolbar, shortcuts, status bar, bead sizes,
// PDF. The sheet's constructor picks entries by fixed index, even when an optional page is left
// out, so reordering them gives pages the wrong icons.
constexpr UINT kPageIcons[] = {648, 820, 652, 658, 566, 622};
constexpr COLORREF kLabelColor = RGB(96, 64, 0);

// Compares with BST_CHECKED instead of testing for nonzero, so a box in an indeterminate state
// counts as off.
bool Checked(const platform::CDlgHost& host, UINT id) {
    return host.IsDlgButtonChecked(id) == BST_CHECKED;
}

} // namespace

// ---- General page ----

CStartupOptPage::CStartupOptPage(const CAppPrefsContext& context)
    : CPropertyPage(IDD), m_context(context),
      m_options(ReadStartupOptions(context.data != nullptr ? *context.data : CAppData(), GetMaxImageSize())) {}

// Defaulted here and not in the header: the unique_ptr members need the full CColorStatic and
// CNumEdit types to delete them, and the header only declares those names.
CStartupOptPage::~CStartupOptPage() = default;

// Lays the page out as two columns of group boxes. The variable group is reused for each box, so a
// finished box has to be added to its column before the next BeginGroup replaces the pointer.
void CStartupOptPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    (void)page;
    // The count edits are made inside their group boxes, as every control of a group is.
    auto spinLine = [&](wxStaticBoxSizer* group, UINT before, prefs_ui::CSpinEdit& spin, UINT editId, UINT spinId,
                        UINT after) {
        // Collects the line from left to right: label, edit, spin button, label. An id of 0 leaves
        // that label out, as the enlargement line does for its trailing one.
        std::vector<wxObject*> items;
        if (before != 0)
            items.push_back(layout.Label(before));
        // Create comes before Edit() and Spin() are asked for, since it makes the two controls
        // they return.
        spin.Create(*this, group->GetStaticBox(), editId, spinId);
        items.push_back(spin.Edit());
        items.push_back(spin.Spin());
        if (after != 0)
            items.push_back(layout.Label(after));
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        // The cast is unchecked, so only windows may go into items; a sizer put there would be
        // undefined behaviour.
        for (wxObject* item : items)
            line->Add(static_cast<wxWindow*>(item), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, layout.DluX(2));
        return line;
    };

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    // A group's lines keep clear of its right border: the widest ran into it.
    const int inset = layout.DluX(4);
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_GROUP_START);
    group->Add(layout.Check(IDC_REOPEN), 0, wxRIGHT, inset);
    group->Add(spinLine(group, IDC_RECENT_BEFORE, m_recent, IDC_RECENT, IDC_RECENT_SPIN, IDC_RECENT_AFTER), 0, wxRIGHT,
               inset);
    group->Add(layout.Check(IDC_HIDE_MISSING), 0, wxRIGHT, inset);
    group->Add(layout.Check(IDC_ASK_SAVE), 0, wxRIGHT, inset);
    group->Add(layout.Check(IDC_CONFIRM_OVERWRITE), 0, wxRIGHT, inset);
    layout.EndGroup();
    left->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    group = layout.BeginGroup(IDC_GROUP_CREATE);
    group->Add(layout.Label(IDC_MAX_BEADS_LABEL), 0, wxRIGHT, inset);
    group->Add(layout.Edit(IDC_MAX_BEADS, 60), 0, wxRIGHT, inset);
    group->Add(layout.Check(IDC_SYM_PAINT), 0, wxRIGHT, inset);
    layout.EndGroup();
    left->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    group = layout.BeginGroup(IDC_GROUP_EXPORT);
    group->Add(layout.Line({layout.Label(IDC_MAX_IMAGE_LABEL), layout.Edit(IDC_MAX_IMAGE, 40)}), 0, wxRIGHT, inset);
    layout.EndGroup();
    left->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    group = layout.BeginGroup(IDC_GROUP_LOADED);
    group->Add(spinLine(group, IDC_BACKUPS_BEFORE, m_backups, IDC_BACKUPS, IDC_BACKUPS_SPIN, IDC_BACKUPS_AFTER), 0,
               wxRIGHT, inset);
    layout.EndGroup();
    left->Add(group, 0, wxEXPAND);

    // From here the groups go into the right column.
    group = layout.BeginGroup(IDC_GROUP_LIST);
    group->Add(layout.Check(IDC_COLOR_CURSOR), 0, wxRIGHT, inset);
    group->Add(spinLine(group, IDC_ENLARGE_BEFORE, m_enlarge, IDC_ENLARGE, IDC_ENLARGE_SPIN, 0), 0, wxRIGHT, inset);
    group->Add(
        layout.Line({layout.Label(IDC_SIMILAR_BEFORE), layout.Edit(IDC_SIMILAR, 30), layout.Label(IDC_SIMILAR_AFTER)}),
        0, wxRIGHT, inset);
    layout.EndGroup();
    right->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    group = layout.BeginGroup(IDC_GROUP_HISTORY);
    group->Add(spinLine(group, IDC_HISTORY_BEFORE, m_history, IDC_HISTORY, IDC_HISTORY_SPIN, IDC_HISTORY_AFTER), 0,
               wxRIGHT, inset);
    layout.EndGroup();
    right->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    group = layout.BeginGroup(IDC_GROUP_TITLE);
    group->Add(layout.RadioGroup({IDC_TITLE_LOGICAL, IDC_TITLE_FILE}), 0, wxRIGHT, inset);
    layout.EndGroup();
    right->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));

    // Three groups of one check box each share the same layout, so the loop only needs the pair of
    // group id and check box id.
    for (auto [groupId, checkId] :
         {std::pair{IDC_GROUP_DIALOGS, IDC_SMALL_DIALOGS}, std::pair{IDC_GROUP_SELECTION, IDC_DESELECT},
          std::pair{IDC_GROUP_PANE, IDC_HIDE_CLICK_HELP}}) {
        group = layout.BeginGroup(groupId);
        wxCheckBox* check = layout.Check(checkId);
        group->Add(check, 0, wxRIGHT, inset);
        layout.EndGroup();
        right->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    }
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    // Each column as wide as its own lines: two equal columns would take twice the wider one.
    content->Add(left, 0, wxEXPAND | wxRIGHT, layout.DluX(4));
    content->Add(right, 0, wxEXPAND);
    layout.Finish(content);

    // This callback does not look at m_ready. Whatever it raises while OnInitDialog sets the
    // positions is cleared by the SetModified(FALSE) there. Capturing this is sound because the
    // spin edits are members of the page and go away with it.
    for (prefs_ui::CSpinEdit* spin : {&m_recent, &m_enlarge, &m_history, &m_backups})
        spin->m_changed = [this] { SetModified(); };
}

BOOL CStartupOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Filling the edits below can raise EN_CHANGE; while m_ready is false OnCommand does not take
    // that for a change by the user.
    m_ready = false;
    // Has to be read before the first RefreshMaxBeadsLabel, which overwrites the label's text; the
    // template would otherwise be lost.
    m_labelTemplate = GetDlgItemText(IDC_MAX_BEADS_LABEL);
    // Each range goes in before its position. The recent count starts at 1, while the history, the
    // backups and the enlargement can be set to 0, at most 100, 3 and 9.
    m_recent.SetRange(1, 24);
    m_recent.SetPos(m_options.nRecentCount);
    m_history.SetRange(0, 100);
    m_history.SetPos(m_options.nColorSearchHistory);
    m_backups.SetRange(0, 3);
    m_backups.SetPos(m_options.nBackupCopies);
    m_enlarge.SetRange(0, 9);
    m_enlarge.SetPos(m_options.nSymbolEnlarge);

    // The number edits take over the plain edits made in CreateControls, and do so before the
    // texts are set, so the first texts already go into the attached controls.
    m_maxBeads = std::make_unique<CNumEdit>(false, false);
    m_maxBeads->SubclassDlgItem(IDC_MAX_BEADS, *this);
    m_similar = std::make_unique<CNumEdit>(false, false);
    m_similar->SubclassDlgItem(IDC_SIMILAR, *this);
    m_maxImage = std::make_unique<CNumEdit>(false, false);
    m_maxImage->SubclassDlgItem(IDC_MAX_IMAGE, *this);
    SetDlgItemText(IDC_MAX_BEADS, m_options.maxBeadsText);
    SetDlgItemText(IDC_SIMILAR, m_options.similarColorsText);
    SetDlgItemText(IDC_MAX_IMAGE, m_options.maxImageSizeText);

    // A check box added here needs its counterpart in ReadControls. That method starts from a
    // fresh CStartupOptions, so a field it does not fill would go to Apply with its default and
    // not with what the user chose.
    const std::pair<UINT, bool> checks[] = {{IDC_REOPEN, m_options.bReopenLastDesign},
                                            {IDC_HIDE_MISSING, m_options.bHideMissingRecent},
                                            {IDC_ASK_SAVE, m_options.bAskToSave},
                                            {IDC_CONFIRM_OVERWRITE, m_options.bConfirmOverwrite},
                                            {IDC_SYM_PAINT, m_options.bSymPaintAfterCreate},
                                            {IDC_COLOR_CURSOR, m_options.bColorCursor},
                                            {IDC_SMALL_DIALOGS, m_options.bSmallDialogs},
                                            {IDC_DESELECT, m_options.bDeselectOnListClick},
                                            {IDC_HIDE_CLICK_HELP, m_options.bHideClickHelp}};
    for (const auto& [id, on] : checks)
        CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    // Mode 0 picks the logical title and any other value the file title. ReadControls gives back
    // just 0 or 1, so a mode of 2 would come back as 1.
    CheckRadioButton(IDC_TITLE_LOGICAL, IDC_TITLE_FILE, m_options.nTitleMode == 0 ? IDC_TITLE_LOGICAL : IDC_TITLE_FILE);

    m_label = std::make_unique<CColorStatic>(kLabelColor, "Tahoma", 14, false, false);
    m_label->SubclassDlgItem(IDC_MAX_BEADS_LABEL, *this);
    // Called directly because a change notice from filling the edit above came while m_label was
    // still null and had no effect.
    RefreshMaxBeadsLabel();
    // The flag is cleared before m_ready opens the way for real changes, so the page starts out
    // unmodified.
    SetModified(FALSE);
    m_ready = true;
    return TRUE;
}

// Builds the text from the kept template and the edit's present content each time, so repeated
// typing does not pile up on the label. Before OnInitDialog has made m_label it does nothing.
void CStartupOptPage::RefreshMaxBeadsLabel() {
    if (m_label)
        m_label->SetText(MakeMaxBeadsLabel(m_labelTemplate, GetDlgItemText(IDC_MAX_BEADS)));
}

// Reports every edit change and button click as handled; the base class sees just the other codes.
BOOL CStartupOptPage::OnCommand(UINT id, UINT code) {
    if (code == EN_CHANGE) {
        if (id == IDC_MAX_BEADS)
            RefreshMaxBeadsLabel();
        if (m_ready)
            SetModified();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        // The record is written before the callback runs, so a layout that reads it finds the new
        // value. This branch does not depend on m_ready.
        if (id == IDC_HIDE_CLICK_HELP && m_context.data != nullptr) {
            // Acts at once: the pane lays its help out again.
            m_context.data->bHideClickHelp = Checked(*this, IDC_HIDE_CLICK_HELP);
            if (m_context.relayoutPane)
                m_context.relayoutPane();
        }
        if (m_ready)
            SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// Only reads the controls and stores nothing. The bead limit, similar colours and image size stay
// as typed text, and their conversion is left to whoever takes the options.
CStartupOptions CStartupOptPage::ReadControls() const {
    CStartupOptions o;
    o.bReopenLastDesign = Checked(*this, IDC_REOPEN);
    o.bHideMissingRecent = Checked(*this, IDC_HIDE_MISSING);
    o.bAskToSave = Checked(*this, IDC_ASK_SAVE);
    o.bConfirmOverwrite = Checked(*this, IDC_CONFIRM_OVERWRITE);
    o.bSymPaintAfterCreate = Checked(*this, IDC_SYM_PAINT);
    o.bColorCursor = Checked(*this, IDC_COLOR_CURSOR);
    o.bSmallDialogs = Checked(*this, IDC_SMALL_DIALOGS);
    o.bDeselectOnListClick = Checked(*this, IDC_DESELECT);
    o.bHideClickHelp = Checked(*this, IDC_HIDE_CLICK_HELP);
    o.nRecentCount = m_recent.GetPos();
    o.nColorSearchHistory = m_history.GetPos();
    o.nBackupCopies = m_backups.GetPos();
    o.nSymbolEnlarge = m_enlarge.GetPos();
    o.nTitleMode = Checked(*this, IDC_TITLE_LOGICAL) ? 0 : 1;
    o.maxBeadsText = GetDlgItemText(IDC_MAX_BEADS);
    o.similarColorsText = GetDlgItemText(IDC_SIMILAR);
    o.maxImageSizeText = GetDlgItemText(IDC_MAX_IMAGE);
    return o;
}

// OnApply passes the page itself to ApplyStartupOptions as its IStartupOptionsTarget, and this is
// how a new count gets out to the context's callback. Without a callback the count is dropped
// here.
void CStartupOptPage::SetRecentMaxCount(int count) {
    if (m_context.setRecentMax)
        m_context.setRecentMax(count);
}

// The leading :: selects the global function; without it the method would call itself without end.
void CStartupOptPage::SetMaxImageSize(int size) {
    ::SetMaxImageSize(size);
}

// Without a record there is nothing to store, so the base class alone gives the answer.
BOOL CStartupOptPage::OnApply() {
    if (m_context.data == nullptr)
        return CPropertyPage::OnApply();
    m_options = ReadControls();
    // On refusal the focus goes to the bead limit edit and the base OnApply is not reached. By
    // then m_options already holds the refused values, so it mirrors the controls and not the
    // record.
    if (!ApplyStartupOptions(m_options, *m_context.data, *this)) {
        if (wxWindow* edit = GetDlgItem(IDC_MAX_BEADS))
            edit->SetFocus();
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

// ---- Status-bar page ----

CStatusbarInfoPage::CStatusbarInfoPage(const CAppPrefsContext& context) : CPropertyPage(IDD), m_context(context) {}

void CStatusbarInfoPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Check(IDC_BEAD_INFO), 0, wxBOTTOM, layout.DluY(6));
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_STATUS_GROUP);
    group->Add(layout.Check(IDC_DESIGN_INFO));
    group->Add(layout.Check(IDC_PALETTE_INFO));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    content->Add(layout.Label(IDC_STATUS_NOTE));
    layout.Finish(content);
}

BOOL CStatusbarInfoPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Without a record the boxes keep the state they were created with.
    if (const CAppData* data = m_context.data) {
        CheckDlgButton(IDC_BEAD_INFO, data->bStatusBeadInfo ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_DESIGN_INFO, data->bStatusDesignInfo ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PALETTE_INFO, data->bStatusPaletteInfo ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

BOOL CStatusbarInfoPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && (id == IDC_BEAD_INFO || id == IDC_DESIGN_INFO || id == IDC_PALETTE_INFO)) {
        SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CStatusbarInfoPage::OnApply() {
    if (m_context.data != nullptr) {
        // The record is updated before the repaint is asked for, so a bar drawn from it shows the
        // new choice.
        ApplyStatusBarOptions(Checked(*this, IDC_BEAD_INFO), Checked(*this, IDC_DESIGN_INFO),
                              Checked(*this, IDC_PALETTE_INFO), *m_context.data);
        if (m_context.repaintStatusBar)
            m_context.repaintStatusBar();
    }
    return CPropertyPage::OnApply();
}

// ---- Bead size page ----

CBeadSizePage::CBeadSizePage(const CAppPrefsContext& context) : CPropertyPage(IDD), m_context(context) {}

void CBeadSizePage::CreateControls() {
    platform::CDialogLayout layout(*this);
    // The list is made directly on the host window, then registered under IDC_LIST so that lookups
    // by id find it. Single selection is what lets GetSelectedRow answer with one row.
    m_list = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(230), layout.DluY(150)),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    AddDlgItem(IDC_LIST, m_list);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(m_list, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (UINT id : {IDC_EDIT, IDC_ADD, IDC_DELETE, IDC_DEFAULT})
        buttons->Add(layout.Button(id, 60), 0, wxBOTTOM, layout.DluY(3));
    content->Add(buttons);
    layout.Finish(content);
}

BOOL CBeadSizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Gives each column a third of the list less 5 pixels. A client width of 460 makes 460 / 3 - 5
    // = 148, so the three columns take 444 and 16 pixels stay free.
    const int width = m_list->GetClientSize().GetWidth() / 3 - 5;
    int column = 0;
    // The columns must exist before Fill writes cells, and their order is the one WriteRow and
    // GetRows use: name, width, height.
    for (UINT title : {59114u, 59115u, 59116u})
        m_list->InsertColumn(column++, ToWx(LoadResString(title)), wxLIST_FORMAT_LEFT, width);
    Fill(0);
    return TRUE;
}

// Rebuilds the list from the record, so row changes not yet applied are lost. With an empty table
// the selection request falls outside the rows and SelectRow ignores it.
void CBeadSizePage::Fill(int select) {
    m_list->DeleteAllItems();
    if (m_context.data == nullptr)
        return;
    for (const CBeadSize& size : m_context.data->beadSizes) {
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString());
        WriteRow(static_cast<int>(row), size);
    }
    SelectRow(select);
}

// Sets the cells of a row that already exists; callers insert the row first.
void CBeadSizePage::WriteRow(int row, const CBeadSize& size) {
    const CBeadSizeRow texts = MakeBeadSizeRow(size);
    m_list->SetItem(row, 0, ToWx(texts.name));
    m_list->SetItem(row, 1, ToWx(texts.width));
    m_list->SetItem(row, 2, ToWx(texts.height));
}

// The list is the page's working copy: edited, added and deleted rows live in it as texts until
// OnApply passes them on in this order.
std::vector<CBeadSizeRow> CBeadSizePage::GetRows() const {
    std::vector<CBeadSizeRow> rows;
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        rows.push_back(
            {FromWx(m_list->GetItemText(i, 0)), FromWx(m_list->GetItemText(i, 1)), FromWx(m_list->GetItemText(i, 2))});
    return rows;
}

// The search starts at -1, before the first row, and gives -1 when no row is selected; callers
// test for a negative result.
int CBeadSizePage::GetSelectedRow() const {
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CBeadSizePage::SelectRow(int row) {
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // The flags are given twice, as the new state and as the mask of bits to change; a bit missing
    // from the mask would be left as it was.
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

namespace {

// The bead parameter dialog through the tools' services: IDOK, IDCANCEL, or -1 while it is absent.
int EditBeadSize(CBeadSize& size, wxWindow* parent) {
    IToolsServices* tools = GetToolsServices();
    return tools != nullptr ? tools->EditBeadSize(size, parent) : -1;
}

} // namespace

void CBeadSizePage::OnEdit() {
    const int row = GetSelectedRow();
    if (row < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // Reads the row back from its texts and not from the record, so the dialog starts from changes
    // that are not applied yet. It works on a copy, and the row is rewritten only on IDOK.
    CBeadSize size = ReadBeadSizeRow(GetRows()[row]);
    m_list->EnsureVisible(row);
    const int result = EditBeadSize(size, GetHostWindow());
    if (result < 0)
        MessageBeep(MB_ICONEXCLAMATION);
    else if (result == IDOK)
        WriteRow(row, size);
}

void CBeadSizePage::OnAdd() {
    CBeadSize size;
    const int result = EditBeadSize(size, GetHostWindow());
    if (result < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (result != IDOK)
        return;
    // Takes -1 when no row is selected. The same index serves to insert, write and select, so it
    // must not exceed the row count, or the three calls would not meet on one row.
    const int row = BeadSizeInsertIndex(GetSelectedRow());
    m_list->InsertItem(row, wxString());
    WriteRow(row, size);
    SelectRow(row);
}

void CBeadSizePage::OnDelete() {
    const int row = GetSelectedRow();
    if (row < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // Removes the row from the list only; the record keeps its entry until OnApply.
    m_list->DeleteItem(row);
}

void CBeadSizePage::OnDefault() {
    if (m_context.data == nullptr)
        return;
    // The table itself goes back to its defaults at once.
    CAppData defaults;
    // A whole default record is made, but just its bead sizes are copied, so the other settings
    // keep their values. The Fill after it replaces any pending row changes.
    defaults.SetDefaults();
    m_context.data->beadSizes = defaults.beadSizes;
    Fill(0);
}

BOOL CBeadSizePage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_EDIT:
            OnEdit();
            return TRUE;
        case IDC_ADD:
            OnAdd();
            return TRUE;
        case IDC_DELETE:
            OnDelete();
            return TRUE;
        case IDC_DEFAULT:
            OnDefault();
            return TRUE;
        default:
            break;
        }
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CBeadSizePage::OnApply() {
    // A refusal of the rows returns FALSE before the base class runs. Without a record the check
    // is skipped.
    if (m_context.data != nullptr && !ApplyBeadSizeRows(GetRows(), *m_context.data))
        return FALSE;
    return CPropertyPage::OnApply();
}

// ---- The sheet ----

CCustParamApp::CCustParamApp(const CAppPrefsContext& context, wxWindow* parent)
    : CPropertySheet(IDS_CAPTION, parent), m_context(context), m_startup(context),
      m_shortcuts(context.menu, context.installShortcuts), m_status(context), m_beadSizes(context) {
    // The page takes the toolbar by reference, so it can exist only when the context has one;
    // later code tests m_toolbarPage for this.
    if (context.toolbar != nullptr)
        m_toolbarPage = std::make_unique<CCustTbBtnPage>(context.menu, *context.toolbar);
    if (IOutputServices* output = GetOutputServices())
        m_pdfPage = output->CreatePdfPageSizePage();
    // Each AddPage is paired with one push_back, so m_tabIcons[i] belongs to tab i whichever
    // optional pages are present. Without the toolbar page, the shortcuts become tab 1 and still
    // get kPageIcons[2], which is 652.
    AddPage(&m_startup);
    m_tabIcons.push_back(kPageIcons[0]);
    if (m_toolbarPage) {
        AddPage(m_toolbarPage.get());
        m_tabIcons.push_back(kPageIcons[1]);
    }
    AddPage(&m_shortcuts);
    m_tabIcons.push_back(kPageIcons[2]);
    AddPage(&m_status);
    m_tabIcons.push_back(kPageIcons[3]);
    AddPage(&m_beadSizes);
    m_tabIcons.push_back(kPageIcons[4]);
    // Both tests are needed: the output services may give no object, or one whose GetPage is null.
    if (m_pdfPage && m_pdfPage->GetPage() != nullptr) {
        AddPage(m_pdfPage->GetPage());
        m_tabIcons.push_back(kPageIcons[5]);
    }
    // Comes after the last AddPage because it needs the final count. The remembered index may stem
    // from a sheet that had more pages, so it is fitted to this one first.
    SetActivePage(ClampStartPage(LastAppSheetPage(), GetPageCount()));
}

CCustParamApp::~CCustParamApp() = default;

BOOL CCustParamApp::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(kIconId);
    if (wxBookCtrlBase* book = GetBookCtrl()) {
        auto* images = new wxImageList(16, 16, true, static_cast<int>(m_tabIcons.size()));
        for (UINT icon : m_tabIcons)
            prefs_ui::AddResourceIcon(*images, icon);
        // AssignImageList hands the list over to the book, which deletes it; SetImageList would
        // leave that to this class.
        book->AssignImageList(images);
        // Uses the tab index as the image index, which relies on every AddResourceIcon call above
        // adding exactly one image. The loop stops at the smaller of the two counts.
        for (size_t i = 0; i < m_tabIcons.size() && i < book->GetPageCount(); ++i)
            book->SetPageImage(i, static_cast<int>(i));
    }
    // Delete removes the chosen toolbar entry while that page is in front, whichever control has the focus.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The handled Delete is not skipped, so the focused control does not receive it as well.
        if (event.GetKeyCode() == WXK_DELETE && m_toolbarPage && GetActivePage() == m_toolbarPage.get()) {
            m_toolbarPage->OnDeleteKey();
            return;
        }
        // Without Skip, this handler would swallow all other keys before the controls saw them.
        event.Skip();
    });
    return TRUE;
}

BOOL CCustParamApp::OnCommand(UINT id, UINT code) {
    // Notes the open tab for the next time the sheet is made, on Cancel as well as OK, and before
    // the base class handles the button and can close the sheet.
    if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL))
        LastAppSheetPage() = GetActiveIndex();
    return CPropertySheet::OnCommand(id, code);
}
