/*
 * Exercises CPattern with googletest: what a new design holds, what Clear resets and leaves alone,
 * and what copying, assignment and moving carry over. Most tests set members directly, call one
 * method and compare the results with literal values, so a changed default has to be changed here
 * as well. The fixture's helper gives a design non-default values, which makes a reset, a kept
 * value and a copied value distinguishable. Some tests first write a stored setting, because both
 * construction and Clear read defaults from the store. The rest covers bead counting and fitting,
 * part lists, file paths, a failed creation and the build date text.
 */
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/BuildDate.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace {

using design_test::Cp;
using design_test::WriteProgramValue;

// Codes 0 to 36 in ascending order, 37 in all. This is the expected effect list both for a plain
// new design and whenever the stored list is empty or damaged.
std::vector<int32_t> Codes0To36() {
    std::vector<int32_t> codes(37);
    std::iota(codes.begin(), codes.end(), 0);
    return codes;
}

// Has as many entries as Codes0To36 has codes. Entries 5 and 6 are 16, the other 35 are 48.
std::vector<int32_t> DefaultEffectSettings() {
    std::vector<int32_t> settings(37, 48);
    settings[5] = settings[6] = 16;
    return settings;
}

// Two distinct colours with codes "A" and "B", so a test can check the order of the copied palette
// as well as its size.
CColorSet TwoColours() {
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(1, 2, 3), "A"));
    palette.AddColor(CPaletteColor(CRgbColor(4, 5, 6), "B"));
    return palette;
}

// Compares five members one by one. A member left out here could differ without failing the Clear
// test.
bool SameGrid(const CGridPageData& a, const CGridPageData& b) {
    return a.m_shown == b.m_shown && a.m_step == b.m_step && a.m_color == b.m_color && a.m_value1 == b.m_value1 &&
           a.m_flag4 == b.m_flag4;
}

// The tests reach the recorded message boxes through m_boxes, which this class inherits.
class Pattern : public design_test::WithStore {
protected:
    // A design whose every member holds a value other than its construction default.
    static void ChangeEveryMember(CPattern& d) {
        // Clear and copy tests only prove something for members that differ from their defaults
        // here. A member added to CPattern needs a line in this list, or a check that it was reset
        // passes even when Clear forgets it.
        d.m_sheetHeight = 1.5;
        d.m_areaWidth = 2.5;
        d.m_physicalWidth = 3.5;
        d.m_withoutOriginal = 1;
        // Two parts, so that Clear has one to remove and the copy test can find the 0.25 width in
        // part 1.
        d.m_parts.resize(2);
        d.m_parts[1].m_beadWidth = 0.25;
        d.m_symbolMode = 3;
        d.m_lastSymbolMode = 2;
        d.m_samplingMode = 1;
        // The two group sets get different colours. The copy test later asks IsColorInGroup for
        // 0,0,0 and for 1,1,1 and must get different answers from the source.
        d.m_colorGroups.Add(0, 0, 0);
        d.m_savedColorGroups.Add(1, 1, 1);
        d.m_imageRect = CRect(1, 2, 3, 4);
        d.m_saveAsRequired = 1;
        d.m_settingsVersion = 5;
        d.m_loadedVersion = 22;
        d.m_editPassword = "e";
        d.m_exportPassword = "x";
        d.m_storedByte = 9;
        d.m_text1 = "t1";
        d.m_text2 = "t2";
        d.m_storedInt = 20;
        d.m_effectRecord.m_first = 1;
        d.m_beadPixelWidth = 7u;
        d.m_beadPixelHeight = 8u;
        d.m_name = "name";
        d.m_beadEffect = 38;
        d.m_attr.m_author = "author";
        d.m_pdfData.marginTop = 99;
        d.m_pictureBehind = 1;
        d.m_extraText = "extra";
        d.m_tags.resize(1);
        d.m_grid[1].m_step = 42;
        d.m_storedInt2 = 33;
        d.m_rulerFlag = 0;
        d.m_storedRect = CRect(5, 6, 7, 8);
        d.m_viewMode = 2;
        d.m_textLabels.m_shown = 1;
        d.m_ovalThickness = 60;
        d.m_enabledEffects = {1, 2};
        d.m_contourFlags = 1;
        d.m_contourColorMode = 2;
        d.m_contourValue1 = 11;
        d.m_contourValue2 = 12;
        d.m_effectSettings[0] = 1;
        d.m_centerCross.shown = 1;
        d.m_symbolColorMode = 1;
        d.m_viewState.m_zoom = 250;
        d.m_writerDateText = "date";
        d.m_wires.m_items.resize(1);
        d.m_ringCount = 7;
        d.m_kind = 40;
        d.m_visibleSide = 1;
        d.m_frontFill = 0;
        d.m_starRecord.m_resolution = 150;
        d.m_starMarks.m_showLetters = 0;
        d.m_bellTemplate.m_columns = 12;
        d.m_gridColumns = 4;
        d.m_starHiddenRows = 2;
        d.m_podFlag = 0;
        d.m_symmetrySetting = 3;
        d.m_forbiddenZoneScope = 2;
        d.m_modified = 1;
        d.m_filePath = "/d/x.wvd";
        // The copy test reads this entry back, so a copy that stops before entry 219 of the block
        // is noticed.
        d.m_legacyBlock[219] = 5;
    }
};

