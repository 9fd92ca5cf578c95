#pragma once
// The editor's palette: the shared palette model with the operations the editor adds (insertion, deletion by
// code, kinds, its file extension and folder, nearest marked colour of a COLORREF).

#include "palette/ColorSet.h"

namespace tintarium {

class CColorSet : public ::CColorSet {
public:
    // Clear, then one source palette named "Новая палитра" with no path, kind 0 and no colours.
    void ResetAsNewPalette();
    void RemoveAllColors() { m_colors.clear(); }
    // Before the position 0..count; a position past the end appends.
    void InsertColor(const CPaletteColor& color, int position);
    // The first colour of exactly that code; sets modified. False, nothing changed, when none has it.
    bool DeleteColorByMfg(const CString& mfgCode);
    // Kinds other than 0 and 1 become 0; the palette and every colour take it.
    void SetKind(int kind);
    // The palette and every colour take the kind as given.
    void SetKindOfAll(int kind);
    void CountColorsByKind(int& beads, int& floss) const;
    // ".bpl" for kind 0, ".npl" for kind 1, replacing another extension; an empty path stays empty.
    void SetPaletteExtension(CString& path) const;
    bool GetPaletteFolder(CString& path) const;
    int FindNearestColorRef(COLORREF color, BYTE* beadShape = nullptr) const;

    const CString& GetNameText() const { return m_path; }
    void SetNameText(const CString& text) { m_path = text; }
};

// Names from the editor's resource library: 0 and every shape above 21 are "Шар".
CString GetBeadShapeName(int shape);
// "Бисер" for kind 0 and unknown kinds, "Мулине" for 1.
CString GetKindName(int kind);
// Hundredths as "1 234.56".
CString FormatPackagePrice(DWORD hundredths);

// What every new colour of the editor gets: 2000 beads and 140.00 a package.
CPaletteColor MakeNewColor(const CRgbColor& color, const CString& mfgCode = CString(), int index = 0);

} // namespace tintarium
