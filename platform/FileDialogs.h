#pragma once
// The headless half of the common file and folder dialogs: the programs' filter strings, the default extension
// and the paths handed back to the programs, which keep them in cp1251.

#include "platform/WinTypes.h"

#include <optional>
#include <string_view>
#include <vector>

// File dialog flags the programs pass.
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_ENABLETEMPLATE = 0x40;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_EXPLORER = 0x80000;
constexpr DWORD OFN_ENABLESIZING = 0x800000;

namespace platform {

struct FileFilter {
    CString description;
    std::vector<CString> patterns; // "*.bpl", "*.*"

    bool operator==(const FileFilter&) const = default;
};

// "Text (*.a;*.b)|*.a;*.b|All (*.*)|*.*||": description and pattern list in turns, patterns parted by ';'
// (blanks around them dropped). The list ends at an empty description ("||" or a trailing '|'); a description
// without patterns is left out.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// The last component of a path.
CString PathFileName(std::string_view path);

// A name without extension gets the default one (given with or without its dot); others stay as they are.
CString AddDefaultExtension(std::string_view path, std::string_view defaultExtension);

// A path from the file system (UTF-8) as the programs keep it; empty when a character has no cp1251 byte, so
// the name is refused instead of being changed.
std::optional<CString> ProgramPath(std::string_view utf8Path);

} // namespace platform
