#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/DesignRenderer.h"
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

TEST_F(DirectFillTest, RendersAreThoseOfThePainters) {
    for (int effect : {12, 37, 38}) {
        SCOPED_TRACE(effect);
        CBitmap* views[2];
        CBitmap exports[2];
        CTabViewCore cores[2];
        for (int direct : {0, 1}) {
            const auto fill = EnableDirectBeadFill(direct == 1);
            cores[direct].m_pattern = MakeMixedDesign(effect);
            ASSERT_TRUE(cores[direct].RenderPattern(nullptr, false, CString()));
            // A partial repaint of beads that changed colour.
            CDesignPart& part = cores[direct].m_pattern.GetPart(0);
            for (int b : {3, 30, 31, 40}) {
                part.m_beads[b].m_subCells[0].m_colorIndex = 5;
            }
            ASSERT_TRUE(cores[direct].RenderChangedCells({{0, 3}, {0, 30}, {0, 31}, {0, 40}}, false));
            views[direct] = cores[direct].GetPatternImageView()->GetBitmap();
            CRenderRequest request;
            request.m_width = 333;
            request.m_height = 250;
            ASSERT_TRUE(CreateBitmapForImage(nullptr, exports[direct], cores[direct].m_pattern, request, 0, nullptr));
        }
        EXPECT_TRUE(SamePixels(*views[0], *views[1]));
        EXPECT_TRUE(SamePixels(exports[0], exports[1]));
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
