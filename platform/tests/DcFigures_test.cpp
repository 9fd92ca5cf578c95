/*
 * Compares the pixels that device context drawing leaves on small canvases with pictures, boxes
 * and counts worked out by hand, or with the same figure drawn another way. Each test makes its
 * own canvases, selects pens and brushes into their context, draws, and reads the result back
 * through the canvas. Canvases start white unless a colour is given, so a red one is used where
 * white fill must be told from untouched ground. Boxes are half open: right and bottom lie one
 * past the last inked pixel. Later tests take a distance formula or a second canvas as the
 * reference instead of listed pixels.
 */
#include "DcTestUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TEST(DcFigures, RectangleFitsInsideItsBox) {
    // On red, black pen, white brush.
    struct Case {
        bool nullPen;
        const char* picture; // columns 0..8, rows 0..9
    };
    // The box (2, 3, 7, 8) leaves out its right and bottom edge, so the outline runs over columns
    // 2..6 and rows 3..7 and encloses 3 x 3 = 9 fill pixels.
    const Case cases[] = {
        {false, ".........\n"
                ".........\n"
                ".........\n"
                "..#####..\n"
                "..#...#..\n"
                "..#...#..\n"
                "..#...#..\n"
                "..#####..\n"
                ".........\n"
                ".........\n"},
        {true, nullptr},
    };
    for (const Case& k : cases) {
        TestCanvas c(9, 10, kRed);
        CPen none(PS_NULL, 0, kBlack);
        if (k.nullPen)
            c.dc.SelectObject(&none);
        c.dc.Rectangle(2, 3, 7, 8);
        if (k.picture) {
            EXPECT_EQ(c.Picture(kBlack, CRect(0, 0, 9, 10)), k.picture);
            EXPECT_EQ(c.Box(kWhite), CRect(3, 4, 6, 7));
            EXPECT_EQ(c.Count(kWhite), 9);
        } else {
            EXPECT_EQ(c.Count(kBlack), 0);
            // Without a pen the fill takes over the left and top outline but still stops short of
            // column 6 and row 7: columns 2..5 by rows 3..6, 16 pixels.
            EXPECT_EQ(c.Box(kWhite), CRect(2, 3, 6, 7));
            EXPECT_EQ(c.Count(kWhite), 16);
        }
    }
    // FillRect has no outline to leave room for, so the same box is filled whole, 5 x 5 = 25
    // pixels.
    TestCanvas f(9, 10, kRed);
    CBrush white(kWhite);
    f.dc.FillRect(RectPtr(CRect(2, 3, 7, 8)), &white);
    EXPECT_EQ(f.Box(kWhite), CRect(2, 3, 7, 8));
    EXPECT_EQ(f.Count(kWhite), 25);
}

