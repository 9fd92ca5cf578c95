/*
 * Paints the normal row first and then a bead-shape icon over the right end of its first column.
 * LoadBeadIcons fills the image list and m_imageOf, which turns a row's shape number into an image
 * index; DrawItem looks the shape up there, and GetFirstColumnMarks keeps the text clear of the
 * icon.
 */
#include "panels/ui/ColorListCtrlEx.h"

#include "controls/ResourceIcons.h"
#include "palette/PaletteColor.h"
#include "panels/ColorListPainting.h"
#include "platform/dc/DC.h"

CColorListCtrlEx::CColorListCtrlEx(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                                   const CString& valueName, bool keepSelection, int listKind)
    : CMultiColorList(parent, controlId, size, valueName, keepSelection, listKind) {
    // The base constructor takes no position, so a given one is applied afterwards.
    if (pos != wxDefaultPosition)
        Move(pos);
    SetPaintOverColumns(false);
}

void CColorListCtrlEx::LoadBeadIcons() {
    m_beadIcons.DeleteImageList();
    m_beadIcons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 24, 2);
    m_imageOf.assign(kBeadEffectIconCount, -1);
    for (int effect = 0; effect < kBeadEffectIconCount; ++effect) {
        // An effect whose icon the library lacks shows none.
        HICON icon = LoadIconResource(GetBeadEffectIconId(effect), 16);
        if (icon == nullptr)
            continue;
        m_imageOf[static_cast<size_t>(effect)] = m_beadIcons.Add(icon);
        DestroyIcon(icon);
    }
    Invalidate();
}

void CColorListCtrlEx::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    CMultiColorList::DrawItem(dc, rect, item, state);
    const CPaletteColor* row = GetModel().GetItemEntry(item);
    if (row == nullptr || IsListLayout() || GetColumnCount() == 0)
        return;
    const int shape = row->m_beadShape;
    // Until LoadBeadIcons has run m_imageOf is empty, so no shape has an icon to draw.
    if (shape >= static_cast<int>(m_imageOf.size()) || m_imageOf[static_cast<size_t>(shape)] < 0)
        return;
    const CRect square = GetBeadIconRect(rect, GetColumnWidth(0));
    m_beadIcons.Draw(dc, m_imageOf[static_cast<size_t>(shape)], CPoint(square.left, square.top), ILD_NORMAL);
}

// A row 16 pixels high keeps 18 free at the right.
CColorListCtrl::CFirstColumnMarks CColorListCtrlEx::GetFirstColumnMarks(const CRect& row) const {
    // The icon's square at the column's right end, and a gap before it.
    return {0, row.Height() + 2};
}
