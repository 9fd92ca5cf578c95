/*
 * Renders a design into a bitmap of a wanted size for export, drawing it larger first and
 * shrinking it so that edges come out smooth. TrySupersamplingFactors runs an attempt per factor;
 * each goes through CreateScaledPatternBitmap, which sizes the large bitmap, has
 * CreateBitmapForImage draw it and resamples the result. The drawing order is fixed, because each
 * layer covers the one before: backing, original picture, beads, then overlays. Errors go into the
 * caller's CImageExportParam when one is given.
 */
#include "view/ExportRenderer.h"

#include "design/Pattern.h"
#include "foundation/DoublePoint.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "imaging/Resample.h"
#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignOverlays.h"
#include "view/DesignRenderer.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"

#include <algorithm>

// Lowers the factor by one until both sides fit the limit: 1000 x 500 at factor 6 asks for 6000 x
// 3000, then 5000 x 2500 if that is too large. When no factor above 1 fits, the wanted size comes
// back without a check against the limit. The products are 64-bit so that they can't overflow
// before the comparison.
CSize GetSupersampledSize(const CSize& wanted, int startFactor) {
    for (int f = std::max(startFactor, 1); f > 1; --f) {
        const long long w = static_cast<long long>(wanted.cx) * f, h = static_cast<long long>(wanted.cy) * f;
        if (w <= kMaxSupersampledSide && h <= kMaxSupersampledSide) {
            return CSize(static_cast<int>(w), static_cast<int>(h));
        }
    }
    return wanted;
}

namespace {

// Smaller designs export without a bar.
constexpr int kExportProgressBeadCount = 2000;

// A side with digit groups, as the error texts give them.
CString FormatSide(int value) {
    CString digits;
    // Widened before the sign is turned, because the lowest int has no positive counterpart in an
    // int.
    FormatGroupedNumberTo(digits, static_cast<DWORD>(value < 0 ? -static_cast<long long>(value) : value), ' ');
    return value < 0 ? "-" + digits : digits;
}

void ReportError(CImageExportParam* errors, const CString& text) {
    if (errors != nullptr) {
        errors->SetError(text);
    }
}

// The selections of the open word-chart windows over an export.
void DrawExportSelections(CDC* dc, const CRect& designRect, const CPattern& design) {
    IDesignViewWindow* window = GetDesignViewWindow();
    if (window == nullptr) {
        return;
    }
    auto draw = [&](EWordChart chart) {
        if (window->IsWordChartOpen(chart)) {
            window->DrawWordChartSelection(chart, dc, designRect);
        }
    };
    // The two tests are independent, and a chart drawn later lies over the earlier ones.
    if (design.IsAnyStar()) {
        draw(EWordChart::Star);
        draw(EWordChart::DoubleStar);
    }
    if (design.HasWordChartRows()) {
        draw(EWordChart::Classic);
        draw(EWordChart::Bell);
        draw(EWordChart::Common);
    }
}

} // namespace

// Draws the design at exactly the requested size. A bitmap that already has that size is drawn
// over and any other is replaced. False comes only from the checks before the drawing starts: a
// design without size, no memory DC or no bitmap.
bool CreateBitmapForImage(CDC* refDC, CBitmap& bitmap, CPattern& design, const CRenderRequest& request, int outputFlag,
                          CSize* beadSize) {
    if (!IsRenderableDesign(design)) {
        ReportError(request.m_pErrors, "CreateBitmapForImage: the design has no size");
        return false;
    }
    CScreenDC screen;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&screen)) {
        ReportError(request.m_pErrors, "CreateBitmapForImage: !CreateCompatibleDC()");
        return false;
    }
    // A bitmap of the size already (a PDF's pages one after another) is drawn over: made anew it would be
    // zero-filled, so it is blackened where the backing leaves it.
    const platform::Surface* surface = bitmap.GetSurface();
    const bool reused = surface != nullptr && surface->Width() == request.m_width &&
                        surface->Height() == request.m_height;
    if (!reused &&
        !bitmap.CreateCompatibleBitmap(refDC != nullptr ? refDC : &screen, request.m_width, request.m_height)) {
        ReportError(request.m_pErrors, "CreateBitmapForImage: error CreateCompatibleBitmap( pDC, " +
                                           FormatSide(request.m_width) + ", " + FormatSide(request.m_height) + ")");
        return false;
    }
    memDC.SelectObject(&bitmap);
    const CRect bitmapRect(0, 0, request.m_width, request.m_height);
    // Filled here as well as by the backing, because FillDesignBacking leaves the bitmap alone in
    // some gap modes and the requested colour must still be there.
    if (request.m_backColor != kDesignBackColor) {
        memDC.FillSolidRect(&bitmapRect, request.m_backColor);
    }
    const CRect designRect = GetDesignRectInBitmap(design, request.m_width, request.m_height);
    const COLORREF backColor = request.m_backColor != kDesignBackColor ? request.m_backColor : design.m_backgroundColor;
    // FillDesignBacking stands first in the condition so that it runs every time. Black is needed
    // only when it filled nothing, the bitmap still holds an earlier picture and no colour was
    // requested.
    if (!FillDesignBacking(&memDC, design, bitmapRect, backColor) && reused &&
        request.m_backColor == kDesignBackColor) {
        memDC.FillSolidRect(&bitmapRect, RGB(0, 0, 0));
    }
    DrawOriginalUnderDesign(design, &memDC, designRect, request.m_pPicture, backColor,
                            request.m_bSourceRect ? &request.m_sourceRect : nullptr);

    CRenderProgressBar progress;
    const int columns = design.GetColumnCount();
    // The bar gets one step per row and the pass below advances it once every `columns` bead
    // records, so the two settings must change together.
    if (request.m_bProgress != 0 && design.GetBeadCount() > kExportProgressBeadCount) {
        progress.Begin(design.GetRowCount(), LoadResString(IDS_EXPORTING_PICTURE));
    }
    const int mode = design.m_symbolMode;
    const bool upright = HasUprightSymbols(design);
    CBeadPassOptions options;
    // Symbol mode 2 is painted as display mode 0; the other modes pass through unchanged.
    options.displayMode = mode == 2 ? 0 : mode;
    // With upright symbols the beads are painted without their own, as the later pass draws them;
    // otherwise they would appear twice.
    options.symbolStyle = upright ? 1 : 0;
    options.exportFlag = request.m_exportMark != nullptr || outputFlag == 1 ? 1 : 0;
    options.wholeBeads = true;
    options.uprightPass = upright;
    options.progress = &progress;
    options.progressEvery = columns;
    options.lastPartBeadSize = beadSize;
    options.directFill = request.m_directFill;
    const CRect lastBead = PaintDesignBeads(&memDC, design, designRect, options);

    DrawWires(&memDC, designRect, design);
    if (ShowsTriangleNames(design)) {
        Draw3dBallTriangleNames(&memDC, designRect, design);
    }
    progress.End();
    design.m_textLabels.Draw(memDC, designRect, request.m_width);
    if (design.IsStar() && ShowsStarMarkers(design)) {
        DrawStarMarkers(&memDC, designRect, design);
    }
    DrawExportSelections(&memDC, designRect, design);
    DrawCenterCross(&memDC, designRect, design, lastBead);
    int direction = 0;
    if (design.m_kind == KIND_TWISTED_SQUARE && HasTwistedSquareArrow(design, direction)) {
        // The square's arrow in the colour its star's output settings chose.
        DrawTwistedSquareArrow(&memDC, design, designRect, direction, design.m_starRecord.m_arrowColor);
    }
    // The DC goes before the bitmap is handed back: a bitmap draws in one DC at a time, and the
    // caller goes on to resample it or make an image from it.
    memDC.DeleteDC();
    return true;
}

