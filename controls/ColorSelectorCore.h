#pragma once
// The colour picker's rules without its windows: the layout of its four parts in the rectangle it is given, and
// the current colour with what each pick changes. The windows (controls/ui/ColorSelector) implement the parts.

#include "platform/WinTypes.h"

struct CColorSelectorLayout {
    CRect field;
    CRect slider;
    CRect sample;
    CRect palette;
};

// The field is a square as large as the shorter side allows, 34 pixels in from the right.
CColorSelectorLayout LayoutColorSelector(const CRect& rect);

// What a colour change reaches in the picker's parts.
class IColorSelectorParts {
public:
    // Moves the field's marker and repaints it.
    virtual void MoveFieldMarker(int hue, int value) = 0;
    // The slider's lightness (no repaint) and its base colour (repaints).
    virtual void SetSliderLightness(int lightness) = 0;
    virtual void SetSliderBaseColor(COLORREF color) = 0;
    // Posts "MsgColorChanged" to the sample.
    virtual void PostSampleColor(COLORREF color) = 0;
    // Posts the change message to the owner.
    virtual void NotifyOwner(UINT message, COLORREF color) = 0;
    virtual void EnableParts(bool enable) = 0;

protected:
    ~IColorSelectorParts() = default;
};

class CColorSelectorCore {
public:
    CColorSelectorCore(COLORREF color, UINT changeMessage) : m_color(color), m_changeMessage(changeMessage) {}

    void SetParts(IColorSelectorParts* parts, bool hasOwner) {
        m_parts = parts;
        m_hasOwner = hasOwner;
    }

    COLORREF GetColor() const { return m_color; }
    bool IsEnabled() const { return m_enabled; }

    void OnHueSaturationPicked(int hue, int saturation);
    void OnLightnessPicked(int lightness);
    void SetColor(COLORREF color);
    // True when the state changed.
    bool Enable(bool enable);

private:
    void NotifyOwner();

    COLORREF m_color;
    UINT m_changeMessage;
    bool m_enabled = true;
    IColorSelectorParts* m_parts = nullptr;
    bool m_hasOwner = false;
};
