/*
 * Builds, searches and changes the menu model and keeps the program-wide tables of menu colours
 * and check box commands. Loading by id turns the resource menu into template bytes with
 * BuildMenuTemplate, and Build parses these into entries and sub-menu objects. The menu that was
 * loaded owns the sub-menus of every depth in one flat list, while entries point to them without
 * owning them. Aligning shortcuts is put off: AlignShortcutColumn sets a flag, and the next
 * GetItem, AppendItem or RemoveMenu does the measuring. The painting code reads the two tables
 * when it draws an entry.
 */
#include "controls/MSOfficeMenu.h"

#include "controls/ControlsHost.h"
#include "controls/ResourceIcons.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/dc/DC.h"

#include <algorithm>

// Defined with the painters: selects the one font every menu measures and paints its entries with.
void SelectSharedMenuFont(CDC* dc, CFont*& previous);

namespace {

// Deeper nesting than any menu of the programs has; a template that goes deeper is refused.
constexpr size_t kMaxMenuDepth = 64;

// Reads little-endian words from bytes it does not own, which must outlive it. m_position never
// passes the end, so the subtraction in Word cannot wrap around.
class CTemplateReader {
public:
    explicit CTemplateReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    bool Seek(size_t position) {
        if (position > m_bytes.size())
            return false;
        m_position = position;
        return true;
    }
    bool Word(WORD& value) {
        // A single byte left over counts as the end; a failed read leaves the position where it
        // was.
        if (m_bytes.size() - m_position < 2)
            return false;
        value = static_cast<WORD>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8));
        m_position += 2;
        return true;
    }
    // A NUL-terminated UTF-16 text; false when the terminator is missing.
    bool Text(std::u16string& text) {
        text.clear();
        for (;;) {
            WORD c = 0;
            if (!Word(c))
                return false;
            if (c == 0)
                return true;
            text.push_back(static_cast<char16_t>(c));
        }
    }

private:
    std::span<const BYTE> m_bytes;
    size_t m_position = 0;
};

// Low byte first, the order in which CTemplateReader::Word puts the two together.
void PutWord(std::vector<BYTE>& out, WORD value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void PutText(std::vector<BYTE>& out, const CString& text) {
    for (char16_t c : platform::Cp1251ToUtf16(text))
        PutWord(out, c);
    PutWord(out, 0);
}

// Writes one level, going into a pop-up's entries right after its text. A pop-up has no id word,
// which is how Build tells the two layouts apart.
void PutItems(std::vector<BYTE>& out, const std::vector<platform::ResourceMenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const platform::ResourceMenuItem& item = items[i];
        // Only the greyed and checked states are carried over; the type bits are set by the
        // branches below.
        WORD flags = static_cast<WORD>(item.flags & (MF_GRAYED | MF_CHECKED));
        // The reader finds the end of a level by this mark alone, as no count is stored.
        if (i + 1 == items.size())
            flags |= MF_END;
        // A pop-up without entries is written as a plain entry, because an empty level would have
        // no last entry to carry MF_END.
        if (item.type == platform::MenuItemType::Popup && !item.items.empty()) {
            PutWord(out, static_cast<WORD>(flags | MF_POPUP));
            PutText(out, item.text);
            PutItems(out, item.items);
        } else if (item.type == platform::MenuItemType::Separator) {
            PutWord(out, flags);
            PutWord(out, 0);
            PutWord(out, 0);
        } else {
            PutWord(out, flags);
            PutWord(out, static_cast<WORD>(item.id));
            PutText(out, item.text);
        }
    }
}

// Pairs of command and colour. The order matters when a command occurs twice, since the lookup
// stops at the first.
std::vector<std::pair<int32_t, COLORREF>> g_menuColors;
std::vector<UINT> g_checkBoxCommands;
// Saving and loading share this name; with another one, colours already stored would no longer be
// found.
const CString kMenuColorValue = "MenuColorItem_20_April_2020";

// The text before the first tab. Without a tab, find gives npos and substr returns the whole text.
std::u16string Label(const std::u16string& text) {
    return text.substr(0, text.find(u'\t'));
}

} // namespace

CString CMSOfficeMenuItem::GetTextA() const {
    return platform::Utf16ToCp1251(m_text);
}

CMSOfficeMenu::CMSOfficeMenu(std::weak_ptr<IMenuOwner> owner, UINT destroyMessage)
    : m_owner(std::move(owner)), m_destroyMessage(destroyMessage) {}

// The owner is told before the entries are released. Sub-menus made by Build have no owner and
// message 0, so one menu going away posts at most one message of its own.
CMSOfficeMenu::~CMSOfficeMenu() {
    if (m_destroyMessage != 0)
        if (const std::shared_ptr<IMenuOwner> owner = m_owner.lock())
            owner->PostMenuMessage(m_destroyMessage);
    Release();
}

