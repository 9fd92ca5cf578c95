#pragma once
// The colour map beside an exported design picture: for every part a block with the part's title and a grid of
// colour descriptions (swatch, code, consumption), then a table of the design's wires. Laid out for a picture
// size first, then drawn piece by piece through a small tile into the row-by-row picture file.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"
#include "view/OutputServices.h"

#include <functional>
#include <vector>

class CBmpByRows;
class CDC;
class CImageExportParam;
class CPaletteColor;
class CPattern;
class CRenderProgressBar;

// How the colours of each part are ordered: the control pane's current part as the pane lists its rows, every
// other part sorted by the pane list's comparison (palette order without one).
struct CColorMapOrder {
    int m_currentPart = -1;
    std::vector<CPaletteColor> m_currentRows;
    std::function<bool(const CPaletteColor&, const CPaletteColor&)> m_less;
};

class CPrintColorMap : public IColorMap {
public:
    struct Block {
        int m_part = 0;
        int m_columns = 0;
        int m_rows = 0;
        int m_width = 0;
        int m_height = 0;
    };

    explicit CPrintColorMap(CPattern& design);
    ~CPrintColorMap() override = default;

    void SetOrder(CColorMapOrder order) { m_order = std::move(order); }

    // Measures the titles and cells and lays the blocks out below or right of a picture of that size.
    void Layout(CDC* dc, CPattern& design, const CSize& picture, CSize& mapSize) override;
    // Draws the laid-out map into the file; false when a tile cannot be made. Pieces the file cannot hold are
    // cut off.
    bool DrawToBmp(CDC* dc, CPattern& design, CBmpByRows& file) override { return Draw(dc, design, file); }
    bool Draw(CDC* dc, CPattern& design, CBmpByRows& file);

    // Cells of width `cell` with `gap` between them that fit in `width`; at least 1.
    static int GetColumnsBelow(int width, int cell, int gap);
    // Wire cells strictly narrower together than `width`; at least 1.
    static int GetWireColumns(int width, int cell, int gap);
    // Cells per row of right-placed blocks: the setting, or with 0 the largest colour count.
    static int GetColumnsRight(int setting, const std::vector<int>& counts);
    int GetTitleStep() const { return m_titleSize.cy * 5 / 4; }

    // The used-colour count of every part that has any, in part order, and the block layout for it.
    void LayoutBlocks(CPattern& design, const CSize& picture);

private:
    void MeasureTitles(CDC* dc, CPattern& design);
    void MeasureColorCell(CDC* dc, CPattern& design);
    void MeasureWireCell(CDC* dc, CPattern& design);
    void LayoutBelow(CPattern& design, int width);
    void LayoutRight(int height);
    std::vector<CPaletteColor> GetPartColors(const CPattern& design, int part) const;
    bool DrawPart(CDC* dc, CPattern& design, CBmpByRows& file, const Block& block, CPoint& at, int& columnLeft);
    bool DrawWires(CDC* dc, CPattern& design, CBmpByRows& file, CPoint at);
    // Pastes the tile's top-left piece with its top-left corner at a point of the whole picture (top-down).
    static void Paste(CDC* tile, CBmpByRows& file, CSize piece, CPoint at);

    const CImageExportParam& m_param;
    CColorMapOrder m_order;
    CSize m_picture;
    CSize m_mapSize;
    CSize m_titleSize;
    CSize m_cellSize;
    CSize m_wireSize;
    int m_firstTextWidth = 0;
    int m_secondTextWidth = 0;
    std::vector<int> m_counts; // used colours of the parts that have any
    std::vector<Block> m_blocks;
    CRenderProgressBar* m_progressBar = nullptr; // while drawing
};
