/*
 * Paints a bead by its sub-cells. PaintBeadCell and DrawBeadItems give each sub-cell its share of
 * the bead's rectangle and call PaintSubCell, which turns the DC, draws the effect, adds the
 * import mark and, where the pass asks for it, the symbol. The context's m_rect is the shared
 * state: it is narrowed and moved on the way down, and each level puts back what it found.
 * CPartSymbols supplies fonts and text sizes and has to be prepared before its colour fonts can be
 * used.
 */
#include "view/BeadPainting.h"

#include "design/Pattern.h"
#include "design/PictureImport.h"
#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/CellText.h"
#include "view/RoundBeadPainters.h"

#include <cmath>

namespace {

// The palette entry of a colour index the part's palette holds; null for any other index.
const CPaletteColor* GetPaletteEntry(const CBeadPaintContext& context, int colorIndex) {
    const CColorSet* palette = context.m_pPalette;
    // Palette and index are checked here once, so callers need only test for null and then draw
    // nothing.
    if (palette == nullptr || colorIndex < 0 || colorIndex >= palette->GetColorCount()) {
        return nullptr;
    }
    return palette->GetColor(colorIndex);
}

// The bead's rotation about the rectangle's centre for as long as it lives; the context's rectangle is moved so
// that its centre is the origin. An unturned bead is painted where it is, which gives the same pixels.
class CBeadRotation {
public:
    CBeadRotation(CBeadPaintContext& context) : m_context(context), m_rect(context.m_rect) {
        const float angle = context.m_cell.m_angle;
        // An angle that is infinite or not a number counts as unturned, so it never reaches the
        // matrix.
        if (angle == 0.0f || !std::isfinite(angle)) {
            return;
        }
        CDC* dc = context.m_pDC;
        const CPoint centre(RoundToInt((m_rect.left + m_rect.right) / 2.0),
                            RoundToInt((m_rect.top + m_rect.bottom) / 2.0));
        // A world transform is accepted only in advanced graphics mode, so the mode is switched
        // first.
        m_oldMode = dc->SetGraphicsMode(GM_ADVANCED);
        XFORM xf{};
        // Turns about the origin, then moves the origin to the centre. With an angle of a quarter
        // turn the point (10, 0) lands 10 below the centre, so with y growing downwards positive
        // angles turn clockwise.
        xf.eM11 = std::cos(angle);
        xf.eM12 = std::sin(angle);
        xf.eM21 = -std::sin(angle);
        xf.eM22 = std::cos(angle);
        xf.eDx = static_cast<float>(centre.x);
        xf.eDy = static_cast<float>(centre.y);
        dc->SetWorldTransform(&xf);
        // The painters now draw around the origin: a rectangle from 10 to 30 across has its centre
        // at 20 and becomes -10 to 10.
        context.m_rect.OffsetRect(-centre.x, -centre.y);
        m_turned = true;
    }
    ~CBeadRotation() {
        if (m_turned) {
            CDC* dc = m_context.m_pDC;
            // The identity has to come before the old mode, because the DC refuses to leave
            // advanced mode while another transform is set.
            dc->ModifyWorldTransform(nullptr, MWT_IDENTITY);
            dc->SetGraphicsMode(m_oldMode);
        }
        m_context.m_rect = m_rect;
    }
    // A copy would undo the rotation a second time.
    CBeadRotation(const CBeadRotation&) = delete;
    CBeadRotation& operator=(const CBeadRotation&) = delete;

private:
    CBeadPaintContext& m_context;
    CRect m_rect;
    bool m_turned = false;
    int m_oldMode = 0;
};

// The picture import leaves its mark on the beads it sampled: an outline that stands out from the bead's colour,
// round over the round looks and square over the square ones; the other looks show none.
void DrawImportMark(CDC* dc, const CRect& rect, COLORREF color, int effect) {
    if (effect == 0 || effect == 1) {
        DrawContrastEllipseMark(dc, rect, color);
    } else if (effect == 2 || effect == 3) {
        DrawContrastFrameMark(dc, rect, color);
    }
}

} // namespace

