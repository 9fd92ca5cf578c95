/*
 * Paints a picture into a scrolling window and keeps a reduced copy so that repaints need not
 * resample it. Paint works out the target size; if neither side shrinks it hands over to
 * PaintAtZoom, otherwise it reuses or rebuilds the cached bitmap and blits it through
 * PaintCachedBitmap. Both routes end in FinishPaint, which runs the hook and settles who releases
 * the device context. In fitted mode, painting writes the resulting percentage back to m_zoom.
 */
#include "imaging/ImageView.h"

#include "foundation/Numbers.h"
#include "imaging/Resample.h"
#include "platform/dc/DC.h"

#include <algorithm>

CImageView::CImageView(IImageViewWindow* window, CBitmap* bitmap, bool fitToWindow)
    : CImage(bitmap), m_window(window), m_fitToWindow(fitToWindow) {}

CImageView::CImageView(IImageViewWindow* window, const CImage& image, bool* ok) : CImage(image, ok), m_window(window) {}

CImageView::~CImageView() = default;

void CImageView::OnAfterPaint(CDC*) {}

// Each axis is decided separately. With a client width of 800, a painted width of 600 starts at
// 100; a painted width of 1000 with the scroll position at 150 starts at -150.
CPoint CImageView::CentredPosition(int paintedWidth, int paintedHeight) const {
    const CRect client = m_window->GetClientRect();
    const CPoint scroll = m_window->GetScrollPosition();
    const int x = client.Width() >= paintedWidth ? (client.Width() - paintedWidth) / 2 : -scroll.x;
    const int y = client.Height() >= paintedHeight ? (client.Height() - paintedHeight) / 2 : -scroll.y;
    return CPoint(x, y);
}

// The hook runs first, while the device context is still valid. A context handed out through dcOut
// is not released here, so the caller has to give it back to the window.
void CImageView::FinishPaint(CDC* dc, bool release, CDC** dcOut) {
    OnAfterPaint(dc);
    if (release || dcOut == nullptr) {
        m_window->ReleaseDC(dc);
    } else {
        *dcOut = dc;
    }
}

