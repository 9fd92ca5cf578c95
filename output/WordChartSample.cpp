/*
 * Builds the sample line from the bracket, separator and count settings, then draws it in coloured
 * pieces. The drawing measures the whole line to centre it and then finds the pieces by searching
 * that text for the first comma or the letters A, B and C, so the builder's wording and the
 * drawing's searches must change together.
 */
#include "output/WordChartSample.h"

#include "design/PdfData.h"
#include "foundation/LogFont.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

namespace {

constexpr COLORREF kCodeColors[] = {RGB(192, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255)};

// Draws the piece at x in the colour and moves x past it.
void DrawPiece(CDC* dc, int& x, int y, const CString& piece, COLORREF color) {
    if (piece.empty())
        return;
    dc->SetTextColor(color);
    dc->TextOut(x, y, piece);
    x += dc->GetTextExtent(piece).cx;
}

} // namespace

CString BuildWordChartSampleLine(const CPdfData& s) {
    const CString co = GetOpenBracketText(s.cornerBrackets);
    const CString cc = GetCloseBracketText(s.cornerBrackets);
    const CString ko = GetOpenBracketText(s.codeBrackets);
    const CString kc = GetCloseBracketText(s.codeBrackets);
    const CString& sep = s.colorSeparator;
    CString line = co + "2" + ko + "A" + kc + cc + sep + " 1" + ko + "B" + kc + sep + " 1" + ko + "C" + kc;
    // The search starts at 1 because index 0 holds a bracket or the count 2; "(2A),  1B,  1C"
    // becomes "(2A),  B,  C".
    if (s.skipSingleCount != 0)
        for (size_t p = line.find('1', 1); p != CString::npos; p = line.find('1', 1))
            line.erase(p, 1);
    return line;
}

void DrawWordChartSample(CDC* dc, const CRect& rect, const CPdfData& s) {
    const int style = s.GetSymbolStyle();
    CLogFont logFont("Arial", 20);
    logFont.lfWeight = 700;
    CFont font;
    // Leaves before anything is selected, so the context needs no restoring here.
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
    const CString line = BuildWordChartSampleLine(s);
    const CSize size = dc->GetTextExtent(line);
    int x = rect.left + (rect.Width() - size.cx) / 2;
    const int y = rect.top + (rect.Height() - size.cy) / 2;
    if (style == 1) {
        const size_t comma = line.find(',');
        if (comma != CString::npos) {
            DrawPiece(dc, x, y, line.substr(0, comma + 1), kCodeColors[0]);
            DrawPiece(dc, x, y, line.substr(comma + 1), RGB(0, 0, 0));
        }
    } else {
        size_t from = 0;
        const char codes[] = {'A', 'B', 'C'};
        for (int i = 0; i < 3; ++i) {
            // Searching from the last code's end keeps the letters in order; the brackets, counts
            // and separators between them are drawn black.
            const size_t at = line.find(codes[i], from);
            if (at == CString::npos)
                break;
            DrawPiece(dc, x, y, line.substr(from, at - from), RGB(0, 0, 0));
            DrawPiece(dc, x, y, line.substr(at, 1), style == 2 ? kCodeColors[i] : RGB(0, 0, 0));
            from = at + 1;
        }
        DrawPiece(dc, x, y, line.substr(from), RGB(0, 0, 0));
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    // The local font must be out of the context before it is destroyed at the function's end.
    dc->SelectObject(oldFont);
}
