// Renders a few designs by the view renderer and by the supersampled export at 1000 pixels into
// <build>/artifacts/view/*.png for a look by eye, checking some bead pixels on the way.

#include "view/DesignOverlays.h"
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include "design/3dBallGaps.h"

#include "foundation/Numbers.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "imaging/Resample.h"
#include "platform/CodePage.h"
#include "platform/testing/Artifacts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace view_test;

class ArtefactsTest : public design_test::WithStore {
protected:
    // Renders the design both ways, saves both pictures and returns them with the export's design rectangle.
    void RenderBoth(CTabViewCore& view, const char* name) {
        const std::filesystem::path folder = platform::testing::ArtifactsFolder("view");
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        CImage shown(view.GetPatternImageView()->GetBitmap());
        ASSERT_TRUE(shown.SaveAs(platform::Utf8ToCp1251((folder / (std::string("view_") + name + ".png")).string()),
                                 ImageTypeCode::Png));
        const CPattern& design = view.m_pattern;
        exportSize = CSize(1000, RoundToInt(1000 * design.m_physicalHeight / design.m_physicalWidth));
        ASSERT_TRUE(CreateScaledPatternBitmap(nullptr, view.m_pattern, exportSize, 6, exported, kDesignBackColor,
                                              nullptr, nullptr, nullptr, false, 1));
        CImage out(exported.get());
        ASSERT_TRUE(out.SaveAs(platform::Utf8ToCp1251((folder / (std::string("export_") + name + ".png")).string()),
                               ImageTypeCode::Png));
    }
    // A point inside the bead near its top-left corner, clear of its symbol, in the view's bitmap and in the
    // export.
    CPoint ViewPoint(const CPattern& design, int bead) {
        const CRect r = BeadRect(design, 0, bead);
        return CPoint(r.left + 2, r.top + 2);
    }
    CPoint ExportPoint(const CPattern& design, int bead) {
        CRect r = design.GetBeadRect(design.GetPart(0).GetBead(bead), CRect(0, 0, exportSize.cx, exportSize.cy), 0);
        return CPoint(r.left + 3, r.top + 3);
    }
    static void ExpectNear(COLORREF expected, COLORREF actual) {
        EXPECT_NEAR(GetRValue(expected), GetRValue(actual), 2);
        EXPECT_NEAR(GetGValue(expected), GetGValue(actual), 2);
        EXPECT_NEAR(GetBValue(expected), GetBValue(actual), 2);
    }
    void CheckBeads(const CTabViewCore& view, std::initializer_list<int> beads) {
        const CPattern& design = view.m_pattern;
        for (int bead : beads) {
            const COLORREF color =
                kPaletteColors[design.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex % kPaletteSize];
            EXPECT_EQ(color, PixelAt(*view.GetPatternImageView()->GetBitmap(), ViewPoint(design, bead))) << bead;
            ExpectNear(color, PixelAt(*exported, ExportPoint(design, bead)));
        }
    }

    CSize exportSize;
    std::unique_ptr<CBitmap> exported;
};

TEST_F(ArtefactsTest, LoomWithSlantedSymbolsAndAWire) {
    CTabViewCore view;
    view.m_pattern = MakeLoom(20, 15, 40, 0.9);
    CPattern& design = view.m_pattern;
    design.m_symbolMode = 1;
    CWireItem wire;
    wire.m_color = RGB(0, 0, 0);
    wire.m_thickness = 1;
    wire.m_segments.push_back({CDoublePoint(0.05, 0.9), CDoublePoint(0.95, 0.1)});
    design.m_wires.m_items.push_back(wire);
    RenderBoth(view, "loom");
    CheckBeads(view, {0, 19, 140, 299});
}

// Peyote: columns of beads, every other one half a bead lower.
TEST_F(ArtefactsTest, Peyote) {
    CTabViewCore view;
    CPattern& design = view.m_pattern;
    design = MakeLoom(20, 15, 40, 1.0);
    design.m_kind = 1;
    design.m_beadEffect = 10; // upright cylinders
    design.m_physicalHeight = 15.5 * 0.1;
    design.m_renderPixelBudget = 800 * 620;
    CDesignPart& part = design.GetPart(0);
    for (int r = 0; r < 15; ++r) {
        for (int c = 0; c < 20; ++c) {
            part.m_beads[r * 20 + c].m_y = (r + 0.5 + 0.5 * (c % 2)) / 15.5;
        }
    }
    RenderBoth(view, "peyote");
    // Every other column half a bead lower: the background above it at the top, below the others at the bottom.
    CBitmap& shown = *view.GetPatternImageView()->GetBitmap();
    EXPECT_EQ(kBack, PixelAt(shown, 60, 5));
    EXPECT_EQ(kBack, PixelAt(shown, 20, 615));
    EXPECT_EQ(kBack, PixelAt(*exported, 75, 5));
    EXPECT_EQ(kBack, PixelAt(*exported, 25, 770));
    // The first bead's middle: a light red.
    const COLORREF middle = PixelAt(shown, BeadRect(design, 0, 0).CenterPoint());
    EXPECT_GT(GetRValue(middle), GetGValue(middle) + 100);
    EXPECT_EQ(GetGValue(middle), GetBValue(middle));
}

