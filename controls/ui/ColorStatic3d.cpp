/*
 * The window base takes the parent, id and geometry, the look base takes the four colours, and the
 * text is kept for painting.
 */
#include "controls/ui/ColorStatic3d.h"

C3dColorStatic::C3dColorStatic(wxWindow* parent, int controlId, const CString& text, const wxPoint& pos,
                               const wxSize& size, COLORREF face, COLORREF upperLeft, COLORREF lowerRight,
                               COLORREF background)
    : CPaintedWindow(parent, controlId, pos, size), C3dColorStaticLook(face, upperLeft, lowerRight, background),
      m_text(text) {}
