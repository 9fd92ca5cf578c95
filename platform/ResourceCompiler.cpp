/*
 * Turns a resource folder into C++ source that embeds it. Text tables and picture files are parsed
 * into records of kind, id, variant and packed bytes, which are then written as one data block
 * with a sorted entry table. AddFolder walks the folder and picks a reader for each entry; the
 * readers pass resources through Add and symbolic names through Name, while Fail collects messages
 * so that one run reports many errors. The Emit methods and UnnamedCommands read what was
 * gathered, so they belong after the adding. The free functions at the end turn the names into
 * headers of id constants.
 */
#include "platform/ResourceCompiler.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Decimal or 0x-hex, the whole text, 0..65535.
bool ParseId(std::string_view text, uint16_t& id) {
    // The prefix counts only when digits can follow it: "0x1F" gives 31, while a bare "0x" stays
    // decimal, stops at the x and is refused.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars takes no sign or leading blank and tells where it stopped, so "-5" and "12a" both
    // fail. Parsing into a wider type lets 65536 be caught here instead of wrapping to 0.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return false;
    id = static_cast<uint16_t>(value);
    return true;
}

// Tabs and line ends separate fields and lines in the sources, so a text has to spell them as
// escapes. Stops at the first bad escape, with out holding the part read so far.
bool Unescape(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            error = "a backslash ends the text";
            return false;
        }
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            error = std::string("unknown escape \\") + text[i];
            return false;
        }
    }
    return true;
}

// The parts are views into text, which must outlive them. Even an empty text gives one part, so
// the first field of a line can be read unchecked; neighbouring separators give an empty part
// between them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the last character so that the part after the final separator is stored
    // too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The high byte comes first: 00 00 01 00 gives 256. The caller makes sure that four bytes stand at
// this offset.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// Width and height from a PNG's header chunk.
bool PngSize(std::string_view bytes, uint32_t& width, uint32_t& height) {
    // A PNG has 8 signature bytes, the first chunk's 4-byte length and 4-byte type, then width at
    // offset 16 and height at 20, so 24 bytes are the least that hold both.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR")
        return false;
    width = BigEndian32(bytes, 16);
    height = BigEndian32(bytes, 20);
    return width > 0 && height > 0;
}

// "12_34_5" into numbers; false unless exactly `count` numbers.
bool ParseNumbers(std::string_view stem, size_t count, std::vector<uint32_t>& numbers) {
    numbers.clear();
    for (std::string_view part : Split(stem, '_')) {
        uint32_t v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // An empty part fails too, so "", "12_" and "1__2" are refused.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
            return false;
        numbers.push_back(v);
    }
    return numbers.size() == count;
}

struct FolderKind {
    const char* folder;
    ResourceKind kind;
};
constexpr FolderKind kFolderKinds[] = {{"icons", ResourceKind::Icon},
                                       {"bitmaps", ResourceKind::Bitmap},
                                       {"cursors", ResourceKind::Cursor},
                                       {"rcdata", ResourceKind::RcData}};

// An upper-case letter, then upper-case letters, digits and '_': a name that reads as an id wherever it stands.
bool IsName(std::string_view text) {
    if (text.empty() || text.size() > 100 || text[0] < 'A' || text[0] > 'Z')
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The default stands for RcData: AddFile has already refused kinds without a file form when it
// asks.
NameGroup FileGroup(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Icon:
        return NameGroup::Icon;
    case ResourceKind::Bitmap:
        return NameGroup::Bitmap;
    case ResourceKind::Cursor:
        return NameGroup::Cursor;
    default:
        return NameGroup::Data;
    }
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    // Copying an empty file sets the fail state of s, not of in. Success is judged by in, so an
    // empty file counts as read and yields no bytes.
    s << in.rdbuf();
    bytes = s.str();
    return !in.bad();
}

} // namespace

// Returns false so that a caller can record the message and fail in one statement.
bool CResourceCompiler::Fail(const std::string& where, const std::string& message) {
    m_errors.push_back(where + ": " + message);
    return false;
}

// Kind, id and variant together identify a resource: one icon id may come in several sizes, while
// a second string 100 is refused and dropped.
bool CResourceCompiler::Add(CompiledResource resource) {
    for (const auto& r : m_resources) {
        if (r.kind == resource.kind && r.id == resource.id && r.variant == resource.variant) {
            return Fail(resource.origin,
                        "duplicate id " + std::to_string(resource.id) + " (first at " + r.origin + ")");
        }
    }
    m_resources.push_back(std::move(resource));
    return true;
}

