/*
 * Lays out a bell pattern as an editable grid, lets its columns be shortened and turns the result
 * into the finished bell. The typed counts go into the bell template first, then the template and
 * the wizard's settings become a design whose beads lie row by row, so a cell's index is row *
 * width + column. Column edits hide or show beads in that design and record the row in the
 * template's edge tables, from which the same edits can be replayed. The final conversion
 * recolours the laid-out design and repeats it, so it has to come last.
 */
#include "tools/BellTemplateDesign.h"

#include "design/Pattern.h"
#include "palette/ColorUsageStats.h"
#include "tools/WizardData.h"

namespace {

constexpr int kBellRepeat = 5;

// An index outside the bead list is ignored, so callers may compute cells without checking them.
// It is 64-bit because row * width can exceed an int; the cast for `changed` comes after the range
// check.
void SetShown(CPattern& design, int64_t index, bool shown, std::vector<int>* changed) {
    CBeadCells& beads = design.GetPart(0).m_beads;
    if (index < 0 || index >= static_cast<int64_t>(beads.size()))
        return;
    beads[index].SetShown(shown);
    if (changed)
        changed->push_back(static_cast<int>(index));
}

void ColourAllBeads(CPattern& design, int index) {
    for (CBeadCell& bead : design.GetPart(0).m_beads)
        bead.SetColorIndex(index);
}

// The wizard's own index is tried first, so when the palette holds the same colour twice that
// entry wins over an earlier duplicate. -1 tells the caller to fall back to the wizard's fill
// colour.
int FindGeometricColour(const CColorSet& palette, const CWizardData& wizard) {
    const CPaletteColor* kept = palette.GetColor(wizard.m_fillColorIndex);
    if (kept != nullptr && kept->GetColorRef() == wizard.m_geometricColor)
        return wizard.m_fillColorIndex;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        if (palette.GetColor(i)->GetColorRef() == wizard.m_geometricColor)
            return i;
    return -1;
}

} // namespace

bool ReadTemplateFields(const CBellTemplateFields& fields, CBellTemplate& bell, UINT& messageId, UINT& controlId) {
    // Each row ties a typed count to its target by reference, so the loop writes straight into the
    // template. The order of the rows decides which zero is reported: top 5 and bottom 0 stores
    // the 5, reports 2054 and leaves gap, width and name alone.
    const struct {
        uint32_t value;
        int32_t& target;
        UINT message, control;
    } order[] = {
        {fields.m_top, bell.m_topRows, 2052, IDC_BELL_TOP},
        {fields.m_bottom, bell.m_bottomRows, 2054, IDC_BELL_BOTTOM},
        {fields.m_gap, bell.m_middleRows, 2056, IDC_BELL_GAP},
        {fields.m_width, bell.m_columns, 2058, IDC_BELL_WIDTH},
    };
    for (const auto& field : order) {
        if (field.value == 0) {
            messageId = field.message;
            controlId = field.control;
            return false;
        }
        field.target = static_cast<int32_t>(field.value);
    }
    bell.m_name = fields.m_comment;
    return true;
}

EBellTemplateBuild MakeBellTemplateDesign(CBellTemplate& bell, const CWizardData& wizard, const CColorSet& palette,
                                          CColorSet& samplePalette, bool resetColumns, CPattern& design) {
    // The template is updated before anything can fail, so after NoFillColor or CreateFailed it
    // already carries the new settings although `design` is untouched.
    bell.m_beadWidth = wizard.m_designParams.m_beadWidth;
    bell.m_beadHeight = wizard.m_designParams.m_beadHeight;
    // The colour chosen on the geometric page. Its index is not kept with the settings, so it is found again in
    // the palette by its value; a colour this palette lacks leaves the wizard's fill colour.
    bell.m_fillColor = wizard.m_geometricColor;
    bell.m_colorIndex = FindGeometricColour(palette, wizard);
    if (bell.m_colorIndex < 0) {
        bell.m_fillColor = wizard.m_fillColor;
        bell.m_colorIndex = wizard.m_fillColorIndex;
    }
    bell.m_effect = wizard.m_beadShape;
    bell.RebuildLabelSymbols();
    if (resetColumns)
        bell.ResetEdgeTables();

    // The fallback index comes from the wizard unchecked, so it is tested against this palette
    // before the colour is dereferenced below.
    if (bell.m_colorIndex < 0 || bell.m_colorIndex >= palette.GetColorCount())
        return EBellTemplateBuild::NoFillColor;
    const CPaletteColor* fill = palette.GetColor(bell.m_colorIndex);
    FillSymbolSamplePalette(*fill, samplePalette);
    // The template only points at the caller's sample palette, which must therefore outlive this
    // use of it. The copy stored in the design gets a null pointer further down, so the design
    // does not depend on that lifetime.
    bell.m_palette = &samplePalette;

    CPattern built;
    if (!built.CreateBell(bell))
        return EBellTemplateBuild::CreateFailed;
    const int width = bell.m_columns;
    // Widened before adding and multiplying, as the counts are typed freely. With top 4, gap 3,
    // bottom 5 and width 10 there are 12 rows: the gap hides beads 40 to 69, the last row starts
    // at 110, and 111, 113, 115, 117 and 119 are hidden.
    const int64_t rows = int64_t{bell.m_topRows} + bell.m_middleRows + bell.m_bottomRows;
    ColourAllBeads(built, 0);
    for (int64_t i = 0; i < int64_t{bell.m_middleRows} * width; ++i)
        SetShown(built, int64_t{bell.m_topRows} * width + i, false, nullptr);
    const int64_t lastRow = (rows - 1) * width;
    for (int i = 0; i < width / 2; ++i)
        SetShown(built, lastRow + 1 + 2 * i, false, nullptr);

    built.m_grid[0] = wizard.m_gridWithoutPicture;
    built.m_grid[1] = wizard.m_gridWithPicture;
    // Small grids of up to 100 cells get a tenth of the pixel budget: 10 by 10 is reduced, 10 by
    // 11 is not.
    if (int64_t{built.GetColumnCount()} * built.GetRowCount() <= 100)
        built.m_renderPixelBudget /= 10;
    built.GetPart(0).m_palette.m_listOrderA.clear();
    ColourAllBeads(built, 0);
    built.m_name = wizard.m_designName;
    built.m_beadEffect = kEffectOfEachColour;
    built.m_symbolMode = 1;
    built.m_kind = KIND_BELL_TEMPLATE;
    built.m_bellTemplate = bell;
    built.m_bellTemplate.m_palette = nullptr;
    built.RebuildTopologyMaps();
    design = std::move(built);
    return EBellTemplateBuild::Built;
}

