#pragma once
// The bead-shape menu commands and the bead effects they set.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

// The effect a bead-shape command (ID_SHAPE_BALL + n) sets: n, but the square and the rhombus pairs run the other way.
int EffectOfShapeCommand(UINT id);
