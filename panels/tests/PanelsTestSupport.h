/*
 * Lets the panel models run without windows: a model gets a FakeHost, works on the real pattern
 * inside it, and the test then reads the pattern and the recorded calls. The builders make small
 * designs whose beads have one sub-cell each, so a design can be written, and read back with
 * ColorsOf, as a list of colour indices. WithStoreAndBoxes surrounds a test with the program's
 * strings, its own settings and a recorder in place of message boxes. MakeLoom must come first,
 * since it replaces the design, and AddPart builds on the part it made.
 */
#pragma once
// Shared pieces of the colour dialog tests: a recording view and pane, small designs and palettes, a private
// settings store, the program's strings and recorded message boxes.

#include "design/BeadHit.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "palette/PaletteColor.h"
#include "panels/PanelsHost.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace panels_test {

// The sources are UTF-8 while the program's texts are in code page 1251, so expected Russian texts
// need this before a comparison.
inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// Most calls are just counted or listed. Those that change something a test or model reads back,
// such as the modified flag, the current part or the colour groups, really do it.
class FakeHost : public IPanelsHost {
public:
    CPattern& GetDesign() override { return design; }
    void RedrawDesign() override { ++redraws; }
    void InvalidateView() override { ++invalidations; }
    void RenderChangedCells(const std::vector<CIntPair>& cells) override {
        changedCells.insert(changedCells.end(), cells.begin(), cells.end());
    }
    void RedrawCellsOfColor(const CString& mfg, int part) override { colorRedraws.emplace_back(mfg, part); }
    void ResetUndo() override { ++undoResets; }
    // The earlier pattern is ignored; tests check how many steps were recorded, not what they
    // hold.
    void AddUndoStepByDiff(const CPattern&) override { ++undoSteps; }
    void SetModifiedAndRefresh() override {
        design.SetModified(true);
        ++refreshes;
    }
    int GetCurPartIndex() const override { return curPart; }
    void SetCurPartIndex(int part) override { curPart = part; }
    void UpdatePaletteList(bool, int part) override { paletteUpdates.push_back(part); }
    void FillColorList() override { ++colorListFills; }
    // Clears the groups in the design itself, so a test can ask the pattern whether marks are
    // left.
    void DimColors() override {
        design.ClearColorGroups();
        ++dims;
    }

    CPattern design;
    int redraws = 0, invalidations = 0, undoResets = 0, undoSteps = 0, refreshes = 0, colorListFills = 0, dims = 0;
    int curPart = 0;
    std::vector<CIntPair> changedCells;
    std::vector<std::pair<CString, int>> colorRedraws;
    std::vector<int> paletteUpdates;
};

inline CPaletteColor MakeColor(COLORREF color, const char* code, int symbol = 'A') {
    CPaletteColor entry(CRgbColor(color), code);
    entry.m_symbolCode = symbol;
    return entry;
}

// Colours "C0".."C{n-1}" of distinct greys and reds, symbols 'A'...
inline CColorSet MakePalette(int n) {
    CColorSet palette;
    // Colour 1 is RGB(20, 190, 40) with 'B'. Red wraps from colour 13 on and the symbols repeat
    // after 26, so larger palettes share symbols.
    for (int i = 0; i < n; ++i)
        palette.AddColor(
            MakeColor(RGB(20 * i % 256, 200 - 10 * i % 200, 40), ("C" + std::to_string(i)).c_str(), 'A' + i % 26));
    return palette;
}

inline CBeadSubCell SubCell(int colorIndex, bool shown = true) {
    CBeadSubCell sub;
    sub.m_colorIndex = colorIndex;
    sub.m_shown = shown ? 1 : 0;
    return sub;
}

// A loom whose beads carry the given colour indices, one sub-cell each, with the palette in part 0.
inline void MakeLoom(CPattern& design, const std::vector<int>& colors, const CColorSet& palette) {
    // Everything from an earlier call is dropped, including parts, effect and modified state.
    design = CPattern();
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = 1.0;
    design.m_physicalHeight = 1.0;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    part.m_palette = palette;
    for (size_t i = 0; i < colors.size(); ++i) {
        // Beads stand in the middle of equal slots along one row: four beads lie at x = 0.125,
        // 0.375, 0.625 and 0.875.
        CBeadCell bead((i + 0.5) / colors.size(), 0.5);
        bead.m_subCells.push_back(SubCell(colors[i]));
        part.m_beads.push_back(bead);
    }
}

// Appends a part with its own palette and beads.
inline void AddPart(CPattern& design, const std::vector<int>& colors, const CColorSet& palette) {
    // Starts from a copy of part 0 to take over its bead size and other settings, so the design
    // must already have a part.
    CDesignPart part = design.GetPart(0);
    part.m_palette = palette;
    part.m_beads.clear();
    for (size_t i = 0; i < colors.size(); ++i) {
        CBeadCell bead((i + 0.5) / colors.size(), 0.5);
        bead.m_subCells.push_back(SubCell(colors[i]));
        part.m_beads.push_back(bead);
    }
    design.m_parts.push_back(part);
}

// The hit of a bead's first sub-cell.
inline CBeadHit HitOf(CPattern& design, int part, int bead) {
    CBeadHit hit;
    hit.m_part = part;
    hit.m_beadIndex = bead;
    hit.m_bead = &design.GetPart(part).GetBead(bead);
    hit.m_subCellIndex = 0;
    hit.m_subCell = &hit.m_bead->m_subCells[0];
    return hit;
}

// A bead without sub-cells gives -1, so positions in the result still match bead numbers.
inline std::vector<int> ColorsOf(const CPattern& design, int part) {
    std::vector<int> colors;
    for (const CBeadCell& bead : design.GetPart(part).m_beads)
        colors.push_back(bead.m_subCells.empty() ? -1 : bead.m_subCells[0].m_colorIndex);
    return colors;
}

// Strings, an in-memory settings store and recorded message boxes.
class WithStoreAndBoxes : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    // Taken down in the reverse order of SetUp: the store's hooks go first, then the strings.
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    // The texts of the recorded boxes.
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    platform::HookSet m_store;
    platform::CMessageBoxRecorder m_boxes;
};

} // namespace panels_test
