#pragma once
// The drawing tools' colour cursors as wx cursors, built once per colour for the program's run.

#include "platform/WinTypes.h"

class wxCursor;

// Null when the cursor could not be built (kept as such).
const wxCursor* GetColorCursor(COLORREF color, int style);
