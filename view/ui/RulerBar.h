#pragma once
// CRulerBar: a ruler beside the design view, numbering the design picture in the chosen unit at the current
// zoom and scroll position, with the mouse marker; the horizontal one carries the button that gives the control
// pane its width or hides it.

#include "controls/ui/PaintedWindow.h"
#include "view/RulerPainter.h"

#include <functional>
#include <optional>

class CAdjustButton;

class CRulerBar : public CPaintedWindow {
public:
    // The window is made as a child of the parent; CreateBar gives it its button and handlers.
    CRulerBar(wxWindow* parent, int orientation, int thickness, int unitMode);

    bool CreateBar();
    void SetUnitMode(int mode);
    int GetUnitMode() const { return m_unitMode; }
    void SetMarker(int position);
    // Repaints where the design picture it numbers has moved, been zoomed or changed since it last painted.
    void FollowPicture();

    // The pane button: true gives the pane its width, false hides it. The frame sets the handler.
    static void SetPaneToggleHandler(std::function<void(bool)> handler);
    void OnToggleControlPane();

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    // The design picture in this ruler's client coordinates; false without one.
    bool GetPicture(CRulerPicture& picture) const;

    CRulerPainter m_painter;
    int m_unitMode;
    int m_marker = -1;
    // The picture of the last paint (none: painted without one).
    std::optional<CRulerPicture> m_painted;
    bool m_paintedKnown = false; // the whole ruler shows m_painted
    CAdjustButton* m_paneButton = nullptr;
};

// Moves both rulers' markers to the screen point, or takes them away.
void UpdateRulerMarkers(CRulerBar* horizontal, CRulerBar* vertical, const CPoint& screenPoint, bool show);