TEST(DcFigures, ThinLinesLeaveOutTheirEndPoint) {
    struct Case {
        int width;
        CPoint from, to;
        std::vector<CPoint> pixels;
    };
    // Width 0 draws the same as width 1. In the steep line to (1, 3), x is 1/3 in row 1 and 2/3 in
    // row 2, which round to 0 and 1; the end in row 3 is left out. A line that ends where it
    // starts has no pixels at all.
    const Case cases[] = {
        {1, {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}}, {0, {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {1, {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, {1, {4, 4}, {0, 0}, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        {1, {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},         {1, {3, 3}, {3, 3}, {}},
    };
    for (const Case& k : cases) {
        TestCanvas c(8, 8);
        CPen pen(PS_SOLID, k.width, kBlack);
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(k.from);
        c.dc.LineTo(k.to);
        // MoveTo returns the position it replaces, which makes it the way to read where LineTo
        // left off.
        EXPECT_EQ(c.dc.MoveTo(0, 0), k.to); // the pen stays where the line ended
        EXPECT_EQ(c.Count(kBlack), static_cast<int>(k.pixels.size())) << k.to.x << "," << k.to.y;
        for (CPoint p : k.pixels)
            EXPECT_EQ(c.At(p.x, p.y), kBlack) << p.x << "," << p.y;
    }
}

TEST(DcFigures, WidePensAreStrokedCentredWithRoundEnds) {
    struct Case {
        int width;
        CRect exactly;
    };
    // Width 3 reaches one pixel past the centres of pixels 10 and 20, giving columns 9..21. Width
    // 2 is centred on the grid lines between pixels, so it covers columns 9..20 and rows 9..10.
    const Case cases[] = {{3, CRect(9, 9, 22, 12)}, {2, CRect(9, 9, 21, 11)}, {5, CRect(8, 8, 23, 13)}};
    for (const Case& k : cases) {
        TestCanvas c(32, 24);
        CPen pen(PS_SOLID, k.width, kBlack);
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(10, 10);
        c.dc.LineTo(20, 10);
        EXPECT_EQ(c.Box(kBlack), k.exactly) << "width " << k.width;
        // Up to width 3 the round ends still ink the box corners: at width 3 the corner centre is
        // 1.41 from the line's end, under the radius 1.5. At width 5 it is 2.83 against 2.5, so
        // the corners stay blank and the count would not match.
        if (k.width <= 3) {
            EXPECT_EQ(c.Count(kBlack), k.exactly.Width() * k.exactly.Height());
        }
    }
}

TEST(DcFigures, DottedPenThreeOnThreeOff) {
    TestCanvas c(16, 2);
    CPen dot(PS_DOT, 1, kBlack);
    c.dc.SelectObject(&dot);
    // In opaque mode the gaps would be painted in the background colour; transparent mode leaves
    // the canvas showing. Column 15 is blank because it is the line's end point, not because of
    // the pattern.
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(15, 0);
    EXPECT_EQ(c.Picture(kBlack, CRect(0, 0, 16, 1)), "###...###...###.\n");
}

TEST(DcFigures, EllipseIsSymmetricWithItsPenOnTheBoundary) {
    const int sizes[] = {1, 2, 3, 4, 5, 8, 9, 16, 17, 31};
    for (int n : sizes) {
        TestCanvas c(40, 40, kRed);
        c.dc.Ellipse(2, 3, 2 + n, 3 + n);
        CRect ink = c.Box(kBlack);
        // The box must be filled by pen and brush together, since the smallest sizes may have no
        // fill; size 1 is a single black pixel.
        ink |= c.Box(kWhite);
        EXPECT_EQ(ink, CRect(2, 3, 2 + n, 3 + n)) << n;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const COLORREF p = c.At(2 + x, 3 + y);
                EXPECT_EQ(p, c.At(2 + n - 1 - x, 3 + y)) << n << ": " << x << "," << y;
                EXPECT_EQ(p, c.At(2 + x, 3 + n - 1 - y)) << n << ": " << x << "," << y;
                // The boxes are square, so swapping x and y must give the same pixel too. With the
                // two mirror checks this covers all eight octants.
                EXPECT_EQ(p, c.At(2 + y, 3 + x)) << n << ": " << x << "," << y;
            }
    }
    TestCanvas one(4, 4, kRed);
    one.dc.Ellipse(1, 1, 2, 2);
    EXPECT_EQ(one.Count(kBlack), 1);
    EXPECT_EQ(one.At(1, 1), kBlack);
    TestCanvas nine(12, 12, kRed);
    nine.dc.Ellipse(0, 0, 9, 9);
    // Size 9 has its middle at pixel (4, 4). The outline touches the box at the middle of the
    // sides, while the corner (0, 0) lies outside the curve and keeps the canvas red.
    EXPECT_EQ(nine.Box(kBlack), CRect(0, 0, 9, 9));
    EXPECT_EQ(nine.At(4, 4), kWhite);
    EXPECT_EQ(nine.At(0, 0), kRed);
    // The outline is closed: every inside pixel is walled off by outline pixels.
    EXPECT_EQ(nine.At(4, 0), kBlack);
    EXPECT_EQ(nine.At(0, 4), kBlack);
}

TEST(DcFigures, EllipseWithoutPenIsOnePixelSmaller) {
    TestCanvas c(20, 20, kRed);
    CPen none(PS_NULL, 0, kBlack);
    c.dc.SelectObject(&none);
    c.dc.Ellipse(0, 0, 10, 10);
    // As with Rectangle, dropping the pen costs the last column and row: a box of 10 gives a fill
    // of 9 x 9.
    EXPECT_EQ(c.Box(kWhite), CRect(0, 0, 9, 9));
}

TEST(DcFigures, ArcRunsCounterClockwiseOnTheScreen) {
    struct Case {
        CPoint start, end;
        int minRow, maxRow;
    };
    // The box 0..21 has its middle at pixel (10, 10). From the right point to the left one,
    // counter-clockwise passes over the top, rows 0..10; with the points exchanged it passes
    // underneath, rows 10..20. Either half reaches both side columns.
    const Case cases[] = {{{20, 10}, {0, 10}, 0, 10}, {{0, 10}, {20, 10}, 10, 20}};
    for (const Case& k : cases) {
        TestCanvas c(24, 24);
        c.dc.Arc(0, 0, 21, 21, k.start.x, k.start.y, k.end.x, k.end.y);
        const CRect box = c.Box(kBlack);
        EXPECT_EQ(box.top, k.minRow);
        EXPECT_EQ(box.bottom - 1, k.maxRow);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.right, 21);
    }
    TestCanvas whole(24, 24), ellipse(24, 24);
    // Equal start and end points mean a full turn, not an empty arc, so the outline must match the
    // ellipse's.
    whole.dc.Arc(0, 0, 21, 21, 0, 0, 0, 0);
    // The ellipse's white fill leaves the white canvas as it is.
    ellipse.dc.Ellipse(0, 0, 21, 21);
    EXPECT_TRUE(whole.SameAs(ellipse));
}

TEST(DcFigures, PentagramByFillMode) {
    POINT star[5];
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, as y grows downwards, and steps by 144 degrees, which skips every
        // second corner of the pentagon and makes the edges cross. Point 0 comes out as (20, 2).
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star[i] = POINT{static_cast<LONG>(std::lround(20 + 18 * std::cos(a))),
                        static_cast<LONG>(std::lround(20 + 18 * std::sin(a)))};
    }
    struct Case {
        int mode;
        COLORREF middle;
    };
    // The outline winds twice round the middle and once round a tip. Two crossings are even, so
    // ALTERNATE leaves the middle red, while WINDING fills whatever is wound round at all. The
    // tips are filled in both modes.
    for (const Case& k : {Case{ALTERNATE, kRed}, Case{WINDING, kWhite}}) {
        TestCanvas c(41, 41, kRed);
        CPen none(PS_NULL, 0, kBlack);
        c.dc.SelectObject(&none);
        c.dc.SetPolyFillMode(k.mode);
        c.dc.Polygon(star, 5);
        EXPECT_EQ(c.At(20, 21), k.middle);
        EXPECT_EQ(c.At(20, 4), kWhite); // a tip
    }
}

TEST(DcFigures, PolygonFillsLikeRectangles) {
    TestCanvas c(12, 12, kRed);
    CPen none(PS_NULL, 0, kBlack);
    c.dc.SelectObject(&none);
    const POINT square[] = {{2, 3}, {7, 3}, {7, 8}, {2, 8}};
    c.dc.Polygon(square, 4);
    // A polygon without a pen fills up to, but not including, its right and bottom edges: 5 x 5
    // pixels, the same as FillRect and one more each way than Rectangle without a pen.
    EXPECT_EQ(c.Box(kWhite), CRect(2, 3, 7, 8));
    EXPECT_EQ(c.Count(kWhite), 25);
    TestCanvas o(12, 12, kRed);
    o.dc.Polygon(square, 4); // with the pen the outline covers every edge
    // The pen runs through the corner points themselves, so column 7 and row 8 are inked and the
    // box ends at 8 and 9.
    EXPECT_EQ(o.Box(kBlack), CRect(2, 3, 8, 9));
}

TEST(DcFigures, InvertingOperationsRestoreEveryPixel) {
    TestCanvas c(30, 30);
    // No channel goes above 232, so nothing wraps and neighbouring pixels differ. A pixel restored
    // with its neighbour's value would change the checksum.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            c.dc.SetPixelV(x, y, RGB(x * 8, y * 8, (x + y) * 4));
    const uint64_t before = c.Checksum();
    struct Case {
        int rop;
        int width;
    };
    for (const Case& k : {Case{R2_NOT, 1}, Case{R2_XORPEN, 1}, Case{R2_NOT, 2}, Case{R2_XORPEN, 3}}) {
        CPen pen(PS_SOLID, k.width, RGB(0x35, 0x99, 0xC3));
        CPen* old = c.dc.SelectObject(&pen);
        c.dc.SetROP2(k.rop);
        for (int pass = 0; pass < 2; ++pass) {
            c.dc.MoveTo(2, 3);
            c.dc.LineTo(25, 17);
            c.dc.Rectangle(4, 4, 20, 26);
            c.dc.Ellipse(1, 1, 28, 22);
            // The first pass has to change the picture, or a drawing that does nothing would pass
            // as well; the second pass has to bring back every pixel.
            EXPECT_EQ(c.Checksum() == before, pass == 1) << k.rop << " " << k.width;
        }
        // The canvas outlives this pen, so the former one goes back in before the pen is destroyed
        // at the end of the loop body.
        c.dc.SelectObject(old);
    }
    const POINT tri[] = {{0, 0}, {29, 5}, {10, 29}};
    // The loop ended in XOR mode, so the mode is set again. R2_NOT inverts what is there whatever
    // the pen and brush colours are; the polygon's fill and outline must both undo themselves.
    c.dc.SetROP2(R2_NOT);
    CBrush black(kBlack);
    c.dc.SelectObject(&black);
    c.dc.Polygon(tri, 3);
    c.dc.Polygon(tri, 3);
    EXPECT_EQ(c.Checksum(), before);
}

namespace {
// Distance from a point to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // The position of the point's foot along a-b, 0 at a and 1 at b. A segment of no length would
    // divide by zero, so it counts as the point a.
    double t = len2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / len2;
    // Clamping makes the distance run to the nearer end beyond the segment, which is what gives
    // round ends. For a = (0, 0), b = (4, 0) and the point (7, 4), t is 28 / 16 = 1.75, becomes 1,
    // and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}
} // namespace

TEST(DcFigures, WideStrokeInksThePixelsWhoseCentreIsWithinHalfTheWidth) {
    // Paths through pixel centres for odd widths, between pixels for even ones; round ends and joins.
    struct Case {
        int width;
        std::vector<CPoint> path;
        bool closed;
    };
    // The path from (16, 16) to itself must ink a disc of width 6, unlike a thin line of no
    // length, which draws nothing. The closed square checks the joins and the edge back to the
    // first point.
    const Case cases[] = {
        {2, {{5, 9}, {30, 9}}, false},
        {2, {{7, 3}, {7, 30}}, false},
        {2, {{4, 4}, {28, 28}}, false},
        {3, {{28, 4}, {6, 26}}, false},
        {4, {{5, 6}, {29, 17}}, false},
        {5, {{6, 27}, {13, 5}}, false},
        {7, {{9, 9}, {24, 20}}, false},
        {6, {{16, 16}, {16, 16}}, false},
        {2, {{6, 6}, {26, 6}, {26, 25}, {6, 25}}, true},
    };
    for (const Case& k : cases) {
        TestCanvas c(34, 34);
        CPen pen(PS_SOLID, k.width, kBlack);
        c.dc.SelectObject(&pen);
        std::vector<POINT> points(k.path.begin(), k.path.end());
        if (k.closed) {
            // The white fill leaves the white canvas as it is.
            c.dc.Polygon(points.data(), static_cast<int>(points.size()));
        } else {
            c.dc.MoveTo(points[0]);
            c.dc.LineTo(points[1]);
        }
        // Odd widths shift the path by half a pixel, onto the centres; even widths keep it on the
        // grid lines.
        const double off = k.width % 2 == 1 ? 0.5 : 0.0, r = k.width / 2.0;
        // A closed path has one segment for each point, the last one wrapping round to point 0
        // through the modulo below; an open one has one fewer.
        const size_t segments = k.closed ? points.size() : std::max<size_t>(points.size() - 1, 1);
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x) {
                double d = 1e9;
                for (size_t i = 0; i < segments; ++i) {
                    const POINT& a = points[i];
                    const POINT& b = points[(i + 1) % points.size()];
                    // The nearest segment decides, so the expected stroke is the union of the
                    // segments' round-ended strokes.
                    d = std::min(d, SegmentDistance(x + 0.5, y + 0.5, a.x + off, a.y + off, b.x + off, b.y + off));
                }
                // The comparison is strict: a centre at exactly half the width stays blank.
                ASSERT_EQ(c.At(x, y) == kBlack, d < r)
                    << "width " << k.width << " from " << k.path[0].x << "," << k.path[0].y << " at " << x << "," << y;
            }
    }
}

TEST(DcFigures, WideRectangleIsItsPolygon) {
    // Filled inside and stroked outline, as the polygon through the outline's pixel centres.
    for (int width : {2, 3, 6})
        for (CRect r : {CRect(4, 5, 20, 17), CRect(6, 6, 7, 9), CRect(3, 3, 3, 10)}) {
            TestCanvas rect(26, 22, kRed), polygon(26, 22, kRed);
            for (TestCanvas* c : {&rect, &polygon}) {
                CPen pen(PS_SOLID, width, kBlack);
                CBrush brush(kBlue);
                c->dc.SelectObject(&pen);
                c->dc.SelectObject(&brush);
                if (c == &rect) {
                    c->dc.Rectangle(&r);
                } else {
                    const POINT points[] = {
                        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
                    c->dc.Polygon(points, 4);
                }
            }
            EXPECT_TRUE(rect.SameAs(polygon)) << width << " " << r.left << "," << r.top;
            // Two canvases without ink would also be equal, so the outline has to be there.
            EXPECT_GT(rect.Count(kBlack), 0);
        }
}

TEST(DcFigures, LinesReachingFarOffTheSurfaceDrawTheirVisiblePixelsOnly) {
    // Each line is drawn whole on a canvas that holds it and, shifted, on a small one that shows a window of it,
    // with a solid and a dotted pen (whose pattern must run on over the pixels left out); the window must match.
    struct Line {
        CPoint from, to;
    };
    const CPoint shift(-600, -400); // the small canvas shows (600, 400) .. (640, 430) of the large one
    // The window spans columns 600..639 and rows 400..429. The lines at row 431 and at columns 641
    // and 599 pass close by and must leave no ink in it; others cross it, or start or end at its
    // corners.
    std::vector<Line> lines = {
        {{0, 415}, {1200, 415}},   {{620, 0}, {620, 800}},   {{0, 0}, {1200, 800}},    {{1200, 800}, {0, 0}},
        {{1199, 1}, {1, 799}},     {{639, 429}, {600, 400}}, {{590, 300}, {650, 800}}, {{600, 400}, {640, 430}},
        {{100, 431}, {1100, 431}}, {{400, 440}, {800, 390}}, {{641, 0}, {641, 800}},   {{599, 0}, {599, 800}},
    };
    uint32_t seed = 99;
    // A fixed seed and wrapping unsigned arithmetic give the same lines on every run. The low 8
    // bits are dropped because they repeat quickly in such a generator. Results are 0..range - 1.
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 40; ++i)
        lines.push_back({{580 + next(80), 380 + next(70)}, {next(1201), next(801)}});
    for (const int style : {PS_SOLID, PS_DOT}) {
        for (const Line& line : lines) {
            TestCanvas whole(1201, 801), window(40, 30);
            for (TestCanvas* c : {&whole, &window}) {
                CPen pen(style, 1, kBlack);
                c->dc.SelectObject(&pen);
                c->dc.SetBkMode(TRANSPARENT);
                const CPoint offset = c == &window ? shift : CPoint(0, 0);
                c->dc.MoveTo(line.from + offset);
                c->dc.LineTo(line.to + offset);
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(window.At(x, y), whole.At(x - shift.x, y - shift.y))
                        << "style " << style << ", line (" << line.from.x << ", " << line.from.y << ") to ("
                        << line.to.x << ", " << line.to.y << "), pixel " << x << ", " << y;
        }
    }
}

TEST(DcFigures, ColourLinesAndNumberedPixelsDrawWhatOneByOneDrawingDraws) {
    // Rows, columns both ways, single pixels, empty and slanted lines, partly and wholly off the surface, on a
    // patterned canvas; each way of drawing through no clip, a box clip, a clip of two pieces, under an offset
    // and a scale, in copy and XOR.
    std::vector<CColorLine> lines;
    for (int i = 0; i < 60; ++i) {
        // x runs over -5..39, y over -4..33 and the length over -3..5, so lines run both ways,
        // cross the edges and are sometimes empty: i = 12 is a row of length 0. The last kind ends
        // one column on, which is a single pixel as the end is left out.
        const int x = (i * 7) % 45 - 5, y = (i * 11) % 38 - 4, len = i % 9 - 3;
        const COLORREF color = i % 3 == 0 ? RGB(0, 0, 0) : i % 3 == 1 ? RGB(255, 255, 255) : RGB(200, 10, 90);
        lines.push_back(i % 4 == 0   ? CColorLine{x, y, x + len, y, color}
                        : i % 4 == 1 ? CColorLine{x, y, x, y + len, color}
                        : i % 4 == 2 ? CColorLine{x, y, x + len, y + 2 * len, color}
                                     : CColorLine{x, y, x + 1, y, color});
    }
    lines.push_back(CColorLine{-500, 10, 500, 10, RGB(9, 9, 9)});
    lines.push_back(CColorLine{20, 900, 20, -900, RGB(7, 7, 7)});
    std::vector<uint8_t> numbers(17 * 13);
    // Number 0 leaves a pixel alone; 1..3 pick a colour from the table below, counted from 1.
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<uint8_t>(i % 7 < 3 ? 0 : 1 + i % 3);
    const COLORREF numbered[] = {RGB(1, 2, 3), RGB(250, 240, 230), RGB(0, 128, 0)};
    enum Setup { kPlain, kBox, kTwoPieces, kOffset, kScaled, kXor };
    for (Setup setup : {kPlain, kBox, kTwoPieces, kOffset, kScaled, kXor}) {
        TestCanvas together(40, 34), oneByOne(40, 34);
        for (TestCanvas* c : {&together, &oneByOne}) {
            // The pattern goes on before the clip, offset, scale or XOR is set, so it covers the
            // whole of both canvases unaltered.
            for (int y = 0; y < 34; ++y)
                for (int x = 0; x < 40; ++x)
                    c->dc.SetPixelV(x, y, RGB(x * 6, y * 7, 99));
            CRgn clip, other;
            if (setup == kBox || setup == kTwoPieces) {
                clip.CreateRectRgn(3, 2, 30, 21);
                if (setup == kTwoPieces) {
                    other.CreateRectRgn(12, 18, 38, 33);
                    // The pieces overlap in rows 18..20, and their union is not a rectangle, so a
                    // single box test cannot stand in for the clip.
                    clip.CombineRgn(&clip, &other, RGN_OR);
                }
                c->dc.SelectClipRgn(&clip);
            }
            if (setup == kOffset)
                c->dc.SetViewportOrg(5, -3);
            if (setup == kScaled) {
                // A world transform is accepted only in advanced graphics mode, so the mode has to
                // be set first.
                c->dc.SetGraphicsMode(GM_ADVANCED);
                const XFORM scale{1.5f, 0, 0, 1.5f, 0, 0};
                c->dc.SetWorldTransform(&scale);
            }
            if (setup == kXor)
                c->dc.SetROP2(R2_XORPEN);
        }
        together.dc.MoveTo(1, 1);
        together.dc.DrawColorLines(lines.data(), lines.size());
        // Drawing the batch must leave the current position at (1, 1), where LineTo would have
        // moved it.
        EXPECT_EQ(together.dc.MoveTo(1, 1), CPoint(1, 1)) << setup;
        // The reference draws in the batch's order, because where lines overlap in copy mode the
        // later colour stays.
        for (const CColorLine& l : lines) {
            CPen pen(PS_SOLID, 1, l.color);
            CPen* old = oneByOne.dc.SelectObject(&pen);
            oneByOne.dc.MoveTo(l.x0, l.y0);
            oneByOne.dc.LineTo(l.x1, l.y1);
            oneByOne.dc.SelectObject(old);
        }
        // Numbered pixels are compared in the copy setups; under XOR the lines alone are.
        if (setup != kXor) {
            // The rows are 17 numbers apart but 15 are drawn, so a wrong stride would shift each
            // following row by two.
            together.dc.SetPixelsIndexed(9, 6, 15, 13, numbers.data(), 17, numbered);
            for (int r = 0; r < 13; ++r)
                for (int c = 0; c < 15; ++c)
                    if (const uint8_t n = numbers[static_cast<size_t>(r * 17 + c)]; n != 0)
                        oneByOne.dc.SetPixelV(9 + c, 6 + r, numbered[n - 1]);
        }
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(together.At(x, y), oneByOne.At(x, y)) << "setup " << setup << " at " << x << "," << y;
    }
}
