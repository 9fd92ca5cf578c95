/*
 * Builds and runs a small search window bound to one colour list, with at most one open finder per
 * list window. Its options live in plain fields tied to serialized values: they are shown as check
 * states at opening, changed by the command handlers and read by each search. A search, whether
 * from a button or from the clipboard at opening, goes through RunBeadSearch and then ShowStatus.
 * A successful one posts a message to the finder itself, whose handler moves it next to the
 * selected row.
 */
#include "view/ui/FindBeadDlg.h"

#include "controls/ui/ColorStatic.h"
#include "foundation/ClipboardText.h"
#include "foundation/SerializeValue.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/ColorListData.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>

namespace {

constexpr UINT kFinderIcon = 782;

// One finder per list window.
std::map<wxWindow*, wxWeakRef<CFindBeadDlg>>& OpenFinders() {
    // The weak references turn null when their finder is destroyed, so an entry alone does not
    // mean an open finder: the reference must be tested too.
    static std::map<wxWindow*, wxWeakRef<CFindBeadDlg>> finders;
    return finders;
}

} // namespace

// Ties each option field to its stored value by address, with the default used for it. The key
// names identify the stored settings, so they must keep their exact spelling. The holders are
// declared after the fields they point to and are therefore destroyed before them.
CFindBeadDlg::CFindBeadDlg(IFindBeadList* list, wxWindow* parent, bool box)
    : CDialog(IDD, parent), m_list(list), m_box(box) {
    const std::pair<const char*, std::pair<bool*, bool>> flags[] = {
        {"SerializeValue_FindBeadDlg_InitFromClipboard", {&m_fromClipboard, false}},
        {"SerializeValue_FindBeadDlg_RunFromClipboard", {&m_runFromClipboard, true}},
        {"SerializeValue_FindBeadDlg_CompareAsInclude", {&m_contains, true}},
        {"SerializeValue_FindBeadDlg_RepsitionWnd", {&m_reposition, true}},
        {"SerializeValue_FindBeadDlg_CompareMatchCase", {&m_matchCase, false}},
    };
    for (const auto& [name, binding] : flags)
        m_flags.push_back(std::make_unique<CSerializeValue<bool>>(name, binding.first, binding.second));
    m_latest = std::make_unique<CSerializeValue<int>>("SerializeValue_FindBeadDlg_LatestID", &m_latestId, 0);
}

// The entry is found through the list, so the list object must still exist when its finder is
// destroyed.
CFindBeadDlg::~CFindBeadDlg() {
    if (m_list != nullptr)
        OpenFinders().erase(m_list->GetListWindow());
}

long CFindBeadDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW;
}

void CFindBeadDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The labels have no ids of their own: their texts stand in the table under their controls' ids.
    const auto labelled = [&](UINT id, wxWindow* control) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, platform::ToWx(GetDialogText(id).value_or(CString()))), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, layout.DluX(3));
        row->Add(control, 1, wxEXPAND);
        content->Add(row, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    };
    m_attribute = layout.DropList(IDC_ATTRIBUTE, 90);
    labelled(IDC_ATTRIBUTE, m_attribute);
    m_search = layout.Combo(IDC_SEARCH_TEXT, 90);
    labelled(IDC_SEARCH_TEXT, m_search);
    content->Add(layout.RadioGroup({IDC_CONTAINS, IDC_EQUALS}, wxHORIZONTAL), 0, wxBOTTOM, layout.DluY(3));
    for (const UINT id : {IDC_MATCH_CASE, IDC_FROM_CLIPBOARD, IDC_RUN_FROM_CLIPBOARD, IDC_REPOSITION})
        content->Add(layout.Check(id), 0, wxBOTTOM, layout.DluY(2));
    auto* status = new wxStaticText(this, wxID_ANY, wxString());
    AddDlgItem(IDC_STATUS, status);
    m_status = std::make_unique<CColorStatic>(0x0000C0, CString(), 14, false, false);
    m_status->SubclassWindow(status);
    content->Add(status, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.ButtonRow({ID_FIND_FIRST, ID_FIND_NEXT, ID_FIND_PREVIOUS}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
    (m_box ? kMsgRepositionWndBox : kMsgRepositionWnd).SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        // Runs from the message queue, after the search that posted the message has returned. The
        // m_box choice of the message must be the same here and where it is posted, or the finder
        // would not hear itself.
        Reposition();
        return 1;
    });
    // Each entry carries its column id in the client data pointer. The chosen id goes to the
    // serialized m_latestId, which FillAttributes uses to preselect the column.
    m_attribute->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int selection = m_attribute->GetSelection();
        if (selection != wxNOT_FOUND)
            m_latestId = static_cast<int>(reinterpret_cast<intptr_t>(m_attribute->GetClientData(selection)));
    });
    // Search reads the edit text, so a picked history entry is written there explicitly.
    m_search->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const int selection = m_search->GetSelection();
        if (selection != wxNOT_FOUND)
            m_search->SetValue(m_search->GetString(selection));
    });
}

