/*
 * Offers two property pages: one edits command shortcuts and menu colours, the other the toolbar's
 * buttons and separator width. Both load the main menu, show its tab texts in a notebook and
 * refill a command tree when the tab changes. On the shortcut page a key press fills the key field
 * and the release assigns it to the selected command in the page's own store; OnApply saves that
 * store, passes it to the install callback and saves the menu colours. The toolbar page calls the
 * toolbar directly as the user edits and then fills its entry list again from the toolbar's
 * layout, so row numbers and layout positions stay equal.
 */
#include "app/ui/ShortcutPages.h"

#include "app/PreferenceRules.h"
#include "app/ui/PrefsControls.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/MyColorDialog.h"
#include "foundation/LogFont.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "platform/dc/System.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dcmemory.h>
#include <wx/dragimag.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

using platform::FromWx;
using platform::ToWx;

namespace {

constexpr COLORREF kShortcutColor = RGB(0, 0, 192);
constexpr COLORREF kDescriptionColor = RGB(96, 64, 0);
constexpr COLORREF kShortcutNoteColor = RGB(96, 96, 96);
// The toolbar page that was initialised last, or null. OnInitDialog sets it, the destructor clears
// it, and RefillToolbarPageList reaches the page through it.
CCustTbBtnPage* g_shownToolbarPage = nullptr;

// The command's icon from the frame's menu, or icon 653; an invalid bitmap when neither exists.
wxBitmap CommandBitmap(const CMSOfficeMenu* source, int command) {
    // Ids of zero or below must not reach the cast: -1 would turn into the command 4294967295.
    // They fall through to the fallback icon, as does a menu icon that can't be converted.
    if (source != nullptr && command > 0)
        if (HICON icon = source->GetCommandIcon(static_cast<UINT>(command))) {
            const wxImage image = platform::IconToWxImage(icon);
            if (image.IsOk())
                return wxBitmap(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH));
        }
    return prefs_ui::ResourceIconBitmap(CCustShortcutKeyPage::kNoIconId, 16);
}

// The command's own menu colour; false when it has none (the list answers black for those).
bool FindOwnMenuColor(int command, COLORREF& color) {
    for (const auto& [id, own] : GetMenuColorItems())
        if (id == command) {
            color = own;
            return true;
        }
    return false;
}

// Gives null when the menu can't be loaded. Both pages then run with no tabs from the menu, and
// each FillTree tests the pointer before it builds the command tree.
std::unique_ptr<CMSOfficeMenu> LoadMainMenu() {
    auto menu = std::make_unique<CMSOfficeMenu>();
    if (!menu->LoadMenuById(CCustShortcutKeyPage::kMenuId))
        menu.reset();
    return menu;
}

// The notebook serves as a tab strip: its pages are empty 1x1 panels, and the tree that changes
// with the tab is a separate control below it. Page numbers follow the order of GetMenuTabTexts,
// and FillTree passes them to BuildCommandTree.
wxNotebook* MakeTabs(wxWindow* parent, const CMSOfficeMenu* menu) {
    auto* tabs = new wxNotebook(parent, wxID_ANY);
    if (menu != nullptr)
        for (const CString& text : GetMenuTabTexts(*menu))
            tabs->AddPage(new wxPanel(tabs, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), ToWx(text));
    return tabs;
}

} // namespace

// ---- The shortcut tree's model ----

class CAccelTreeModel : public wxDataViewModel {
public:
    // One row of the tree. The node's address is the ID of its wxDataViewItem, so a node must not
    // move while the control knows it; holding children by unique_ptr keeps addresses fixed when a
    // vector grows. The parent pointer doesn't own.
    struct Node {
        CString text;
        // kTreeHeadingData marks a row without a command; the page disables its key and colour
        // controls for such a row.
        int data = kTreeHeadingData;
        wxBitmap icon;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    // Keeps a reference to the store and a plain pointer to the menu, so both must outlive the
    // model's use of them. Shortcut texts aren't copied into the nodes: GetValue asks the store
    // whenever a cell is read, and a change there needs just a notification to show up.
    CAccelTreeModel(const CAcceleratorStore& store, const CMSOfficeMenu* iconSource)
        : m_store(store), m_iconSource(iconSource) {}

    // Frees the old nodes and builds new ones, then has the control start over. An item obtained
    // before this call holds a dangling pointer afterwards and must be fetched again through Roots
    // or Find.
    void Rebuild(const std::vector<CCommandTreeNode>& roots) {
        m_roots.clear();
        for (const CCommandTreeNode& root : roots)
            m_roots.push_back(Make(root, nullptr));
        Cleared();
    }

