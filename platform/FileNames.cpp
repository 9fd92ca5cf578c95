/*
 * Splits paths by offset: FileNameStart finds the last component, FindExtensionDot accepts only a
 * dot inside it, and the other functions cut or compare there.
 */
#include "platform/FileNames.h"

#include "platform/CodePage.h"

namespace platform {

size_t FileNameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

CString GetFileName(const CString& path) {
    return path.substr(FileNameStart(path));
}

CString GetFileTitle(const CString& path) {
    const size_t start = FileNameStart(path);
    const size_t dot = FindExtensionDot(path);
    // The dot never lies before start, so the subtraction cannot wrap: "a/b.txt" gives start 2,
    // dot 3 and the title "b".
    return path.substr(start, dot == CString::npos ? CString::npos : dot - start);
}

CString GetDottedExtension(const CString& path) {
    const size_t dot = FindExtensionDot(path);
    return dot == CString::npos ? CString() : path.substr(dot);
}

size_t FindExtensionDot(std::string_view path) {
    const size_t dot = path.rfind('.');
    // A leading dot counts too: ".abc" has its dot at 0, so its title is empty.
    return dot != std::string_view::npos && dot >= FileNameStart(path) ? dot : std::string_view::npos;
}

bool HasExtension(std::string_view path, std::string_view extension) {
    const size_t dot = FindExtensionDot(path);
    // The npos test must come first, as substr would throw on npos.
    return dot != std::string_view::npos && Cp1251CompareNoCase(path.substr(dot), extension) == 0;
}

} // namespace platform
