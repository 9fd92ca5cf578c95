/*
 * Checks what surrounds the export of a design as a picture: the colour map drawn next to it, the
 * cutting into sheets, the size warning, clipboard sizes, error texts, the palette spreadsheet and
 * the rules of the export windows. Most picture tests write a BMP whose pixels tell where they
 * came from, run the export into a temporary folder and read the result back pixel by pixel. The
 * helpers count rows from the top, while the files count them from the bottom. Layout has to come
 * before drawing in the colour map, because it gives the size the file must have.
 */
#include "output/ClipboardSizes.h"
#include "output/ExportErrorText.h"
#include "output/ImageSheetsExport.h"
#include "output/ImageSizeCheck.h"
#include "output/PaletteExcelExport.h"
#include "output/PictureExportRules.h"
#include "output/PrintColorMap.h"

#include "design/3dBallBlock.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "foundation/StringResources.h"
#include "imaging/BmpByRows.h"
#include "imaging/Image.h"
#include "output/tests/OutputTestSupport.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/TestSupport.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using platform::testing::TempFolder;

// A loom of columns x rows beads of 0.1 inch, bead i of colour i % colours, at 300 dpi.
CPattern MakeDesign(int columns, int rows, int colours) {
    CPattern design;
    design.m_kind = KIND_LOOM;
    // Sizes are in inches, so at the 300 dpi set below a bead of 0.1 inch takes 30 pixels; 8 x 6
    // beads make a picture of 240 x 180.
    design.m_physicalWidth = columns * 0.1;
    design.m_physicalHeight = rows * 0.1;
    design.m_areaWidth = design.m_physicalWidth, design.m_areaHeight = design.m_physicalHeight;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int i = 0; i < colours; ++i)
        part.m_palette.AddColor(CPaletteColor(
            CRgbColor(static_cast<BYTE>(40 * i), 100, static_cast<BYTE>(200 - 40 * i)), "C" + std::to_string(i), 0, i));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // A bead's place is its centre as a share of the whole area: in a row of four columns
            // the first lies at 0.5 / 4 = 0.125.
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell sub;
            sub.m_colorIndex = (r * columns + c) % colours;
            sub.m_shown = 1;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
    // The colour map leaves out a palette without used colours, so each colour gets a count above
    // zero: 1, 2, 3 and so on.
    for (int i = 0; i < colours; ++i)
        part.m_palette.GetColor(i)->m_count = 1 + static_cast<DWORD>(i);
    CImageExportParam& p = design.m_imageExportParam;
    p.SetResolution(300);
    // Position 0 puts the colour map below the picture, 1 puts it to the right and 2 means no map.
    p.m_colorMapPosition = 0;
    p.m_drawAsBead = 0;
    p.m_symbolInside = 0;
    p.m_swatchSize = 20;
    return design;
}

// Pixel (x, y) counted from the top of a 24-bit BMP.
COLORREF BmpPixel(const std::string& path, int x, int y) {
    // Row 0 of the file is the bottom one, hence height - 1 - y. The row is read from pixel x on,
    // so the wanted pixel is the first in the buffer, stored as blue, green, red. A file or row
    // that cannot be read gives 0xFFFFFFFF, which no RGB value equals, so a comparison fails
    // instead of passing by chance.
    CBmpByRows file(CSize(0, 0));
    if (!file.OpenForReading(path.c_str()) || !file.ReadRow(file.GetHeight() - 1 - y, x))
        return 0xFFFFFFFF;
    const BYTE* p = file.GetRowBuffer().data();
    return RGB(p[2], p[1], p[0]);
}

// The header's pixels per metre across and down, as a viewer or printer reads the written file.
CSize BmpPixelsPerMetre(const std::string& path) {
    // The two values lie at bytes 38 and 42 of the header, four bytes each, so 46 bytes are
    // enough. They are put together byte by byte, lowest first, which does not depend on the
    // machine's byte order. A shorter file gives 0 x 0.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[46] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return CSize(0, 0);
    auto dword = [&](int at) {
        return static_cast<int>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24);
    };
    return CSize(dword(38), dword(42));
}

// The first pixel of each colour, row by row from the top of a 24-bit BMP: the top-left corner of the colour's
// swatch where the colour map drew one.
std::map<COLORREF, CPoint> FirstPixels(const std::string& path, const std::vector<COLORREF>& colours) {
    std::map<COLORREF, CPoint> found;
    CBmpByRows file(CSize(0, 0));
    if (!file.OpenForReading(path.c_str()))
        return found;
    // A colour is noted only the first time it is met, so later pixels of the same swatch do not
    // move its corner. A colour that does not occur is missing from the result, and callers have
    // to allow for that.
    const std::set<COLORREF> wanted(colours.begin(), colours.end());
    for (int y = 0; y < file.GetHeight() && file.ReadRow(file.GetHeight() - 1 - y, 0); ++y) {
        const BYTE* p = file.GetRowBuffer().data();
        for (int x = 0; x < file.GetWidth(); ++x, p += 3) {
            const COLORREF c = RGB(p[2], p[1], p[0]);
            if (wanted.count(c) != 0 && found.count(c) == 0)
                found[c] = CPoint(x, y);
        }
    }
    return found;
}

// The rows, from the top of a 24-bit BMP, that hold a pixel of the colour.
std::set<int> RowsWith(const std::string& path, COLORREF colour) {
    std::set<int> rows;
    CBmpByRows file(CSize(0, 0));
    if (!file.OpenForReading(path.c_str()))
        return rows;
    // The loop also ends at the first row that cannot be read, so a damaged file gives the rows
    // found up to there.
    for (int y = 0; y < file.GetHeight() && file.ReadRow(file.GetHeight() - 1 - y, 0); ++y) {
        const BYTE* p = file.GetRowBuffer().data();
        for (int x = 0; x < file.GetWidth(); ++x, p += 3)
            if (RGB(p[2], p[1], p[0]) == colour)
                rows.insert(y);
    }
    return rows;
}

// A file that does not open has the size 0 x 0, so a missing sheet shows up as a failed size
// check.
CSize BmpSize(const std::string& path) {
    CBmpByRows file(CSize(0, 0));
    return file.OpenForReading(path.c_str()) ? CSize(file.GetWidth(), file.GetHeight()) : CSize(0, 0);
}

// A BMP whose pixel (x, y) from the top is RGB(x % 256, y % 256, 7).
void WriteGradient(const std::string& path, int width, int height) {
    CBmpByRows file(CSize(width, height));
    // The ASSERTs in here leave only this helper, not the test that called it; the test then runs
    // on and fails at its own checks.
    ASSERT_TRUE(file.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
    for (int y = 0; y < height; ++y) {
        // ReadRow makes this row the current one, SetPixel changes it in the buffer, and WriteRow
        // puts it back into the file; the three have to come in this order.
        ASSERT_TRUE(file.ReadRow(height - 1 - y, 0));
        for (int x = 0; x < width; ++x)
            file.SetPixel(x, RGB(x % 256, y % 256, 7));
        ASSERT_TRUE(file.WriteRow());
    }
    ASSERT_TRUE(file.Close());
}

// Gives each test its own settings and a temporary folder, so a limit or path stored by one test
// does not reach another through the user's settings.
class PictureExportTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
    TempFolder m_folder;
};

} // namespace

// ---- colour map ----