// Sets the whole part of the column on each call, not just the clicked cell, so a column can grow
// as well as shrink. `changed` therefore also lists beads whose state stayed the same.
void SetBellColumnHeight(CPattern& design, CBellTemplate& bell, int x, int y, std::vector<int>& changed) {
    const int width = bell.m_columns;
    if (x < 0 || x >= width || y < 0 || !design.HasParts())
        return;
    const int64_t top = bell.m_topRows, bottomStart = top + bell.m_middleRows;
    const int64_t rows = bottomStart + bell.m_bottomRows;
    const auto index = [&](int64_t row) { return row * width + x; };
    switch (bell.GetSectionOfRow(CPoint(x, y))) {
    case 1:
        if (static_cast<size_t>(x) < bell.m_topEdge.size())
            bell.m_topEdge[x] = y;
        // With 4 top rows and y = 2, rows 0 and 1 are hidden and rows 2 and 3 shown; y = 0 shows
        // the full column.
        for (int64_t row = 0; row < top; ++row)
            SetShown(design, index(row), row >= y, &changed);
        break;
    case 2:
        if (y >= rows)
            return;
        if (static_cast<size_t>(x) < bell.m_bottomEdge.size())
            bell.m_bottomEdge[x] = y;
        // With the bottom part in rows 7 to 11 and y = 9, rows 7 and 8 are shown and the rest
        // hidden; y = 7 hides the column's whole bottom part.
        for (int64_t row = bottomStart; row < rows; ++row) {
            if (row == rows - 1 && x % 2 != 0)
                continue;
            SetShown(design, index(row), row < y, &changed);
        }
        break;
    default:
        break;
    }
}

// A negative table entry leaves that part of the column as it is. The size checks allow tables
// shorter than the width, and the list of changed beads is dropped.
void ApplyBellTemplateEdges(CPattern& design, CBellTemplate& bell) {
    std::vector<int> changed;
    for (int x = 0; x < bell.m_columns; ++x) {
        if (static_cast<size_t>(x) < bell.m_topEdge.size() && bell.m_topEdge[x] >= 0)
            SetBellColumnHeight(design, bell, x, bell.m_topEdge[x], changed);
        if (static_cast<size_t>(x) < bell.m_bottomEdge.size() && bell.m_bottomEdge[x] >= 0)
            SetBellColumnHeight(design, bell, x, bell.m_bottomEdge[x], changed);
    }
}

bool MakeBellFromTemplate(CPattern& design, const CBellTemplate& bell, CColorSet palette) {
    if (!design.HasParts())
        return false;
    // `palette` was passed by value, so enabling its colours does not reach the caller's palette.
    palette.EnableAllColors(1);
    CDesignPart& part = design.GetPart(0);
    part.m_palette = palette;
    part.m_symbolSet.InitArialSet();
    int distance = 0;
    const int nearest = part.m_palette.FindNearestColor(GetRValue(bell.m_fillColor), GetGValue(bell.m_fillColor),
                                                        GetBValue(bell.m_fillColor), distance);
    if (nearest >= 0)
        ColourAllBeads(design, nearest);
    // Usage is counted on the recoloured beads, before symbols are assigned and before the repeat
    // multiplies the beads; the recount at the end covers the finished bell.
    CColorUsageStats stats(design);
    part.m_palette.CountDesignUsage(stats);
    part.m_palette.AssignSymbolsByUsage(design, 0);

    if (!design.ConvertBellTemplate(kBellRepeat))
        return false;
    design.m_bellTemplate = bell;
    design.m_bellTemplate.m_palette = nullptr;
    design.SetModified(true);
    design.ClearColorGroups();
    design.m_symbolMode = 0;
    design.RebuildTopologyMaps();
    CColorUsageStats recount(design);
    design.GetPart(0).m_palette.CountDesignUsage(recount);
    return true;
}
