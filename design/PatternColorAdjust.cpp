// Brightness, contrast and hue adjustment of a whole design through its palettes, limited by the forbidden zone.

#include "design/ColorGroupCombo.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "palette/HslColor.h"
#include "resources/ids/Stitchora_RU.h"

#include <array>
#include <map>

namespace {

// The position in this table is the scope value itself: the combo's selection index is stored in
// m_forbiddenZoneScope and read by PassesColorGroupFilter, so the order must match.
constexpr UINT kScopeTexts[] = {IDS_SCOPE_EVERYWHERE, IDS_SCOPE_OUTSIDE_ZONE, IDS_SCOPE_INSIDE_ZONE};

// Walks every sub-cell that passes the zone filter and gives it the nearest enabled colour of its type to its
// transformed palette colour. An index outside the palette, or a colour without any match, is kept.
template <class Transform>
void RecolourDesign(CPattern& design, const Transform& transform, bool shownOnly = false, bool byLab = false) {
    for (int p = 0; p < design.GetPartCount(); ++p) {
        CDesignPart& part = design.GetPart(p);
        // Kept per part, because an index has meaning only within that part's palette. The result
        // depends on the old index alone, so the nearest-colour search runs once per colour used.
        std::map<int32_t, int32_t> mapped;
        for (int b = 0; b < part.GetBeadCount(); ++b) {
            CSubCellList& subCells = part.GetBead(b).m_subCells;
            for (int s = 0; s < subCells.size(); ++s) {
                if (!design.PassesColorGroupFilter(p, b, s, design.m_forbiddenZoneScope))
                    continue;
                CBeadSubCell& subCell = subCells[s];
                if (shownOnly && subCell.m_shown == 0)
                    continue;
                const int old = subCell.m_colorIndex;
                if (const auto found = mapped.find(old); found != mapped.end()) {
                    subCell.m_colorIndex = found->second;
                    continue;
                }
                if (old < 0 || old >= part.m_palette.GetColorCount())
                    continue;
                const CPaletteColor* color = part.m_palette.GetColor(old);
                const COLORREF changed = transform(color->GetColorRef());
                int distance = 0;
                int index =
                    byLab ? part.m_palette.FindNearestOfKindLab(CRgbColor(changed), color->m_kind)
                          : part.m_palette.FindNearestColorOfKind(color->m_kind, GetRValue(changed), GetGValue(changed),
                                                                  GetBValue(changed), distance);
                // A failed search is remembered too, as a mapping of the colour to itself.
                if (index < 0)
                    index = old;
                mapped[old] = index;
                subCell.m_colorIndex = index;
            }
        }
    }
}

// A shift brought into 0..limit - 1 by whole turns.
int WrapShift(int shift, int limit) {
    // The remainder keeps the sign of shift in C++, so -30 with limit 360 stays -30 here and
    // becomes 330 below.
    shift %= limit;
    return shift < 0 ? shift + limit : shift;
}

// A value equal to turn is kept rather than turned into 0. Hue 350 plus 30 gives 380, which
// becomes 20.
float WrapInto(float value, float turn) {
    while (value < 0)
        value += turn;
    while (value > turn)
        value -= turn;
    return value;
}

} // namespace

void CPattern::FillColorGroupCombo(IColorGroupCombo& combo) const {
    combo.ResetContent();
    for (UINT id : kScopeTexts)
        combo.AddString(LoadResString(id));
    combo.SetCurSel(m_forbiddenZoneScope == 1 || m_forbiddenZoneScope == 2 ? m_forbiddenZoneScope : 0);
}

// No selection, or an index outside the list, falls back to scope 0, the whole design.
void CPattern::SetColorGroupMode(const IColorGroupCombo& combo) {
    const int selected = combo.GetCurSel();
    m_forbiddenZoneScope = selected == 1 || selected == 2 ? selected : 0;
}

// Without colour groups the scope is reset along with the display, so an earlier choice can't go
// on limiting later recolouring.
void CPattern::UpdateColorGroupCombo(IColorGroupCombo& combo) {
    combo.EnableWindow(HasColorGroups());
    if (!HasColorGroups()) {
        m_forbiddenZoneScope = 0;
        combo.SetCurSel(0);
    }
}

bool CPattern::PassesColorGroupFilter(int part, int bead, int subCell, int scope) const {
    if (scope == 1)
        return !IsColorInGroup(part, bead, subCell);
    if (scope == 2)
        return IsColorInGroup(part, bead, subCell);
    return true;
}

// Contrast stretches each channel around 128, then brightness shifts it. With brightness 10 and
// contrast 20, 200 gives 138 + 72 * 1.2 = 224, while 250 gives 284 and is clamped to 255. Contrast
// -100 flattens every channel to 128 + brightness.
void CPattern::AdjustBrightnessContrast(int brightness, int contrast) {
    const float factor = static_cast<float>(contrast + 100) / 100.0f;
    std::array<BYTE, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const int v = static_cast<int>(static_cast<float>(brightness + 128) + static_cast<float>(i - 128) * factor);
        table[i] = static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
    }
    // The computed colour is just a search target: the sub-cell gets the nearest palette entry, so
    // a small adjustment may leave it on its old colour.
    RecolourDesign(*this,
                   [&](COLORREF c) { return RGB(table[GetRValue(c)], table[GetGValue(c)], table[GetBValue(c)]); });
    SetModified(true);
}

// Saturation and lightness wrap round like hue instead of stopping at their ends. A saturation
// shift of -10 becomes 0.9, so 0.30 goes to 1.20 and then 0.20, but 0.05 goes to 0.95.
void CPattern::AdjustHsl(int hueShift, int saturationShift, int lightnessShift) {
    const float hue = static_cast<float>(WrapShift(hueShift, 360));
    const float saturation = static_cast<float>(WrapShift(saturationShift, 100)) / 100.0f;
    const float lightness = static_cast<float>(WrapShift(lightnessShift, 100)) / 100.0f;
    RecolourDesign(*this, [&](COLORREF c) {
        CHslColor hsl(c);
        const float h = WrapInto(hsl.GetHue() + hue, 360.0f);
        const float s = WrapInto(hsl.GetSaturation() + saturation, 1.0f);
        const float l = WrapInto(hsl.GetLightness() + lightness, 1.0f);
        hsl.SetHue(h);
        hsl.SetSaturation(s);
        hsl.SetLightness(l);
        return hsl.GetColorRef();
    });
}

// Sub-cells with m_shown 0 keep their colour, and the zone scope still applies. Matching goes
// through the palette's Lab search instead of the RGB one the other adjustments use.
void CPattern::RecolourShownSubCellsByLab(const std::function<COLORREF(COLORREF)>& transform) {
    RecolourDesign(*this, transform, true, true);
}
