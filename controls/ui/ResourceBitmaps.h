#pragma once
// Icons of the resource library as window pictures, for lists, combos and buttons.

#include "platform/WinTypes.h"

#include <memory>

#include <wx/cursor.h>

class wxBitmap;

// The resource library's icon at size x size; a fully transparent picture when the library lacks it, so the
// pictures after it in an image list keep their places.
wxBitmap LoadResourceIconBitmap(UINT id, int size);
// The resource library's cursor with its hot spot; the stock cursor when the library lacks it.
std::unique_ptr<wxCursor> LoadResourceCursor(UINT id, wxStockCursor fallback);
