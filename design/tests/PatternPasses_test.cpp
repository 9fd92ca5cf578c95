/*
 * Checks operations of CPattern that walk its parts, beads and sub-cells: colour groups, colour
 * replacement, usage counts, symbol assignment and hiding. Further tests cover wires, effect
 * commands, contour and symbol colours and the copying of display settings. A sub-cell names its
 * colour by an index into the palette of its own part, so equal indices in two parts can mean
 * different colours. MakeTwoParts supplies the shared sample, including indices that point past a
 * palette, and the tests then compare return values with the state left behind.
 */
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "resources/ids/Stitchora_RU.h"

#include <cmath>

namespace {

// In spite of the name, the caller decides the visibility: passing 0 for shown makes a hidden
// sub-cell.
CBeadSubCell ShownSubCell(int colorIndex, BYTE shown, COLORREF rgb = 0) {
    CBeadSubCell s;
    s.m_colorIndex = colorIndex;
    s.m_shown = shown;
    s.m_effect = 1;
    s.m_rgb = rgb;
    return s;
}

// Beads share one default position, because the tests here do not look at where a bead lies.
CBeadCell BeadOf(std::vector<CBeadSubCell> subCells, double x = 0.5, double y = 0.5) {
    CBeadCell bead(x, y);
    for (const CBeadSubCell& s : subCells)
        bead.m_subCells.push_back(s);
    return bead;
}

// The mfg text is the code by which colours are matched, within a palette and between parts, so
// tests that need distinct colours must pass distinct codes.
CPaletteColor KindColor(BYTE r, BYTE g, BYTE b, const char* mfg, int kind = 0) {
    CPaletteColor color(CRgbColor(r, g, b), mfg);
    color.m_kind = kind;
    return color;
}

class Passes : public design_test::WithStore {
protected:
    // In part 0: three colours and four beads; part 1: one colour and two beads.
    static void MakeTwoParts(CPattern& design) {
        design.m_parts.resize(2);
        CDesignPart& first = design.GetPart(0);
        first.m_palette.AddColor(KindColor(10, 10, 10, "a"));
        first.m_palette.AddColor(KindColor(20, 20, 20, "b"));
        first.m_palette.AddColor(KindColor(30, 30, 30, "c"));
        // The second bead holds the awkward mix: colour 1 shown twice, colour 2 hidden and index
        // 3, one past the three colours. The third bead is shown without a colour, and the fourth
        // hides colour 1. The expected numbers of several tests are derived from exactly these
        // beads.
        first.m_beads = {BeadOf({ShownSubCell(0, 1)}), BeadOf({ShownSubCell(1, 1), ShownSubCell(1, 1), ShownSubCell(2, 0), ShownSubCell(3, 1)}),
                         BeadOf({ShownSubCell(NO_COLOR_INDEX, 1)}), BeadOf({ShownSubCell(1, 0)})};
        CDesignPart& second = design.GetPart(1);
        second.m_palette.AddColor(KindColor(40, 40, 40, "d"));
        second.m_beads = {BeadOf({ShownSubCell(0, 1)}), BeadOf({ShownSubCell(0, 1), ShownSubCell(1, 1)})};
    }