// The fields of the lines are views into source, which must stay alive while the lines are used.
std::vector<CResourceCompiler::Line> CResourceCompiler::Lines(std::string_view source, const std::string& fileName) {
    std::vector<Line> lines;
    int number = 0;
    for (std::string_view text : Split(source, '\n')) {
        // Counted before blank and comment lines are skipped, so reported places match the file's
        // own numbering.
        ++number;
        // Has to precede the blank-line test: in a file with CRLF ends an empty line is a lone \r.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // For a line of tabs alone, min turns npos into the full length and leaves the text empty.
        // "\t\tITEM\t5\tOpen" has depth 2 and the fields ITEM, 5 and Open.
        const size_t depth = std::min(text.find_first_not_of('\t'), text.size());
        text.remove_prefix(depth);
        if (text.empty() || text[0] == '#')
            continue;
        lines.push_back({fileName + ":" + std::to_string(number), depth, Split(text, '\t')});
    }
    return lines;
}

// Accepts exactly this many fields, or one more if the last starts with #, which is then removed.
// Otherwise the line stays as it was, so a caller can try another count after a failure.
bool CResourceCompiler::DropComment(Line& line, size_t fields) {
    if (line.fields.size() == fields + 1 && !line.fields.back().empty() && line.fields.back()[0] == '#')
        line.fields.pop_back();
    return line.fields.size() == fields;
}

// Resolves escapes first, then checks the text and converts it from UTF-8, so the limits apply to
// the real characters and not to their spelling.
bool CResourceCompiler::Text(const std::string& where, std::string_view field, std::string& cp1251) {
    std::string text, error;
    size_t badOffset = 0;
    if (!Unescape(field, text, error))
        return Fail(where, error);
    if (text.empty())
        return Fail(where, "empty text");
    // Limits the UTF-8 bytes. cp1251 takes one byte per character, so the converted text is no
    // longer than this and its length fits the 16 bits PutText writes.
    if (text.size() > 0xFFFF)
        return Fail(where, "text too long");
    if (!Utf8ToCp1251Strict(text, cp1251, &badOffset))
        return Fail(where, "not cp1251 text near \"" + text.substr(badOffset, 8) + "\"");
    return true;
}

bool CResourceCompiler::Id(const std::string& where, std::string_view field, uint16_t& id) {
    return ParseId(field, id) || Fail(where, "bad id \"" + std::string(field) + "\"");
}

// Reads "100" or "100 NAME" and records the name for the id. The cut is at the first blank, so a
// further blank lands in the name, where IsName refuses it.
bool CResourceCompiler::NamedId(const std::string& where, std::string_view field, uint16_t& id, NameGroup group,
                                uint32_t scope) {
    const size_t blank = field.find(' ');
    if (blank == std::string_view::npos)
        return Id(where, field, id);
    if (!ParseId(field.substr(0, blank), id))
        return Fail(where, "bad id \"" + std::string(field) + "\"");
    return Name(where, field.substr(blank + 1), id, group, scope);
}

// Keeps two rules: a name stands for one id across all groups, and an id has at most one name
// within a group and scope. For controls the scope is the dialog's id, so control 1001 may be
// named differently in two dialogs.
bool CResourceCompiler::Name(const std::string& where, std::string_view name, uint16_t id, NameGroup group,
                             uint32_t scope) {
    if (!IsName(name)) {
        return Fail(where, "bad name \"" + std::string(name) +
                               "\": an upper-case letter, then upper-case letters, digits and _");
    }
    bool known = false;
    for (const ResourceName& n : m_names) {
        if (n.name == name && n.id != id) {
            return Fail(where, "name " + n.name + " given to id " + std::to_string(id) + ", first given to id " +
                                   std::to_string(n.id) + " at " + n.origin);
        }
        const bool same = n.group == group && n.scope == scope && n.id == id;
        if (same && n.name != name) {
            return Fail(where, "id " + std::to_string(id) + " named " + std::string(name) + ", first named " + n.name +
                                   " at " + n.origin);
        }
        known = known || (same && n.name == name);
    }
    // A repeat in the same group and scope is stored once. The same name and id in another group,
    // say a menu and an icon, gets a record of its own.
    if (!known)
        m_names.push_back({std::string(name), id, group, scope, where});
    return true;
}

// A bad line does not stop the loop, so one call reports the errors of the whole file.
bool CResourceCompiler::AddStrings(std::string_view source, const std::string& fileName) {
    bool ok = true;
    for (Line& line : Lines(source, fileName)) {
        uint16_t id = 0;
        std::string text;
        if (line.depth > 0) {
            ok = Fail(line.where, "a string line starts with its id");
        } else if (line.fields.size() < 2 || line.fields.size() > 3) {
            ok = Fail(line.where, "expected id, tab, text and an optional tab and # comment");
        } else if (!DropComment(line, 2)) {
            ok = Fail(line.where, "text after the second tab must be a # comment");
        } else if (NamedId(line.where, line.fields[0], id, NameGroup::String) &&
                   Text(line.where, line.fields[1], text)) {
            // Add stands before ok on purpose of order: the other way round, one earlier error
            // would skip adding the later strings and checking them for duplicates.
            ok = Add({ResourceKind::String, id, 0, std::move(text), line.where}) && ok;
        } else {
            ok = false;
        }
    }
    return ok;
}