TEST(ColorMapLayout, ColumnsAndWireColumnsFollowTheWidths) {
    EXPECT_EQ(CPrintColorMap::GetColumnsBelow(1000, 200, 12), 4); // 836 fits, 1048 does not
    // A cell wider than the picture still gets one column; zero columns would leave nowhere to put
    // the colours.
    EXPECT_EQ(CPrintColorMap::GetColumnsBelow(1000, 1200, 12), 1);
    // The row has to stay below the width: 3 * 30 + 2 * 5 = 100 is refused, and 2 * 30 + 5 = 65 is
    // taken.
    EXPECT_EQ(CPrintColorMap::GetWireColumns(100, 30, 5), 2); // three fill exactly 100
    EXPECT_EQ(CPrintColorMap::GetWireColumns(50, 60, 5), 1);
    // A column number of 0 means as many as the part with the most colours needs, here 12; another
    // number is used as it stands.
    EXPECT_EQ(CPrintColorMap::GetColumnsRight(0, {5, 12}), 12);
    EXPECT_EQ(CPrintColorMap::GetColumnsRight(3, {5, 12}), 3);
}

// The expected places are worked out from the drawn swatches, not from fixed numbers, since the
// cell size depends on the fonts. The only measures taken as known are the 12-pixel gap and the
// title step that the map reports.
TEST_F(PictureExportTest, BlocksBelowAndRightOfThePicture) {
    CPattern design = MakeDesign(4, 3, 3);
    design.m_parts.push_back(design.GetPart(0));
    // Every colour of a colour of its own, so that each swatch is found in the picture.
    for (int i = 0; i < 3; ++i)
        *design.GetPart(1).m_palette.GetColor(i) =
            CPaletteColor(CRgbColor(static_cast<BYTE>(5 + 20 * i), 7, 250), "B" + std::to_string(i), 0, i);
    for (int i = 3; i < 9; ++i)
        design.GetPart(1).m_palette.AddColor(
            CPaletteColor(CRgbColor(60, static_cast<BYTE>(10 * i), 90), "D" + std::to_string(i), 0, i));
    // The colours added above need a count as well, or the map would not show them.
    for (int i = 0; i < 9; ++i)
        design.GetPart(1).m_palette.GetColor(i)->m_count = 1;
    CImageExportParam& p = design.m_imageExportParam;
    p.m_gapBetweenColumns = 25.4f * 12 / 300; // 12 px
    p.m_gapPictureToMap = 0, p.m_gapBetweenPalettes = 0;
    const std::string path = m_folder / "map.bmp";
    CScreenDC screen;
    CSize mapSize;
    int step = 0;
    // The map laid out beside a white picture of that size and drawn into the file: each swatch's top-left pixel
    // by part and colour.
    auto draw = [&](const CSize& picture) {
        // A new map for each picture, because the column count follows from the picture's width.
        // Layout fills mapSize, and only then can the file be made large enough for both.
        CPrintColorMap map(design);
        map.Layout(&screen, design, picture, mapSize);
        step = map.GetTitleStep();
        const bool right = p.m_colorMapPosition == 1;
        CBmpByRows file(right ? CSize(picture.cx + mapSize.cx, picture.cy)
                              : CSize(picture.cx, picture.cy + mapSize.cy));
        EXPECT_TRUE(file.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
        EXPECT_TRUE(map.Draw(&screen, design, file));
        // The file has to be closed before FirstPixels opens it again by its path.
        file.Close();
        std::vector<COLORREF> colours;
        for (int part = 0; part < 2; ++part)
            for (int i = 0; i < design.GetPart(part).m_palette.GetColorCount(); ++i)
                colours.push_back(design.GetPart(part).m_palette.GetColor(i)->GetColorRef());
        const std::map<COLORREF, CPoint> found = FirstPixels(path, colours);
        std::vector<std::vector<CPoint>> corners(2);
        for (int part = 0; part < 2; ++part)
            for (int i = 0; i < design.GetPart(part).m_palette.GetColorCount(); ++i) {
                // A swatch that was not found is given as (-1, -1), so the list keeps one entry
                // per colour and the indexes used below stay right.
                const auto it = found.find(design.GetPart(part).m_palette.GetColor(i)->GetColorRef());
                corners[part].push_back(it == found.end() ? CPoint(-1, -1) : it->second);
            }
        return corners;
    };
    auto xs = [](const std::vector<CPoint>& points) {
        std::vector<int> x;
        for (const CPoint& point : points)
            x.push_back(point.x);
        return x;
    };

    // Wide: the cells of a row are a cell and a gap apart.
    std::vector<std::vector<CPoint>> at = draw(CSize(1000, 500));
    ASSERT_GT(at[1][1].x, at[1][0].x);
    // Two neighbouring swatches lie a cell and a gap apart, so taking the 12-pixel gap off the
    // distance leaves the width of a cell.
    const int cellWidth = at[1][1].x - at[1][0].x - 12;
    ASSERT_GT(cellWidth, 0);
    // A picture wide enough for four cells and their gaps, not for five.
    const int width = 4 * cellWidth + 3 * 12 + cellWidth / 2;
    at = draw(CSize(width, 500));
    const int x0 = at[0][0].x, pitch = cellWidth + 12;
    // The first part: its three colours in one row below its title.
    EXPECT_EQ(xs(at[0]), (std::vector<int>{x0, x0 + pitch, x0 + 2 * pitch}));
    EXPECT_EQ(at[0][1].y, at[0][0].y);
    EXPECT_EQ(at[0][2].y, at[0][0].y);
    // The second: nine colours in rows of four, its block below the first.
    EXPECT_EQ(xs(at[1]), (std::vector<int>{x0, x0 + pitch, x0 + 2 * pitch, x0 + 3 * pitch, x0, x0 + pitch,
                                           x0 + 2 * pitch, x0 + 3 * pitch, x0}));
    const int cellHeight = at[1][4].y - at[1][0].y;
    ASSERT_GT(cellHeight, 0);
    // Nine colours in rows of four begin new rows at colours 4 and 8, so these two lie one cell
    // height apart.
    EXPECT_EQ(at[1][8].y - at[1][4].y, cellHeight);
    // From the first swatch of one block to the first of the next: the single row of the first
    // block and the title of the second. The gap between palettes was set to 0 above.
    EXPECT_EQ(at[1][0].y - at[0][0].y, cellHeight + step);
    // The map is as wide as the picture. Its height is a title and one row for the three colours,
    // then a title and three rows for the nine.
    EXPECT_EQ(mapSize, CSize(width, (step + cellHeight) + (step + 3 * cellHeight)));
    // The title, in the header colour, stands in the band above its block's cells, clear of them.
    const std::set<int> titleRows = RowsWith(path, RGB(96, 64, 0));
    // The picture is 500 pixels high, so a title row at 500 or below it lies in the map and not in
    // the picture.
    ASSERT_FALSE(titleRows.empty());
    EXPECT_GE(*titleRows.begin(), 500);
    EXPECT_LT(*titleRows.begin(), at[0][0].y);
    // Both searches give the same place only if no row in the title's colour lies between the top
    // of the first row of cells and its end.
    EXPECT_EQ(titleRows.lower_bound(at[0][0].y), titleRows.lower_bound(at[0][0].y + cellHeight));

    // Right: columns per block 0 takes the largest count; parts of 5 and 12 colours, each in one row.
    for (int i = 3; i < 5; ++i)
        design.GetPart(0).m_palette.AddColor(
            CPaletteColor(CRgbColor(9, static_cast<BYTE>(9 + i), 9), "E" + std::to_string(i), 0, i));
    for (int i = 0; i < 5; ++i)
        design.GetPart(0).m_palette.GetColor(i)->m_count = 1;
    for (int i = 9; i < 12; ++i) {
        design.GetPart(1).m_palette.AddColor(
            CPaletteColor(CRgbColor(70, static_cast<BYTE>(10 * i), 80), "F" + std::to_string(i), 0, i));
        design.GetPart(1).m_palette.GetColor(i)->m_count = 1;
    }
    p.m_colorMapPosition = 1;
    p.m_columnsPerBlock = 0;
    // With 5 and 12 colours and no fixed number of columns, both blocks are laid out for 12, so
    // each fits in one row and both have the same distance between cells.
    at = draw(CSize(1000, 500));
    const int rightPitch = at[1][1].x - at[1][0].x;
    EXPECT_GT(rightPitch, 12);
    for (int part = 0; part < 2; ++part) {
        SCOPED_TRACE(part);
        ASSERT_EQ(at[part].size(), part == 0 ? 5u : 12u);
        for (size_t i = 1; i < at[part].size(); ++i) {
            EXPECT_EQ(at[part][i].y, at[part][0].y) << i;
            EXPECT_EQ(at[part][i].x - at[part][i - 1].x, rightPitch) << i;
        }
        // The picture takes the pixels 0 to 999 across, so a swatch of the map cannot begin before
        // 1000.
        EXPECT_GE(at[part][0].x, 1000);
    }
    EXPECT_GT(at[1][0].y, at[0][0].y);
}

// Follows the order of the blocks and of the colours in them, with a layer that has no used
// colours, a file that is too short and a layer hidden after the layout.
TEST_F(PictureExportTest, MapDrawnIntoThePictureFileInThePanesOrder) {
    CPattern design = MakeDesign(8, 6, 3); // 240 x 180 pixels
    design.m_parts.push_back(design.GetPart(0));
    design.m_parts.push_back(design.GetPart(0));
    for (int i = 0; i < 3; ++i)
        design.GetPart(1).m_palette.GetColor(i)->m_count = 0; // no used colours: no block
    design.m_imageExportParam.m_gapPictureToMap = 0;
    CScreenDC screen;
    CPrintColorMap map(design);
    CColorMapOrder order;
    order.m_currentPart = 0;
    // The current part is drawn in the order of these rows, here 2, 1, 0. The other parts are
    // sorted by m_less, which puts the higher code first, so both ways begin with colour 2.
    for (int i = 2; i >= 0; --i)
        order.m_currentRows.push_back(*design.GetPart(0).m_palette.GetColor(i));
    order.m_less = [](const CPaletteColor& a, const CPaletteColor& b) { return a.m_mfgCode > b.m_mfgCode; };
    map.SetOrder(order);
    CSize mapSize;
    // The order is set before the layout, and the one layout serves the three drawings that
    // follow.
    map.Layout(&screen, design, CSize(240, 180), mapSize);
    const int step = map.GetTitleStep();
    // Three millimetres at 300 dpi, about 35 pixels, between one palette's block and the next. The
    // map has two blocks, so the gap comes in once.
    const int paletteGap = design.m_imageExportParam.MmToPixels(3.0);

    // Drawn whole first: the current part's swatches give the rows of a block of three colours and the cell
    // height; two blocks of it fill the map (the second layer has none).
    const std::string whole = m_folder / "whole.bmp";
    {
        CBmpByRows file(CSize(240, 180 + mapSize.cy));
        ASSERT_TRUE(file.Create(whole.c_str(), nullptr, nullptr, nullptr, 255));
        ASSERT_TRUE(map.Draw(&screen, design, file));
        file.Close();
    }
    std::vector<COLORREF> colours;
    for (int i = 0; i < 3; ++i)
        colours.push_back(design.GetPart(0).m_palette.GetColor(i)->GetColorRef());
    const std::map<COLORREF, CPoint> corners = FirstPixels(whole, colours);
    ASSERT_EQ(corners.size(), 3u);
    std::set<int> rowTops;
    for (const auto& corner : corners)
        rowTops.insert(corner.second.y);
    const int rows = static_cast<int>(rowTops.size());
    // Two titles and one gap taken off, the rest of the map's height is twice the rows of a block.
    // A remainder would mean that the map is not built this way, and the cell height below would
    // be wrong.
    ASSERT_EQ((mapSize.cy - 2 * step - paletteGap) % (2 * rows), 0);
    const int cellHeight = (mapSize.cy - 2 * step - paletteGap) / (2 * rows);
    ASSERT_GT(cellHeight, 2);
    EXPECT_EQ(*rowTops.rbegin() - *rowTops.begin(), (rows - 1) * cellHeight);

    const std::string path = m_folder / "map.bmp";
    // The file is cut short of the last row of the second block.
    CBmpByRows file(CSize(240, 180 + mapSize.cy - cellHeight / 2));
    ASSERT_TRUE(file.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
    // Drawing has to succeed although the last half cell lies beyond the end of the file; what
    // does not fit is left out.
    ASSERT_TRUE(map.Draw(&screen, design, file));
    file.Close();

    // The distance from the top of one block to the top of the next: title, rows and the gap after
    // them.
    const int block = step + rows * cellHeight + paletteGap;
    // Reads a pixel close to the left edge, halfway down the first row of cells under the title,
    // where the first swatch of the block lies.
    auto swatch = [&](int top, int index) { return BmpPixel(path, 2 + index * 0, top + step + cellHeight / 2); };
    // Current part: the pane's order (reversed), first swatch of colour 2.
    EXPECT_EQ(swatch(180, 0), design.GetPart(0).m_palette.GetColor(2)->GetColorRef());
    // The title in the header colour RGB(96, 64, 0) somewhere in its band.
    bool titleSeen = false;
    for (int y = 180; y < 180 + step && !titleSeen; ++y)
        for (int x = 0; x < 240 && !titleSeen; ++x)
            titleSeen = BmpPixel(path, x, y) == RGB(96, 64, 0);
    EXPECT_TRUE(titleSeen);
    // The third layer sorted by code descending: "C2" first.
    EXPECT_EQ(swatch(180 + block, 0), design.GetPart(2).m_palette.GetColor(2)->GetColorRef());

    // The first layer hidden: the third layer's block moves up into its place.
    design.GetPart(0).m_visible = 0;
    CBmpByRows again(CSize(240, 180 + mapSize.cy));
    ASSERT_TRUE(again.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
    // No new layout is made: whether a layer is shown is looked up at the time of drawing.
    ASSERT_TRUE(map.Draw(&screen, design, again));
    again.Close();
    EXPECT_EQ(swatch(180, 0), design.GetPart(2).m_palette.GetColor(2)->GetColorRef());
    // The place of the second block now holds nothing, so the white that the file was created with
    // is still there.
    EXPECT_EQ(BmpPixel(path, 2, 180 + block + step + cellHeight / 2), RGB(255, 255, 255));
}

// ---- sheets ----

TEST(SheetSizes, CommonWidthsInWholeBeads) {
    using V = std::vector<int>;
    // The last sheet takes what the common width leaves. 330 is 11 beads of 30, and 1000 - 2 * 330
    // = 340; in the next case 270 is 9 beads, and 1000 - 3 * 270 = 190. So the last sheet can be
    // wider or narrower than the others.
    EXPECT_EQ(CImageSheetsExport::ComputeSheetSizes(3, 1200, 1000, 30), (V{330, 330, 340}));
    EXPECT_EQ(CImageSheetsExport::ComputeSheetSizes(4, 1200, 1000, 30), (V{270, 270, 270, 190}));
    // Fifty pixels on three sheets are less than a bead of 30 for each, so whole beads are given
    // up: 50 / 3 gives 16, and the last sheet takes 18.
    EXPECT_EQ(CImageSheetsExport::ComputeSheetSizes(3, 60, 50, 30), (V{16, 16, 18}));
    // A single sheet takes the full 1200 and not just the bead area of 1000, so a colour map at
    // the side stays on it.
    EXPECT_EQ(CImageSheetsExport::ComputeSheetSizes(1, 1200, 1000, 30), (V{1200}));
}

namespace {

// The mark in the middle of one margin of a sheet file as a person compares it with its neighbour's: the glyph's
// ink (every pixel that is not white, cut to its box) and its most common colour.
struct SheetMark {
    // One string per row of the glyph's box, with '#' for ink and '.' for white. It is empty when
    // the margin is blank.
    std::vector<std::string> ink;
    COLORREF colour = RGB(255, 255, 255);
    // Two marks are equal only if both shape and colour agree. Where it stands in the margin does
    // not count, as the ink is cut to its box.
    bool operator==(const SheetMark&) const = default;
};

SheetMark MarkIn(const std::string& sheet, const CRect& margin) {
    SheetMark mark;
    CBmpByRows file(CSize(0, 0));
    if (!file.OpenForReading(sheet.c_str()))
        return mark;
    std::map<COLORREF, int> colours;
    // The box starts inside out, so the first ink pixel sets all four sides. If there is none, top
    // stays at INT_MAX and bottom at -1, the loop over the box does not run, and the mark has no
    // ink.
    CRect box(INT_MAX, INT_MAX, -1, -1);
    std::vector<std::string> rows;
    for (int y = margin.top; y < margin.bottom && file.ReadRow(file.GetHeight() - 1 - y, 0); ++y) {
        std::string row;
        const BYTE* p = file.GetRowBuffer().data();
        for (int x = margin.left; x < margin.right; ++x) {
            const COLORREF c = RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
            const bool ink = c != RGB(255, 255, 255);
            row += ink ? '#' : '.';
            if (ink) {
                ++colours[c];
                box.left = std::min<int>(box.left, x - margin.left),
                box.right = std::max<int>(box.right, x - margin.left);
                box.top = std::min<int>(box.top, y - margin.top),
                box.bottom = std::max<int>(box.bottom, y - margin.top);
            }
        }
        rows.push_back(row);
    }
    // The right side of the box is the last column with ink and not the one after it, hence
    // Width() + 1 below.
    for (int y = box.top; y >= 0 && y <= box.bottom; ++y)
        mark.ink.push_back(rows[static_cast<size_t>(y)].substr(static_cast<size_t>(box.left), box.Width() + 1));
    // Smoothed edges bring in mixed colours, so the colour found most often is taken as the colour
    // of the mark. If two are equally common, the first in the map's order stays.
    int most = 0;
    for (const auto& [c, n] : colours)
        if (n > most)
            most = n, mark.colour = c;
    return mark;
}

} // namespace

// Two sheets are joined by finding the same letter in the same colour on both edges, so both have
// to agree across a join and the letters of different joins have to differ.
TEST_F(PictureExportTest, NeighbouringSheetsShareTheirMarksColourAndLetter) {
    // Sheets of 100 x 100 pixels of picture in margins of 39: the marks stand in the middle of the margins.
    const std::string picture = m_folder / "whole.bmp";
    // 200 pixels over 2 inches are 100 dpi, and 10 mm at 100 dpi are 39 pixels. A sheet is thus 39
    // + 100 + 39 = 178 pixels each way.
    WriteGradient(picture, 200, 200);
    CImageExportParam p;
    p.m_marginsOn = 1;
    p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10;
    p.m_sheetNumbering = 0;
    // Marks are on with 1 and off with 2.
    p.m_marks = 1;
    p.m_markHeight = 24;
    CBeadAreaInfo area{200, 200, 10, 10, 1};
    CImageSheetsExport two(picture.c_str(), CSize(2, 2), 2.0, 2.0, &area, p, false);
    ASSERT_TRUE(two.Export((m_folder / "t.bmp").c_str()));
    // The order has to match the margins listed in the lambda below, since the side is used as an
    // index into them.
    enum { L, T, R, B };
    // Here a is the column and b the row, counted from 0, while the file names count from 1:
    // mark(1, 0, L) reads the left margin of t_2_1.bmp. The margin rectangles leave out the four
    // corners.
    auto mark = [&](int a, int b, int side) {
        const std::string sheet = m_folder / ("t_" + std::to_string(a + 1) + "_" + std::to_string(b + 1) + ".bmp");
        static const CRect margins[] = {CRect(0, 39, 39, 139), CRect(39, 0, 139, 39), CRect(139, 39, 178, 139),
                                        CRect(39, 139, 139, 178)};
        return MarkIn(sheet, margins[side]);
    };
    // The four joins in the order they are linked, each with the next colour and letter; each join's two edges
    // carry the same mark.
    const struct {
        int a, b, side, na, nb, nside, colour;
    } joins[] = {{0, 0, R, 1, 0, L, 1}, {0, 0, B, 0, 1, T, 2}, {1, 0, B, 1, 1, T, 3}, {0, 1, R, 1, 1, L, 4}};
    std::vector<SheetMark> marks;
    for (const auto& j : joins) {
        const SheetMark here = mark(j.a, j.b, j.side);
        SCOPED_TRACE(j.colour);
        ASSERT_FALSE(here.ink.empty());
        EXPECT_EQ(here.colour, CImageSheetsExport::GetMarkColor(j.colour));
        EXPECT_EQ(mark(j.na, j.nb, j.nside), here);
        for (const SheetMark& earlier : marks)
            EXPECT_NE(earlier.ink, here.ink) << "a letter of its own";
        marks.push_back(here);
    }
    // Edges that face no neighbour stay blank.
    EXPECT_TRUE(mark(0, 0, L).ink.empty());
    EXPECT_TRUE(mark(0, 0, T).ink.empty());
    EXPECT_TRUE(mark(1, 1, R).ink.empty());
    EXPECT_TRUE(mark(1, 1, B).ink.empty());

    // 34 joins in one row of 35 sheets of the same size: the letters run out after 33 and the 34th join takes the
    // first again.
    const std::string wide = m_folder / "wide.bmp";
    // 3500 pixels over 35 inches keep the 100 dpi and so the same 39-pixel margins.
    WriteGradient(wide, 3500, 100);
    CImageSheetsExport row(wide.c_str(), CSize(35, 1), 35.0, 1.0, nullptr, p, false);
    ASSERT_TRUE(row.Export((m_folder / "r.bmp").c_str()));
    // The right margin of sheet a holds the mark of join a, both counted from 0. Only the ink is
    // returned: the colours change on their own cycle, and here the letters are compared.
    auto rowMark = [&](int a) {
        const std::string sheet = m_folder / ("r_" + std::to_string(a + 1) + "_1.bmp");
        const CSize size = BmpSize(sheet);
        return MarkIn(sheet, CRect(size.cx - 39, 39, size.cx, size.cy - 39)).ink;
    };
    ASSERT_FALSE(rowMark(0).empty());
    // Join 32 is the 33rd and has the last letter; join 33 begins the letters again.
    EXPECT_NE(rowMark(32), rowMark(0));
    EXPECT_EQ(rowMark(33), rowMark(0));
    // These values hold blue, green and red from the highest byte down, so 0x0000C0 is a dark red
    // and 0x0000FF a full red.
    EXPECT_EQ(CImageSheetsExport::GetMarkColor(0), 0x0000C0u);
    EXPECT_EQ(CImageSheetsExport::GetMarkColor(9), 0x0000FFu);
}

TEST_F(PictureExportTest, SheetsAreWrittenInRowOrderBesideTheTarget) {
    const std::string picture = m_folder / "whole.bmp";
    WriteGradient(picture, 60, 90);
    CImageExportParam p;
    p.m_marginsOn = 0;
    // The bead area of 60 x 90 with beads of 30 splits evenly, so the sheets are 30 x 30 pixels.
    CBeadAreaInfo area{60, 90, 30, 30, 1};
    CImageSheetsExport sheets(picture.c_str(), CSize(2, 3), 2.0, 3.0, &area, p, false);
    ASSERT_TRUE(sheets.Export((m_folder / "star.png").c_str()));
    std::vector<std::string> expected = {"star_1_1.png", "star_1_2.png", "star_1_3.png", "star_2_1.png",
                                         "star_2_2.png", "star_2_3.png", "whole.bmp"};
    // The list also shows that the source picture is still there and that no temporary file was
    // left beside the sheets.
    EXPECT_EQ(TempFolder::List(m_folder.Path()), expected);
    std::vector<std::filesystem::file_time_type> times;
    // Both columns of a row are written before the next row begins, although a list by name puts
    // the column first. Equal times pass the sorted check, so a coarse file clock does no harm.
    for (const char* name :
         {"star_1_1.png", "star_2_1.png", "star_1_2.png", "star_2_2.png", "star_1_3.png", "star_2_3.png"})
        times.push_back(std::filesystem::last_write_time(m_folder / name));
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    bool ok = false;
    CImage second((m_folder / "star_2_3.png").c_str(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(second.GetWidth(), 30);
    BYTE r = 0, g = 0, b = 0;
    // CImage counts rows from the bottom, so height - 1 is the top one. Sheet 2_3 begins after one
    // column and two rows of 30.
    second.GetPixelRGB(0, second.GetHeight() - 1, r, g, b); // its top-left: the picture's (30, 60)
    EXPECT_EQ(r, 30);
    EXPECT_EQ(g, 60);
}

TEST_F(PictureExportTest, SingleSheetIsTheWholePictureAndColumnsCoverTheBeadArea) {
    const std::string picture = m_folder / "whole.bmp";
    WriteGradient(picture, 100, 40); // bead area 80 wide, a colour map of 20 to its right
    CImageExportParam p;
    p.m_marginsOn = 0;
    CBeadAreaInfo area{80, 40, 10, 10, 1};
    CImageSheetsExport one(picture.c_str(), CSize(1, 1), 10.0, 4.0, &area, p, false);
    ASSERT_TRUE(one.Export((m_folder / "one.bmp").c_str()));
    EXPECT_EQ(BmpSize(m_folder / "one_1_1.bmp"), CSize(100, 40));
    // Pixel 99 lies in the map's part, beyond the 80 pixels of beads: a single sheet keeps it.
    EXPECT_EQ(BmpPixel(m_folder / "one_1_1.bmp", 99, 5), RGB(99, 5, 7));
    CImageSheetsExport two(picture.c_str(), CSize(2, 1), 10.0, 4.0, &area, p, false);
    ASSERT_TRUE(two.Export((m_folder / "two.bmp").c_str()));
    // With two columns only the 80 pixels of beads are cut up, 40 for each sheet, and the map to
    // the right is left out. The second sheet therefore starts at x = 40.
    EXPECT_EQ(BmpSize(m_folder / "two_1_1.bmp").cx + BmpSize(m_folder / "two_2_1.bmp").cx, 80);
    EXPECT_EQ(BmpPixel(m_folder / "two_2_1.bmp", 0, 0), RGB(40, 0, 7));
    // Mirrored: the first column comes last.
    CImageSheetsExport mirrored(picture.c_str(), CSize(1, 1), 10.0, 4.0, &area, p, true);
    ASSERT_TRUE(mirrored.Export((m_folder / "m.bmp").c_str()));
    // In a picture 100 wide, mirrored pixel 99 is source pixel 0, hence red 0; the row stays 3, as
    // only left and right change places.
    EXPECT_EQ(BmpPixel(m_folder / "m_1_1.bmp", 99, 3), RGB(0, 3, 7));
}

// Runs the same cut twice, first with plain margins and then with number and marks, so that ink
// found in the margins of the second run can only come from these.
TEST_F(PictureExportTest, MarginsNumberingAndMarks) {
    const std::string picture = m_folder / "whole.bmp";
    WriteGradient(picture, 200, 200); // 2 x 2 inch at 100 dpi
    CImageExportParam p;
    p.m_marginsOn = 1;
    p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10; // 39 px at 100 dpi
    p.m_sheetNumbering = 0;
    p.m_marks = 2;
    CBeadAreaInfo area{200, 200, 10, 10, 1};
    CImageSheetsExport plain(picture.c_str(), CSize(2, 2), 2.0, 2.0, &area, p, false);
    ASSERT_TRUE(plain.Export((m_folder / "p.bmp").c_str()));
    const std::string first = m_folder / "p_1_1.bmp";
    EXPECT_EQ(BmpSize(first), CSize(100 + 78, 100 + 78));
    // Counts the pixels of the frame around the inner 100 x 100 that are not white. With numbering
    // and marks off there should be none.
    int nonWhite = 0;
    for (int y = 0; y < 178; ++y)
        for (int x = 0; x < 178; ++x)
            if ((x < 39 || y < 39 || x >= 139 || y >= 139) && BmpPixel(first, x, y) != RGB(255, 255, 255))
                ++nonWhite;
    EXPECT_EQ(nonWhite, 0);
    // The first pixel inside the margins is pixel (0, 0) of the picture, so nothing was moved or
    // scaled.
    EXPECT_EQ(BmpPixel(first, 39, 39), RGB(0, 0, 7));
    // The resolution pair: 178 px over 1 inch and two margins of 10 mm.
    const double dpi = 178 / (1 + 20 / 25.4);
    // 178 / 1.787 inches are about 99.6 dpi or 3921 pixels per metre. The tolerance of 40 is about
    // one dpi and allows for the margins being rounded to whole pixels.
    EXPECT_NEAR(BmpPixelsPerMetre(first).cx, dpi / 0.0254, 40);

    p.m_sheetNumbering = 1;
    p.m_numberingFont = CLogFont("Arial", 20);
    p.m_marks = 1;
    p.m_markHeight = 20;
    CImageSheetsExport marked(picture.c_str(), CSize(2, 2), 2.0, 2.0, &area, p, false);
    ASSERT_TRUE(marked.Export((m_folder / "k.bmp").c_str()));
    const std::string sheet = m_folder / "k_1_1.bmp";
    // Only pixels of the pure colour are counted, not the smoothed edges, so the limits below are
    // low: they ask whether the text is there and not how it looks.
    int black = 0, green = 0, blue = 0;
    for (int y = 0; y < 178; ++y)
        for (int x = 0; x < 178; ++x) {
            const COLORREF c = BmpPixel(sheet, x, y);
            black += y < 39 && c == RGB(0, 0, 0); // "Лист 1 из 4" in the top margin
            green += x >= 139 && c == 0x00C000;   // the right mark, colour 1
            blue += y >= 139 && c == 0xC00000;    // the bottom mark, colour 2
        }
    EXPECT_GT(black, 10);
    EXPECT_GT(green, 5);
    EXPECT_GT(blue, 5);
}

// The resolution has to come from the bead area and not from the whole picture. If the 140 pixels
// counted as 1 inch, that direction would get 140 dpi and margins of 55 pixels.
TEST_F(PictureExportTest, AColourMapBesideTheBeadsDoesNotStretchTheSheets) {
    // A design of 1 x 1 inch at 100 dpi with a map of 40 pixels below or right of it: margins of 10 mm are 39
    // pixels either way and the sheets keep 100 dpi across and down.
    struct Case {
        CSize picture;
        CSize count;
    } cases[] = {{CSize(100, 140), CSize(1, 2)}, {CSize(140, 100), CSize(2, 1)}};
    for (const Case& c : cases) {
        const std::string picture = m_folder / "whole.bmp";
        WriteGradient(picture, c.picture.cx, c.picture.cy);
        CImageExportParam p;
        p.m_marginsOn = 1;
        p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10;
        p.m_sheetNumbering = 0;
        p.m_marks = 2;
        CBeadAreaInfo area{100, 100, 10, 10, 1};
        CImageSheetsExport sheets(picture.c_str(), c.count, 1.0, 1.0, &area, p, false);
        ASSERT_TRUE(sheets.Export((m_folder / "s.bmp").c_str()));
        const std::string first = m_folder / "s_1_1.bmp";
        // In the direction with one sheet the inner part is 100 pixels, 178 with margins; in the
        // direction with two it is half the bead area, 50 + 78 = 128. The map's 40 pixels do not
        // appear in either.
        EXPECT_EQ(BmpSize(first), CSize(c.count.cx == 1 ? 178 : 128, c.count.cy == 1 ? 178 : 128)) << c.picture.cx;
        const CSize perMetre = BmpPixelsPerMetre(first);
        // An inch is 0.0254 metres, so this turns pixels per metre back into dpi.
        EXPECT_NEAR(perMetre.cx * 0.0254, 100, 1) << c.picture.cx;
        EXPECT_NEAR(perMetre.cy * 0.0254, 100, 1) << c.picture.cx;
    }
}

// The PNG sheets serve as the measure: the same cut is written in both formats, and the banded BMP
// has to match pixel for pixel. A number drawn only in the band where it begins would be cut off
// at the band's edge.
TEST_F(PictureExportTest, BmpSheetsMadeInBandsEqualSheetsMadeWhole) {
    // Sheets of 2048 x 1044 pixels (the picture at 100 dpi, 39-pixel margins): a BMP sheet is made in bands of
    // about 2M pixels, 1024 rows here, so a band edge runs through the number in the top margin.
    const int sheetWidth = 2048, sheetHeight = 1044, margin = 39;
    // Two sheets across and one down: the picture is 2 * (2048 - 78) = 3940 by 1044 - 78 = 966
    // pixels.
    const int width = 2 * (sheetWidth - 2 * margin), height = sheetHeight - 2 * margin;
    const std::string picture = m_folder / "whole.bmp";
    WriteGradient(picture, width, height);
    CImageExportParam p;
    p.m_marginsOn = 1;
    p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10;
    p.m_sheetNumbering = 1;
    p.m_numberingFont = CLogFont("Arial", 30);
    p.m_marks = 1;
    p.m_markHeight = 36;
    CBeadAreaInfo area{width, height, 10, 10, 1};
    // Mirroring turns the columns round, so the bands are compared for that way too.
    for (const bool mirror : {false, true}) {
        CImageSheetsExport banded(picture.c_str(), CSize(2, 1), width / 100.0, height / 100.0, &area, p, mirror);
        ASSERT_TRUE(banded.Export((m_folder / "b.bmp").c_str()));
        CImageSheetsExport whole(picture.c_str(), CSize(2, 1), width / 100.0, height / 100.0, &area, p, mirror);
        ASSERT_TRUE(whole.Export((m_folder / "w.png").c_str()));
        for (const char* sheet : {"_1_1", "_2_1"}) {
            bool read = false, decoded = false;
            CImage bmp((m_folder / ("b" + std::string(sheet) + ".bmp")).c_str(), &read);
            CImage png((m_folder / ("w" + std::string(sheet) + ".png")).c_str(), &decoded);
            ASSERT_TRUE(read && decoded) << sheet;
            ASSERT_EQ(bmp.GetWidth(), sheetWidth) << sheet;
            ASSERT_EQ(bmp.GetHeight(), sheetHeight) << sheet;
            ASSERT_EQ(png.GetWidth(), sheetWidth) << sheet;
            ASSERT_EQ(png.GetHeight(), sheetHeight) << sheet;
            int different = 0, darkAbove = 0, darkBelow = 0;
            // Bands are counted from the bottom: 2097152 / 2048 = 1024 rows, so the edge lies 1044
            // - 1024 = 20 rows below the top, in the middle of the 39-pixel margin.
            const int bandEdge = sheetHeight - 2 * 1024 * 1024 / sheetWidth; // from the top
            for (int y = 0; y < sheetHeight; ++y)
                for (int x = 0; x < sheetWidth; ++x) {
                    BYTE r = 0, g = 0, b = 0, r2 = 0, g2 = 0, b2 = 0;
                    png.GetPixelRGB(x, sheetHeight - 1 - y, r, g, b);
                    bmp.GetPixelRGB(x, sheetHeight - 1 - y, r2, g2, b2);
                    different += r != r2 || g != g2 || b != b2;
                    // Only black in the top margin counts as part of the number; dark pixels of
                    // the picture are left out.
                    const bool dark = y < margin && r2 == 0 && g2 == 0 && b2 == 0;
                    darkAbove += dark && y < bandEdge;
                    darkBelow += dark && y >= bandEdge;
                }
            EXPECT_EQ(different, 0) << sheet << " mirrored " << mirror;
            EXPECT_GT(darkAbove, 10) << sheet << ": the number in the top margin, above the band edge";
            EXPECT_GT(darkBelow, 10) << sheet << ": the number in the top margin, below the band edge";
        }
    }
}

TEST_F(PictureExportTest, TruncatedPictureFailsBeforeAnySheet) {
    const std::string picture = m_folder / "whole.bmp";
    WriteGradient(picture, 50, 50);
    // Leaves the 54-byte header and 100 bytes of pixels, less than one row of 50 pixels, which
    // takes 152 bytes with its padding. The header still promises the full size, so reading the
    // rows has to notice the loss.
    std::filesystem::resize_file(picture, 54 + 100);
    CImageExportParam p;
    CImageSheetsExport sheets(picture.c_str(), CSize(2, 2), 1, 1, nullptr, p, false);
    EXPECT_FALSE(sheets.Export((m_folder / "t.bmp").c_str()));
    // Now even the header is incomplete, so the failure comes when the file is opened.
    std::filesystem::resize_file(picture, 20);
    EXPECT_FALSE(sheets.Export((m_folder / "t.bmp").c_str()));
    // Neither try may leave a sheet behind, not even an empty one.
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"whole.bmp"});
    // Column and row are passed counting from 0 and written counting from 1, between the name and
    // its extension.
    EXPECT_EQ(CImageSheetsExport::MakeSheetFileName("/pics/star.png", 1, 2), "/pics/star_2_3.png");
}

// ---- size check ----

TEST_F(PictureExportTest, SizeCheckAsksOnlyAboveTheLimit) {
    int shown = 0;
    int answer = IDOK, typed = 0;
    // Stands in for the warning window: it counts how often it was shown, can type a new limit and
    // gives the chosen answer. While typed is 0 the limit it was offered stays as it is.
    auto hook = RegisterImageSizeWarning([&](void*, const CSize&, int& maximum) {
        ++shown;
        if (typed != 0)
            maximum = typed;
        return answer;
    });
    CImageSizeCheck check;
    // The limit starts at 1200 a side. A picture of exactly 1200 x 1200 passes without a question;
    // 4000 x 3000 brings up the warning.
    CSize small(1200, 1200), large(4000, 3000);
    check.SetSize(&small);
    EXPECT_EQ(check.CheckSize(nullptr), 0);
    EXPECT_EQ(shown, 0);
    check.SetSize(&large);
    // OK without a new limit lets the large picture through this once: 0 means go on, and 1 means
    // the user cancelled.
    EXPECT_EQ(check.CheckSize(nullptr), 0);
    EXPECT_EQ(FormatImageSizeWarning("%s|%s", large, 1200), "4 000 x 3 000|1 200");
    answer = IDCANCEL;
    EXPECT_EQ(check.CheckSize(nullptr), 1);
    // A cancelled warning does not change the stored limit.
    EXPECT_EQ(GetMaxImageSize(), 1200);
    answer = IDOK, typed = 5000;
    EXPECT_EQ(check.CheckSize(nullptr), 0);
    EXPECT_EQ(GetMaxImageSize(), 5000);
    shown = 0;
    // The limit of 5000 typed before is now stored, and 4000 lies below it, so the window is not
    // shown again.
    EXPECT_EQ(check.CheckSize(nullptr), 0);
    EXPECT_EQ(shown, 0);
    SetMaxImageSize(1200);
    // The larger side decides: 1200 pixels over 10 inches give 120 dpi. For half an inch the same
    // sum would give 2400, but the result is held at 1200.
    EXPECT_EQ(GetMaxImageScale(10, 5), 120);
    EXPECT_EQ(GetMaxImageScale(0.5, 0.5), 1200);
}

// ---- clipboard sizes ----

TEST_F(PictureExportTest, ClipboardLadderRisesAndKeepsTheRenderBudget) {
    CPattern design = MakeDesign(40, 30, 2);
    // The ladder tries out several sizes by way of this budget, so the design has to come back
    // with the value it had; otherwise the next drawing would use the wrong size.
    design.m_renderPixelBudget = 1920 * 1080 / 2;
    const CClipboardLadder ladder = BuildClipboardLadder(design, CSize(1920, 1080));
    EXPECT_EQ(design.m_renderPixelBudget, 1920 * 1080 / 2);
    ASSERT_GT(ladder.m_sizes.size(), 3u);
    // The first step of the ladder is the size the design itself gives for 3 percent of the
    // screen's pixels, so that budget is set here to compare with.
    design.m_renderPixelBudget = 1920 * 1080 * 3 / 100;
    CSize first;
    design.GetRenderImageSize(first);
    EXPECT_EQ(ladder.m_sizes[0].m_width, first.cx);
    for (size_t i = 1; i < ladder.m_sizes.size(); ++i)
        EXPECT_GE(ladder.m_sizes[i].m_resolution, ladder.m_sizes[i - 1].m_resolution + 5);
    // The closest to half the screen's pixels (step 50) is preselected.
    const CClipboardSize& chosen = ladder.m_sizes[static_cast<size_t>(ladder.m_selected)];
    // Half of 1920 x 1080 is 1036800 pixels. The steps are not endlessly fine, so the chosen one
    // may be off by up to 6 percent of the whole screen.
    EXPECT_NEAR(static_cast<double>(chosen.m_width) * chosen.m_height, 1920.0 * 1080 / 2, 1920.0 * 1080 * 0.06);
    EXPECT_EQ(FormatClipboardSize(chosen),
              std::to_string(chosen.m_width) + " x " + std::to_string(chosen.m_height) + " ");

    CPattern thin = MakeDesign(1, 1, 1);
    // A design 100 inches wide and 0.01 high, 10000 to 1, for which no usable size can be found.
    thin.m_physicalWidth = 100, thin.m_physicalHeight = 0.01;
    const CClipboardLadder none = BuildClipboardLadder(thin, CSize(1920, 1080));
    EXPECT_TRUE(none.m_sizes.empty());
    // With an empty ladder the selection is -1, so callers have to look at it before they use it
    // as an index.
    EXPECT_EQ(none.m_selected, -1);
}

// ---- export error ----

TEST_F(PictureExportTest, ErrorAdviceAndItsFile) {
    CImageExportParam p;
    p.m_requestedSize = CSize(9000, 7000);
    // Without a colour map there is no point in advising the user to leave it out, so that
    // sentence must be missing.
    p.m_colorMapPosition = 2;
    const CString advice = BuildExportAdvice(p, false);
    EXPECT_NE(advice.find("9000 x 7000"), CString::npos);
    EXPECT_EQ(advice.find(LoadResString(IDS_EXPORT_ADVICE_COLOR_LIST)), CString::npos);
    EXPECT_NE(advice.find(LoadResString(IDS_EXPORT_ADVICE_LESS_MEMORY)), CString::npos);
    p.m_colorMapPosition = 0;
    // With the second argument true the requested size is left out of the advice. The map is on
    // now, and the advice about it stands directly before the one to go by way of a PDF.
    const CString memory = BuildExportAdvice(p, true);
    EXPECT_EQ(memory.find("9000"), CString::npos);
    EXPECT_NE(memory.find(LoadResString(IDS_EXPORT_ADVICE_COLOR_LIST) + LoadResString(IDS_EXPORT_ADVICE_VIA_PDF)),
              CString::npos);

    // The three parts are joined by "\r\n", and a lone "\n" inside a part is turned into the same
    // line end.
    const CString text = BuildExportErrorFileText("where", "system\nline", "a\nb");
    EXPECT_EQ(text, "where\r\nsystem\r\nline\r\na\r\nb");
    // The extension is added only if the file name has none, in capitals or not. A ".txt" in the
    // name of a folder does not count, so "/x.txt/sh" still gets one.
    EXPECT_EQ(EnsureTextFileExtension("/x/error"), "/x/error.txt");
    EXPECT_EQ(EnsureTextFileExtension("/x/error.TXT"), "/x/error.TXT");
    EXPECT_EQ(EnsureTextFileExtension("/x.txt/sh"), "/x.txt/sh.txt");
    const std::string path = m_folder / "e.txt";
    ASSERT_TRUE(SaveExportErrorText(path, Cp("Ошибка") + "\r\n"));
    // Opened as binary, so the line end and the bytes of the text are compared exactly as they
    // were saved.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Cp("Ошибка") + "\r\n");
}

// ---- palette spreadsheet ----

namespace {

// Runs the outside reader xls2csv on the file. Its error output is joined to the text, so a failed
// read shows up in the message of the check. If the command cannot be started the result is empty.
// The path is put in single quotes and so must not hold one itself.
std::string ReadBack(const std::string& path) {
    std::string out;
    if (FILE* pipe = popen(("xls2csv -d utf-8 -q 1 '" + path + "' 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST_F(PictureExportTest, PaletteSpreadsheetRowsAndHighlight) {
    std::vector<CPaletteColor> rows = {CPaletteColor(CRgbColor(1, 2, 3), "", 0, 0),
                                       CPaletteColor(CRgbColor(4, 5, 6), "", 0, 1)};
    // The first colour needs 1200 and has 5000; the second needs 500 and has only 200, so it is
    // the one to be highlighted.
    rows[0].m_mfgCode = "A-1", rows[0].m_count = 1200, rows[0].m_assignedQty = 5000;
    rows[1].m_mfgCode = "B-2", rows[1].m_count = 500, rows[1].m_assignedQty = 200;
    const std::vector<CColumnInfo> columns = {{COLUMN_MFG_CODE, 50}, {COLUMN_COUNT, 50}};
    const std::string path = m_folder / "pal.xls";
    CPaletteExcelExport exporter(&rows, &columns, path.c_str());
    ASSERT_TRUE(exporter.Export(true));
    const std::string csv = ReadBack(path);
    // Titles are kept in the program's code page and the reader gives UTF-8, so the title is
    // converted before the two are compared.
    const std::string title = platform::Cp1251ToUtf8(GetColumnTitle(COLUMN_MFG_CODE));
    EXPECT_EQ(csv.substr(0, title.size() + 2), "\"" + title + "\"");
    EXPECT_NE(csv.find("\nA-1,1200\nB-2,500\n"), std::string::npos) << csv;
    // The short colour's count cell (row 2) takes the highlight format (17, after the titles' 16), the other
    // row the default one (15).
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The length 10 is given because the bytes contain zeros, at which a string made from the
    // pointer alone would end.
    EXPECT_NE(bytes.find(std::string("\x03\x02\x0E\x00\x02\x00\x01\x00\x11\x00", 10)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x03\x02\x0E\x00\x01\x00\x01\x00\x0F\x00", 10)), std::string::npos);
    // The exporter was given the address of the rows, so the second Export sees the changed count
    // without a new exporter, and writes over the same file.
    rows[1].m_count = 0;
    ASSERT_TRUE(exporter.Export(true));
    std::ifstream again(path, std::ios::binary);
    const std::string plain(std::istreambuf_iterator<char>(again), {});
    // Count 0: never highlighted, whatever the stock.
    EXPECT_NE(plain.find(std::string("\x03\x02\x0E\x00\x02\x00\x01\x00\x0F\x00", 10)), std::string::npos);

    const std::vector<CColumnInfo> none;
    const std::string missing = m_folder / "none.xls";
    CPaletteExcelExport empty(&rows, &none, missing.c_str());
    // Without columns there is nothing to write: the export fails and does not leave an empty
    // file.
    EXPECT_FALSE(empty.Export(true));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// ---- window rules ----

TEST(PictureExportRules, ExportPanelOpeningAndEnabling) {
    using namespace PictureExportRules;
    // A stored resolution that is too high or too low opens as 300; one within the range, like
    // 150, is kept.
    EXPECT_EQ(OpeningResolution(9000), 300);
    EXPECT_EQ(OpeningResolution(4), 300);
    EXPECT_EQ(OpeningResolution(150), 150);
    // The file filter and the image type are numbered differently: filters 1, 2 and 3 stand for
    // the types 1, 4 and 0. The way back has to undo this, and an unknown type such as 7 falls
    // back to the first filter.
    EXPECT_EQ(ImageTypeFromFilter(1), 1);
    EXPECT_EQ(ImageTypeFromFilter(2), 4);
    EXPECT_EQ(ImageTypeFromFilter(3), 0);
    EXPECT_EQ(FilterFromImageType(4), 2);
    EXPECT_EQ(FilterFromImageType(0), 3);
    EXPECT_EQ(FilterFromImageType(7), 1);
    // An unknown setting opens as 1, with marks on.
    EXPECT_EQ(OpeningMarks(7), 1);
    EXPECT_EQ(OpeningMarks(2), 2);
    // The first argument rules over the rest: when it is false all the controls are off, whatever
    // the others say. When it is true, the font and the mark height still depend on the last two
    // arguments.
    const CExportPanelEnables off = GetExportPanelEnables(false, true, true, 1);
    EXPECT_FALSE(off.sheetCounts || off.marginControls || off.font || off.markHeight);
    const CExportPanelEnables on = GetExportPanelEnables(true, true, false, 2);
    EXPECT_TRUE(on.sheetCounts && on.marginControls);
    EXPECT_FALSE(on.font || on.markHeight);
}

TEST_F(PictureExportTest, ExportPanelAcceptance) {
    using namespace PictureExportRules;
    CImageExportParam p;
    p.m_colorMapPosition = 2;
    // 0 means the panel's values were accepted; another number refuses them. With the map off, the
    // position stays at 2, no map.
    EXPECT_EQ(AcceptExportPanel(p, 300, false), 0u);
    EXPECT_EQ(p.m_colorMapPosition, 2);
    EXPECT_EQ(AcceptExportPanel(p, 300, true), 0u); // the first item again
    EXPECT_EQ(p.m_colorMapPosition, 0);
    EXPECT_EQ(AcceptExportPanel(p, 1, true), 1181u);
    // Too large a resolution is not refused but held at 65535, while the 1 above is refused.
    EXPECT_EQ(AcceptExportPanel(p, 70000, true), 0u);
    EXPECT_EQ(p.GetResolution(), 65535);
    p.m_gapPictureToMap = 900;
    EXPECT_EQ(AcceptExportPanel(p, 300, true), 1149u);
    EXPECT_EQ(AcceptExportPanel(p, 300, false), 0u); // no colour map: the gap does not matter
}

TEST_F(PictureExportTest, ColorMapLayoutRules) {
    using namespace PictureExportRules;
    EXPECT_EQ(GetConsumptionItems(0).size(), 4u);
    EXPECT_EQ(GetConsumptionItems(1).size(), 3u);
    EXPECT_EQ(GetConsumptionItems(2).back(), (std::pair<UINT, int>{1049, 3}));
    CImageExportParam p;
    p.m_gapPictureToMap = 900;
    // The text is refused although it equals the value already stored, and the stored value stays.
    // A gap enters the settings only if it is both a number and within the range.
    EXPECT_FALSE(AcceptMapGap(p, "900.0"));
    EXPECT_FLOAT_EQ(p.m_gapPictureToMap, 900);
    EXPECT_FALSE(AcceptMapGap(p, "abc"));
    EXPECT_TRUE(AcceptMapGap(p, "2.5"));
    EXPECT_FLOAT_EQ(p.m_gapPictureToMap, 2.5f);
    // An empty font name is shown as question marks, so the button does not end in a blank.
    EXPECT_EQ(FontButtonText(Cp("Шрифт описания цветов %s"), ""), Cp("Шрифт описания цветов ???"));
    // Swatch size as a bead: 0.1 inch at 300 dpi.
    CPattern design = MakeDesign(2, 2, 1);
    design.m_imageExportParam.m_swatchSizeMode = 1;
    // In this mode the swatch follows the bead, 0.1 * 300 = 30 pixels, and the fixed size of 20
    // set by MakeDesign is not used.
    EXPECT_EQ(design.m_imageExportParam.GetColorMapBeadSize(design, 0), 30);
}

TEST_F(PictureExportTest, TriangleOptionRules) {
    using namespace PictureExportRules;
    // Triangle 12 lies two places across and two down from triangle 0, as 12 = 2 * 5 + 2: 10 + 2 *
    // 142 = 294 and 20 + 2 * 70 = 160. The box itself stays 110 x 60.
    EXPECT_EQ(TriangleGroupRect(12), CRect(294, 160, 404, 220));
    EXPECT_EQ(TriangleGroupRect(0), CRect(10, 20, 120, 80));
    // An opening value of 300 gives way to the scale that the size limit allows, while 250 is
    // taken as a choice of the user and kept.
    EXPECT_EQ(OpeningTriangleResolution(300, 11, 5), GetMaxImageScale(2, 2));
    EXPECT_EQ(OpeningTriangleResolution(250, 11, 5), 250);
    C3dBallBlock block;
    // The names count from 1 and the index from 0, so the last of the twenty triangles is "20".
    EXPECT_EQ(block.m_triangles[19].id, "20");
    // A new block has triangles selected and is accepted as it is. With none selected there would
    // be nothing to export, so the check after the loop expects a refusal.
    EXPECT_EQ(AcceptTriangles(block), 0u);
    for (auto& t : block.m_triangles)
        t.selected = 0;
    EXPECT_EQ(AcceptTriangles(block), 144u);
}
