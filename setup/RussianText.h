#pragma once
// The installer's Russian texts, written in the sources as UTF-8, in the cp1251 of its files and windows.

#include "platform/CodePage.h"
#include "platform/WinTypes.h"

inline CString Ru(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}
