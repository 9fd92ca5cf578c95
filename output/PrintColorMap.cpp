/*
 * Lays out the colour map to the right of the picture or below it, and paints it into a bitmap
 * file piece by piece. Layout measures the largest title, colour cell and wire cell on a scratch
 * tile, then makes one block for each part that has used colours and works out the size of the
 * map. Draw paints titles, cells and wires on small memory tiles and pastes them into the file, so
 * the whole map is never held in one device context. Layout has to run before Draw, which relies
 * on the stored sizes, blocks and picture size. Gaps are set in millimetres and turned into pixels
 * where they are used.
 */
#include "output/PrintColorMap.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "imaging/BmpByRows.h"
#include "palette/PaletteColor.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ColorMapCells.h"
#include "view/RenderProgress.h"

#include <algorithm>

namespace {

constexpr int kMeasureWidth = 1500;
constexpr int kMeasureHeight = 200;

// Rounds up, so a partly filled row counts as a whole one: 7 colours in 3 columns give (7 + 2) / 3
// = 3 rows. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

bool IsWireShown(const CWireItem& wire) {
    return !wire.m_segments.empty();
}

// A memory DC over a white bitmap of its own.
class CTile {
public:
    // The bitmap is made compatible with the reference DC, not with m_dc: a new memory DC holds a
    // 1 by 1 monochrome bitmap, and a bitmap made from it would be monochrome too. Sizes are
    // raised to at least 1 because a design may measure as empty.
    bool Create(CDC* reference, int width, int height) {
        if (!m_dc.CreateCompatibleDC(reference) ||
            !m_bitmap.CreateCompatibleBitmap(reference, std::max(1, width), std::max(1, height)))
            return false;
        m_dc.SelectObject(&m_bitmap);
        m_size = CSize(std::max(1, width), std::max(1, height));
        Clear();
        return true;
    }
    void Clear() {
        const CRect all(0, 0, m_size.cx, m_size.cy);
        m_dc.FillSolidRect(&all, 0xFFFFFF);
    }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CSize m_size;
};

// Selects a font for a scope and puts the old one back at its end. Declare it after the CFont it
// selects, so that it is destroyed first and the font is no longer selected when it is deleted.
class CSelectFont {
public:
    CSelectFont(CDC* dc, CFont* font) : m_dc(dc), m_old(font != nullptr ? dc->SelectObject(font) : nullptr) {}
    ~CSelectFont() {
        if (m_old != nullptr)
            m_dc->SelectObject(m_old);
    }
    CSelectFont(const CSelectFont&) = delete;
    CSelectFont& operator=(const CSelectFont&) = delete;

private:
    CDC* m_dc;
    CFont* m_old;
};

CString PartTitle(const CPattern& design, int part) {
    return design.GetPart(part).GetCaption(!design.IsAnyStar());
}

} // namespace

CPrintColorMap::CPrintColorMap(CPattern& design) : m_param(design.m_imageExportParam) {}

// n cells with n - 1 gaps fit when n * (cell + gap) <= width + gap, which the division solves.
// Width 1000, cell 300 and gap 50 give 1050 / 350 = 3, an exact fit. A cell wider than the picture
// still gets one column.
int CPrintColorMap::GetColumnsBelow(int width, int cell, int gap) {
    if (cell <= 0 || cell > width)
        return 1;
    return std::max(1, (width + gap) / (cell + gap));
}

// Unlike GetColumnsBelow, a row that fills the width exactly is not accepted: width 1000, cell 300
// and gap 50 give 2 columns, because 3 would need 1000, which is not less than 1000. The sums are
// 64-bit so that they cannot overflow an int.
int CPrintColorMap::GetWireColumns(int width, int cell, int gap) {
    int m = 1;
    while (static_cast<int64_t>(m + 1) * cell + static_cast<int64_t>(m) * gap < width)
        ++m;
    return m;
}

// Without a setting, the largest count is used, and LayoutRight then limits it to each block's own
// count. Blocks of 12 and 5 colours thus become single rows of 12 and 5 cells.
int CPrintColorMap::GetColumnsRight(int setting, const std::vector<int>& counts) {
    if (setting > 0)
        return setting;
    const int largest = counts.empty() ? 1 : *std::max_element(counts.begin(), counts.end());
    return std::max(1, largest);
}

