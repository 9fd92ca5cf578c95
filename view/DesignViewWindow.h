#pragma once
// What the design view's renderer needs of the window around it, declared here so that the renderer builds and
// tests without a window: the window's size and invalidation, the navigation notice, the selections that open
// word-chart windows draw over the design, and the image view that shows the rendered bitmap. The GUI implements
// these; tests use recorders.

#include "foundation/MainFrameInterfaces.h"
#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <memory>

class CBitmap;
class CDC;
class CRgn;

// The word-chart windows whose selection is drawn over a rendered design.
enum class EWordChart { Star, DoubleStar, Pod, Bell, Common, Classic };

// The rendered design as the view shows it: the render buffer's bitmap at a zoom percentage or fitted to the
// window, with the drawing rectangle that carries zoom and scroll position. It shows the bitmap's own pixels; a
// view may keep what it shrank them to for repaints of the same place, so whoever draws into the bitmap says so
// (PictureRepainted) before the next paint.
class IPatternImageView : public IPatternImageLayer {
public:
    virtual ~IPatternImageView() = default;

    virtual CBitmap* GetBitmap() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual bool IsFitToWindow() const = 0;
    virtual void SetFitToWindow(bool on, bool invalidate) = 0;
    // In fit mode the percentage that shows the whole picture.
    virtual int GetZoomPercent() = 0;
    virtual void SetZoomPercent(int percent, bool invalidate, bool erase) = 0;
    CRect GetDrawRect() const override = 0;
    virtual void SetDrawRect(const CRect& rect) = 0;
    // Where the next paint at the scroll position puts the picture: the drawing rectangle it keeps.
    virtual CRect PlaceDrawRect(const CPoint& scroll) = 0;
    // Asks for "MsgNextAfterDrawCompleted" to the design view after the next paint.
    virtual void RequestAfterDrawNotice() = 0;
    // Whether a notice was asked for since the last call; the request is used up.
    virtual bool TakeAfterDrawNotice() = 0;
    // Paints the picture into the window's DC at the zoom or fitted, centred where it is smaller than the client
    // area, and keeps where it went as the drawing rectangle; false when there is nothing to paint. `source` is
    // the DC the bitmap is selected into (a bitmap draws in one DC at a time), or null when it is in none.
    virtual bool Paint(CDC* dc, const CPoint& scroll, CDC* source) = 0;
    // Careful painting averages what a shrink leaves out, so thin lines and frames stay visible; fast painting
    // samples one source pixel for each window pixel.
    virtual void SetCarefulDrawing(bool careful) = 0;
    // The bitmap's pixels changed: the next paint shows them.
    virtual void PictureRepainted() {}
    // Only the bitmap's pixels within `changed` (bitmap pixels) changed.
    virtual void PictureRepaintedIn(const CRect& /*changed*/) { PictureRepainted(); }
};

class IDesignViewWindow {
public:
    // Client coordinates, origin (0, 0).
    virtual CRect GetClientRect() const = 0;
    virtual void Invalidate(bool erase) = 0;
    virtual void InvalidateRect(const CRect& rect, bool erase) = 0;
    virtual void InvalidateRgn(const CRgn& region, bool erase) = 0;

    // The navigation window is open, or the setting that shows it is on.
    virtual bool WantsNavigationNotice() const = 0;

    virtual bool IsWordChartOpen(EWordChart chart) const = 0;
    // The open chart's selected rows over the design (rect: the design or drawing rectangle).
    virtual void DrawWordChartSelection(EWordChart chart, CDC* dc, const CRect& rect) = 0;
    // The flat-design chart marks one bead when it belongs to the selected rows.
    virtual void DrawClassicBeadMark(CDC* dc, const CRect& beadRect, int beadIndex) = 0;
    // A right-clicked bead handed to the open word-chart windows; true when the flat designs' window took it and
    // the click does nothing else.
    virtual bool PassRightClickToWordCharts(int /*beadIndex*/) { return false; }

    // The open tool windows make way for a window that needs the screen, and come back after it.
    virtual void HideToolDialogs() {}
    virtual void RestoreToolDialogs() {}

    // The control pane's part, and its colour list refreshed for that part.
    virtual int GetCurPartIndex() const = 0;
    virtual void UpdatePaletteList(bool keepPosition, int partIndex) = 0;

    // The working design changed: the window asks the view, once the event under way is done, to bring what shows
    // the design up to date (CTabViewCore::ShowDesignChanges); a window without an event loop does nothing.
    virtual void PostDesignChanges() {}
    // After the view showed the changes: the windows around it follow (title, status bar, open tool windows).
    virtual void OnDesignChangesShown(int /*changes*/) {}

protected:
    ~IDesignViewWindow() = default;
};

// The design view's window as the export renderer reaches it (the word-chart selections of exports); null while
// none is installed, and exports then carry no selections. The design view installs itself while it lives.
IDesignViewWindow* GetDesignViewWindow();
platform::ScopedHook<IDesignViewWindow*> InstallDesignViewWindow(IDesignViewWindow* window);
