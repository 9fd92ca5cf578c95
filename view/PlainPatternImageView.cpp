#include "view/PlainPatternImageView.h"

#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"
#include "view/PatternImageOverlayWorkers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

CPlainPatternImageView::CPlainPatternImageView(IDesignViewWindow* window, CBitmap* bitmap, bool fitToWindow,
                                               ShrinkRoom* room, bool takeOver)
    : m_window(window), m_bitmap(bitmap), m_fitToWindow(fitToWindow), m_room(room != nullptr ? room : &m_ownRoom) {
    // A render may draw a new picture into the same bitmap: only a view told of every change keeps the shrink.
    if (!takeOver || m_room->shrink.picture != bitmap)
        m_room->Forget();
}

void CPlainPatternImageView::PictureRepaintedIn(const CRect& changed) {
    if (m_room->kept && !changed.IsRectEmpty())
        m_room->Repainted(changed);
}

void CPlainPatternImageView::ShrinkRoom::Repainted(const CRect& place) {
    // Beads far apart are shrunk again each alone; past a few dozen places, their box is.
    constexpr size_t kMostPlaces = 32;
    if (stale.size() < kMostPlaces) {
        stale.push_back(place);
        return;
    }
    CRect box = place;
    for (const CRect& r : stale)
        box |= r;
    stale.assign(1, box);
}

int CPlainPatternImageView::GetWidth() const {
    return m_bitmap != nullptr ? m_bitmap->GetBitmapDimension().cx : 0;
}

int CPlainPatternImageView::GetHeight() const {
    return m_bitmap != nullptr ? m_bitmap->GetBitmapDimension().cy : 0;
}

void CPlainPatternImageView::SetFitToWindow(bool on, bool invalidate) {
    m_fitToWindow = on;
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(true);
    }
}

int CPlainPatternImageView::GetZoomPercent() {
    const int w = GetWidth(), h = GetHeight();
    if (m_fitToWindow && m_window != nullptr && w > 0 && h > 0) {
        const CRect client = m_window->GetClientRect();
        m_zoom = RoundToInt(std::min(100.0 * client.Width() / w, 100.0 * client.Height() / h));
    }
    return m_zoom;
}

void CPlainPatternImageView::SetZoomPercent(int percent, bool invalidate, bool erase) {
    m_fitToWindow = false;
    m_zoom = percent;
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(erase);
    }
}

CSize CPlainPatternImageView::GetPaintedSize() {
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0)
        return CSize();
    if (m_fitToWindow && m_window != nullptr) {
        const CRect client = m_window->GetClientRect();
        const double s = std::min(static_cast<double>(client.Width()) / w, static_cast<double>(client.Height()) / h);
        return CSize(std::max(1, static_cast<int>(s * w)), std::max(1, static_cast<int>(s * h)));
    }
    const int64_t zoom = GetZoomPercent();
    return CSize(static_cast<int>(std::min<int64_t>(w * zoom / 100, INT32_MAX / 2)),
                 static_cast<int>(std::min<int64_t>(h * zoom / 100, INT32_MAX / 2)));
}

CRect CPlainPatternImageView::PlaceDrawRect(const CPoint& scroll) {
    const CSize painted = GetPaintedSize();
    if (m_bitmap == nullptr || painted.cx <= 0 || painted.cy <= 0)
        return m_drawRect;
    const CRect client = m_window != nullptr ? m_window->GetClientRect() : CRect(0, 0, painted.cx, painted.cy);
    const int x = client.Width() >= painted.cx ? (client.Width() - painted.cx) / 2 : -scroll.x;
    const int y = client.Height() >= painted.cy ? (client.Height() - painted.cy) / 2 : -scroll.y;
    m_drawRect = CRect(x, y, x + painted.cx, y + painted.cy);
    return m_drawRect;
}