    const std::vector<std::unique_ptr<Node>>& Roots() const { return m_roots; }
    // An invalid item carries a null ID and so gives null, which the methods below take as the
    // invisible root above the top rows.
    static Node* NodeOf(const wxDataViewItem& item) { return static_cast<Node*>(item.GetID()); }

    // Searches the rows of the tab that was built last; a command that is not among them gives an
    // invalid item, so callers test IsOk.
    wxDataViewItem Find(int command) const { return Find(m_roots, command); }

    unsigned int GetColumnCount() const override { return 2; }
    wxString GetColumnType(unsigned int column) const override {
        return wxASCII_STR(column == 0 ? "wxDataViewIconText" : "string");
    }
    // Column 0 is the icon with the command's name, column 1 the shortcut text taken from the
    // store at the moment of the call.
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const override {
        const Node* node = NodeOf(item);
        if (node == nullptr)
            return;
        if (column == 0) {
            wxIcon icon;
            if (node->icon.IsOk())
                icon.CopyFromBitmap(node->icon);
            value << wxDataViewIconText(ToWx(node->text), icon);
            return;
        }
        CString text;
        // The store is asked with a WORD. Without the upper bound, 65537 would be cut to 1 and the
        // row would show the shortcut of command 1.
        if (node->data > 0 && node->data <= 0xFFFF)
            m_store.GetShortcutText(static_cast<WORD>(node->data), text);
        value = ToWx(text);
    }
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned int) override { return false; }
    // The key column has one fixed colour. The name column gets a colour when the command has its
    // own in the menu colour list; returning false leaves the control's default look.
    bool GetAttr(const wxDataViewItem& item, unsigned int column, wxDataViewItemAttr& attr) const override {
        const Node* node = NodeOf(item);
        if (node == nullptr)
            return false;
        if (column == 1) {
            attr.SetColour(prefs_ui::ToWxColour(kShortcutColor));
            return true;
        }
        COLORREF color = 0;
        if (node->data <= 0 || !FindOwnMenuColor(node->data, color))
            return false;
        attr.SetColour(prefs_ui::ToWxColour(color));
        return true;
    }
    // A top row has a null parent and so yields an invalid item, which is how wxDataViewModel
    // expects the root to be named.
    wxDataViewItem GetParent(const wxDataViewItem& item) const override {
        const Node* node = NodeOf(item);
        return wxDataViewItem(node != nullptr ? node->parent : nullptr);
    }
    // The invisible root must count as a container even with no rows, or the control would not ask
    // for the top ones.
    bool IsContainer(const wxDataViewItem& item) const override {
        const Node* node = NodeOf(item);
        return node == nullptr ? true : !node->children.empty();
    }
    // By default a row with children shows its first column alone; true lets such a row show its
    // key column as well.
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override {
        const Node* node = NodeOf(item);
        const auto& list = node == nullptr ? m_roots : node->children;
        for (const auto& child : list)
            children.Add(wxDataViewItem(child.get()));
        return static_cast<unsigned int>(list.size());
    }

private:
    // Copies a command node and its subtree. Children receive the node's address before the node
    // is stored with its parent; that is sound because moving a unique_ptr doesn't move the object
    // it points to.
    std::unique_ptr<Node> Make(const CCommandTreeNode& source, Node* parent) {
        auto node = std::make_unique<Node>();
        node->text = source.text;
        node->data = source.data;
        node->parent = parent;
        node->icon = node->data != kTreeHeadingData ? CommandBitmap(m_iconSource, node->data)
                                                    : prefs_ui::ResourceIconBitmap(CCustShortcutKeyPage::kNoIconId, 16);
        for (const CCommandTreeNode& child : source.children)
            node->children.push_back(Make(child, node.get()));
        return node;
    }
    // Depth first: a node is tested before its children, and the first match in display order wins
    // if a command appears twice.
    static wxDataViewItem Find(const std::vector<std::unique_ptr<Node>>& nodes, int command) {
        for (const auto& node : nodes) {
            if (node->data == command)
                return wxDataViewItem(node.get());
            if (wxDataViewItem found = Find(node->children, command); found.IsOk())
                return found;
        }
        return wxDataViewItem();
    }

    const CAcceleratorStore& m_store;
    const CMSOfficeMenu* m_iconSource;
    std::vector<std::unique_ptr<Node>> m_roots;
};

// ---- Key field ----

CAccelHotKeyCtrl::CAccelHotKeyCtrl(wxWindow* parent, CCustShortcutKeyPage* page)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(180, -1), wxTE_READONLY), m_page(page) {
    // None of these three handlers calls Skip, so the key events end here and the field shows just
    // what SetHotKey writes into it. The empty character handler is there to swallow the character
    // too.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnKeyDownCode(e.GetKeyCode(), e.GetModifiers()); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent&) { OnKeyUpCode(); });
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
}