TEST_F(Pattern, ANewDesignIsEmptyWithItsDefaults) {
    // The store holds no settings written by this test, so the values below are the built-in ones.
    CPattern design;
    EXPECT_EQ(design.m_kind, 1000);
    EXPECT_FALSE(design.HasParts());
    EXPECT_FALSE(design.HasBeads());
    // Without a part the design does not count as modified, even right after SetModified(true).
    // Once EnsurePart has added one, IsModified turns true with no second SetModified call.
    design.SetModified(true);
    EXPECT_FALSE(design.IsModified());
    design.EnsurePart();
    EXPECT_TRUE(design.IsModified());
    EXPECT_FALSE(design.HasBeads());
    EXPECT_EQ(design.GetPart(0).m_beadWidth, 0.0); // a new part's bead size is 0
    // Unit code 3 is the starting value. The tests that give gaps in inches must therefore set the
    // code to 0 themselves.
    EXPECT_EQ(design.GetPart(0).m_unitCode, 3);
    EXPECT_EQ(design.GetPart(0).m_percent, 50);

    EXPECT_EQ(design.m_enabledEffects, Codes0To36());
    EXPECT_EQ(design.m_effectSettings, DefaultEffectSettings());
    EXPECT_EQ(design.m_renderPixelBudget, 8294400);
    EXPECT_EQ(design.m_outsideColor, 0xA4A4A4u);
    EXPECT_EQ(design.m_backgroundColor, 0xCACACAu);
    EXPECT_EQ(design.m_storedColor, 0xD4D4D4u);
    EXPECT_EQ(design.m_rulerFlag, 1);
    EXPECT_EQ(design.m_carefulDrawing, 1);
    EXPECT_EQ(design.m_storedByte, 3);
    EXPECT_EQ(design.m_settingsVersion, 8);
    EXPECT_EQ(design.m_symbolMode, 0);
    EXPECT_EQ(design.m_lastSymbolMode, 1);
    EXPECT_EQ(design.m_samplingMode, 3);
    EXPECT_EQ(design.m_ovalThickness, 90);
    EXPECT_EQ(design.m_symbolSize, 100);
    EXPECT_EQ(design.m_frontFill, 1);
    EXPECT_EQ(design.m_podFlag, 1);
    EXPECT_EQ(design.m_centerCross.shown, 0);
    EXPECT_EQ(design.m_centerCross.width, 1);
    // As a COLORREF keeps red in its low byte, 255 is pure red.
    EXPECT_EQ(design.m_centerCross.color, 255u);
    EXPECT_EQ(design.m_centerCross.flag, 1);
    EXPECT_EQ(design.m_viewState.m_zoom, 100);
    EXPECT_EQ(design.m_viewState.m_fit, 1);
    EXPECT_NE(design.m_guid, platform::Uuid{});
    // Two designs constructed separately must get different identities, not just non-zero ones.
    EXPECT_NE(CPattern().m_guid, design.m_guid);
    // Starting at -1 proves that GetPhysicalSize writes both zeros itself.
    double w = -1, h = -1;
    design.GetPhysicalSize(w, h);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
}

