#pragma once
// A window whose whole look is a function of a CDC and its client rectangle, painted through its backing.

#include "platform/dc/DC.h"

#include <wx/control.h>
#include <wx/window.h>

// Repaints the window's backing (without erasing) at the next paint.
void InvalidateWindow(wxWindow* window);

// Children carry their dialog control id beside the id wx gave them (wx refuses ids of 32767 and above).
class CPaintedWindow : public wxWindow {
public:
    CPaintedWindow(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size);
    int GetControlId() const { return m_controlId; }
    void Invalidate() { InvalidateWindow(this); }
    CRect GetClientCRect() const;
    bool AcceptsFocus() const override { return false; }

protected:
    virtual void PaintClient(CDC* dc, const CRect& client) = 0;

private:
    int m_controlId;
};
