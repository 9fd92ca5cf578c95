/*
 * Paints a window through its backing: the constructor registers a painter that opens a paint DC
 * and passes PaintClient the client rectangle at origin 0,0, and InvalidateWindow marks that
 * backing for repainting, ignoring null.
 */
#include "controls/ui/PaintedWindow.h"

#include "platform/ui/WindowDC.h"

void InvalidateWindow(wxWindow* window) {
    if (window != nullptr)
        platform::WindowBacking::Of(window).InvalidateAll();
}

CPaintedWindow::CPaintedWindow(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE), m_controlId(controlId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] {
        CPaintDC dc(this);
        PaintClient(&dc, GetClientCRect());
    });
}

CRect CPaintedWindow::GetClientCRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}