namespace {

// Low byte first, whatever the machine's own order: 0x0102 becomes 02 01. Higher bits are dropped.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// A 16-bit length, then the bytes without a closing zero: "Hi" becomes 02 00 48 69.
void PutText(std::string& out, const std::string& text) {
    Put16(out, static_cast<unsigned>(text.size()));
    out += text;
}

struct MenuNode {
    MenuItemType type = MenuItemType::Separator;
    uint16_t id = 0;
    uint16_t flags = 0;
    std::string text;
    std::vector<MenuNode> items;
};

// Writes a 16-bit count, then type byte, id, flags and text per item; a pop-up is followed at once
// by its own list in the same form. A separator takes 7 bytes: 1 for the type and 2 each for id,
// flags and the zero text length.
void PutMenu(std::string& out, const std::vector<MenuNode>& items) {
    Put16(out, static_cast<unsigned>(items.size()));
    for (const MenuNode& item : items) {
        out += static_cast<char>(item.type);
        Put16(out, item.id);
        Put16(out, item.flags);
        PutText(out, item.text);
        if (item.type == MenuItemType::Popup)
            PutMenu(out, item.items);
    }
}

struct KeyName {
    const char* name;
    uint16_t key;
};
constexpr KeyName kKeyNames[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},   {"Enter", 0x0D}, {"Esc", 0x1B},  {"Space", 0x20},
    {"PgUp", 0x21},      {"PgDn", 0x22},  {"End", 0x23},   {"Home", 0x24}, {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27}, {"Down", 0x28},  {"Ins", 0x2D},  {"Del", 0x2E},
    {"Num+", 0x6B},      {"Num-", 0x6D},  {"Num*", 0x6A},  {"Num/", 0x6F},
};

// "Ctrl+Shift+F5", "Alt+X", "Del": modifiers, then one key (a letter, a digit, F1..F24 or a name above).
bool ParseKeys(std::string_view text, uint8_t& virt, uint16_t& key) {
    virt = kAccelVirtKey;
    for (;;) {
        // A plus is cut off only together with a known modifier before it. "Ctrl+Num+" loses
        // "Ctrl+"; then "Num" is no modifier, so the loop ends and "Num+" reaches the name table
        // whole.
        const size_t plus = text.find('+', 1);
        if (plus == std::string_view::npos)
            break;
        const std::string_view modifier = text.substr(0, plus);
        if (modifier == "Ctrl")
            virt |= kAccelControl;
        else if (modifier == "Shift")
            virt |= kAccelShift;
        else if (modifier == "Alt")
            virt |= kAccelAlt;
        else
            break;
        text.remove_prefix(plus + 1);
    }
    // Letters and digits stand for their character codes, so "X" gives 0x58. A lone "F" is taken
    // here as the letter.
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        key = static_cast<uint16_t>(text[0]);
        return true;
    }
    // Stays 0 if the number overflows, and the lower bound below then refuses it. F1 gives 0x70
    // and F24 gives 0x87.
    unsigned f = 0;
    if (text.size() >= 2 && text[0] == 'F' &&
        std::from_chars(text.data() + 1, text.data() + text.size(), f).ptr == text.data() + text.size() && f >= 1 &&
        f <= 24) {
        key = static_cast<uint16_t>(0x6F + f);
        return true;
    }
    for (const KeyName& k : kKeyNames) {
        if (text == k.name) {
            key = k.key;
            return true;
        }
    }
    return false;
}

} // namespace

