/*
 * Turns the text of a collage layer into a list of lit pixels and blends those pixels into the
 * canvas. The lines are drawn white on black in a memory bitmap, read back as points, turned if
 * the layer has an angle, and moved by the layer's position. Painting works on that point list
 * alone: first the shadow, as an outline repeated along the diagonal, then the text in one colour
 * or a gradient, so the text covers its own shadow. Work is charged before each painting stage,
 * and a refused charge ends the rendering.
 */
#include "imaging/CollageTextLayer.h"

#include "foundation/LineReader.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/MemoryStream.h"
#include "foundation/Rotation.h"
#include "foundation/StreamFields.h"
#include "imaging/CollageImageLayer.h"
#include "imaging/Image.h"
#include "platform/Progress.h"
#include "platform/dc/DC.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace {

// Handed to the Zeros pass at the end of the layer's fields, so it is part of the stored layout.
constexpr uint32_t kTextReserved = 32;
constexpr COLORREF kLit = 0x00FFFFFF;

// Packs a point into one set key, x in the upper 32 bits and y in the lower. Casting y to 32 bits
// first keeps a negative y from spilling sign bits into x, so different pairs of 32-bit
// coordinates get different keys.
uint64_t PointKey(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

} // namespace

// Widens the box in place and never shrinks it, so the box must hold a start value beforehand.
// RotateTextPoints starts it at (0, 0), which keeps the origin inside the box.
void UpdateBounds(const POINT& point, POINT& minimum, POINT& maximum) {
    minimum.x = std::min(minimum.x, point.x);
    minimum.y = std::min(minimum.y, point.y);
    maximum.x = std::max(maximum.x, point.x);
    maximum.y = std::max(maximum.y, point.y);
}

