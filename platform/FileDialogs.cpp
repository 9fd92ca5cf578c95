/*
 * Takes apart the texts that file dialogs work with: filter strings of '|'-separated pairs, file
 * names and extensions. The splitting helpers move a view along the text and copy only the pieces
 * that are kept.
 */
#include "platform/FileDialogs.h"

#include "platform/CodePage.h"
#include "platform/FileNames.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::vector<CString> SplitPatterns(std::string_view list) {
    std::vector<CString> patterns;
    while (true) {
        const size_t semicolon = list.find(';');
        // Without a semicolon the count is npos and substr takes the rest, so the last pattern
        // needs no terminator. Empty pieces, as in "*.a;;*.b", are skipped.
        const std::string_view pattern = Trim(list.substr(0, semicolon));
        if (!pattern.empty())
            patterns.emplace_back(pattern);
        if (semicolon == std::string_view::npos)
            return patterns;
        list.remove_prefix(semicolon + 1);
    }
}

// The next '|'-delimited field; the rest follows the bar.
std::string_view NextField(std::string_view& rest) {
    const size_t bar = rest.find('|');
    const std::string_view field = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return field;
}

// The dot of the name's extension, npos without one; the leading dot of a hidden file's name starts none.
size_t ExtensionDotOfName(std::string_view name) {
    const size_t dot = FindExtensionDot(name);
    return dot == FileNameStart(name) ? std::string_view::npos : dot;
}

} // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<FileFilter> filters;
    std::string_view rest = filter;
    while (!rest.empty()) {
        const std::string_view description = NextField(rest);
        // An empty description ends the list, which is how a closing "||" works: "Text|*.txt||"
        // gives one filter.
        if (description.empty())
            break;
        std::vector<CString> patterns = SplitPatterns(NextField(rest));
        // A description without patterns is dropped, but its pattern field has already been
        // consumed, so the pairs after it stay aligned.
        if (!patterns.empty())
            filters.push_back({CString(description), std::move(patterns)});
    }
    return filters;
}

CString PathFileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return CString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

CString AddDefaultExtension(std::string_view path, std::string_view defaultExtension) {
    if (!defaultExtension.empty() && defaultExtension.front() == '.')
        defaultExtension.remove_prefix(1);
    const CString name = PathFileName(path);
    const bool hasExtension = ExtensionDotOfName(name) != CString::npos;
    // "/d/notes" with "txt" or ".txt" becomes "/d/notes.txt"; a path ending in a slash has no name
    // and comes back unchanged.
    if (defaultExtension.empty() || name.empty() || hasExtension)
        return CString(path);
    return CString(path) + "." + CString(defaultExtension);
}

std::optional<CString> ProgramPath(std::string_view utf8Path) {
    CString path;
    // The strict form is needed because a '?' in place of a character would name a different file.
    if (!Utf8ToCp1251Strict(utf8Path, path))
        return std::nullopt;
    return path;
}

} // namespace platform