    static std::vector<DWORD> Counts(const CDesignPart& part) {
        std::vector<DWORD> counts;
        for (const CPaletteColor& c : part.m_palette.m_colors)
            counts.push_back(c.m_count);
        return counts;
    }
};

TEST_F(Passes, MarksToggleAndGroupsGoWithTheirLastSubCell) {
    CPattern design;
    MakeTwoParts(design);
    // AddColorToGroup takes part, bead and sub-cell and toggles the mark. It returns whether the
    // sub-cell is marked afterwards, so false can mean either unmarked or not found.
    EXPECT_TRUE(design.AddColorToGroup(0, 1, 2));
    EXPECT_TRUE(design.HasColorGroups());
    EXPECT_TRUE(design.HasColorGroup(0, 1));
    EXPECT_TRUE(design.IsColorInGroup(0, 1, 2));
    EXPECT_FALSE(design.IsColorInGroup(0, 1, 1));
    EXPECT_FALSE(design.AddColorToGroup(0, 1, 2)); // toggled off: the group goes with it
    EXPECT_FALSE(design.HasColorGroup(0, 1));
    EXPECT_FALSE(design.HasColorGroups());

    // SetColorInGroup sets the mark to a given state and returns whether that changed anything.
    // The steps run on one design and build on each other: bead (0, 1) gathers sub-cells 0 and 3
    // and then loses 0.
    const struct {
        int part, bead, subCell;
        bool mark, result;
    } steps[] = {
        {0, 1, 0, true, true},  {0, 1, 0, true, false}, // listed already
        {0, 1, 3, true, true},  {1, 1, 1, true, true},  {0, 1, 0, false, true},  {0, 1, 0, false, false}, // not listed
        {0, 1, 4, true, false}, // no such sub-cell
        {2, 0, 0, true, false}, {0, 4, 0, true, false}, {-1, 0, 0, true, false},
    };
    for (const auto& s : steps)
        EXPECT_EQ(design.SetColorInGroup(s.part, s.bead, s.subCell, s.mark), s.result)
            << s.part << " " << s.bead << " " << s.subCell << " " << s.mark;
    EXPECT_FALSE(design.AddColorToGroup(0, 9, 0));
    // A refused mark must not leave an empty group behind.
    EXPECT_FALSE(design.HasColorGroup(0, 9));

    // The groups in the order they were made, each listing its sub-cells in marking order.
    std::vector<std::pair<int, int>> keys;
    for (const CColorGroup& group : design.m_colorGroups)
        keys.emplace_back(group.m_part, group.m_bead);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(design.m_colorGroups.Find(0, 1)->m_subCells, (std::vector<int32_t>{3}));

    // The saved copy is filled by hand here; clearing empties only the live groups, which is what
    // lets the restore bring them back.
    design.m_savedColorGroups = design.m_colorGroups;
    design.ClearColorGroups();
    EXPECT_FALSE(design.HasColorGroups());
    design.RestoreColorGroups();
    EXPECT_TRUE(design.IsColorInGroup(1, 1, 1));
}

TEST_F(Passes, ReplacingColours) {
    CPattern design;
    MakeTwoParts(design);
    // Replacing a colour by itself, or one whose index lies outside the palette, returns false and
    // must not mark the design as modified.
    EXPECT_FALSE(design.ReplaceColor(3, 3));
    EXPECT_FALSE(design.IsModified());
    EXPECT_FALSE(design.ReplaceColor(7, 0));
    EXPECT_FALSE(design.IsModified());

    // Works on a copy, so the original sample is still unchanged for ReplaceColor below.
    CPattern shown(design);
    ASSERT_TRUE(shown.ReplaceShownColor(1, 2));
    EXPECT_TRUE(shown.IsModified());
    EXPECT_EQ(shown.GetPart(0).m_beads[1].m_subCells[0].m_colorIndex, 2);
    EXPECT_EQ(shown.GetPart(0).m_beads[3].m_subCells[0].m_colorIndex, 1); // hidden: kept
    // Part 1's palette has neither colour's code: it keeps its beads.
    EXPECT_EQ(shown.GetPart(1).m_beads[1].m_subCells[1].m_colorIndex, 1);

    ASSERT_TRUE(design.ReplaceColor(1, 2));
    EXPECT_TRUE(design.IsModified());
    // The hidden sub-cell changes too, which is the difference from ReplaceShownColor.
    EXPECT_EQ(design.GetPart(0).m_beads[3].m_subCells[0].m_colorIndex, 2);
    EXPECT_EQ(design.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex, 0);
}

TEST_F(Passes, ColourCountsSkipHiddenAndInvalidIndices) {
    CPattern design;
    MakeTwoParts(design);
    // In part 0: shown sub-cells of 0 (1), 1 (2); 3 lies past the palette, -777 has no colour, hidden ones
    // count nothing. In part 1: 0 twice; index 1 lies past its palette.
    const struct { int part, counted; } cases[] = {{0, 3}, {1, 2}, {5, 0}, {-1, 0}};
    // The return value is the total for the requested part, yet the counts of both parts are
    // refreshed whichever part is asked for. Even parts 5 and -1, which return 0, leave correct
    // counts behind.
    for (const auto& c : cases) {
        // Colour 2 occurs only in a hidden sub-cell, so this stale value has to be reset to 0 and
        // not merely left alone.
        design.GetPart(0).m_palette.m_colors[2].m_count = 99;
        EXPECT_EQ(design.UpdateColorCounts(c.part), c.counted) << c.part;
        EXPECT_EQ(Counts(design.GetPart(0)), (std::vector<DWORD>{1, 2, 0}));
        EXPECT_EQ(Counts(design.GetPart(1)), (std::vector<DWORD>{2}));
    }
    // Two colours are in use in part 0 and one in part 1; colours are counted per part.
    EXPECT_EQ(design.GetUsedColorCount(), 3);
    // A bead counts as shown if it has a shown sub-cell, with or without a valid colour: three
    // beads in part 0 and two in part 1.
    EXPECT_EQ(design.GetShownBeadCount(), 5);

    CPattern onePart;
    onePart.EnsurePart();
    onePart.GetPart(0).m_palette.AddColor(KindColor(1, 1, 1, "x"));
    onePart.GetPart(0).m_beads = {BeadOf({ShownSubCell(0, 1)})};
    EXPECT_EQ(onePart.UpdateColorCounts(1), 0);
    EXPECT_EQ(Counts(onePart.GetPart(0)), (std::vector<DWORD>{1}));

    CPattern nothingShown;
    nothingShown.EnsurePart();
    nothingShown.GetPart(0).m_palette.AddColor(KindColor(1, 1, 1, "x"));
    // A count left from earlier has to drop to 0 even when the walk finds nothing to count.
    nothingShown.GetPart(0).m_palette.m_colors[0].m_count = 4;
    nothingShown.GetPart(0).m_beads = {BeadOf({ShownSubCell(0, 0)})};
    EXPECT_EQ(nothingShown.UpdateColorCounts(0), 0);
    EXPECT_EQ(Counts(nothingShown.GetPart(0)), (std::vector<DWORD>{0}));
}

TEST_F(Passes, SymbolCodesCycleAlongTheOrderAndInksByPalettePosition) {
    CDesignPart part;
    for (const char* mfg : {"a", "b", "c", "d", "e"})
        part.m_palette.AddColor(KindColor(0, 0, 0, mfg));
    part.m_symbolSet.m_codes = {65, 66, 67};
    // The list holds palette indices in the order in which the codes are handed out. The code
    // follows the place in this list, while the ink follows the place in the palette: position i
    // gets (i + 1) mod 3, so position 0 gets 1 and position 2 gets 0.
    AssignSymbolCodes({4, 2, 0, 3, 1}, part);
    std::vector<int> codes, inks;
    for (const CPaletteColor& c : part.m_palette.m_colors) {
        codes.push_back(c.m_symbolCode);
        inks.push_back(c.m_symbolInk);
    }
    // Order position j gives code j mod 3: colour 4 'A', 2 'B', 0 'C', 3 'A', 1 'B'.
    EXPECT_EQ(codes, (std::vector<int>{67, 66, 66, 65, 65}));
    EXPECT_EQ(inks, (std::vector<int>{1, 2, 0, 1, 2}));

    // A repeated mfg code passes the later colour's code to the first one.
    CDesignPart twins;
    for (const char* mfg : {"a", "b", "a"})
        twins.m_palette.AddColor(KindColor(0, 0, 0, mfg));
    twins.m_symbolSet.m_codes = {65, 66, 67};
    AssignSymbolCodes({0, 1, 2, 9, -1}, twins); // indices outside the palette are skipped
    EXPECT_EQ(twins.m_palette.m_colors[0].m_symbolCode, 67);
    EXPECT_EQ(twins.m_palette.m_colors[0].m_symbolInk, 0); // the third step of the walk
    EXPECT_EQ(twins.m_palette.m_colors[2].m_symbolCode, 67);

    CDesignPart noCodes = twins;
    // With no codes there is nothing to cycle through, so the symbols and inks assigned earlier
    // must stay as they are.
    noCodes.m_symbolSet.m_codes.clear();
    AssignSymbolCodes({2, 1, 0}, noCodes);
    EXPECT_EQ(noCodes.m_palette.m_colors[1].m_symbolCode, twins.m_palette.m_colors[1].m_symbolCode);
    EXPECT_EQ(noCodes.m_palette.m_colors[1].m_symbolInk, twins.m_palette.m_colors[1].m_symbolInk);

    // The palette layer hands its order to the design by part.
    CPattern design;
    design.m_parts = {part};
    // This count is stale on purpose: no bead uses colour 1. Colour 3 still comes first below, so
    // the usage is taken from the beads and not from the stored counts.
    design.GetPart(0).m_palette.m_colors[1].m_count = 5;
    design.GetPart(0).m_beads = {BeadOf({ShownSubCell(3, 1)})};
    design.GetPart(0).m_palette.AssignSymbolsByUsage(design, 0);
    EXPECT_EQ(design.GetPart(0).m_palette.m_colors[3].m_symbolCode, 65); // the most used colour first
    design.AssignSymbolsInOrder(4, {0});                                 // no such part: nothing
}

TEST_F(Passes, HidingAndShowingBeadsCountsChangedFlags) {
    CPattern design;
    design.m_parts.resize(1);
    design.GetPart(0).m_beads = {BeadOf({ShownSubCell(0, 0), ShownSubCell(0, 0)}),
                                 BeadOf({ShownSubCell(0, 1), ShownSubCell(0, 0), ShownSubCell(0, 1), ShownSubCell(0, 0)}),
                                 BeadOf({ShownSubCell(0, 1)})};
    // The second argument of SetBeadsShown means hide, so true hides the beads in spite of the
    // method's name. The result counts sub-cells whose flag flipped, not beads, and each step
    // starts from the state the previous one left.
    const struct {
        std::vector<CIntPair> beads;
        bool hide;
        int changed;
    } steps[] = {
        {{{0, 0}}, true, 0},                           // already hidden
        {{{0, 1}}, true, 2},                           // two of four shown
        {{{0, 1}}, false, 4},                          // all four shown again
        {{{0, 0}, {0, 2}, {0, 2}}, false, 2},          // a bead listed twice changes once
        {{{1, 0}, {0, 3}, {-1, 0}, {0, -1}}, true, 0}, // pairs addressing nothing
    };
    for (const auto& s : steps)
        EXPECT_EQ(design.SetBeadsShown(s.beads, s.hide), s.changed);
    EXPECT_EQ(design.GetShownBeadCount(), 3);

    design.SetBeadsShown({{0, 0}, {0, 2}}, true);
    // Removal erases the beads, so later ones move up: the bead with four sub-cells was at index 1
    // and is now at index 0. Bead indices held from before are no longer valid.
    design.RemoveHiddenBeads();
    ASSERT_EQ(design.GetPart(0).m_beads.size(), 1u);
    EXPECT_EQ(design.GetPart(0).m_beads[0].m_subCells.size(), 4);
    design.SetBeadsShown({{0, 0}}, true);
    design.RemoveHiddenBeads();
    EXPECT_TRUE(design.GetPart(0).m_beads.empty());
}

TEST_F(Passes, WiresWithPointsAndTheirLengths) {
    CPattern design;
    design.m_physicalWidth = 100;
    design.m_physicalHeight = 100;
    // Of the three wires only the one with a segment counts; the other two stay in the list but
    // are passed over.
    design.m_wires.m_items.resize(3);
    design.m_wires.m_items[1].m_segments.push_back(CDoubleRect{CDoublePoint(0, 0), CDoublePoint(1, 0)});
    EXPECT_TRUE(design.HasWires());
    EXPECT_EQ(design.CountWires(), 1);
    design.UpdateWireLengths();
    // The stored length is the one GetLength gives for the design's physical width and height, so
    // it has to be updated again after either changes.
    EXPECT_DOUBLE_EQ(design.m_wires.m_items[1].m_length, design.m_wires.m_items[1].GetLength(100, 100));
    EXPECT_GT(design.m_wires.m_items[1].m_length, 0);
    design.m_wires.m_items[1].m_segments.clear();
    EXPECT_FALSE(design.HasWires());
}

TEST_F(Passes, EffectListsAndTheCommandsTheyEnable) {
    CPattern design;
    design.m_enabledEffects = {0, 4, 11, 21};
    // The lists are compared without regard to order; an added code or an exchanged one counts as
    // a change.
    EXPECT_FALSE(design.IsEffectListChanged({21, 11, 4, 0}));
    EXPECT_TRUE(design.IsEffectListChanged({21, 11, 4, 0, 5}));
    EXPECT_TRUE(design.IsEffectListChanged({21, 11, 4, 1}));

    // Commands that do not stand for an effect stay enabled whatever the list holds. The oval
    // settings are off here because none of the codes 5 to 8 is listed.
    const struct {
        UINT command;
        bool enabled;
    } cases[] = {
        {ID_SHAPE_BALL, true},
        {ID_SHAPE_BALL_LEFT, false},
        {ID_SHAPE_SEQUIN, true},
        {ID_SHAPE_OVAL_LEFT, false},
        {ID_SHAPE_FLAT_SQUARE, false}, // ID_SHAPE_FLAT_SQUARE is code 12
        {ID_SHAPE_SQUARE, true},
        {ID_SHAPE_FLAT_RHOMB, false},
        {ID_SHAPE_OCTAGON, true},
        {ID_VIEW_OVAL_SETTINGS, false},
        {32026, true}, // not an effect command
        {ID_FILE_SAVE_AS, true},
        {57600, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(design.IsEffectCommandEnabled(c.command), c.enabled) << c.command;

    // The codes do not follow a uniform pattern: the flat square comes after the square (12 and
    // 11), but the flat oval to the right is 8. The table pins the pairs so that a reordering
    // shows up.
    const struct {
        int code;
        UINT command;
    } mapped[] = {{5, ID_SHAPE_OVAL_LEFT},          {8, ID_SHAPE_FLAT_OVAL_RIGHT},
                  {12, ID_SHAPE_FLAT_SQUARE},       {11, ID_SHAPE_SQUARE},
                  {14, ID_SHAPE_FLAT_RHOMB},        {13, ID_SHAPE_RHOMB},
                  {9, ID_SHAPE_CYLINDER_HORIZONTAL}};
    for (const auto& m : mapped) {
        // Only one code is listed at a time, so nothing else in the list can account for an
        // enabled command.
        design.m_enabledEffects = {m.code};
        EXPECT_TRUE(design.IsEffectCommandEnabled(m.command)) << m.code;
        EXPECT_EQ(design.IsEffectCommandEnabled(ID_VIEW_OVAL_SETTINGS), m.code >= 5 && m.code <= 8) << m.code;
    }
}

TEST_F(Passes, ContourAndSymbolColours) {
    CPattern design;
    // The two colours differ by one step of red and lie on either side of the brightness limit:
    // grey gets a black contour and dark a white one.
    CPaletteColor grey = KindColor(128, 128, 128, "g");
    CPaletteColor dark = KindColor(127, 128, 128, "d");
    grey.m_contourColor = CRgbColor(1, 2, 3);
    grey.m_symbolColor = CRgbColor(4, 5, 6);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);

    // Mode 0 picks black or white by brightness, mode 1 inverts each channel, as 255 - 128 = 127,
    // and mode 2 takes the colour's own contour colour. An unknown mode such as 7 acts like mode
    // 0. With the contour switched off, the answer is the bead colour itself in each of the modes
    // tried.
    const struct {
        bool shown;
        int mode;
        COLORREF greyContour, darkContour;
    } contours[] = {
        {true, 0, black, white},
        {true, 1, RGB(127, 127, 127), RGB(128, 127, 127)},
        {true, 2, RGB(1, 2, 3), RGB(1, 1, 1)},
        {true, 7, black, white},
        {false, 0, RGB(128, 128, 128), RGB(127, 128, 128)},
        {false, 1, RGB(128, 128, 128), RGB(127, 128, 128)},
        {false, 2, RGB(128, 128, 128), RGB(127, 128, 128)},
    };
    for (const auto& c : contours) {
        design.ShowContour(c.shown);
        design.m_contourColorMode = c.mode;
        EXPECT_EQ(design.IsContourShown(), c.shown);
        EXPECT_EQ(design.GetContourColor(grey), c.greyContour) << c.shown << c.mode;
        EXPECT_EQ(design.GetContourColor(dark), c.darkContour) << c.shown << c.mode;
    }
    design.ShowContour(true);
    design.m_contourColorMode = 2;
    EXPECT_EQ(design.GetContourColorForRgb(RGB(9, 9, 9)), RGB(1, 1, 1)); // a new entry's own contour colour
    design.m_contourColorMode = 0;
    EXPECT_EQ(design.GetContourColorForRgb(RGB(200, 200, 200)), black);

    // The symbol colour follows the same three modes but has its own setting. In mode 2 the dark
    // colour falls back to black, since no symbol colour was set for it.
    const struct {
        int mode;
        COLORREF grey, dark;
    } symbols[] = {{0, black, white}, {1, RGB(127, 127, 127), RGB(128, 127, 127)}, {2, RGB(4, 5, 6), black}};
    for (const auto& s : symbols) {
        design.m_symbolColorMode = s.mode;
        EXPECT_EQ(design.GetSymbolColor(grey), s.grey) << s.mode;
        EXPECT_EQ(design.GetSymbolColor(dark), s.dark) << s.mode;
    }

    // Screen and export widths are kept apart, so setting the second must not disturb the first.
    design.SetContourWidthScreen(grey, 7);
    design.SetContourWidthExport(grey, 20);
    EXPECT_EQ(design.GetContourWidthScreen(grey), 7);
    EXPECT_EQ(design.GetContourWidthExport(grey), 20);

    // Only the lowest bit says whether the contour is shown.
    design.m_contourFlags = 0x03;
    design.ShowContour(false);
    EXPECT_EQ(design.m_contourFlags, 0x02); // the other bits stay
}

TEST_F(Passes, ColourClassMixOverEveryPart) {
    // The result is 0 when the colours in use are all of kind 0, 1 when they are all of kind 1 and
    // 2 when both occur. A design without beads gives 1, so that value alone does not prove that a
    // colour of kind 1 is in use.
    const struct {
        std::vector<int> kinds; // one bead per colour, in parts of one colour each
        std::vector<int> indices;
        int mix;
    } cases[] = {
        {{0}, {0}, 0},
        {{1}, {0}, 1},
        {{0, 1}, {0, 0}, 2},
        {{}, {}, 1},
        {{1}, {5}, 1}, // an index outside the palette is passed over
        {{0, 1}, {0, NO_COLOR_INDEX}, 0},
    };
    for (const auto& c : cases) {
        CPattern design;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            CDesignPart part;
            part.m_palette.AddColor(KindColor(1, 1, 1, "x", c.kinds[i]));
            // The sub-cell is hidden, yet its colour still takes part in the mix, unlike in the
            // colour counts.
            part.m_beads = {BeadOf({ShownSubCell(c.indices[i], 0)})};
            design.m_parts.push_back(part);
        }
        EXPECT_EQ(design.GetColorClassMix(), c.mix) << c.kinds.size();
    }
}

TEST_F(Passes, DisplaySettingsCopiedToAnotherDesign) {
    CPattern source;
    source.m_symbolMode = 3;
    source.ShowContour(true);
    source.m_pdfData.marginLeft = 77;
    source.m_backgroundColor = 0x123456;
    source.m_ovalThickness = 60;
    CPattern target;
    // The target starts with another contour bit set, which is still there after the copy has
    // brought in the shown bit.
    target.m_contourFlags = 0x02;
    source.CopyDisplaySettingsTo(target);
    EXPECT_EQ(target.m_symbolMode, 3);
    EXPECT_EQ(target.m_contourFlags, 0x03);
    EXPECT_EQ(target.m_pdfData.marginLeft, 77);
    EXPECT_EQ(target.m_backgroundColor, 0x123456u);
    // The source's 60 does not arrive, so a caller cannot rely on this copy for the oval
    // thickness.
    EXPECT_EQ(target.m_ovalThickness, 90);
}

} // namespace
