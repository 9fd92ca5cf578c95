#pragma once
// The colour list whose rows the user reorders by dragging one with the left button: the palette control's list
// view, so the control pane's and the colour replacement's lists can be put in order by hand.

#include "panels/ui/ColorListCtrl.h"

class CColorListCtrlDrag : public CColorListCtrl {
public:
    CColorListCtrlDrag(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                       const CString& valueName, bool keepSelection, int listKind);
    ~CColorListCtrlDrag() override;

protected:
    void OnBeginDrag(int item, const CPoint& point) override;
    void OnPointerMove(const CPoint& point) override;
    void OnLeftButtonUp(const CPoint& point) override;
    // The drag image: the dragged row, framed, under the pointer.
    void PaintOverRows(CDC* dc) override;

private:
    void EndDrag();

    bool m_dragging = false;
    int m_dragItem = -1;
    CPoint m_dragHotSpot{-1, -1};
    CPoint m_dragOrigin{-1, -1};
    CPoint m_dragOffset{0, 0};
    CPoint m_pointer{-1, -1};
};
