/*
 * Shows a menu's commands in a tree, one top-level entry per tab, and lets the user give the
 * selected command a key. The menu resource is read again for the column width, the tabs and each
 * tree fill, and its rows become nodes that carry a command id or -1. A tab change rebuilds the
 * tree, a row change updates the key field and description, and a key pressed there goes through
 * TakeKey into m_table, the working copy that OnOK saves. The image list must be set up before the
 * first FillTree, because icons are added to it while the tree is built.
 */
#include "palette_editor/ui/ShortcutDlg.h"

#include "app/ui/ShortcutPages.h"
#include "controls/MSOfficeMenu.h"
#include "palette_editor/PaletteWork.h"
#include "palette_editor/ShortcutRules.h"
#include "platform/Resources.h"
#include "platform/dc/Icon.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

#include <algorithm>
#include <functional>

namespace tintarium {

namespace {

// The last chosen tab, for the whole run.
int g_rememberedTab = 0;

// Node data: the command id, or -1 for pop-ups and group headings.
class CCommandData : public wxClientData {
public:
    explicit CCommandData(int command) : m_command(command) {}
    int m_command;
};

// Icon 149 stands for a command without an icon of its own.
constexpr UINT kNoCommandIcon = 149;
constexpr int kTreeIconSize = 16;

// Gives an invalid bitmap when there is no resource library or no such icon, so the caller has to
// test IsOk before using it.
wxBitmap ShortcutTreeIcon(UINT id) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto icon = library ? library->Icon(id, kTreeIconSize) : std::nullopt;
    return icon ? wxBitmap(platform::ToWxImage(*icon)) : wxBitmap();
}

// Appends one menu level under parent, recursing into pop-ups. An item with id 1 is a heading: the
// commands after it become its children until a separator, an empty text, a pop-up or another
// heading ends the group. So heading, A, B, separator, C gives A and B under the heading and C
// under parent.
void AddItems(wxTreeListCtrl* tree, wxTreeListItem parent, const std::vector<platform::ResourceMenuItem>& items,
              const std::function<int(int)>& imageOf) {
    wxTreeListItem current = parent;
    for (const platform::ResourceMenuItem& item : items) {
        if (item.type == platform::MenuItemType::Separator || item.text.empty()) {
            current = parent;
            continue;
        }
        const bool popup = item.type == platform::MenuItemType::Popup;
        const bool heading = !popup && item.id == 1;
        if (popup || heading)
            current = parent;
        // A heading's real id is 1, which would pass for a command later on, so it is stored as -1
        // just like a pop-up's.
        const int command = popup || heading ? -1 : static_cast<int>(item.id);
        const int image = imageOf(command);
        // The tree takes ownership of the CCommandData and deletes it with the node. The same
        // image serves for the closed and the opened state.
        const wxTreeListItem node = tree->AppendItem(current, platform::ToWx(StripMenuText(item.text)), image, image,
                                                     new CCommandData(command));
        if (heading)
            current = node;
        if (popup)
            AddItems(tree, node, item.items, imageOf);
    }
}

// The room the command column needs for its widest entry: its text, its icon and its level's indent.
int CommandColumnRoom(wxWindow* tree, const std::vector<platform::ResourceMenuItem>& items, int depth) {
    // GTK's indent of a level under its parent's expander, and the padding around a cell's icon and text.
    constexpr int kLevelIndent = 24, kCellPadding = 16;
    int room = 0;
    for (const platform::ResourceMenuItem& item : items) {
        if (item.type == platform::MenuItemType::Separator || item.text.empty())
            continue;
        const int text = tree->GetTextExtent(platform::ToWx(StripMenuText(item.text))).x;
        // At depth 1, a text 100 pixels wide needs 24 + 16 + 16 + 100 = 156 pixels.
        room = std::max(room, depth * kLevelIndent + kTreeIconSize + kCellPadding + text);
        if (item.type == platform::MenuItemType::Popup)
            room = std::max(room, CommandColumnRoom(tree, item.items, depth + 1));
    }
    return room;
}

} // namespace

// iconMenu may be null, and the tree then has no icons. It is kept as a plain pointer and asked
// again at each tree fill, so it must outlive the dialog's use.
CCustShortcutKeyDlg::CCustShortcutKeyDlg(UINT menuId, UINT acceleratorId, CMSOfficeMenu* iconMenu, wxWindow* parent)
    : CDialog(kTemplate, parent), m_menuId(menuId), m_iconMenu(iconMenu), m_table(acceleratorId) {}