TEST_F(Pattern, EnabledEffectsComeFromTheUserDefault) {
    // The value is a 32-bit count followed by that many 32-bit codes. The constructor reads it, so
    // it must be written before the design is made.
    const char* name = "AvailableEffectsByDefault_11_May_2013";
    const std::vector<BYTE> three = design_test::ByteWriter().Dword(3).Dword(4).Dword(9).Dword(20).Get();
    // A count of 0 is well formed, yet it does not give an empty list: the design falls back to
    // all 37 codes.
    const std::vector<BYTE> empty = design_test::ByteWriter().Dword(0).Get();
    // Three bytes are too few even for the count.
    const std::vector<BYTE> damaged = {1, 0, 0};
    // The count promises two codes but only one follows. The whole list is then dropped for the
    // full default; the single code 4 is not kept.
    const std::vector<BYTE> shortList = design_test::ByteWriter().Dword(2).Dword(4).Get();
    const struct {
        const std::vector<BYTE>* value;
        std::vector<int32_t> effects;
    } cases[] = {{&three, {4, 9, 20}}, {&empty, Codes0To36()}, {&damaged, Codes0To36()}, {&shortList, Codes0To36()}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteProgramValue(name, c.value->data(), static_cast<DWORD>(c.value->size())));
        EXPECT_EQ(CPattern().m_enabledEffects, c.effects);
    }

    // The store still holds the short list from the last case, so the 7 and 3 read back below can
    // only come from SaveDefaultEffects.
    CPattern design;
    design.m_enabledEffects = {7, 3};
    ASSERT_TRUE(design.SaveDefaultEffects());
    // Emptying the list first makes sure the result comes from the store and is not left over in
    // memory. The order 7, 3 must survive, so neither saving nor loading may sort.
    design.m_enabledEffects.clear();
    design.LoadDefaultEffects();
    EXPECT_EQ(design.m_enabledEffects, (std::vector<int32_t>{7, 3}));
}