void CPrintColorMap::Layout(CDC* dc, CPattern& design, const CSize& picture, CSize& mapSize) {
    CTile measure;
    // If the scratch tile cannot be made, measuring is skipped and the blocks are laid out with
    // the sizes already held.
    if (measure.Create(dc, kMeasureWidth, kMeasureHeight)) {
        MeasureTitles(measure.DC(), design);
        MeasureColorCell(measure.DC(), design);
        MeasureWireCell(measure.DC(), design);
    }
    LayoutBlocks(design, picture);
    mapSize = m_mapSize;
}

// m_counts and m_blocks run in step, but their index is not the part number, since parts without
// used colours are left out: counts of 4, 0 and 6 give two blocks, for parts 0 and 2. A map
// position other than 0 or 1 leaves the map size at zero.
void CPrintColorMap::LayoutBlocks(CPattern& design, const CSize& picture) {
    m_picture = picture;
    m_counts.clear();
    m_blocks.clear();
    for (int part = 0; part < design.GetPartCount(); ++part) {
        const int n = design.GetPart(part).m_palette.GetUsedColorCount();
        if (n > 0) {
            m_counts.push_back(n);
            m_blocks.push_back({part, 0, 0, 0, 0});
        }
    }
    m_mapSize = CSize(0, 0);
    if (m_param.m_colorMapPosition == 1)
        LayoutRight(picture.cy);
    else if (m_param.m_colorMapPosition == 0)
        LayoutBelow(design, picture.cx);
}

// Width and height are maximised separately, so one m_titleSize holds any of the part titles as
// well as the wire title, whichever is pasted.
void CPrintColorMap::MeasureTitles(CDC* dc, CPattern& design) {
    CFont font;
    font.CreateFontIndirect(&m_param.m_headerFont);
    CSelectFont select(dc, &font);
    m_titleSize = CSize(0, 0);
    auto measure = [&](const CString& text) {
        const CSize extent = dc->GetTextExtent(text);
        m_titleSize.cx = std::max<int>(m_titleSize.cx, extent.cx);
        m_titleSize.cy = std::max<int>(m_titleSize.cy, extent.cy);
    };
    for (int part = 0; part < design.GetPartCount(); ++part)
        measure(PartTitle(design, part));
    measure(CWire::GetTitle());
}

// The two text widths are maximised separately and may come from different colours. With both
// fixed for the whole map, the texts line up in every block. Numbers start again at 1 in each
// part, as they do in DrawPart.
void CPrintColorMap::MeasureColorCell(CDC* dc, CPattern& design) {
    CFont font;
    font.CreateFontIndirect(&m_param.m_descriptionFont);
    m_firstTextWidth = m_secondTextWidth = 0;
    int height = 0;
    for (int part = 0; part < design.GetPartCount(); ++part) {
        std::vector<CPaletteColor> colors;
        design.GetPart(part).m_palette.GetUsedColors(colors);
        int number = 0;
        for (const CPaletteColor& color : colors) {
            CColorMapCellMeasure m;
            MeasureColorMapCell(dc, design, CColorMapCellLayout(), m_param, color, &font, ++number, m);
            m_firstTextWidth = std::max(m_firstTextWidth, m.m_firstTextWidth);
            m_secondTextWidth = std::max(m_secondTextWidth, m.m_secondTextWidth);
            height = std::max(height, m.m_height);
        }
    }
    m_cellSize =
        CSize(m_param.m_swatchSize + m_firstTextWidth + m_secondTextWidth +
                  m_param.MmToPixels(m_param.m_gapSwatchToCode) + m_param.MmToPixels(m_param.m_gapCodeToConsumption),
              height);
}

// A wire swatch is twice as wide as a colour swatch. The text is built exactly as in DrawWires, so
// the measured width matches what is drawn there; wires without segments are skipped in both.
void CPrintColorMap::MeasureWireCell(CDC* dc, CPattern& design) {
    CFont font;
    font.CreateFontIndirect(&m_param.m_descriptionFont);
    CSelectFont select(dc, &font);
    int width = 0, height = 0;
    for (const CWireItem& wire : design.m_wires.m_items) {
        if (!IsWireShown(wire))
            continue;
        const CSize extent = dc->GetTextExtent(m_param.ApplyOmitName(wire.FormatLengthText()));
        width = std::max<int>(width, extent.cx);
        height = std::max<int>(height, extent.cy);
    }
    m_wireSize =
        CSize(RoundToInt(2.0 * m_param.m_swatchSize) + m_param.MmToPixels(m_param.m_gapSwatchToCode) + width, height);
}

