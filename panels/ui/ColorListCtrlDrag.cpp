/*
 * Lets a row be dragged to a new place with the left button. Starting a drag records the row and
 * takes the mouse capture, moves repaint the list with the row drawn under the pointer, and the
 * release passes both rows to DropItem, which does the reordering. While m_dragging is false,
 * moves, releases and the overlay painting do nothing.
 */
#include "panels/ui/ColorListCtrlDrag.h"

#include "foundation/ui/RegisteredMessages.h"
#include "panels/ColorListPainting.h"
#include "platform/dc/DC.h"

#include <algorithm>

CColorListCtrlDrag::CColorListCtrlDrag(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                                       const CString& valueName, bool keepSelection, int listKind)
    : CColorListCtrl(parent, controlId, pos, size, valueName, keepSelection, listKind) {
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        // Another window took the mouse: the drag ends where it began.
        m_dragging = false;
        m_dragItem = -1;
        Invalidate();
    });
}

CColorListCtrlDrag::~CColorListCtrlDrag() {
    // wxWidgets wants the capture given up before a window is destroyed, and a list closed in
    // mid-drag still holds it.
    if (HasCapture())
        ReleaseMouse();
}

void CColorListCtrlDrag::OnBeginDrag(int item, const CPoint& point) {
    CRect rect;
    if (m_dragging || !GetItemRect(item, &rect))
        return;
    m_dragging = true;
    m_dragItem = item;
    m_dragOrigin = CPoint(GetScrollX(), GetTopIndex());
    // The image keeps the place on the row where the button went down.
    m_dragHotSpot = CPoint(point.x - rect.left, point.y - rect.top);
    // With the row's corner at (0, 40) and a press at (30, 47) the offset is (-30, -7), so a
    // pointer at (50, 90) puts the image at (20, 83).
    m_dragOffset = CPoint(-m_dragHotSpot.x, -m_dragHotSpot.y);
    m_pointer = point;
    if (!HasCapture())
        CaptureMouse();
    Invalidate();
}

void CColorListCtrlDrag::OnPointerMove(const CPoint& point) {
    if (!m_dragging)
        return;
    m_pointer = point;
    Invalidate();
}

void CColorListCtrlDrag::EndDrag() {
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    Invalidate();
}

void CColorListCtrlDrag::OnLeftButtonUp(const CPoint& point) {
    if (!m_dragging)
        return;
    EndDrag();
    // EndDrag leaves m_dragItem set, so the row can still be read here before it is cleared.
    const int from = m_dragItem;
    m_dragItem = -1;
    if (DropItem(from, HitTest(point)) >= 0 && GetNotifyWindow() != nullptr)
        kMsgNotifySortEnded.Send(GetNotifyWindow());
}

void CColorListCtrlDrag::PaintOverRows(CDC* dc) {
    CRect rect;
    if (!m_dragging || !GetItemRect(m_dragItem, &rect))
        return;
    const CSize size(std::min(rect.Width(), GetClientSize().x), rect.Height());
    const CPoint at(m_pointer.x + m_dragOffset.x, m_pointer.y + m_dragOffset.y);
    const CRect image(at.x, at.y, at.x + size.cx, at.y + size.cy);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&image);
    // The row is drawn at its full width so the columns keep their places; the clip cuts it to the
    // client width.
    DrawItem(dc, CRect(image.left, image.top, image.left + rect.Width(), image.bottom), m_dragItem, LVIS_SELECTED);
    dc->RestoreDC(saved);
    dc->DrawFocusRect(&image);
}
