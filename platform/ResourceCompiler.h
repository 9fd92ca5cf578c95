#pragma once
// Turns a resource folder (see ResourceFormat.h for its files) into the C++ source of a resource library.
// Runs at build time in the resgen tool; every fault in a source is an error that fails the build.

#include "platform/ResourceFormat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct CompiledResource {
    ResourceKind kind;
    uint16_t id;
    uint32_t variant;
    std::string bytes;
    std::string origin; // file and line, for messages about duplicates
};

// What an id numbers; a name is given within one of these.
enum class NameGroup { String, Menu, Command, Accelerator, Toolbar, Dialog, Control, Icon, Bitmap, Cursor, Data };

// A symbolic name a source gives to an id, for the generated header that code includes.
struct ResourceName {
    std::string name;
    uint16_t id;
    NameGroup group;
    uint32_t scope; // the dialog of a control id, else 0
    std::string origin;
};

class CResourceCompiler {
public:
    // The string table: "id<TAB>text" per line, optionally "<TAB># comment" after the text ("# ours" marks
    // our own texts). Ids are decimal or 0x-hex, 0..65535; texts are UTF-8 with \n, \t and \\ escapes and
    // must be representable in cp1251. Blank lines and lines starting with '#' are skipped.
    //
    // Wherever a source defines an id (a string, a menu and its items, an accelerator table and its commands,
    // a toolbar, a dialog and its controls) the id may be followed by a blank and its name: "130 IDS_DOWNLOAD_FOLDER".
    // Files put the name between their numbers and their extension: "icons/128_32.IDR_MAINFRAME.png". A name
    // is an upper-case letter followed by upper-case letters, digits and '_'. One name stands for one id; an
    // id (of one dialog, for controls) has at most one name within what it numbers.
    bool AddStrings(std::string_view source, const std::string& fileName);
    // The text tables; their forms are in ResourceFormat.h.
    bool AddMenus(std::string_view source, const std::string& fileName);
    bool AddAccelerators(std::string_view source, const std::string& fileName);
    bool AddToolbars(std::string_view source, const std::string& fileName);
    bool AddDialogs(std::string_view source, const std::string& fileName);
    // commands.txt: "id NAME" per line, naming the commands that no menu item names (toolbar buttons, commands
    // that code alone puts into a toolbar or menu).
    bool AddCommands(std::string_view source, const std::string& fileName);
    // One file of a file kind, named as ResourceFormat.h lists (the name relative to its kind's folder).
    bool AddFile(ResourceKind kind, const std::string& name, std::string bytes);
    // Everything a resource folder holds; unknown entries are errors, so a misnamed file is never ignored.
    bool AddFolder(const std::filesystem::path& folder);

    const std::vector<std::string>& Errors() const { return m_errors; }
    const std::vector<CompiledResource>& Resources() const { return m_resources; }
    const std::vector<ResourceName>& Names() const { return m_names; }
    // "file:line: command N has no name" for each command of a menu, toolbar or key table that no source names,
    // so code can reach every command by its name.
    std::vector<std::string> UnnamedCommands() const;

    // The library's source; call only when Errors() is empty.
    std::string EmitSource() const;

    // How a library linked into a program is emitted: its directory under an entry function of its own name,
    // not exported; with more data than kBlobThreshold, the data is a separate blob file that the source pulls
    // in with the assembler's .incbin (a long byte list would make the compiler slow and large).
    static constexpr size_t kBlobThreshold = size_t{1} << 20;
    struct LinkedOptions {
        std::string entry;    // the entry function's name
        std::string blobPath; // where the blob goes, as the assembler reads it
    };
    // The source, and in `blob` the data when it went to a blob file (empty otherwise).
    std::string EmitLinkedSource(const LinkedOptions& options, std::string& blob) const;

private:
    struct Line {
        std::string where;
        size_t depth; // leading tabs
        std::vector<std::string_view> fields;
    };
    static std::vector<Line> Lines(std::string_view source, const std::string& fileName);
    // Drops a trailing "# ..." field beyond `fields`; true when exactly `fields` remain.
    static bool DropComment(Line& line, size_t fields);
    bool Text(const std::string& where, std::string_view field, std::string& cp1251);
    bool Id(const std::string& where, std::string_view field, uint16_t& id);
    // An id that may carry its name ("id NAME"); the name is recorded under `group`.
    bool NamedId(const std::string& where, std::string_view field, uint16_t& id, NameGroup group, uint32_t scope = 0);
    bool Name(const std::string& where, std::string_view name, uint16_t id, NameGroup group, uint32_t scope);
    bool Add(CompiledResource resource);
    bool Fail(const std::string& where, const std::string& message);

    std::vector<CompiledResource> m_resources;
    std::vector<ResourceName> m_names;
    std::vector<std::pair<uint16_t, std::string>> m_commandUses; // command id, where a table uses it
    std::vector<std::string> m_errors;
};

// Splits the names of several libraries into the names more than one library gives (`shared`, which code
// common to their programs may use) and each library's own (`own`, one list per library). False, with the
// reasons in `errors`, when two libraries give one name to different ids.
bool SplitSharedNames(const std::vector<std::vector<ResourceName>>& libraries, std::vector<ResourceName>& shared,
                      std::vector<std::vector<ResourceName>>& own, std::vector<std::string>& errors);

// A C++ header with one constant per name, grouped by what the ids number; `include` (when not empty) is
// included first, `about` heads the file.
std::string EmitIdsHeader(const std::string& about, const std::vector<ResourceName>& names,
                          const std::string& include = {});

} // namespace platform
