/*
 * Divides a rectangle among the picker's four parts and keeps the one current colour they share. A
 * pick or SetColor stores the new colour first, then passes it to the parts, then tells the owner,
 * which is sent the stored value. Without parts the colour still changes, but nothing is shown or
 * sent.
 */
#include "controls/ColorSelectorCore.h"

#include "controls/ColorFields.h"
#include "palette/HslColor.h"

#include <algorithm>

CColorSelectorLayout LayoutColorSelector(const CRect& r) {
    // The 16 pixels taken off leave the sample its strip under the field. A 200 by 150 rectangle
    // at 0, 0 gives s = 134: field 32..166 across, slider 171..200, sample from 134 to 150 down,
    // palette 0..31.
    const int s = std::min(r.Width(), r.Height()) - 16;
    CColorSelectorLayout layout;
    layout.field = CRect(r.right - 34 - s, r.top, r.right - 34, r.top + s);
    layout.slider = CRect(layout.field.right + 5, layout.field.top, r.right, layout.field.bottom);
    layout.sample = CRect(layout.field.left, layout.field.bottom, r.right, layout.field.bottom + 16);
    layout.palette = CRect(r.left, r.top, layout.field.left - 1, r.bottom);
    return layout;
}

void CColorSelectorCore::OnHueSaturationPicked(int hue, int saturation) {
    CHslColor hsl(m_color);
    hsl.SetScaledHue(hue);
    hsl.SetScaledSaturation(saturation);
    hsl.ComputeRgb();
    m_color = hsl.GetColorRef();
    if (m_parts != nullptr) {
        m_parts->PostSampleColor(m_color);
        m_parts->SetSliderBaseColor(m_color);
    }
    NotifyOwner();
}

void CColorSelectorCore::OnLightnessPicked(int lightness) {
    CHslColor hsl(m_color);
    hsl.SetScaledLightness(lightness);
    hsl.ComputeRgb();
    m_color = hsl.GetColorRef();
    // The slider keeps its base colour, so its gradient does not move under the handle.
    if (m_parts != nullptr)
        m_parts->PostSampleColor(m_color);
    NotifyOwner();
}

void CColorSelectorCore::SetColor(COLORREF color) {
    m_color = color;
    CHslColor hsl(color);
    hsl.UpdateHsl();
    if (m_parts != nullptr) {
        // The marker's second coordinate runs against the saturation: 0 lands on kHslScale - 1.
        m_parts->MoveFieldMarker(hsl.GetScaledHue(), kHslScale - 1 - hsl.GetScaledSaturation());
        // Set before the base colour, whose call does the slider's repaint.
        m_parts->SetSliderLightness(hsl.GetScaledLightness());
        m_parts->SetSliderBaseColor(color);
        m_parts->PostSampleColor(color);
    }
    NotifyOwner();
}

bool CColorSelectorCore::Enable(bool enable) {
    if (enable == m_enabled)
        return false;
    m_enabled = enable;
    if (m_parts != nullptr)
        m_parts->EnableParts(enable);
    return true;
}

void CColorSelectorCore::NotifyOwner() {
    // A change message of 0 means the owner is not told.
    if (m_parts != nullptr && m_hasOwner && m_changeMessage != 0)
        m_parts->NotifyOwner(m_changeMessage, m_color);
}
