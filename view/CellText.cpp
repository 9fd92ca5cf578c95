/*
 * Draws short texts and symbols centred in a cell, and hands out symbol fonts sized to the cell.
 * Both drawing functions open a scope object that selects the font and text colours, draw, add the
 * frame and let the scope restore the device context on return. The font container works apart
 * from them: it derives a height from cell, colour and divisor and reuses the font already made
 * for that height.
 */
#include "view/CellText.h"

#include "design/Pattern.h"
#include "foundation/LogFont.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "platform/dc/DC.h"
#include "view/BeadShading.h"

#include <algorithm>
#include <cmath>

namespace {
// The cell font selected with transparent text in the style's colour, and everything put back afterwards.
class CCellTextScope {
public:
    CCellTextScope(CDC* dc, const CRect& cell, const CCellTextStyle& style) : m_dc(dc) {
        // Whole-number arithmetic: a cell 25 high at 70 percent gives 17.
        CLogFont lf("Arial", cell.Height() * style.m_heightPercent / 100);
        lf.SetBold(true);
        // On failure nothing has been selected yet, so the destructor must leave the context
        // alone; m_ok tells it so.
        if (!m_font.CreateFontIndirect(&lf))
            return;
        m_oldFont = dc->SelectObject(&m_font);
        m_oldMode = dc->SetBkMode(TRANSPARENT);
        m_oldColor = dc->SetTextColor(style.m_color);
        m_ok = true;
    }
    ~CCellTextScope() {
        if (!m_ok)
            return;
        m_dc->SetTextColor(m_oldColor);
        m_dc->SetBkMode(m_oldMode);
        // The old font goes back here, before m_font is destroyed as a member, so the context is
        // not left with a deleted font.
        m_dc->SelectObject(m_oldFont);
    }
    bool IsOk() const { return m_ok; }

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_oldFont = nullptr;
    int m_oldMode = 0;
    COLORREF m_oldColor = 0;
    bool m_ok = false;
};

void DrawCellFrame(CDC* dc, const CRect& cell, const CCellTextStyle& style) {
    const CBeadShadeParams frame(style.m_color, style.m_frameWidth, 1, -1);
    switch (style.m_frameShape) {
    case 0:
        frame.DrawRectContour(dc, cell);
        break;
    case 1:
        frame.DrawEllipseContour(dc, cell);
        break;
    case 2:
        frame.DrawHexagonContour(dc, cell);
        break;
    default:
        break;
    }
}

CString OneCharacter(char c) {
    return c == 0 ? CString() : CString(1, c);
}
} // namespace

int GrownCellTextPercent(int percent, int heightBefore, int heightAfter) {
    // A cell that did not grow keeps its percentage, and a height of zero never reaches the
    // division. A cell growing from 20 to 30 turns 90 percent into 60, which is 18 pixels both
    // times.
    if (heightAfter <= 0 || heightBefore >= heightAfter)
        return percent;
    return static_cast<int>(std::lround(static_cast<double>(percent) * heightBefore / heightAfter));
}

void DrawCellText(CDC* dc, const CRect& cell, const CString& text, const CCellTextStyle& style) {
    CCellTextScope scope(dc, cell, style);
    if (!scope.IsOk())
        return;
    const CPoint c = cell.CenterPoint();
    const CSize extent = dc->GetTextExtent(text);
    dc->TextOut(c.x - extent.cx / 2, c.y - extent.cy / 2, text);
    DrawCellFrame(dc, cell, style);
}

void DrawCellSymbol(CDC* dc, const CRect& cell, char symbol, char suffix, const CCellTextStyle& style) {
    CCellTextScope scope(dc, cell, style);
    if (!scope.IsOk())
        return;
    const CPoint c = cell.CenterPoint();
    const CString first = OneCharacter(symbol), second = OneCharacter(suffix);
    const CSize e1 = dc->GetTextExtent(first), e2 = dc->GetTextExtent(second);
    const int total = e1.cx + e2.cx;
    dc->TextOut(c.x - total / 2, c.y - e1.cy / 2, first);
    // With widths 10 and 6 the pair starts 8 left of the centre and the suffix 2 right of it.
    // Taking off a third of the height instead of half lowers the suffix: at height 18 it starts 6
    // above the centre, not 9.
    dc->TextOut(c.x + e1.cx - total / 2, c.y - e2.cy / 3, second);
    DrawCellFrame(dc, cell, style);
}

// ---- CFontContainer

CFontContainer::CFontContainer(const CSymbolSet& symbols, const CColorSet* palette, const CRect& cell)
    : m_palette(palette), m_cellSize(std::min(cell.Width(), cell.Height())) {
    symbols.GetLogFont(m_template);
}

CFontContainer::~CFontContainer() = default;

int CFontContainer::GetFontKey(int colorIndex, int divisor) const {
    // Full size applies when there is no palette, no colour index or no such colour.
    int percent = 100;
    if (m_palette != nullptr && colorIndex >= 0)
        if (const CPaletteColor* color = m_palette->GetColor(colorIndex))
            percent = color->m_symbolSize;
    // A cell side of 30 at 80 percent gives 24, and a divisor of 2 makes it 12. Divisors below 1
    // count as 1.
    return (m_cellSize * percent / 100) / std::max(divisor, 1);
}

CFont* CFontContainer::GetFont(int colorIndex, int divisor) {
    const int height = GetFontKey(colorIndex, divisor);
    // Colours that come to the same height share one font. The container owns it, so the pointer
    // must not outlive the container.
    if (auto it = m_fonts.find(height); it != m_fonts.end())
        return it->second.get();
    auto font = std::make_unique<CFont>();
    LOGFONT lf = m_template;
    lf.lfHeight = height;
    // A failure is not remembered; the next request for this height tries again.
    if (!font->CreateFontIndirect(&lf))
        return nullptr;
    return m_fonts.emplace(height, std::move(font)).first->second.get();
}