// Builds the controls and binds their events; the tabs get their pages and the tree its rows in
// OnInitDialog. The menu is already needed here, because the column has to be measured over all
// tabs for the width not to change with the tab.
void CCustShortcutKeyDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(GetHostWindow(), wxID_ANY);
    AddDlgItem(IDC_TABS, m_tabs);
    content->Add(m_tabs, 0, wxEXPAND);
    m_tree = new wxTreeListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition,
                                wxSize(layout.DluX(220), layout.DluY(140)), wxTL_SINGLE);
    AddDlgItem(IDC_TREE, m_tree);
    const int width = layout.DluX(220);
    // The command column as wide as its longest command on any tab, the list and the dialog growing with it.
    int commandWidth = (width / 3) * 2 - 1;
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (const auto menu = library ? library->Menu(m_menuId) : std::nullopt)
        for (const platform::ResourceMenuItem& tab : *menu)
            commandWidth = std::max(commandWidth, CommandColumnRoom(m_tree, tab.items, 0));
    // With a width of 300 the command column starts at 199 and the key column is 105. They add up
    // to 304, so the minimum size below also counts both columns, the scroll bar and 4 pixels of
    // slack.
    const int keyWidth = width / 3 + 5;
    m_tree->AppendColumn(wxASCII_STR("Command"), commandWidth);
    m_tree->AppendColumn(wxASCII_STR("Hot key"), keyWidth);
    m_tree->SetMinSize(wxSize(std::max(width, commandWidth + keyWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 4),
                              layout.DluY(140)));
    content->Add(m_tree, 1, wxEXPAND | wxTOP, layout.DluY(3));
    m_key = new CAccelHotKeyCtrl(GetHostWindow(), [this] { TakeKey(m_key->GetModifiers(), m_key->GetKey()); });
    m_key->SetMinSize(wxSize(layout.DluX(90), -1));
    AddDlgItem(IDC_KEY, m_key);
    content->Add(layout.Line({layout.Label(IDC_HINT), m_key}), 0, wxTOP, layout.DluY(5));
    content->Add(layout.Label(IDC_CAPTION), 0, wxTOP, layout.DluY(5));
    content->Add(layout.Label(IDC_DESCRIPTION), 0, wxEXPAND);
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
    m_tree->Bind(wxEVT_TREELIST_SELECTION_CHANGED, [this](wxTreeListEvent&) { OnSelectionChanged(); });
    // The index is kept in the file's global, so the next dialog of this run opens on the same
    // tab. It is negative when no page is selected, and there is nothing to fill then.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        g_rememberedTab = event.GetSelection();
        if (g_rememberedTab >= 0)
            FillTree(g_rememberedTab);
    });
}

BOOL CCustShortcutKeyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hint.SubclassDlgItem(IDC_HINT, *this);
    m_caption.SubclassDlgItem(IDC_CAPTION, *this);
    m_description.SubclassDlgItem(IDC_DESCRIPTION, *this);
    if (m_iconMenu) {
        // SetImageList does not take ownership, so the dialog holds the list for as long as the
        // tree uses it. The icon added first gets index 0, which CommandImage returns as its
        // fallback.
        m_images = std::make_unique<wxImageList>(kTreeIconSize, kTreeIconSize, true, 16);
        if (wxBitmap none = ShortcutTreeIcon(kNoCommandIcon); none.IsOk())
            m_images->Add(none);
        m_tree->SetImageList(m_images.get());
    }
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto menu = library ? library->Menu(m_menuId) : std::nullopt;
    int count = 0;
    if (menu) {
        count = static_cast<int>(menu->size());
        for (const platform::ResourceMenuItem& item : *menu)
            if (!item.text.empty())
                m_tabs->AddPage(new wxPanel(m_tabs), platform::ToWx(StripMenuText(item.text)));
    }
    g_rememberedTab = ClampTabIndex(g_rememberedTab, count);
    // ChangeSelection, unlike SetSelection, sends no page event, so the tree has to be filled by
    // the explicit call that follows.
    if (m_tabs->GetPageCount() > 0)
        m_tabs->ChangeSelection(static_cast<size_t>(g_rememberedTab));
    FillTree(g_rememberedTab);
    m_table.Load();
    SetIcon(167);
    return TRUE;
}