TEST_F(Pattern, ClearGivesOnePartAndTheClearValues) {
    CPattern design;
    ChangeEveryMember(design);
    const CColorSet palette = TwoColours();
    // With true as the second argument Clear builds a fresh part from the given palette. The two
    // parts set up before are replaced by one that has two colours and no beads.
    design.Clear(palette, true);

    ASSERT_EQ(design.GetPartCount(), 1);
    EXPECT_EQ(design.GetPart(0).m_palette.GetColorCount(), 2);
    EXPECT_EQ(design.GetPart(0).m_palette.m_colors[1].m_mfgCode, "B");
    EXPECT_TRUE(design.GetPart(0).m_beads.empty());
    EXPECT_EQ(design.GetPart(0).m_symbolSet, CSymbolSet());

    // Cleared.
    EXPECT_EQ(design.m_settingsVersion, 8);
    EXPECT_EQ(design.m_loadedVersion, 0);
    EXPECT_EQ(design.m_storedByte, 3);
    EXPECT_TRUE(design.m_editPassword.empty());
    EXPECT_TRUE(design.m_exportPassword.empty());
    EXPECT_EQ(design.m_text1, "t1"); // only the second text is emptied
    EXPECT_TRUE(design.m_text2.empty());
    EXPECT_TRUE(design.m_filePath.empty());
    EXPECT_EQ(design.m_beadEffect, 0);
    EXPECT_TRUE(design.m_colorGroups.empty());
    EXPECT_TRUE(design.m_savedColorGroups.empty());
    EXPECT_TRUE(design.m_wires.m_items.empty());
    EXPECT_EQ(design.m_ringCount, 0);
    // ChangeEveryMember set 40; Clear returns to the same 1000 that a new design starts with.
    EXPECT_EQ(design.m_kind, 1000);
    EXPECT_EQ(design.m_visibleSide, 0);
    EXPECT_EQ(design.m_forbiddenZoneScope, 0);
    EXPECT_EQ(design.m_pdfData, CPdfData());
    EXPECT_EQ(design.m_symbolMode, 0);
    EXPECT_EQ(design.m_lastSymbolMode, 1);
    EXPECT_EQ(design.m_pictureBehind, 0);
    EXPECT_TRUE(design.m_extraText.empty());
    EXPECT_EQ(design.m_outsideColor, 0xA4A4A4u);
    EXPECT_EQ(design.m_backgroundColor, 0xCACACAu);
    EXPECT_EQ(design.m_storedInt2, 0);
    EXPECT_EQ(design.m_rulerFlag, 1);
    EXPECT_EQ(design.m_renderPixelBudget, 8294400);
    EXPECT_EQ(design.m_storedRect, CRect());
    EXPECT_EQ(design.m_viewMode, 0);
    EXPECT_EQ(design.m_storedColor, 0xD4D4D4u);
    EXPECT_EQ(design.m_ovalThickness, 90);
    EXPECT_EQ(design.m_symbolSize, 100);
    EXPECT_EQ(design.m_contourFlags, 0);
    EXPECT_EQ(design.m_contourColorMode, 0);
    EXPECT_EQ(design.m_effectSettings, DefaultEffectSettings());
    EXPECT_EQ(design.m_centerCross.shown, 0);
    EXPECT_EQ(design.m_centerCross.width, 1);
    EXPECT_EQ(design.m_centerCross.color, 255u);
    EXPECT_EQ(design.m_centerCross.flag, 1);
    EXPECT_EQ(design.m_symbolColorMode, 0);
    EXPECT_EQ(design.m_enabledEffects, Codes0To36());
    EXPECT_EQ(design.m_textLabels.m_shown, 0);
    EXPECT_EQ(design.m_saveAsRequired, 1);
    // Clear stamps the design with the text of the running build's date, which replaces the
    // earlier "date". Asking the same function for the expected text keeps the test independent of
    // the build day.
    CString date;
    GetBuildDateText(date);
    EXPECT_EQ(design.m_writerDateText, date);
    // No grid setting is stored in this test, so page 0 gets the built-in grid made with 1 and
    // page 1 the one made with -1. The next test covers the stored case.
    EXPECT_TRUE(SameGrid(design.m_grid[0], CGridPageData(1)));
    EXPECT_TRUE(SameGrid(design.m_grid[1], CGridPageData(-1)));
    // Compared with a freshly constructed record rather than a literal, so the test follows that
    // type's own default.
    EXPECT_EQ(design.m_starRecord.m_resolution, CStarRecord().m_resolution);
    EXPECT_EQ(design.m_starMarks.m_showLetters, CStarMarkData().m_showLetters);
    EXPECT_EQ(design.m_symmetrySetting, 0);
    EXPECT_EQ(design.m_starHiddenRows, 0);

    // Unchanged.
    EXPECT_EQ(design.m_sheetHeight, 1.5);
    // The values from here on are those of ChangeEveryMember, not defaults: the zoom stays 250
    // although a new design has 100, and m_frontFill stays 0 although a new one has 1.
    EXPECT_EQ(design.m_areaWidth, 2.5);
    EXPECT_EQ(design.m_physicalWidth, 3.5);
    EXPECT_EQ(design.m_samplingMode, 1);
    EXPECT_EQ(design.m_storedInt, 20);
    EXPECT_EQ(design.m_effectRecord.m_first, 1);
    EXPECT_EQ(design.m_name, "name");
    EXPECT_EQ(design.m_attr.m_author, "author");
    EXPECT_EQ(design.m_tags.size(), 1u);
    EXPECT_EQ(design.m_viewState.m_zoom, 250);
    EXPECT_EQ(design.m_frontFill, 0);
    EXPECT_EQ(design.m_bellTemplate.m_columns, 12);
    EXPECT_EQ(design.m_gridColumns, 4);
    EXPECT_EQ(design.m_podFlag, 0);
    // Clear leaves the modified flag alone. Code that wants an unmodified design after it must
    // reset the flag itself.
    EXPECT_EQ(design.m_modified, 1);
    // Clear keeps this value, while the copy constructor does not take it over; the copy test
    // shows the second half.
    EXPECT_EQ(design.m_contourValue1.Get(), 11);
}

