#pragma once
// Enhanced metafiles (".emf"): libemf2svg turns the records into an SVG drawing, which librsvg draws into a 24-bit
// raster on a white ground at 96 dots per inch, as large as the header's frame (its physical size) makes it, as the
// Windows metafiles are. A page recorded for a printer is drawn at its screen size, not at the printer's.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>

// False, kit unchanged, for bytes that are not a whole enhanced metafile (a record cut short, of a broken size, or
// no end record), that either library cannot read, or whose drawing is out of all proportion. A picture larger than
// the Limits allow is drawn scaled down to them.
bool DecodeEmf(std::span<const BYTE> bytes, platform::KitImage& kit);

// Whether the last picture file read on this thread was an enhanced metafile refused because its drawing is too
// complex to draw (too many shapes) rather than damaged: the window that opened it says so. Every picture
// file read (CImage by its path) starts by clearing it.
bool LastEmfWasTooComplex();
void ClearEmfTooComplex();
