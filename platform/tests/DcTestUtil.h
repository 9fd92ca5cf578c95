#pragma once
// A memory DC over its own bitmap, and pixel helpers, for the drawing tests.

#include "platform/dc/DC.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A rectangle where the DC's calls take a pointer to one, as the programs pass theirs.
inline const RECT* RectPtr(const RECT& r) {
    return &r;
}

class TestCanvas {
public:
    TestCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
        dc.SetBkColor(RGB(255, 255, 255));
    }
    int Width() const { return bitmap.GetSurface()->Width(); }
    int Height() const { return bitmap.GetSurface()->Height(); }
    // The device pixel, read straight from the surface.
    COLORREF At(int x, int y) const { return platform::ToColorRef(bitmap.GetSurface()->Row(y)[x]); }
    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                n += At(x, y) == c;
        return n;
    }
    // Bounding box of the pixels of that colour, empty when none.
    CRect Box(COLORREF c) const {
        CRect r;
        bool any = false;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) == c) {
                    if (!any)
                        r = CRect(x, y, x + 1, y + 1);
                    r |= CRect(x, y, x + 1, y + 1);
                    any = true;
                }
        return r;
    }
    // Rows as text: '#' where the pixel has the colour, '.' elsewhere.
    std::string Picture(COLORREF c, const CRect& area) const {
        std::string s;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                s += At(x, y) == c ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    bool SameAs(const TestCanvas& o) const {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) != o.At(x, y))
                    return false;
        return true;
    }
    uint64_t Checksum() const {
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                h = (h ^ At(x, y)) * 1099511628211ull;
        return h;
    }

    CDC dc;
    CBitmap bitmap;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The pixels a fill of the region paints within the area, as a reader of the drawing sees them.
class FilledRegion {
public:
    FilledRegion(CRgn& region, const CRect& area)
        : m_area(area), m_canvas(area.Width(), area.Height(), kBackground) {
        CBrush paint(kPainted);
        m_canvas.dc.SetViewportOrg(-area.left, -area.top);
        m_canvas.dc.FillRgn(&region, &paint);
    }
    bool Has(int x, int y) const { return m_canvas.At(x - m_area.left, y - m_area.top) == kPainted; }
    int Count() const { return m_canvas.Count(kPainted); }

private:
    static constexpr COLORREF kBackground = RGB(255, 0, 0), kPainted = RGB(0, 0, 0);
    CRect m_area;
    TestCanvas m_canvas;
};
