#pragma once
// A design picture larger than memory, written as a 24-bit BMP file band by band: each band is a copy of the
// design holding the beads of a strip of its height, rendered at the export resolution and pasted into the file
// row by row, with the colour legend below or to the right of the design.

#include "platform/WinTypes.h"

#include <functional>

class CBitmap;
class CBmpByRows;
class CImage;
class CImageExportParam;
class CPattern;
class IProgress;
struct CRenderRequest;

namespace platform {
class IProgressSink;
}

// The export's sizes in pixels, cleared by ResetSizeRecord.
struct CExportSizeRecord {
    int width = 0;
    int height = 0;
    int beadWidth = 0;
    int beadHeight = 0;
    BYTE valid = 0;
};

// Renders one band design (CreateBitmapForImage unless a test gives another).
using BandRenderer =
    std::function<bool(CPattern& band, const CRenderRequest& request, CBitmap& bitmap, CSize* beadSize)>;

// Writes the design into the BMP file in `bands` bands (at least 1). The settings give the resolution and the
// legend position and receive the picture size and the texts of a failure; resolution receives the dots per
// inch written into the file. False, with the settings' message text telling why, when any step fails.
bool SaveHugePatternImageWithColorTableByRows(CPattern& design, const CString& path, CImageExportParam& settings,
                                              int bands, CSize& resolution, CExportSizeRecord* size, bool progress,
                                              CSize* beadSize, const BandRenderer& renderer = nullptr);

// Band counts 1 to 10 until one works; false when none does.
bool RenderBigImageByBands(CPattern& design, const CString& path, CImageExportParam& settings, CSize& resolution,
                           CExportSizeRecord* size, const BandRenderer& renderer = nullptr);

// The band picture's rows into the file from file row `firstRow` up (the picture's bottom row first), cut to
// the file; each row advances the shared counter and the bar.
void CopyImageRowsToBmp(const CImage& band, CBmpByRows& file, int firstRow, platform::IProgressSink* progress,
                        int* counter);
