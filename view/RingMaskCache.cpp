/*
 * Lets GDI decide which pixels belong to the ring: it is painted black on a white scratch bitmap,
 * and the black pixels become the mask. Find runs this only for a key the cache lacks.
 */
#include "view/RingMaskCache.h"

#include "platform/dc/DC.h"
#include "view/PainterTools.h"

void CRingMask::Build(int width, int height, int percent) {
    m_points.clear();
    CScreenDC screen;
    CDC dc;
    CBitmap bitmap;
    if (width <= 0 || height <= 0 || !dc.CreateCompatibleDC(&screen) ||
        !bitmap.CreateCompatibleBitmap(&screen, width, height))
        return;
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    const CRect whole(0, 0, width, height);
    dc.FillSolidRect(&whole, RGB(255, 255, 255));

    const int iw = width * percent / 100, ih = height * percent / 100;
    // Width 11 at 50 percent gives iw = 5 and il = 5 - 2 = 3, leaving 3 columns on either side of
    // the hole.
    const int il = width / 2 - iw / 2, it = height / 2 - ih / 2;
    CRgn ring, hole;
    if (ring.CreateEllipticRgn(0, 0, width, height) && hole.CreateEllipticRgn(il, it, il + iw, it + ih) &&
        ring.CombineRgn(&ring, &hole, RGN_DIFF) != ERROR) {
        dc.SelectClipRgn(&ring);
        CScopedPen pen(&dc, 1, RGB(0, 0, 0));
        CScopedBrush brush(&dc, RGB(0, 0, 0));
        dc.Rectangle(&whole);
    }
    // GetPixel returns CLR_INVALID outside the clip, so the clip goes before the read-back.
    dc.SelectClipRgn(nullptr);

    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (dc.GetPixel(x, y) == RGB(0, 0, 0))
                m_points.push_back(POINT{x, y});
    m_points.shrink_to_fit();
    // The bitmap is destroyed before the DC, so it must be deselected first.
    dc.SelectObject(oldBitmap);
}

const CRingMask* CRingMaskCache::Find(int width, int height, int percent) {
    return FindOrMake(
        CRingMaskKey{width, height, percent},
        [&] {
            CRingMask mask;
            mask.Build(width, height, percent);
            return mask;
        },
        [](const CRingMask& mask) { return sizeof(CRingMask) + mask.m_points.size() * sizeof(POINT); });
}

CRingMaskCache& GetRingMaskCache() {
    static CRingMaskCache cache;
    return cache;
}