TEST_F(Pattern, ClearTakesStoredGridsAndCrossAndKeepsPartsWithoutWithPart) {
    // m_withoutOriginal selects which of two stored values Clear reads. The steps 7 and 9 differ
    // to show which one was used; in the second round both values are in the store, so a wrong
    // choice would give 7.
    const struct {
        BYTE withoutOriginal;
        const char* name;
        int step;
    } cases[] = {
        {1, "GridPageAllDataWithoutOriginal_29_May_2015", 7},
        {0, "GridPageAllDataWithOriginal_29_May_2015", 9},
    };
    for (const auto& c : cases) {
        // The stored value is 165 bytes long: grid page 0, grid page 1, then the centre cross in 3
        // + 4 = 7 bytes.
        std::vector<BYTE> value(165, 0);
        CMemoryStream stream(value.data(), 165);
        CGridPageData(c.step).Write(stream);
        CGridPageData(5).Write(stream);
        // The cross is stored as shown, width, flag and then colour. The bytes 1, 3 and 0 all
        // differ, so swapped fields would fail the checks below.
        stream.WriteByte(BYTE{1});
        stream.WriteByte(BYTE{3});
        stream.WriteByte(BYTE{0});
        stream.WriteDword(COLORREF{0x00ABCDEF});
        ASSERT_TRUE(WriteProgramValue(c.name, value.data(), 165));

        CPattern design;
        // Must be set before Clear, which looks at it to pick the stored value.
        design.m_withoutOriginal = c.withoutOriginal;
        design.Clear(CColorSet(), true);
        EXPECT_EQ(design.m_grid[0].m_step, c.step);
        EXPECT_EQ(design.m_grid[1].m_step, 5);
        EXPECT_EQ(design.m_centerCross.shown, 1);
        EXPECT_EQ(design.m_centerCross.width, 3);
        EXPECT_EQ(design.m_centerCross.flag, 0);
        EXPECT_EQ(design.m_centerCross.color, 0x00ABCDEFu);

        // Without a part of its own, part 0 keeps its beads and palette and takes the default symbol set.
        design.GetPart(0).m_beads.resize(3);
        design.GetPart(0).m_symbolSet.InitWebdingsSet();
        // The palette argument goes unused when the second argument is false: part 0 still has 0
        // colours although two are passed in.
        design.Clear(TwoColours(), false);
        EXPECT_EQ(design.GetPart(0).m_beads.size(), 3u);
        EXPECT_EQ(design.GetPart(0).m_palette.GetColorCount(), 0);
        EXPECT_EQ(design.GetPart(0).m_symbolSet, CSymbolSet());
    }
}

