// Speed of the device context's primitives on a 2000 x 2000 memory DC, one core.
#include "platform/dc/DC.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The canvas starts out white and RequireDrawn counts the pixels that differ, so a benchmark that
// uses the check has to draw in some other colour.
struct Canvas {
    explicit Canvas(int w = 2000, int h = 2000) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
        width = w;
        height = h;
    }
    // A primitive that draws nothing times nothing: after the runs, some pixels must have left the white.
    void RequireDrawn(const char* what) {
        int64_t drawn = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                drawn += dc.GetPixel(x, y) != RGB(255, 255, 255);
        RequireInput(drawn > 0, std::string(what) + " left the canvas white");
    }
    int width = 0, height = 0;
    CDC dc;
    CBitmap bitmap;
};

// Positions spread over the surface so the caches see real traffic.
inline int Px(int64_t i, int span) {
    // For i from 0 up the result lies between 0 and span - 1; Px(1, 1900) is 319 and Px(3, 1900)
    // is 957. Callers choose a span that leaves room for the shape before the canvas edge: 1979 +
    // 16 is still below 2000. The product is taken in 64 bits, as i can grow large in a long run.
    return static_cast<int>((i * 7919) % span);
}

void FillSolidRect(benchmark::State& state) {
    Canvas c;
    const int side = static_cast<int>(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        // The red part changes with i and repeats after 256 fills. Green and blue stay at 10 and
        // 20, so no fill is white.
        c.dc.FillSolidRect(Px(i, 1980), Px(i * 3, 1980), side, side, RGB(i & 255, 10, 20));
        ++i;
    }
    c.RequireDrawn(__func__);
    // Reports the rate as items per second, with one primitive to the item.
    state.SetItemsProcessed(i);
}
BENCHMARK(FillSolidRect)->Arg(3)->Arg(16);

