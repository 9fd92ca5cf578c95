/*
 * Paints text labels pixel by pixel into a device context and keeps them in a byte stream. Drawing
 * a list turns the target width into one scale and passes it to each label, which rasterises its
 * text at the scaled font height into an extent and a set of ink points. Those points feed the
 * shadow first and the text second, so the text lands on top and blends with the shadow where it
 * is partly transparent. Storage runs through one field list per class, shared by the size, write
 * and read passes, which keeps the three in step.
 */
#include "design/TextLabels.h"

#include "foundation/LogFont.h"
#include "foundation/MemoryStream.h"
#include "foundation/Numbers.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "foundation/TextMeasuring.h"
#include "platform/CodePage.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Zeros that close each label's record and, below, the whole block. They belong to the stored
// layout, so changing either count moves whatever follows in the stream.
constexpr uint32_t kLabelReservedBytes = 64;
constexpr uint32_t kBlockReservedBytes = 128;
// x, y, the text's NUL, fill mode, three colours, font, shadow depth, colour and fade, transparency, reserved.
constexpr uint32_t kLabelFixedBytes = 4 + 4 + 1 + 4 + 4 + 4 + 4 + sizeof(LOGFONT) + 1 + 4 + 1 + 1 + kLabelReservedBytes;

// Steps a progress bar when one is shown.
void Step(const std::unique_ptr<ICaptionedProgressBar>& bar, int64_t position) {
    if (bar)
        bar->SetPos(static_cast<int>(std::min<int64_t>(position, INT_MAX)));
}

// Step caps its position at INT_MAX in the same way, so range and position still agree for huge
// counts.
int ProgressRange(size_t count) {
    return static_cast<int>(std::min<size_t>(count, INT_MAX));
}

// Sets the pixel at `at` when it lies inside the target, blended with the pixel under it when t is not 0.
void PaintPixel(CDC& dc, const CRect& target, const CPoint& at, COLORREF color, BYTE t) {
    if (at.x < target.left || at.x >= target.right || at.y < target.top || at.y >= target.bottom)
        return;
    // An opaque pixel needs no read-back. Otherwise the blend takes what the context holds now, so
    // a pixel painted twice accumulates and the order of painting matters.
    if (t != 0)
        color = CTextLabel::Blend(color, dc.GetPixel(at), t);
    dc.SetPixelV(at, color);
}

double Distance(int64_t dx, int64_t dy) {
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

} // namespace

CTextLabel::CTextLabel() {
    m_font = CLogFont("Arial", 48);
}

// The order here is the stored format, and the && chain stops at the first field that fails. A
// field added or resized also has to be counted in kLabelFixedBytes, the size of a label with an
// empty text.
template <class Self, class Pass> bool CTextLabel::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_x) && pass.Dword(self.m_y) && pass.String(self.m_text) && pass.Dword(self.m_fillMode) &&
           pass.Dword(self.m_solidColor) && pass.Dword(self.m_leftColor) && pass.Dword(self.m_rightColor) &&
           pass.LogFont(self.m_font) && pass.Byte(self.m_shadowDepth) && pass.Dword(self.m_shadowColor) &&
           pass.Byte(self.m_shadowFade) && pass.Byte(self.m_transparency) && pass.Zeros(kLabelReservedBytes);
}

uint32_t CTextLabel::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CTextLabel::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CTextLabel::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

// Weighs the two colours by the distances to the bottom left (d1) and bottom right (d2) corners of
// the extent; the nearer corner counts more. For an extent of 100 x 50 and the point (25, 50), d1
// is 25 and d2 is 75, so the left colour gets 0.75 and the right 0.25. Both distances are zero
// only for an extent without width, which would otherwise divide by zero.
COLORREF CTextLabel::GetGradientColor(const CPoint& point, const CSize& extent) const {
    const double d1 = Distance(point.x, point.y - int64_t{extent.cy});
    const double d2 = Distance(point.x - int64_t{extent.cx}, point.y - int64_t{extent.cy});
    if (!(d1 + d2 > 0))
        return m_leftColor;
    const double wl = 1 - d1 / (d1 + d2);
    const double wr = 1 - d2 / (d1 + d2);
    auto channel = [&](BYTE left, BYTE right) { return static_cast<BYTE>(left * wl + right * wr); };
    return RGB(channel(GetRValue(m_leftColor), GetRValue(m_rightColor)),
               channel(GetGValue(m_leftColor), GetGValue(m_rightColor)),
               channel(GetBValue(m_leftColor), GetBValue(m_rightColor)));
}

// With c = 200, u = 100 and t = 51 a channel gives (200 x 204 + 100 x 51) / 255 = 180. The ends
// are exact: t = 0 returns the colour, t = 255 the pixel under it.
COLORREF CTextLabel::Blend(COLORREF color, COLORREF under, BYTE t) {
    auto channel = [t](int c, int u) { return static_cast<BYTE>((c * (255 - t) + u * t) / 255); };
    return RGB(channel(GetRValue(color), GetRValue(under)), channel(GetGValue(color), GetGValue(under)),
               channel(GetBValue(color), GetBValue(under)));
}

