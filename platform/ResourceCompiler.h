#pragma once
// Turns a resource folder (see ResourceFormat.h for its files) into the C++ source of a resource library.
// Runs at build time in the resgen tool; every fault in a source is an error that fails the build.

#include "platform/ResourceFormat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CompiledResource {
    ResourceKind kind;
    uint16_t id;
    uint32_t variant;
    std::string bytes;
    std::string origin; // file and line, for messages about duplicates
};

class CResourceCompiler {
public:
    // The string table: "id<TAB>text" per line, optionally "<TAB># comment" after the text ("# ours" marks
    // our own texts). Ids are decimal or 0x-hex, 0..65535; texts are UTF-8 with \n, \t and \\ escapes and
    // must be representable in cp1251. Blank lines and lines starting with '#' are skipped.
    bool AddStrings(std::string_view source, const std::string& fileName);
    // The text tables; their forms are in ResourceFormat.h.
    bool AddMenus(std::string_view source, const std::string& fileName);
    bool AddAccelerators(std::string_view source, const std::string& fileName);
    bool AddToolbars(std::string_view source, const std::string& fileName);
    bool AddDialogs(std::string_view source, const std::string& fileName);
    // One file of a file kind, named as ResourceFormat.h lists (the name relative to its kind's folder).
    bool AddFile(ResourceKind kind, const std::string& name, std::string bytes);
    // Everything a resource folder holds; unknown entries are errors, so a misnamed file is never ignored.
    bool AddFolder(const std::filesystem::path& folder);

    const std::vector<std::string>& Errors() const { return m_errors; }
    const std::vector<CompiledResource>& Resources() const { return m_resources; }

    // The library's source; call only when Errors() is empty.
    std::string EmitSource() const;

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
    bool Add(CompiledResource resource);
    bool Fail(const std::string& where, const std::string& message);

    std::vector<CompiledResource> m_resources;
    std::vector<std::string> m_errors;
};

} // namespace platform
