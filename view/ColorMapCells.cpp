/*
 * Draws one cell of the colour legend and measures the room its texts need. Both functions get
 * their texts and the text start from the same helpers, so measured and drawn cells agree as long
 * as they receive the same settings, font and running number. The column widths come in through
 * the layout, which lines up the second texts of different colours. The device context's font is
 * put back at the end of both.
 */
#include "view/ColorMapCells.h"

#include "design/Pattern.h"
#include "palette/OmitName.h"
#include "platform/Resources.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/BeadPainting.h"

#include <algorithm>
#include <vector>

namespace {

CRect GetSwatchRect(const CImageExportParam& settings, const CColorMapCellLayout& layout) {
    return CRect(0, 1, settings.m_swatchSize, layout.m_cellHeight - 1);
}

int GetTextStart(const CImageExportParam& settings) {
    return settings.m_swatchSize + settings.MmToPixels(settings.m_gapSwatchToCode);
}

// The last text is taken as the amount only if it stands in brackets with something between them,
// and the unit goes in before the closing bracket: "(12)" with the unit text "g" becomes "(12 g)".
// An empty unit text leaves the amount as it is.
std::vector<CString> GetTexts(const CImageExportParam& settings, const CPaletteColor& color, int runningNumber) {
    std::vector<CString> texts;
    color.GetLegendTexts(settings.m_codeText, settings.m_consumptionText, runningNumber, COmitName(), texts);
    // The amount says what it counts: grams, beads or tubes ("(1)" alone told nobody). A needle colour's own
    // amount keeps its bare number.
    const bool needleAmount = settings.m_consumptionText == 0 && settings.m_codeText == 0 && color.m_kind != 0;
    // The mode also indexes the units array below, so its range test of 0 to 2 must stay in step
    // with the array's three entries.
    const int mode = settings.m_consumptionText;
    if (!texts.empty() && !needleAmount && mode >= 0 && mode <= 2 && texts.back().size() > 2 &&
        texts.back().front() == '(' && texts.back().back() == ')') {
        const UINT units[] = {IDS_LEGEND_GRAMS, IDS_LEGEND_BEADS, IDS_LEGEND_TUBES};
        const CString unit = platform::LoadResourceString(units[mode]);
        CString& amount = texts.back();
        if (!unit.empty())
            amount.insert(amount.size() - 1, " " + unit);
    }
    return texts;
}

// The effect of a swatch of a design whose beads carry their own: that of the part's first bead with a sub-cell
// of the colour's code, else of the part's first bead; 37 for a part without beads.
int GetSwatchEffect(const CPattern& design, int part, const CPaletteColor& color) {
    const CDesignPart& p = design.GetPart(part);
    if (p.m_beads.empty()) {
        return 37;
    }
    // The first bead that shows the colour's code gives the swatch its look; else the part's first bead.
    CBeadCell sample;
    if (!FindBeadOfColorCode(color.m_mfgCode, p, sample)) {
        sample = p.m_beads[0];
    }
    // Only the first sub-cell's effect counts, even if the colour was found in another sub-cell of
    // that bead.
    return ResolveSubCellEffect(38, sample.m_subCells[0].m_effect);
}

COLORREF GetCellTextColor(const CPattern& design, const CPaletteColor& color) {
    // Symbol mode 3 draws the symbol in black whatever the swatch colour.
    return design.m_symbolMode == 3 ? 0 : design.GetSymbolColor(color);
}

} // namespace