TEST_F(Pattern, CopiesAssignmentsAndMoves) {
    CPattern source;
    ChangeEveryMember(source);

    // The copy constructor keeps the identity, so for now both designs share one GUID. It is
    // Clear, further down, that gives the copy a new one.
    CPattern copy(source);
    EXPECT_EQ(copy.m_guid, source.m_guid);
    EXPECT_EQ(copy.GetPartCount(), 2);
    EXPECT_EQ(copy.m_filePath, source.m_filePath);
    EXPECT_EQ(copy.m_enabledEffects, source.m_enabledEffects);
    EXPECT_TRUE(copy.IsColorInGroup(0, 0, 0));
    EXPECT_EQ(copy.m_legacyBlock[219], 5);
    EXPECT_EQ(copy.m_contourColorMode, 2);
    // Set by the renderer for its own design: not copied.
    EXPECT_EQ(copy.m_imageRect.Get(), CRect());
    // The source holds 7 here. The copy starts again at 0 because the value belongs to the design
    // that was rendered.
    EXPECT_EQ(copy.m_beadPixelWidth.Get(), 0u);
    EXPECT_EQ(copy.m_contourValue1.Get(), 0);

    CPattern target;
    // Gives the target renderer values of its own, which tells two outcomes apart: assignment must
    // keep them, neither resetting them nor taking the source's 1,2,3,4 and 12.
    target.m_imageRect = CRect(9, 9, 19, 19);
    target.m_contourValue2 = 77;
    target = source;
    EXPECT_EQ(target.m_name, "name");
    EXPECT_EQ(target.m_imageRect.Get(), CRect(9, 9, 19, 19));
    EXPECT_EQ(target.m_contourValue2.Get(), 77);
    EXPECT_EQ(target.m_beadPixelHeight.Get(), 0u);
    // Assigning through a second reference to the same object tests self-assignment. The name must
    // survive, so the operator may not empty its members before reading them.
    const CPattern& itself = target;
    target = itself;
    EXPECT_EQ(target.m_name, "name");

    // The copy shares nothing: clearing it leaves the source's parts, identity and path.
    copy.Clear(CColorSet(), true);
    // Adds to the copy's groups after it was cleared. The source must not know 1,1,1 afterwards,
    // which it would if both used the same group storage.
    copy.m_colorGroups.Add(1, 1, 1);
    EXPECT_EQ(source.GetPartCount(), 2);
    EXPECT_EQ(source.GetPart(1).m_beadWidth, 0.25);
    EXPECT_NE(copy.m_guid, source.m_guid);
    EXPECT_EQ(source.m_filePath, "/d/x.wvd");
    EXPECT_FALSE(source.IsColorInGroup(1, 1, 1));
    EXPECT_TRUE(source.IsColorInGroup(0, 0, 0));

    // A move carries everything, the renderer's values too.
    CPattern moved(std::move(source));
    // Unlike the copy above, the moved design has the rectangle, pixel width and contour value of
    // the source. The source is not read again after the move.
    EXPECT_EQ(moved.m_imageRect.Get(), CRect(1, 2, 3, 4));
    EXPECT_EQ(moved.m_beadPixelWidth.Get(), 7u);
    EXPECT_EQ(moved.m_contourValue2.Get(), 12);
    EXPECT_TRUE(moved.IsColorInGroup(0, 0, 0));
}

TEST_F(Pattern, IdentityPathsAndNewDesigns) {
    CPattern design;
    const platform::Uuid first = design.m_guid;
    design.NewGuid();
    EXPECT_NE(design.m_guid, first);

    // Contains a colon and a slash, which the default path may not keep. They become '~' and '-',
    // so "Роза: 1/2" gives "Роза~ 1-2"; spaces stay.
    design.m_name = "Роза: 1/2";
    design.m_name = Cp(design.m_name.c_str());
    CString path;
    design.GetFilePathOrDefault(path);
    EXPECT_EQ(path, platform::GetUserDataFolder() + "/Design/" + Cp("Роза~ 1-2") + ".wvd");
    // An explicit path wins over the one derived from the name and is returned unchanged.
    design.SetFilePath("/x/y.wvd");
    design.GetFilePathOrDefault(path);
    EXPECT_EQ(path, "/x/y.wvd");
    design.ClearFilePath();
    EXPECT_TRUE(design.m_filePath.empty());

    // Both members are given non-default values, as ResetForNewDesign has to clear the author and
    // restore the PDF settings besides making a new GUID.
    design.m_attr.m_author = "a";
    design.m_pdfData.marginTop = 1234;
    const platform::Uuid before = design.m_guid;
    design.ResetForNewDesign();
    EXPECT_NE(design.m_guid, before);
    EXPECT_TRUE(design.m_attr.m_author.empty());
    EXPECT_EQ(design.m_pdfData, CPdfData());
    design.SetLoadedVersion(17);
    EXPECT_EQ(design.m_loadedVersion, 17);

    // The comparison ignores case and looks only at the end of the path, so ".wvd" in a folder
    // name does not count. The dot is required, but nothing has to stand before it: ".wvd" alone
    // passes and "wvd" does not.
    const struct {
        const char* path;
        bool design;
    } extensions[] = {{"A.WVD", true}, {"/d/a.wvd", true},     {"a.wvd.bak", false}, {"a.wv", false},
                      {"wvd", false},  {"/d.wvd/name", false}, {".wvd", true},       {"c:\\x.Wvd", true}};
    for (const auto& c : extensions)
        EXPECT_EQ(HasDesignExtension(c.path), c.design) << c.path;
}

