#pragma once
// Short texts and symbols centred in a cell with an optional frame, and the per-pass cache of symbol fonts whose
// size follows the cell and each colour's symbol size.

#include "platform/WinTypes.h"

#include <map>
#include <memory>

class CDC;
class CFont;
class CColorSet;
class CSymbolSet;
class CPattern;

class CCellTextStyle {
public:
    CCellTextStyle() = default;
    // From a number style (colour, frame shape, frame width); the height percentage stays.
    void Assign(COLORREF color, BYTE frameShape, BYTE frameWidth) {
        m_color = color;
        m_frameShape = frameShape;
        m_frameWidth = frameWidth;
    }

    COLORREF m_color = 0;
    int m_heightPercent = 100; // of the cell height
    BYTE m_frameShape = 0;     // 0 rectangle, 1 ellipse, 2 hexagon, any other no frame
    int m_frameWidth = 1;
};

// The share of a grown cell's height that keeps a text as high as `percent` of the cell before it grew: a mark
// grown to stand off the beads it marks keeps the size of the others.
int GrownCellTextPercent(int percent, int heightBefore, int heightAfter);

// The text in bold "Arial" at the style's share of the cell height, centred, then the frame. Nothing is drawn
// when the font cannot be made.
void DrawCellText(CDC* dc, const CRect& cell, const CString& text, const CCellTextStyle& style);
// A symbol followed by a one-character suffix (0 for none) set a sixth of its height lower.
void DrawCellSymbol(CDC* dc, const CRect& cell, char symbol, char suffix, const CCellTextStyle& style);

// The symbol fonts of one rendering pass, one per height: the cell's smaller side times the colour's symbol
// size, divided by the side of the bead's sub-cell grid.
class CFontContainer {
public:
    // The symbol set gives the face.
    CFontContainer(const CSymbolSet& symbols, const CColorSet* palette, const CRect& cell);
    virtual ~CFontContainer();
    CFontContainer(const CFontContainer&) = delete;
    CFontContainer& operator=(const CFontContainer&) = delete;

    // Null when the font cannot be made.
    CFont* GetFont(int colorIndex, int divisor);
    // The font's height, which tells two fonts apart.
    int GetFontKey(int colorIndex, int divisor) const;
    size_t GetFontCount() const { return m_fonts.size(); }

private:
    std::map<int, std::unique_ptr<CFont>> m_fonts;
    LOGFONT m_template{};
    const CColorSet* m_palette = nullptr;
    int m_cellSize = 0;
};