void CPrintColorMap::LayoutBelow(CPattern& design, int width) {
    const int g = m_param.MmToPixels(m_param.m_gapBetweenColumns);
    const int k = GetColumnsBelow(width, m_cellSize.cx, g);
    int height = m_param.MmToPixels(m_param.m_gapPictureToMap);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        Block& b = m_blocks[i];
        // A block with fewer colours than columns takes no more columns than it has colours, so
        // its width includes no empty cells.
        b.m_columns = std::min(k, m_counts[i]);
        b.m_rows = CeilDiv(m_counts[i], b.m_columns);
        b.m_height = GetTitleStep() + b.m_rows * m_cellSize.cy;
        b.m_width = b.m_columns * m_cellSize.cx + (b.m_columns - 1) * g;
        height += b.m_height;
    }
    const int paletteGap = m_param.MmToPixels(m_param.m_gapBetweenPalettes);
    if (m_blocks.size() > 1)
        height += static_cast<int>(m_blocks.size() - 1) * paletteGap;
    if (design.HasWires()) {
        height += paletteGap + m_titleSize.cy;
        // DrawWires calculates its columns from m_mapSize.cx, which is this same width, so the
        // rows counted here are the rows it draws.
        const int m = GetWireColumns(width, m_wireSize.cx, g);
        height += m_wireSize.cy * CeilDiv(design.CountWires(), m) + m_wireSize.cy;
    }
    m_mapSize = CSize(width, height);
}

void CPrintColorMap::LayoutRight(int height) {
    const int g = m_param.MmToPixels(m_param.m_gapBetweenColumns);
    const int k = GetColumnsRight(m_param.m_columnsPerBlock, m_counts);
    int total = 0, widest = 0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        Block& b = m_blocks[i];
        b.m_columns = std::min(k, m_counts[i]);
        b.m_rows = CeilDiv(m_counts[i], b.m_columns);
        b.m_height = GetTitleStep() + b.m_rows * m_cellSize.cy;
        // A block is at least as wide as the widest title, or a short block's title would run into
        // the next column of blocks.
        b.m_width = std::max<int>(b.m_columns * m_cellSize.cx + (b.m_columns - 1) * g, m_titleSize.cx);
        total += b.m_height;
        widest = std::max(widest, b.m_width);
    }
    // The blocks' total height is cut into columns as high as the picture: 2500 over 1000 gives q
    // = 3. With a widest block of 400, palette gap 20 and picture gap 30, the map is 1200 + 40 +
    // 30 = 1270 wide.
    const int q = std::max(1, CeilDiv(total, std::max(1, height)));
    m_mapSize = CSize(q * widest + (q - 1) * m_param.MmToPixels(m_param.m_gapBetweenPalettes) +
                          m_param.MmToPixels(m_param.m_gapPictureToMap),
                      height);
}

// The current part takes its rows from m_order in the order held there, without those of count 0.
// Other parts use their palette's used colours, sorted when a comparison is set; the stable sort
// keeps palette order among equals.
std::vector<CPaletteColor> CPrintColorMap::GetPartColors(const CPattern& design, int part) const {
    std::vector<CPaletteColor> colors;
    if (part == m_order.m_currentPart) {
        for (const CPaletteColor& color : m_order.m_currentRows)
            if (color.m_count != 0)
                colors.push_back(color);
        return colors;
    }
    design.GetPart(part).m_palette.GetUsedColors(colors);
    if (m_order.m_less)
        std::stable_sort(colors.begin(), colors.end(), m_order.m_less);
    return colors;
}

// Here at is the piece's top left corner counted from the top of the file. In a file 1000 high, a
// piece 40 high at y = 100 has its lowest row at 1000 - 100 - 40 = 860. A refused piece is skipped
// without an error, and drawing goes on.
void CPrintColorMap::Paste(CDC* tile, CBmpByRows& file, CSize piece, CPoint at) {
    // The file counts rows from the bottom; a piece reaching past the file's bottom is refused there.
    const int64_t lowest = static_cast<int64_t>(file.GetHeight()) - at.y - piece.cy;
    if (lowest < 0 || at.x < 0 || at.y < 0)
        return;
    file.PasteFromDC(tile, piece, CPoint(at.x, static_cast<int>(lowest)));
}

