/*
 * Paints a bead design onto a device context in layers: the background, the original picture, the
 * beads part by part, then wires and triangle names. BeginViewRender sizes the bitmap, fixes the
 * design rectangle and lays the ground; CDesignBeadPass then walks the visible parts and gives
 * each its own CPartPainter, which fills plain beads directly in the surface and sends the others
 * through the general cell painter. CBeadRepainter uses the same painters for single beads and
 * relies on the m_imageRect stored by the last render. Pass and repainter both save the DC state
 * when built and restore it when destroyed.
 */
#include "view/DesignRenderer.h"

#include "design/Pattern.h"
#include "foundation/DoublePoint.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "imaging/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignOverlays.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 16 MB of pixels: far past any cache.
constexpr int64_t kStreamedFillPixels = 4 << 20;

// One row of pixels with stores that bypass the caches where the processor has them.
void StreamFill(uint32_t* row, int count, uint32_t pixel) {
#if defined(__SSE2__)
    int i = 0;
    // The streaming store needs an address divisible by 16, so up to three pixels are written
    // singly first.
    while (i < count && (reinterpret_cast<uintptr_t>(row + i) & 15) != 0) {
        row[i++] = pixel;
    }
    const __m128i quad = _mm_set1_epi32(static_cast<int>(pixel));
    // Of 10 pixels starting on such an address, 8 go out here in two groups and the last two are
    // left to the loop below.
    for (; i + 4 <= count; i += 4) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), quad);
    }
    for (; i < count; ++i) {
        row[i] = pixel;
    }
#else
    std::fill(row, row + count, pixel);
#endif
}

// Streamed stores are weakly ordered, so the fence has to follow the last streamed row before
// later stores may count on the pixels.
void StreamFence() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// Without a caption, larger designs with the original between their beads still show a bar.
constexpr int kProgressBeadCount = 8000;
constexpr int kFlatSquareEffect = 12;

// The DC paints logical pixels 1:1 onto its surface, unclipped, copying colours.
bool DrawsPlainly(CDC* dc) {
    const platform::Surface* surface = dc->GetSurface();
    // Direct writes bypass mapping, origins and raster operation, so each of these must be neutral
    // for the pixels to land where the DC would have put them.
    if (surface == nullptr || !surface->IsValid() || dc->GetMapMode() != MM_TEXT ||
        dc->GetGraphicsMode() != GM_COMPATIBLE || dc->GetROP2() != R2_COPYPEN || dc->GetWindowOrg() != CPoint() ||
        dc->GetViewportOrg() != CPoint()) {
        return false;
    }
    // A direct write would ignore a clip, so only a single rectangle equal to the whole surface
    // passes.
    CRect clip;
    return dc->GetClipBox(&clip) == SIMPLEREGION && clip == surface->Bounds();
}

// Writes a pixel value over the part of the rectangle that lies on the surface, whatever the DC's
// clip or mapping. Swapped corners are put in order first, since intersecting needs them so; a
// rectangle wholly outside writes nothing.
void FillSurfaceRect(const platform::Surface& surface, const CRect& rect, uint32_t pixel) {
    CRect r = rect;
    r.NormalizeRect();
    r &= surface.Bounds();
    if (r.IsRectEmpty()) {
        return;
    }
    // A background far larger than the caches is written past them: its lines are not read in first only to be
    // overwritten, and the beads painted next would find them evicted anyway.
    if (static_cast<int64_t>(r.Width()) * r.Height() >= kStreamedFillPixels) {
        // A rectangle of 2048 by 2048 is 4,194,304 pixels and just reaches the limit.
        for (int y = r.top; y < r.bottom; ++y) {
            StreamFill(surface.Row(y) + r.left, r.Width(), pixel);
        }
        StreamFence();
        return;
    }
    std::fill(surface.Row(r.top) + r.left, surface.Row(r.top) + r.right, pixel);
    // Long rows (backgrounds) copy the first one, which goes at the speed of the library's copy.
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(r.Width());
    for (int y = r.top + 1; y < r.bottom; ++y) {
        if (r.Width() >= 32) {
            std::memcpy(surface.Row(y) + r.left, surface.Row(r.top) + r.left, bytes);
        } else {
            std::fill(surface.Row(y) + r.left, surface.Row(y) + r.right, pixel);
        }
    }
}

} // namespace