// Makes a field that belongs to no shortcut page: with a null page, OnKeyUpCode runs the callback
// instead of assigning the key to a command.
CAccelHotKeyCtrl::CAccelHotKeyCtrl(wxWindow* parent, std::function<void()> onKeyUp)
    : CAccelHotKeyCtrl(parent, static_cast<CCustShortcutKeyPage*>(nullptr)) {
    m_onKeyUp = std::move(onKeyUp);
}

// Remembers the combination and shows it as text. With key 0 the field is blank, though the
// modifiers are still kept for GetModifiers.
void CAccelHotKeyCtrl::SetHotKey(BYTE modifiers, WORD key) {
    m_modifiers = modifiers;
    m_key = key;
    CString text;
    if (key != 0) {
        // A throwaway store with one record, under command 1, turns the combination into text. The
        // wording is thus the same as in the tree's key column, which also comes from
        // GetShortcutText.
        CAcceleratorStore shown;
        shown.SetShortcut({modifiers, key, 1});
        shown.GetShortcutText(1, text);
    }
    // ChangeValue, unlike SetValue, sends no text event.
    ChangeValue(ToWx(text));
}

// Every key down replaces the whole combination, so a modifier pressed first leaves key 0 until
// another key follows it. Nothing is assigned here; that waits for the release.
void CAccelHotKeyCtrl::OnKeyDownCode(int wxKeyCode, int wxModifiers) {
    const UINT vk = platform::WxKeyToVirtualKey(wxKeyCode);
    // A modifier alone is no key: pressing only Shift gives key 0.
    const WORD key = (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) ? 0 : static_cast<WORD>(vk);
    const BYTE modifiers = platform::HotKeyFlagsFromWxModifiers(wxModifiers);
    // Backspace (0x08) alone empties the field, so a command can lose its key.
    if (vk == 0x08 && modifiers == 0) {
        SetHotKey(0, 0);
        return;
    }
    SetHotKey(modifiers, key);
}

// Works on what the last key down left in the field, not on the key being released. Letting go of
// a two-key combination therefore runs it twice.
void CAccelHotKeyCtrl::OnKeyUpCode() {
    if (m_page != nullptr)
        m_page->AssignHotKey();
    else if (m_onKeyUp)
        m_onKeyUp();
}

// ---- Shortcut keys page ----

CCustShortcutKeyPage::CCustShortcutKeyPage(CMSOfficeMenu* iconSource,
                                           std::function<void(const CAcceleratorStore&)> install)
    : CPropertyPage(IDD), m_iconSource(iconSource), m_install(std::move(install)) {}

CCustShortcutKeyPage::~CCustShortcutKeyPage() = default;

// The menu has to be loaded before the tabs are made from it. The event handlers are bound last,
// when the controls they use exist.
void CCustShortcutKeyPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_menu = LoadMainMenu();
    m_tabs = MakeTabs(page, m_menu.get());
    AddDlgItem(IDC_TABS, m_tabs);
    m_tree = new wxDataViewCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(420, 260),
                                wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES);
    AddDlgItem(IDC_TREE, m_tree);
    m_model = new CAccelTreeModel(m_store, m_iconSource);
    m_tree->AssociateModel(m_model);
    // The model is born with one reference and AssociateModel takes another. Giving up ours makes
    // the tree the owner, so m_model is a plain pointer that is valid as long as the tree holds
    // the model.
    m_model->DecRef();
    m_tree->AppendIconTextColumn(ToWx(LoadResString(IDS_COMMAND_COLUMN)), 0, wxDATAVIEW_CELL_INERT, 280);
    m_tree->AppendTextColumn(ToWx(LoadResString(IDS_KEY_COLUMN)), 1, wxDATAVIEW_CELL_INERT, 145);
    m_hotKey = new CAccelHotKeyCtrl(page, this);
    AddDlgItem(IDC_HOTKEY, m_hotKey);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(m_tabs, 0, wxEXPAND);
    content->Add(m_tree, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Label(IDC_NOTE), m_hotKey}), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Label(IDC_DESCRIPTION_LABEL), layout.Label(IDC_DESCRIPTION)}), 0,
                 wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_COLOR_GROUP);
    group->Add(layout.Line(
        {layout.Radio(IDC_STANDARD_COLOR, true), layout.Radio(IDC_OWN_COLOR, false), layout.Button(IDC_COLOR, 50)}));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND);
    layout.Finish(content);

    m_tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { OnTreeSelection(); });
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // SetSelection in OnInitDialog sends this event as well; the flag keeps it from filling
        // the tree there, because OnInitDialog does so itself.
        if (m_filling)
            return;
        LastShortcutTab() = e.GetSelection();
        FillTree(e.GetSelection());
    });
}

