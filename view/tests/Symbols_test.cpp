#include "platform/tests/DcTestUtil.h"
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace view_test;

class SymbolTest : public design_test::WithStore {};

constexpr COLORREF kSymbolRed = RGB(255, 0, 0);

// Two yellow beads of 200 pixels with the symbol 'I' in red, the second turned a quarter.
CPattern MakeSymbolDesign(int mode, int orientation) {
    CPattern design = MakeLoom(2, 1, 200);
    design.m_symbolMode = mode;
    design.m_lastSymbolMode = orientation;
    design.m_symbolColorMode = 2; // each colour's own symbol colour
    CDesignPart& part = design.GetPart(0);
    CPaletteColor& yellow = *part.m_palette.GetColor(3);
    yellow.m_symbolCode = 'I';
    yellow.m_symbolColor = CRgbColor(kSymbolRed);
    for (CBeadCell& bead : part.m_beads) {
        bead.m_subCells[0].m_colorIndex = 3;
    }
    part.m_beads[1].m_angle = static_cast<float>(std::acos(-1.0) / 2);
    return design;
}

enum Shape { kNone, kTall, kWide };

Shape ShapeOf(const CRect& box) {
    if (box.IsRectEmpty()) {
        return kNone;
    }
    return box.Height() > 2 * box.Width() ? kTall : box.Width() > 2 * box.Height() ? kWide : kNone;
}

TEST_F(SymbolTest, DisplayModes) {
    struct Case {
        const char* name;
        int mode, orientation;
        COLORREF ink;
        Shape first, turned;
        COLORREF bead; // a pixel of the bead away from its symbol
    } cases[] = {
        {"0: no symbols", 0, 1, kNone, kNone, kNone, kPaletteColors[3]},
        {"1: slanted, turning with the bead", 1, 1, kSymbolRed, kTall, kWide, kPaletteColors[3]},
        {"2: upright", 2, 1, kSymbolRed, kTall, kTall, kPaletteColors[3]},
        {"3 slanted: white beads, black symbols", 3, 1, kBlack, kTall, kWide, kWhite},
        {"3 upright: white beads, black symbols", 3, 2, kBlack, kTall, kTall, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTabViewCore view;
        view.m_pattern = MakeSymbolDesign(c.mode, c.orientation);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        CBitmap exported;
        CRenderRequest request;
        request.m_width = 400;
        request.m_height = 200;
        ASSERT_TRUE(CreateBitmapForImage(nullptr, exported, view.m_pattern, request, 0, nullptr));
        for (CBitmap* bitmap : {view.GetPatternImageView()->GetBitmap(), &exported}) {
            // Inside the beads, clear of a contour.
            const CRect first(10, 10, 190, 190), turned(210, 10, 390, 190);
            EXPECT_EQ(c.bead, PixelAt(*bitmap, 20, 20));
            EXPECT_EQ(c.bead, PixelAt(*bitmap, 220, 20));
            if (c.first == kNone) {
                EXPECT_EQ(0, CountColor(*bitmap, first, kSymbolRed) + CountColor(*bitmap, first, kBlack));
                EXPECT_EQ(0, CountColor(*bitmap, turned, kSymbolRed) + CountColor(*bitmap, turned, kBlack));
                continue;
            }
            const COLORREF other = c.ink == kBlack ? kSymbolRed : kBlack;
            EXPECT_EQ(0, CountColor(*bitmap, first, other) + CountColor(*bitmap, turned, other));
            EXPECT_EQ(c.first, ShapeOf(InkBox(*bitmap, first, c.ink)));
            EXPECT_EQ(c.turned, ShapeOf(InkBox(*bitmap, turned, c.ink)));
        }
    }
}

TEST_F(SymbolTest, EachPartHasItsOwnSymbolFont) {
    // The beads of part 1 are half as large: its upright symbols are half as tall.
    CTabViewCore view;
    view.m_pattern = MakeSymbolDesign(2, 1);
    CDesignPart second = view.m_pattern.GetPart(0);
    second.m_beadWidth = second.m_beadHeight = 0.05;
    second.m_beads.resize(1);
    second.m_beads[0].m_angle = 0;
    second.m_beads[0].m_y = 0.5;
    second.m_beads[0].m_x = 0.5;
    view.m_pattern.m_parts.push_back(second);
    view.m_pattern.GetPart(0).m_beads[0].m_x = 0.25;
    view.m_pattern.GetPart(0).m_beads[1].m_x = 0.9; // out of the way
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    CBitmap& bitmap = *view.GetPatternImageView()->GetBitmap();
    const CRect large = InkBox(bitmap, CRect(0, 0, 150, 200), kSymbolRed);
    const CRect small = InkBox(bitmap, CRect(150, 50, 250, 150), kSymbolRed);
    ASSERT_FALSE(large.IsRectEmpty());
    ASSERT_FALSE(small.IsRectEmpty());
    EXPECT_NEAR(large.Height(), 2 * small.Height(), 4);
}

// A family the font chooser offers outside the program's own faces (the system's "Serif") is the family the symbols
// are drawn in: the view draws them as the font fontconfig gives that name, not as the fallback face.
TEST_F(SymbolTest, SymbolsTakeTheInstalledFamilyChosen) {
    const auto render = [](const char* face, std::vector<COLORREF>& pixels) {
        CTabViewCore view;
        view.m_pattern = MakeSymbolDesign(2, 1);
        CPaletteColor& yellow = *view.m_pattern.GetPart(0).m_palette.GetColor(3);
        yellow.m_symbolCode = 'g'; // serifs and the two-storey g tell the families apart
        view.m_pattern.GetPart(0).m_symbolSet.m_faceName = face;
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        CBitmap& bitmap = *view.GetPatternImageView()->GetBitmap();
        pixels.clear();
        for (int y = 10; y < 190; ++y)
            for (int x = 10; x < 190; ++x)
                pixels.push_back(PixelAt(bitmap, x, y));
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), kSymbolRed), 50) << face;
    };
    std::vector<COLORREF> chosen, serif, fallback;
    render("Serif", chosen);
    render("DejaVu Serif", serif);
    render("DejaVu Sans", fallback);
    EXPECT_TRUE(chosen == serif) << "\"Serif\" is drawn as DejaVu Serif, what fontconfig gives it";
    EXPECT_FALSE(chosen == fallback);
}

} // namespace