namespace {

std::vector<CString> SplitTextLines(const CString& text) {
    std::vector<CString> lines;
    CLineReader reader(text);
    CString line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Splits the text and supplies the screen DC that RasteriseTextInDC needs for its compatible DCs
// and bitmap. Without a screen DC it returns false with no points and leaves rasterPixels as it
// was.
bool RasteriseText(const CString& text, const LOGFONT& font, int angle, POINT position, CTextPoints& points,
                   IProgress* progress, const CString& caption, int64_t* rasterPixels) {
    points.clear();
    const std::vector<CString> lines = SplitTextLines(text);
    CScreenDC screen;
    if (screen.GetSafeHdc() == nullptr) {
        return false;
    }
    return RasteriseTextInDC(screen, lines, font, angle, position, points, progress, caption, rasterPixels);
}

// One cell size serves all lines: the widest extent and the tallest. The three added spaces leave
// room at the right edge and mean that an empty line is measured as spaces rather than as an empty
// string.
CSize MeasureTextLines(CDC& dc, const std::vector<CString>& lines) {
    CSize size(0, 0);
    for (const CString& line : lines) {
        const CSize extent = dc.GetTextExtent(line + "   ");
        size.cx = std::max(size.cx, extent.cx);
        size.cy = std::max(size.cy, extent.cy);
    }
    return size;
}

namespace {

// The font made from the LOGFONT and the size of one line's cell of the raster; false for a font no picture could
// hold or that cannot be made.
bool MeasureTextRaster(CDC& screen, const std::vector<CString>& lines, const LOGFONT& font, CFont& textFont,
                       CSize& size) {
    size = CSize(0, 0);
    // The raster is at least one cell high per line: a font no picture could hold (a damaged height) is refused
    // before anything is measured or drawn.
    const platform::Limits& limits = platform::Limits::Current();
    // Widened to 64 bits before abs, as the most negative lfHeight has no positive counterpart in
    // 32 bits. A height of 0 counts as one pixel here. The line count below is capped at maxSide +
    // 1, which keeps the product small, while too many lines still give a height above maxSide.
    const int64_t cell = std::max<int64_t>(std::abs(int64_t{font.lfHeight}), 1);
    if (!limits.Allows(1, cell) ||
        !limits.Allows(1, cell * static_cast<int64_t>(std::min<size_t>(lines.size(), limits.maxSide + size_t{1})))) {
        return false;
    }
    // Aliased glyphs, so that every lit pixel is exactly white.
    LOGFONT aliased = font;
    aliased.lfQuality = NONANTIALIASED_QUALITY;
    if (!textFont.CreateFontIndirect(&aliased)) {
        return false;
    }
    CDC measure;
    measure.CreateCompatibleDC(&screen);
    CFont* previous = measure.SelectObject(&textFont);
    size = MeasureTextLines(measure, lines);
    // The caller goes on to draw with textFont, so it must not stay selected in this temporary DC.
    measure.SelectObject(previous);
    return true;
}

} // namespace

// The raster's pixels before any painting: a cell of 100 x 20 and 3 lines give 6000. A refused
// font gives INT64_MAX, more than any budget can hold, while no lines or no screen DC give 0. The
// larger raster of turned text is not included; RasteriseTextInDC adds it to the count that Render
// charges.
int64_t EstimateTextRaster(const CString& text, const LOGFONT& font) {
    const std::vector<CString> lines = SplitTextLines(text);
    if (lines.empty()) {
        return 0;
    }
    CScreenDC screen;
    if (screen.GetSafeHdc() == nullptr) {
        return 0;
    }
    CFont textFont;
    CSize size;
    if (!MeasureTextRaster(screen, lines, font, textFont, size)) {
        return INT64_MAX;
    }
    return std::max<int64_t>(int64_t{size.cx} * size.cy, 0) * static_cast<int64_t>(lines.size());
}

// Measures, draws, turns and then places, in that order: the turn is about the centre of one
// line's cell and must happen in raster coordinates, before the position is added. No lines is a
// success with no points. On failure rasterPixels, when given, stays 0.
bool RasteriseTextInDC(CDC& screen, const std::vector<CString>& lines, const LOGFONT& font, int angle, POINT position,
                       CTextPoints& points, IProgress* progress, const CString& caption, int64_t* rasterPixels) {
    points.clear();
    if (rasterPixels != nullptr) {
        *rasterPixels = 0;
    }
    if (lines.empty()) {
        return true;
    }
    CFont textFont;
    CSize size;
    if (!MeasureTextRaster(screen, lines, font, textFont, size)) {
        return false;
    }
    if (!DrawTextToPoints(screen, lines, textFont, size, points, progress, caption)) {
        return false;
    }
    int64_t pixels = int64_t{size.cx} * size.cy * static_cast<int64_t>(lines.size());
    if (angle != 0) {
        // When the turned raster exceeds the limits this adds 0 and empties the points, so the
        // call still succeeds and the layer simply paints nothing.
        pixels += RotateTextPoints(angle, size, points, progress, caption);
    }
    if (rasterPixels != nullptr) {
        *rasterPixels = pixels;
    }
    // The placement adds the position once more, so a point the position carries past the int's end lies beyond
    // any canvas: it is left out rather than wrapped round onto it.
    std::erase_if(points, [position](POINT& p) {
        const int64_t x = int64_t{p.x} + position.x, y = int64_t{p.y} + position.y;
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
            return true;
        }
        p = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
        return false;
    });
    return true;
}

// Line i is drawn at y = i x size.cy, so with a cell 20 high the third line starts at 40. The
// points come out column by column, measured from the raster's top left corner. An empty raster
// succeeds with no points; one beyond the limits, or a failed GDI call, returns false.
bool DrawTextToPoints(CDC& screen, const std::vector<CString>& lines, CFont& font, CSize size, CTextPoints& points,
                      IProgress* progress, const CString& caption) {
    points.clear();
    const int64_t height = int64_t{size.cy} * static_cast<int64_t>(lines.size());
    if (lines.empty() || size.cx <= 0 || height <= 0) {
        return true;
    }
    // Checked in 64 bits before the height is cast to int for the bitmap and the fill.
    if (!platform::Limits::Current().Allows(size.cx, height)) {
        return false;
    }
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, size.cx, static_cast<int>(height))) {
        return false;
    }
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, size.cx, static_cast<int>(height), RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLit);
    CFont* oldFont = dc.SelectObject(&font);
    bool drawn = true;
    for (size_t i = 0; i < lines.size() && drawn; ++i) {
        drawn = dc.TextOut(0, static_cast<int>(i) * size.cy, lines[i]) != FALSE;
    }
    if (drawn) {
        platform::ScopedProgress report(progress, size.cx, FormatLayerText("%s - raster creation", caption));
        for (int x = 0; x < size.cx; ++x) {
            report.SetPos(x);
            for (int y = 0; y < height; ++y) {
                // An exact comparison is enough because MeasureTextRaster asked for a font without
                // antialiasing; blended edge pixels would be missed.
                if (dc.GetPixel(x, y) == kLit) {
                    points.push_back(POINT{x, y});
                }
            }
        }
    }
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected; the font belongs to the caller. Both are therefore deselected on the failure path
    // too.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    return drawn;
}

