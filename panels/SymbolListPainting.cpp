/*
 * Paints the items of the symbol lists and the texts of a used-symbols row, and works out which
 * cell an item takes in a list that fills column by column. The painters keep no state: the DC,
 * rectangle, selection and fonts come from the caller, and symbols go through one helper that
 * leaves the DC as it was. The layout methods build on the number of rows per column, so item
 * rectangles, hit tests and scrolling agree on an item's place.
 */
#include "panels/SymbolListPainting.h"

#include "foundation/Texts.h"
#include "palette/PaletteColor.h"
#include "platform/dc/DC.h"

#include <algorithm>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Draws the symbol with the font, keeping the DC's own settings.
void DrawSymbol(CDC* dc, int x, int y, int code, COLORREF text, int bkMode, COLORREF back, CFont* font) {
    // The font, colours and background mode all go back with RestoreDC. Without it the caller's
    // later text would come out in the symbol font, and the font would stay selected in the DC.
    const int saved = dc->SaveDC();
    dc->SelectObject(font);
    dc->SetTextColor(text);
    dc->SetBkMode(bkMode);
    dc->SetBkColor(back);
    dc->TextOut(x, y, GetSymbolCharText(code));
    dc->RestoreDC(saved);
}

} // namespace

CString GetSymbolCharText(int code) {
    // Only the low byte counts: 321 (0x141) gives the character 65, and 256 gives 0 and so an
    // empty string.
    code &= 0xFF;
    return code == 0 ? CString() : CString(1, static_cast<char>(code));
}

void DrawAllSymbolItem(CDC* dc, const CRect& rect, ULONG_PTR data, bool selected, CFont* font) {
    if (font == nullptr)
        return;
    // One number carries both code and state: 65 is free symbol 65, 321 is the same symbol in use
    // (321 - 256 = 65). Selection is tested before use when the background is chosen.
    const bool used = data > 255;
    const int code = static_cast<int>(used ? data - 256 : data);
    dc->FillSolidRect(&rect, selected ? kSymbolSelectedBack : used ? kSymbolUsedBack : kSymbolFreeBack);
    DrawSymbol(dc, rect.left, rect.top, code, kWhite, TRANSPARENT, kWhite, font);
}

void DrawFreeSymbolItem(CDC* dc, const CRect& rect, int code, bool selected, CFont* font) {
    if (font == nullptr)
        return;
    // There is no fill here. OPAQUE paints the background behind the character alone, so the rest
    // of the rectangle keeps what it had.
    DrawSymbol(dc, rect.left, rect.top, code, selected ? kWhite : kBlack, OPAQUE,
               selected ? kSymbolSelectedBack : kWhite, font);
}

void DrawSymbolListItem(CDC* dc, const CRect& rect, int code, bool selected, CFont* font) {
    if (font == nullptr)
        return;
    const COLORREF back = selected ? kSymbolSelectedBack : kWhite;
    dc->FillSolidRect(&rect, back);
    DrawSymbol(dc, rect.left + 2, rect.top, code, selected ? kWhite : kBlack, OPAQUE, back, font);
}

void DrawUsedSymbolTexts(CDC* dc, const CRect& row, const CPaletteColor& color, bool selectedFocused, CFont* symbolFont,
                         CFont* textFont, int width0, int width1) {
    if (symbolFont == nullptr)
        return;
    const COLORREF text = selectedFocused ? kWhite : kBlack;
    // Transparent, so the row's own background shows around the symbol. The helper restores the
    // DC, so the texts below need their own save and settings.
    DrawSymbol(dc, row.left + kUsedSymbolIndent, row.top, color.m_symbolCode, text, TRANSPARENT, kWhite, symbolFont);
    const int saved = dc->SaveDC();
    // A null text font is allowed: the texts then use the font already in the DC.
    if (textFont != nullptr)
        dc->SelectObject(textFont);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    const int codeX = row.left + width0 + 1;
    // With row.left 0 and widths 60 and 50, the code runs from 61 to 109 and the count starts at
    // 112. DT_NOPREFIX draws an ampersand in a code as itself.
    CRect code(codeX, row.top + 2, row.left + width0 + width1 - 1, row.bottom);
    dc->DrawText(color.m_mfgCode, &code, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    CRect count(codeX + width1 + 1, row.top + 2, row.right, row.bottom);
    dc->DrawText(FormatString("%u", static_cast<unsigned>(color.m_count)), &count,
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

void DrawInsertionMarker(CDC* dc, const CRect& item) {
    const CRect bar(item.left, item.top, item.right, item.top + 2);
    dc->InvertRect(&bar);
}

int CMultiColumnLayout::GetRowsPerColumn() const {
    // Only whole rows count: height 100 with items of 18 gives 5. The result is at least 1 because
    // the other methods divide by it.
    return std::max(1, clientHeight / std::max(1, itemHeight));
}

int CMultiColumnLayout::GetColumnCount(int items) const {
    const int rows = GetRowsPerColumn();
    // Rounds up, so a part-filled last column counts: 11 items in 5 rows take 3 columns.
    return items <= 0 ? 0 : (items + rows - 1) / rows;
}

int CMultiColumnLayout::GetVisibleColumns() const {
    return std::max(1, clientWidth / std::max(1, columnWidth));
}

CRect CMultiColumnLayout::GetItemRect(int item) const {
    const int rows = GetRowsPerColumn();
    // Columns scrolled off to the left get a negative left edge. With 5 rows, firstColumn 1 and
    // the default sizes, item 12 is in column 2, row 2, at left 30, top 36.
    const int left = (item / rows - firstColumn) * columnWidth;
    const int top = (item % rows) * itemHeight;
    return CRect(left, top, left + columnWidth, top + itemHeight);
}

int CMultiColumnLayout::ItemFromPoint(const CPoint& point, int items) const {
    if (point.x < 0 || point.y < 0 || point.x >= clientWidth || point.y >= clientHeight || columnWidth <= 0)
        return -1;
    const int rows = GetRowsPerColumn();
    const int row = point.y / std::max(1, itemHeight);
    // The strip below the last whole row belongs to no item: with height 100 and items of 18, y 95
    // gives row 5 of rows 0 to 4. Without this check it would hit the top of the next column.
    if (row >= rows)
        return -1;
    const int item = (firstColumn + point.x / columnWidth) * rows + row;
    return item < items ? item : -1;
}

int CMultiColumnLayout::ScrollToShow(int item, int items) const {
    if (item < 0 || item >= items)
        return firstColumn;
    const int column = item / GetRowsPerColumn();
    const int visible = GetVisibleColumns();
    if (column < firstColumn)
        return column;
    // Scrolls just far enough to make the item's column the last visible one: column 4 with 3
    // visible columns gives first column 2.
    if (column >= firstColumn + visible)
        return column - visible + 1;
    return firstColumn;
}

bool IsSymbolDropSwap(int source, int target, int count) {
    return source >= 0 && target >= 0 && source < count && target < count && target != source && target != source + 1;
}
