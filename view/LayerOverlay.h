#pragma once
// The original picture laid over the design at a constant alpha. It is no window of its own: the design view
// composes it into its frame buffer after its overlays, scaled to the design picture's drawn rectangle, so it
// follows zoom and scroll; the mouse stays the view's.

#include "platform/WinTypes.h"

#include <memory>

class CDC;
class CImage;

// Mixes the source rectangle into the destination at (x, y) with a constant alpha (0 keeps the destination,
// 255 copies the source); both DCs draw on pixels of their own.
bool BlendConstantAlpha(CDC* dest, int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                        BYTE alpha);

// Where the layer covers the view, in screen coordinates: the view's window rectangle less the scroll bars the
// picture needs, moved to the drawn rectangle's corner and cut to its size, never above or left of the view.
CRect FitLayerRect(const CRect& viewWindow, const CRect& drawRect, int hScrollHeight, int hScrollArrowWidth);

class CLayerOverlay {
public:
    CLayerOverlay(std::unique_ptr<CImage> picture, int alpha);
    ~CLayerOverlay();

    // Always possible here; the alpha is clamped to 0..255.
    bool SetOpacity(int alpha);
    // The next fit always counts as a move.
    void ResetPlacement() { m_placement = CRect(); }
    // False without a design picture or when the placement stays.
    bool FitOverDesign(bool hasPicture, const CRect& viewWindow, const CRect& drawRect, int hScrollHeight,
                       int hScrollArrowWidth);
    // The picture scaled to the drawn rectangle, blended over the part of it inside the client area.
    void Compose(CDC* frame, const CRect& client, const CRect& drawRect);

private:
    std::unique_ptr<CImage> m_picture;
    int m_alpha;
    bool m_layered = false;
    CRect m_placement;
};