// Prepares the coloured labels, restores the remembered tab and then loads the shortcuts. The
// final OnTreeSelection has to follow the loading, since it looks up the chosen command's key in
// the store.
BOOL CCustShortcutKeyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_description = std::make_unique<CColorStatic>(kDescriptionColor, "", 0, false, false);
    m_description->SubclassDlgItem(IDC_DESCRIPTION, *this);
    for (auto* label : {&m_descriptionLabel, &m_note}) {
        *label = std::make_unique<CColorStatic>(kShortcutNoteColor, "", 0, false, false);
        (*label)->SubclassDlgItem(label == &m_note ? IDC_NOTE : IDC_DESCRIPTION_LABEL, *this);
    }
    ShowColorButton(GetSysColor(COLOR_BTNFACE));
    // The remembered tab is fitted to the number of tabs and written back, so the next use starts
    // from a fitted value.
    const int tab = ClampStartPage(LastShortcutTab(), GetTabCount());
    LastShortcutTab() = tab;
    m_filling = true;
    if (GetTabCount() > 0)
        m_tabs->SetSelection(tab);
    m_filling = false;
    FillTree(tab);
    m_store.Load();
    // The tree was filled before the store was loaded, so the control is told to read its rows,
    // and with them the key column, again.
    m_model->Cleared();
    SizeColumns();
    m_tree->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SizeColumns();
    });
    OnTreeSelection();
    return TRUE;
}

int CCustShortcutKeyPage::GetTabCount() const {
    return m_tabs != nullptr ? static_cast<int>(m_tabs->GetPageCount()) : 0;
}

void CCustShortcutKeyPage::SizeColumns() {
    // The header's columns: two thirds and a third of the width.
    const int width = m_tree->GetClientSize().GetWidth();
    // There is nothing to share out before the tree has a size, and both columns must exist.
    if (width <= 0 || m_tree->GetColumnCount() < 2)
        return;
    // The division comes first and drops the remainder: a width of 425 gives 141, so the columns
    // become 281 and 146 wide.
    m_tree->GetColumn(0)->SetWidth(width / 3 * 2 - 1);
    m_tree->GetColumn(1)->SetWidth(width / 3 + 5);
}

// Replaces the tree with the commands of one tab, or with nothing if there is no menu, and opens
// the first top row. The row is taken from Roots after the rebuild because earlier items are gone.
// OnTreeSelection then brings the key field and colour controls in line.
void CCustShortcutKeyPage::FillTree(int tab) {
    m_model->Rebuild(m_menu ? BuildCommandTree(*m_menu, tab) : std::vector<CCommandTreeNode>());
    if (!m_model->Roots().empty())
        m_tree->Expand(wxDataViewItem(m_model->Roots().front().get()));
    OnTreeSelection();
}

// No selection and a selected heading both give kTreeHeadingData, so callers need a single test
// for "no command".
int CCustShortcutKeyPage::GetChosenCommand() const {
    const wxDataViewItem item = m_tree != nullptr ? m_tree->GetSelection() : wxDataViewItem();
    const CAccelTreeModel::Node* node = CAccelTreeModel::NodeOf(item);
    return node != nullptr ? node->data : kTreeHeadingData;
}

// Brings the key field, description and colour controls in line with the selected row. A command
// without a record in the store gets an empty key field; a heading gets one too, and its controls
// are disabled.
void CCustShortcutKeyPage::OnTreeSelection() {
    const int id = GetChosenCommand();
    CShortcutRecord record;
    // The same WORD limit as in the model: a larger id would be cut down and find another
    // command's record.
    if (id > 0 && id <= 0xFFFF && m_store.FindByCommand(static_cast<WORD>(id), record))
        m_hotKey->SetHotKey(record.flags, record.key);
    else
        m_hotKey->SetHotKey(0, 0);
    const bool command = id != kTreeHeadingData;
    m_hotKey->Enable(command);
    if (m_description)
        m_description->SetText(GetCommandDescription(id));
    EnableDlgItem(IDC_STANDARD_COLOR, command);
    EnableDlgItem(IDC_OWN_COLOR, command);
    EnableDlgItem(IDC_COLOR, command);
    if (!command)
        return;
    COLORREF color = 0;
    if (FindOwnMenuColor(id, color)) {
        CheckRadioButton(IDC_STANDARD_COLOR, IDC_OWN_COLOR, IDC_OWN_COLOR);
        ShowColorButton(color);
    } else {
        CheckRadioButton(IDC_STANDARD_COLOR, IDC_OWN_COLOR, IDC_STANDARD_COLOR);
    }
    // Must come after the radio buttons are set. It narrows the enabling done above: the colour
    // button stays usable just for a command with its own colour.
    EnableDlgItem(IDC_COLOR, IsDlgButtonChecked(IDC_OWN_COLOR) == BST_CHECKED);
}

