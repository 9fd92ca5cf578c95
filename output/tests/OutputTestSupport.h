#pragma once
// Helpers shared by the export tests.

#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

// A text written in UTF-8 in the test, as the program's cp1251 text.
inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// The caption of the PDF settings sheet, whose pages the page tests show in a sheet of their own.
inline constexpr UINT kSheetCaption = IDS_PDF_SHEET_CAPTION;
