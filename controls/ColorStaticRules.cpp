/*
 * Builds the font description for coloured statics and decides by its prefix whether a link may be
 * opened.
 */
#include "controls/ColorStaticRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

LOGFONT MakeColorStaticFont(const CString& faceName, int height, bool bold, bool underline) {
    LOGFONT lf{};
    lf.lfCharSet = 204;
    // A face name too long for the field is cut, still with its terminating zero.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", faceName.c_str());
    lf.lfHeight = height;
    lf.lfWeight = bold ? 900 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    return lf;
}

bool IsOpenableLink(const CString& link) {
    CString lower(link);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const CString prefix(scheme);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}
