// CPattern: the enabled effects, the per-effect settings, contours and symbol colours.

#include "design/Pattern.h"
#include "design/ShapeCommands.h"

#include "foundation/RecordBlob.h"
#include "palette/PaletteColor.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <numeric>

namespace {

// Loading and saving must use the same name, or a saved list is not found again.
constexpr char kDefaultEffectsValue[] = "AvailableEffectsByDefault_11_May_2013";
// Effect codes run from 0 to 36; the default list and the settings vector are both sized by this.
constexpr int kEffectCount = 37;
constexpr UINT kOvalSettingsCommand = ID_VIEW_OVAL_SETTINGS;
constexpr UINT kFirstEffectCommand = ID_SHAPE_BALL;
constexpr UINT kLastEffectCommand = ID_SHAPE_OCTAGON;

// Black on a light colour, white on a dark one.
COLORREF BlackOrWhite(const CRgbColor& color) {
    CRgbColor contrast = color;
    contrast.SetContrastBW();
    return contrast.GetColorRef();
}

COLORREF Inverted(const CRgbColor& color) {
    CRgbColor inverted = color;
    inverted.Invert();
    return inverted.GetColorRef();
}

} // namespace

// Codes 11 to 14 are assigned by hand; any other command's code is its distance from the first
// effect command. There is no range check here, so the caller tests the id first, as
// IsEffectCommandEnabled does.
int EffectOfShapeCommand(UINT id) {
    switch (id) {
    case ID_SHAPE_FLAT_SQUARE:
        return 12;
    case ID_SHAPE_SQUARE:
        return 11;
    case ID_SHAPE_FLAT_RHOMB:
        return 14;
    case ID_SHAPE_RHOMB:
        return 13;
    default:
        return static_cast<int>(id - kFirstEffectCommand);
    }
}

void CPattern::LoadDefaultEffects() {
    m_enabledEffects.clear();
    std::vector<int32_t> stored;
    // Reads into a local list, so that m_enabledEffects is filled only from the final result.
    LoadRecordBlob(
        kDefaultEffectsValue, EBlobForm::Plain, [&stored](CMemoryStream& s) { return s.ReadIntVector(stored); },
        [&stored] { stored.clear(); });
    // An empty list counts as nothing stored and enables all codes from 0 to 36.
    if (!stored.empty()) {
        m_enabledEffects = std::move(stored);
    } else {
        m_enabledEffects.resize(kEffectCount);
        std::iota(m_enabledEffects.begin(), m_enabledEffects.end(), 0);
    }
}

bool CPattern::SaveDefaultEffects() const {
    return SaveRecordBlob(kDefaultEffectsValue, EBlobForm::Plain, CMemoryStream::SizeOfIntVector(m_enabledEffects),
                          [this](CMemoryStream& s) { return s.WriteIntVector(m_enabledEffects); });
}

// Compares the lists as sets, so a different order is no change. Once the sizes agree, looking in
// one direction is enough, provided no code repeats in `effects`.
bool CPattern::IsEffectListChanged(const std::vector<int32_t>& effects) const {
    if (effects.size() != m_enabledEffects.size())
        return true;
    return std::any_of(effects.begin(), effects.end(), [this](int32_t code) {
        return std::find(m_enabledEffects.begin(), m_enabledEffects.end(), code) == m_enabledEffects.end();
    });
}

bool CPattern::IsEffectCommandEnabled(UINT id) const {
    const auto enabled = [this](int code) {
        return std::find(m_enabledEffects.begin(), m_enabledEffects.end(), code) != m_enabledEffects.end();
    };
    // One settings command serves the four effects 5 to 8, so it stays available while any of them
    // is enabled.
    if (id == kOvalSettingsCommand)
        return enabled(5) || enabled(6) || enabled(7) || enabled(8);
    if (id >= kFirstEffectCommand && id <= kLastEffectCommand)
        return enabled(EffectOfShapeCommand(id));
    // Commands outside the effect range do not depend on the list.
    return true;
}

void CPattern::ShowContour(bool show) {
    // Only bit 0 is switched; the other bits of the flags survive.
    m_contourFlags = show ? (m_contourFlags | 1) : (m_contourFlags & ~1);
}

int CPattern::GetContourWidthScreen(const CPaletteColor& color) const {
    return color.GetContourWidthScreen();
}

void CPattern::SetContourWidthScreen(CPaletteColor& color, int width) const {
    // The width is narrowed to a byte, so callers must stay within 0..255; 256 would arrive as 0.
    color.SetContourWidthScreen(static_cast<BYTE>(width));
}

int CPattern::GetContourWidthExport(const CPaletteColor& color) const {
    return color.GetContourWidthExport();
}

void CPattern::SetContourWidthExport(CPaletteColor& color, int width) const {
    color.SetContourWidthExport(static_cast<BYTE>(width));
}

COLORREF CPattern::GetContourColor(const CPaletteColor& color) const {
    // Without contour flags the outline takes the bead's own colour and does not stand out from
    // it.
    if (m_contourFlags == 0)
        return color.GetColorRef();
    switch (m_contourColorMode) {
    case 1:
        return Inverted(color.m_color);
    case 2:
        return color.m_contourColor.GetColorRef();
    default:
        return BlackOrWhite(color.m_color);
    }
}

COLORREF CPattern::GetContourColorForRgb(COLORREF color) const {
    // The temporary palette colour carries only the RGB value, so in mode 2 the result is the
    // contour colour that a newly built entry has.
    return GetContourColor(CPaletteColor(CRgbColor(color), CString()));
}

COLORREF CPattern::GetSymbolColor(const CPaletteColor& color) const {
    switch (m_symbolColorMode) {
    case 1:
        return Inverted(color.m_color);
    case 2:
        return color.m_symbolColor.GetColorRef();
    default:
        return BlackOrWhite(color.m_color);
    }
}

// Returns 0 for beads only, 2 for both kinds, and 1 for floss only or when no sub-bead has a
// usable colour. It goes by the colours that sub-beads refer to, hidden ones included, so unused
// palette entries have no influence.
int CPattern::GetColorClassMix() const {
    bool beads = false;
    bool floss = false;
    for (const CDesignPart& part : m_parts) {
        const std::vector<CPaletteColor>& colors = part.m_palette.m_colors;
        for (const CBeadCell& bead : part.m_beads) {
            for (const CBeadSubCell& s : bead.m_subCells) {
                if (s.m_colorIndex < 0 || s.m_colorIndex >= static_cast<int>(colors.size()))
                    continue;
                beads = beads || colors[s.m_colorIndex].m_kind == 0;
                floss = floss || colors[s.m_colorIndex].m_kind == 1;
            }
            // Nothing further can change the answer once both kinds are found.
            if (beads && floss)
                return 2;
        }
    }
    return beads ? 0 : 1;
}

void CPattern::CopyDisplaySettingsTo(CPattern& other) const {
    other.m_symbolMode = m_symbolMode;
    // Goes through ShowContour so that the other design keeps its remaining flag bits.
    other.ShowContour(IsContourShown());
    other.m_pdfData = m_pdfData;
    other.m_backgroundColor = m_backgroundColor;
}

void CPattern::ResetEffectSettings() {
    // One setting per effect code; the assignment comes first because it sizes the vector that the
    // two exceptions index.
    m_effectSettings.assign(kEffectCount, 48);
    m_effectSettings[5] = 16;
    m_effectSettings[6] = 16;
}