// Offers the searchable columns the list shows, or the single id 0 for the box variant. With ids
// 3, 5, 8 and a latest id of 5, index 1 is selected; with a latest id of 9, nothing matches and
// index 0 is. That fallback leaves m_latestId as it was.
void CFindBeadDlg::FillAttributes() {
    m_attribute->Clear();
    const std::vector<int> ids = m_box ? std::vector<int>{0} : GetFinderAttributes(m_list->GetShownColumns());
    int selection = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        m_attribute->Append(platform::ToWx(GetColumnTitle(ids[i])),
                            reinterpret_cast<void*>(static_cast<intptr_t>(ids[i])));
        if (ids[i] == m_latestId)
            selection = static_cast<int>(i);
    }
    if (!ids.empty())
        m_attribute->SetSelection(selection);
}

// Rebuilds the drop-down and also replaces the edit text with the first history entry, so callers
// must read or set the edit text with this in mind.
void CFindBeadDlg::ShowHistory() {
    m_search->Clear();
    for (const CString& text : m_history)
        m_search->Append(platform::ToWx(text));
    m_search->SetValue(m_history.empty() ? wxString() : platform::ToWx(m_history.front()));
}

// The order matters: the columns are filled before a clipboard search, because GetOptions reads
// the selected one, and the history is shown before the clipboard text is set, because ShowHistory
// overwrites the edit field.
BOOL CFindBeadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_STATUS)->Hide();
    SetIcon(kFinderIcon);
    FillAttributes();
    CheckDlgButton(IDC_FROM_CLIPBOARD, m_fromClipboard ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RUN_FROM_CLIPBOARD, m_runFromClipboard ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_RUN_FROM_CLIPBOARD)->Enable(m_fromClipboard);
    CheckDlgButton(m_contains ? IDC_CONTAINS : IDC_EQUALS, BST_CHECKED);
    CheckDlgButton(IDC_REPOSITION, m_reposition ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MATCH_CASE, m_matchCase ? BST_CHECKED : BST_UNCHECKED);
    m_history = LoadFindHistory(GetFindHistoryLimit());
    ShowHistory();
    CString text;
    // When the clipboard yields no text, the first history entry stays in the field. The search
    // below is run directly and not through Search, so clipboard text does not enter the history.
    if (m_fromClipboard && GetClipboardText(text, this)) {
        m_search->SetValue(platform::ToWx(text));
        if (m_runFromClipboard) {
            m_last = RunBeadSearch(*m_list, ID_FIND_FIRST, text, GetOptions());
            ShowStatus(m_last);
            // Handled after the placement below: the finder then moves next to the colour it found.
            if (m_last.status == IDS_FIND_TOTAL)
                (m_box ? kMsgRepositionWndBox : kMsgRepositionWnd).Post(this);
        }
    }
    // Above the list, right edges together, never above the screen.
    const wxRect list = m_list->GetListWindow()->GetScreenRect();
    const wxSize size = GetSize();
    // wxRect's right and bottom are the last pixels inside, CRect's lie one past them: a list at x
    // 100 with width 200 has GetRight() 299 and needs 300 here.
    const CRect place =
        PlaceFinderAboveList(CSize(size.x, size.y), CRect(list.x, list.y, list.GetRight() + 1, list.GetBottom() + 1));
    Move(place.left, place.top);
    return TRUE;
}

// The column is stored as an id but searched by position, so it is looked up in the shown columns
// on every call. No selection is passed on as id -1; the box variant uses position 0 throughout.
CFindBeadOptions CFindBeadDlg::GetOptions() const {
    CFindBeadOptions options;
    options.contains = m_contains;
    options.matchCase = m_matchCase;
    const int selection = m_attribute->GetSelection();
    const int id = selection == wxNOT_FOUND
                       ? -1
                       : static_cast<int>(reinterpret_cast<intptr_t>(m_attribute->GetClientData(selection)));
    options.columnPosition = m_box ? 0 : FindColumnPosition(m_list->GetShownColumns(), id);
    return options;
}

CFindBeadResult CFindBeadDlg::Search(UINT command) {
    GetDlgItem(IDC_STATUS)->Hide();
    // The text is taken before ShowHistory, which replaces the content of the edit field. It
    // enters the history whether or not the search then finds anything.
    const CString text = platform::FromWx(m_search->GetValue());
    EnterFindHistory(m_history, text, GetFindHistoryLimit());
    ShowHistory();
    m_last = RunBeadSearch(*m_list, command, text, GetOptions());
    ShowStatus(m_last);
    if (m_last.status == IDS_FIND_TOTAL)
        (m_box ? kMsgRepositionWndBox : kMsgRepositionWnd).Post(this);
    return m_last;
}