bool CPrintColorMap::Draw(CDC* dc, CPattern& design, CBmpByRows& file) {
    CRenderProgressBar progress(design.GetUsedColorCount(), LoadResString(IDS_DRAWING_COLOR_MAP));
    // The member points at a local object, so it is cleared on both ways out of the loop.
    m_progressBar = &progress;
    const bool right = m_param.m_colorMapPosition == 1;
    // at and columnLeft are handed to DrawPart by reference; each block moves them on to where the
    // next block, or the wires, begin.
    CPoint at = right ? CPoint(m_picture.cx, 0) : CPoint(0, m_picture.cy);
    int columnLeft = at.x;
    for (const Block& block : m_blocks) {
        // The part number was stored by the layout, so it is checked against the design as it is
        // now. A hidden part is skipped without moving at, and the next block takes its place.
        if (block.m_part >= design.GetPartCount() || design.GetPart(block.m_part).m_visible == 0)
            continue;
        if (!DrawPart(dc, design, file, block, at, columnLeft)) {
            m_progressBar = nullptr;
            return false;
        }
    }
    m_progressBar = nullptr;
    if (design.HasWires())
        return DrawWires(dc, design, file, CPoint(right ? columnLeft : 0, at.y));
    return true;
}

// One tile serves the title and then each cell in turn. The result is false only when that tile
// cannot be made; a part with no colours to draw succeeds and leaves the position unchanged.
bool CPrintColorMap::DrawPart(CDC* dc, CPattern& design, CBmpByRows& file, const Block& block, CPoint& at,
                              int& columnLeft) {
    const std::vector<CPaletteColor> colors = GetPartColors(design, block.m_part);
    if (colors.empty())
        return true;
    CTile tile;
    // The tile is wider than the piece pasted from it, so anything drawn past the cell's width
    // stays out of the file.
    int tileWidth = std::max(m_cellSize.cx, m_titleSize.cx) * 3 / 2;
    int tileHeight = std::max(m_cellSize.cy, m_titleSize.cy);
    if (design.HasWires()) {
        tileWidth = std::max<int>(tileWidth, m_wireSize.cx);
        tileHeight = std::max<int>(tileHeight, m_wireSize.cy);
    }
    if (!tile.Create(dc, tileWidth, tileHeight))
        return false;
    CDC* t = tile.DC();
    const bool right = m_param.m_colorMapPosition == 1;
    const int pictureGap = m_param.MmToPixels(m_param.m_gapPictureToMap);
    const int paletteGap = m_param.MmToPixels(m_param.m_gapBetweenPalettes);
    const int g = m_param.MmToPixels(m_param.m_gapBetweenColumns);
    const int bottom = m_picture.cy;

    // Title.
    CFont titleFont;
    titleFont.CreateFontIndirect(&m_param.m_headerFont);
    {
        CSelectFont select(t, &titleFont);
        t->SetBkMode(TRANSPARENT);
        t->SetTextColor(m_param.m_headerColor);
        t->TextOut(0, 0, PartTitle(design, block.m_part));
    }
    // The picture gap lies between picture and map, so it shifts the title sideways in a map on
    // the right and downwards in a map below.
    const CPoint titleAt = right ? CPoint(columnLeft + pictureGap, at.y) : CPoint(at.x, at.y + pictureGap);
    Paste(t, file, m_titleSize, titleAt);

    // Cells.
    CFont textFont;
    textFont.CreateFontIndirect(&m_param.m_descriptionFont);
    LOGFONT symbolLog;
    design.GetPart(block.m_part).m_symbolSet.GetLogFont(symbolLog);
    // A positive lfHeight asks for the height of the whole character cell, which makes the
    // symbol's line as high as the swatch.
    symbolLog.lfHeight = m_param.m_swatchSize;
    CFont symbolFont;
    symbolFont.CreateFontIndirect(&symbolLog);
    CColorMapCellLayout layout;
    layout.m_cellWidth = m_cellSize.cx;
    layout.m_cellHeight = m_cellSize.cy;
    layout.m_firstTextWidth = m_firstTextWidth;
    layout.m_secondTextWidth = m_secondTextWidth;

    // The column count is a divisor below, and a block keeps 0 columns when neither layout has
    // run.
    const int columns = std::max(1, block.m_columns);
    int left = right ? titleAt.x : at.x;
    int y = titleAt.y + GetTitleStep();
    bool continued = false;
    for (size_t i = 0; i < colors.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        if (column == 0 && i > 0)
            y += m_cellSize.cy;
        // Only whole rows move on: with bottom 1000 and cells 40 high, a row at 960 stays and one
        // at 970 moves. The first row is exempt, so it stays under its title.
        if (right && column == 0 && y + m_cellSize.cy > bottom && i > 0) {
            // The block goes on at the top of the next column of blocks.
            columnLeft += block.m_width + paletteGap;
            left = columnLeft + pictureGap;
            y = 0;
            continued = true;
        }
        // Without clearing, the title or the previous cell would show through, since the tile is
        // used again.
        tile.Clear();
        DrawColorMapCells(t, design, block.m_part, layout, m_param, &symbolFont, &textFont, colors[i],
                          m_param.m_descriptionColor, static_cast<int>(i) + 1);
        Paste(t, file, m_cellSize, CPoint(left + column * (m_cellSize.cx + g), y));
        if (m_progressBar != nullptr)
            m_progressBar->Step();
    }
    if (!right) {
        at.y += block.m_height + paletteGap;
        return true;
    }
    // The height of a split block no longer tells where it ends, so the next block starts right
    // below its last row: a last row at 80 with cells 40 high gives 120.
    at.y = continued ? y + m_cellSize.cy : at.y + block.m_height + paletteGap;
    if (at.y >= bottom) {
        columnLeft += block.m_width + paletteGap;
        at.y = 0;
    }
    return true;
}

