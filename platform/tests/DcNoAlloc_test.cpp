// Warm drawing calls must not allocate: a counting global operator new watches them.
#include "DcTestUtil.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace {
// Constant-initialised, so an allocation made while other globals are still being constructed
// already finds a valid counter. Atomic, because an allocation on another thread would land here
// as well.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would read as out of memory, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Goes through the single-object form, which does the counting, so an array adds one to the
    // counter and not two.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
// Memory comes from malloc in the replaced forms above, so the matching deletes are replaced too
// and hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(DcNoAllocation, WarmCallsDoNotAllocate) {
    TestCanvas c(200, 200);
    CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
    CBrush green(RGB(0, 200, 0));
    CRgn a, b, out;
    a.CreateEllipticRgn(10, 10, 40, 40);
    b.CreateEllipticRgn(20, 20, 50, 50);
    // CombineRgn writes into a region that must already exist, so an empty one is made once,
    // outside the measured calls.
    out.CreateRectRgn(0, 0, 0, 0);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfCharSet = RUSSIAN_CHARSET;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    TestCanvas src(64, 64, kBlue);
    const POINT octagon[8] = {{60, 50}, {66, 50}, {70, 54}, {70, 60}, {66, 64}, {60, 64}, {56, 60}, {56, 54}};
    const std::string symbol = "\xC6"; // Ж in cp1251
    // The lambdas capture i by reference: the loops at the end advance it, and that varies each
    // call's position, pen or mode.
    int i = 0;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Turning a lambda into a std::function may allocate, which is harmless here because the
    // counter is first read after the table is built.
    const Case cases[] = {
        {"SelectObject", [&] { c.dc.SelectObject(i % 2 ? &red : &blue); }},
        {"SetPixelV", [&] { c.dc.SetPixelV(i % 200, 7, kRed); }},
        {"GetPixel", [&] { (void)c.dc.GetPixel(i % 200, 7); }},
        {"LineTo",
         [&] {
             c.dc.MoveTo(3, 3);
             c.dc.LineTo(3 + i % 100, 90);
         }},
        {"FillSolidRect", [&] { c.dc.FillSolidRect(i % 150, 20, 16, 16, kRed); }},
        {"Rectangle", [&] { c.dc.Rectangle(i % 150, 40, i % 150 + 16, 56); }},
        {"Ellipse", [&] { c.dc.Ellipse(i % 150, 60, i % 150 + 16, 76); }},
        {"Polygon", [&] { c.dc.Polygon(octagon, 8); }},
        {"FillRgn", [&] { c.dc.FillRgn(&a, &green); }},
        {"CombineRgn", [&] { out.CombineRgn(&a, &b, i % 2 ? RGN_AND : RGN_XOR); }},
        {"TextOut", [&] { c.dc.TextOut(i % 150, 100, symbol); }},
        {"BitBlt", [&] { c.dc.BitBlt(i % 100, 120, 64, 64, &src.dc, 0, 0, SRCCOPY); }},
    };
    // The counter sees allocations at all.
    const long control = g_allocations.load();
    auto probe = std::make_unique<int[]>(100);
    EXPECT_GT(g_allocations.load() - control, 0);
    for (const Case& k : cases) {
        // Four rounds take i % 2 through both values, so both pens and both combine modes have
        // been used before counting starts. The counted rounds then go on to positions the warm
        // ones did not reach.
        for (i = 0; i < 4; ++i)
            k.call();
        const long before = g_allocations.load();
        for (i = 0; i < 1000; ++i)
            k.call();
        EXPECT_EQ(g_allocations.load() - before, 0) << k.name;
    }
}
