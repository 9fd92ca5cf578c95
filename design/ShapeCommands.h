#pragma once
// The bead-shape menu commands and the bead effects they set.

#include "platform/WinTypes.h"

// The effect a bead-shape command (32004 + n) sets: n, but the square and the rhombus pairs run the other way.
int EffectOfShapeCommand(UINT id);
