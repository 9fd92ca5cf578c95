#pragma once
// The pictures of the bead effects that the colour lists and the other effect pickers show, one per effect code.

#include "panels/ColorListPainting.h" // GetBeadEffectIconId, kBeadEffectIconCount
#include "platform/WinTypes.h"

class wxBitmap;
class wxImageList;

// The resource library's icon at size x size; a fully transparent picture when the library lacks it.
wxBitmap LoadIconBitmap(UINT id, int size);
// Appends the 16 x 16 pictures of effects 0..count-1 in code order.
void AddBeadEffectIcons(wxImageList& images, int count = kBeadEffectIconCount);
