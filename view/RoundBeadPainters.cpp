#include "view/RoundBeadPainters.h"

#include "foundation/ContrastColors.h"
#include "view/BeadShading.h"
#include "view/PainterTools.h"
#include "view/LruCache.h"
#include "view/RingMaskCache.h"

#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace round_bead_rings {

// Which ring each pixel of a ball ends in: the rings are drawn once into a scratch bitmap, each in a colour naming
// it, under the same turn as the ball's, and read back. A ball at 150 pixels is 75 filled ellipses over each
// other; painting its pixels once from the map gives the same picture at a fraction of the cost.
struct RingMap {
    std::vector<POINT> points; // device pixels from the ball's whole-pixel origin, row by row
    std::vector<uint16_t> rings;
};

// The ball's rectangle and the device's turn and fraction of a pixel: what decides its pixels up to a whole-pixel
// move. An unturned ball is keyed by its size alone.
struct RingMapKey {
    int left, top, right, bottom;
    float m11, m12, m21, m22, dx, dy;
    bool operator==(const RingMapKey&) const = default;
};
struct RingMapKeyHash {
    size_t operator()(const RingMapKey& k) const {
        auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return static_cast<long long>(u);
        };
        return HashInts({k.left, k.top, k.right, k.bottom, bits(k.m11), bits(k.m12), bits(k.m21), bits(k.m22),
                         bits(k.dx), bits(k.dy)});
    }
};

// Balls whose scratch would be larger are drawn ring by ring: their maps would crowd the cache out.
constexpr int kMaxMappedArea = 512 * 512;

int RingCount(int width, int height) {
    const int n = std::min(width / 2, height / 2);
    return n > 0 ? n : 1;
}

// The rings as they always were: each a filled ellipse with a one-pixel pen of its own colour.
template <class ColorAt> void DrawRingEllipses(CDC* dc, const CRect& r, int n, ColorAt colorAt) {
    CRect ring = r;
    for (int i = 0; i < n; ++i) {
        const COLORREF c = colorAt(i);
        CScopedPen pen(dc, 1, c);
        CScopedBrush brush(dc, c);
        dc->Ellipse(&ring);
        ring.DeflateRect(1, 1);
    }
}

// The ball as the map needs it: its key and the whole-pixel move (in logical units of an unturned device) from the
// map's origin to the ball.
struct Placement {
    RingMapKey key{};
    bool turned = false;
    int moveX = 0, moveY = 0;
};

// False when the device draws in a way the map does not copy: other ink than copying, scaled units.
// The turn is read as the XFORM it was set from, as the bead painters set it.
bool PlaceBall(const CDC* dc, const CRect& r, Placement& place) {
    if (dc->GetROP2() != R2_COPYPEN || dc->GetMapMode() != MM_TEXT)
        return false;
    XFORM xf{1, 0, 0, 1, 0, 0};
    if (dc->GetGraphicsMode() == GM_ADVANCED)
        dc->GetWorldTransform(&xf);
    const float wholeX = std::floor(xf.eDx), wholeY = std::floor(xf.eDy);
    place.moveX = static_cast<int>(wholeX);
    place.moveY = static_cast<int>(wholeY);
    place.turned = !(xf.eM11 == 1 && xf.eM12 == 0 && xf.eM21 == 0 && xf.eM22 == 1 && xf.eDx == wholeX &&
                     xf.eDy == wholeY);
    if (!place.turned) {
        place.moveX += r.left;
        place.moveY += r.top;
        place.key = RingMapKey{0, 0, r.Width(), r.Height(), 1, 0, 0, 1, 0, 0};
    } else {
        place.key = RingMapKey{r.left, r.top, r.right, r.bottom, xf.eM11, xf.eM12, xf.eM21, xf.eM22,
                               xf.eDx - wholeX, xf.eDy - wholeY};
    }
    return true;
}

// The device box of the key's rectangle, a little widened for the pen.
CRect ScratchBox(const RingMapKey& k) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const int x : {k.left, k.right})
        for (const int y : {k.top, k.bottom}) {
            const double dx = k.m11 * x + k.m21 * y + k.dx, dy = k.m12 * x + k.m22 * y + k.dy;
            minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
        }
    return CRect(static_cast<int>(std::floor(minX)) - 3, static_cast<int>(std::floor(minY)) - 3,
                 static_cast<int>(std::ceil(maxX)) + 4, static_cast<int>(std::ceil(maxY)) + 4);
}