void CCustShortcutKeyPage::ShowColorButton(COLORREF color) {
    m_buttonColor = color;
    if (auto* button = dynamic_cast<wxButton*>(GetDlgItem(IDC_COLOR))) {
        wxBitmap swatch(14, 14);
        {
            // The inner block ends the memory DC's life before the bitmap goes to the button; a
            // bitmap still selected into a DC must not be used elsewhere.
            wxMemoryDC dc(swatch);
            dc.SetBackground(wxBrush(prefs_ui::ToWxColour(color)));
            dc.Clear();
        }
        button->SetBitmap(swatch);
    }
}

// Choosing the own colour merely enables the colour button; the list gets an entry once a colour
// is picked in OnColorButton. Choosing the standard colour removes the command's entry at once.
void CCustShortcutKeyPage::OnRadio(UINT id) {
    EnableDlgItem(IDC_COLOR, IsDlgButtonChecked(IDC_OWN_COLOR) == BST_CHECKED);
    SetModified();
    const int command = GetChosenCommand();
    if (id != IDC_STANDARD_COLOR || command == kTreeHeadingData)
        return;
    auto& items = GetMenuColorItems();
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->first == command) {
            // Erasing invalidates the iterator, so the loop has to be left right after this block.
            items.erase(it);
            ShowColorButton(GetSysColor(COLOR_BTNFACE));
            m_model->ItemChanged(m_tree->GetSelection());
            break;
        }
}

void CCustShortcutKeyPage::OnColorButton() {
    const int command = GetChosenCommand();
    if (command == kTreeHeadingData)
        return;
    COLORREF current = RGB(0, 0, 0);
    // FindOwnMenuColor writes its result on a match alone, so for a command without its own colour
    // the dialog starts with black.
    FindOwnMenuColor(command, current);
    CMyColorDialog dialog(current, GetHostWindow(), "");
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF color = dialog.GetColor();
    ShowColorButton(color);
    SetModified();
    // An existing entry is changed in place and a new one is added just when none was found, so
    // repeated picks don't pile up entries. This is the list FindOwnMenuColor reads, so the row
    // takes its new colour as soon as ItemChanged is sent.
    auto& items = GetMenuColorItems();
    bool found = false;
    for (auto& item : items)
        if (item.first == command) {
            item.second = color;
            found = true;
        }
    if (!found)
        items.emplace_back(command, color);
    m_model->ItemChanged(m_tree->GetSelection());
}

void CCustShortcutKeyPage::AssignHotKey() {
    const int id = GetChosenCommand();
    // The leading :: is needed: inside the class the plain name would find this method and hide
    // the free function.
    const EHotKeyResult result =
        ::AssignHotKey(m_store, m_menu.get(), id, m_hotKey->GetModifiers(), m_hotKey->GetKey());
    if (result != EHotKeyResult::Assigned)
        return;
    // All rows are read again, not just the chosen one. The nodes themselves survive Cleared, so
    // the command can be looked up and its row selected anew.
    m_model->Cleared();
    if (const wxDataViewItem item = m_model->Find(id); item.IsOk())
        m_tree->Select(item);
    SetModified();
}

