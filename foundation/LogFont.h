#pragma once
// The program's font description: a LOGFONT with the Cyrillic character set chosen and one-line setters.

#include "platform/WinTypes.h"

class CLogFont : public LOGFONT {
public:
    // All fields 0 but the character set; a null face name leaves the name empty.
    explicit CLogFont(const char* faceName = nullptr, int height = 0);

    // Copies at most 31 characters, always terminated.
    void SetFaceName(const char* faceName);
    void SetBold(bool bold) { lfWeight = bold ? FW_BOLD : FW_DONTCARE; }
    void SetItalic(bool italic) { lfItalic = italic ? 1 : 0; }
    void SetUnderline(bool underline) { lfUnderline = underline ? 1 : 0; }
};

static_assert(sizeof(CLogFont) == sizeof(LOGFONT));
