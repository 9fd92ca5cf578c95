#pragma once
// Pictures of a design that leave the design view (clipboard, picture files, PDF pages, thumbnails, previews),
// painted at the caller's size rather than at the view's pixel budget, optionally supersampled: rendered at a
// multiple of the wanted size and averaged down.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>

class CBitmap;
class CDC;
class CImage;
class CImageExportParam;
class CPattern;

// Exports render at most this many pixels a side before resampling down.
constexpr int kMaxSupersampledSide = 4096;
// A request's background colour that stands for the design's own (and no fill before the backing).
constexpr COLORREF kDesignBackColor = static_cast<COLORREF>(-1);

// The parameters of one export render.
struct CRenderRequest {
    int m_width = 0;
    int m_height = 0;
    COLORREF m_backColor = kDesignBackColor;
    const void* m_exportMark = nullptr; // set: the beads take the export contour widths
    const void* m_spare = nullptr;      // carried, not used
    CImageExportParam* m_pErrors = nullptr;
    BYTE m_bProgress = 0;
    BYTE m_bSourceRect = 0;
    CDoubleRect m_sourceRect; // the part of the original picture under the design
    // The design's original picture: only for the working design or a copy of it.
    const CImage* m_pPicture = nullptr;
    // Beads written straight into the pixels where they can be, as the program exports
    // (CBeadPassOptions::directFill).
    bool m_directFill = true;
};

// The size an export wanted at `wanted` renders at: the largest factor from `startFactor` (below 1 counts as
// 1) down to 1 that keeps both sides within 4096, else the wanted size itself.
CSize GetSupersampledSize(const CSize& wanted, int startFactor);

// The design at the request's size into a new bitmap compatible with the reference DC (null: the screen), or
// over the bitmap when it has that size already.
// Failures go to the request's error sink, if any. With output flag 1 the beads take the export contour widths
// also without an export mark; beadSize receives the last visible part's first bead size.
bool CreateBitmapForImage(CDC* refDC, CBitmap& bitmap, CPattern& design, const CRenderRequest& request, int outputFlag,
                          CSize* beadSize);
// The design at the wanted size, supersampled from the starting factor; the bitmap is the caller's. A bitmap
// given of the wanted size is drawn over when no supersampling is asked, for the same pixels as a new one. False
// when the render or the resampling fails. beadSize (may be null) receives the last visible part's first bead
// size in the wanted picture.
bool CreateScaledPatternBitmap(CDC* refDC, CPattern& design, const CSize& wanted, int startFactor,
                               std::unique_ptr<CBitmap>& bitmap, COLORREF backColor, const void* exportMark,
                               const void* spare, CImageExportParam* errors, bool progress, int outputFlag,
                               const CImage* picture = nullptr, CSize* beadSize = nullptr);
// The clipboard picture of the whole design: attempts from factors 6, 4 and 2, the first that succeeds; null
// when none does.
std::unique_ptr<CImage> CreatePatternGoodImageWithNecessaryGrid(CPattern& design, const CSize& wanted,
                                                                COLORREF backColor, CImageExportParam* errors,
                                                                bool progress, const CImage* picture = nullptr);
// The attempts of the clipboard picture over a renderer of one starting factor.
std::unique_ptr<CImage> TrySupersamplingFactors(const std::function<bool(int, std::unique_ptr<CBitmap>&)>& attempt);