// MENU <id> at the left edge, then its items one tab deeper than their pop-up:
// POPUP <text> [flags], ITEM <id> <text> [flags], SEPARATOR; flags are CHECKED and GRAYED.
bool CResourceCompiler::AddMenus(std::string_view source, const std::string& fileName) {
    bool ok = true;
    std::vector<MenuNode> root;
    uint16_t menuId = 0;
    std::string menuWhere;
    std::vector<std::vector<MenuNode>*> open; // open[d] receives the items at depth d + 1
    // Stores the menu gathered so far, if its header was good, and empties the tree for the next
    // one. The list open points into root, so the two are reset together.
    const auto finish = [&] {
        if (!menuWhere.empty()) {
            std::string bytes;
            PutMenu(bytes, root);
            ok = Add({ResourceKind::Menu, menuId, 0, std::move(bytes), menuWhere}) && ok;
        }
        root.clear();
        open.assign(1, &root);
    };
    open.assign(1, &root);
    for (Line& line : Lines(source, fileName)) {
        const std::string_view keyword = line.fields[0];
        if (line.depth == 0) {
            // Has to run before the new header is read, which overwrites the id and place under
            // which the previous menu is stored.
            finish();
            // Stays empty if the header is bad, and the items below it are then reported as
            // standing outside a menu.
            menuWhere.clear();
            if (keyword != "MENU" || !DropComment(line, 2)) {
                ok = Fail(line.where, "expected MENU <id> at the left edge");
            } else if (NamedId(line.where, line.fields[1], menuId, NameGroup::Menu)) {
                menuWhere = line.where;
            } else {
                ok = false;
            }
            continue;
        }
        if (menuWhere.empty()) {
            ok = Fail(line.where, "an item outside a MENU");
            continue;
        }
        // The size of open is the deepest level that can take items: 1 straight after MENU, 2
        // after a pop-up at depth 1. A line may step back out several levels, but in by one, and
        // that directly below a pop-up.
        if (line.depth > open.size()) {
            ok = Fail(line.where, "indented deeper than a pop-up");
            continue;
        }
        // Closes the deeper pop-ups. This must precede the push_back below, which may move the
        // siblings in memory and leave pointers to their item lists dangling.
        open.resize(line.depth);
        MenuNode node;
        size_t textField = 0;
        // A fresh node is already a separator, and textField 0 skips the text and flag steps. The
        // next branches try the shorter form first, so that a comment after the text is dropped
        // and not read as flags.
        if (keyword == "SEPARATOR" && DropComment(line, 1)) {
        } else if (keyword == "POPUP" && (DropComment(line, 2) || DropComment(line, 3))) {
            node.type = MenuItemType::Popup;
            textField = 1;
        } else if (keyword == "ITEM" && (DropComment(line, 3) || DropComment(line, 4))) {
            if (!NamedId(line.where, line.fields[1], node.id, NameGroup::Command)) {
                ok = false;
                continue;
            }
            // Remembered for UnnamedCommands, which looks for a name after the sources are read.
            m_commandUses.emplace_back(node.id, line.where);
            node.type = MenuItemType::Item;
            textField = 2;
        } else {
            ok = Fail(line.where, "expected POPUP <text>, ITEM <id> <text> or SEPARATOR");
            continue;
        }
        if (textField && !Text(line.where, line.fields[textField], node.text)) {
            ok = false;
            continue;
        }
        // One more field stands after the text: POPUP has its text in field 1 and 3 fields with
        // flags, ITEM has it in field 2 and 4 fields.
        if (textField && line.fields.size() == textField + 2) {
            for (std::string_view flag : Split(line.fields[textField + 1], ' ')) {
                if (flag == "CHECKED")
                    node.flags |= kMenuChecked;
                else if (flag == "GRAYED")
                    node.flags |= kMenuGrayed;
                else if (!flag.empty())
                    ok = Fail(line.where, "unknown flag \"" + std::string(flag) + "\"");
            }
        }
        // After the cut to this line's depth, the last element is the list that the line belongs
        // to.
        std::vector<MenuNode>& parent = *open.back();
        parent.push_back(std::move(node));
        // The pointer is taken from the node's place in the list, since the local node has been
        // moved from.
        if (parent.back().type == MenuItemType::Popup)
            open.push_back(&parent.back().items);
    }
    // The last menu has no MENU line after it to store it.
    finish();
    return ok;
}

// <table id> <keys> <command id>, one line per key; the lines of one table form it in their order.
bool CResourceCompiler::AddAccelerators(std::string_view source, const std::string& fileName) {
    bool ok = true;
    // Records are gathered until the file ends, so the lines of one table may stand apart from
    // each other.
    std::map<uint16_t, std::pair<std::string, std::string>> tables; // id -> (first place, records)
    for (Line& line : Lines(source, fileName)) {
        uint16_t table = 0, command = 0, key = 0;
        uint8_t virt = 0;
        if (line.depth > 0 || !DropComment(line, 3)) {
            ok = Fail(line.where, "expected table id, keys and command id");
        } else if (!NamedId(line.where, line.fields[0], table, NameGroup::Accelerator) ||
                   !NamedId(line.where, line.fields[2], command, NameGroup::Command)) {
            ok = false;
        } else if (!ParseKeys(line.fields[1], virt, key)) {
            ok = Fail(line.where, "bad keys \"" + std::string(line.fields[1]) + "\"");
        } else {
            m_commandUses.emplace_back(command, line.where);
            auto& [where, records] = tables[table];
            if (where.empty())
                where = line.where;
            // A record has 6 bytes: flags, a zero, then key and command, low byte first. The
            // command is not compared, so Ctrl+A twice in a table is an error even for one
            // command, while Ctrl+A and Ctrl+Shift+A may stand together.
            for (size_t at = 0; at < records.size(); at += 6) {
                if (static_cast<uint8_t>(records[at]) == virt &&
                    (static_cast<uint8_t>(records[at + 2]) | (static_cast<uint8_t>(records[at + 3]) << 8)) == key)
                    ok = Fail(line.where, "keys used twice in table " + std::to_string(table));
            }
            records += static_cast<char>(virt);
            records += '\0';
            Put16(records, key);
            Put16(records, command);
        }
    }
    for (auto& [id, table] : tables)
        ok = Add({ResourceKind::Accelerator, id, 0, std::move(table.second), table.first}) && ok;
    return ok;
}