// The bead size is worked out once, for one part in one target, so each part needs a mapper of its
// own.
CBeadRectMapper::CBeadRectMapper(const CPattern& design, const CRect& target, int part) : m_target(target) {
    design.GetBeadSizeInRect(target, part, m_width, m_height);
}

// The DC must have a valid surface, which DrawsPlainly establishes for FillSolidRectFast. The
// write is cut at the surface's bounds but takes no notice of the DC's clip or origins.
void FillBeadRectDirect(CDC* dc, const CRect& rect, COLORREF color) {
    FillSurfaceRect(*dc->GetSurface(), rect, platform::ToPixel(color));
}

bool IsRenderableDesign(const CPattern& design) {
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    // Infinity would pass the tests against zero, hence the separate finiteness tests.
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

CSize GetViewRenderSize(const CPattern& design) {
    CSize size;
    design.GetRenderImageSize(size);
    const int longer = std::max(size.cx, size.cy);
    if (longer > platform::kMaxSurfaceSide) {
        const double scale = static_cast<double>(platform::kMaxSurfaceSide) / longer;
        // Both sides shrink by the same factor, and the clamp keeps a very thin design from losing
        // its short side: if the limit were 1000, a size of 4000 by 1 would scale by 0.25 to 1000
        // by 0, and the 0 becomes 1.
        size.cx = std::clamp(RoundToInt(size.cx * scale), 1, platform::kMaxSurfaceSide);
        size.cy = std::clamp(RoundToInt(size.cy * scale), 1, platform::kMaxSurfaceSide);
    }
    return size;
}

CRect GetDesignRectInBitmap(const CPattern& design, int width, int height) {
    double w = 0, h = 0;
    design.GetPhysicalSize(w, h);
    CRect rect = FitRectKeepingAspect(CRect(0, 0, width, height), w, h);
    // Only the fitted size matters; the rectangle moves to the bitmap's corner, so (0, 50)-(200,
    // 150) becomes (0, 0)-(200, 100).
    rect.OffsetRect(-rect.left, -rect.top);
    return rect;
}

// The result tells whether the ground was painted; it is left alone when m_pictureBehindHidden is
// 2 or more while m_withoutOriginal is 0.
bool FillDesignBacking(CDC* dc, const CPattern& design, const CRect& bitmapRect, COLORREF backColor) {
    if (design.m_pictureBehindHidden >= 2 && design.m_withoutOriginal == 0) {
        return false;
    }
    FillSolidRectFast(dc, bitmapRect, backColor);
    return true;
}

void FillSolidRectFast(CDC* dc, const CRect& rect, COLORREF color) {
    if (DrawsPlainly(dc)) {
        // MFC's FillSolidRect leaves the background colour set to the fill colour; setting it here
        // gives the direct path the same effect on the DC.
        dc->SetBkColor(color);
        FillBeadRectDirect(dc, rect, color);
    } else {
        dc->FillSolidRect(&rect, color);
    }
}

// The picture is drawn when m_pictureBehind is set or m_pictureBehindHidden is exactly 1. In the
// second case alone, the rectangles of beads that are not shown are then covered with the
// background colour, so the picture stays visible only outside them.
void DrawOriginalUnderDesign(const CPattern& design, CDC* dc, const CRect& designRect, const CImage* picture,
                             COLORREF backColor, const CDoubleRect* source) {
    if (design.m_withoutOriginal != 0 || picture == nullptr ||
        (design.m_pictureBehind == 0 && design.m_pictureBehindHidden != 1)) {
        return;
    }
    // Drawing does not change the picture; its last drawing rectangle is kept as it was.
    auto* image = const_cast<CImage*>(picture);
    const CRect lastDrawn = image->GetDrawRect();
    if (source != nullptr) {
        // The source corners are fractions of the picture and may come in either order: (0.75,
        // 0.5) and (0.25, 0.25) give left 0.25, top 0.25, width 0.5 and height 0.25, and the
        // vertical offset passed below is 1 - 0.25 - 0.25 = 0.5.
        const double left = std::min(source->first.x, source->second.x);
        const double top = std::min(source->first.y, source->second.y);
        const double width = std::fabs(source->second.x - source->first.x);
        const double height = std::fabs(source->second.y - source->first.y);
        // The picture's rows count from its bottom line.
        image->DrawRelativePart(dc, designRect, CZoomMapping(left, width, 1.0 - top - height, height));
    } else {
        image->DrawFitted(dc, designRect, nullptr);
    }
    image->SetDrawRect(lastDrawn);
    if (design.m_pictureBehind != 0) {
        return;
    }
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CDesignPart& part = design.GetPart(p);
        for (const CBeadCell& bead : part.m_beads) {
            if (!bead.IsShown()) {
                const CRect r = design.GetBeadRect(bead, designRect, p);
                FillSolidRectFast(dc, r, backColor);
            }
        }
    }
}

