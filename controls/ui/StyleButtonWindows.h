#pragma once
// The small owner-drawn buttons as windows: view-style buttons (and the swatch-style one of the colour lists),
// the expand and close buttons, the icon button and the flat icon button. Their faces are in
// controls/StyleButtons; a click sends wxEVT_BUTTON with the control id.

#include "controls/ColorListAccess.h"
#include "controls/StyleButtons.h"
#include "controls/ui/ButtonWindows.h"

class CStyleButton : public CFacedButton<CStyleButtonFace> {
public:
    CStyleButton(wxWindow* parent, int controlId, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, "", pos, size, false, 0) {}

    void SetStyle(int style);
    void SetOwnerList(IColorListAccess* list) { m_ownerList = list; }

protected:
    void OnButtonUp(CPoint point) override;
    IColorListAccess* m_ownerList = nullptr;
};

// Two pictograms and no click behaviour of its own: the parent handles the click.
class CAsStyleButton : public CFacedButton<CAsStyleButtonFace> {
public:
    CAsStyleButton(wxWindow* parent, int controlId, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, "", pos, size, false, 0) {}
};

class CExpandButton : public CFacedButton<CExpandButtonFace> {
public:
    CExpandButton(wxWindow* parent, int controlId, int kind, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, "", pos, size, false, 0, kind) {}
    void SetState(int state);
};

class CCloseButton : public CFacedButton<CCloseButtonFace> {
public:
    CCloseButton(wxWindow* parent, int controlId, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, "", pos, size, false, 0) {}
};

class CIButton : public CFacedButton<CIButtonFace> {
public:
    CIButton(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize)
        : CFacedButton(parent, controlId, caption, pos, size, false, 0) {}

    void SetIcon(UINT iconId, CSize size) { LoadIconSized(iconId, size.cx, size.cy); }
    bool LoadIconSized(UINT id, int cx, int cy);
    bool SetBitmap(UINT id, int cx, int cy, COLORREF transparent);
    int SetSpacing(int spacing);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;
};

// The icon button with the "apply" icon.
class CApplyBtn : public CIButton {
public:
    static constexpr UINT kApplyIconId = 839;
    CApplyBtn(wxWindow* parent, int controlId, const CString& caption, int spacing,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
};

class CAdjustButton : public CFacedButton<CAdjustButtonFace> {
public:
    // The resource library's icon at width x height.
    CAdjustButton(wxWindow* parent, int controlId, UINT iconId, int width, int height,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
};