CPartSymbols::CPartSymbols(const CDesignPart& part, int symbolSizePercent)
    : m_part(part), m_percent(symbolSizePercent) {}

CPartSymbols::~CPartSymbols() = default;

void CPartSymbols::Prepare(CDC* dc, const CRect& beadRect) {
    // Only the first call does anything, so the first bead's rectangle decides the font sizes for
    // the whole life of the object.
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    m_fonts = std::make_unique<CFontContainer>(m_part.m_symbolSet, &m_part.m_palette, beadRect);
    // The font stays selected when this returns, so m_symbolFont must not go away while the DC
    // uses it. If it cannot be made, the DC keeps the font it had.
    if (m_part.m_symbolSet.CreateSymbolFont(beadRect, m_symbolFont, m_percent)) {
        dc->SelectObject(&m_symbolFont);
    }
    dc->SetBkMode(TRANSPARENT);
}

CFont* CPartSymbols::GetColorFont(int colorIndex, int gridSide) {
    // Null until Prepare has run.
    return m_fonts ? m_fonts->GetFont(colorIndex, gridSide) : nullptr;
}

CSize CPartSymbols::GetExtent(CDC* dc, const CString& text) {
    const CFont* font = dc->GetCurrentFont();
    // The font is part of the key because the same text has another size in another font. Each
    // pair is measured once and then read from the map.
    const auto key = std::make_pair(font != nullptr ? font->GetSafeHandle() : nullptr, text);
    const auto found = m_extents.find(key);
    if (found != m_extents.end()) {
        return found->second;
    }
    const CSize extent = dc->GetTextExtent(text);
    m_extents.emplace(key, extent);
    return extent;
}

CRect GetSubCellGridRect(const CRect& bead, int n, int i) {
    if (n <= 1) {
        return bead;
    }
    // Each edge is rounded from the bead's own corner, not added up from rounded widths, so
    // neighbours share an edge and leave no gap. A bead 10 wide with n = 3 has edges at 0, 3, 7
    // and 10. Cells count row by row: i = 5 is column 2, row 1.
    const double w = static_cast<double>(bead.Width()) / n, h = static_cast<double>(bead.Height()) / n;
    const int column = i % n, row = i / n;
    return CRect(bead.left + RoundToInt(column * w), bead.top + RoundToInt(row * h),
                 bead.left + RoundToInt((column + 1) * w), bead.top + RoundToInt((row + 1) * h));
}

int ResolveSubCellEffect(int effect, BYTE effectByte) {
    if (effect != 38) {
        return effect;
    }
    // The stored byte is the effect plus one, leaving 0 for "by colour": 0 gives 37, 1 gives
    // effect 0 and 37 gives effect 36.
    return effectByte == 0 ? 37 : effectByte - 1;
}

void PaintBeadCell(CBeadPaintContext& context, int effect, CPartSymbols* symbols) {
    CDC* dc = context.m_pDC;
    const CRect beadRect = context.m_rect;
    const int side = context.m_cell.GetSubCellGridSize();
    // The loop may select a font for each colour; this one is put back at the end, so the next
    // bead starts with the same font.
    CFont* oldFont = dc->GetCurrentFont();
    const int count = context.m_cell.m_subCells.size();
    for (int i = 0; i < count; ++i) {
        const CBeadSubCell& sub = context.m_cell.m_subCells[i];
        context.m_rect = GetSubCellGridRect(beadRect, side, i);
        if (sub.m_shown != 0) {
            if (context.m_displayMode != 0 && symbols != nullptr) {
                if (CFont* font = symbols->GetColorFont(sub.m_colorIndex, side)) {
                    dc->SelectObject(font);
                }
            }
            PaintSubCell(context, sub.m_colorIndex, ResolveSubCellEffect(effect, sub.m_effect), symbols);
        } else {
            // Index -1 makes PaintSubCell draw the empty mark and return before it looks at the
            // effect.
            PaintSubCell(context, -1, effect, symbols);
        }
    }
    if (oldFont != nullptr) {
        dc->SelectObject(oldFont);
    }
    context.m_rect = beadRect;
}