void EllipsePenBrush(benchmark::State& state) {
    Canvas c;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(200, 30, 40));
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&brush);
    const int side = static_cast<int>(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        const int x = Px(i, 1980), y = Px(i * 3, 1980);
        c.dc.Ellipse(x, y, x + side, y + side);
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(EllipsePenBrush)->Arg(8)->Arg(16);

void Hexagon16(benchmark::State& state) {
    Canvas c;
    CBrush brush(RGB(20, 130, 40));
    c.dc.SelectObject(&brush);
    POINT base[6];
    // Corners at 60 degree steps, 8 pixels from the centre (8, 8), worked out ahead of the loop so
    // that the trigonometry is not timed. k = 0 gives (16, 8) and k = 1 gives (12, 15) after
    // rounding.
    for (int k = 0; k < 6; ++k)
        base[k] = POINT{static_cast<LONG>(std::lround(8 + 8 * std::cos(k * std::numbers::pi / 3))),
                        static_cast<LONG>(std::lround(8 + 8 * std::sin(k * std::numbers::pi / 3)))};
    POINT pts[6];
    int64_t i = 0;
    for (auto _ : state) {
        const int x = Px(i, 1980), y = Px(i * 3, 1980);
        for (int k = 0; k < 6; ++k)
            pts[k] = POINT{base[k].x + x, base[k].y + y};
        c.dc.Polygon(pts, 6);
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(Hexagon16);

void LineTo16(benchmark::State& state) {
    Canvas c;
    const int width = static_cast<int>(state.range(0));
    CPen pen(PS_SOLID, width, RGB(0, 0, 200));
    c.dc.SelectObject(&pen);
    int64_t i = 0;
    for (auto _ : state) {
        // The smaller span leaves 30 pixels for the line's 16 x 9 extent and for half the width of
        // the 5 pixel pen.
        const int x = Px(i, 1970), y = Px(i * 3, 1970);
        c.dc.MoveTo(x, y);
        c.dc.LineTo(x + 16, y + 9);
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(LineTo16)->Arg(1)->Arg(5);

void SetPixelV(benchmark::State& state) {
    Canvas c;
    int64_t i = 0;
    for (auto _ : state) {
        // x moves on by one pixel per call, while the shift by 11 bits moves y on once in 2048
        // calls. At i = 2048 the point is (48, 1), so neighbouring calls mostly write neighbouring
        // pixels.
        c.dc.SetPixelV(static_cast<int>(i % 2000), static_cast<int>((i >> 11) % 2000), RGB(1, 2, 3));
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(SetPixelV);

void FillRgnEllipse16(benchmark::State& state) {
    Canvas c;
    CRgn rgn;
    rgn.CreateEllipticRgn(0, 0, 16, 16);
    CBrush brush(RGB(90, 90, 200));
    int64_t i = 0;
    for (auto _ : state) {
        // The region is created once at the origin and moved through the window origin, whose
        // negative values shift the drawing right and down: an origin of (-50, -30) puts the
        // region's corner at (50, 30). This call is part of the measured time.
        c.dc.SetWindowOrg(-Px(i, 1980), -Px(i * 3, 1980));
        c.dc.FillRgn(&rgn, &brush);
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(FillRgnEllipse16);

void SymbolTextOut(benchmark::State& state) {
    Canvas c;
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfWeight = 700;
    // Makes the single byte 0xC6 below stand for the Cyrillic letter; in a Western character set
    // it would be another one.
    lf.lfCharSet = RUSSIAN_CHARSET;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    // Without this the text would also fill the box behind the glyph with the background colour.
    c.dc.SetBkMode(TRANSPARENT);
    const double degrees = static_cast<double>(state.range(0));
    if (degrees != 0) {
        // SetWorldTransform fails unless the device context is in advanced mode, so this has to
        // come first.
        c.dc.SetGraphicsMode(GM_ADVANCED);
        const double a = degrees * std::numbers::pi / 180;
        const XFORM xf{float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)), float(std::cos(a)), 0, 0};
        c.dc.SetWorldTransform(&xf);
    }
    const char symbol[] = "\xC6"; // Ж
    int64_t i = 0;
    for (auto _ : state) {
        const int x = Px(i, 1900), y = Px(i * 3, 1900);
        if (degrees != 0) {
            // Each cell turns about its own centre, as the design view does.
            const double a = degrees * std::numbers::pi / 180;
            // The last two values carry the origin to (x, y), so the glyph drawn around the origin
            // turns about that point. At 30 degrees its corner (-5, -7) lands near (x - 0.8, y -
            // 8.6). The transform holds the position, so TextOut gets the same coordinates for
            // each glyph.
            const XFORM xf{float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)),
                           float(std::cos(a)), float(x),           float(y)};
            c.dc.SetWorldTransform(&xf);
            c.dc.TextOut(-5, -7, symbol, 1);
        } else {
            c.dc.TextOut(x, y, symbol, 1);
        }
        ++i;
    }
    c.RequireDrawn(__func__);
    state.SetItemsProcessed(i);
}
BENCHMARK(SymbolTextOut)->Arg(0)->Arg(30);

void MillionEllipses(benchmark::State& state) {
    Canvas c;
    CBrush brush(RGB(120, 40, 200));
    c.dc.SelectObject(&brush);
    for (auto _ : state) {
        for (int64_t i = 0; i < 1000000; ++i) {
            // Sides run from 8 to 16 pixels and then start again: i = 8 gives 16 and i = 9 gives
            // 8.
            const int side = 8 + static_cast<int>(i % 9);
            const int x = Px(i, 1980), y = Px(i * 3, 1980);
            c.dc.Ellipse(x, y, x + side, y + side);
        }
    }
    c.RequireDrawn(__func__);
    // One iteration draws the whole million, so the item count is scaled to keep the rate per
    // ellipse.
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(MillionEllipses)->Unit(benchmark::kMillisecond);

void FullHdBlit(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    Canvas dst(1920, 1080);
    // The multiplication comes before the division because these are integers: 1920 * 100 / 250 is
    // 768, while 100 / 250 alone would be 0. At 250 percent the source is 768 x 432.
    Canvas src(1920 * 100 / percent, 1080 * 100 / percent);
    // Stripes 3 rows high, 7 rows apart, leave white gaps between them. On the smaller source the
    // part beyond its width is clipped.
    for (int y = 0; y < 1080 * 100 / percent; y += 7)
        src.dc.FillSolidRect(0, y, 1920, 3, RGB(y & 255, 0, 90));
    for (auto _ : state) {
        // At 100 percent the sizes are equal and a plain copy will do; otherwise the source is
        // stretched to cover the full 1920 x 1080.
        if (percent == 100)
            dst.dc.BitBlt(0, 0, 1920, 1080, &src.dc, 0, 0, SRCCOPY);
        else
            dst.dc.StretchBlt(0, 0, 1920, 1080, &src.dc, 0, 0, 1920 * 100 / percent, 1080 * 100 / percent, SRCCOPY);
        benchmark::DoNotOptimize(dst.dc.GetPixel(5, 5));
    }
    // The destination started white and receives nothing but the blit, so coloured pixels in it
    // must have come from the source's stripes.
    dst.RequireDrawn(__func__);
}
BENCHMARK(FullHdBlit)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

void FullHdStretchSame(benchmark::State& state) {
    Canvas dst(1920, 1080), src(1920, 1080);
    for (int y = 0; y < 1080; y += 7)
        src.dc.FillSolidRect(0, y, 1920, 3, RGB(y & 255, 0, 90));
    for (auto _ : state) {
        // Equal sizes passed to StretchBlt, to be set beside the plain copy that FullHdBlit times
        // at 100 percent.
        dst.dc.StretchBlt(0, 0, 1920, 1080, &src.dc, 0, 0, 1920, 1080, SRCCOPY);
        benchmark::DoNotOptimize(dst.dc.GetPixel(5, 5));
    }
    dst.RequireDrawn(__func__);
}
BENCHMARK(FullHdStretchSame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