BOOL CCustShortcutKeyPage::OnCommand(UINT id, UINT code) {
    if ((id == IDC_STANDARD_COLOR || id == IDC_OWN_COLOR) && code == BN_CLICKED) {
        OnRadio(id);
        return TRUE;
    }
    if (id == IDC_COLOR && code == BN_CLICKED) {
        OnColorButton();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// Saves the store, then hands it to the callback. The callback may be empty, and calling an empty
// std::function would throw, hence the test.
BOOL CCustShortcutKeyPage::OnApply() {
    m_store.Save();
    if (m_install)
        m_install(m_store);
    SaveMenuColorItems();
    return CPropertyPage::OnApply();
}

// ---- Toolbar buttons page ----

CCustTbBtnPage::CCustTbBtnPage(CMSOfficeMenu* iconSource, CBmToolbar& toolbar)
    : CPropertyPage(IDD), m_iconSource(iconSource), m_toolbar(toolbar) {}

// Clears the pointer just if it still names this page; if another page has registered since, that
// one stays reachable.
CCustTbBtnPage::~CCustTbBtnPage() {
    if (g_shownToolbarPage == this)
        g_shownToolbarPage = nullptr;
}

CCustTbBtnPage* CCustTbBtnPage::GetShownPage() {
    return g_shownToolbarPage;
}

// Lets code without access to the page refresh its entry list. The index is the row to select
// afterwards, or -1 for none. FillEntryList uses the list control without a test, so a page that
// is not created is left alone.
void RefillToolbarPageList(int index) {
    if (CCustTbBtnPage* page = CCustTbBtnPage::GetShownPage(); page != nullptr && page->IsCreated())
        page->FillEntryList(index);
}

void CCustTbBtnPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_menu = LoadMainMenu();
    m_tabs = MakeTabs(page, m_menu.get());
    AddDlgItem(IDC_TABS, m_tabs);
    m_tree = new CTbTreeCtrl(page, &m_toolbar);
    // The root is hidden because FillTree adds a nameless one just to hang the top rows on; the
    // other two styles give those rows their expand buttons and lines.
    m_tree->SetWindowStyle(m_tree->GetWindowStyle() | wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    m_tree->SetMinSize(wxSize(250, 240));
    AddDlgItem(IDC_TREE, m_tree);
    m_list = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(200, 240),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES);
    AddDlgItem(IDC_ENTRIES, m_list);
    m_separatorSpin = new wxSpinButton(page, wxID_ANY);
    AddDlgItem(IDC_SEPARATOR_SPIN, m_separatorSpin);
    // Read-only: the width is changed with the spin button, whose handler writes the number here.
    wxTextCtrl* width = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, -1), wxTE_READONLY);
    AddDlgItem(IDC_SEPARATOR_WIDTH, width);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(layout.Label(IDC_NOTE), 0, wxBOTTOM, layout.DluY(2));
    left->Add(m_tabs, 0, wxEXPAND);
    left->Add(m_tree, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    left->Add(layout.Label(IDC_DESCRIPTION), 0, wxEXPAND);
    // Its place is kept while hidden: shown later, it would otherwise sit unplaced at the top left over the tree.
    left->Add(layout.Label(IDC_ALREADY_THERE), 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(layout.Label(IDC_INSTRUCTIONS), 0, wxBOTTOM, layout.DluY(2));
    right->Add(m_list, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    right->Add(layout.Line({layout.Label(IDC_SEPARATOR_LABEL), width, m_separatorSpin}), 0, wxBOTTOM, layout.DluY(2));
    right->Add(layout.Button(IDC_DEFAULT, 60));
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(left, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    content->Add(right, 1, wxEXPAND);
    layout.Finish(content);

    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        LastToolbarTab() = e.GetSelection();
        FillTree(e.GetSelection());
    });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
        e.Skip();
        RefreshDescription();
    });
    // A drag is put together from three events of the list: the start remembers the row, motion
    // moves the drag image, and the release of the left button drops the entry.
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, &CCustTbBtnPage::OnBeginDrag, this);
    m_list->Bind(wxEVT_MOTION, &CCustTbBtnPage::OnDragMotion, this);
    m_list->Bind(wxEVT_LEFT_UP, &CCustTbBtnPage::OnDragEnd, this);
    m_separatorSpin->Bind(wxEVT_SPIN, [this, width](wxSpinEvent& e) {
        width->ChangeValue(wxString::Format(wxASCII_STR("%d"), e.GetPosition()));
        // The toolbar is rebuilt just for a width that differs from its present one. The change
        // shows at once, without waiting for Apply.
        if (e.GetPosition() != m_toolbar.GetSeparatorWidth()) {
            m_toolbar.SetSeparatorWidth(e.GetPosition());
            m_toolbar.Rebuild();
        }
    });
}