TEST_F(Pattern, BeadCountsOfFlatDesigns) {
    // Gaps lie only between beads, so n beads need n * bead + (n - 1) * gap. With length 10, bead
    // 1 and gap 0.5, seven beads take 7 + 3 = 10 and just fit. With bead 0.001 and gap 1, ten take
    // 9.01 and an eleventh would need 10.011.
    const struct {
        double width, height, beadWidth, beadHeight;
        const char* spacing;
        int columns, rows;
    } cases[] = {
        {7.0, 7.0, 2.0, 2.0, "", 3, 3}, // round(3.5) = 4 beads do not fit
        {0.0, 0.0, 2.0, 2.0, "", 1, 1}, // nothing fits: 1
        // 3 x 0.1 and 10 x 0.1 run past 0.3 and 1.0 in doubles, by less than the columns' slack and by nothing
        // at the precision lengths are kept in; a centimetre pair converted to inches counts the same.
        {0.3, 0.3, 0.1, 0.1, "", 3, 3},
        {1.0, 1.0, 0.1, 0.1, "", 10, 10},
        {2.54 / 2.54, 2.54 / 2.54, 0.254 / 2.54, 0.254 / 2.54, "", 10, 10},
        {1.0, 1.0, 0.1f, 0.1f, "", 10, 10},
        {0.7, 0.7, 0.1, 0.1, "", 7, 7},
        // Rows are counted strictly: a height short by what the columns forgive loses a row.
        {9.999995, 9.999995, 1.0, 1.0, "", 10, 9},
        {2.99999, 2.99999, 0.1, 0.1, "", 30, 29},
        {8.0, 8.0, 2.0, 2.0, "", 4, 4},      {5.0, 4.0, 1.0, 1.0, "", 5, 4},
        {1.0, 1.0, 0.0, 0.0, "", 1, 1},      // no bead size
        {10.0, 1.0, 0.001, 1.0, "1", 10, 1}, // steps down from the bead count the gaps allow
        {10.0, 10.0, 1.0, 1.0, "0.5", 7, 7}, // gaps in inches
        {1.0, 1.0, NAN, 1.0, "", 1, 1},
    };
    for (const auto& c : cases) {
        CPattern design;
        design.EnsurePart();
        design.m_physicalWidth = c.width;
        design.m_physicalHeight = c.height;
        design.GetPart(0).m_beadWidth = c.beadWidth;
        design.GetPart(0).m_beadHeight = c.beadHeight;
        design.GetPart(0).m_spacingText = c.spacing;
        // Code 0 makes the spacing text count in inches, the unit of the other lengths here. A new
        // part starts with 3, which would read "0.5" differently.
        design.GetPart(0).m_unitCode = 0;
        EXPECT_EQ(design.GetColumnCount(), c.columns) << c.width << " " << c.beadWidth;
        EXPECT_EQ(design.GetRowCount(), c.rows) << c.height << " " << c.beadHeight;
    }
    EXPECT_EQ(CPattern().GetColumnCount(), 1); // no part
}

