/*
 * Sets up a LOGFONT's defaults and its face name.
 */
#include "foundation/LogFont.h"

#include <cstring>

CLogFont::CLogFont(const char* faceName, int height) : LOGFONT{} {
    lfCharSet = RUSSIAN_CHARSET;
    lfHeight = height;
    if (faceName != nullptr)
        SetFaceName(faceName);
}

void CLogFont::SetFaceName(const char* faceName) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    // The last byte is never copied over, so the zero from memset ends a long name.
    if (faceName != nullptr)
        std::strncpy(lfFaceName, faceName, sizeof lfFaceName - 1);
}