// Mode 3 follows the mode kept in m_lastSymbolMode: 3 with 2 kept there is upright, 3 with 1 is
// not.
bool HasUprightSymbols(const CPattern& design) {
    return design.m_symbolMode == 2 || (design.m_symbolMode == 3 && design.m_lastSymbolMode == 2);
}

// The design's two display flags after the symbol size: star markers, then the 3D ball's triangle names.
bool ShowsStarMarkers(const CPattern& design) {
    return design.m_storedFlags[0] != 0;
}

bool ShowsTriangleNames(const CPattern& design) {
    return design.m_storedFlags[1] != 0;
}

// The direction is written even when the result is false; any orientation other than 1 gives 0.
bool HasTwistedSquareArrow(const CPattern& design, int& direction) {
    direction = design.m_starRecord.m_orientation == 1 ? 1 : 0;
    return design.m_starRecord.m_arrow != 0;
}

CBeadPassOptions GetViewPassOptions(const CPattern& design, bool directFill) {
    CBeadPassOptions options;
    options.directFill = directFill;
    options.uprightPass = HasUprightSymbols(design);
    // With a separate symbol pass the beads themselves are painted in display mode 0, and
    // PaintUprightSymbol switches to mode 1 for its own drawing.
    options.displayMode = options.uprightPass ? 0 : design.m_symbolMode;
    return options;
}

// Keeps the pixel size of part 0's first bead in the design. Negative sides become 0 before the
// unsigned cast, where -1 would turn into a huge number, while beadSize receives the size
// unclamped. Without beads neither is touched.
void WriteFirstBeadSize(CPattern& design, const CRect& designRect, CSize* beadSize) {
    if (!design.HasBeads()) {
        return;
    }
    const CSize size = design.GetBeadRect(design.GetPart(0).GetBead(0), designRect, 0).Size();
    design.m_beadPixelWidth = static_cast<UINT>(std::max(0, static_cast<int>(size.cx)));
    design.m_beadPixelHeight = static_cast<UINT>(std::max(0, static_cast<int>(size.cy)));
    if (beadSize != nullptr) {
        *beadSize = size;
    }
}

// Context and symbols are bound to one part, so beads of another part need another painter.
CPartPainter::CPartPainter(CDC* dc, CPattern& design, int part, const CBeadPassOptions& options)
    : m_context(dc, &design, design.GetPart(part), design.m_beadEffect, options.displayMode, options.exportFlag,
                options.symbolStyle),
      m_symbols(design.GetPart(part), design.m_symbolSize), m_design(design), m_part(part),
      m_wholeBeads(options.wholeBeads), m_displayMode(options.displayMode), m_symbolStyle(options.symbolStyle) {
    m_context.m_keptLooks = options.directFill;
    // Decided once for the painter's life, DC state included: clip, origins, mapping mode and
    // raster operation must stay unchanged while it is in use.
    m_direct = options.directFill && design.m_symbolMode != 3 && !design.IsContourShown() &&
               (options.displayMode == 0 || options.symbolStyle == 1) && DrawsPlainly(dc);
    m_surface = m_direct ? dc->GetSurface() : nullptr;
}

