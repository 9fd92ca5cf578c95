/*
 * Computes row states, rectangles and colours and paints them into the caller's CDC, keeping
 * nothing between calls. For a tall row, GetHighRowState gives the state that DrawHighRow turns
 * into colours, and the text is split once the row's font is selected. The tall and menu-like rows
 * save and restore the DC around their changes. The file names are cut by string work alone.
 */
#include "controls/ListPainting.h"

#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>

namespace {

// Indexed by the state from GetHighRowState, in step with kHighText. A COLORREF keeps blue in its
// high byte, so 0x00C00000 is a dark blue.
constexpr COLORREF kHighBack[3] = {0x00FFFFFF, 0x00CACACA, 0x00C00000};
constexpr COLORREF kHighText[3] = {0x00000000, 0x00343434, 0x00FFFFFF};
constexpr COLORREF kMenuSelected = 0x00C0A0A0;
constexpr COLORREF kPaletteRowBack = RGB(192, 192, 192);
constexpr size_t kMaxFileName = 259;

// Draws the line at (x, y), clipped to the band.
void DrawClippedLine(CDC* dc, int x, int y, const CRect& band, const CString& line) {
    if (line.empty())
        return;
    dc->ExtTextOut(x, y, ETO_CLIPPED, &band, line);
}

} // namespace

CTwoLines SplitTextInTwoLines(CDC* dc, const CString& text, int width) {
    size_t length = text.size();
    // Drops one character at a time from the end and measures again: ten characters of 8 pixels in
    // a width of 50 stop at six (48), and the other four become the second line.
    while (length > 0 && dc->GetTextExtent(text.data(), static_cast<int>(length)).cx > width)
        --length;
    return {text.substr(0, length), text.substr(length)};
}

int GetHighRowState(bool selected, bool listHasFocus) {
    if (!selected)
        return 0;
    return listHasFocus ? 2 : 1;
}

void DrawHighRow(CDC* dc, const CRect& row, const CString& text, int state, CFont* font) {
    // Keeps the index inside the two colour tables; an unknown state paints as not selected.
    if (state < 0 || state > 2)
        state = 0;
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&row, kHighBack[state]);
    if (font)
        dc->SelectObject(font);
    dc->SetTextColor(kHighText[state]);
    dc->SetBkMode(TRANSPARENT);
    const CTwoLines lines = SplitTextInTwoLines(dc, text, row.Width());
    const int lineHeight = dc->GetTextExtent(text.empty() ? CString(" ") : text).cy;
    // One line is centred, two share the spare height as three gaps. In a 40 pixel row with 14
    // pixel lines, one line starts at 13, two start at 4 and 22.
    const int gap = lines.second.empty() ? (row.Height() - lineHeight) / 2 : (row.Height() - 2 * lineHeight) / 3;
    const int firstTop = row.top + gap;
    DrawClippedLine(dc, row.left + 1, firstTop, CRect(row.left, firstTop, row.right, firstTop + lineHeight),
                    lines.first);
    const int secondTop = row.bottom - gap - lineHeight;
    DrawClippedLine(dc, row.left + 1, secondTop, CRect(row.left, secondTop, row.right, secondTop + lineHeight),
                    lines.second);
    dc->RestoreDC(saved);
}

void DrawMenuRow(CDC* dc, const CRect& row, const CString& text, bool selected, CFont* font) {
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&row, selected ? kMenuSelected : GetSysColor(COLOR_BTNFACE));
    dc->SetTextColor(selected ? 0x00FFFFFF : 0x00000000);
    if (font)
        dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    dc->ExtTextOut(row.left, row.top, ETO_CLIPPED, &row, text);
    if (selected) {
        CBrush black;
        black.CreateSolidBrush(0);
        dc->FrameRect(&row, &black);
    }
    dc->RestoreDC(saved);
}

bool MenuHoverSelects(int rowUnderMouse, int selectedRow) {
    // A negative row means that no row is under the mouse, and the selection stays.
    return rowUnderMouse >= 0 && rowUnderMouse != selectedRow;
}

void DrawPaletteRow(CDC* dc, const CRect& row, int column0Width, COLORREF color) {
    dc->FillSolidRect(&row, kPaletteRowBack);
    dc->FillSolidRect(row.left, row.top, column0Width - 1, row.Height() - 1, color);
}

CRect GetFontRowBoxRect(const CRect& rowBounds, int width0, int width1, int width2, int width3) {
    CRect box = rowBounds;
    box.left += width0 + width1 + width2;
    // With widths 100, 80, 60 and 40 in a row from 0 to 300 the box runs from 240 to 280. If the
    // first three columns end past the row, right equals left and the box is empty.
    box.right = std::max(box.left, std::min(rowBounds.right, box.left + width3));
    box.top += 1;
    box.bottom -= 1;
    return box;
}

void DrawFontRowBox(CDC* dc, const CRect& box, bool crossed, COLORREF color) {
    if (!crossed) {
        dc->FillSolidRect(&box, color);
        return;
    }
    dc->FillSolidRect(&box, kCrossedBoxFill);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kCrossedBoxLines);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.right, box.bottom);
    dc->MoveTo(box.right, box.top);
    dc->LineTo(box.left, box.bottom);
    // The pen is local, so it has to leave the DC before it is destroyed.
    dc->SelectObject(old);
}

std::vector<CString> GetFileListNames(const std::vector<CString>& paths) {
    std::vector<CString> names;
    names.reserve(paths.size());
    for (const CString& path : paths) {
        const size_t slash = path.find_last_of("/\\");
        CString name = slash == CString::npos ? path : path.substr(slash + 1);
        // Searched after the folder is cut off, so a dot in a folder name does not count. Only the
        // last extension goes: "a.b.txt" gives "a.b".
        const size_t dot = name.find_last_of('.');
        if (dot != CString::npos)
            name.erase(dot);
        if (name.size() > kMaxFileName)
            name.resize(kMaxFileName);
        // Empty names are added too, so names[i] belongs to paths[i].
        names.push_back(std::move(name));
    }
    return names;
}
