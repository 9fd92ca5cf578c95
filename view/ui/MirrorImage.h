#pragma once
// CMirrorImage: the screen eyedropper's loupe. Every screen point it is given is shown enlarged around its centre,
// drawn off-screen and put on the window at once so that moving the eyedropper does not flicker.

#include "controls/ui/PaintedWindow.h"
#include "view/Magnifier.h"

#include <functional>

class CMirrorImage : public CPaintedWindow {
public:
    CMirrorImage(wxWindow* parent, int controlId, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    // The loupe around the screen point; the centre pixel's colour (CLR_INVALID off the screen).
    void SetSource(int x, int y, COLORREF& color);
    // Draws the loupe into a DC; nothing before the first point.
    void Draw(CDC* dc, COLORREF& color);
    // The red square's radius comes from the eyedropper; none draws no square.
    void SetSamplingRadiusSource(std::function<int()> source) { m_samplingRadius = std::move(source); }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CMirrorSettings m_settings;
    int m_x = -1;
    int m_y = -1;
    std::function<int()> m_samplingRadius;
};