bool CPrintColorMap::DrawWires(CDC* dc, CPattern& design, CBmpByRows& file, CPoint at) {
    CTile tile;
    if (!tile.Create(dc, std::max<int>(m_wireSize.cx, m_titleSize.cx), std::max<int>(m_wireSize.cy, m_titleSize.cy)))
        return false;
    CDC* t = tile.DC();
    CFont titleFont;
    titleFont.CreateFontIndirect(&m_param.m_headerFont);
    {
        CSelectFont select(t, &titleFont);
        t->SetBkMode(TRANSPARENT);
        t->SetTextColor(m_param.m_headerColor);
        t->TextOut(0, 0, CWire::GetTitle());
    }
    Paste(t, file, m_titleSize, at);

    CFont textFont;
    textFont.CreateFontIndirect(&m_param.m_descriptionFont);
    CSelectFont select(t, &textFont);
    t->SetTextColor(m_param.m_descriptionColor);
    const int g = m_param.MmToPixels(m_param.m_gapBetweenColumns);
    const int m = GetWireColumns(m_mapSize.cx, m_wireSize.cx, g);
    const int swatch = RoundToInt(2.0 * m_param.m_swatchSize);
    // The space under the title is the title height less the wire height: with 30 and 20, the
    // first row starts 40 below at.y, 10 under the title.
    const int firstTop = at.y + 2 * m_titleSize.cy - m_wireSize.cy;
    int index = 0;
    for (const CWireItem& wire : design.m_wires.m_items) {
        if (!IsWireShown(wire))
            continue;
        tile.Clear();
        // One pixel is left free above and below, so the swatches of wires in neighbouring rows do
        // not touch.
        const CRect box(0, 1, swatch, m_wireSize.cy - 1);
        t->FillSolidRect(&box, wire.m_color);
        t->SetBkMode(TRANSPARENT);
        t->TextOut(swatch + m_param.MmToPixels(m_param.m_gapSwatchToCode), 0,
                   m_param.ApplyOmitName(wire.FormatLengthText()));
        Paste(t, file, m_wireSize,
              CPoint(at.x + (index % m) * (m_wireSize.cx + g), firstTop + (index / m) * m_wireSize.cy));
        // Counts shown wires only, so skipped ones leave no hole in the grid. With 3 columns,
        // index 4 lands in column 1 of row 1.
        ++index;
    }
    return true;
}
