/*
 * Lays a picture over a drawn design at a constant opacity. Compose stretches the visible part of
 * the picture into a memory bitmap and blends that into the frame through BlendConstantAlpha.
 * Apart from this, FitOverDesign keeps a placement worked out by FitLayerRect and tells whether it
 * changed; Compose does not read it, but works from the rectangles it is given.
 */
#include "view/LayerOverlay.h"

#include "imaging/Image.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"

#include <algorithm>
#include <cmath>

bool BlendConstantAlpha(CDC* dest, int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                        BYTE alpha) {
    platform::Surface* to = dest->GetSurface();
    platform::Surface* from = source->GetSurface();
    if (to == nullptr || from == nullptr || !to->IsValid() || !from->IsValid())
        return false;
    // Clip both rectangles to their surfaces together.
    if (x < 0) {
        // A cut on one side moves the other side's start as well, so pixels stay paired: x = -3
        // skips three source columns and narrows the width by 3.
        xSource -= x, width += x, x = 0;
    }
    if (y < 0) {
        ySource -= y, height += y, y = 0;
    }
    if (xSource < 0) {
        x -= xSource, width += xSource, xSource = 0;
    }
    if (ySource < 0) {
        y -= ySource, height += ySource, ySource = 0;
    }
    // May come out zero or negative when nothing overlaps; the loops then do not run and the
    // result is still true.
    width = std::min({width, to->Width() - x, from->Width() - xSource});
    height = std::min({height, to->Height() - y, from->Height() - ySource});
    const uint32_t a = alpha;
    for (int row = 0; row < height; ++row) {
        uint32_t* d = to->Row(y + row) + x;
        const uint32_t* s = from->Row(ySource + row) + xSource;
        for (int col = 0; col < width; ++col) {
            const uint32_t sp = s[col], dp = d[col];
            uint32_t out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                // Weights add up to 255, so no channel overflows: source 200 over 100 at alpha 128
                // gives 38300 / 255 = 150. The top byte of the result is left 0.
                const uint32_t c = (((sp >> shift) & 0xFF) * a + ((dp >> shift) & 0xFF) * (255 - a)) / 255;
                out |= c << shift;
            }
            d[col] = out;
        }
    }
    return true;
}

CRect FitLayerRect(const CRect& viewWindow, const CRect& drawRect, int hScrollHeight, int hScrollArrowWidth) {
    CRect q = viewWindow;
    const CRect o = viewWindow;
    // The height is cut first, so the test below compares what is left of it.
    if (q.Width() < drawRect.Width())
        q.bottom -= hScrollHeight;
    // The arrow width of a horizontal bar, as the view's own bar takes it.
    if (q.Height() < drawRect.Height())
        q.right -= hScrollArrowWidth;
    q.left += drawRect.left;
    q.top += drawRect.top;
    if (drawRect.Width() < q.Width())
        q.right = q.left + drawRect.Width();
    if (drawRect.Height() < q.Height())
        q.bottom = q.top + drawRect.Height();
    // Clamped only after the right and bottom are set from the unclamped corner: in a view 0 to
    // 100 wide, a design 120 wide at left -50 ends at 70, and the result spans 0 to 70.
    q.top = std::max(q.top, o.top);
    q.left = std::max(q.left, o.left);
    return q;
}

CLayerOverlay::CLayerOverlay(std::unique_ptr<CImage> picture, int alpha) : m_picture(std::move(picture)) {
    SetOpacity(alpha);
}

CLayerOverlay::~CLayerOverlay() = default;

bool CLayerOverlay::SetOpacity(int alpha) {
    // Compose casts this to a BYTE, which would wrap outside 0 to 255.
    m_alpha = std::clamp(alpha, 0, 255);
    m_layered = true;
    return true;
}

bool CLayerOverlay::FitOverDesign(bool hasPicture, const CRect& viewWindow, const CRect& drawRect, int hScrollHeight,
                                  int hScrollArrowWidth) {
    if (!hasPicture)
        return false;
    const CRect q = FitLayerRect(viewWindow, drawRect, hScrollHeight, hScrollArrowWidth);
    if (q == m_placement)
        return false;
    m_placement = q;
    return true;
}

void CLayerOverlay::Compose(CDC* frame, const CRect& client, const CRect& drawRect) {
    if (m_picture == nullptr || !m_picture->IsValid() || drawRect.IsRectEmpty() || m_alpha == 0)
        return;
    CRect q;
    if (!q.IntersectRect(drawRect, client))
        return;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(frame) || !bitmap.CreateCompatibleBitmap(frame, q.Width(), q.Height()))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    // Only the picture's part under Q is stretched, whatever the zoom.
    const int pw = m_picture->GetWidth(), ph = m_picture->GetHeight();
    const double fx = static_cast<double>(pw) / drawRect.Width(), fy = static_cast<double>(ph) / drawRect.Height();
    // Rounded outwards to whole picture pixels, at least one each way. A picture 100 wide drawn
    // 1000 wide from -305 and seen from 0 to 200 takes columns 30 to 51, stretched from -5 to 205;
    // the bitmap cuts off the overhang.
    const int sx0 = std::clamp(static_cast<int>((q.left - drawRect.left) * fx), 0, pw - 1);
    const int sy0 = std::clamp(static_cast<int>((q.top - drawRect.top) * fy), 0, ph - 1);
    const int sx1 = std::clamp(static_cast<int>(std::ceil((q.right - drawRect.left) * fx)), sx0 + 1, pw);
    const int sy1 = std::clamp(static_cast<int>(std::ceil((q.bottom - drawRect.top) * fy)), sy0 + 1, ph);
    const auto toX = [&](int sx) { return drawRect.left + static_cast<int>(std::lround(sx / fx)) - q.left; };
    const auto toY = [&](int sy) { return drawRect.top + static_cast<int>(std::lround(sy / fy)) - q.top; };
    m_picture->StretchDraw(&memory, toX(sx0), toY(sy0), toX(sx1) - toX(sx0), toY(sy1) - toY(sy0), sx0, sy0, sx1 - sx0,
                           sy1 - sy0);
    BlendConstantAlpha(frame, q.left, q.top, q.Width(), q.Height(), &memory, 0, 0, static_cast<BYTE>(m_alpha));
    // The bitmap is destroyed before the memory dc, so it must be deselected first.
    memory.SelectObject(old);
}