RingMap BuildRingMap(const RingMapKey& k, bool turned) {
    RingMap map;
    const CRect box = ScratchBox(k);
    CScreenDC screen;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, box.Width(), box.Height()))
        return map;
    CBitmap* old = dc.SelectObject(&bitmap);
    // The scratch's device is the ball's moved by whole pixels, so that the box's corner is its origin.
    if (turned) {
        dc.SetGraphicsMode(GM_ADVANCED);
        const XFORM xf{k.m11, k.m12, k.m21, k.m22, k.dx - static_cast<float>(box.left),
                       k.dy - static_cast<float>(box.top)};
        dc.SetWorldTransform(&xf);
    } else {
        dc.SetWindowOrg(box.left, box.top);
    }
    const CRect r(k.left, k.top, k.right, k.bottom);
    // The bitmap starts black: ring i is drawn in colour i + 1.
    DrawRingEllipses(&dc, r, RingCount(r.Width(), r.Height()), [](int i) { return static_cast<COLORREF>(i + 1); });
    dc.SelectObject(old);
    const platform::Surface* surface = bitmap.GetSurface();
    if (surface == nullptr)
        return map;
    for (int y = 0; y < box.Height(); ++y) {
        const uint32_t* row = surface->Row(y);
        for (int x = 0; x < box.Width(); ++x)
            if (const COLORREF c = platform::ToColorRef(row[x]); c != 0) {
                map.points.push_back(POINT{x + box.left, y + box.top});
                map.rings.push_back(static_cast<uint16_t>(c - 1));
            }
    }
    map.points.shrink_to_fit();
    map.rings.shrink_to_fit();
    return map;
}

// One cache per painting thread, so that a picture rendered off the window's thread needs no lock. A turned
// ball gets its map the second time its key comes: turns seen once are not worth a scratch drawing.
const RingMap* FindRingMap(const Placement& place) {
    thread_local CLruCache<RingMapKey, RingMap, RingMapKeyHash> cache(size_t{16} << 20);
    thread_local std::unordered_set<RingMapKey, RingMapKeyHash> seenOnce;
    if (const RingMap* found = cache.Find(place.key))
        return found->points.empty() ? nullptr : found;
    if (ScratchBox(place.key).Width() * static_cast<long long>(ScratchBox(place.key).Height()) > kMaxMappedArea)
        return nullptr;
    if (place.turned && seenOnce.insert(place.key).second) {
        if (seenOnce.size() > 4096)
            seenOnce.clear();
        return nullptr;
    }
    seenOnce.erase(place.key);
    RingMap map = BuildRingMap(place.key, place.turned);
    const size_t bytes = sizeof(RingMap) + map.points.size() * (sizeof(POINT) + sizeof(uint16_t));
    const RingMap* made = cache.Insert(place.key, std::move(map), bytes);
    return made->points.empty() ? nullptr : made;
}

} // namespace round_bead_rings

namespace {
// Rings from the colour at the rim towards light, one pixel inwards each.
void DrawBallRings(CDC* dc, const CRect& r, COLORREF color, COLORREF light) {
    using namespace round_bead_rings;
    const int n = RingCount(r.Width(), r.Height());
    const CColorSteps steps(color, light, n);
    Placement place;
    if (r.Width() > 0 && r.Height() > 0 && PlaceBall(dc, r, place)) {
        if (const RingMap* map = FindRingMap(place)) {
            thread_local std::vector<COLORREF> table, colors;
            table.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                table[static_cast<size_t>(i)] = steps.At(i);
            colors.resize(map->rings.size());
            for (size_t k = 0; k < colors.size(); ++k)
                colors[k] = table[map->rings[k]];
            // The map holds device pixels: they are set with the turn taken off for the moment.
            const bool advanced = dc->GetGraphicsMode() == GM_ADVANCED;
            const int saved = advanced ? dc->SaveDC() : 0;
            if (advanced)
                dc->ModifyWorldTransform(nullptr, MWT_IDENTITY);
            dc->SetPixelsV(map->points.data(), colors.data(), colors.size(), place.moveX, place.moveY);
            if (advanced)
                dc->RestoreDC(saved);
            return;
        }
    }
    DrawRingEllipses(dc, r, n, [&](int i) { return steps.At(i); });
}

// A line of a 2-pixel pen.
void DrawThickSegment(CDC* dc, COLORREF color, int x0, int y0, int x1, int y1) {
    CScopedPen pen(dc, 2, color);
    DrawSegment(dc, x0, y0, x1, y1);
}
} // namespace

void DrawBallBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    DrawBallRings(dc, r, color, light);
    params->DrawEllipseContour(dc, r);
}

void DrawTiltedBallBead(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetBeadShadeColors(color, light, dark);
    DrawBallRings(dc, r, color, light);

    CRgn cell, moved;
    CRect shifted = r;
    const int dx = (16 * r.Width()) / 32, dy = (17 * r.Height()) / 32;
    shifted.OffsetRect(code == 2 ? -dx : dx, dy);
    if (cell.CreateEllipticRgnIndirect(&r) && moved.CreateEllipticRgnIndirect(&shifted) &&
        cell.CombineRgn(&cell, &moved, RGN_AND) == COMPLEXREGION) {
        COLORREF unused, crescent;
        GetBeadShadeColorsByDepth(color, 24, unused, crescent);
        CBrush brush(crescent);
        dc->FillRgn(&cell, &brush);
    }
    params->DrawEllipseContour(dc, r);
}

void DrawCircleBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    {
        CScopedPen pen(dc, 1, color);
        CScopedBrush brush(dc, color);
        dc->Ellipse(&r);
    }
    const int a = r.Width() >> 1, b = r.Height() >> 1;
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    DrawShadedEllipseRim(dc, CPoint(r.left + a, r.top + b), a, b, light, dark);
    params->DrawEllipseContour(dc, r);
}

void DrawCenteredBeadShape(CDC* dc, const CRect& r, int percent, COLORREF color, const CBeadShadeParams* params) {
    const int w = r.Width(), h = r.Height();
    const int iw = percent * w / 100, ih = percent * h / 100;
    const int il = (r.left + r.right) / 2 - iw / 2, it = (r.top + r.bottom) / 2 - ih / 2;
    const CRect inner(il, it, il + iw, it + ih);
    if (const CRingMask* mask = GetRingMask(w, h, percent))
        dc->SetPixelsV(mask->m_points.data(), mask->m_points.size(), r.left, r.top, color);
    params->DrawEllipseContour(dc, r);
    params->DrawEllipseContour(dc, inner);
}

namespace {
// Dark at the two long edges, light in the middle; horizontal cylinders lie along the rows.
void DrawCylinder(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params, bool horizontal) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    if (horizontal) {
        const int m = (r.top + r.bottom) / 2;
        FillVerticalGradientRect(dc, CRect(r.left, r.top, r.right, m), dark, light, 1);
        FillVerticalGradientRect(dc, CRect(r.left, m, r.right, r.bottom), light, dark, 1);
        DrawThickSegment(dc, dark, r.left, r.top, r.left, r.bottom);
        DrawThickSegment(dc, dark, r.right, r.top, r.right, r.bottom);
    } else {
        const int m = (r.left + r.right) / 2;
        FillGradientRect(dc, CRect(r.left, r.top, m, r.bottom), dark, light, 1);
        FillGradientRect(dc, CRect(m, r.top, r.right, r.bottom), light, dark, 1);
        DrawThickSegment(dc, dark, r.left, r.top, r.right, r.top);
        DrawThickSegment(dc, dark, r.left, r.bottom, r.right, r.bottom);
    }
    params->DrawRectContour(dc, r);
}
} // namespace

void DrawHorizontalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    DrawCylinder(dc, r, color, params, true);
}

void DrawVerticalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    DrawCylinder(dc, r, color, params, false);
}

void DrawRaisedSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    const int n = std::min(r.Width(), r.Height()) / 2 + 1;
    const CColorSteps steps(dark, light, n);
    CRect ring = r;
    for (int i = 0; i < n; ++i) {
        CScopedPen pen(dc, 2, steps.At(i));
        dc->Rectangle(&ring);
        ring.DeflateRect(1, 1);
        if (ring.right < ring.left || ring.bottom < ring.top)
            break;
    }
    params->DrawRectContour(dc, r);
}

void DrawSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    CRgn cell;
    if (cell.CreateRectRgnIndirect(&r)) {
        CBrush brush(color);
        dc->FillRgn(&cell, &brush);
    }
    params->DrawRectContour(dc, r);
}

void DrawCrossedCell(CDC* dc, const CRect& r, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(&r, &brush);
    CScopedPen pen(dc, 1, GetBlackOrWhiteTextColor(color));
    DrawSegment(dc, r.left, r.top, r.right, r.bottom);
    DrawSegment(dc, r.left, r.bottom, r.right, r.top);
}

void DrawContrastEllipseMark(CDC* dc, const CRect& r, COLORREF color) {
    CScopedPen pen(dc, 1, GetThresholdContrastColor(color));
    const int y = (r.top + r.bottom) / 2;
    dc->Arc(r.left, r.top, r.right, r.bottom, r.left, y, r.left, y);
}

void DrawContrastFrameMark(CDC* dc, const CRect& r, COLORREF color) {
    CBrush brush(GetThresholdContrastColor(color));
    dc->FrameRect(&r, &brush);
}

void DrawEmptyCellMark(CDC* dc, const CRect& r) {
    CScopedPen pen(dc, 1, RGB(0, 0, 0));
    DrawSegment(dc, r.left, r.top, r.right, r.top);
    DrawSegment(dc, r.left, r.top, r.left, r.bottom);
    DrawSegment(dc, r.left, r.bottom, r.right, r.bottom);
    DrawSegment(dc, r.right, r.top, r.right, r.bottom);
    DrawSegment(dc, r.left, r.top, r.right, r.bottom);
    DrawSegment(dc, r.right, r.top, r.left, r.bottom);
}
