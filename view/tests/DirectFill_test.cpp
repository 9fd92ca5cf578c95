#include "design/DesignParams.h"
#include "design/PatternKind.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/BeadSprites.h"
#include "view/DesignRenderer.h"
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace view_test;

class DirectFillTest : public design_test::WithStore {};

bool SamePixels(CBitmap& a, CBitmap& b) {
    const platform::Surface* sa = a.GetSurface();
    const platform::Surface* sb = b.GetSurface();
    if (sa->Width() != sb->Width() || sa->Height() != sb->Height()) {
        return false;
    }
    for (int y = 0; y < sa->Height(); ++y) {
        if (std::memcmp(sa->Row(y), sb->Row(y), sizeof(uint32_t) * sa->Width()) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(DirectFillTest, SameRectanglesAsTheFlatSquarePainter) {
    CPattern design = MakeLoom(1, 1, 100);
    const CRect rects[] = {
        {10, 10, 13, 13}, {0, 0, 1, 1},     {5, 5, 5, 9},     {9, 9, 4, 4},   {-3, -2, 4, 5},
        {38, 30, 45, 45}, {50, 50, 60, 60}, {-9, -9, -1, -1}, {0, 0, 40, 40}, {20, 7, 21, 33},
    };
    const CPaletteColor& entry = *design.GetPart(0).m_palette.GetColor(2);
    for (const CRect& r : rects) {
        TestCanvas painted(40, 40, kBack), direct(40, 40, kBack);
        CBeadPaintContext context(&painted.dc, &design, design.GetPart(0), 12, 0, 0, 0);
        DrawBeadEffect(context, r, entry.GetColorRef(), 12, entry);
        FillBeadRectDirect(&direct.dc, r, entry.GetColorRef());
        EXPECT_TRUE(painted.SameAs(direct)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// Beads whose look came before are copied from the pixels their painter left: for every effect, at odd and even
// sizes, with the contour hidden or shown 1 and 3 pixels wide, painted again and again at places cut by the canvas
// edge and over each other, plainly, under a window origin and within a clip rectangle, the picture is the
// painters' pixel for pixel.
TEST_F(DirectFillTest, BeadsCopiedFromTheirKeptLooksAreThoseOfThePainters) {
    CPattern design = MakeLoom(1, 1, 100);
    std::vector<int> codes;
    for (int code = 0; code <= 36; ++code) {
        codes.push_back(code);
    }
    codes.push_back(99);
    const CSize sizes[] = {{1, 1}, {2, 3}, {7, 7}, {12, 9}, {25, 25}, {31, 44}, {60, 37}};
    struct Contour {
        bool shown;
        int width;
    };
    const Contour contours[] = {{false, 1}, {true, 1}, {true, 3}};
    enum Device { kPlain, kOrigin, kClip };
    const size_t keptBefore = KeptBeadLookCount();
    for (const Contour& contour : contours) {
        design.ShowContour(contour.shown);
        for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i) {
            design.SetContourWidthScreen(*design.GetPart(0).m_palette.GetColor(i), contour.width);
        }
        for (int code : codes) {
            for (const CSize& size : sizes) {
                for (Device device : {kPlain, kOrigin, kClip}) {
                    TestCanvas canvases[2] = {TestCanvas(150, 130, kBack), TestCanvas(150, 130, kBack)};
                    for (int direct : {0, 1}) {
                        CDC& dc = canvases[direct].dc;
                        if (device == kOrigin) {
                            dc.SetWindowOrg(7, -5);
                        } else if (device == kClip) {
                            dc.IntersectClipRect(20, 15, 120, 110);
                        }
                        CBeadPaintContext context(&dc, &design, design.GetPart(0), code, 0, 0, 0);
                        context.m_keptLooks = direct == 1;
                        const CPoint places[] = {
                            {3, 3},   {40, 20}, {-10, 50},         {150 - size.cx / 2, 130 - size.cy / 2},
                            {41, 22}, {3, 3},   {70, -size.cy / 3}};
                        int turn = 0;
                        for (const CPoint& at : places) {
                            // Two colours in turn, so that each look comes several times.
                            const CPaletteColor& entry = *design.GetPart(0).m_palette.GetColor(turn++ % 2 == 0 ? 2 : 3);
                            const CRect r(at, size);
                            DrawBeadEffect(context, r, entry.GetColorRef(), code, entry);
                        }
                    }
                    EXPECT_TRUE(canvases[0].SameAs(canvases[1]))
                        << "effect " << code << " " << size.cx << "x" << size.cy << " contour " << contour.shown << " "
                        << contour.width << " device " << device;
                }
            }
        }
    }
    EXPECT_GT(KeptBeadLookCount(), keptBefore);
}

// Flat squares by the design's effect, by colour code and by their own effect, among beads that need the
// painters: balls, a turned bead, a compound bead, a bead without colour.
CPattern MakeMixedDesign(int effect) {
    CPattern design = MakeLoom(23, 17, 7, 0.9);
    design.m_beadEffect = effect;
    CDesignPart& part = design.GetPart(0);
    part.m_palette.GetColor(1)->m_beadShape = 12;
    part.m_palette.GetColor(2)->m_beadShape = 0;
    for (int i = 0; i < part.GetBeadCount(); ++i) {
        CBeadSubCell& sub = part.m_beads[i].m_subCells[0];
        sub.m_effect = static_cast<BYTE>(i % 3 == 0 ? 13 : i % 3 == 1 ? 1 : 0);
    }
    part.m_beads[30].m_angle = 0.4f;
    part.m_beads[31].m_subCells.push_back(SubCell(3));
    part.m_beads[31].m_subCells.push_back(SubCell(4, false));
    part.m_beads[31].m_subCells.push_back(SubCell(5));
    part.m_beads[32].m_subCells[0].m_colorIndex = NO_COLOR_INDEX;
    part.m_beads[33].SetShown(false);
    return design;
}

// The design rendered for the view (and then `edit`, which may repaint some of it) and exported, once with beads
// written straight into the pixels and once each by its painter: the same pixels both ways.
void ExpectRendersOfThePainters(const std::function<CPattern()>& make,
                                const std::function<void(CTabViewCore&)>& edit = nullptr) {
    CBitmap* views[2];
    CBitmap exports[2];
    CTabViewCore cores[2];
    for (int direct : {0, 1}) {
        cores[direct].m_directBeadFill = direct == 1;
        cores[direct].m_pattern = make();
        ASSERT_TRUE(cores[direct].RenderPattern(nullptr, false, CString()));
        if (edit) {
            edit(cores[direct]);
        }
        views[direct] = cores[direct].GetPatternImageView()->GetBitmap();
        CRenderRequest request;
        request.m_width = 333;
        request.m_height = 250;
        request.m_directFill = direct == 1;
        ASSERT_TRUE(CreateBitmapForImage(nullptr, exports[direct], cores[direct].m_pattern, request, 0, nullptr));
    }
    EXPECT_TRUE(SamePixels(*views[0], *views[1]));
    EXPECT_TRUE(SamePixels(exports[0], exports[1]));
}

TEST_F(DirectFillTest, RendersAreThoseOfThePainters) {
    for (int effect : {12, 37, 38}) {
        SCOPED_TRACE(effect);
        ExpectRendersOfThePainters([effect] { return MakeMixedDesign(effect); },
                                   [](CTabViewCore& core) {
                                       // A partial repaint of beads that changed colour.
                                       CDesignPart& part = core.m_pattern.GetPart(0);
                                       for (int b : {3, 30, 31, 40}) {
                                           part.m_beads[b].m_subCells[0].m_colorIndex = 5;
                                       }
                                       ASSERT_TRUE(core.RenderChangedCells({{0, 3}, {0, 30}, {0, 31}, {0, 40}}, false));
                                   });
    }
}

// A design of the kind: flat weaves of 14 x 11 beads, round ones of five rows; coloured bead by bead, each bead's
// own effect one of all of them in turn.
CPattern MakeWoven(int kind) {
    CPattern design;
    CColorSet palette;
    FillPalette(palette);
    if (IsFlatGridKind(kind)) {
        CDesignParams params;
        params.m_kind = kind;
        params.m_areaWidth = params.m_areaHeight = 1;
        params.m_beadWidth = 0.1;
        params.m_beadHeight = 0.08;
        params.m_withoutOriginal = params.m_clearFirst = 1;
        const CSize size(14, 11);
        EXPECT_TRUE(design.CreateFlat(params, palette, nullptr, kPaletteColors[0], 0, &size, false)) << kind;
    } else {
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = 5;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        EXPECT_TRUE(design.CreateFromParams(params, palette, CFillSpec())) << kind;
    }
    design.m_renderPixelBudget = 500 * 500;
    design.m_withoutOriginal = 1;
    design.m_backgroundColor = kBack;
    CBeadCells& beads = design.GetPart(0).m_beads;
    EXPECT_GT(beads.size(), 20u) << kind;
    for (size_t i = 0; i < beads.size(); ++i) {
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % kPaletteSize);
        beads[i].m_subCells[0].m_effect = static_cast<BYTE>(1 + (i * 7) % 37);
    }
    return design;
}

// Every kind of weave (the round ones with turned beads) as the view renders it and as it is exported, with
// cylinders, balls, hexagons and every effect bead by bead, with and without the contour: the same pixels whether
// beads are copied from their kept looks or each painted by its painter.
TEST_F(DirectFillTest, RendersOfEveryKindOfWeaveAreThoseOfThePainters) {
    const int kinds[] = {
        KIND_LOOM, 1, 2, KIND_BRICK, KIND_SACRED_PEYOTE, KIND_PEYOTE_TRIANGLE, KIND_TWISTED_SQUARE, KIND_HONEYCOMB, 40};
    for (int kind : kinds) {
        for (int effect : {9, 0, 20, 38}) {
            for (bool contour : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " effect " << effect << " contour " << contour);
                ExpectRendersOfThePainters([&] {
                    CPattern design = MakeWoven(kind);
                    design.m_beadEffect = effect;
                    design.ShowContour(contour);
                    return design;
                });
            }
        }
    }
}

} // namespace

namespace {

TEST_F(DirectFillTest, BeadRectanglesAreThoseOfTheDesign) {
    CPattern design = MakeMixedDesign(12);
    const CRect targets[] = {{0, 0, 161, 119}, {-7, 3, 2000, 1503}, {5, 5, 6, 6}, {10, 20, 10, 20}};
    for (int part = 0; part < design.GetPartCount(); ++part) {
        for (const CRect& target : targets) {
            const CBeadRectMapper mapper(design, target, part);
            for (const CBeadCell& bead : design.GetPart(part).m_beads) {
                ASSERT_EQ(design.GetBeadRect(bead, target, part), mapper(bead));
            }
        }
    }
}

} // namespace
