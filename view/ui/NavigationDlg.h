#pragma once
// The navigation window: a topmost tool window with the whole design as a thumbnail and a green frame around
// what the design view shows. Dragging the frame scrolls the view; its zoom combo zooms it. The window keeps its
// place in "NavigationDlgPos_12_Feb".

#include "controls/ui/PaintedWindow.h"
#include "platform/ui/Dialog.h"
#include "view/NavigationRules.h"

#include <wx/weakref.h>

#include <memory>

#include <wx/cursor.h>

class CImage;
class CScaleCombo;
class CTabView;

// A picture owned by someone else, centred on the design background.
class CExternPatternPreview : public CPaintedWindow {
public:
    CExternPatternPreview(wxWindow* parent, int controlId);
    void SetImage(CImage* image);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;
    CImage* m_image = nullptr;
};

class CNavigationPreview : public CExternPatternPreview {
public:
    CNavigationPreview(wxWindow* parent, int controlId);

    void SetViewport(const CRelViewport& viewport);
    void CalcViewportRect();
    void SetPictureSize(const CSize& size) { m_pictureSize = size; }
    const CRect& GetViewportRect() const { return m_viewportRect; }
    const CRect& GetPictureRect() const { return m_pictureRect; }

    // The mouse as the window's handlers feed it (client points).
    void OnButtonDown(const CPoint& point);
    void OnMove(const CPoint& point, bool leftDown);
    void OnButtonUp();

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void UpdateCursor();

    CRelViewport m_viewport;
    CRect m_viewportRect;
    CRect m_pictureRect;
    CSize m_pictureSize;
    bool m_hovering = false;
    bool m_dragging = false;
    CPoint m_last;
    // The resource library's hand over the draggable frame, loaded when first shown.
    static constexpr UINT kHoverCursorId = 610;
    std::unique_ptr<wxCursor> m_hoverCursor;
};

class CNavigationDlg : public CDialog {
public:
    static constexpr UINT IDD = 952;
    static constexpr UINT IDC_PREVIEW = 909;
    static constexpr UINT IDC_SCALE = 1527;
    static constexpr UINT kSmallIcon = 816;

    CNavigationDlg(CTabView* view, wxWindow* parent);
    ~CNavigationDlg() override;

    bool UpdateThumbnail();
    void UpdateViewport();
    LRESULT OnDragging(int dx, int dy);
    // The frame's command closes the window: its place as it is now is kept.
    void CloseByCommand();

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

private:
    int GetZoomPercent() const;
    void KeepCurrentRect();
    // The stored place, moved onto the nearest display when it lies off every one.
    void PlaceWindow();

    CNavigationPreview* m_preview = nullptr;
    CScaleCombo* m_scale = nullptr;
    // The view while it lives: the frame may destroy it before this window.
    CTabView* View() const;
    CTabView* m_view;
    wxWeakRef<wxWindow> m_viewAlive;
    std::unique_ptr<CImage> m_thumbnail;
    double m_dragScaleX = 0;
    double m_dragScaleY = 0;
    CRect m_storedRect;
};

// Opens the navigation window beside the control pane, or closes the open one (the frame's command).
void ToggleNavigationWindow(CTabView* view, wxWindow* frame);
