#pragma once
// printf-style texts of any length for the PDF sections' option lists and page texts.

#include "platform/Resources.h"
#include "platform/WinTypes.h"

#include <cstdio>
#include <string>

template <class... Args> CString PdfFormat(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

// A string-table text of the PDF sections.
inline CString Str(UINT id) {
    return platform::LoadResourceString(id);
}
