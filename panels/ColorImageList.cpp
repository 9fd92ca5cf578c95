/*
 * Draws colour swatches and keeps them in an image list, looked up by colour. The functions that
 * answer an index search m_imageOf first, and the ones that can create an image then draw a
 * bitmap, add it to the list and record its index. GetColorImageIndex paints a bare fill, while
 * the others go through MakeSwatchBitmap to DrawSwatch, which puts a symbol over a flat tile or a
 * bead effect. The key is the colour alone, so the first image made for a colour answers later
 * requests until RemoveAll, even with another symbol or bead shape.
 */
#include "panels/ColorImageList.h"

#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"

#include <algorithm>

namespace {

COLORREF BlackOrWhiteOn(COLORREF color) {
    // The channels add up to at most 765, so the limit lies near the middle: (127, 127, 127) sums
    // to 381 and gets white, (128, 127, 127) sums to 382 and gets black.
    return GetRValue(color) + GetGValue(color) + GetBValue(color) > 381 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// The symbol centred in the tile, in a font as high as the tile is small; false when it could not be drawn.
bool DrawSymbol(CDC* dc, int width, int height, const CSymbolSet& symbols, int symbol, COLORREF textColor) {
    LOGFONT logFont{};
    symbols.GetLogFont(logFont);
    logFont.lfHeight = std::min(width, height);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return false;
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    const CString text(1, static_cast<char>(symbol));
    const CSize extent = dc->GetTextExtent(text);
    // Half of the free space goes before the text: a text 8 wide in a tile 20 wide starts at 6. A
    // text larger than the tile starts at a negative offset and sticks out on both sides.
    const BOOL drawn = dc->TextOut((width - extent.cx) / 2, (height - extent.cy) / 2, text);
    // The local font must leave the DC before its destructor deletes it.
    dc->SelectObject(oldFont);
    return drawn != FALSE;
}

// The swatch as a bitmap of the list's size; false when it could not be drawn.
bool MakeSwatchBitmap(CBitmap& bitmap, CDC* like, int width, int height, COLORREF color, const CSymbolSet& symbols,
                      int symbol, bool plain, const CPaletteColor* entry, const CPattern* design, COLORREF back) {
    CDC dc;
    if (!dc.CreateCompatibleDC(like) || !bitmap.CreateCompatibleBitmap(&dc, width, height))
        return false;
    CBitmap* old = dc.SelectObject(&bitmap);
    const bool drawn = DrawSwatch(&dc, width, height, color, symbols, symbol, plain, entry, design, back);
    // The bitmap has to be out of the DC before the caller adds it to the image list.
    dc.SelectObject(old);
    return drawn;
}

} // namespace

bool DrawSwatch(CDC* dc, int width, int height, COLORREF color, const CSymbolSet& symbols, int symbol, bool plain,
                const CPaletteColor* entry, const CPattern* design, COLORREF back) {
    // The value -1 means no colour here, and an empty tile has nothing to paint; both count as not
    // drawn.
    if (color == static_cast<COLORREF>(-1) || width <= 0 || height <= 0)
        return false;
    const CRect tile(0, 0, width, height);
    if (plain || entry == nullptr) {
        dc->FillSolidRect(&tile, color);
    } else {
        dc->FillSolidRect(&tile, back);
        // A swatch never changes the design: without parts it paints with a part of its own.
        static const CDesignPart kDefaultPart;
        // Static, like the default part, so it is built once on first need and shared by later
        // calls.
        static const CPattern kNoDesign;
        const CPattern& shown = design != nullptr ? *design : kNoDesign;
        const CDesignPart& part = shown.HasParts() ? shown.GetPart(0) : kDefaultPart;
        CBeadPaintContext context(dc, &shown, part, entry->GetBeadShape(), 1, 0, 0);
        DrawBeadEffect(context, tile, color, entry->GetBeadShape(), *entry);
    }
    // The design can name the symbol colour only for a palette entry; if either is absent, black
    // or white is chosen by contrast with the swatch colour.
    return DrawSymbol(dc, width, height, symbols, symbol,
                      design != nullptr && entry != nullptr ? design->GetSymbolColor(*entry) : BlackOrWhiteOn(color));
}

CColorImageList::CColorImageList(int width, int height) : m_width(width), m_height(height) {
    // Room for 64 images at first, growing by 64 at a time.
    Create(width, height, ILC_COLOR24, 64, 64);
}

// The answer -1 covers both a colour never requested and one whose stored attempt failed.
int CColorImageList::FindImage(COLORREF key) const {
    const auto found = m_imageOf.find(key);
    return found != m_imageOf.end() ? found->second : -1;
}

int CColorImageList::GetColorImageIndex(COLORREF color) {
    if (const auto found = m_imageOf.find(color); found != m_imageOf.end())
        return found->second;
    int index = -1;
    if (color != static_cast<COLORREF>(-1)) {
        CDC dc;
        CBitmap bitmap;
        if (dc.CreateCompatibleDC(nullptr) && bitmap.CreateCompatibleBitmap(&dc, m_width, m_height)) {
            CBitmap* old = dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, m_width, m_height, color);
            dc.SelectObject(old);
            index = Add(&bitmap, kMaskColor);
        }
    }
    // A failure is stored as -1 too, so the lookup above answers it next time without drawing
    // again.
    m_imageOf[color] = index;
    return index;
}

int CColorImageList::GetPaletteColorImageIndex(const CPaletteColor& entry, const CSymbolSet& symbols, int symbol,
                                               bool plain, const CPattern* design, CDC* dc) {
    const COLORREF color = entry.GetColorRef();
    if (const auto found = m_imageOf.find(color); found != m_imageOf.end())
        return found->second;
    CBitmap bitmap;
    int index = -1;
    if (MakeSwatchBitmap(bitmap, dc, m_width, m_height, color, symbols, symbol, plain, &entry, design, m_backColor))
        index = Add(&bitmap, kMaskColor);
    m_imageOf[color] = index;
    return index;
}

int CColorImageList::GetImageIndex(COLORREF color, const CSymbolSet& symbols, int symbol, bool plain,
                                   const CPaletteColor* entry, const CPattern* design) {
    if (const auto found = m_imageOf.find(color); found != m_imageOf.end())
        return found->second;
    CBitmap bitmap;
    if (!MakeSwatchBitmap(bitmap, nullptr, m_width, m_height, color, symbols, symbol, plain, entry, design,
                          RGB(255, 255, 255)))
        return -1;
    const int index = Add(&bitmap, kMaskColor);
    // Failures are not stored here, so a later call for the same colour tries again.
    if (index >= 0)
        m_imageOf[color] = index;
    return index;
}

void CColorImageList::RemoveAll() {
    // The stored indices would point at removed images, so they go together with the list.
    m_imageOf.clear();
    // Runs from the last image down, because removing one shifts the indices of those after it.
    for (int i = GetImageCount() - 1; i >= 0; --i)
        Remove(i);
}