bool CPlainPatternImageView::Paint(CDC* dc, const CPoint& scroll, CDC* source) {
    const CSize painted = GetPaintedSize();
    if (dc == nullptr || m_bitmap == nullptr || painted.cx <= 0 || painted.cy <= 0)
        return false;
    const CRect client = m_window != nullptr ? m_window->GetClientRect() : CRect(0, 0, painted.cx, painted.cy);
    PlaceDrawRect(scroll);
    const int x = m_drawRect.left, y = m_drawRect.top;

    CDC ownDC;
    CBitmap* old = nullptr;
    if (source == nullptr) {
        if (!ownDC.CreateCompatibleDC(dc) || (old = ownDC.SelectObject(m_bitmap)) == nullptr)
            return false;
        source = &ownDC;
    }
    CDC& memDC = *source;
    const int w = GetWidth(), h = GetHeight();
    // Only the visible part of the picture is drawn.
    const CRect visible = m_drawRect & client;
    if (visible.IsRectEmpty()) {
    } else if (painted.cx == w && painted.cy == h) {
        dc->BitBlt(visible.left, visible.top, visible.Width(), visible.Height(), &memDC, visible.left - x,
                   visible.top - y, SRCCOPY);
    } else {
        const double sx = static_cast<double>(w) / painted.cx, sy = static_cast<double>(h) / painted.cy;
        const int srcLeft = static_cast<int>((visible.left - x) * sx);
        const int srcTop = static_cast<int>((visible.top - y) * sy);
        const int srcRight = std::min(w, static_cast<int>(std::ceil((visible.right - x) * sx)));
        const int srcBottom = std::min(h, static_cast<int>(std::ceil((visible.bottom - y) * sy)));
        Shrink shrink{visible, CRect(srcLeft, srcTop, srcRight, srcBottom), painted, m_careful, m_bitmap};
        if (!PaintShrunk(dc, memDC, shrink)) {
            const int oldMode = dc->SetStretchBltMode(StretchMode());
            dc->StretchBlt(visible.left, visible.top, visible.Width(), visible.Height(), &memDC, srcLeft, srcTop,
                           srcRight - srcLeft, srcBottom - srcTop, SRCCOPY);
            dc->SetStretchBltMode(oldMode);
        }
    }
    if (old != nullptr)
        ownDC.SelectObject(old);
    return true;
}

namespace {

// The destination pixels [first, last) of a shrink of `source` pixels into `shown` whose covers meet the source
// pixels [from, to): destination pixel i covers [i * source / shown, (i + 1) * source / shown), at least one.
std::pair<int, int> CoveringPixels(int from, int to, int source, int shown) {
    int first = shown, last = 0;
    for (int i = 0; i < shown; ++i) {
        const int lo = static_cast<int>(int64_t(i) * source / shown);
        const int hi = std::max(lo + 1, static_cast<int>(int64_t(i + 1) * source / shown));
        if (lo < to && hi > from) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, std::max(first, last)};
}

} // namespace