void CFindBeadDlg::ShowStatus(const CFindBeadResult& result) {
    m_status->SetTextColor(result.color);
    m_status->SetText(result.text);
    wxWindow* status = GetDlgItem(IDC_STATUS);
    // Shown before measuring, because a sizer leaves hidden windows out of its minimum size.
    status->Show();
    // The status line wraps within the dialog, which grows to hold it: the buttons below keep their height.
    if (auto* label = dynamic_cast<wxStaticText*>(status))
        label->Wrap(std::max(40, GetClientSize().x - 2 * ConvertDialogToPixels(wxSize(7, 0)).x));
    if (wxSizer* sizer = GetSizer()) {
        // The window only grows, each direction by itself: a client area of 200 x 150 that needs
        // 180 x 170 becomes 200 x 170. A shorter status later does not shrink it.
        const wxSize needed = sizer->GetMinSize(), client = GetClientSize();
        if (needed.x > client.x || needed.y > client.y)
            SetClientSize(wxSize(std::max(needed.x, client.x), std::max(needed.y, client.y)));
    }
    // Needed even when the size stays the same, since the status line may have just appeared or
    // changed its height.
    Layout();
}

// The option is tested here and not where the message is posted, so a successful search posts
// regardless and an unchecked box makes the message do nothing. Without a selected row there is
// nothing to move next to.
void CFindBeadDlg::Reposition() {
    const int row = m_list->GetSelectedRow();
    if (!m_reposition || row < 0)
        return;
    const wxRect r = GetRect();
    // The display is the one the finder is on now, or the first one when it lies on none.
    const wxRect screen =
        wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
            .GetGeometry();
    const CRect place = RepositionFinder(CRect(r.x, r.y, r.x + r.width, r.y + r.height), m_list->GetRowScreenRect(row),
                                         CSize(screen.width, screen.height));
    SetSize(place.left, place.top, place.Width(), place.Height());
    Show();
}

BOOL CFindBeadDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case ID_FIND_FIRST:
    case ID_FIND_NEXT:
    case ID_FIND_PREVIOUS:
        Search(id);
        return TRUE;
    case IDC_FROM_CLIPBOARD:
        // The dependent check box keeps its own state while disabled, so its choice returns when
        // clipboard use is switched on again.
        m_fromClipboard = IsDlgButtonChecked(IDC_FROM_CLIPBOARD) == BST_CHECKED;
        GetDlgItem(IDC_RUN_FROM_CLIPBOARD)->Enable(m_fromClipboard);
        return TRUE;
    case IDC_RUN_FROM_CLIPBOARD:
        m_runFromClipboard = IsDlgButtonChecked(id) == BST_CHECKED;
        return TRUE;
    case IDC_REPOSITION:
        m_reposition = IsDlgButtonChecked(id) == BST_CHECKED;
        return TRUE;
    case IDC_MATCH_CASE:
        m_matchCase = IsDlgButtonChecked(id) == BST_CHECKED;
        return TRUE;
    case IDC_CONTAINS:
    case IDC_EQUALS:
        // The two radio buttons share one field, so reading one of them is enough: not "contains"
        // means "equals".
        m_contains = IsDlgButtonChecked(IDC_CONTAINS) == BST_CHECKED;
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// The list is told by a posted message, which it handles after this method has returned.
// DestroyWindow comes last so that no member is used after it.
void CFindBeadDlg::OnCancel() {
    StoreFindHistory(m_history, GetFindHistoryLimit());
    if (m_list != nullptr)
        (m_box ? kMsgFindBeadDlgClosedBox : kMsgFindBeadDlgClosed).Post(m_list->GetListWindow());
    DestroyWindow();
}

// Returns null without a list window or when the dialog cannot be created. An open finder is
// raised and returned as it is, whatever the box argument says.
CFindBeadDlg* ShowFindBeadDialog(IFindBeadList* list, bool box) {
    if (list == nullptr || list->GetListWindow() == nullptr)
        return nullptr;
    auto& finders = OpenFinders();
    const auto open = finders.find(list->GetListWindow());
    if (open != finders.end() && open->second) {
        open->second->Raise();
        open->second->SetFocus();
        return open->second.get();
    }
    CFindBeadDlg* dialog =
        box ? new CFindBeadDlgBox(list, list->GetListWindow()) : new CFindBeadDlg(list, list->GetListWindow());
    if (!dialog->Create(CFindBeadDlg::IDD, list->GetListWindow())) {
        delete dialog;
        return nullptr;
    }
    // Registered only once Create has succeeded; this also replaces an entry whose finder is gone.
    finders[list->GetListWindow()] = dialog;
    return dialog;
}