bool CreateScaledPatternBitmap(CDC* refDC, CPattern& design, const CSize& wanted, int startFactor,
                               std::unique_ptr<CBitmap>& bitmap, COLORREF backColor, const void* exportMark,
                               const void* spare, CImageExportParam* errors, bool progress, int outputFlag,
                               const CImage* picture, CSize* beadSize) {
    const CSize big = GetSupersampledSize(wanted, startFactor);
    // The caller's bitmap can serve again only when nothing is supersampled. Otherwise it is given
    // up here, before the render, so a failure does not bring it back.
    if (!bitmap || big != wanted) {
        bitmap = std::make_unique<CBitmap>();
    }
    CRenderRequest request;
    request.m_width = big.cx;
    request.m_height = big.cy;
    request.m_backColor = backColor;
    request.m_exportMark = exportMark;
    request.m_spare = spare;
    request.m_pErrors = errors;
    request.m_bProgress = progress ? 1 : 0;
    request.m_pPicture = picture;
    CSize bigBead(0, 0);
    if (!CreateBitmapForImage(refDC, *bitmap, design, request, outputFlag, &bigBead)) {
        return false;
    }
    if (beadSize != nullptr && big.cx > 0 && big.cy > 0) {
        // In the wanted picture's pixels, as the resampling leaves it.
        *beadSize = CSize(RoundToInt(static_cast<double>(bigBead.cx) * wanted.cx / big.cx),
                          RoundToInt(static_cast<double>(bigBead.cy) * wanted.cy / big.cy));
    }
    if (big != wanted) {
        std::unique_ptr<CBitmap> small = ResampleBitmap(bitmap.get(), wanted.cx, wanted.cy);
        if (!small) {
            return false;
        }
        bitmap = std::move(small);
    }
    return true;
}

std::unique_ptr<CImage> CreatePatternGoodImageWithNecessaryGrid(CPattern& design, const CSize& wanted,
                                                                COLORREF backColor, CImageExportParam* errors,
                                                                bool progress, const CImage* picture) {
    CScreenDC refDC;
    const CGridPageData& first = design.m_grid[0];
    const CGridPageData& second = design.m_grid[1];
    // CreateBitmapForImage only tests this pointer for null: a grid page that is shown or has its
    // second flag set turns on the export contour widths.
    const void* exportMark = first.m_shown != 0 || first.m_flag2 != 0 ? &first : nullptr;
    const void* spare = second.m_shown != 0 ? &second : nullptr;
    // The lambda's references to locals hold because the attempts run before this function
    // returns.
    return TrySupersamplingFactors([&](int factor, std::unique_ptr<CBitmap>& bitmap) {
        return CreateScaledPatternBitmap(&refDC, design, wanted, factor, bitmap, backColor, exportMark, spare, errors,
                                         progress, 0, picture);
    });
}

// Each factor starts with an empty pointer, so a failed attempt's bitmap is freed before the next
// one. Smaller factors need less memory: 4 takes 16 times the wanted pixels where 6 takes 36. Null
// means that all three failed. An attempt that returns true must have set the bitmap.
std::unique_ptr<CImage> TrySupersamplingFactors(const std::function<bool(int, std::unique_ptr<CBitmap>&)>& attempt) {
    for (int factor : {6, 4, 2}) {
        std::unique_ptr<CBitmap> bitmap;
        if (attempt(factor, bitmap)) {
            return std::make_unique<CImage>(bitmap.get());
        }
    }
    return nullptr;
}
