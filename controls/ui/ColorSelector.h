#pragma once
// The colour picker's windows: the hue/saturation field, the lightness slider, the sample swatch, the colour
// buttons and their palette, and CColorSelector, which makes all four inside a rectangle of its owner window.
// What they show and what a pick changes lives in controls/ColorFields, ColorPalette and ColorSelectorCore.

#include "controls/ColorFields.h"
#include "controls/ColorPalette.h"
#include "controls/ColorSelectorCore.h"
#include "controls/ui/PaintedWindow.h"

#include <memory>
#include <vector>

#include <wx/weakref.h>

class CColorSelector;
class wxButton;
class wxRadioButton;

class CMirrorSelector : public CPaintedWindow {
public:
    static constexpr int kControlId = 777;
    CMirrorSelector(CColorSelector* owner, COLORREF color, wxWindow* parent, const CRect& rect);

    bool Enable(bool enable = true) override;
    void SetMarker(int hue, int value) { m_face.SetMarker(GetClientCRect(), hue, value); }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CColorSelector* m_owner;
    CMirrorSelectorFace m_face;
};

class CLumSelector : public CPaintedWindow {
public:
    static constexpr int kControlId = 778;
    CLumSelector(CColorSelector* owner, COLORREF color, wxWindow* parent, const CRect& rect);

    bool Enable(bool enable = true) override;
    void SetBaseColor(COLORREF color) { m_face.SetBaseColor(color); }
    void SetLightness(int lightness) { m_face.SetLightness(lightness); }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CColorSelector* m_owner;
    CLumSelectorFace m_face;
};

class CSampleColor : public CPaintedWindow {
public:
    static constexpr int kControlId = 779;
    CSampleColor(COLORREF color, wxWindow* parent, const CRect& rect);

    void SetSwatchWidth(int width);
    // Shows the colour and repaints at once.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_face.GetColor(); }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CSampleColorFace m_face;
};

// One colour button; a press sends "MsgAsButtonClicked" with its id to its parent.
class CAsButton : public CPaintedWindow {
public:
    CAsButton(wxWindow* parent, const CRect& rect, int id, COLORREF color);

    void SetColor(COLORREF color);
    void SetEnabled(bool enabled);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    COLORREF m_color;
    bool m_enabled = true;
};

class CBtnContainer : public CPaintedWindow {
public:
    static constexpr int kStandardRadioId = 20;
    static constexpr int kOwnRadioId = 21;
    static constexpr int kAddId = 22;
    static constexpr int kExtraId = 230;
    static constexpr int kFirstButtonId = 100;

    struct Options {
        CPoint origin{-1, -1};
        int extraMode = 0;
        UINT extraMessage = 0;
        wxWindow* extraTarget = nullptr;
    };
    // Loads the stored colours; saves them (with the colours added meanwhile) when the window goes.
    CBtnContainer(CColorSelector* owner, wxWindow* parent, const CRect& rect, const Options& options);
    ~CBtnContainer() override;

    void EnablePalette(bool enable);
    void EnableExtraButton(bool enable);

    const CColorPaletteModel& Model() const { return *m_model; }
    wxButton* ExtraButton() const { return m_extra; }

    // The handlers of the radios, Add and the extra button.
    void OnPageRadio(int page);
    void OnAdd();
    void OnExtra();

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    LRESULT OnAsButtonClicked(WPARAM id);
    void ShowPage();
    void InvalidateSelectionFrame();

    CColorSelector* m_owner;
    Options m_options;
    std::unique_ptr<CSerializeColor> m_store;
    std::unique_ptr<CColorPaletteModel> m_model;
    wxRadioButton* m_standard = nullptr;
    wxRadioButton* m_own = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_extra = nullptr;
    std::vector<CAsButton*> m_buttons;
    CColorPaletteLayout m_layout;
};

class CColorSelector : private IColorSelectorParts {
public:
    CColorSelector(COLORREF color, UINT changeMessage);
    virtual ~CColorSelector();
    CColorSelector(const CColorSelector&) = delete;
    CColorSelector& operator=(const CColorSelector&) = delete;

    // Call before Create. The origin places Add when both coordinates are above 0.
    void SetOrigin(CPoint origin) { m_origin = origin; }
    // Mode 1 or 2 adds the palette's extra button, whose push posts `message` to `target`.
    void SetButtonNotify(int mode, UINT message, wxWindow* target);
    // Makes the four parts in the rectangle of `parent`; sample width 0 keeps the 170-pixel swatch.
    bool Create(wxWindow* parent, const CRect& rect, int sampleWidth);
    // Makes them in the whole client area of `area`, and again whenever the area gets another size: a host that
    // lays the area out gives the picker the room it shows, no more.
    void CreateIn(wxWindow* area, int sampleWidth = 0);

    void Enable(bool enable);
    void EnableExtraButton(bool enable);
    // Shows a colour in the sample only.
    void SetSampleColor(COLORREF color);
    COLORREF GetColor() const { return m_core.GetColor(); }
    void SetColor(COLORREF color) { m_core.SetColor(color); }
    void OnHueSaturationPicked(int hue, int saturation) { m_core.OnHueSaturationPicked(hue, saturation); }
    void OnLightnessPicked(int lightness) { m_core.OnLightnessPicked(lightness); }

    CBtnContainer* GetPalette() const { return m_palette.get(); }

private:
    void MoveFieldMarker(int hue, int value) override;
    void SetSliderLightness(int lightness) override;
    void SetSliderBaseColor(COLORREF color) override;
    void PostSampleColor(COLORREF color) override;
    void NotifyOwner(UINT message, COLORREF color) override;
    void EnableParts(bool enable) override;
    void DestroyParts();

    CColorSelectorCore m_core;
    wxWeakRef<wxWindow> m_owner;
    CColorSelectorLayout m_layout;
    CPoint m_origin{-1, -1};
    int m_extraMode = 0;
    UINT m_extraMessage = 0;
    wxWindow* m_extraTarget = nullptr;
    wxWeakRef<CMirrorSelector> m_field;
    wxWeakRef<CLumSelector> m_slider;
    wxWeakRef<CSampleColor> m_sample;
    wxWeakRef<CBtnContainer> m_palette;
    wxSize m_made;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
