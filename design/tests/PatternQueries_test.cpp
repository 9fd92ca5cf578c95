/*
 * Checks what CPattern reports or derives from its beads: which of them a star shows for a chosen
 * side, a band of rows cut out as a separate design, names and sizes, the export resolution and
 * the lookup of a bead by colour code. Bead positions are fractions of the design's width and
 * height, so a band has to rescale them. Bead builds the samples, and Shown lists the visibility
 * of part 0 in bead order for comparison.
 */
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/HiddenBeads.h"

#include <algorithm>

namespace {

using design_test::Cp;

class PatternQueries : public design_test::WithStore {
protected:
    // A bead at (x, y) of one sub-cell of the colour, shown or hidden, on a star side.
    static CBeadCell Bead(double x, double y, int color, bool shown, BYTE side = 0) {
        CBeadCell bead(x, y);
        CBeadSubCell subCell;
        subCell.m_colorIndex = color;
        subCell.m_shown = shown ? 1 : 0;
        bead.m_subCells.push_back(subCell);
        bead.m_side = side;
        return bead;
    }
    static std::vector<bool> Shown(const CPattern& design) {
        std::vector<bool> shown;
        for (const CBeadCell& bead : design.GetPart(0).m_beads)
            shown.push_back(bead.IsShown());
        return shown;
    }
};

TEST_F(PatternQueries, VisibleStarSide) {
    // For a kind that is not a star the call changes nothing: the side stays 0, and the beads keep
    // their flags although they carry side marks.
    CPattern flat;
    flat.m_kind = KIND_LOOM;
    flat.m_parts.resize(1);
    flat.m_parts[0].m_beads = {Bead(0.1, 0.1, 0, false, 1), Bead(0.2, 0.1, 0, true, 2)};
    flat.SetVisibleStarSide(1);
    EXPECT_EQ(flat.m_visibleSide, 0);
    EXPECT_EQ(Shown(flat), (std::vector<bool>{false, true}));

    // The beads carry side marks 1 for front, 2 for back, 3 for a tip shared by both and 0 for
    // none. Choosing side 0 shows marks 1 and 3, side 1 shows 2 and 3, and side 2 shows every
    // marked bead. The unmarked bead starts out shown and gets hidden by these choices. Other
    // values are stored but leave the starting flags as they were.
    struct Case {
        int kind, side;
        std::vector<bool> shown;
    } cases[] = {
        {40, 0, {true, false, true, false}},  // a star of 5 rays: front beads and shared tips
        {40, 1, {false, true, true, false}},  // back
        {40, 2, {true, true, true, false}},   // both
        {40, 5, {false, true, false, true}},  // stored, nothing shown or hidden
        {110, 1, {false, true, true, false}}, // a double star
        {40, -1, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        CPattern star;
        star.m_kind = c.kind;
        star.m_parts.resize(1);
        star.m_parts[0].m_beads = {Bead(0.1, 0.1, 0, false, 1), Bead(0.2, 0.1, 0, true, 2), Bead(0.3, 0.1, 0, false, 3),
                                   Bead(0.4, 0.1, 0, true, 0)};
        // A second hidden sub-cell on the shared tip makes sure that showing a bead reaches more
        // than its first sub-cell.
        star.m_parts[0].m_beads[2].m_subCells.push_back(star.m_parts[0].m_beads[2].m_subCells[0]);
        star.SetVisibleStarSide(c.side);
        EXPECT_EQ(star.m_visibleSide, c.side) << c.kind << " " << c.side;
        EXPECT_EQ(Shown(star), c.shown) << c.kind << " " << c.side;
        // Every sub-cell of a shown bead is shown.
        if (c.shown[2]) {
            EXPECT_FALSE(star.GetPart(0).GetBead(2).HasHiddenSubCell());
        }
    }
}

TEST_F(PatternQueries, HiddenBeadsOfTheStarStayHidden) {
    CPattern star;
    star.m_kind = 40;
    ASSERT_GT(star.m_starCellMap.Build(5, 5, 1), 0);
    const std::vector<int> hidden = design_test::HiddenBeads(star.m_starCellMap, 5 * 2 * 3 * 4);
    ASSERT_EQ(hidden.size(), 2u * 5);
    // Takes in one bead beyond the last hidden one, so visible beads are checked on both sides of
    // it.
    const int beads = hidden.back() + 2;
    star.m_parts.resize(1);
    for (int i = 0; i < beads; ++i)
        star.m_parts[0].m_beads.push_back(Bead(0.5, 0.5, 0, false, 3));
    // Every bead is marked for both sides, so the beads that stay hidden can only owe that to the
    // star cell map.
    star.SetVisibleStarSide(2);
    for (int i = 0; i < beads; ++i) {
        const bool isHidden = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
        EXPECT_EQ(star.GetPart(0).GetBead(i).IsShown(), !isHidden) << i;
    }
}

TEST_F(PatternQueries, RowBandAsADesignOfItsOwn) {
    CPattern design;
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = 4;
    design.m_physicalHeight = 8;
    design.m_name = "band";
    design.m_withoutOriginal = 1;
    design.m_parts.resize(2);
    design.m_parts[0].m_beadWidth = 0.1;
    design.m_parts[0].m_palette.AddColor(CPaletteColor(CRgbColor(1, 2, 3), "A"));
    design.m_parts[0].m_beads = {Bead(0.5, 0.2, 0, true), Bead(0.5, 0.25, 0, true), Bead(0.5, 0.4, 0, true),
                                 Bead(0.5, 0.5, 0, true), Bead(0.5, 0.6, 0, true)};
    // A hidden bead belongs to the band as well; the selection goes by position and not by
    // visibility.
    design.m_parts[1].m_beads = {Bead(0.1, 0.3, 0, false)};
    design.m_imageExportParam.m_codeRule = COmitName(1, 2, 1);

    // Both limits are inclusive, and the kept rows are stretched to the full height: y becomes (y
    // - 0.25) / 0.25, so 0.4 turns into 0.6 and 0.3 into 0.2. The physical height shrinks in step,
    // from 8 to 8 x 0.25 = 2, while the width stays.
    std::unique_ptr<CPattern> band = design.ExtractRowBand(0.25, 0.5);
    ASSERT_TRUE(band);
    ASSERT_EQ(band->GetPartCount(), 2);
    std::vector<double> ys;
    for (const CBeadCell& bead : band->GetPart(0).m_beads)
        ys.push_back(bead.m_y);
    ASSERT_EQ(ys.size(), 3u); // 0.2 and 0.6 left out
    EXPECT_EQ(ys[0], 0.0);
    EXPECT_DOUBLE_EQ(ys[1], 0.6);
    EXPECT_EQ(ys[2], 1.0); // 0.5 kept as 1.0
    EXPECT_EQ(band->GetPart(1).GetBeadCount(), 1);
    EXPECT_DOUBLE_EQ(band->GetPart(1).GetBead(0).m_y, 0.2);
    EXPECT_EQ(band->m_physicalHeight, 2.0);
    EXPECT_EQ(band->m_physicalWidth, 4.0);
    EXPECT_EQ(band->m_name, "band");
    EXPECT_EQ(band->m_withoutOriginal, 1);
    EXPECT_EQ(band->GetPart(0).m_beadWidth, 0.1);
    EXPECT_EQ(band->GetPart(0).m_palette.GetColorCount(), 1);
    // Without a stored rule the band's colour-code rule is cleared; the source keeps its own.
    EXPECT_EQ(band->m_imageExportParam.m_codeRule.m_count, 0);
    EXPECT_EQ(design.m_imageExportParam.m_codeRule.m_count, 2);
    // The source keeps its beads.
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 5);
    EXPECT_EQ(design.GetPart(1).GetBeadCount(), 1);

    // Once a rule is stored, the band takes that one, with its count of 3, and not the source's
    // rule with a count of 2.
    ASSERT_TRUE(COmitName(0, 3, 0).SaveToRegistry());
    band = design.ExtractRowBand(0, 1);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->GetPart(0).GetBeadCount(), 5);
    EXPECT_EQ(band->m_imageExportParam.m_codeRule.m_count, 3);