// <id> <width>x<height> <command ids, blank-separated, "|" for a separator>
bool CResourceCompiler::AddToolbars(std::string_view source, const std::string& fileName) {
    bool ok = true;
    for (Line& line : Lines(source, fileName)) {
        uint16_t id = 0;
        std::vector<uint32_t> size;
        if (line.depth > 0 || !DropComment(line, 3)) {
            ok = Fail(line.where, "expected id, button size and buttons");
            continue;
        }
        // "16x15" becomes "16_15", which ParseNumbers can read as two numbers.
        std::string width(line.fields[1]);
        std::replace(width.begin(), width.end(), 'x', '_');
        if (!NamedId(line.where, line.fields[0], id, NameGroup::Toolbar)) {
            ok = false;
        } else if (!ParseNumbers(width, 2, size) || size[0] == 0 || size[1] == 0 || size[0] > 256 || size[1] > 256) {
            ok = Fail(line.where, "bad button size \"" + std::string(line.fields[1]) + "\"");
        } else {
            std::string buttons;
            unsigned count = 0;
            bool good = true;
            for (std::string_view button : Split(line.fields[2], ' ')) {
                uint16_t command = 0;
                if (button.empty())
                    continue;
                // A separator is stored as command 0, which is why a written 0 is refused below.
                // Ids are read without names here, because the blank before a name already
                // separates buttons.
                if (button == "|")
                    command = 0;
                else if (!Id(line.where, button, command))
                    good = false;
                else if (command == 0)
                    good = Fail(line.where, "command id 0 stands for a separator; write |");
                else
                    m_commandUses.emplace_back(command, line.where);
                Put16(buttons, command);
                ++count;
            }
            // A bad button did not end the loop, so that the others were checked too; the toolbar
            // is now dropped whole.
            if (!good) {
                ok = false;
                continue;
            }
            // The layout is width, height, count, then a 16-bit command per button: 16x15 with
            // "100 | 101" gives 16, 15, 3, 100, 0, 101.
            std::string bytes;
            Put16(bytes, size[0]);
            Put16(bytes, size[1]);
            Put16(bytes, count);
            ok = Add({ResourceKind::Toolbar, id, 0, bytes + buttons, line.where}) && ok;
        }
    }
    return ok;
}

// <dialog id> <CAPTION or control id> <text>; the lines of one dialog form its texts.
bool CResourceCompiler::AddDialogs(std::string_view source, const std::string& fileName) {
    bool ok = true;
    // Collects one dialog's texts while its lines are read. The map puts the controls in ascending
    // id order, whatever the order of the lines.
    struct Dialog {
        std::string where;
        std::string caption;
        std::map<uint16_t, std::string> controls;
    };
    std::map<uint16_t, Dialog> dialogs;
    for (Line& line : Lines(source, fileName)) {
        uint16_t id = 0, control = 0;
        std::string text;
        // Looked at before DropComment has checked the number of fields, hence the size test.
        const bool caption = line.fields.size() > 1 && line.fields[1] == "CAPTION";
        // The conditions depend on their order: the dialog id must be read before the control, as
        // it is the scope in which the control's name is recorded.
        if (line.depth > 0 || !DropComment(line, 3)) {
            ok = Fail(line.where, "expected dialog id, CAPTION or control id, and text");
        } else if (!NamedId(line.where, line.fields[0], id, NameGroup::Dialog) ||
                   (!caption && !NamedId(line.where, line.fields[1], control, NameGroup::Control, id)) ||
                   !Text(line.where, line.fields[2], text)) {
            ok = false;
        } else {
            Dialog& dialog = dialogs[id];
            if (dialog.where.empty())
                dialog.where = line.where;
            // Text refuses empty texts, so a filled caption means that a CAPTION line came
            // earlier.
            if (caption ? !dialog.caption.empty() : dialog.controls.count(control) > 0)
                ok = Fail(line.where, "a second text for the same control of dialog " + std::to_string(id));
            else if (caption)
                dialog.caption = std::move(text);
            else
                dialog.controls[control] = std::move(text);
        }
    }
    // The layout is the caption, a 16-bit count of controls, then id and text of each. Without a
    // CAPTION line the caption is written with length 0.
    for (auto& [id, dialog] : dialogs) {
        std::string bytes;
        PutText(bytes, dialog.caption);
        Put16(bytes, static_cast<unsigned>(dialog.controls.size()));
        for (const auto& [control, text] : dialog.controls) {
            Put16(bytes, control);
            PutText(bytes, text);
        }
        ok = Add({ResourceKind::Dialog, id, 0, std::move(bytes), dialog.where}) && ok;
    }
    return ok;
}

