#include "palette_editor/ui/ShortcutDlg.h"

#include "controls/MSOfficeMenu.h"
#include "palette_editor/PaletteWork.h"
#include "palette_editor/ShortcutRules.h"
#include "platform/Resources.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WxString.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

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

void AddItems(wxTreeListCtrl* tree, wxTreeListItem parent, const std::vector<platform::ResourceMenuItem>& items) {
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
        const wxTreeListItem node = tree->AppendItem(current, platform::ToWx(StripMenuText(item.text)));
        tree->SetItemData(node, new CCommandData(popup || heading ? -1 : static_cast<int>(item.id)));
        if (heading)
            current = node;
        if (popup)
            AddItems(tree, node, item.items);
    }
}

} // namespace

CCustShortcutKeyDlg::CCustShortcutKeyDlg(UINT menuId, UINT acceleratorId, CMSOfficeMenu* iconMenu, wxWindow* parent)
    : CDialog(kTemplate, parent), m_menuId(menuId), m_iconMenu(iconMenu), m_table(acceleratorId) {}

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
    m_tree->AppendColumn(wxASCII_STR("Command"), (width / 3) * 2 - 1);
    m_tree->AppendColumn(wxASCII_STR("Hot key"), width / 3 + 5);
    content->Add(m_tree, 1, wxEXPAND | wxTOP, layout.DluY(3));
    m_key = layout.Edit(IDC_KEY, 90, wxTE_READONLY);
    auto* hint = layout.Label(IDC_HINT);
    hint->SetForegroundColour(wxColour(0x60, 0x60, 0x60));
    content->Add(layout.Line({hint, m_key}), 0, wxTOP, layout.DluY(5));
    auto* caption = layout.Label(IDC_CAPTION);
    caption->SetForegroundColour(wxColour(0x60, 0x60, 0x60));
    content->Add(caption, 0, wxTOP, layout.DluY(5));
    auto* description = layout.Label(IDC_DESCRIPTION);
    description->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    content->Add(description, 0, wxEXPAND);
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
    m_tree->Bind(wxEVT_TREELIST_SELECTION_CHANGED, [this](wxTreeListEvent&) { OnSelectionChanged(); });
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        g_rememberedTab = event.GetSelection();
        if (g_rememberedTab >= 0)
            FillTree(g_rememberedTab);
    });
    m_key->Bind(wxEVT_KEY_DOWN, &CCustShortcutKeyDlg::OnKeyDown, this);
    m_key->Bind(wxEVT_KEY_UP, &CCustShortcutKeyDlg::OnKeyUp, this);
}

BOOL CCustShortcutKeyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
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
    if (m_tabs->GetPageCount() > 0)
        m_tabs->ChangeSelection(static_cast<size_t>(g_rememberedTab));
    FillTree(g_rememberedTab);
    m_table.Load();
    SetIcon(167);
    return TRUE;
}

void CCustShortcutKeyDlg::FillTree(int tab) {
    m_tree->DeleteAllItems();
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto menu = library ? library->Menu(m_menuId) : std::nullopt;
    if (!menu || tab < 0 || tab >= static_cast<int>(menu->size()))
        return;
    AddItems(m_tree, m_tree->GetRootItem(), (*menu)[static_cast<size_t>(tab)].items);
    const wxTreeListItem first = m_tree->GetFirstChild(m_tree->GetRootItem());
    if (first.IsOk())
        m_tree->Expand(first);
    RefreshKeys();
    OnSelectionChanged();
}

void CCustShortcutKeyDlg::RefreshKeys() {
    for (wxTreeListItem item = m_tree->GetFirstItem(); item.IsOk(); item = m_tree->GetNextItem(item)) {
        const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
        CString text;
        if (data && data->m_command > 0)
            m_table.GetShortcutText(static_cast<WORD>(data->m_command), text);
        m_tree->SetItemText(item, 1, platform::ToWx(text));
    }
}