    // An empty or reversed range gives no design, so callers have to check the pointer.
    EXPECT_FALSE(design.ExtractRowBand(0.5, 0.5));
    EXPECT_FALSE(design.ExtractRowBand(0.6, 0.2));
}

TEST_F(PatternQueries, DesignNameAndSize) {
    CPattern design;
    design.m_physicalWidth = 10;
    design.m_physicalHeight = 0.5;
    // Compared exactly: the factor is 2.54 in single precision widened to double. Changing it to a
    // double constant would give 25.4 and alter the sizes reported for existing designs.
    EXPECT_EQ(design.GetWidthCm(), 25.399999618530273);
    EXPECT_EQ(design.GetHeightCm(), 0.5 * 2.5399999618530273);

    // A stored name wins over the path. Otherwise the file name is used without its folder, with
    // either kind of slash, and only the last extension is cut, so a.b.wvd becomes a.b.
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    } cases[] = {
        {"Роза", "/x/Лилия.wvd", "Роза"},
        {"", "/x/Роза.wvd", "Дизайн из файла 'Роза'"},
        {"", "C:\\old\\a.b.wvd", "Дизайн из файла 'a.b'"},
        {"", "", "Дизайн из файла ''"},
    };
    for (const Case& c : cases) {
        design.m_name = Cp(c.name);
        design.m_filePath = Cp(c.path);
        EXPECT_EQ(design.GetDesignName(), Cp(c.expected)) << c.path;
    }
}

