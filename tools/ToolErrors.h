#pragma once
// The error box of the design tools: the text under the program's title, with the error icon.

#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

inline void ShowToolError(const CString& text) {
    MessageBox(nullptr, text, LoadResString(IDS_APP_TITLE), MB_ICONERROR);
}