// When there is no template, the entries already loaded stay, because LoadMenu is not reached.
bool CMSOfficeMenu::LoadMenuById(UINT id) {
    const std::vector<BYTE> bytes = BuildMenuTemplate(id);
    return !bytes.empty() && LoadMenu(bytes);
}

// The old entries go first and are not brought back when the new template fails; the second
// Release drops whatever Build had added by then.
bool CMSOfficeMenu::LoadMenu(std::span<const BYTE> menuTemplate) {
    Release();
    if (Build(menuTemplate))
        return true;
    Release();
    return false;
}

// Parses the nested levels with a stack of its own instead of recursion. The top of the stack is
// the menu that receives the next entry.
bool CMSOfficeMenu::Build(std::span<const BYTE> menuTemplate) {
    CTemplateReader in(menuTemplate);
    WORD version = 0, headerOffset = 0;
    // The offset counts from the end of the two header words, so an offset of 0 puts the first
    // entry at byte 4.
    if (!in.Word(version) || !in.Word(headerOffset) || !in.Seek(size_t(4) + headerOffset))
        return false;
    m_created = true;

    struct Level {
        CMSOfficeMenu* menu;
        bool finished;
    };
    std::vector<Level> stack{{this, false}};
    std::u16string text;
    while (!stack.empty()) {
        WORD flags = 0, id = 0;
        if (!in.Word(flags))
            return false;
        const bool popup = (flags & MF_POPUP) != 0;
        if (!popup && !in.Word(id))
            return false;
        if (!in.Text(text))
            return false;
        const bool last = (flags & MF_END) != 0;
        const UINT entryFlags = flags & ~MF_END;
        if (popup) {
            // The menu bar is on the stack too, so the limit of 64 includes it.
            if (stack.size() >= kMaxMenuDepth)
                return false;
            // The last entry of a level can itself be a pop-up. The level is only marked here and
            // stays on the stack until the pop-up's own entries have been read.
            if (last)
                stack.back().finished = true;
            auto sub = std::make_unique<CMSOfficeMenu>();
            sub->m_created = true;
            stack.back().menu->AppendItem(text, entryFlags, 0, sub.get());
            stack.push_back({sub.get(), false});
            // Stored in the menu being loaded, not in the parent level. Loops over m_subMenus
            // therefore reach all depths without recursion.
            m_subMenus.push_back(std::move(sub));
            continue;
        }
        // Command 1 marks a section title: a separator that keeps its text.
        stack.back().menu->AppendItem(text, entryFlags, id == 1 ? 0 : id);
        if (last)
            stack.back().finished = true;
        // One last entry can close several levels: if the bar's last pop-up ends with Exit,
        // reading Exit closes the pop-up and then the bar, and the outer loop ends.
        while (!stack.empty() && stack.back().finished) {
            stack.back().menu->AlignShortcutColumn();
            stack.pop_back();
        }
    }
    // The menu bar's own entries are plain strings; their pop-ups stay drawn by the program.
    for (auto& item : m_items)
        item->m_flags = item->m_subMenu != nullptr ? (MF_BYPOSITION | MF_POPUP) : MF_BYPOSITION;
    return true;
}

bool CMSOfficeMenu::DestroyMenu() {
    // Read before Release, which clears it.
    const bool created = m_created;
    Release();
    return created;
}

// Sub-menus go from the last made to the first, so nested ones go before the menu that opens them.
// Clearing the pending flag as well keeps an old alignment request from reaching entries added
// later.
void CMSOfficeMenu::Release() {
    while (!m_subMenus.empty())
        m_subMenus.pop_back();
    m_items.clear();
    m_created = false;
    m_alignPending = false;
}

// Settles a pending alignment first, so the new entry has no part in a column requested before it
// came. The sub-menu is not owned here and has to outlive the entry.
bool CMSOfficeMenu::AppendItem(std::u16string_view text, UINT flags, UINT command, CMSOfficeMenu* subMenu) {
    AlignPendingShortcuts();
    auto item = std::make_unique<CMSOfficeMenuItem>();
    // The caller's flags are dropped here: a greyed entry with command 0 becomes a plain
    // separator.
    if (command == 0 && subMenu == nullptr)
        flags = MF_SEPARATOR | MF_OWNERDRAW;
    else
        flags |= MF_OWNERDRAW;
    if (subMenu != nullptr)
        flags |= MF_POPUP;
    item->m_text = text;
    item->m_flags = flags;
    item->m_command = command;
    item->m_subMenu = subMenu;
    m_items.push_back(std::move(item));
    m_created = true;
    return true;
}

bool CMSOfficeMenu::RemoveMenu(int position) {
    // A pending column is measured with the entry still there, as when the menu was aligned.
    if (GetItem(position) == nullptr)
        return false;
    m_items.erase(m_items.begin() + position);
    return true;
}

