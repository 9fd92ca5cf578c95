#pragma once
// The colour-button palette of the colour picker without its windows: the stored list of 128 colours and the
// page shown ("SerializeMyColorDialog"), where each of its controls sits, and what clicks, page changes and Add
// do. The windows (controls/ui/ColorSelector) show what this says.

#include "platform/WinTypes.h"

#include <optional>
#include <vector>

class CDC;

constexpr COLORREF kEmptyColorSlot = 0xFFFFFFFF;

// The page and the 128 colours (0..63 standard, 64..127 the user's own), loaded on construction and saved on
// destruction.
class CSerializeColor {
public:
    static constexpr int kColorCount = 128;
    static constexpr const char* kValueName = "SerializeMyColorDialog";

    CSerializeColor();
    virtual ~CSerializeColor();
    CSerializeColor(const CSerializeColor&) = delete;
    CSerializeColor& operator=(const CSerializeColor&) = delete;

    void SetDefaults();
    // False, keeping what the store holds, for a record whose count is not 128 (the grid reads 128 entries).
    bool Load();
    // Saves what changed since this store was built over the record as it is stored now: two palettes open at
    // once each keep the other's changes.
    bool SaveChanges() const;

    int m_page = 0;
    std::vector<COLORREF> m_colors;

private:
    static std::vector<BYTE> WriteRecord(int page, const std::vector<COLORREF>& colors);
    static bool ReadRecord(const BYTE* bytes, size_t size, int& page, std::vector<COLORREF>& colors);
    static bool LoadRecord(int& page, std::vector<COLORREF>& colors);
    static bool SaveRecord(int page, const std::vector<COLORREF>& colors);

    int m_builtPage = 0;
    std::vector<COLORREF> m_builtColors;
};

// The palette's controls in its own coordinates.
struct CColorPaletteLayout {
    CRect standardRadio;
    CRect ownRadio;
    CRect add;
    CRect extra; // empty without an extra button
    int cell = 0;
    CPoint gridTop;

    // The rectangle of button 0..127 (both pages share the cells).
    CRect CellRect(int index) const;
};

// size: the palette's width and height; origin (x, y) places Add when both are above 0; extraMode 0, 1 or 2.
CColorPaletteLayout LayoutColorPalette(CSize size, CPoint origin, int extraMode);

// The sizes the toolkit draws the palette's radios and buttons in.
struct CColorPaletteSizes {
    CSize standardRadio;
    CSize ownRadio;
    CSize add;
    CSize extra;
};

// The same palette with its controls at least as large as drawn: the radios one under the other, Add and the
// extra button beside them where the width allows, under them otherwise (the origin is not used); the cells
// below all of them.
CColorPaletteLayout LayoutColorPalette(CSize size, CPoint origin, int extraMode, const CColorPaletteSizes& sizes);

// The palette's state: the colours of the 128 buttons, the selection and the page.
class CColorPaletteModel {
public:
    // Takes the store's colours into the buttons.
    explicit CColorPaletteModel(CSerializeColor& store);

    int GetPage() const { return m_store.m_page; }
    // Visible buttons: page 0 shows 0..63, page 1 shows 64..127; any other page shows all.
    bool IsButtonShown(int index) const;
    // Whether Add may be pressed after a page is shown (nullopt: unchanged).
    std::optional<bool> AddEnabledAfterShow() const;
    // A radio click: true when the page changed (the selection is then cleared).
    bool SelectPage(int page);
    // A colour button click: the colour to give the picker; nothing when disabled, for an empty slot, or no
    // such button.
    std::optional<COLORREF> OnButtonClicked(int index);
    // Add: stores the current colour in the selected own slot (the first one when none is selected).
    void OnAdd(COLORREF current);
    // Puts the buttons' colours back into the store.
    void CopyBack();

    int GetSelection() const { return m_selection; }
    COLORREF GetButtonColor(int index) const { return m_colors[static_cast<size_t>(index)]; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    CSerializeColor& m_store;
    std::vector<COLORREF> m_colors;
    int m_selection = -1;
    bool m_enabled = true;
};

// One colour button: its colour, white when empty, the face colour when disabled, with a raised edge.
void PaintColorButton(CDC* dc, const CRect& client, COLORREF color, bool enabled);