void PaintSubCell(CBeadPaintContext& context, int colorIndex, int effect, CPartSymbols* symbols) {
    // Lives until the function returns by whichever way, so the empty mark, the bead, the import
    // mark and the symbol all use the same turned coordinates.
    CBeadRotation rotation(context);
    if (colorIndex < 0) {
        DrawEmptyCellMark(context.m_pDC, context.m_rect);
        return;
    }
    const CPaletteColor* entry = GetPaletteEntry(context, colorIndex);
    if (entry == nullptr) {
        return;
    }
    const COLORREF color = context.m_displayMode == 3 ? 0xFFFFFF : entry->GetColorRef();
    DrawBeadEffect(context, context.m_rect, color, effect, *entry);
    if (IsImportMarked(context.m_cell)) {
        // The mark goes by the look that was really drawn, so 37 is resolved here again;
        // DrawBeadEffect resolved only its own copy of the code.
        DrawImportMark(context.m_pDC, context.m_rect, color, effect == 37 ? entry->GetBeadShape() : effect);
    }
    // Drawn last so that the bead does not cover it. Symbols in the export style are not drawn
    // here.
    if (context.m_displayMode != 0 && context.m_symbolStyle != 1) {
        DrawUprightSymbol(context, colorIndex, symbols);
    }
}

void DrawUprightSymbol(CBeadPaintContext& context, int colorIndex, CPartSymbols* symbols, const COLORREF* forcedColor) {
    const CPaletteColor* entry = GetPaletteEntry(context, colorIndex);
    if (entry == nullptr) {
        return;
    }
    CDC* dc = context.m_pDC;
    const CString text = context.m_pPalette->GetSymbolText(colorIndex);
    // Black unless a colour is forced or the mode is 1 or 2; in mode 3 the symbol therefore stands
    // black on the white bead.
    COLORREF color = 0;
    if (forcedColor != nullptr) {
        color = *forcedColor;
    } else if (context.m_displayMode == 1 || context.m_displayMode == 2) {
        color = context.m_pPattern->GetSymbolColor(*entry);
    }
    const CSize extent = symbols != nullptr ? symbols->GetExtent(dc, text) : dc->GetTextExtent(text);
    const CRect& r = context.m_rect;
    const COLORREF oldColor = dc->SetTextColor(color);
    // Outside mode 3 this only reads the mode, so that the restore below changes nothing.
    const int oldMode = context.m_displayMode == 3 ? dc->SetBkMode(TRANSPARENT) : dc->GetBkMode();
    // Centred in whole pixels: left 10, width 20 and a text 7 wide give 10 + 10 - 3 = 17.
    dc->TextOut(r.left + r.Width() / 2 - extent.cx / 2, r.top + r.Height() / 2 - extent.cy / 2, text);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

void DrawBeadItems(CBeadPaintContext& context, int effect) {
    const CRect beadRect = context.m_rect;
    const int side = context.m_cell.GetSubCellGridSize();
    const int count = context.m_cell.m_subCells.size();
    for (int i = 0; i < count; ++i) {
        const CBeadSubCell& sub = context.m_cell.m_subCells[i];
        // Unlike PaintBeadCell, hidden sub-cells get no mark and no colour fonts are selected; a
        // symbol is drawn in the DC's current font and measured anew.
        if (sub.m_shown != 0) {
            context.m_rect = GetSubCellGridRect(beadRect, side, i);
            PaintSubCell(context, sub.m_colorIndex, ResolveSubCellEffect(effect, sub.m_effect), nullptr);
        }
    }
    context.m_rect = beadRect;
}