void CTextLabel::Draw(CDC& dc, const CRect& target, double scale) const {
    LOGFONT font = m_font;
    // The text is rasterised at its final size, not stretched afterwards, so extent and ink are
    // already target pixels and only the position still needs the scale.
    font.lfHeight = RoundToInt(m_font.lfHeight * scale);
    CSize extent;
    std::vector<CPoint> ink;
    if (!RasterizeTextPixels(m_text, font, extent, ink, LoadResString(IDS_SCANNING_RASTER)))
        return;
    const CPoint position(RoundToInt(m_x * scale), RoundToInt(m_y * scale));
    if (m_shadowDepth != 0)
        DrawShadow(dc, target, position, extent, ink, LoadResString(IDS_DRAWING_SHADOW));
    PaintText(dc, target, position, extent, ink);
}

void CTextLabel::PaintText(CDC& dc, const CRect& target, const CPoint& position, const CSize& extent,
                           const std::vector<CPoint>& ink) const {
    const auto bar = MakeCaptionedProgressBar(ProgressRange(ink.size()), LoadResString(IDS_DRAWING_PROGRESS));
    int64_t step = 0;
    for (const CPoint& q : ink) {
        Step(bar, step++);
        const COLORREF color = m_fillMode == 1 ? GetGradientColor(q, extent) : m_solidColor;
        PaintPixel(dc, target, q + position, color, m_transparency);
    }
}

void CTextLabel::DrawShadow(CDC& dc, const CRect& target, const CPoint& position, const CSize& extent,
                            const std::vector<CPoint>& ink, const CString& caption) const {
    if (m_shadowDepth == 0)
        return;
    // The ink as a bitmap of the extent, so the edge test is one look-up per point.
    const int64_t width = std::max(extent.cx, 0);
    const int64_t height = std::max(extent.cy, 0);
    std::vector<bool> inked(static_cast<size_t>(width * height));
    // The range test must come before the look-up: points one past the right or bottom side are
    // asked for below, and they count as not inked.
    auto isInk = [&](const CPoint& p) {
        return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height && inked[static_cast<size_t>(p.y * width + p.x)];
    };
    for (const CPoint& q : ink) {
        if (q.x >= 0 && q.x < width && q.y >= 0 && q.y < height)
            inked[static_cast<size_t>(q.y * width + q.x)] = true;
    }
    std::vector<CPoint> edge;
    static const CString preparing = platform::Utf8ToCp1251("Подготовка тени");
    auto bar = MakeCaptionedProgressBar(ProgressRange(ink.size()), preparing);
    int64_t step = 0;
    for (const CPoint& q : ink) {
        Step(bar, step++);
        // An ink point whose lower right neighbour is bare gives that neighbour as an edge point.
        // With ink at (4, 4) and none at (5, 5), the edge holds (5, 5), and layer 3 paints it at
        // (8, 8) plus the position.
        const CPoint below(q.x + 1, q.y + 1);
        if (!isInk(below))
            edge.push_back(below);
    }
    bar = MakeCaptionedProgressBar(ProgressRange(edge.size() * m_shadowDepth), caption);
    step = 0;
    // The early return for depth 0 also protects this division. A fade of 255 over 5 layers gives
    // a step of 51; starting from transparency 0, the layers then use 154, 52, 206 and so on.
    const BYTE fadeStep = static_cast<BYTE>(m_shadowFade / m_shadowDepth);
    BYTE t = m_transparency;
    for (int layer = 1; layer <= m_shadowDepth; ++layer) {
        // Wraps modulo 256: the look of the labels this was made for.
        t = static_cast<BYTE>(t - 2 * fadeStep);
        for (const CPoint& e : edge) {
            Step(bar, step++);
            PaintPixel(dc, target, e + position + CPoint(layer, layer), m_shadowColor, t);
        }
    }
}

void CTextLabels::Draw(CDC& dc, const CRect& target, int targetWidth) const {
    // No usable scale without a positive reference width.
    if (m_shown == 0 || m_referenceWidth <= 0)
        return;
    // With a reference width of 800 and a target width of 1600 the scale is 2: a label stored at x
    // = 10 with font height 48 is painted at x = 20 with height 96.
    const double scale = static_cast<double>(targetWidth) / m_referenceWidth;
    for (const CTextLabel& label : m_labels)
        label.Draw(dc, target, scale);
}

// The reference width stays as it was; only the labels and the shown flag are reset.
void CTextLabels::Clear() {
    m_shown = 0;
    m_labels.clear();
}

template <class Self, class Pass> bool CTextLabels::Fields(Self& self, Pass& pass) {
    // A damaged label drops the whole list.
    return pass.Byte(self.m_shown) && pass.Items(self.m_labels, kLabelFixedBytes, true) &&
           pass.Dword(self.m_referenceWidth) && pass.Zeros(kBlockReservedBytes);
}

uint32_t CTextLabels::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CTextLabels::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CTextLabels::ReadStream(CMemoryStream& stream) {
    // Too short for the flag and the count: the labels stay as they are.
    return stream.GetRemaining() >= 5 && ReadFields(*this, stream);
}