BOOL CCustTbBtnPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    g_shownToolbarPage = this;
    m_note = std::make_unique<CColorStatic>(RGB(0, 0, 0), "", 0, false, false);
    m_note->SubclassDlgItem(IDC_NOTE, *this);
    m_description = std::make_unique<CColorStatic>(kDescriptionColor, "", 0, false, false);
    m_description->SubclassDlgItem(IDC_DESCRIPTION, *this);
    m_alreadyThere = std::make_unique<CColorStatic>(RGB(202, 0, 0), "Tahoma", 13, true, false);
    m_alreadyThere->SubclassDlgItem(IDC_ALREADY_THERE, *this);
    // SetImageList doesn't pass ownership, so the page keeps this list alive for the tree.
    // FillEntryList does the opposite with AssignImageList.
    m_treeImages = std::make_unique<wxImageList>(16, 16, true, 64);
    prefs_ui::AddResourceIcon(*m_treeImages, CCustShortcutKeyPage::kNoIconId);
    m_tree->SetImageList(m_treeImages.get());
    const int tabCount = static_cast<int>(m_tabs->GetPageCount());
    const int tab = ClampStartPage(LastToolbarTab(), tabCount);
    LastToolbarTab() = tab;
    // ChangeSelection sends no page-changed event, so no guard flag is needed here and the tree is
    // filled once, by the call below.
    if (tabCount > 0)
        m_tabs->ChangeSelection(tab);
    FillTree(tab);
    // The column has to be there before the entries: FillEntryList fits the width just when a
    // column exists.
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, m_list->GetClientSize().GetWidth() - 1);
    FillEntryList(-1);
    // The column fills the list and is never narrower than its longest command name.
    platform::KeepListColumnsFitted(*m_list, 0);
    m_separatorSpin->SetRange(1, 5);
    m_separatorSpin->SetValue(m_toolbar.GetSeparatorWidth());
    // The text is set by hand for the first time; later it follows the spin events.
    SetDlgItemText(IDC_SEPARATOR_WIDTH, FormatString("%d", m_separatorSpin->GetValue()));
    return TRUE;
}

// Builds the tree for one tab: the menu's commands plus what AppendToolbarTreeExtras adds. The
// item map and the images are emptied together with the tree, since both refer to rows that no
// longer exist.
void CCustTbBtnPage::FillTree(int tab) {
    m_tree->DeleteAllItems();
    m_itemData.clear();
    m_treeImages->RemoveAll();
    prefs_ui::AddResourceIcon(*m_treeImages, CCustShortcutKeyPage::kNoIconId);
    std::vector<CCommandTreeNode> roots = m_menu ? BuildCommandTree(*m_menu, tab) : std::vector<CCommandTreeNode>();
    AppendToolbarTreeExtras(roots, tab);
    const wxTreeItemId root = m_tree->AppendCommand(wxTreeItemId(), wxString(), kTreeHeadingData);
    // A std::function, because the lambda has to call itself by name for the children. It captures
    // by reference, which is fine as it is used within this call alone.
    std::function<void(const wxTreeItemId&, const std::vector<CCommandTreeNode>&)> add =
        [&](const wxTreeItemId& parent, const std::vector<CCommandTreeNode>& nodes) {
            for (const CCommandTreeNode& node : nodes) {
                const wxTreeItemId item = m_tree->AppendCommand(parent, ToWx(node.text), node.data);
                m_itemData[item.GetID()] = node.data;
                // -1 means no image; it stays so for separators and for rows whose data is not
                // positive.
                int image = -1;
                if (node.data > 0 && node.data != kTreeSeparatorData) {
                    const int icon = FindToolbarIconId(node.data);
                    // The toolbar's own icon comes first. If there is none or it can't be loaded,
                    // CommandBitmap tries the menu's icon and then the general fallback.
                    wxBitmap bitmap = icon > 0 ? prefs_ui::ResourceIconBitmap(static_cast<UINT>(icon), 16) : wxBitmap();
                    if (!bitmap.IsOk())
                        bitmap = CommandBitmap(m_iconSource, node.data);
                    if (bitmap.IsOk())
                        image = m_treeImages->Add(bitmap);
                }
                m_tree->SetItemImage(item, image);
                add(item, node.children);
            }
        };
    add(root, roots);
    wxTreeItemIdValue cookie;
    if (const wxTreeItemId first = m_tree->GetFirstChild(root, cookie); first.IsOk())
        m_tree->Expand(first);
    RefreshDescription();
}

// Shows the selected command's description and whether the toolbar already has its button.
// FillEntryList calls it too, because a change of the toolbar can alter the second answer while
// the selection stays.
void CCustTbBtnPage::RefreshDescription() {
    // The selection handler is bound in CreateControls, but the labels are made later in
    // OnInitDialog; an event in between must find nothing to do.
    if (!m_description || !m_alreadyThere)
        return;
    const wxTreeItemId item = m_tree->GetSelection();
    const auto found = item.IsOk() ? m_itemData.find(item.GetID()) : m_itemData.end();
    const int command = found != m_itemData.end() ? found->second : kTreeHeadingData;
    m_description->SetText(item.IsOk() ? GetCommandDescription(command) : CString());
    const bool there = item.IsOk() && command != kTreeHeadingData && m_toolbar.HasButton(command);
    if (wxWindow* label = GetDlgItem(IDC_ALREADY_THERE))
        label->Show(there);
}

