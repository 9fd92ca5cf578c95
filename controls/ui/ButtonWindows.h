/*
 * Declares the owner-drawn buttons as a window half and a drawing half joined by inheritance.
 * CButtonWindow handles input and reaches the drawing through Face, and CFacedButton supplies that
 * face by deriving from it as well. The concrete classes choose a face, pass its constructor
 * arguments on, and add setters that repaint after a change. Those with an arrow also pass the
 * release point to m_arrow before the click is sent, so a click handler can ask TakeArrowClicked.
 */
#pragma once
// The owner-drawn push buttons as windows: each holds its face and forwards mouse, focus and enable changes to
// it. A click sends wxEVT_BUTTON with the button's control id.

#include "controls/SoftButtons.h"
#include "controls/ui/PaintedWindow.h"

class CButtonWindow : public CPaintedWindow {
public:
    // hoverMessage: posted to the parent on every mouse move (wParam the control id); 0 none.
    CButtonWindow(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos, const wxSize& size,
                  bool tracksHover, UINT hoverMessage = 0);

    // A dialog's text of the control (SetDlgItemText) is the caption the button paints.
    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;
    // The focus is accepted whatever the state; PaintClient shows it through ODS_FOCUS.
    bool AcceptsFocus() const override { return true; }

    // wx's update pass: enabled and checked as the frame's update handlers say (the caption stays).
    void DoUpdateWindowUI(wxUpdateUIEvent& event) override;

protected:
    // Called on each paint. CFacedButton returns the object itself, so the face lives exactly as
    // long as the window.
    virtual CButtonFaceBase& Face() = 0;
    // Does nothing by default, so a button without a checked look ignores that part of the update
    // pass.
    virtual void OnUpdateCheck(bool /*checked*/) {}
    // A left-button release at the point (client coordinates), before the click is sent.
    virtual void OnButtonUp(CPoint /*point*/) {}
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    // The text the face paints, in code page 1251; SetLabel keeps it equal to the window's label.
    CString m_caption;
    CHoverTracker m_tracker;
    // When this is false the tracker is never attached or fed, and the face is drawn without
    // hover.
    bool m_tracksHover;
    UINT m_hoverMessage;
    // True from a left press until the next left release, wherever that release happens.
    bool m_pressed = false;
};

// The window base is constructed before the face, and PaintClient needs both, so nothing may paint
// from inside the constructors. Arguments after hoverMessage go to the face's constructor
// unchanged.
template <class TFace> class CFacedButton : public CButtonWindow, public TFace {
public:
    template <class... FaceArgs>
    CFacedButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos, const wxSize& size,
                 bool tracksHover, UINT hoverMessage, FaceArgs&&... faceArgs)
        : CButtonWindow(parent, controlId, caption, pos, size, tracksHover, hoverMessage),
          TFace(std::forward<FaceArgs>(faceArgs)...) {}

protected:
    CButtonFaceBase& Face() override { return *this; }
};

class CSoftButton : public CFacedButton<CSoftButtonFace> {
public:
    CSoftButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, caption, pos, size, true, 0) {}
};

class CColorSoftButton : public CFacedButton<CColorSoftButtonFace> {
public:
    CColorSoftButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, caption, pos, size, true, 0) {}
    // Hides the face's setter of the same name to add the repaint; a call made through the face
    // type alone would change the colour without showing it.
    void SetColor(COLORREF color) {
        CColorSoftButtonFace::SetColor(color);
        Invalidate();
    }
};

class CColorFilterButton : public CFacedButton<CColorFilterButtonFace> {
public:
    CColorFilterButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, caption, pos, size, true, 0) {}
    void SetFilter(const CColorFilterData& filter) {
        CColorFilterButtonFace::SetFilter(filter);
        Invalidate();
    }
};

class CSoftButtonWithArrow : public CFacedButton<CSoftButtonWithArrowFace> {
public:
    CSoftButtonWithArrow(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos,
                         const wxSize& size, int arrowWidth = 12, int captionShift = 4)
        : CFacedButton(parent, controlId, caption, pos, size, true, 0, arrowWidth, captionShift) {}
    bool TakeArrowClicked() { return m_arrow.TakeArrowClicked(); }

protected:
    // Runs on each left release, before the click, so the arrow's state is up to date when the
    // click handler asks for it.
    void OnButtonUp(CPoint point) override { m_arrow.OnButtonUp(GetClientCRect(), point); }
};

class CTbBtn : public CFacedButton<CTbBtnFace> {
public:
    CTbBtn(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size)
        : CFacedButton(parent, controlId, "", pos, size, true, 0) {}
    // The face reports whether the state changed, so the repeated calls of the update pass cause
    // no needless repaints.
    void SetCheck(bool checked) {
        if (CTbBtnFace::SetCheck(checked))
            Invalidate();
    }

protected:
    void OnUpdateCheck(bool checked) override { SetCheck(checked); }
};

class CTbBtnWithArrow : public CFacedButton<CTbBtnWithArrowFace> {
public:
    CTbBtnWithArrow(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size, int arrowWidth = 12,
                    int captionShift = 4)
        : CFacedButton(parent, controlId, "", pos, size, true, 0, arrowWidth, captionShift) {}
    void SetCheck(bool checked) {
        if (CTbBtnFace::SetCheck(checked))
            Invalidate();
    }
    bool TakeArrowClicked() { return m_arrow.TakeArrowClicked(); }

protected:
    void OnUpdateCheck(bool checked) override { SetCheck(checked); }
    void OnButtonUp(CPoint point) override { m_arrow.OnButtonUp(GetClientCRect(), point); }
};

// Unlike the other buttons here, this one does not track hover itself; it can report mouse moves
// to its parent by hoverMessage.
class CToolbarButton : public CFacedButton<CToolbarButtonFace> {
public:
    CToolbarButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos, const wxSize& size,
                   UINT hoverMessage)
        : CFacedButton(parent, controlId, caption, pos, size, false, hoverMessage) {}
    void SetChecked(bool checked) {
        CToolbarButtonFace::SetChecked(checked);
        Invalidate();
    }
};
