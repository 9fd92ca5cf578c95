#pragma once
// The program's version identifier: the date it was built.

#include "platform/WinTypes.h"

// Day, Russian month abbreviation and year ("7 Окт 2025").
void GetBuildDateText(CString& text);