TEST_F(PatternQueries, ExportResolution) {
    SetMaxImageSize(4000);
    CPattern design;
    design.m_physicalWidth = 10;
    design.m_physicalHeight = 5;
    design.m_imageExportParam.SetResolution(300);
    // The limit of 4000 over the larger side of 10 gives 400, which replaces the 300 set before
    // and is written back to the export settings.
    EXPECT_EQ(design.GetExportDpi(), 400);
    EXPECT_EQ(design.m_imageExportParam.GetResolution(), 400);
    // A much smaller design no longer changes the result, because the first call has already
    // settled the resolution.
    design.m_physicalWidth = design.m_physicalHeight = 0.5;
    EXPECT_EQ(design.GetExportDpi(), 400); // chosen already
}

TEST_F(PatternQueries, FirstBeadOfAColourCode) {
    CDesignPart part;
    part.m_palette.AddColor(CPaletteColor(CRgbColor(1, 0, 0), "10"));
    part.m_palette.AddColor(CPaletteColor(CRgbColor(2, 0, 0), "20"));
    part.m_palette.AddColor(CPaletteColor(CRgbColor(3, 0, 0), "10"));
    // The first bead uses palette index 2, whose code is also "10", but the search settles on the
    // first entry with that code and so passes this bead by.
    part.m_beads = {Bead(0.1, 0, 2, true), Bead(0.2, 0, 1, true), Bead(0.3, 0, 1, false)};
    // The matching sub-cell is the second of its bead and is hidden; neither keeps it from being
    // found.
    part.m_beads[2].m_subCells.push_back(Bead(0, 0, 0, false).m_subCells[0]);

    struct Case {
        const char* code;
        bool found;
        double x;
    } cases[] = {
        {"10", true, 0.3}, // the first "10" in palette order (index 0) is used only by the third bead's sub-cell
        {"20", true, 0.2},
        {"30", false, -1},
    };
    for (const Case& c : cases) {
        // The position -1 shows whether the output bead was written: for an unknown code it has to
        // stay untouched.
        CBeadCell bead(-1, -1);
        EXPECT_EQ(FindBeadOfColorCode(c.code, part, bead), c.found) << c.code;
        EXPECT_EQ(bead.m_x, c.x) << c.code;
    }
}

} // namespace
