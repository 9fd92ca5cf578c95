/*
 * Checks how CPattern recolours a design by moving its sub-cells to other entries of the palette.
 * DesignWith builds a one-part design from a colour list, a test calls an adjustment, and Indices
 * reads the colour indices back, so an expected value is a position in that list. The later tests
 * cover what limits a change: the group of sub-cells that forms the forbidden zone, the scope
 * chosen through a combo box, and the saving and restoring of that group.
 */
#include "design/ColorGroupCombo.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using design_test::Cp;
using design_test::SubCell;

class ColorAdjust : public design_test::WithStore {};

// The defaults give an enabled bead colour, so a list entry can be the RGB value alone; kind 1 is
// a floss colour in the tests below.
struct Colour {
    COLORREF rgb;
    int kind = 0;
    BYTE enabled = 1;
};

// One part with the palette, bead i in colour indices[i].
CPattern DesignWith(const std::vector<Colour>& colours, const std::vector<int>& indices) {
    CColorSet palette;
    for (const Colour& c : colours) {
        CPaletteColor color(CRgbColor(c.rgb), "C");
        color.m_kind = c.kind;
        palette.AddColor(color);
    }
    CPattern design;
    design.Clear(palette, true);
    // The flags are matched by position, so the part's palette must keep the list's order and must
    // not hold more colours than the list.
    for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i)
        design.GetPart(0).m_palette.GetColor(i)->m_enabled = colours[i].enabled;
    for (size_t i = 0; i < indices.size(); ++i) {
        CBeadCell bead(0.1 * i, 0.5);
        bead.m_subCells.push_back(SubCell(indices[i]));
        design.GetPart(0).m_beads.push_back(bead);
    }
    return design;
}

std::vector<int> Indices(const CPattern& design) {
    std::vector<int> indices;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        for (const CBeadSubCell& subCell : bead.m_subCells)
            indices.push_back(subCell.m_colorIndex);
    return indices;
}

// The expected indices below are positions in this list: 0 black, 1 white, 2 mid grey, 3 red.
// Reordering it changes what they mean.
const std::vector<Colour> kGreys = {{RGB(0, 0, 0)}, {RGB(255, 255, 255)}, {RGB(128, 128, 128)}, {RGB(255, 0, 0)}};

