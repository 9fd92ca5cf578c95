/*
 * Joins a painted window to a separate drawing class: a paint request passes the device context,
 * the client rectangle and the stored text to the look's Paint.
 */
#pragma once
// The embossed heading static of the wizard pages.

#include "controls/EmbossedStatic.h"
#include "controls/ui/PaintedWindow.h"

class C3dColorStatic : public CPaintedWindow, public C3dColorStaticLook {
public:
    C3dColorStatic(wxWindow* parent, int controlId, const CString& text, const wxPoint& pos, const wxSize& size,
                   COLORREF face, COLORREF upperLeft, COLORREF lowerRight, COLORREF background);

protected:
    void PaintClient(CDC* dc, const CRect& client) override { Paint(dc, client, m_text); }

private:
    // Set once by the constructor; the class has no setter for it.
    CString m_text;
};