bool CPlainPatternImageView::PaintShrunk(CDC* dc, CDC& memDC, const Shrink& shrink) {
    // Only a shrink is worth keeping (a magnified picture is read a few rows at a time), and only into a DC
    // whose pixels a copy gives as the shrink itself would: one merely moved by whole pixels.
    ShrinkRoom& room = *m_room;
    const CSize painted = shrink.painted;
    CDC::DirectPixels direct;
    if ((painted.cx >= GetWidth() && painted.cy >= GetHeight()) || !dc->GetDirectPixels(direct)) {
        room.Forget();
        return false;
    }
    const int width = shrink.visible.Width(), height = shrink.visible.Height();
    const CRect& from = shrink.source;
    // The shrink into the room, or only its pixels within `only`.
    const auto shrinkInto = [&](const CRect* only) {
        room.dc->SaveDC();
        if (only != nullptr)
            room.dc->IntersectClipRect(only);
        room.dc->SetStretchBltMode(StretchMode());
        room.dc->StretchBlt(0, 0, width, height, &memDC, from.left, from.top, from.Width(), from.Height(), SRCCOPY);
        room.dc->RestoreDC(-1);
    };
    const bool same = shrink == room.shrink;
    if (same && room.kept) {
        // Beads repainted since: the room's pixels whose covers meet them are shrunk again, each as the whole
        // shrink gives it.
        for (const CRect& place : room.stale) {
            const CRect changed = place & from;
            if (changed.IsRectEmpty())
                continue;
            const auto [left, right] =
                CoveringPixels(changed.left - from.left, changed.right - from.left, from.Width(), width);
            const auto [top, bottom] =
                CoveringPixels(changed.top - from.top, changed.bottom - from.top, from.Height(), height);
            const CRect only(left, top, right, bottom);
            if (!only.IsRectEmpty())
                shrinkInto(&only);
        }
        room.stale.clear();
        return dc->BitBlt(shrink.visible.left, shrink.visible.top, width, height, room.dc.get(), 0, 0, SRCCOPY) !=
               FALSE;
    }
    const bool scrolled = !same && shrink.painted == room.shrink.painted && shrink.picture == room.shrink.picture;
    room.Forget();
    room.shrink = shrink;
    // A picture fitted to the window keeps its shrink from its first paint: it does not scroll, and the paints
    // after it are its marks' and the changes'. So does a zoomed one at a new zoom, which the paints after it
    // show again; one scrolled at the same zoom keeps it from the second paint of the same shrink, so scrolling
    // (a new shrink each paint) does not pay a copy. The shrink is made into the room (kept from one shrink to
    // the next while large enough), then copied. Without the room, it is painted as before.
    if (scrolled && !m_fitToWindow)
        return false;
    if (from.left < 0 || from.top < 0 || from.right > GetWidth() || from.bottom > GetHeight() || from.IsRectEmpty())
        return false;
    if (!room.MakeFor(CSize(width, height)))
        return false;
    shrinkInto(nullptr);
    room.kept = true;
    return dc->BitBlt(shrink.visible.left, shrink.visible.top, width, height, room.dc.get(), 0, 0, SRCCOPY) != FALSE;
}

bool CPlainPatternImageView::ShrinkRoom::MakeFor(const CSize& size) {
    const CSize has = bitmap ? bitmap->GetBitmapDimension() : CSize();
    if (has.cx >= size.cx && has.cy >= size.cy)
        return true;
    Forget();
    dc.reset();
    bitmap = std::make_unique<CBitmap>();
    auto made = std::make_unique<CDC>();
    // Whole huge pages, faulted in here: a room of a window's size costs a fault or two, not thousands.
    if (!bitmap->CreateKeptBitmap(nullptr, size.cx, size.cy) || !made->CreateCompatibleDC(nullptr) ||
        made->SelectObject(bitmap.get()) == nullptr) {
        bitmap.reset();
        return false;
    }
    const platform::Surface* pixels = bitmap->GetSurface();
    const size_t count = static_cast<size_t>(pixels->Stride()) * static_cast<size_t>(pixels->Height());
    for (size_t at = 0; at < count; at += 1024)
        pixels->Bits()[at] = 0;
    // A new zoom's shrink reads the whole picture: its bands are shared among the strip threads, which stay
    // awake a moment for the marks laid over it next.
    constexpr auto kAwakeForMarks = std::chrono::milliseconds(3);
    if (CMarkStripWorkers::GetShrinkThreads() > 1)
        made->SetBandRunner([kAwakeForMarks](int bands, const std::function<void(int)>& task) {
            CMarkStripWorkers& workers = CMarkStripWorkers::Get();
            workers.Run(bands, CMarkStripWorkers::GetShrinkThreads(), [&task](int band, int) { task(band); });
            workers.Prepare(CMarkStripWorkers::GetShrinkThreads(), kAwakeForMarks);
        });
    dc = std::move(made);
    return true;
}
