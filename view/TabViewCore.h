#pragma once
// CTabViewCore: the headless part of the design view that the window class derives from. It owns the render
// buffer and the image view over it, re-renders the design after edits, repaints changed beads into the same
// bitmap, and restores the zoom after a full render.

#include "view/DesignViewWindow.h"
#include "view/PatternRenderDC.h"

#include <memory>

// 5..3000 by unsigned comparison: a negative value gives 3000.
int ClampZoom(int percent);

class CTabViewCore {
public:
    enum { kZoomStart = 0, kZoomFit = 1, kZoomKeep = 2 };

    // The window may be null (off-screen views and tests).
    explicit CTabViewCore(IDesignViewWindow* window = nullptr);
    virtual ~CTabViewCore();
    CTabViewCore(const CTabViewCore&) = delete;
    CTabViewCore& operator=(const CTabViewCore&) = delete;

    IPatternImageView* GetPatternImageView() const { return m_pPatternImage.get(); }

    // Zoom restoration after the next full render.
    void SetZoomRestoreMode(int mode);
    void RequestFitZoom() { m_zoomRestoreMode = kZoomFit; }
    void RestoreZoom(bool invalidate);
    // 0 (fit) when the picture is smaller than the window, else 100, 50 or 25 by how much of it the window shows.
    int ComputeStartZoom(const IPatternImageView& image) const;

    IDesignViewWindow* GetWindow() const { return m_window; }

protected:
    // A new image view over the bitmap: the window's, or the headless one.
    std::unique_ptr<IPatternImageView> MakePatternImageView(CBitmap* bitmap, bool fitToWindow);
    CRect GetClientRect() const;

    IDesignViewWindow* m_window;

public:
    std::unique_ptr<IPatternImageView> m_pPatternImage;
    std::unique_ptr<CPatternRenderDC> m_pRenderDC;
    int m_zoomRestoreMode = kZoomFit;
    int m_savedZoom = 0;
};