// Returns true when the bead was written straight to the surface, and false with nothing painted,
// so that PaintBead goes on to the general path. Only an unrotated bead qualifies, with a single
// sub-cell or, when whole beads are painted, judged by its first one.
bool CPartPainter::FillDirect(const CBeadCell& bead, const CRect& rect) {
    if (bead.m_angle != 0.0f || bead.m_subCells.size() < 1 || (bead.m_subCells.size() != 1 && !m_wholeBeads)) {
        return false;
    }
    const CBeadSubCell& sub = *bead.m_subCells.begin();
    const std::vector<CPaletteColor>& colors = m_context.m_pPalette->m_colors;
    // A hidden sub-cell or an index outside the palette is not settled here but left to the
    // general painter.
    if (sub.m_shown == 0 || sub.m_colorIndex < 0 || static_cast<size_t>(sub.m_colorIndex) >= colors.size()) {
        return false;
    }
    const CPaletteColor& entry = colors[static_cast<size_t>(sub.m_colorIndex)];
    // The effect is resolved in two steps: first the sub-cell's against the design's, then 37 is
    // replaced by the palette entry's own bead shape. Testing for the flat square before the
    // second step would miss entries whose shape is square.
    int effect = ResolveSubCellEffect(m_context.m_effect, sub.m_effect);
    if (effect == 37) {
        effect = entry.GetBeadShape();
    }
    if (effect != kFlatSquareEffect) {
        return false;
    }
    FillSurfaceRect(*m_surface, rect, platform::ToPixel(entry.GetColorRef()));
    return true;
}

// Tests the design's symbol mode and not the pass's display mode, because that is 0 when upright
// symbols are still to come and need preparing.
void CPartPainter::PrepareSymbols(const CRect& beadRect) {
    if (m_design.m_symbolMode != 0) {
        m_symbols.Prepare(m_context.m_pDC, beadRect);
    }
}

// A repaint can start at any bead, so the symbols are prepared from the part's first shown bead,
// the one a full pass meets first. A part without shown beads stays unprepared.
void CPartPainter::PrepareSymbolsForPart(const CRect& designRect) {
    if (m_design.m_symbolMode == 0 || m_symbols.IsPrepared()) {
        return;
    }
    for (const CBeadCell& bead : m_design.GetPart(m_part).m_beads) {
        if (bead.IsShown()) {
            PrepareSymbols(m_design.GetBeadRect(bead, designRect, m_part));
            return;
        }
    }
}

void CPartPainter::PaintBead(const CBeadCell& bead, const CRect& rect) {
    if (m_direct && FillDirect(bead, rect)) {
        return;
    }
    // Both painting calls below read the bead and its rectangle from the shared context, so it is
    // filled before either.
    m_context.m_cell = bead;
    m_context.m_rect = rect;
    if (!m_wholeBeads) {
        PaintBeadCell(m_context, m_context.m_effect, &m_symbols);
        return;
    }
    // Exports paint a compound bead whole, by its first sub-cell.
    const CBeadSubCell& first = bead.m_subCells[0];
    // A hidden first sub-cell leaves out the whole bead, even if later sub-cells are shown.
    if (first.m_shown == 0) {
        return;
    }
    PaintSubCell(m_context, first.m_colorIndex, ResolveSubCellEffect(m_context.m_effect, first.m_effect), &m_symbols);
}

// Borrows the shared context with mode and style set to 1 and puts both back at the end, since the
// repainter calls PaintBead on the same painter afterwards. Symbol mode 3 forces black; otherwise
// null is passed for the colour.
void CPartPainter::PaintUprightSymbol(const CBeadCell& bead, const CRect& rect) {
    m_context.m_displayMode = 1;
    m_context.m_symbolStyle = 1;
    m_context.m_cell = bead;
    m_context.m_rect = rect;
    const COLORREF black = 0;
    DrawUprightSymbol(m_context, bead.GetColorIndex(), &m_symbols, m_design.m_symbolMode == 3 ? &black : nullptr);
    m_context.m_displayMode = m_displayMode;
    m_context.m_symbolStyle = m_symbolStyle;
}

