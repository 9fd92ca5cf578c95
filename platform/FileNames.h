#pragma once
// The parts of a file name, in one place. Paths are cp1251 texts; both '/' and '\' separate folders (a name the
// program was given may carry either), so an extension is only ever taken from the last component: "a.b/c" has
// none. The extension is what follows the last dot of that component. Extensions compare without regard to
// letter case by cp1251's case rules, as the programs' own names do.

#include "platform/WinTypes.h"

#include <string_view>

namespace platform {

// Where the last component begins: after the last separator, 0 without one.
size_t FileNameStart(std::string_view path);
// The name after the last separator; the whole path when it has none.
CString GetFileName(const CString& path);
// The name without its extension.
CString GetFileTitle(const CString& path);
// The extension with its dot: "." for a name ending in a dot, "" for a name without a dot.
CString GetDottedExtension(const CString& path);
// Where the dot of that extension stands in the path; npos when the name has no dot.
size_t FindExtensionDot(std::string_view path);
// True when the path's extension equals `extension` (given with its dot) in any letter case.
bool HasExtension(std::string_view path, std::string_view extension);

} // namespace platform
