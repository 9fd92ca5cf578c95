#pragma once
// CImageView: a picture that paints itself into a scrolling window at a zoom percentage or fitted to the
// window, keeping a resampled copy of itself for reduced display.

#include "imaging/Image.h"

#include <memory>

class CDC;
class CBitmap;

// The scrolling window a CImageView paints into (the dialogs' scroll view implements it; tests fake it).
class IImageViewWindow {
public:
    virtual CPoint GetScrollPosition() const = 0;
    virtual CRect GetClientRect() const = 0;
    virtual CDC* GetDC() = 0;
    virtual void ReleaseDC(CDC* dc) = 0;
    // The total size to scroll over, with the default page and line sizes.
    virtual void SetScrollSizes(int mapMode, const CSize& total) = 0;
    virtual void Invalidate(bool erase) = 0;

protected:
    ~IImageViewWindow() = default;
};

class CImageView : public CImage {
public:
    CImageView(IImageViewWindow* window, CBitmap* bitmap, bool fitToWindow);
    CImageView(IImageViewWindow* window, const CImage& image, bool* ok);
    ~CImageView() override;

    // The device context used for painting: released at the end when release is set, else handed out through
    // dcOut (which may then be null to release it after all). The first argument is not used.
    virtual void PaintAtZoom(CDC* unused, bool release, CDC** dcOut);
    // Paints at the zoom or fitted; reductions go through the resampled copy. False when no copy could be made.
    virtual bool Paint(CDC* unused, bool release, CDC** dcOut);
    virtual void PaintCachedBitmap(CBitmap* bitmap, int width, int height, bool release, CDC** dcOut);
    // Called with the window's device context after every paint; empty here.
    virtual void OnAfterPaint(CDC* dc);

    void SetFitToWindow(bool on, bool invalidate);
    bool IsFitToWindow() const { return m_fitToWindow; }
    void SetZoomPercent(int percent, bool invalidate, bool erase);
    // A zoom of 0 becomes the largest that shows the whole picture in the window.
    int GetZoomPercent();

protected:
    // Where a painted size goes: centred in the client area, or at the scroll position's negative.
    CPoint CentredPosition(int paintedWidth, int paintedHeight) const;
    void FinishPaint(CDC* dc, bool release, CDC** dcOut);

    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    std::unique_ptr<CBitmap> m_cachedBitmap;
    IImageViewWindow* m_window = nullptr;
    int m_zoom = 100;
    bool m_fitToWindow = false;
};

// Copies the bitmap unscaled to (x, y) of dc, through a memory DC in dc's mapping mode.
void BlitBitmap(CDC* dc, CBitmap* bitmap, int width, int height, int x, int y);