// The budget is larger than any bead count, so a single Step finishes the pass.
CRect PaintDesignBeads(CDC* dc, CPattern& design, const CRect& designRect, const CBeadPassOptions& options) {
    CDesignBeadPass pass(dc, design, designRect, options);
    pass.Step(INT64_MAX);
    return pass.LastBeadRect();
}

CDesignBeadPass::CDesignBeadPass(CDC* dc, CPattern& design, const CRect& designRect, const CBeadPassOptions& options)
    : m_dc(dc), m_design(design), m_designRect(designRect), m_options(options) {
    // Read once, so a chart opened or closed between two steps takes effect only in the next pass.
    m_classicMarks = options.classicMarks != nullptr && options.classicMarks->IsWordChartOpen(EWordChart::Classic);
    // The destructor restores this state, so the DC must outlive the pass, and saves made in
    // between must be balanced: RestoreDC(-1) goes back to the latest one.
    m_dc->SaveDC();
}

CDesignBeadPass::~CDesignBeadPass() {
    m_painter.reset();
    m_dc->RestoreDC(-1);
}

bool CDesignBeadPass::IsDone() const {
    return m_part >= m_design.GetPartCount();
}

// Looks for a visible part from m_part onward and sets up its painter and mapper, starting at bead
// 0 with the normal pass. False means none is left, with m_part at the part count, the state
// IsDone tests for.
bool CDesignBeadPass::EnterPart() {
    for (; m_part < m_design.GetPartCount(); ++m_part) {
        const CDesignPart& part = m_design.GetPart(m_part);
        if (part.m_visible == 0) {
            continue;
        }
        // Each visible part with beads overwrites this, so the last such part's value remains.
        if (m_options.lastPartBeadSize != nullptr && !part.m_beads.empty()) {
            *m_options.lastPartBeadSize = m_design.GetBeadRect(part.m_beads[0], m_designRect, m_part).Size();
        }
        m_painter = std::make_unique<CPartPainter>(m_dc, m_design, m_part, m_options);
        m_beadRect = std::make_unique<CBeadRectMapper>(m_design, m_designRect, m_part);
        m_bead = 0;
        m_upright = false;
        return true;
    }
    return false;
}

// Paints up to the given number of records and returns true when the pass is finished, so a long
// render can be spread over several calls. Hidden beads use up the budget too, and an upright pass
// counts its beads again: for one part of 10 beads with upright symbols, Step(15) paints the beads
// and the first 5 symbols, and the next call resumes at the sixth.
bool CDesignBeadPass::Step(int64_t records) {
    int64_t left = records;
    while (left > 0) {
        if (!m_painter && !EnterPart()) {
            return true;
        }
        const CDesignPart& part = m_design.GetPart(m_part);
        const int count = part.GetBeadCount();
        const int end = static_cast<int>(std::min<int64_t>(count, m_bead + left));
        left -= end - m_bead;
        if (!m_upright) {
            for (int b = m_bead; b < end; ++b) {
                const CBeadCell& bead = part.m_beads[b];
                if (bead.IsShown()) {
                    const CRect rect = (*m_beadRect)(bead);
                    m_painter->PrepareSymbols(rect);
                    m_painter->PaintBead(bead, rect);
                    if (m_classicMarks) {
                        m_options.classicMarks->DrawClassicBeadMark(m_dc, rect, b);
                    }
                    m_lastBead = rect;
                }
                // Hidden beads count as progress as well, and the count runs on across parts and
                // calls; the upright pass does not advance it.
                if (m_options.progress != nullptr && m_options.progressEvery > 0 &&
                    ++m_visited % m_options.progressEvery == 0) {
                    m_options.progress->Step();
                }
            }
        } else {
            for (int b = m_bead; b < end; ++b) {
                const CBeadCell& bead = part.m_beads[b];
                if (bead.IsShown()) {
                    const CRect rect = (*m_beadRect)(bead);
                    m_painter->PrepareSymbols(rect);
                    m_painter->PaintUprightSymbol(bead, rect);
                }
            }
        }
        m_bead = end;
        // The budget ran out inside the part: left is 0, the loop ends, and m_bead marks where the
        // next call resumes.
        if (m_bead < count) {
            continue;
        }
        // Upright symbols wait until all beads of the part are painted, so that no neighbouring
        // bead covers them.
        if (!m_upright && m_options.uprightPass) {
            m_upright = true;
            m_bead = 0;
            continue;
        }
        m_painter.reset();
        m_beadRect.reset();
        ++m_part;
    }
    // The budget may end exactly with the last part. If only invisible parts follow, this is still
    // false, and the next call with a budget finds none and returns true.
    return IsDone();
}

