#pragma once
// What a ruler bar paints: the face gradient, the numbered band over the design picture in beads, inches,
// centimetres or millimetres, its frame and the mouse marker. Headless, so the window only forwards paints.

#include "platform/WinTypes.h"

class CDC;

enum { RULER_HORIZONTAL = 0, RULER_VERTICAL = 1 };
enum { RULER_BEADS = 0, RULER_INCHES = 1, RULER_CENTIMETRES = 2, RULER_MILLIMETRES = 3 };

// The design picture as the ruler sees it.
struct CRulerPicture {
    // The picture's drawn rectangle in the ruler's client coordinates.
    CRect rect;
    double physicalWidth = 0;
    double physicalHeight = 0;
    CSize beads;
    bool hasParts = false;
    // The design's option that shows the mouse marker.
    bool markerShown = true;

    bool operator==(const CRulerPicture&) const = default;
};

// Units along each axis for the mode: beads (10 without parts) or the physical size.
void GetRulerUnitCounts(const CRulerPicture& picture, int unitMode, float& nx, float& ny);

// The band's frame: three inner edges top and left, a light one bottom and right.
void DrawRulerFrame(CDC* dc, int left, int top, int right, int bottom);

class CRulerPainter {
public:
    CRulerPainter(int orientation, int thickness) : m_orientation(orientation), m_thickness(thickness) {}

    // The whole ruler: picture null means no design picture (the gradient only).
    void Paint(CDC* dc, const CRect& client, int unitMode, const CRulerPicture* picture, int marker) const;
    void DrawHorizontalScale(CDC* dc, const CRect& client, const CRect& picture, float n) const;
    void DrawVerticalScale(CDC* dc, const CRect& client, const CRect& picture, float n) const;
    // Blends the marker line at m into what is painted.
    void BlendMarker(CDC* dc, int m) const;
    // The two-pixel band a marker at m covers; empty for m < 0.
    CRect MarkerBand(int m) const;

    int GetOrientation() const { return m_orientation; }
    int GetThickness() const { return m_thickness; }

private:
    int m_orientation;
    int m_thickness;
};