// The position counts within the returned menu, not within the one asked. Searching for 0 finds
// the first separator, since separators store command 0.
bool CMSOfficeMenu::FindCommand(UINT command, CMSOfficeMenu*& menu, int& position) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CMSOfficeMenuItem& item = *m_items[i];
        if (item.m_subMenu != nullptr) {
            if (item.m_subMenu->FindCommand(command, menu, position))
                return true;
        } else if (item.m_command == command) {
            menu = this;
            position = static_cast<int>(i);
            return true;
        }
    }
    // Also clears what a failed search in a sub-menu left behind.
    menu = nullptr;
    position = -1;
    return false;
}

// A command that is not found or an icon that does not load is skipped, and the remaining pairs
// are still handled. A later pair for the same command replaces the picture.
void CMSOfficeMenu::SetCommandIcons(const std::vector<std::pair<UINT, UINT>>& commandIcons) {
    for (const auto& [command, iconId] : commandIcons) {
        CMSOfficeMenu* menu = nullptr;
        int position = -1;
        if (!FindCommand(command, menu, position))
            continue;
        HICON icon = LoadIconResource(iconId, 16);
        if (icon == nullptr)
            continue;
        CMSOfficeMenuItem& item = *menu->m_items[size_t(position)];
        if (item.m_imageList == nullptr) {
            item.m_imageList = std::make_unique<CImageList>();
            item.m_imageList->Create(16, 16, 0xFF, 1, 1);
        } else {
            // -1 removes all images, so the list holds one picture at a time.
            item.m_imageList->Remove(-1);
        }
        item.m_picture = item.m_imageList->Add(icon);
        // The image list keeps its own copy of the picture, so the loaded icon is destroyed here.
        DestroyIcon(icon);
    }
}

// Looks through the sub-menus only, not the menu's own entries. The first entry with the command
// decides, even if it has no picture.
HICON CMSOfficeMenu::GetCommandIcon(UINT command) const {
    for (const auto& sub : m_subMenus)
        for (const auto& item : sub->m_items)
            if (item->m_command == command) {
                if (item->m_imageList != nullptr && item->m_picture >= 0)
                    return ImageList_GetIcon(*item->m_imageList, item->m_picture, ILD_NORMAL);
                return nullptr;
            }
    return nullptr;
}

void CMSOfficeMenu::AlignShortcutColumn() {
    m_alignPending = true;
}

// Const because reading an entry can trigger it, yet it rewrites the texts: the entries are
// reached through pointers and the flag is mutable.
void CMSOfficeMenu::AlignPendingShortcuts() const {
    if (!m_alignPending)
        return;
    m_alignPending = false;
    // Only entries with a shortcut change: a menu without one needs no font.
    if (std::none_of(m_items.begin(), m_items.end(),
                     [](const auto& item) { return item->m_text.find(u'\t') != std::u16string::npos; }))
        return;
    CScreenDC dc;
    CFont* previous = nullptr;
    SelectSharedMenuFont(&dc, previous);
    // The target is the widest label plus one blank, counting entries without a shortcut too. With
    // labels of 40 and 70 pixels and a blank of 4, it is 74: the first gets nine blanks (76), the
    // second one (74), so the columns agree to within a blank.
    int widest = 0;
    for (const auto& item : m_items)
        widest = std::max(widest, int(dc.GetTextExtent(Label(item->m_text) + u" ").cx));
    for (const auto& item : m_items) {
        const size_t tab = item->m_text.find(u'\t');
        if (tab == std::u16string::npos)
            continue;
        std::u16string label = item->m_text.substr(0, tab);
        int width = dc.GetTextExtent(label).cx;
        while (width < widest) {
            label.push_back(u' ');
            const int wider = dc.GetTextExtent(label).cx;
            if (wider <= width)
                break; // a font whose blank has no width would never get there
            width = wider;
        }
        item->m_text = label + item->m_text.substr(tab);
    }
    dc.SelectObject(previous);
}

// Can be called again after shortcuts change: "Open   " with a tab and F3 is first cut back to
// "Open", then gets its new shortcut, or none if the table has none. The menu's own entries are
// not touched.
void CMSOfficeMenu::AppendShortcutTexts(IControlsHost& table) {
    for (const auto& sub : m_subMenus) {
        for (const auto& item : sub->m_items) {
            const size_t tab = item->m_text.find(u'\t');
            if (tab != std::u16string::npos && tab > 0) {
                // The padding the last alignment added goes with the old shortcut, so a refresh keeps the column.
                size_t end = tab;
                while (end > 0 && item->m_text[end - 1] == u' ')
                    --end;
                item->m_text.resize(end);
            }
            CString shortcut;
            if (table.GetShortcutText(item->m_command, shortcut))
                item->m_text = Label(item->m_text) + u"\t" + platform::Cp1251ToUtf16(shortcut);
        }
        // Only requested here; the widths are measured when the sub-menu is next read or changed.
        sub->AlignShortcutColumn();
    }
}