// Rebuilds the list from the toolbar's layout and, for an index of 0 or more, selects that row.
// Row i is layout entry i, and the swap and delete code passes row numbers to the toolbar on that
// basis.
void CCustTbBtnPage::FillEntryList(int index) {
    m_list->DeleteAllItems();
    auto* images = new wxImageList(16, 16, false, 64);
    // The control takes ownership of the new image list and deletes the one it was assigned
    // before.
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    const auto& layout = m_toolbar.GetLayout();
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto& entry = layout[i];
        int image = -1;
        if (entry.kind == 0 && entry.value > 0) {
            const wxBitmap bitmap = prefs_ui::ResourceIconBitmap(static_cast<UINT>(entry.value), 16);
            if (bitmap.IsOk())
                image = images->Add(bitmap);
        }
        m_list->InsertItem(static_cast<long>(i), ToWx(GetToolbarEntryText(entry)), image);
    }
    if (index >= 0 && m_list->GetItemCount() > 0) {
        // The index may lie past the end after a deletion: with ten entries, deleting row 9 leaves
        // nine, and min(9, 8) selects row 8.
        const long row = std::min<long>(index, m_list->GetItemCount() - 1);
        m_list->EnsureVisible(row);
        m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->SetFocus();
    }
    if (m_list->GetColumnCount() > 0)
        platform::FitListColumns(*m_list, 0);
    RefreshDescription();
}

int CCustTbBtnPage::GetChosenEntry() const {
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Remembers the row and shows its text as the drag image. The mouse is captured so that motion and
// release still reach the list when the pointer leaves it.
void CCustTbBtnPage::OnBeginDrag(wxListEvent& event) {
    m_draggedRow = static_cast<int>(event.GetIndex());
    m_dragImage = std::make_unique<wxDragImage>(m_list->GetItemText(m_draggedRow), *wxSTANDARD_CURSOR);
    const wxPoint point = event.GetPoint();
    m_dragImage->BeginDrag(wxPoint(-12, 15), m_list);
    m_dragImage->Show();
    m_dragImage->Move(point);
    if (!m_list->HasCapture())
        m_list->CaptureMouse();
}

void CCustTbBtnPage::OnDragMotion(wxMouseEvent& event) {
    event.Skip();
    // The image is kept beside the pointer: at (50, 40) it is moved to (38, 55).
    if (m_dragImage)
        m_dragImage->Move(event.GetPosition() + wxPoint(-12, 15));
}

void CCustTbBtnPage::OnDragEnd(wxMouseEvent& event) {
    event.Skip();
    if (m_draggedRow < 0)
        return;
    if (m_dragImage) {
        m_dragImage->Hide();
        m_dragImage->EndDrag();
        m_dragImage.reset();
    }
    // The capture may already be gone once the drag image has ended, and releasing a capture the
    // window doesn't hold is an error in wxWidgets.
    if (m_list->HasCapture())
        m_list->ReleaseMouse();
    const int dragged = m_draggedRow;
    // The row is reset before the drop, so a later release without a drag returns early and can't
    // move anything.
    m_draggedRow = -1;
    DropEntry(dragged, event.GetPosition());
}

// Passes the dragged row and the row under the point to SwapButtons, then refills the list with
// the drop row selected. Dropping a row on itself does nothing.
void CCustTbBtnPage::DropEntry(int draggedRow, const wxPoint& listPoint) {
    int flags = 0;
    long hit = m_list->HitTest(listPoint, flags);
    // The cursor cannot be held inside the list here: a release outside it hits no row and changes nothing.
    if (hit < 0 || hit == draggedRow || draggedRow < 0 || draggedRow >= m_list->GetItemCount())
        return;
    hit = std::min<long>(hit, m_list->GetItemCount() - 1);
    m_toolbar.SwapButtons(draggedRow, static_cast<int>(hit));
    FillEntryList(static_cast<int>(hit));
}

void CCustTbBtnPage::OnDeleteKey() {
    const int chosen = GetChosenEntry();
    if (chosen < 0)
        return;
    m_toolbar.RemoveButtonAt(chosen);
    // The same index now selects the entry that followed the deleted one, or the last one if there
    // is none, so repeated deletes work down the list.
    FillEntryList(chosen);
}

BOOL CCustTbBtnPage::OnCommand(UINT id, UINT code) {
    if (id == IDC_DEFAULT && code == BN_CLICKED) {
        m_toolbar.ResetToDefault();
        // -1 leaves no row selected, since the old row number means nothing in the default layout.
        FillEntryList(-1);
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}
