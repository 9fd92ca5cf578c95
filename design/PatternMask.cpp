/*
 * Keeps a mask as a list of grid cells with a size and a name, edits that list, streams it and
 * paints it as a tiled picture. Editing methods build a new cell list and then swap it in, because
 * they read the old one meanwhile. A single field list drives stream size, writing and reading, so
 * the three cannot drift apart. Rendering picks a size of whole tiles first, and the sized variant
 * scales that picture only when it misses the target.
 */
#include "design/PatternMask.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr uint32_t kMaskReservedBytes = 15;

void ShowMaskError(UINT id) {
    MessageBox(nullptr, LoadResString(id), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
}

} // namespace

void CPatternMask::Reset() {
    m_size = CSize(0, 0);
    m_cells.clear();
    m_name.clear();
    m_flag = 0;
}

bool CPatternMask::IsEmpty(bool showMessage) const {
    if (!m_cells.empty())
        return false;
    if (showMessage)
        ShowMaskError(IDS_MASK_EMPTY);
    return true;
}

bool CPatternMask::IsValid(bool showMessage) const {
    if (m_name.empty()) {
        if (showMessage)
            ShowMaskError(IDS_MASK_NAME_EMPTY);
        return false;
    }
    return !IsEmpty(showMessage);
}

void CPatternMask::CopyCellsFrom(const CPatternMask& other) {
    // Collected apart, so a mask may be its own source, for example to drop cells beyond a reduced
    // size.
    std::vector<CPoint> cells;
    for (const CPoint& cell : other.m_cells)
        if (cell.x < m_size.cx && cell.y < m_size.cy)
            cells.push_back(cell);
    m_cells = std::move(cells);
}

bool CPatternMask::HasCell(int x, int y) const {
    // A linear scan over the cells, so Invert costs grid cells times mask cells; RenderImage
    // builds a set instead.
    return std::any_of(m_cells.begin(), m_cells.end(), [&](const CPoint& c) { return c.x == x && c.y == y; });
}

void CPatternMask::Invert() {
    // HasCell still reads m_cells during the loops, so the result must not go there before the
    // end. Cells outside the grid are lost.
    std::vector<CPoint> cells;
    for (int y = 0; y < m_size.cy; ++y)
        for (int x = 0; x < m_size.cx; ++x)
            if (!HasCell(x, y))
                cells.emplace_back(x, y);
    m_cells = std::move(cells);
}

template <class Self, class Pass> bool CPatternMask::Fields(Self& self, Pass& pass) {
    const auto cell = [&pass](auto& c) { return pass.Dword(c.x) && pass.Dword(c.y); };
    // This order is the stored layout, and the first field that fails ends the pass. The 8 is the
    // size of one cell, two Dwords.
    return pass.Dword(self.m_size.cx) && pass.Dword(self.m_size.cy) && pass.Items(self.m_cells, 8, false, cell) &&
           pass.String(self.m_name) && pass.Byte(self.m_flag) && pass.Zeros(kMaskReservedBytes);
}

uint32_t CPatternMask::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPatternMask::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CPatternMask::ReadStream(CMemoryStream& stream) {
    // The size is checked after the fields are read, so a false result can leave the mask already
    // altered.
    return ReadFields(*this, stream) && m_size.cx >= 0 && m_size.cy >= 0;
}

std::unique_ptr<CImage> CPatternMask::RenderImage(const CSize& target, bool doubled, COLORREF color, int format) const {
    const int columns = m_size.cx, rows = m_size.cy;
    if (columns <= 0 || rows <= 0)
        return nullptr;
    // Rounds down to whole tiles, but to one at least: 30 columns give 90 pixels for a target of
    // 100, and 30 for a target of 20.
    const int width = columns * std::max(1, target.cx / columns);
    const int height = rows * std::max(1, target.cy / rows);
    bool ok = false;
    auto image = std::make_unique<CImage>(width, height, &ok);
    if (!ok)
        return nullptr;
    image->SetTypeCode(format);
    std::set<std::pair<int, int>> cells;
    for (const CPoint& cell : m_cells)
        cells.emplace(cell.x, cell.y);
    const int m = doubled ? 2 : 1;
    // Clips, because doubling runs past the right and bottom edges and row - 1 is -1 on the last
    // pass of y.
    const auto paint = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            image->SetPixelColor(static_cast<int>(x), static_cast<int>(y), color);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (cells.count({x % columns, y % rows}) == 0)
                continue;
            // Rows are counted from the bottom: at height 90, y = 0 lands on row 89, or on 178
            // when doubled, which is clipped.
            const int64_t row = static_cast<int64_t>(height - 1 - y) * m;
            for (int64_t dx = 0; dx < m; ++dx) {
                paint(static_cast<int64_t>(x) * m + dx, row);
                paint(static_cast<int64_t>(x) * m + dx, row - 1);
            }
        }
    }
    return image;
}

std::unique_ptr<CImage> CPatternMask::RenderImageSized(const CSize& target, bool doubled, COLORREF color,
                                                       int format) const {
    std::unique_ptr<CImage> image = RenderImage(target, doubled, color, format);
    if (image && (image->GetWidth() != target.cx || image->GetHeight() != target.cy)) {
        // A failed scaling returns null rather than the unscaled picture.
        std::unique_ptr<CImage> scaled = image->CreateScaledCopy(target.cx, target.cy);
        if (scaled)
            scaled->SetTypeCode(format);
        return scaled;
    }
    return image;
}