void DrawColorMapCells(CDC* dc, CPattern& design, int part, const CColorMapCellLayout& layout,
                       const CImageExportParam& settings, CFont* symbolFont, CFont* textFont,
                       const CPaletteColor& color, COLORREF textColor, int runningNumber) {
    if (part < 0 || part >= design.GetPartCount()) {
        return;
    }
    const CRect cell(0, 0, layout.m_cellWidth, layout.m_cellHeight);
    dc->FillSolidRect(&cell, 0xFFFFFF);
    const COLORREF oldColor = dc->SetTextColor(GetCellTextColor(design, color));
    // The current font is kept once and restored twice, after the symbol and after the texts. It
    // can be null, hence the tests.
    CFont* oldFont = dc->GetCurrentFont();

    const CRect swatch = GetSwatchRect(settings, layout);
    if (settings.m_drawAsBead != 0) {
        CBeadPaintContext context(dc, &design, design.GetPart(part), design.m_beadEffect, 0, 1, 0);
        // Effect 38 means that beads carry their own effect, so one has to be picked for the
        // swatch; any other effect holds for the whole design.
        const int effect = design.m_beadEffect == 38 ? GetSwatchEffect(design, part, color) : design.m_beadEffect;
        DrawBeadEffect(context, swatch, color.GetColorRef(), effect, color);
    } else {
        dc->FillSolidRect(&swatch, color.GetColorRef());
    }
    if (settings.m_symbolInside != 0) {
        if (symbolFont != nullptr) {
            dc->SelectObject(symbolFont);
        }
        const CString symbol(1, static_cast<char>(color.m_symbolCode));
        const CSize extent = dc->GetTextExtent(symbol);
        // Centred, then raised by one pixel: in a swatch 20 wide a symbol 8 wide starts 6 from the
        // left edge.
        dc->TextOut(swatch.left + (swatch.Width() - extent.cx) / 2, swatch.top + (swatch.Height() - extent.cy) / 2 - 1,
                    symbol);
        // Without this the texts would be drawn in the symbol font whenever no text font is given.
        if (oldFont != nullptr) {
            dc->SelectObject(oldFont);
        }
    }

    dc->SetTextColor(textColor);
    if (textFont != nullptr) {
        dc->SelectObject(textFont);
    }
    const std::vector<CString> texts = GetTexts(settings, color, runningNumber);
    // Both texts stand on this line, so texts of different heights share their lower edge.
    const int bottom = layout.m_cellHeight - 1;
    int x = GetTextStart(settings);
    if (!texts.empty()) {
        const CSize first = dc->GetTextExtent(texts[0]);
        dc->TextOut(x, bottom - first.cy, texts[0]);
    }
    if (texts.size() >= 2) {
        // The step uses the layout's first column, not this text's own width, so the second column
        // starts at the same x in each cell of that layout.
        x += settings.MmToPixels(settings.m_gapCodeToConsumption) + layout.m_firstTextWidth;
        const CSize second = dc->GetTextExtent(texts[1]);
        // The second text is right-aligned: in a column 40 wide, a text 25 wide starts 15 in.
        dc->TextOut(x + layout.m_secondTextWidth - second.cx, bottom - second.cy, texts[1]);
    }
    if (oldFont != nullptr) {
        dc->SelectObject(oldFont);
    }
    dc->SetTextColor(oldColor);
}

void MeasureColorMapCell(CDC* dc, const CPattern& /*design*/, const CColorMapCellLayout& layout,
                         const CImageExportParam& settings, const CPaletteColor& color, CFont* textFont,
                         int runningNumber, CColorMapCellMeasure& measure) {
    // Clears what an earlier call left behind. A colour without texts thus reports width 0 and the
    // layout's height less 1.
    measure = CColorMapCellMeasure();
    measure.m_height = layout.m_cellHeight - 1;
    CFont* oldFont = dc->GetCurrentFont();
    // The font has to be selected before the extents are taken, since they depend on it.
    if (textFont != nullptr) {
        dc->SelectObject(textFont);
    }
    const std::vector<CString> texts = GetTexts(settings, color, runningNumber);
    const int start = GetTextStart(settings);
    if (texts.size() == 1) {
        const CSize first = dc->GetTextExtent(texts[0]);
        measure.m_firstTextWidth = first.cx;
        measure.m_width = start + first.cx;
        measure.m_height = std::max<int>(measure.m_height, first.cy);
    } else if (texts.size() >= 2) {
        const CSize first = dc->GetTextExtent(texts[0]);
        const CSize second = dc->GetTextExtent(texts[1]);
        measure.m_firstTextWidth = first.cx;
        measure.m_secondTextWidth = second.cx;
        // The width counts the layout's first column rather than this colour's own first text, so
        // that column must be settled before m_width is of use. The two text widths do not depend
        // on it.
        measure.m_width =
            start + settings.MmToPixels(settings.m_gapCodeToConsumption) + layout.m_firstTextWidth + second.cx;
        measure.m_height = std::max<int>({measure.m_height, first.cy, second.cy});
    }
    if (oldFont != nullptr) {
        dc->SelectObject(oldFont);
    }
}