void CImageView::PaintAtZoom(CDC*, bool release, CDC** dcOut) {
    const int w = GetWidth(), h = GetHeight();
    if (m_window == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const int zoom = GetZoomPercent();
    const int paintedWidth = w * zoom / 100, paintedHeight = h * zoom / 100;
    const CPoint at = CentredPosition(paintedWidth, paintedHeight);
    CDC* dc = m_window->GetDC();
    if (dc == nullptr) {
        return;
    }
    if (m_fitToWindow) {
        const CRect client = m_window->GetClientRect();
        int fittedWidth = 0, fittedHeight = 0;
        CalcFitSize(client, fittedWidth, fittedHeight);
        // Stores the percentage the fit really gives, rounded down; w was checked above, so the
        // division is defined.
        m_zoom = fittedWidth * 100 / w;
        DrawFittedCentered(dc, client, nullptr);
    } else {
        m_window->SetScrollSizes(MM_TEXT, CSize(paintedWidth, paintedHeight));
        DrawAtPercent(dc, at.x, at.y, nullptr, zoom);
    }
    FinishPaint(dc, release, dcOut);
}

bool CImageView::Paint(CDC*, bool release, CDC** dcOut) {
    const int w = GetWidth(), h = GetHeight();
    if (m_window == nullptr || w <= 0 || h <= 0) {
        return false;
    }
    const int zoom = GetZoomPercent();
    int targetWidth = 0, targetHeight = 0;
    if (m_fitToWindow) {
        const CRect client = m_window->GetClientRect();
        // The smaller ratio makes both sides fit. A 1600x1200 picture in an 800x900 client gives
        // min(0.5, 0.75) = 0.5, so 800x600.
        const float s = std::min(static_cast<float>(client.Width()) / w, static_cast<float>(client.Height()) / h);
        targetWidth = static_cast<int>(s * w);
        targetHeight = static_cast<int>(s * h);
    } else {
        // The product is formed in 64 bits so that a large picture at a high zoom does not
        // overflow before the division by 100.
        targetWidth = static_cast<int>(int64_t{w} * zoom / 100);
        targetHeight = static_cast<int>(int64_t{zoom} * h / 100);
    }
    if (targetWidth >= w && targetHeight >= h) {
        PaintAtZoom(nullptr, release, dcOut);
        return true;
    }
    // Cached sizes are truncated from float products and can end a pixel below the target. The
    // tolerance of one pixel lets such a copy be reused instead of resampled on the next paint.
    if (m_cachedBitmap && std::abs(m_cachedWidth - targetWidth) <= 1 && std::abs(m_cachedHeight - targetHeight) <= 1) {
        PaintCachedBitmap(m_cachedBitmap.get(), m_cachedWidth, m_cachedHeight, release, dcOut);
        return true;
    }
    // The target sides were truncated separately, so one common ratio is taken again to keep the
    // proportions. A 1000x333 picture at 50 percent has the target 500x166; 166/333 is the smaller
    // ratio, and the copy becomes 498 wide.
    const float s = std::min(static_cast<float>(targetWidth) / w, static_cast<float>(targetHeight) / h);
    const std::unique_ptr<CSafeBitmap> bitmap = CreateSafeBitmap();
    if (!bitmap) {
        return false;
    }
    const int cachedWidth = static_cast<int>(w * s), cachedHeight = static_cast<int>(h * s);
    std::unique_ptr<CBitmap> resampled = ResampleBitmap(bitmap.get(), cachedWidth, cachedHeight);
    if (!resampled) {
        return false;
    }
    // The cache is replaced only after both steps above succeeded, so a failure leaves the
    // previous copy and its size together.
    m_cachedBitmap = std::move(resampled);
    m_cachedWidth = cachedWidth;
    m_cachedHeight = cachedHeight;
    PaintCachedBitmap(m_cachedBitmap.get(), m_cachedWidth, m_cachedHeight, release, dcOut);
    return true;
}

void CImageView::PaintCachedBitmap(CBitmap* bitmap, int width, int height, bool release, CDC** dcOut) {
    const int w = GetWidth();
    if (m_window == nullptr || w <= 0) {
        return;
    }
    const CPoint at = CentredPosition(width, height);
    CDC* dc = m_window->GetDC();
    if (dc == nullptr) {
        return;
    }
    if (m_fitToWindow) {
        int fittedWidth = 0, fittedHeight = 0;
        CalcFitSize(m_window->GetClientRect(), fittedWidth, fittedHeight);
        m_zoom = fittedWidth * 100 / w;
    }
    m_window->SetScrollSizes(MM_TEXT, CSize(width, height));
    BlitBitmap(dc, bitmap, width, height, at.x, at.y);
    SetDrawRect(CRect(at.x, at.y, at.x + width, at.y + height));
    FinishPaint(dc, release, dcOut);
}

// Switching on clears the scroll range and derives the zoom from the width last drawn: 400 drawn
// for a picture 800 wide gives 50. Switching off returns to 100 percent.
void CImageView::SetFitToWindow(bool on, bool invalidate) {
    m_fitToWindow = on;
    if (on) {
        if (m_window != nullptr) {
            m_window->SetScrollSizes(MM_TEXT, CSize(0, 0));
        }
        const int w = GetWidth();
        if (w > 0) {
            m_zoom = RoundToInt(100.0 * GetDrawRect().Width() / w);
        }
    } else {
        m_zoom = 100;
    }
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(true);
    }
}

// Leaves fitted mode. A percent of 0 asks GetZoomPercent to compute a fitting zoom once; that
// value is then kept and does not follow later changes of the window size.
void CImageView::SetZoomPercent(int percent, bool invalidate, bool erase) {
    m_fitToWindow = false;
    m_zoom = percent;
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(erase);
    }
}

// Replaces a stored 0 and keeps the result, hence not const. A 1600x900 picture in an 800x600
// client gives min(50, 66.7) = 50. While the client area is empty the zoom stays 0 and the next
// call tries again.
int CImageView::GetZoomPercent() {
    if (m_zoom == 0 && m_window != nullptr) {
        const CRect client = m_window->GetClientRect();
        const int w = GetWidth(), h = GetHeight();
        if (client.Width() > 0 && client.Height() > 0 && w > 0 && h > 0) {
            m_zoom = RoundToInt(std::min(100.0 * client.Width() / w, 100.0 * client.Height() / h));
        }
    }
    return m_zoom;
}

void BlitBitmap(CDC* dc, CBitmap* bitmap, int width, int height, int x, int y) {
    if (dc == nullptr || bitmap == nullptr) {
        return;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        return;
    }
    CBitmap* old = memory.SelectObject(bitmap);
    memory.SetMapMode(dc->GetMapMode());
    CPoint origin(0, 0);
    // BitBlt takes the source corner in logical units, so device point (0, 0) is converted under
    // the mapping mode just set.
    memory.DPtoLP(&origin);
    dc->BitBlt(x, y, width, height, &memory, origin.x, origin.y, SRCCOPY);
    // The bitmap has to leave the memory DC before that DC goes: GDI does not let a bitmap be
    // selected into two DCs or deleted while selected.
    memory.SelectObject(old);
    memory.DeleteDC();
}
