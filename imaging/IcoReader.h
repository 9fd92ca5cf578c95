#pragma once
// Icon files (".ico"): the largest picture of the file, drawn over black as a screen bitmap would show it.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>

// The entry of most pixels (of the deepest colours among equals) as a 24-bit kit image. DIB entries are read as
// BMP pixels; where the mask marks a pixel transparent it is black, and 32-bit entries with alpha are blended
// over black. PNG entries go to the kit, which ignores their alpha. False for anything else; kit is then unchanged.
bool DecodeIco(std::span<const BYTE> bytes, platform::KitImage& kit);
