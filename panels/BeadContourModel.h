#pragma once
// The bead contour page's rules apart from its window: the rows it edits (copies of the chosen part's colours),
// the contour switch and colour mode, the widths, the contour colours and writing the rows back.

#include "design/Pattern.h"
#include "foundation/SerializeValue.h"

#include <vector>

// The widths the page offers: screen 1..5, output 1..21.
constexpr int kMaxOfferedContourWidthScreen = 5;
constexpr int kMaxOfferedContourWidthExport = 21;

class CBeadContourModel {
public:
    CBeadContourModel(CPattern& design, int part);

    // The part whose palette the rows show; a part outside the design is taken as part 0.
    int GetPart() const { return m_part; }
    void SetPart(int part);
    // Refills the rows from the part's palette: the used colours with the hide flag, else every colour. Edits
    // not yet written back are lost.
    void Reload();
    const std::vector<CPaletteColor>& GetRows() const { return m_rows; }
    const CPaletteColor* GetRow(int row) const;

    // "Спрятать неиспользованные цвета", stored when the model goes.
    bool m_hideUnused = true;

    // The editing controls work with the custom mode, a selected row and the contour shown.
    bool IsColorEditable(bool rowSelected) const;
    void ShowContour(bool show) { m_design.ShowContour(show); }
    // 0 black or white, 1 reversed, 2 custom; false when the mode is already set.
    bool SetMode(int mode);
    int GetContourMode() const;

    // The width combos: the row's width and the design written; the rows go back into the palette.
    bool SetScreenWidth(int row, int width);
    bool SetExportWidth(int row, int width);
    // "Использовать одинаковую толщину…": every row takes both widths; the palette takes them at Apply.
    void SetAllWidths(int screen, int output);
    // The entry of a width combo offering 1..maxOffered; -1 for a width outside (the combo keeps its entry).
    static int FindWidthEntry(int width, int maxOffered);

    // The picker's colour for the row; false when the row's contour colour already is that colour.
    bool SetContourColor(int row, COLORREF color);
    bool SetContourColorToColor(int row);
    // The colour the picker's sample shows for a row.
    COLORREF GetPreviewColor(int row) const;
    // The picker's extra button: a row whose contour colour is not the colour itself; without a row, the mode.
    bool IsExtraButtonEnabled(int row) const;

    // Buttons 1909 and 1910: contour colours from the symbol colours, or the other way round, in the design's
    // palette at once; the rows are refilled.
    void CopyContourFromSymbolColors();
    void CopyContourToSymbolColors();

    // The rows' contour colours and widths into the part's palette; rows whose code it lacks are skipped.
    void WriteBack();
    // Apply: the rows written back and the design marked modified.
    void Apply();

private:
    CPaletteColor* Row(int row);
    CColorSet& Palette();

    CPattern& m_design;
    int m_part = 0;
    std::vector<CPaletteColor> m_rows;
    CSerializeValue<bool> m_hideValue{"HideUnusedColorBeadContourPage", &m_hideUnused, true};
};
