/*
 * Paints one palette tile in layers: colour fill, optional swatch, texts, edge, then the selection
 * marks. The texts are formatted and measured first, from the right edge leftwards, and then drawn
 * at the places found. Everything drawn is clipped to the tile, and the device context's state is
 * saved at the start and restored at the end.
 */
#include "panels/ColorTilePainting.h"

#include "foundation/ContrastColors.h"
#include "palette/ColorCellText.h"
#include "palette/PaletteColor.h"
#include "panels/ColorListBoxParam.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"

int GetTileWidth(int storedWidth, int clientWidth) {
    // A stored width of 200 becomes 120 in a client 120 wide, but stays 200 in a client of 16 or
    // less.
    return clientWidth > 16 && clientWidth < storedWidth ? clientWidth : storedWidth;
}

std::vector<CTileText> LayoutTileTexts(CDC* dc, const CRect& tile, const CPaletteColor& row,
                                       const std::vector<int32_t>& columns) {
    std::vector<CTileText> texts;
    // The first column ends up rightmost. With right at 100, a text 20 wide and 12 high spans 75
    // to 95, and the next one ends at 63. Extents depend on the font selected in dc, so it must be
    // the one used for drawing.
    int x = tile.right - 5;
    for (int32_t id : columns) {
        CTileText t;
        t.text = FormatColorCell(row, id);
        const CSize size = dc->GetTextExtent(t.text);
        x -= size.cx;
        const int top = tile.top + (tile.Height() - size.cy) / 2;
        t.rect = CRect(x, top, x + size.cx, top + size.cy);
        texts.push_back(t);
        x -= size.cy;
    }
    return texts;
}

bool DrawColorTile(CDC* dc, const CRect& tile, const CPaletteColor& row, const CColorListBoxParam& params,
                   bool selected, int swatchWidth, CFont* normalFont, CFont* markedFont, CImageList* swatches,
                   int swatch) {
    // Restoring this state undoes the clip, font, text colour and background mode together, which
    // is why the font is never selected back by hand.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&tile);
    dc->FillSolidRect(&tile, row.GetColorRef());
    if (params.m_showIcon && swatches != nullptr && swatch >= 0 &&
        swatches->Draw(dc, swatch, CPoint(tile.left + 1, tile.top), ILD_NORMAL)) {
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(swatches->GetSafeHandle(), &cx, &cy))
            swatchWidth = cx;
    }
    CFont* font = selected ? markedFont : normalFont;
    if (font)
        dc->SelectObject(font);
    CRect textArea = tile;
    if (params.m_showIcon && swatchWidth > 0)
        textArea.left += swatchWidth + 2;
    dc->SetBkMode(TRANSPARENT);
    const COLORREF textColor = GetBlackOrWhiteTextColor(row.GetColorRef());
    dc->SetTextColor(textColor);
    if (params.m_showText) {
        for (const CTileText& t : LayoutTileTexts(dc, textArea, row, params.m_textColumns)) {
            CRect clip = t.rect;
            dc->DrawText(t.text, &clip, DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // Swapping the light and dark edges makes a selected tile look pressed in.
    dc->Draw3dRect(&tile, selected ? kTileDarkEdge : kTileLightEdge, selected ? kTileLightEdge : kTileDarkEdge);
    if (selected) {
        if (params.m_markCrosshair) {
            CPen pen(PS_SOLID, 2, textColor);
            CPen* old = dc->SelectObject(&pen);
            const CPoint middle = tile.CenterPoint();
            dc->MoveTo(middle.x, tile.top);
            dc->LineTo(middle.x, tile.bottom);
            dc->MoveTo(tile.left, middle.y);
            dc->LineTo(tile.right, middle.y);
            // The pen must leave the device context before it is destroyed at the end of this
            // block.
            dc->SelectObject(old);
        }
        if (params.m_markDottedContour) {
            CRect focus(tile.left + 2, tile.top + 1, tile.right - 2, tile.bottom);
            dc->DrawFocusRect(&focus);
            focus.DeflateRect(1, 1);
            // Focus rectangles are drawn by XOR, so the second is shrunk by a pixel to thicken the
            // frame; on the same rectangle it would erase the first.
            dc->DrawFocusRect(&focus);
        }
    }
    dc->RestoreDC(saved);
    return selected;
}
