#pragma once
// The headless image view of a render bitmap: zoom, fit flag and drawing rectangle over the bitmap's own
// pixels. The design view uses it when its window makes no image view of its own (tests, off-screen views).

#include "view/DesignViewWindow.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <memory>
#include <utility>
#include <vector>

class CPlainPatternImageView : public IPatternImageView {
public:
    // What a view shrank the picture to for its window, so that a paint of the same place copies it.
    struct Shrink {
        CRect visible, source;
        CSize painted;
        bool careful = true;
        const CBitmap* picture = nullptr;
        bool operator==(const Shrink& other) const {
            return visible == other.visible && source == other.source && painted == other.painted &&
                   careful == other.careful && picture == other.picture;
        }
    };
    // Where a view keeps what it shrank the picture to: made once and kept by the design view for the image views
    // it makes one after another, so that a new picture's kept shrink needs no fresh memory, and a view made
    // after beads were repainted takes over the shrink with the part of the picture repainted since.
    struct ShrinkRoom {
        std::unique_ptr<CBitmap> bitmap;
        std::unique_ptr<CDC> dc; // goes before the bitmap selected into it
        Shrink shrink;           // the last shrink painted, or asked for
        bool kept = false;       // the room holds that shrink
        // The picture's pixels repainted since, which the room does not show yet: a few places, or their box.
        std::vector<CRect> stale;
        // Room for a shrink of this size at least, its memory there (false without it). A design view makes
        // it with a render whose picture the window shows shrunk, so that no paint waits for fresh memory.
        bool MakeFor(const CSize& size);
        void Forget() {
            shrink = {};
            kept = false;
            stale.clear();
        }
        void Repainted(const CRect& place);
    };
    // The window (may be null) gives the client size for the fitted zoom and takes the invalidations; the room
    // (may be null: then the view has one of its own) outlives the view. A view forgets what the room held
    // unless it takes over from a view of the same bitmap whose repainted pixels it was told of (takeOver).
    CPlainPatternImageView(IDesignViewWindow* window, CBitmap* bitmap, bool fitToWindow, ShrinkRoom* room = nullptr,
                           bool takeOver = false);

    CBitmap* GetBitmap() const override { return m_bitmap; }
    int GetWidth() const override;
    int GetHeight() const override;
    bool IsFitToWindow() const override { return m_fitToWindow; }
    void SetFitToWindow(bool on, bool invalidate) override;
    int GetZoomPercent() override;
    void SetZoomPercent(int percent, bool invalidate, bool erase) override;
    CRect GetDrawRect() const override { return m_drawRect; }
    void SetDrawRect(const CRect& rect) override { m_drawRect = rect; }
    CRect PlaceDrawRect(const CPoint& scroll) override;
    void RequestAfterDrawNotice() override { m_afterDrawNotice = true; }
    bool TakeAfterDrawNotice() override { return std::exchange(m_afterDrawNotice, false); }
    bool Paint(CDC* dc, const CPoint& scroll, CDC* source) override;
    void PictureRepainted() override { m_room->Forget(); }
    void PictureRepaintedIn(const CRect& changed) override;
    void SetCarefulDrawing(bool careful) override { m_careful = careful; }
    // The picture's painted size at the zoom, or fitted into the client area.
    CSize GetPaintedSize();

private:
    IDesignViewWindow* m_window;
    CBitmap* m_bitmap;
    bool m_fitToWindow;
    int m_zoom = 100;
    CRect m_drawRect;
    bool m_afterDrawNotice = false;
    bool m_careful = true;
    // A picture shrunk to the window is read whole for every paint. A fitted picture's shrink is kept from its
    // first paint, and so is a zoomed one's at a new zoom; a scrolled one's once the same shrink is painted a
    // second time (marks that changed, a change the view was not told of). The paints after it copy what it gave
    // while the picture, its size and the part shown stay the same; beads repainted since are shrunk again alone.
    bool PaintShrunk(CDC* dc, CDC& memDC, const Shrink& shrink);
    int StretchMode() const { return m_careful ? HALFTONE : COLORONCOLOR; }
    ShrinkRoom m_ownRoom;
    ShrinkRoom* m_room;
};