CMSOfficeMenuItem* CMSOfficeMenu::GetItem(int position) {
    AlignPendingShortcuts();
    return Entry(position);
}

const CMSOfficeMenuItem* CMSOfficeMenu::GetItem(int position) const {
    AlignPendingShortcuts();
    return Entry(position);
}

// Null for a position outside the menu, which the callers test.
CMSOfficeMenuItem* CMSOfficeMenu::Entry(int position) const {
    return position >= 0 && position < GetMenuItemCount() ? m_items[size_t(position)].get() : nullptr;
}

// 0 can mean a separator or a position that does not exist.
UINT CMSOfficeMenu::GetMenuItemID(int position) const {
    const CMSOfficeMenuItem* item = Entry(position);
    if (item == nullptr)
        return 0;
    return item->m_subMenu != nullptr ? UINT(-1) : item->m_command;
}

CMSOfficeMenu* CMSOfficeMenu::GetSubMenu(int position) const {
    const CMSOfficeMenuItem* item = Entry(position);
    return item != nullptr ? item->m_subMenu : nullptr;
}

// Sets or clears just the bits in mask and ignores a missing position. It goes through Entry, so
// changing a state does not measure any text.
void CMSOfficeMenu::SetItemState(int position, UINT mask, bool on) {
    if (CMSOfficeMenuItem* item = Entry(position))
        item->m_flags = on ? (item->m_flags | mask) : (item->m_flags & ~mask);
}

std::vector<BYTE> BuildMenuTemplate(UINT menuId) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return {};
    const auto menu = library->Menu(menuId);
    if (!menu || menu->empty())
        return {};
    std::vector<BYTE> out;
    // Version 0 and offset 0. A menu with the one entry "A" of id 5 gives the bytes 00 00 00 00,
    // 80 00, 05 00, 41 00, 00 00.
    PutWord(out, 0);
    PutWord(out, 0);
    PutItems(out, *menu);
    return out;
}

void ClearMenuColorItems() {
    g_menuColors.clear();
}

// Gives out the table itself, so changes take effect in the next lookup and are stored only by
// SaveMenuColorItems.
std::vector<std::pair<int32_t, COLORREF>>& GetMenuColorItems() {
    return g_menuColors;
}

bool SaveMenuColorItems() {
    // Has to match what the writer below produces: 4 bytes for the count and 8 for each pair, so
    // three pairs take 28.
    const uint32_t size = 4 + 8 * static_cast<uint32_t>(g_menuColors.size());
    return SaveRecordBlob(kMenuColorValue, EBlobForm::Plain, size, [](CMemoryStream& out) {
        if (!out.WriteDword(static_cast<uint32_t>(g_menuColors.size())))
            return false;
        for (const auto& [command, color] : g_menuColors)
            if (!out.WriteDword(command) || !out.WriteDword(color))
                return false;
        return true;
    });
}

bool LoadMenuColorItems() {
    return LoadRecordBlob(
        kMenuColorValue, EBlobForm::Plain,
        [](CMemoryStream& in) {
            g_menuColors.clear();
            uint32_t n = 0;
            if (!in.ReadDword(n))
                return false;
            for (uint32_t i = 0; i < n; ++i) {
                int32_t command = 0;
                COLORREF color = 0;
                // A record that ends early makes the load fail, but the pairs read up to then stay
                // in the table.
                if (!in.ReadDword(command) || !in.ReadDword(color))
                    return false;
                g_menuColors.emplace_back(command, color);
            }
            return true;
        },
        [] {});
}

COLORREF FindMenuColorItem(UINT command) {
    // The id is stored signed and compared as unsigned. A stored black cannot be told from a
    // missing command.
    for (const auto& [id, color] : g_menuColors)
        if (static_cast<UINT>(id) == command)
            return color;
    return 0;
}

// Adding a command twice does no harm to the lookup.
void AddCheckBoxCommand(UINT command) {
    g_checkBoxCommands.push_back(command);
}

bool IsCheckBoxCommand(UINT command) {
    return std::find(g_checkBoxCommands.begin(), g_checkBoxCommands.end(), command) != g_checkBoxCommands.end();
}

void ClearCheckBoxCommands() {
    g_checkBoxCommands.clear();
}

int GetMenuSystemKind() {
    return 3;
}

// True for the fixed kind 3, so the check boxes are painted with their edges.
bool IsNewShell() {
    const int kind = GetMenuSystemKind();
    return kind == 1 || kind == 3;
}