// Paints each shown bead of the visible parts as a flat rectangle, in the colour of its first
// sub-cell that is shown and has a valid palette index; a bead without one is left out. Symbols,
// contours and bead shapes are not drawn, and the DC's clip and origins play no part.
void DrawDesignDraft(CDC* dc, const CPattern& design, const CRect& designRect, COLORREF backColor) {
    const platform::Surface* surface = dc->GetSurface();
    if (surface == nullptr || !surface->IsValid()) {
        return;
    }
    FillSurfaceRect(*surface, surface->Bounds(), platform::ToPixel(backColor));
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CDesignPart& part = design.GetPart(p);
        if (part.m_visible == 0) {
            continue;
        }
        const std::vector<CPaletteColor>& colors = part.m_palette.m_colors;
        const CBeadRectMapper beadRect(design, designRect, p);
        for (const CBeadCell& bead : part.m_beads) {
            if (!bead.IsShown()) {
                continue;
            }
            for (const CBeadSubCell& sub : bead.m_subCells) {
                if (sub.m_shown == 0 || sub.m_colorIndex < 0 || static_cast<size_t>(sub.m_colorIndex) >= colors.size()) {
                    continue;
                }
                CRect rect = beadRect(bead);
                // Corners are ordered before the one-pixel minimum is applied, or a swapped
                // rectangle would collapse to a single pixel. At small scales (5, 5)-(5, 8)
                // becomes (5, 5)-(6, 8), so no bead vanishes.
                rect.NormalizeRect();
                rect.right = std::max(rect.right, rect.left + 1);
                rect.bottom = std::max(rect.bottom, rect.top + 1);
                FillSurfaceRect(*surface, rect, platform::ToPixel(colors[static_cast<size_t>(sub.m_colorIndex)].GetColorRef()));
                break;
            }
        }
    }
}

CBeadRepainter::CBeadRepainter(CDC* dc, CPattern& design, const CBeadPassOptions& options)
    : m_dc(dc), m_design(design), m_options(options) {
    m_dc->SaveDC();
}

CBeadRepainter::~CBeadRepainter() {
    m_painters.clear();
    m_dc->RestoreDC(-1);
}

// Repaints one bead with its classic mark and upright symbol on top. The rectangle comes from the
// caller, but symbols are prepared from the design's m_imageRect, so a render must have set that
// first.
void CBeadRepainter::Paint(int part, int bead, const CRect& rect) {
    // A part's slot is empty until its first bead is repainted; the painter made then is kept with
    // its prepared symbols until the repainter is destroyed.
    auto& painter = m_painters[part];
    if (!painter) {
        painter = std::make_unique<CPartPainter>(m_dc, m_design, part, m_options);
        painter->PrepareSymbolsForPart(m_design.m_imageRect);
    }
    const CBeadCell& cell = m_design.GetPart(part).GetBead(bead);
    painter->PaintBead(cell, rect);
    if (m_options.classicMarks != nullptr && m_options.classicMarks->IsWordChartOpen(EWordChart::Classic)) {
        m_options.classicMarks->DrawClassicBeadMark(m_dc, rect, bead);
    }
    if (m_options.uprightPass) {
        painter->PaintUprightSymbol(cell, rect);
    }
}

