#pragma once
// Icons of the program's resource library.

#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"

// The icon at size x size (scaled from the nearest size the library holds); null when the library has none.
// The caller destroys it.
HICON LoadIconResource(UINT id, int size);
// Whether the library holds the icon.
bool HasIconResource(UINT id);
// Picture `index` of a strip bitmap of size x size pictures, pixels of the transparent colour left clear; null
// when the library has no such picture. The caller destroys it.
HICON LoadStripIcon(UINT bitmapId, int index, int size, COLORREF transparent);
