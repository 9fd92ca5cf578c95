/*
 * Grabs a square of the screen around a point and draws it enlarged, both when a new point is
 * given and whenever the client area is painted.
 */
#include "view/ui/MirrorImage.h"

#include "platform/dc/System.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/WindowDC.h"

CMirrorImage::CMirrorImage(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size)
    : CPaintedWindow(parent, controlId, pos, size) {}

void CMirrorImage::SetSource(int x, int y, COLORREF& color) {
    m_x = x;
    m_y = y;
    // The backing is the off-screen picture; it reaches the screen in one copy.
    {
        CClientDC dc(this);
        Draw(&dc, color);
    }
    Update();
}

void CMirrorImage::Draw(CDC* dc, COLORREF& color) {
    if (m_x < 0 || m_y < 0)
        return;
    const int r = m_settings.radius;
    CScreenGrab grab;
    // The square has 2r + 1 pixels a side, so the point is its exact centre: r = 5 and x = 100
    // give 95 up to but not including 106.
    platform::GrabScreenRect(CRect(m_x - r, m_y - r, m_x + r + 1, m_y + r + 1), grab);
    DrawMagnified(dc, GetClientCRect(), m_settings, grab, m_samplingRadius ? m_samplingRadius() : -1, color);
}

void CMirrorImage::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    COLORREF ignored = 0;
    Draw(dc, ignored);
}