int CCustShortcutKeyDlg::SelectedCommand() const {
    const wxTreeListItem item = m_tree->GetSelection();
    if (!item.IsOk())
        return -1;
    const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
    return data ? data->m_command : -1;
}

void CCustShortcutKeyDlg::OnSelectionChanged() {
    const int command = SelectedCommand();
    CShortcutRecord record;
    CString text;
    m_fieldFlags = 0;
    m_fieldKey = 0;
    if (command > 0 && m_table.FindByCommand(static_cast<WORD>(command), record)) {
        m_fieldFlags = record.flags;
        m_fieldKey = record.key;
        m_table.GetShortcutText(static_cast<WORD>(command), text);
    }
    m_key->ChangeValue(platform::ToWx(text));
    m_key->Enable(command != -1);
    SetDlgItemText(IDC_DESCRIPTION, command > 0 ? GetCommandDescription(static_cast<UINT>(command)) : CString());
}

void CCustShortcutKeyDlg::OnKeyDown(wxKeyEvent& event) {
    const UINT key = platform::WxKeyToVirtualKey(event.GetKeyCode());
    m_fieldFlags = platform::HotKeyFlagsFromWxModifiers(event.GetModifiers());
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
        m_fieldKey = 0;
    else if ((key == 8 || key == 46) && m_fieldFlags == 0)
        m_fieldKey = 0; // Backspace and Delete clear the field
    else
        m_fieldKey = static_cast<WORD>(key);
    CAcceleratorStore shown;
    shown.SetShortcut({m_fieldFlags, m_fieldKey, 1});
    CString text;
    shown.GetShortcutText(1, text);
    m_key->ChangeValue(platform::ToWx(text));
}

void CCustShortcutKeyDlg::OnKeyUp(wxKeyEvent&) {
    TakeKey(m_fieldFlags, m_fieldKey);
}

void CCustShortcutKeyDlg::TakeKey(BYTE flags, WORD key) {
    const int command = SelectedCommand();
    if (command == -1)
        return;
    if (!TakeShortcutKey(m_table, {flags, key, static_cast<WORD>(command)})) {
        EditorMessageBox(MakeKeyTakenText(platform::FromWx(m_tree->GetItemText(m_tree->GetSelection()))), MB_ICONSTOP);
        return;
    }
    RefreshKeys();
}

void CCustShortcutKeyDlg::SelectTab(int index) {
    if (index >= 0 && index < static_cast<int>(m_tabs->GetPageCount())) {
        m_tabs->SetSelection(static_cast<size_t>(index));
        g_rememberedTab = index;
        FillTree(index);
    }
}

bool CCustShortcutKeyDlg::SelectCommand(UINT command) {
    for (wxTreeListItem item = m_tree->GetFirstItem(); item.IsOk(); item = m_tree->GetNextItem(item)) {
        const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
        if (data && data->m_command == static_cast<int>(command)) {
            m_tree->Select(item);
            OnSelectionChanged();
            return true;
        }
    }
    return false;
}

CString CCustShortcutKeyDlg::GetShownKey(UINT command) const {
    for (wxTreeListItem item = m_tree->GetFirstItem(); item.IsOk(); item = m_tree->GetNextItem(item)) {
        const auto* data = static_cast<CCommandData*>(m_tree->GetItemData(item));
        if (data && data->m_command == static_cast<int>(command))
            return platform::FromWx(m_tree->GetItemText(item, 1));
    }
    return CString();
}

CString CCustShortcutKeyDlg::GetDescription() const {
    return GetDlgItemText(IDC_DESCRIPTION);
}

bool CCustShortcutKeyDlg::IsKeyFieldEnabled() const {
    return m_key->IsEnabled();
}

void CCustShortcutKeyDlg::OnOK() {
    m_table.Save();
    EndDialog(IDOK);
}

} // namespace tintarium
