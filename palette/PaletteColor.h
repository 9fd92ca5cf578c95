#pragma once
// One colour of a palette: a manufacturer's bead (or floss) colour with its code, drawing attributes, package data
// and the number of beads of it the current design uses. Copied by value; palettes hold vectors of them.

#include "palette/RgbColor.h"
#include "platform/WinTypes.h"

#include <vector>

class COmitName;

// Package data of a colour as one value; the price is in currency units (cents / 100).
struct CTubeInfo {
    double m_grams = 0.0;
    int m_beadsTube = 0;
    double m_price = 0.0;
};

// The bead shape the colours of floss (needle) palettes draw with.
constexpr BYTE kFlossBeadShape = 22;

class CPaletteColor {
public:
    CPaletteColor(const CRgbColor& color, const CString& mfgCode, DWORD count = 0, int index = 0,
                  DWORD beadsTube = 2000, DWORD tubePriceCent = 14000);

    COLORREF GetColorRef() const { return m_color.GetColorRef(); }
    // Shape codes of 40 and more read as 0.
    BYTE GetBeadShape() const { return m_beadShape < 40 ? m_beadShape : 0; }
    BYTE GetContourWidthScreen() const { return m_contourWidthScreen; }
    BYTE GetContourWidthExport() const { return m_contourWidthExport; }
    void SetContourWidthScreen(BYTE width) { m_contourWidthScreen = width; }
    void SetContourWidthExport(BYTE width) { m_contourWidthExport = width; }
    void SetSymbolColorToColor() { m_symbolColor = m_color; }
    void SetContourColorToColor() { m_contourColor = m_color; }
    bool IsSymbolColorSameAsColor() const { return m_symbolColor == m_color; }
    bool IsContourColorSameAsColor() const { return m_contourColor == m_color; }
    float GetDistanceBy(int metric, const CPaletteColor& other) const {
        return m_color.GetDistanceBy(metric, other.m_color);
    }

    float GetHue() const { return m_color.GetHue(); }
    float GetSaturation() const { return m_color.GetSaturation(); }
    float GetLightness() const { return m_color.GetLightness(); }
    BYTE GetRedChannel() const { return m_color.GetRedChannel(); }
    BYTE GetGreenChannel() const { return m_color.GetGreenChannel(); }
    BYTE GetBlueChannel() const { return m_color.GetBlueChannel(); }
    int GetRedDominance() const { return GetRedChannel() - GetGreenChannel() - GetBlueChannel() + 710; }
    int GetGreenDominance() const { return GetGreenChannel() - GetRedChannel() - GetBlueChannel() + 710; }
    int GetBlueDominance() const { return GetBlueChannel() - GetRedChannel() - GetGreenChannel() + 710; }

    // Package figures, unsigned 32-bit as stored; beads per tube 0 counts as 2000 throughout.
    DWORD GetTubeCount() const;
    DWORD GetTubeRemainder() const;
    DWORD GetDeficit() const;
    DWORD GetDeficitTubeCount() const;
    DWORD GetTotalPrice() const;
    DWORD GetDeficitPrice() const;
    double GetTotalGrams() const;
    int GetTotalGramsRoundedUp() const;
    CTubeInfo GetTubeInfo() const;
    void SetTubeInfo(const CTubeInfo& info);

    CString FormatHue() const;
    CString FormatSaturation() const;
    CString FormatLightness() const;
    CString FormatRedChannel() const;
    CString FormatGreenChannel() const;
    CString FormatBlueChannel() const;
    CString FormatRedDominance() const;
    CString FormatGreenDominance() const;
    CString FormatBlueDominance() const;
    CString FormatTubeRemainder() const;
    CString FormatTotalPrice() const;
    CString FormatDeficitPrice() const;
    CString GetBeadShapeText() const;
    CString GetKindName() const;

    // Legend texts of the colour map and legends: the list is emptied, then one or two texts are appended.
    void GetLegendTexts(int style, int mode, int runningNumber, const COmitName& omit,
                        std::vector<CString>& texts) const;

    // The colour's element of the XML export, its texts escaped; the bead count only when asked for.
    void FormatXmlElement(CString& text, bool withCount) const;

    // The members, in the order of the shared colour record.
    CRgbColor m_color;
    CString m_mfgCode;
    CString m_nick;
    CString m_colorType;
    BYTE m_beadShape = 0;
    CString m_shine;
    CString m_article;
    CRgbColor m_symbolColor{0, 0, 0};
    BYTE m_symbolSize = 100;
    BYTE m_contourWidthScreen = 1;
    BYTE m_contourWidthExport = 1;
    CString m_paletteName;
    DWORD m_count = 0;
    int32_t m_index = 0;
    BYTE m_enabled = 1;
    DWORD m_beadsTube = 2000;
    DWORD m_tubePriceCent = 14000;
    float m_gramsTube = 10.0f;
    float m_reserved = 0.0f;
    CString m_typeColor;
    int32_t m_symbolCode = 0;
    BYTE m_symbolInk = 0; // 1 red, 2 blue on white cells, 0 no special colour
    CString m_durability;
    CString m_safeColor;
    CString m_miscInfo;
    int32_t m_kind = 0; // 0 bead, 1 needle (floss)
    CRgbColor m_contourColor{1, 1, 1};
    DWORD m_registerQty = 0;
    DWORD m_assignedQty = 0;
    int32_t m_listPosition = -1;
    float m_needleAmount = 0.0f;
};

// Name of a bead shape from the string table; shapes without a name take shape 0's.
CString GetBeadShapeName(int shape);
// "Бисер" for kind 0 and any unknown kind, "Мулине" for 1.
CString GetColorKindName(int kind);
// Whole units grouped by threes with a blank, ".", two-digit cents: 123456 gives "1 234.56".
CString FormatCents(DWORD cents);