// Rebuilds the tree for one top-level menu entry. Deleting the old rows also frees their command
// data. Without a menu, or with an index outside it, the tree stays empty.
void CCustShortcutKeyDlg::FillTree(int tab) {
    m_tree->DeleteAllItems();
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto menu = library ? library->Menu(m_menuId) : std::nullopt;
    if (!menu || tab < 0 || tab >= static_cast<int>(menu->size()))
        return;
    AddItems(m_tree, m_tree->GetRootItem(), (*menu)[static_cast<size_t>(tab)].items,
             [this](int command) { return CommandImage(command); });
    // Only the first top-level branch is opened; the others stay closed until the user expands
    // them.
    const wxTreeListItem first = m_tree->GetFirstChild(m_tree->GetRootItem());
    if (first.IsOk())
        m_tree->Expand(first);
    RefreshKeys();
    // Called by hand so that the key field and the description match the rebuilt tree and not a
    // row that is gone.
    OnSelectionChanged();
}

// Returns the index of a node's icon in m_images, adding the icon on the way. Pop-ups and
// headings, whose command is -1, and commands without a usable icon get index 0.
int CCustShortcutKeyDlg::CommandImage(int command) {
    // Without the frame's menu the tree shows no icons at all.
    if (!m_images || m_images->GetImageCount() == 0)
        return wxTreeListCtrl::NO_IMAGE;
    // m_images exists only when m_iconMenu was given, so the pointer needs no test of its own
    // here.
    if (command > 0)
        if (HICON icon = m_iconMenu->GetCommandIcon(static_cast<UINT>(command))) {
            const wxImage image = platform::IconToWxImage(icon);
            // The icon handle belongs to this method once it is returned; the wxImage made from it
            // does not need it any more.
            DestroyIcon(icon);
            if (image.IsOk())
                return m_images->Add(wxBitmap(image.Scale(kTreeIconSize, kTreeIconSize, wxIMAGE_QUALITY_HIGH)));
        }
    return 0;
}

// Rewrites the key column from m_table over the whole tree, nested rows included. Rows that are
// not commands get an empty text.
void CCustShortcutKeyDlg::RefreshKeys() {
    for (wxTreeListItem item = m_tree->GetFirstItem(); item.IsOk(); item = m_tree->GetNextItem(item)) {
        const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
        CString text;
        if (data && data->m_command > 0)
            m_table.GetShortcutText(static_cast<WORD>(data->m_command), text);
        m_tree->SetItemText(item, 1, platform::ToWx(text));
    }
}

// Gives -1 both when nothing is selected and when a pop-up or heading is, so callers need a single
// test for "no command".
int CCustShortcutKeyDlg::SelectedCommand() const {
    const wxTreeListItem item = m_tree->GetSelection();
    if (!item.IsOk())
        return -1;
    const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
    return data ? data->m_command : -1;
}

// Copies the selected command's shortcut into the key field. A command without one shows the empty
// key 0, 0 and can still be given a key; for a pop-up, a heading or no selection the field is
// disabled.
void CCustShortcutKeyDlg::OnSelectionChanged() {
    const int command = SelectedCommand();
    CShortcutRecord record;
    if (command > 0 && m_table.FindByCommand(static_cast<WORD>(command), record))
        m_key->SetHotKey(record.flags, record.key);
    else
        m_key->SetHotKey(0, 0);
    m_key->Enable(command != -1);
    m_description.SetText(command > 0 ? GetCommandDescription(static_cast<UINT>(command)) : CString());
}

// Called by the key field for a pressed key. The change goes to m_table in memory, so it shows in
// the tree at once but is stored only with OK.
void CCustShortcutKeyDlg::TakeKey(BYTE flags, WORD key) {
    const int command = SelectedCommand();
    if (command == -1)
        return;
    // Ctrl+Shift arrives as flags 3, that is 1 for Shift plus 2 for Ctrl. A refusal is reported
    // with the selected command's title, and the key column is left as it was.
    if (!TakeShortcutKey(m_table, {flags, key, static_cast<WORD>(command)})) {
        EditorMessageBox(MakeKeyTakenText(platform::FromWx(m_tree->GetItemText(m_tree->GetSelection()))), MB_ICONSTOP);
        return;
    }
    RefreshKeys();
}

// The table is saved before the dialog closes. Cancel does not come through here, so the edits in
// m_table are dropped with the dialog.
void CCustShortcutKeyDlg::OnOK() {
    m_table.Save();
    EndDialog(IDOK);
}

} // namespace tintarium