// The file name gives the id and the details of the kind, which are checked against the picture
// itself. A failure adds exactly one error, and AddFolder relies on that to extend the message.
bool CResourceCompiler::AddFile(ResourceKind kind, const std::string& name, std::string bytes) {
    const fs::path path(name);
    // Removes the last extension alone. "7.IDR_DATA.bin" leaves "7.IDR_DATA" and so has a name,
    // while "7.IDR_DATA" leaves "7" and its ending counts as an extension.
    std::string stem = path.stem().string();
    const bool png = path.extension() == ".png";
    std::string symbol; // "128_32.IDR_MAINFRAME.png": the name stands between the numbers and the extension
    if (const size_t dot = stem.find('.'); dot != std::string::npos) {
        symbol = stem.substr(dot + 1);
        stem.resize(dot);
    }
    std::vector<uint32_t> n;
    uint32_t width = 0, height = 0;
    CompiledResource r{kind, 0, 0, {}, name};
    switch (kind) {
    case ResourceKind::Icon:
        if (!png || !ParseNumbers(stem, 2, n))
            return Fail(name, "an icon is named <id>_<size>[.<NAME>].png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        if (width != n[1] || height != n[1])
            return Fail(name, "the picture is not " + std::to_string(n[1]) + " square");
        // The size is the variant, so 128_16.png and 128_32.png are two resources under id 128.
        r.variant = n[1];
        break;
    case ResourceKind::Bitmap:
        if (!png || !ParseNumbers(stem, 1, n))
            return Fail(name, "a bitmap is named <id>[.<NAME>].png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        break;
    case ResourceKind::Cursor:
        if (!png || !ParseNumbers(stem, 3, n))
            return Fail(name, "a cursor is named <id>_<x>_<y>[.<NAME>].png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        // The hot spot counts from 0, so 31 is the last valid column of a picture 32 wide. The
        // upper limit matches the two bytes stored for each coordinate.
        if (n[1] >= width || n[2] >= height || n[1] > 0xFFFF || n[2] > 0xFFFF)
            return Fail(name, "the hot spot lies outside the picture");
        // A cursor's data starts with the hot spot's x and y, low byte first.
        r.bytes = {static_cast<char>(n[1] & 0xFF), static_cast<char>(n[1] >> 8), static_cast<char>(n[2] & 0xFF),
                   static_cast<char>(n[2] >> 8)};
        break;
    case ResourceKind::RcData:
        if (!ParseNumbers(stem, 1, n))
            return Fail(name, "a data resource is named <id>[[.<NAME>].<extension>]");
        break;
    default:
        return Fail(name, "this kind has no file form");
    }
    if (n[0] > 0xFFFF)
        return Fail(name, "id above 65535");
    r.id = static_cast<uint16_t>(n[0]);
    // Appended, not assigned, since a cursor already holds its 4 hot spot bytes.
    r.bytes += bytes;
    if (r.bytes.size() > 0x7FFFFFFF)
        return Fail(name, "too large");
    if (!symbol.empty() && !Name(name, symbol, r.id, FileGroup(kind), 0))
        return false;
    return Add(std::move(r));
}

// <id NAME>, one command per line: names only, for commands that no menu item of the folder names.
bool CResourceCompiler::AddCommands(std::string_view source, const std::string& fileName) {
    bool ok = true;
    for (Line& line : Lines(source, fileName)) {
        uint16_t id = 0;
        // The blank test insists on a name, which NamedId alone would treat as optional.
        if (line.depth > 0 || !DropComment(line, 1) || line.fields[0].find(' ') == std::string_view::npos) {
            ok = Fail(line.where, "expected a command id and its name");
        } else if (!NamedId(line.where, line.fields[0], id, NameGroup::Command)) {
            ok = false;
        }
    }
    return ok;
}

// Belongs after the whole folder has been added, since a command may be used in one source and
// named in a later one. An unnamed command is listed once, at its first use.
std::vector<std::string> CResourceCompiler::UnnamedCommands() const {
    std::set<uint16_t> named;
    for (const ResourceName& n : m_names) {
        if (n.group == NameGroup::Command)
            named.insert(n.id);
    }
    std::vector<std::string> unnamed;
    std::set<uint16_t> told;
    for (const auto& [id, where] : m_commandUses) {
        if (!named.count(id) && told.insert(id).second)
            unnamed.push_back(where + ": command " + std::to_string(id) + " has no name");
    }
    return unnamed;
}

bool CResourceCompiler::AddFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Fail(folder.string(), "not a folder");
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(folder, ec))
        entries.push_back(e.path());
    // Directory order is unspecified. Sorting makes the order of errors, and which of two
    // duplicates counts as the first, repeatable.
    std::sort(entries.begin(), entries.end());
    bool ok = true;
    for (const auto& path : entries) {
        const std::string name = path.filename().string();
        std::string bytes;
        using Reader = bool (CResourceCompiler::*)(std::string_view, const std::string&);
        // The exact file name picks the reader, so a new text source needs a row here.
        static const std::pair<const char*, Reader> kTexts[] = {
            {"strings.txt", &CResourceCompiler::AddStrings},
            {"menus.txt", &CResourceCompiler::AddMenus},
            {"accelerators.txt", &CResourceCompiler::AddAccelerators},
            {"toolbars.txt", &CResourceCompiler::AddToolbars},
            {"dialogs.txt", &CResourceCompiler::AddDialogs},
            {"commands.txt", &CResourceCompiler::AddCommands}};
        const auto text =
            std::find_if(std::begin(kTexts), std::end(kTexts), [&](const auto& t) { return name == t.first; });
        if (text != std::end(kTexts)) {
            if (!ReadWholeFile(path, bytes)) {
                ok = Fail(path.string(), "cannot read");
            } else {
                ok = (this->*text->second)(bytes, path.string()) && ok;
            }
            continue;
        }
        const auto kind = std::find_if(std::begin(kFolderKinds), std::end(kFolderKinds),
                                       [&](const FolderKind& k) { return name == k.folder; });
        // An entry that is neither a known text file nor a known sub-folder is an error, so a
        // misspelt name does not pass in silence. A plain file called "icons" fails as well.
        if (kind == std::end(kFolderKinds) || !fs::is_directory(path, ec)) {
            ok = Fail(path.string(), "not a resource source");
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(path, ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (!ReadWholeFile(file, bytes)) {
                ok = Fail(file.string(), "cannot read");
            } else if (!AddFile(kind->kind, file.filename().string(), std::move(bytes))) {
                // AddFile reports the bare file name; this puts the sub-folder in front, as in
                // "icons/128_32.png: not a PNG picture".
                m_errors.back() = path.filename().string() + "/" + m_errors.back();
                ok = false;
            }
        }
    }
    if (ec)
        ok = Fail(folder.string(), ec.message());
    return ok;
}

namespace {

// Writes the data as an array in the source, or, above kBlobThreshold and with a blob to fill,
// into the blob, which the source pulls in from blobPath when assembled. Both forms define kData,
// so the entry table and directory that follow are the same.
std::string EmitLibrary(const std::vector<const CompiledResource*>& sorted, const std::string& entry, bool exported,
                        const std::string& blobPath, std::string* blob) {
    size_t total = 0;
    for (const auto* r : sorted)
        total += r->bytes.size();
    const bool useBlob = blob != nullptr && total > CResourceCompiler::kBlobThreshold;

    std::ostringstream out;
    out << "// Generated by resgen; edit the resource folder instead.\n"
           "#include \"platform/ResourceFormat.h\"\n\n";
    if (useBlob) {
        blob->clear();
        blob->reserve(total);
        // The blob must keep the order of the entry table, whose offsets are sums of the sizes
        // before.
        for (const auto* r : sorted)
            blob->append(r->bytes.begin(), r->bytes.end());
        // The path is read by the C++ compiler and then by the assembler, and each removes one
        // layer of backslashes. So a quote in it becomes \" in the first pass and \\\" in the
        // second.
        std::string quoted;
        for (char c : blobPath) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        std::string escaped;
        for (char c : quoted) {
            if (c == '"' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        const std::string symbol = entry + "_data";
        // Compiler caches see the source, not the blob: the blob's hash in the source makes a new blob a new source.
        uint64_t hash = 14695981039346656037ull;
        // This is 64-bit FNV-1a, with the product wrapping modulo 2^64. Unsigned bytes keep the
        // result the same whether or not char is signed.
        for (unsigned char c : *blob)
            hash = (hash ^ c) * 1099511628211ull;
        out << "[[maybe_unused]] static const unsigned long long kBlobHash = " << hash << "ull;\n";
        // .hidden keeps the symbol inside the binary it is linked into, and .popsection returns to
        // the section the compiler was writing, on which its further output depends.
        out << "asm(\".pushsection .rodata\\n.balign 16\\n.hidden " << symbol << "\\n"
            << symbol << ":\\n.incbin \\\"" << escaped << "\\\"\\n.popsection\\n\");\n"
            << "extern \"C\" const unsigned char " << symbol << "[];\n\nnamespace {\n\n"
            << "const unsigned char* const kData = " << symbol << ";\n\n";
    } else {
        out << "namespace {\n\nconst unsigned char kData[] = {";
        static const char* hex = "0123456789abcdef";
        size_t column = 0;
        for (const auto* r : sorted) {
            for (unsigned char c : r->bytes)
                out << (column++ % 24 == 0 ? "\n    " : " ") << "0x" << hex[c >> 4] << hex[c & 15] << ',';
        }
        // C++ has no arrays of length 0, so a filler byte is written; the directory still gives
        // the size as 0.
        if (total == 0)
            out << "0";
        out << "\n};\n\n";
    }

    if (!sorted.empty()) {
        out << "const platform::ResourceEntry kEntries[] = {\n";
        // Adds up the sizes in the order the data was laid out: resources of 10 and 4 bytes get
        // offsets 0 and 10.
        size_t offset = 0;
        for (const auto* r : sorted) {
            out << "    {" << static_cast<unsigned>(r->kind) << ", " << r->id << ", " << r->variant << ", " << offset
                << ", " << r->bytes.size() << "},\n";
            offset += r->bytes.size();
        }
        out << "};\n\n";
    }
    out << "const platform::ResourceDirectory kDirectory = {platform::kResourceMagic, platform::kResourceVersion, "
        << sorted.size() << ", " << total << ", " << (sorted.empty() ? "nullptr" : "kEntries") << ", kData};\n\n"
        << "} // namespace\n\n"
        << "extern \"C\" " << (exported ? "__attribute__((visibility(\"default\"))) " : "")
        << "const platform::ResourceDirectory* " << entry << "() {\n    return &kDirectory;\n}\n";
    return out.str();
}

} // namespace

// The pointers are valid while the vector is unchanged. Add lets no two resources share kind, id
// and variant, so the order is fully settled and the output does not depend on the order of
// adding.
static std::vector<const CompiledResource*> SortedResources(const std::vector<CompiledResource>& resources) {
    std::vector<const CompiledResource*> sorted;
    for (const auto& r : resources)
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](const CompiledResource* a, const CompiledResource* b) {
        return std::tuple(a->kind, a->id, a->variant) < std::tuple(b->kind, b->id, b->variant);
    });
    return sorted;
}

std::string CResourceCompiler::EmitSource() const {
    return EmitLibrary(SortedResources(m_resources), "StitchoraResourceDirectory", true, std::string(), nullptr);
}

// The blob comes back empty when the data went into the source. Otherwise its bytes have to stand
// at options.blobPath before the source is assembled.
std::string CResourceCompiler::EmitLinkedSource(const LinkedOptions& options, std::string& blob) const {
    blob.clear();
    return EmitLibrary(SortedResources(m_resources), options.entry, false, options.blobPath, &blob);
}

// A name used by several libraries goes to shared, the rest to own under their library's index.
// With X as 5 in libraries 0 and 2, shared gets the record of library 0 and own gets none. Both
// results are replaced, while errors is added to.
bool SplitSharedNames(const std::vector<std::vector<ResourceName>>& libraries, std::vector<ResourceName>& shared,
                      std::vector<std::vector<ResourceName>>& own, std::vector<std::string>& errors) {
    // Filled library by library, so the front record of a name comes from the lowest library that
    // has it. The pointers lead into libraries.
    std::map<std::string, std::vector<std::pair<size_t, const ResourceName*>>> uses; // name -> (library, record)
    for (size_t library = 0; library < libraries.size(); ++library) {
        for (const ResourceName& n : libraries[library])
            uses[n.name].push_back({library, &n});
    }
    shared.clear();
    own.assign(libraries.size(), {});
    bool ok = true;
    for (const auto& [name, records] : uses) {
        const auto [firstLibrary, first] = records.front();
        bool several = false;
        for (const auto& [library, record] : records) {
            several = several || library != firstLibrary;
            // A conflict makes the result false, but the name is still handed out below.
            if (record->id != first->id) {
                errors.push_back(record->origin + ": name " + name + " given to id " + std::to_string(record->id) +
                                 ", but to id " + std::to_string(first->id) + " at " + first->origin);
                ok = false;
            }
        }
        for (const auto& [library, record] : records) {
            // Records of later libraries are left out of shared, as they repeat the name.
            if (!several)
                own[library].push_back(*record);
            else if (library == firstLibrary)
                shared.push_back(*record);
        }
    }
    return ok;
}

std::string EmitIdsHeader(const std::string& about, const std::vector<ResourceName>& names,
                          const std::string& include) {
    // Indexed by the numeric value of NameGroup, so the titles must keep that enum's order and a
    // new group needs a title here.
    static const char* const kGroupTitles[] = {
        "Strings", "Menus",   "Commands", "Accelerator tables", "Toolbars", "Dialogs", "Controls of dialogs", "Icons",
        "Bitmaps", "Cursors", "Data"};
    std::vector<const ResourceName*> sorted;
    for (const auto& n : names)
        sorted.push_back(&n);
    std::sort(sorted.begin(), sorted.end(), [](const ResourceName* a, const ResourceName* b) {
        return std::tuple(a->group, a->id, a->name) < std::tuple(b->group, b->id, b->name);
    });

    std::ostringstream out;
    out << "// " << about << "\n// Generated by resgen; give names in the resource sources, not here.\n"
        << "#pragma once\n\n#include \"platform/WinTypes.h\"\n";
    if (!include.empty())
        out << "#include \"" << include << "\"\n";
    std::set<std::string> written;
    const char* title = nullptr;
    for (const ResourceName* n : sorted) {
        // A name recorded in several groups is defined once, under the first of them; a second
        // definition would not compile. The skip comes before the title, so a group with nothing
        // left to write gets no heading.
        if (!written.insert(n->name).second)
            continue;
        const char* groupTitle = kGroupTitles[static_cast<size_t>(n->group)];
        if (groupTitle != title) {
            out << "\n// " << groupTitle << "\n";
            title = groupTitle;
        }
        out << "inline constexpr UINT " << n->name << " = " << n->id << ";\n";
    }
    return out.str();
}

} // namespace platform
