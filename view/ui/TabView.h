#pragma once
// CTabView: the design view's window. It paints through the window's client-sized backing (the frame buffer
// the headless view draws into, background first), forwards size changes and registers the view's messages.
// Its scroll bars cover the zoomed picture; a fitted picture has none.

#include "foundation/MainFrameInterfaces.h"
#include "view/DesignViewWindow.h"
#include "view/TabViewCore.h"
#include "view/ToolWindows.h"

#include <functional>

#include <wx/weakref.h>
#include <wx/window.h>

class CClientDC;
class CLayerOverlay;
class CRulerBar;

class CTabView : public wxWindow,
                 public IDesignViewWindow,
                 public CTabViewCore,
                 public IPatternImageLayer,
                 public CTabViewToolWindows {
public:
    explicit CTabView(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CTabView() override;

    // The design file dialogs (open or save, and the sibling imports).
    bool ChooseDesignFile(CString& path, bool open, const CString& title) override;
    bool ChooseSiblingDesignFile(int kind, CString& path) override;
    bool ChooseSaveFile(const CSaveFileRequest& request, CString& path) override;

    // Called after every load, loaded or not (the frame rebuilds its menu and repaints its status bar).
    void SetDesignLoadedHandler(std::function<void()> handler) { m_onDesignLoaded = std::move(handler); }
    // Called after the view showed changes of the design (the frame refreshes its title and status bar).
    void SetDesignChangedHandler(std::function<void(int)> handler) { m_onDesignChanged = std::move(handler); }

    // "Очистить": the design loses its parts, its pictures and the windows that work on it; the view shows the
    // hint and the control pane an empty list.
    void ClearDesign();
    // The tool windows that make way together: hidden while another window needs the screen (the PDF settings),
    // shown again after.
    void HideToolDialogs() override { ShowToolDialogs(false); }
    void RestoreToolDialogs() override { ShowToolDialogs(true); }
    void ShowToolDialogs(bool show);
    // "MsgFinishAllDialogs": the symmetric-drawing windows close; true when one was open.
    bool OnFinishAllDialogs();
    // "MsgNewDesignWizardFinished": leftover windows of the last design go; the new design's maps are rebuilt.
    void OnNewDesignWizardFinished();

    // Scrolls the zoomed picture to a position (clamped to what the bars allow) and repaints.
    void ScrollTo(const CPoint& position);

    // The open navigation window, told of new pictures and ended scrolls; null when it closes.
    void SetNavigationWindow(wxWindow* window) { m_navigation = window; }
    wxWindow* GetNavigationWindow() const { return m_navigation.get(); }

    // The rulers the frame made; they follow the picture and the mouse.
    void SetRulers(CRulerBar* horizontal, CRulerBar* vertical);
    CRulerBar* GetRuler(int orientation) const { return orientation == 0 ? m_rulerH : m_rulerV; }
    // The cursor marker and hover highlight over the design go; the rulers' markers too.
    void ClearHoverMarkers();
    // Where the next paint puts the picture, the stored view state and the scroll bars settled as that paint
    // settles them (a ruler that paints before the view numbers the picture the view is about to draw).
    CRect PlacePicture();
    // The original picture laid over the design (owned by the control pane); null takes it away.
    void SetLayerOverlay(CLayerOverlay* layer);
    CLayerOverlay* GetLayerOverlay() const { return m_layer; }
    // The view's window rectangle on the screen.
    CRect GetScreenRect() const;

    // IPatternImageLayer: where the picture was last drawn.
    CRect GetDrawRect() const override {
        return GetPatternImageView() != nullptr ? GetPatternImageView()->GetDrawRect() : CRect();
    }

    // IDesignViewWindow
    CRect GetClientRect() const override;
    void Invalidate(bool erase) override;
    void InvalidateRect(const CRect& rect, bool erase) override;
    void InvalidateRgn(const CRgn& region, bool erase) override;
    bool WantsNavigationNotice() const override { return m_navigation.get() != nullptr; }
    bool IsWordChartOpen(EWordChart chart) const override { return GetWordChartWindow(chart) != nullptr; }
    void DrawWordChartSelection(EWordChart chart, CDC* dc, const CRect& drawRect) override;
    void DrawClassicBeadMark(CDC* dc, const CRect& beadRect, int beadIndex) override;
    bool PassRightClickToWordCharts(int beadIndex) override;
    // The control pane's, through the tool host.
    int GetCurPartIndex() const override { return GetToolHost() != nullptr ? GetToolHost()->GetCurPartIndex() : 0; }
    void UpdatePaletteList(bool keepPosition, int part) override {
        if (GetToolHost() != nullptr)
            GetToolHost()->UpdatePaletteList(keepPosition, part);
    }
    void PostDesignChanges() override;
    void OnDesignChangesShown(int changes) override;

protected:
    // Posts "MsgPopupBead_SymPaintStarDlg"; its handler shows menu 1281.
    void PopupRayMenu(const CPoint& point) override;
    void PostAfterDrawCompleted() override;
    void OnDesignLoaded(bool loaded) override;
    CDC* BeginViewDraw() override;
    void EndViewDraw(CDC* dc) override;
    void ScrollViewTo(const CPoint& position) override { ScrollTo(position); }
    void UpdateRulers() override;
    // The display-only colours dialog washes the palettes out: it closes (as its Cancel) before a save.
    void BeforeDesignWrite() override;

private:
    void Paint();
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    // The wheel zooms by the zoom steps around the cursor.
    void OnMouseWheel(wxMouseEvent& event);
    void UpdateToolCursor(const CPoint& point);
    // The left button and the mouse's moves go to the mouse tools.
    void OnMouse(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void ShowRayMenu(const CPoint& point);
    // The new-design wizard's bell: the 3D bell window opens unless it is open.
    void On3DBellDlgStart();
    // The picture's size at its zoom; (0, 0) while fitted or without a picture.
    CSize GetScrollTotal() const;
    // Bars sized to the picture and the client area, the scroll position clamped into them.
    void UpdateScrollBars();

    // "MsgScrollChanged" to the navigation window, "MsgTabViewSizeChanged" to the control pane.
    void NotifyScrollEnded();
    void NotifyControlPane();

    std::function<void()> m_onDesignLoaded;
    std::function<void(int)> m_onDesignChanged;
    CRulerBar* m_rulerH = nullptr;
    CRulerBar* m_rulerV = nullptr;
    CLayerOverlay* m_layer = nullptr;
    wxWeakRef<wxWindow> m_navigation;
    // The DC a band is drawn with while it is taken.
    std::unique_ptr<CClientDC> m_bandDC;
    // Position, page and range last given to the horizontal and the vertical bar.
    int m_scrollBars[2][3] = {};
    // The exports reach the view's word-chart selections while it lives.
    platform::HookSet m_interfaces;
};

// The open design view's background, the no-design grey without one: what the previews paint around a picture.
COLORREF OpenDesignBackColor();