void ShowRenderError() {
    CString text;
    // The error text is fetched before any other system call can replace the last error, so this
    // function belongs directly after the failing call.
    GetLastErrorText(text);
    MessageBox(nullptr, text, LoadResString(IDS_APP_TITLE), MB_OK | MB_ICONERROR);
}

// Does everything that comes before the beads. On success the bitmap is selected into memDC,
// designRect is set, and the caller can paint beads at once; the picture must follow the backing,
// which would otherwise cover it.
bool BeginViewRender(CDC* refDC, CDC& memDC, CBitmap& bitmap, CPattern& design, const CImage* picture,
                     const CString& caption, CSize* beadSize, CRenderProgressBar& progress, CRect& designRect,
                     bool fillBacking) {
    if (!IsRenderableDesign(design)) {
        return false;
    }
    const CSize size = GetViewRenderSize(design);
    CScreenDC screen;
    // A memory DC that already has a handle is used again.
    if (memDC.GetSafeHdc() == nullptr && !memDC.CreateCompatibleDC(&screen)) {
        return false;
    }
    const int beadCount = design.GetBeadCount();
    // A bitmap of the right size from the previous render is painted over whole (the backing fills it), so it
    // is kept instead of allocating and clearing a new one.
    const bool reuse = bitmap.GetSafeHandle() != nullptr && bitmap.GetBitmapDimension() == size;
    // Of the failures here only this one shows a message; the others just return false.
    if (!reuse && !bitmap.CreateKeptBitmap(refDC != nullptr ? refDC : &screen, size.cx, size.cy)) {
        ShowRenderError();
        return false;
    }
    designRect = GetDesignRectInBitmap(design, size.cx, size.cy);
    design.m_imageRect = designRect;
    memDC.SelectObject(&bitmap);
    if (fillBacking) {
        FillDesignBacking(&memDC, design, CRect(0, 0, size.cx, size.cy), design.m_backgroundColor);
    }
    DrawOriginalUnderDesign(design, &memDC, designRect, picture, design.m_backgroundColor);
    if (!caption.empty()) {
        progress.Begin(beadCount, caption);
    } else if (beadCount > kProgressBeadCount && design.m_pictureBehindHidden == 1) {
        progress.Begin(beadCount, LoadResString(IDS_DRAWING_PROGRESS));
    }
    WriteFirstBeadSize(design, designRect, beadSize);
    return true;
}

// Renders in one call, each layer over the one before: ground and picture, beads, wires, triangle
// names.
bool RenderPatternToBitmap(CDC* refDC, CBitmap& bitmap, CPattern& design, CSize* beadSize, const CString& caption,
                           const CImage* picture) {
    CDC memDC;
    CRenderProgressBar progress;
    CRect designRect;
    if (!BeginViewRender(refDC, memDC, bitmap, design, picture, caption, beadSize, progress, designRect)) {
        return false;
    }
    CBeadPassOptions options;
    options.displayMode = design.m_symbolMode;
    options.progress = &progress;
    PaintDesignBeads(&memDC, design, designRect, options);
    DrawWires(&memDC, designRect, design);
    if (ShowsTriangleNames(design)) {
        Draw3dBallTriangleNames(&memDC, designRect, design);
    }
    // A bitmap can be selected into only one DC at a time, so deleting this one frees it for the
    // caller's use.
    memDC.DeleteDC();
    return true;
}

// The view is replaced only after a successful render; on failure it keeps what it held.
bool CreatePatternImageView(CDC* refDC, std::unique_ptr<CImageView>& view, IImageViewWindow* owner, CPattern& design,
                            const CImage* picture) {
    CBitmap bitmap;
    if (!RenderPatternToBitmap(refDC, bitmap, design, nullptr, CString(), picture)) {
        return false;
    }
    view = std::make_unique<CImageView>(owner, &bitmap, false);
    return true;
}