TEST_F(Pattern, FittingTheDesignAreaAndScaledSizes) {
    // Fits by rounding (length + gap) / (bead + gap), unlike GetColumnCount, which takes only what
    // fits. For 10, 1 and 0.5 that is 10.5 / 1.5 = 7. Length 0.6 gives one bead of size 1, so the
    // used length can exceed the one asked for. A zero or infinite bead, a negative length or a
    // pitch of 0 gives no beads.
    const struct {
        double length, bead, gap;
        int count;
        double used;
    } cases[] = {
        {10, 1, 0.5, 7, 10}, {10, 1, 0, 10, 10}, {0.4, 1, 0, 0, 0}, {0.6, 1, 0, 1, 1},
        {10, 0, 0, 0, 0},    {10, 1, -1, 0, 0},  {-5, 1, 0, 0, 0},  {10, INFINITY, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the cases with no beads must write their 0 and not leave the
        // argument untouched.
        double used = -1;
        EXPECT_EQ(FitBeadCount(c.length, c.bead, c.gap, used), c.count) << c.length << " " << c.bead << " " << c.gap;
        EXPECT_DOUBLE_EQ(used, c.used) << c.length << " " << c.bead << " " << c.gap;
    }

    CPattern design;
    design.EnsurePart();
    design.m_areaWidth = 10;
    design.m_areaHeight = 3.2;
    design.GetPart(0).m_beadWidth = 1;
    design.GetPart(0).m_beadHeight = 0.5;
    design.GetPart(0).m_spacingText = "0.5";
    design.GetPart(0).m_unitCode = 0;
    double width = 0, height = 0;
    EXPECT_EQ(design.FitColumnsToArea(width), 7);
    EXPECT_DOUBLE_EQ(width, 10);
    EXPECT_EQ(design.FitRowsToArea(height), 4); // round(3.7 / 1.0)
    // Four beads and three gaps of 0.5 make 3.5, more than the area's 3.2, because the count was
    // rounded up from 3.7.
    EXPECT_DOUBLE_EQ(height, 3.5);

    design.m_physicalWidth = 2.25;
    design.m_physicalHeight = -1.5;
    // 2.25 * 2 = 4.5 becomes 5, not the even 4, and a negative size keeps its sign: -1.5 * 2 = -3.
    EXPECT_EQ(design.GetScaledSize(2), CSize(5, -3));
}

TEST_F(Pattern, BeadsOfAFourByThreeDesign) {
    CPattern design;
    design.EnsurePart();
    design.m_physicalWidth = 4;
    design.m_physicalHeight = 3;
    design.GetPart(0).m_beadWidth = 1;
    design.GetPart(0).m_beadHeight = 1;
    // The bead array is sized by hand to 4 columns times 3 rows; setting the physical size does
    // not fill it.
    design.GetPart(0).m_beads.resize(12);

    EXPECT_EQ(design.GetBeadCount(), 12);
    EXPECT_TRUE(design.HasBeads());
    EXPECT_EQ(design.GetBeadSpacing(3), 0.0);
}

TEST_F(Pattern, PartListsAndTheirEquality) {
    CPattern a;
    a.EnsurePart();
    // A second call adds nothing when a part is already there.
    a.EnsurePart();
    EXPECT_EQ(a.GetPartCount(), 1);
    a.m_parts.emplace_back();
    a.GetPart(1).m_beads.resize(2);
    // The count takes in the later part, while HasBeads below looks at part 0. A design can thus
    // have a bead count of 2 and still report no beads.
    EXPECT_EQ(a.GetBeadCount(), 2);
    EXPECT_FALSE(a.HasBeads()); // part 0 has none

    CPattern b(a);
    b.RemoveAllParts();
    EXPECT_FALSE(b.HasParts());

    // A bad index ends the process, so callers check HasParts or call EnsurePart first.
    // EXPECT_DEATH runs the statement in a child process and matches the text against its error
    // output.
    EXPECT_DEATH(b.GetPart(0), "part index 0");
    // Two beads allow the indexes 0 and 1, so 2 is the first one refused.
    EXPECT_DEATH(a.GetPart(1).GetBead(2), "bead index 2");
}

TEST_F(Pattern, AFailedCreationShowsString459) {
    CPattern design;
    CDesignParams params;
    params.m_kind = 32; // the 3D ball has no geometric builder
    // The failure reaches the caller as false and the user as a message box naming the kind and
    // the size in rings.
    EXPECT_FALSE(design.CreateFromParams(params, TwoColours(), CFillSpec()));
    // Stops the test when no box was recorded, since the lines below read entry 0.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              Cp("Проблемы с памятью при создании геометрического дизайна <3D шар треугольников> размером 7 колец"));
    // Masking leaves only the icon bits, so the choice of buttons does not affect the check.
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(Pattern, BuildDateTextIsLocalised) {
    CString date;
    GetBuildDateText(date);
    int day = 0, year = 0;
    char month[16] = {};
    // The width 15 leaves room for the terminating zero in month[16]. The result must be 3,
    // meaning day, month and year were all found.
    ASSERT_EQ(std::sscanf(date.c_str(), "%d %15s %d", &day, month, &year), 3) << date;
    EXPECT_GE(year, 2024);
    EXPECT_EQ(std::strlen(month), 3u); // three Cyrillic letters, one byte each
    // The cast matters where char is signed: there a byte of 0xC0 or more is negative and would
    // fail the comparison.
    EXPECT_GE(static_cast<unsigned char>(month[0]), 0xC0);
}

} // namespace