// A geometric design of the wizard's builder, every bead a flat square of its own colour.
CPattern MakeGeometric(int kind, int rings) {
    CPattern design;
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CColorSet palette;
    FillPalette(palette);
    CFillSpec fill;
    fill.m_colorIndex = 0;
    fill.m_effect = 13; // flat square
    EXPECT_TRUE(design.CreateFromParams(params, palette, fill)) << kind;
    design.m_renderPixelBudget = 700 * 700;
    design.m_withoutOriginal = 1;
    design.m_backgroundColor = kBack;
    CBeadCells& beads = design.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i) {
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % kPaletteSize);
    }
    return design;
}

TEST_F(ArtefactsTest, FiveRayStarWithMarkersAndRayNumbers) {
    CTabViewCore view;
    view.m_pattern = MakeGeometric(40, 7);
    CPattern& star = view.m_pattern;
    ASSERT_TRUE(star.IsStar());
    star.m_beadEffect = 38;
    star.m_storedFlags[0] = 1; // star markers shown
    star.m_starMarks.Reset();
    RenderBoth(view, "star");
    // Letters A to E, the centre mark and five ray numbers, found through the built star cell map.
    const std::vector<CStarMarkLabel> labels = CollectStarMarks(star, star.m_imageRect);
    std::vector<CString> texts;
    for (const CStarMarkLabel& label : labels) {
        texts.push_back(label.text);
    }
    EXPECT_EQ((std::vector<CString>{"A", "B", "C", "D", "E", "O", "1", "2", "3", "4", "5"}), texts);
    // Beads half-way along ray 0 and ray 2, clear of the marks; the export's averaged pixel of the unturned one.
    for (int ray : {0, 2}) {
        int index = -1;
        ASSERT_TRUE(star.m_starCellMap.FindCell(CStarCellLocation(ray, 0, 1, -1, 0), index));
        const CPoint centre = BeadRect(star, 0, index).CenterPoint();
        EXPECT_EQ(kPaletteColors[index % kPaletteSize], PixelAt(*view.GetPatternImageView()->GetBitmap(), centre));
        if (ray == 0) {
            const CRect r =
                star.GetBeadRect(star.GetPart(0).GetBead(index), CRect(0, 0, exportSize.cx, exportSize.cy), 0);
            // Below its middle, clear of the letter's frame.
            ExpectNear(kPaletteColors[index % kPaletteSize], PixelAt(*exported, r.CenterPoint().x, r.bottom - 8));
        }
    }
}

TEST_F(ArtefactsTest, BallWithTriangleNames) {
    CPattern triangle = MakeGeometric(KIND_PEYOTE_TRIANGLE, 4);
    // One face of the sheet is the triangle at its own size.
    triangle.m_areaWidth = triangle.m_physicalWidth;
    triangle.m_areaHeight = triangle.m_physicalHeight;
    CTabViewCore view;
    ASSERT_TRUE(triangle.Build3dBall(0.05, 0.1, 0.05, view.m_pattern));
    CPattern& ball = view.m_pattern;
    ASSERT_TRUE(ball.Is3dBall());
    ball.m_beadEffect = 12;
    ball.m_renderPixelBudget = 900 * 500;
    ball.m_backgroundColor = kBack;
    ball.m_storedFlags[1] = 1; // triangle names shown
    ball.m_3dBallBlock.m_idColor = RGB(0, 0, 0);
    ball.m_3dBallBlock.m_idHeight = 200;
    RenderBoth(view, "ball");
    EXPECT_EQ(20u, GetTriangleNamePoints(ball, ball.m_imageRect).size());
    // A shown bead of a few faces, away from the names at their first beads and from the borders at their last.
    const int perFace = ball.GetPart(0).GetBeadCount() / 20;
    for (int face : {0, 7, 19}) {
        const int index = face * perFace + perFace / 2;
        ASSERT_TRUE(ball.GetPart(0).GetBead(index).IsShown());
        const COLORREF color = kPaletteColors[ball.GetPart(0).GetBead(index).GetColorIndex() % kPaletteSize];
        EXPECT_EQ(color, PixelAt(*view.GetPatternImageView()->GetBitmap(), BeadRect(ball, 0, index).CenterPoint()));
    }
}

TEST_F(ArtefactsTest, BallKeepsItsFirstAndLastRowsWholeInsideItsPicture) {
    for (const int rings : {3, 4, 7, 12}) {
        const CPattern triangle = MakeGeometric(KIND_PEYOTE_TRIANGLE, rings);
        C3dBallGaps gaps;
        gaps.SetDefaults(triangle);
        CPattern ball;
        ASSERT_TRUE(triangle.Build3dBall(gaps.m_edgeRowGap, gaps.m_middleRowGap, gaps.m_columnGap, ball)) << rings;
        const CDoublePoint face = ball.GetAreaRatio();
        EXPECT_DOUBLE_EQ(face.x, triangle.m_areaWidth) << rings;
        EXPECT_DOUBLE_EQ(face.y, triangle.m_areaHeight) << rings;
        const CRect picture(0, 0, 1200, RoundToInt(1200 * ball.m_areaHeight / ball.m_areaWidth));
        const CBeadCells& beads = ball.GetPart(0).m_beads;
        int outside = 0;
        for (const CBeadCell& bead : beads) {
            const CRect r = ball.GetBeadRect(bead, picture, 0);
            outside += r.top < 0 || r.bottom > picture.bottom ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << rings << " rings: beads cut at the picture's top or bottom";
    }
}

} // namespace
