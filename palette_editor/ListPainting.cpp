/*
 * Supplies the drawing helpers of the report lists. CVisibleRowWalker yields the rows in view, and
 * the two cell functions turn each of them into a rectangle and a colour for the caller's fill
 * function, so no painting of cells happens here. CColorIconCache makes swatch images on demand,
 * and CStorePositionListCtrl brings selection and scrolling back at the end of its scope.
 */
#include "palette_editor/ListPainting.h"

#include "palette_editor/AboutRules.h"
#include "platform/dc/GdiObjects.h"

namespace tintarium {

namespace {

bool Contains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

CColorIconCache::CColorIconCache(int width, int height) : m_width(width), m_height(height) {
    Create(width, height, ILC_COLOR24, 64, 64);
}

int CColorIconCache::GetImageIndex(COLORREF color) {
    const auto it = m_map.find(color);
    if (it != m_map.end())
        return it->second;
    const int index = AddSwatch(color);
    // A result of -1 is remembered too, so a swatch that failed is not tried again at every paint.
    m_map.emplace(color, index);
    return index;
}

int CColorIconCache::AddSwatch(COLORREF color) {
    if (color == static_cast<COLORREF>(-1))
        return -1;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(m_width, m_height, 1, 32, nullptr))
        return -1;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return -1;
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, m_width, m_height, color);
    // The bitmap must be out of the device context before Add, since an image list cannot take a
    // bitmap that is still selected into one.
    dc.SelectObject(old);
    return Add(&bitmap, RGB(1, 1, 1));
}

CVisibleRowWalker::CVisibleRowWalker(const IReportRows& rows)
    : m_rows(rows), m_client(rows.GetClientRect()), m_current(rows.GetTopIndex() - 1) {}

int CVisibleRowWalker::Next() {
    while (++m_current < m_rows.GetItemCount()) {
        const RECT r = m_rows.GetItemRect(m_current);
        // The right and bottom edges of a RECT lie outside it, so the last pixel inside is at
        // right - 1 and bottom - 1.
        if (Contains(m_client, r.left, r.top) || Contains(m_client, r.right - 1, r.top) ||
            Contains(m_client, r.right - 1, r.bottom - 1) || Contains(m_client, r.left, r.bottom - 1))
            return m_current;
    }
    return -1;
}

CStorePositionListCtrl::CStorePositionListCtrl(IReportRows& rows)
    : m_rows(rows), m_top(rows.GetTopIndex()), m_selected(rows.GetSelectedItem()) {}

CStorePositionListCtrl::~CStorePositionListCtrl() {
    const int count = m_rows.GetItemCount();
    if (m_selected >= 0 && m_selected < count) {
        // The selection is restored first because showing it may scroll the list; the top row then
        // has the last word on the scroll position.
        m_rows.EnsureVisible(m_selected);
        m_rows.SelectItem(m_selected);
    }
    if (m_top >= 0 && m_top < count) {
        m_rows.EnsureVisible(m_top);
        // Showing the top row alone may leave it at the lower edge. With top row 40 and 20 rows a
        // page, showing row 59 as well pulls row 40 up to the first place.
        m_rows.EnsureVisible(std::min(m_top + m_rows.GetCountPerPage() - 1, count - 1));
    }
}

void ForEachSwatchCell(const CColorListModel& list, const IReportRows& rows, int scrollX,
                       const std::function<void(const RECT& cell, COLORREF color)>& fill) {
    int left = 0, right = 0;
    if (!list.GetColumnExtent(list.GetSwatchColumnPosition(), left, right))
        return;
    CVisibleRowWalker walker(rows);
    for (int item = walker.Next(); item >= 0; item = walker.Next()) {
        const CPaletteColor* row = list.GetItemEntry(item);
        if (!row)
            continue;
        const RECT r = rows.GetItemRect(item);
        fill(RECT{left - scrollX, r.top, right - scrollX, r.bottom - 1}, row->GetColorRef());
    }
}

void CLayoutList::ForEachColorCell(const std::vector<int>& columnWidths, const IReportRows& rows, int scrollX,
                                   const std::function<std::optional<COLORREF>(int item)>& itemColor,
                                   const std::function<void(const RECT& cell, COLORREF color)>& fill) {
    if (columnWidths.size() < 4)
        return;
    // Widths of 30, 100, 60 and 40 with a scroll of 50 give a cell from 190 - 50 = 140 to 180.
    const int left = columnWidths[0] + columnWidths[1] + columnWidths[2];
    CVisibleRowWalker walker(rows);
    for (int item = walker.Next(); item >= 0; item = walker.Next()) {
        const std::optional<COLORREF> color = itemColor(item);
        if (!color)
            continue;
        const RECT r = rows.GetItemRect(item);
        fill(RECT{left - scrollX, r.top, left - scrollX + columnWidths[3], r.bottom}, *color);
    }
}

void DrawAboutSpirals(CDC& dc, int width, int height) {
    CSpiralSurface surface;
    surface.width = width;
    surface.height = height;
    // Both functions hold the device context by reference, so the surface must not outlive this
    // call.
    surface.get = [&](int x, int y) { return dc.GetPixel(x, y); };
    surface.set = [&](int x, int y, COLORREF c) { dc.SetPixelV(x, y, c); };
    DrawAboutSpirals(surface);
}

} // namespace tintarium