TEST_F(ColorAdjust, BrightnessAndContrast) {
    struct Case {
        const char* name;
        int brightness, contrast;
        std::vector<int> indices;
    };
    // Without contrast a channel becomes 128 plus the brightness, whatever it was: 128 + 200 = 328
    // is clamped to 255, white, and 128 - 200 = -72 to 0, black.
    const Case cases[] = {
        {"identity", 0, 0, {0, 1, 3, 3}},
        {"no contrast: all brightness + 128", 0, -100, {2, 2, 2, 2}},
        {"no contrast, clamped high", 200, -100, {1, 1, 1, 1}},
        {"no contrast, clamped low", -200, -100, {0, 0, 0, 0}},
        {"full brightness is white", 255, 0, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        CPattern design = DesignWith(kGreys, {0, 1, 3, 3});
        design.SetModified(false);
        design.AdjustBrightnessContrast(c.brightness, c.contrast);
        EXPECT_EQ(Indices(design), c.indices) << c.name;
        // Even the identity case, which moves no index, has to mark the design modified.
        EXPECT_TRUE(design.IsModified()) << c.name;
    }
}

TEST_F(ColorAdjust, HueSaturationLightness) {
    struct Case {
        const char* name;
        std::vector<Colour> palette;
        int hue, saturation, lightness;
        int expected; // the new index of colour 0
    };
    // The lightnesses are about 0.7, 0.2, 0.9 and 0.5. 0.7 + 0.5 = 1.2 wraps to 0.2, entry 1;
    // clamping to 1 would pick the light grey, entry 2.
    const std::vector<Colour> greys = {
        {RGB(178, 178, 178)}, {RGB(51, 51, 51)}, {RGB(230, 230, 230)}, {RGB(127, 127, 127)}};
    // The saturations are about 0.6, 0.1, 0.1 and 0. Entry 2 has the wanted saturation in the
    // wrong hue, so a change that loses the hue is noticed.
    const std::vector<Colour> greens = {
        {RGB(51, 204, 51)}, {RGB(115, 140, 115)}, {RGB(140, 115, 115)}, {RGB(128, 128, 128)}};
    const std::vector<Colour> hues = {{RGB(255, 0, 0)}, {RGB(0, 255, 0)}, {RGB(0, 255, 255)}, {RGB(0, 0, 255)}};
    const Case cases[] = {
        {"lightness 0.7 + 50 % wraps to 0.2", greys, 0, 0, 50, 1},
        {"lightness - 20 % acts as + 80 %", greys, 0, 0, -20, 3},
        {"lightness + 100 % is no change", greys, 0, 0, 100, 0},
        {"saturation 0.6 + 50 % wraps to 0.1", greens, 0, 50, 0, 1},
        {"hue + 180 turns red to cyan", hues, 180, 0, 0, 2},
        {"hue - 180 the same", hues, -180, 0, 0, 2},
        {"hue + 480 is + 120: green", hues, 480, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CPattern design = DesignWith(c.palette, {0, 0});
        design.SetModified(false);
        design.AdjustHsl(c.hue, c.saturation, c.lightness);
        EXPECT_EQ(Indices(design), (std::vector<int>{c.expected, c.expected})) << c.name;
        // Unlike AdjustBrightnessContrast, AdjustHsl leaves the flag clear even when indices
        // change.
        EXPECT_FALSE(design.IsModified()) << c.name;
    }
}

TEST_F(ColorAdjust, ForbiddenZoneLimitsTheChange) {
    struct Case {
        const char* name;
        int scope;
        bool grouped;
        std::vector<int> indices;
    };
    // Brightness 255 turns black, entry 0, into white, entry 1, so a 1 marks a sub-cell that was
    // changed. Only the middle bead is put in the zone.
    const Case cases[] = {
        {"everywhere", 0, true, {1, 1, 1}},
        {"outside the zone", 1, true, {1, 0, 1}},
        {"inside the zone", 2, true, {0, 1, 0}},
        {"inside without any zone", 2, false, {0, 0, 0}},
        {"outside without any zone", 1, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        CPattern design = DesignWith(kGreys, {0, 0, 0});
        if (c.grouped) {
            ASSERT_TRUE(design.AddColorToGroup(0, 1, 0));
        }
        design.m_forbiddenZoneScope = c.scope;
        design.AdjustBrightnessContrast(255, 0);
        EXPECT_EQ(Indices(design), c.indices) << c.name;
    }
    CPattern design = DesignWith(kGreys, {0});
    EXPECT_TRUE(design.PassesColorGroupFilter(0, 0, 0, 7));
    EXPECT_TRUE(design.PassesColorGroupFilter(0, 0, 5, 1)); // no such sub-cell: in no group
    EXPECT_FALSE(design.PassesColorGroupFilter(0, 0, 5, 2));
}

TEST_F(ColorAdjust, ColoursWithoutAMatchAreKept) {
    // Colour 0 is disabled and the only other colour is floss: a bead colour has nowhere to go.
    CPattern design = DesignWith({{RGB(10, 10, 10), 0, 0}, {RGB(20, 20, 20), 1, 1}}, {0, 0, 5, -777});
    design.AdjustBrightnessContrast(0, 0);
    EXPECT_EQ(Indices(design), (std::vector<int>{0, 0, 5, -777}));
    // A floss colour finds the nearest floss colour.
    CPattern floss =
        DesignWith({{RGB(10, 10, 10), 1, 1}, {RGB(250, 250, 250), 0, 1}, {RGB(200, 200, 200), 1, 1}}, {0, 2});
    // Both floss colours brighten to white. The bead colour at 250 is nearer to it, but only the
    // floss colour at 200 has the same kind.
    floss.AdjustBrightnessContrast(255, 0);
    EXPECT_EQ(Indices(floss), (std::vector<int>{2, 2}));
    // An index past the palette has no colour to transform, not the first colour's.
    CPattern past = DesignWith({{RGB(0, 0, 0)}, {RGB(255, 255, 255)}}, {2});
    past.AdjustBrightnessContrast(255, 0);
    EXPECT_EQ(Indices(past), (std::vector<int>{2}));
}

TEST_F(ColorAdjust, OneOldIndexGivesOneNewIndexPerPart) {
    CPattern design = DesignWith(kGreys, {2, 2, 2});
    // Every sub-cell of index 2, the second bead's two included, ends at the same new index.
    design.GetPart(0).m_beads[1].m_subCells.push_back(SubCell(2));
    // 128 + 100 = 228 lies nearer to 255 than to 128, hence white, entry 1.
    design.AdjustBrightnessContrast(100, 0);
    EXPECT_EQ(Indices(design), (std::vector<int>{1, 1, 1, 1}));
}

class FakeCombo : public IColorGroupCombo {
public:
    void ResetContent() override {
        items.clear();
        // -1 means no selection, so a fill that forgets to select shows up as -1 and not as the
        // first entry.
        selected = -1;
    }
    int AddString(const CString& text) override {
        items.push_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    void SetCurSel(int index) override { selected = index; }
    int GetCurSel() const override { return selected; }
    void EnableWindow(bool enable) override { enabled = enable; }

    std::vector<CString> items;
    int selected = -1;
    bool enabled = true;
};

TEST_F(ColorAdjust, ZoneCombo) {
    CPattern design = DesignWith(kGreys, {0, 1});
    FakeCombo combo;
    // Scopes outside 0 to 2 select the first entry. The same combo is filled on each pass and has
    // to hold three items every time, not six.
    for (const auto& [scope, selected] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}}) {
        design.m_forbiddenZoneScope = scope;
        design.FillColorGroupCombo(combo);
        EXPECT_EQ(combo.items,
                  (std::vector<CString>{Cp("Везде"), Cp("Вне запретной зоны"), Cp("Внутри запретной зоны")}));
        EXPECT_EQ(combo.selected, selected) << scope;
    }
    for (const auto& [selected, scope] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 0}, {-1, 0}}) {
        combo.selected = selected;
        design.SetColorGroupMode(combo);
        EXPECT_EQ(design.m_forbiddenZoneScope, scope) << selected;
    }

    // No sub-cell is in the group yet. The scope must fall back to 0 with the combo disabled: a
    // scope of 2 left behind would let no sub-cell change.
    design.m_forbiddenZoneScope = 2;
    combo.selected = 2;
    design.UpdateColorGroupCombo(combo);
    EXPECT_FALSE(combo.enabled);
    EXPECT_EQ(design.m_forbiddenZoneScope, 0);
    EXPECT_EQ(combo.selected, 0);

    ASSERT_TRUE(design.AddColorToGroup(0, 1, 0));
    design.m_forbiddenZoneScope = 2;
    combo.selected = 2;
    design.UpdateColorGroupCombo(combo);
    EXPECT_TRUE(combo.enabled);
    EXPECT_EQ(design.m_forbiddenZoneScope, 2);
    EXPECT_EQ(combo.selected, 2);
}

TEST_F(ColorAdjust, SavedGroupsComeBack) {
    CPattern design = DesignWith(kGreys, {0, 1});
    ASSERT_TRUE(design.AddColorToGroup(0, 1, 0));
    design.SaveColorGroups();
    design.ClearColorGroups();
    // Another sub-cell is grouped between saving and restoring, which tells replacing from
    // merging: after the restore it must be out of the group again.
    ASSERT_TRUE(design.AddColorToGroup(0, 0, 0));
    design.RestoreColorGroups();
    EXPECT_TRUE(design.IsColorInGroup(0, 1, 0));
    EXPECT_FALSE(design.IsColorInGroup(0, 0, 0));
}

} // namespace
