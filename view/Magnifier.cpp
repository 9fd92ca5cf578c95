/*
 * Paints the magnifier by flooding the client area with the grid colour and laying blocks over it
 * one pixel apart, so the grid is what stays uncovered. The crosshair comes last because it
 * inverts the pixels already there.
 */
#include "view/Magnifier.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"

int GetMagnifiedSide(const CMirrorSettings& settings) {
    // No grid line follows the last block: radius 16 and zoom 7 give 33 * 7 + 32 = 263.
    return (2 * settings.radius + 1) * settings.zoom + 2 * settings.radius;
}

void DrawMagnified(CDC* dc, const CRect& client, const CMirrorSettings& settings, const CScreenGrab& grab,
                   int samplingRadius, COLORREF& centre) {
    const int saved = dc->SaveDC();
    CRgn clip;
    clip.CreateRectRgnIndirect(&client);
    dc->SelectClipRgn(&clip);
    dc->FillSolidRect(&client, settings.gridColor);
    const int r = settings.radius;
    const int z = settings.zoom;
    const int side = 2 * r + 1;
    centre = CLR_INVALID;
    for (int j = -r; j <= r; ++j)
        for (int k = -r; k <= r; ++k) {
            // Row by row from the top-left: at radius 16 the centre is 16 * 33 + 16 = 544. A grab
            // that is too short reads as invalid pixels.
            const size_t at = static_cast<size_t>(j + r) * side + (k + r);
            const COLORREF color = at < grab.size() ? grab[at] : CLR_INVALID;
            if (j == 0 && k == 0)
                centre = color;
            if (color == CLR_INVALID)
                continue;
            // The clip cuts a block where it leaves the control.
            dc->FillSolidRect(client.left + (k + r) * (z + 1), client.top + (j + r) * (z + 1), z, z, color);
        }
    DrawMagnifierCrosshair(dc, client.TopLeft(), settings, samplingRadius);
    dc->RestoreDC(saved);
}

void DrawMagnifierCrosshair(CDC* dc, const CPoint& topLeft, const CMirrorSettings& settings, int samplingRadius) {
    const int s = GetMagnifiedSide(settings);
    const CRect square(topLeft.x, topLeft.y, topLeft.x + s, topLeft.y + s);
    const CPoint c((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    // Keeps the arms off the centre block: at zoom 7 the gap is 5, while the block reaches 3
    // pixels from c.
    const int gap = settings.zoom / 2 + 2;
    const auto line = [dc](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    CPen black;
    black.CreatePen(PS_SOLID, 1, 0);
    CPen* old = dc->SelectObject(&black);
    // R2_NOT ignores the pen's colour, so the lines show on dark and light blocks alike.
    const int oldRop = dc->SetROP2(R2_NOT);
    line(c.x, square.top, c.x, c.y - gap);
    line(c.x, c.y + gap, c.x, square.bottom);
    line(square.left, c.y, c.x - gap, c.y);
    line(c.x + gap, c.y, square.right, c.y);
    dc->SetROP2(oldRop);
    if (samplingRadius >= 0) {
        CPen red;
        red.CreatePen(PS_SOLID, 2, 0x0000FF);
        dc->SelectObject(&red);
        const int h = (samplingRadius + 1) * settings.zoom;
        line(c.x - h, c.y - h, c.x + h, c.y - h);
        line(c.x + h, c.y - h, c.x + h, c.y + h);
        line(c.x + h, c.y + h, c.x - h, c.y + h);
        line(c.x - h, c.y + h, c.x - h, c.y - h);
        // A pen must not be deleted while selected, so red leaves the DC before its scope ends.
        dc->SelectObject(&black);
    }
    dc->SelectObject(old);
}
