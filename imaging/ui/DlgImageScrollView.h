#pragma once
// A scrolling view that a dialog puts over its client area, or a rectangle of it, to show a picture held by a
// CImageView (which the dialog owns). Moving the mouse tells a parent that wants it the point under the cursor;
// a right click switches the colour pick of whoever installed the toggle. Made with new; the dialog's window
// owns it as a child.

#include "imaging/ImageView.h"
#include "platform/Hook.h"

#include <functional>
#include <memory>

#include <wx/window.h>

// A dialog that hosts the view and wants to know where the mouse is over it.
class IImageScrollViewOwner {
public:
    // The point in the view's client coordinates.
    virtual void OnViewMouseMove(int x, int y) = 0;

protected:
    ~IImageScrollViewOwner() = default;
};

class CDlgImageScrollView : public wxWindow, public IImageViewWindow {
public:
    CDlgImageScrollView();
    ~CDlgImageScrollView() override;

    // Makes the view a bordered child of the dialog, found there by the control id, in the rectangle or, when it is
    // empty, over the dialog's whole client area, scrolling over `scrollSize`. False when it could not be made.
    bool CreateInDialog(wxWindow* dialog, UINT id, const CRect& rect, const CSize& scrollSize);
    void SetImageView(CImageView* view) { m_imageView = view; }
    // -1 leaves the background to the default erasing.
    void SetBackColor(COLORREF color) { m_backColor = color; }

    // IImageViewWindow
    CPoint GetScrollPosition() const override { return m_scroll; }
    CRect GetClientRect() const override;
    CDC* GetDC() override;
    void ReleaseDC(CDC* dc) override;
    void SetScrollSizes(int mapMode, const CSize& total) override;
    void Invalidate(bool erase) override;

    // Scrolls to the position, clamped to what the bars allow.
    void ScrollTo(const CPoint& position);

private:
    void Paint();
    void OnDraw();
    void EraseBackground(CDC* dc);
    void UpdateScrollBars();
    void OnScrollWin(wxScrollWinEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    bool m_drawMode = true;
    CImageView* m_imageView = nullptr;
    COLORREF m_backColor = static_cast<COLORREF>(-1);
    CSize m_total;
    CPoint m_scroll;
    CDC* m_paintDC = nullptr;
    std::unique_ptr<CDC> m_clientDC;
};

// What a right click on any image scroll view calls while the guard lives (the colour filter's pick switch).
platform::ScopedHook<std::function<void()>> InstallImageViewPickToggle(std::function<void()> toggle);