// Turns the points in two passes, first finding the bounds and then marking a raster, and returns
// that raster's pixel count. The results are measured from the bounds' minimum, so no coordinate
// is negative until the layer's position is added.
int64_t RotateTextPoints(int angle, CSize size, CTextPoints& points, IProgress* progress, const CString& caption) {
    const double theta = DegreesToRadians(angle);
    const double cx = size.cx / 2, cy = size.cy / 2;
    POINT minimum{0, 0}, maximum{0, 0};
    for (POINT corner : {POINT{0, 0}, POINT{size.cx, 0}, POINT{size.cx, size.cy}, POINT{0, size.cy}}) {
        RotatePoint(cx, cy, theta, corner);
        UpdateBounds(corner, minimum, maximum);
    }
    const auto rotated = [&](POINT p) {
        RotatePoint(cx, cy, theta, p);
        return p;
    };
    {
        // The inner block ends this report before the one for the rotation starts.
        platform::ScopedProgress report(progress, static_cast<int>(std::min<size_t>(2 * points.size(), INT32_MAX)),
                                        FormatLayerText("%s - prerotation", caption));
        for (const POINT& point : points) {
            report.Step();
            const POINT r = rotated(point);
            // ex and ey are distances from the minimum, which is never above 0, so they are never
            // less than r.x and r.y. Taking them into the maximum can make the raster larger than
            // needed but never too small: with a minimum of -5, r.x = 20 gives ex = 25, a maximum
            // of at least 25 and a width of at least 32.
            const LONG ex = r.x - minimum.x, ey = r.y - minimum.y;
            if (ex < 0) {
                minimum.x += ex;
            }
            if (ey < 0) {
                minimum.y += ey;
            }
            if (ex >= maximum.x) {
                maximum.x = ex;
            }
            if (ey >= maximum.y) {
                maximum.y = ey;
            }
        }
    }
    const int64_t wide = int64_t{maximum.x} - minimum.x + 2, high = int64_t{maximum.y} - minimum.y + 2;
    if (!platform::Limits::Current().Allows(wide, high)) {
        points.clear();
        return 0;
    }
    const int width = static_cast<int>(wide), height = static_cast<int>(high);
    std::vector<BYTE> raster(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const auto at = [&](int x, int y) -> BYTE& { return raster[static_cast<size_t>(y) * width + x]; };
    for (const POINT& point : points) {
        const POINT r = rotated(point);
        const int x = r.x - minimum.x, y = r.y - minimum.y;
        if (x >= 0 && y >= 0 && x < width && y < height) {
            at(x, y) = 1;
        }
    }
    platform::ScopedProgress report(progress, 2 * height - 2, FormatLayerText("%s - rotation", caption));
    // Rounding while turning leaves single-pixel holes; one is filled when its four direct
    // neighbours are lit. Filling in place cannot cascade, because a filled pixel's neighbours
    // were lit already. The border is left out so that the neighbour indexes stay inside the
    // raster.
    for (int j = 1; j < height - 1; ++j) {
        report.Step();
        for (int k = 1; k < width - 1; ++k) {
            if (at(k, j) == 0 && at(k - 1, j) != 0 && at(k + 1, j) != 0 && at(k, j - 1) != 0 && at(k, j + 1) != 0) {
                at(k, j) = 1;
            }
        }
    }
    // Reading the raster back yields each pixel once even where several points rounded to the same
    // place; a repeated point would be blended twice when painted. The order is now row by row.
    points.clear();
    for (int j = 0; j < height; ++j) {
        report.Step();
        for (int k = 0; k < width; ++k) {
            if (at(k, j) != 0) {
                points.push_back(POINT{k, j});
            }
        }
    }
    return wide * high;
}

// Keeps each point moved by (1, 1) unless text is already there. With (0, 0) and (1, 1) lit, only
// (2, 2) remains. Repeating this edge along the diagonal builds the whole shadow without
// repainting the full text for each step.
CTextPoints BuildShadowOutline(const CTextPoints& points) {
    std::unordered_set<uint64_t> lit;
    lit.reserve(points.size());
    for (const POINT& p : points) {
        lit.insert(PointKey(p.x, p.y));
    }
    CTextPoints outline;
    for (const POINT& p : points) {
        const int64_t x = int64_t{p.x} + 1, y = int64_t{p.y} + 1;
        if (x > INT32_MAX || y > INT32_MAX) {
            continue; // beyond any canvas
        }
        if (lit.count(PointKey(x, y)) == 0) {
            outline.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
        }
    }
    return outline;
}

// Clearing the whole LOGFONT leaves the fields not set here at 0, GDI's default for them.
CLayerText::CLayerText(const CString& text) : CLayer(kText), m_text(text) {
    std::memset(&m_font, 0, sizeof m_font);
    m_font.lfHeight = 24;
    std::strcpy(m_font.lfFaceName, "MS Sans Serif");
}

// One list drives size, writing and reading, so the three cannot drift apart. The order is the
// stored format: moving, adding or removing a field makes existing collages unreadable.
template <class Self, class Pass> bool CLayerText::Fields(Self& self, Pass& pass) {
    return pass.String(self.m_text) && pass.LogFont(self.m_font) && pass.Dword(self.m_textColor) &&
           pass.Dword(self.m_gradientColor) && pass.Byte(self.m_gradient) && pass.Dword(self.m_shadowDepth) &&
           pass.Byte(self.m_shadowFade) && pass.Dword(self.m_shadowColor) && pass.Zeros(kTextReserved);
}

int CLayerText::GetStreamSize() const {
    return CLayer::GetStreamSize() + static_cast<int>(FieldsSize(*this));
}

bool CLayerText::Write(CMemoryStream& stream) const {
    return CLayer::Write(stream) && WriteFields(*this, stream);
}

bool CLayerText::Read(CMemoryStream& stream) {
    return CLayer::Read(stream) && ReadFields(*this, stream);
}

int64_t CLayerText::EstimateWork() const {
    return EstimateTextRaster(m_text, m_font);
}

// The raster is charged after it has been built, since the turned size is known only then, and
// before the canvas is touched.
bool CLayerText::Render(CImage& canvas, CString&, IProgress* progress, const CString& caption) {
    CTextPoints points;
    int64_t raster = 0;
    if (!RasteriseText(m_text, m_font, m_angle, POINT{m_x, m_y}, points, progress, caption, &raster) ||
        !Charge(raster)) {
        return false;
    }
    return PaintEffects(points, canvas, progress, caption);
}

bool CLayerText::PaintEffects(const CTextPoints& points, CImage& canvas, IProgress* progress, const CString& caption) {
    // Two visits per point, as the gradient needs: one to find the widest column and one to paint.
    // Shadow passes are charged separately below.
    if (!Charge(2 * static_cast<int64_t>(points.size()))) {
        return false;
    }
    // A negative depth draws no shadow; the pass transparency stops at 255 rather than wrapping to opaque.
    if (m_shadowDepth > 0) {
        const CTextPoints outline = BuildShadowOutline(points);
        // Whole-number division: a fade of 100 over depth 4 gives 25, so an opaque layer's passes
        // have transparency 25, 50, 75 and 100. A fade smaller than the depth gives 0 and an even
        // shadow.
        const int step = m_shadowFade / m_shadowDepth;
        const CString text =
            progress != nullptr && !caption.empty() ? FormatLayerText("%s - shadowing", caption) : CString();
        // Pass k moves the outline by (k, k) with transparency t + (k + 1) x step. Only the passes that put a point
        // on the canvas, and paint at all (below 255), change it, so a huge depth from a file costs no more.
        int64_t first = INT64_MAX, last = 0;
        for (const POINT& p : outline) {
            if (p.x < 0 && p.y < 0) {
                continue; // never painted, whatever the pass
            }
            const int64_t x = int64_t{p.x} + m_x, y = int64_t{p.y} + m_y;
            // The passes from 'from' up to but not including 'to' put this point on the canvas.
            // For x = -3, y = 10 on a 100 x 50 canvas that is 3 to 39: from is 3, to is min(103,
            // 40). If no point ever lands, first stays at INT64_MAX and the loop is skipped.
            const int64_t from = std::max<int64_t>({0, -x, -y});
            const int64_t to = std::min(canvas.GetWidth() - x, canvas.GetHeight() - y);
            if (from < to) {
                first = std::min(first, from);
                last = std::max(last, to);
            }
        }
        last = std::min<int64_t>(last, m_shadowDepth);
        if (first < last && !Charge((last - first) * static_cast<int64_t>(outline.size()))) {
            return false;
        }
        for (int64_t k = first; k < last; ++k) {
            const int64_t a = std::min<int64_t>(m_transparency + (k + 1) * step, 255);
            // The step is never negative, so the later passes would be invisible too.
            if (a >= 255) {
                break;
            }
            PaintPoints(outline, m_shadowColor, POINT{static_cast<LONG>(k), static_cast<LONG>(k)}, static_cast<BYTE>(a),
                        canvas, progress, text);
        }
    }
    if (m_gradient != 0) {
        PaintGradient(points, canvas, progress, FormatLayerText("%s - gradienting", caption));
    } else {
        PaintPoints(points, m_textColor, POINT{0, 0}, m_transparency, canvas, progress,
                    FormatLayerText("%s - finishing", caption));
    }
    return true;
}

// The points carry the layer's position already and it is added here once more: collages place their text
// layers at twice the stored offset, and saved collages look the way they always did.
void CLayerText::PaintPoints(const CTextPoints& points, COLORREF colour, POINT offset, BYTE transparency,
                             CImage& canvas, IProgress* progress, const CString& text) const {
    const int width = canvas.GetWidth(), height = canvas.GetHeight();
    platform::ScopedProgress report(progress, static_cast<int>(std::min<size_t>(points.size(), INT32_MAX)), text);
    for (const POINT& p : points) {
        report.Step();
        // A point off only one edge goes on to the test below, because a shadow offset may bring
        // it back onto the canvas.
        if (p.x < 0 && p.y < 0) {
            continue;
        }
        const int64_t column = int64_t{p.x} + m_x + offset.x, row = int64_t{p.y} + m_y + offset.y;
        if (column < 0 || row < 0 || column >= width || row >= height) {
            continue;
        }
        // Rows of points count down from the top while canvas rows count up from the bottom: on a
        // canvas 50 high, row 0 becomes y = 49.
        const int x = static_cast<int>(column), y = height - 1 - static_cast<int>(row);
        COLORREF under = 0;
        if (canvas.GetPixelColor(x, y, under)) {
            // Transparency 0 gives the pure colour and 255 leaves the canvas as it is; 51 mixes
            // 200 over 100 into 180.
            canvas.SetPixelColor(x, y, MixColors(transparency, colour, under));
        }
    }
}

void CLayerText::PaintGradient(const CTextPoints& points, CImage& canvas, IProgress* progress,
                               const CString& text) const {
    const int width = canvas.GetWidth(), height = canvas.GetHeight();
    platform::ScopedProgress report(progress, static_cast<int>(std::min<size_t>(2 * points.size(), INT32_MAX)), text);
    // Gradient columns are the raster's own, before the layer's position.
    int64_t m = 0;
    for (const POINT& p : points) {
        report.Step();
        // Subtracting m_x undoes the placement, so the colours stay fixed to the text wherever the
        // layer stands. Points off the canvas count as well, so a text cut by the edge keeps its
        // full colour range.
        m = std::max(m, int64_t{p.x} - m_x);
    }
    for (const POINT& p : points) {
        report.Step();
        if (p.x < 0 || p.y < 0) {
            continue;
        }
        const int64_t column = int64_t{p.x} + m_x, row = int64_t{p.y} + m_y;
        if (column < 0 || row < 0 || column >= width || row >= height) {
            continue;
        }
        const int x = static_cast<int>(column), y = height - 1 - static_cast<int>(row);
        COLORREF under = 0;
        if (canvas.GetPixelColor(x, y, under)) {
            const COLORREF colour = GradientColorAt(static_cast<int>(std::min<int64_t>(m, INT32_MAX)),
                                                    static_cast<int>(int64_t{p.x} - m_x));
            canvas.SetPixelColor(x, y, MixColors(m_transparency, colour, under));
        }
    }
}

// Column 0 has the text colour and column m the gradient colour, with a straight line between for
// each channel: 200 to 100 at x = 5 of m = 10 gives 150. An m of 0 means a single column and would
// divide by zero. The product is taken in 64 bits because x can be large.
COLORREF CLayerText::GradientColorAt(int m, int x) const {
    if (m == 0) {
        return m_textColor;
    }
    const auto channel = [m, x](int c1, int c2) {
        return static_cast<BYTE>(std::clamp<int64_t>(c1 + int64_t{c2 - c1} * x / m, 0, 255));
    };
    return RGB(channel(GetRValue(m_textColor), GetRValue(m_gradientColor)),
               channel(GetGValue(m_textColor), GetGValue(m_gradientColor)),
               channel(GetBValue(m_textColor), GetBValue(m_gradientColor)));
}
