#pragma once
// What the colour picker's three drawn parts show and how they answer the mouse: the hue/saturation field, the
// lightness slider and the sample swatch. The windows (controls/ui) hold these and only forward events.
// Every value is on the 0..240 scale of CHslColor.

#include "platform/WinTypes.h"

#include <functional>
#include <optional>
#include <utility>

class CDC;

constexpr int kHslScale = 240;

// How a drawn part asks its window to repaint: a rectangle (null = everything) and "paint now".
struct CRepaintSink {
    std::function<void(const CRect* rect)> invalidate;
    std::function<void()> update;
    void Invalidate(const CRect* rect) const {
        if (invalidate)
            invalidate(rect);
    }
    void Update() const {
        if (update)
            update();
    }
};

class CMirrorSelectorFace {
public:
    explicit CMirrorSelectorFace(COLORREF color);

    static CPoint MarkerPoint(const CRect& client, int hue, int value);
    static CRect MarkerRect(const CRect& client, int hue, int value);

    void Paint(CDC* dc, const CRect& client) const;

    // Returns true when a drag started (the window takes the mouse).
    bool OnButtonDown(const CRect& client);
    // The pick (hue, saturation) at the release point, which the window keeps inside the client rectangle.
    std::optional<std::pair<int, int>> OnButtonUp(const CRect& client, CPoint point);
    // Disabling during a drag ends it without a pick; true when a drag ended so.
    bool SetEnabled(bool enabled);
    void SetMarker(const CRect& client, int hue, int value);
    // The window lost the mouse: the drag ends without a pick.
    void CancelDrag() { m_dragging = false; }

    CRepaintSink m_sink;

private:
    void InvalidateMarker(const CRect& client) const;

    bool m_enabled = true;
    int m_hue = -1;
    int m_value = -1;
    bool m_dragging = false;
};

class CLumSelectorFace {
public:
    explicit CLumSelectorFace(COLORREF color);

    static CRect HandleRect(const CRect& client, int lightness);

    void Paint(CDC* dc, const CRect& client) const;

    // True when the press lands on the handle and a drag starts.
    bool OnButtonDown(const CRect& client, CPoint point);
    // The new lightness while dragging with the button held; nothing outside the slider's rows.
    std::optional<int> OnMouseMove(const CRect& client, CPoint point, bool leftHeld);
    // True when a drag ended.
    bool OnButtonUp();
    // Disabling during a drag ends it; true when a drag ended so.
    bool SetEnabled(bool enabled);
    void CancelDrag() { m_dragging = false; }
    void SetBaseColor(COLORREF color);
    void SetLightness(int lightness) { m_lightness = lightness; }

    CRepaintSink m_sink;

private:
    int m_lightness = 0;
    COLORREF m_base = 0;
    bool m_dragging = false;
    bool m_enabled = true;
};

class CSampleColorFace {
public:
    static constexpr int kDefaultSwatchWidth = 170;

    explicit CSampleColorFace(COLORREF color) : m_color(color) {}

    void Paint(CDC* dc, const CRect& client) const;

    void SetSwatchWidth(int width) { m_swatchWidth = width; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    int m_swatchWidth = kDefaultSwatchWidth;
};
