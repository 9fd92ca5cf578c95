#pragma once
// CTabViewCore: the headless part of the design view that the window class derives from. It owns the working
// design, its original picture, the render buffer and the image view over it; it re-renders the design after
// edits, repaints changed beads into the same bitmap, and restores the zoom after a full render.

#include "design/Pattern.h"
#include "design/PrevDesign.h"
#include "imaging/Image.h"
#include "view/DesignViewWindow.h"
#include "view/PatternRenderDC.h"

#include <memory>
#include <vector>

// 5..3000 by unsigned comparison: a negative value gives 3000.
int ClampZoom(int percent);

// While the application starts, the view paints no hint over an empty design.
void SetApplicationStarting(bool starting);
bool IsApplicationStarting();

class CTabViewCore {
public:
    enum { kZoomStart = 0, kZoomFit = 1, kZoomKeep = 2 };

    // The window may be null (off-screen views and tests).
    explicit CTabViewCore(IDesignViewWindow* window = nullptr);
    virtual ~CTabViewCore();
    CTabViewCore(const CTabViewCore&) = delete;
    CTabViewCore& operator=(const CTabViewCore&) = delete;

    CPattern& GetPattern() { return m_pattern; }
    IPatternImageView* GetPatternImageView() const { return m_pPatternImage.get(); }
    IDesignViewWindow* GetWindow() const { return m_window; }
    // A design is shown: a rendered picture of a design with parts.
    bool HasDesign() const { return m_pPatternImage != nullptr && m_pattern.HasParts(); }
    // The colour under the beads while a design is shown, else grey.
    COLORREF GetDesignBackColor() const;

    // Full renders. RenderPattern renders into a new buffer and shows it in a new image view; a failed render
    // keeps the previous picture and answers false.
    bool RenderPattern(CDC* refDC, bool fitToWindow, const CString& caption);
    bool RenderIntoImageView(CPatternRenderDC& buffer, bool fitToWindow, const CString& caption);
    bool RenderDesignBitmap(CPatternRenderDC& buffer, CPattern& design, CSize* beadSize, const CString& caption);
    // After an edit: re-render, keeping zoom and scroll or restoring the zoom as the restore mode says.
    void RedrawDesign(bool keepView, const CString& caption);
    void RerenderKeepingView();

    // Zoom restoration after the next full render.
    void SetZoomRestoreMode(int mode);
    void RequestFitZoom() { m_zoomRestoreMode = kZoomFit; }
    void RestoreZoom(bool invalidate);
    // 0 (fit) when the picture is smaller than the window, else 100, 50 or 25 by how much of it the window shows.
    int ComputeStartZoom(const IPatternImageView& image) const;

    // Painting (the window passes its paint DC, a client-sized frame buffer). The picture at its zoom with
    // the overlays, else a design with beads rendered, else the hint to create or open a design.
    void OnDraw(CDC* dc);
    // After the picture was painted: marks, centre cross, the one-shot navigation notice, then the view's own
    // overlay (OnPatternImageDrawn).
    void DrawImageOverlay(CDC* dc);
    // The stored view state applied on the first paint after a load; the word-chart selections.
    void OnPatternImageDrawn(CDC* dc);
    // Set by a load; the next paint applies the design's stored zoom and scroll position.
    void RequestViewStateApply() { m_bViewStateApplied = false; }
    bool IsViewStateApplied() const { return m_bViewStateApplied; }

    // Scroll position of the picture where it is larger than the client area.
    CPoint GetScrollPosition() const { return m_scroll; }
    void SetScrollPosition(const CPoint& position) { m_scroll = position; }

    void RecountColorUsage();
    void UpdatePaletteCounts(bool keepPosition);

    // Partial repaints into the shown bitmap, (part, bead) pairs; false when there is no bitmap.
    bool RedrawCells(const std::vector<CIntPair>& cells);
    bool RenderChangedCells(const std::vector<CIntPair>& cells, bool invalidateOnly);
    void RepaintCellsBacking(const std::vector<CIntPair>& cells);
    void RedrawCellsOfColor(const CString& mfgCode, int part);

    // Opening and saving design files. Save answers what the save did: false after a failure (string 310) or a
    // cancelled path choice, so a question that offered to save keeps the design. Open reads a design file, or
    // the first design inside a zip archive through a copy extracted beside it and deleted afterwards.
    bool SaveDesign();
    bool SaveDesignAs();
    bool SaveDesignToFile(const CString& path, bool addToRecent);
    bool WriteDesignFile(const CString& path, bool addToRecent);
    bool OpenDesign();
    bool OpenDesignFile(const CString& path);
    // Sibling kinds: 0 ".sw", 1 ".dl", 2 ".pw".
    bool ImportSiblingDesign(int kind);
    // Reads the file into the design and shows it; on failure the detail text receives what the caller adds to
    // its message and the design is left empty.
    virtual bool LoadDesignFromFile(const CString& path, CString& detail);
    // The file dialogs; without a window nothing is chosen.
    virtual bool ChooseDesignFile(CString& path, bool open, const CString& title);
    virtual bool ChooseSiblingDesignFile(int kind, CString& path);
    // The name the new-design wizard gave the design: the recent list's text for it.
    CString m_designTitle;
    // Built anew and never saved: Save asks for a path.
    bool m_bNewDesign = false;
    // Tests make one step of a save fail.
    DesignWriteFault m_writeFault;

    CPattern m_pattern;
    std::unique_ptr<CImage> m_pOriginalImage;
    std::unique_ptr<IPatternImageView> m_pPatternImage;
    std::unique_ptr<CPatternRenderDC> m_pRenderDC;
    int m_zoomRestoreMode = kZoomFit;
    int m_savedZoom = 0;

protected:
    // "MsgNextAfterDrawCompleted" to the view itself; the window posts it.
    virtual void PostAfterDrawCompleted() {}
    // After every load, loaded or not: the window finishes a loaded design's set-up and tells the frame.
    virtual void OnDesignLoaded(bool /*loaded*/) {}
    // The trailer check, the crash guard around the read, the recent list and the messages of a failed open;
    // recentPath is what the recent list and the messages name (an archive's path for its extracted copy).
    bool OpenCheckedDesign(const CString& path, const CString& recentPath, bool keepBackups);
    bool LoadDesignGuarded(const CString& path, CString& detail, bool keepBackups);
    // The rulers are shown: they follow the picture after every paint.
    virtual void UpdateRulers() {}
    void DrawEmptyDesignHint(CDC* dc);

    bool m_bViewStateApplied = true;
    CPoint m_scroll;

    // A new image view over the bitmap: the window's, or the headless one.
    std::unique_ptr<IPatternImageView> MakePatternImageView(CBitmap* bitmap, bool fitToWindow);
    CRect GetClientRect() const;

    IDesignViewWindow* m_window;

private:
    // The buffer the partial repaints paint into: the last render's, or one holding a copy of the image view's
    // picture; null when there is no picture.
    CPatternRenderDC* GetRepaintBuffer();
    // After a partial repaint: a new image view over the buffer with the old fit flag, zoom and drawing rectangle;
    // the design is modified.
    void ReplaceImageViewAfterRepaint();
    // The overlays of the view's renders over the design rectangle.
    void DrawViewOverlays(CDC* dc, const CRect& designRect, const CPattern& design);
    // A rectangle of the bitmap where the image view shows it in the window (its drawing rectangle holds the
    // whole bitmap); empty while the picture was never drawn.
    CRect BitmapToScreen(const CRect& rect) const;
};
