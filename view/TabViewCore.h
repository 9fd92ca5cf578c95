#pragma once
// CTabViewCore: the headless part of the design view that the window class derives from. It owns the working
// design, its original picture, the render buffer and the image view over it; it re-renders the design after
// edits, repaints changed beads into the same bitmap, and restores the zoom after a full render.

#include "design/Pattern.h"
#include "design/UndoPattern.h"
#include "foundation/DoublePoint.h"
#include "imaging/Image.h"
#include "view/BigImageExport.h"
#include "view/DesignViewWindow.h"
#include "view/PatternImageOverlay.h"
#include "view/PatternRenderDC.h"
#include "view/PlainPatternImageView.h"
#include "view/ViewToolHost.h"

#include "platform/Hook.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Opens an exported file with the desktop's program; tells the user when none came up.
void OpenExportedDocument(const CString& path);
// The file the picture export writes for a chosen path: its extension replaced by the image type's (".bmp" for
// 0, ".png" for 4, ".jpg" for any other).
CString PicturePathOfType(const CString& path, int imageType);

// 5..3000 by unsigned comparison: a negative value gives 3000.
int ClampZoom(int percent);

// While the application starts, the view paints no hint over an empty design.
void SetApplicationStarting(bool starting);
bool IsApplicationStarting();

class CTabViewCore : private IDesignChangeListener {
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

    // A paint of the window (the window passes its paint DC, a client-sized frame buffer): the background colour
    // over the client area, then the picture at its zoom with the overlays, else a design with beads rendered,
    // else the hint to create or open a design. The picture covers its part opaquely, so the background goes
    // under it only where it ends up not drawn.
    void PaintOnBackground(CDC* dc);
    // After the picture was painted: marks (unless they were painted with it), centre cross, the one-shot
    // navigation notice, then the view's own overlay (OnPatternImageDrawn).
    void DrawImageOverlay(CDC* dc, bool marks = true);
    // The word-chart selections over the painted picture.
    void OnPatternImageDrawn(CDC* dc);
    // Set by a load; the next paint applies the design's stored zoom and scroll position before it draws.
    void RequestViewStateApply() { m_bViewStateApplied = false; }
    // The stored zoom and scroll position taken into the image view once after a load, nothing invalidated.
    void ApplyStoredViewState();

    // Scroll position of the picture where it is larger than the client area.
    CPoint GetScrollPosition() const { return m_scroll; }

    void RecountColorUsage();
    // From a design's read until the view first draws it, unless the design changes meanwhile: its palettes' counts
    // are the read's, taken from the beads as they are, and the pane, status bar and legend show those rather than
    // count a million beads again each.
    bool AreOpenCountsCurrent() const { return m_openCountsAt && *m_openCountsAt == m_designChanges; }
    // refillList false: the palette counts only, the list shows the design as it is.
    void UpdatePaletteCounts(bool keepPosition, bool refillList = true);
    // What the design told since the last call (DesignChanges.h), shown: a picture drawn before a change of look or
    // a replacement is drawn again keeping zoom and scroll, the window repainted, the colour counts recounted into
    // the control pane, and the window told. The window runs it after the event that made the changes.
    void ShowDesignChanges();
    bool HasDesignChangesPending() const { return m_pendingChanges != 0; }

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
    // On failure `failure` (when given) receives the message to show, unless the write showed its own.
    bool WriteDesignFile(const CString& path, bool addToRecent, CString* failure = nullptr);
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
    // Mouse tools, painting and undo. Points are client pixels; key flags are MK_ values.
    void SetToolHost(IViewToolHost* host) { m_toolHost = host; }
    IViewToolHost* GetToolHost() const { return m_toolHost; }
    // The open symmetric-painting dialog; null when none is open.
    void SetSymmetricPaint(ISymmetricPaint* dialog) { m_symPaint = dialog; }
    ISymmetricPaint* GetSymmetricPaint() const { return m_symPaint; }
    // The open bead selector; null when none is open.
    void SetBeadSelector(IBeadSelectorWindow* selector) { m_beadSelector = selector; }
    IBeadSelectorWindow* GetBeadSelector() const { return m_beadSelector; }
    // The open 3D bell window; null when none is open.
    void SetBellWindow(IBellClickWindow* bell) { m_bellWindow = bell; }
    IBellClickWindow* GetBellWindow() const { return m_bellWindow; }

    bool IsPointInImage(const CPoint& point) const;
    bool ClientToRelative(const CPoint& point, double& x, double& y) const;
    bool CellFromPoint(const CPoint& point, CDoublePoint& cell) const;
    bool HitTestBeadAt(bool shown, const CPoint& point, CBeadHit& hit);
    bool HitTestAnyBeadAt(const CPoint& point, CBeadHit& hit);
    bool HitTestBeadCellAt(const CPoint& point, CBeadHit& hit);

    // Rubber bands invert pixels, so drawing one twice erases it. Without a DC they go to the view's own.
    void DrawRubberLine(const CPoint& a, const CPoint& b, CDC* dc = nullptr);
    static void InvertEllipseOutline(CDC* dc, const CPoint& a, const CPoint& b);
    void DrawRubberCircle(const CPoint& centre, const CPoint& point, CDC* dc = nullptr);
    // The band of the drag under way drawn again after a repaint drew over it (the DC clipped to what was
    // repainted).
    void RedrawDragBand(CDC* dc);
    CPoint GetPressPoint() const { return m_pressPoint; }

    void OnLButtonDown(UINT flags, const CPoint& point);
    void OnMouseMove(UINT flags, const CPoint& point);
    void OnLButtonUp(UINT flags, const CPoint& point);
    // Erases the band of a drag and forgets the drag.
    void ResetMouseToolState();

    void PaintAtPoint(const CPoint& point, int beadViewMode);
    bool PaintOneBead(const CBeadHit& hit, int colorIndex);
    bool SelectPartOfBead(const CBeadHit& hit);
    bool PaintCells(const std::vector<CIntPair>& beads, int colorIndex);
    bool ShowHideBeads(const std::vector<CIntPair>& beads, int beadViewMode);
    bool FloodFill(const CBeadHit& hit, int colorIndex, bool flag, bool shift);
    void AddUndoStep(int kind, CUndoEntries entries);
    // One step of the given kind holding every bead that differs from the copy taken before the edit.
    void AddUndoStepByDiff(const CPattern& before, int kind);
    void SetModifiedAndRefresh();
    // A full render keeping zoom, fit and scroll position.
    void RerenderKeepingScroll();
    // A message in the status bar stands until the design changes or the pointer goes to another bead; then the
    // bar's usual fields come back.
    void ShowStatusMessage(const CString& text, int style);
    void ShowStatusMessageById(UINT id, int style);

    void Undo();
    void Redo();
    bool CanUndo() const { return m_undo[m_activeUndo].CanUndo(); }
    bool CanRedo() const { return m_undo[m_activeUndo].CanRedo(); }
    void ResetUndo() { m_undo[m_activeUndo].Reset(); }
    CUndoPattern& GetUndo() { return m_undo[m_activeUndo]; }

    // The frame's display commands (ViewCommands.cpp). Each answers whether it changed the design; choosing what
    // is already set changes nothing and renders nothing.
    bool SetBeadEffect(int effect);
    bool SetSymbolMode(int mode);
    bool SetSymbolColorMode(int mode);
    void ToggleContour();
    // The star markers on or off; forceOn only switches them on (rendering only when they were off).
    void ToggleStarMarkers(bool forceOn);
    // The hexagon of six peyote triangles in place of the triangle; the undo history no longer fits it.
    bool MakeHexagonFromTriangle();
    // The star side clipboard: a copy of the whole design, pasted back onto a design of the same layout.
    void CopyStarSide();
    bool PasteStarSide();
    bool CanPasteStarSide() const;
    std::unique_ptr<CPattern> m_pStarSideCopy;

    // The status bar's texts: 0 the original picture, 1 the design, 2 the current part's palette. Text 1 also
    // recounts the colours; text 2 enables the used colours (or all) of a palette that has none enabled.
    void FormatStatusText(int kind, CString& text);

    // Marks (the design's colour groups). RepaintCell toggles one sub-cell's mark; MarkBeadsOfColor marks
    // every sub-cell of the colour of the given one; MarkCellsWithKey marks or unmarks the shown sub-cells of a
    // colour of the current part's palette. In other parts a colour is the entry with the same mfg code.
    void RepaintCell(int part, int bead, int subCell);
    void MarkBeadsOfColor(int part, int bead, int subCell);
    void MarkCellsWithKey(int colorIndex, bool clearFirst);
    // Ctrl + right click by the right-click setting: 0 one sub-cell, 1 the whole colour, other values nothing.
    void MarkByRightClickMode(const CBeadHit& hit, int mode);
    // The right button never paints: behind the edit password it picks the bead's colour in the control pane
    // and, with Ctrl, marks by the right-click setting.
    void OnRButtonDown(UINT flags, const CPoint& point);

    // The star's ray menu: the ray under the last Shift + right click, the copied ray (-1 none).
    int m_menuRay = -1;
    int m_copiedRay = -1;
    bool m_bRayCopied = false;
    // The state and text of the ray commands (copy, paste, paste rotated); false for other ids.
    bool GetRayCommandState(UINT id, bool& enabled, CString& text) const;
    // Copies the ray under the menu, or pastes the copied one onto it through the star's symmetric dialog.
    void OnRayCommand(UINT id);
    // The window shows the ray menu at the client point.
    virtual void PopupRayMenu(const CPoint& /*point*/) {}

    // The picture export (ViewPictureExport.cpp): the file dialog, then WriteExportedImage, and the file opened.
    // The path of the file written; empty when nothing was.
    CString ExportImage();
    // The picture written for the chosen path: a BMP band by band in its place, another type converted from a
    // temporary BMP; the sheets the settings ask for beside it; the view's picture rebuilt in every case. The
    // path of the file written (another bitmap beside it when it could not be written there); empty when
    // nothing was.
    CString WriteExportedImage(const CString& chosen);
    // The sheets the settings ask for, cut from the whole picture and written beside the target; true when
    // none are asked for.
    bool ExportSheets(const CString& picture, const CString& target, const CExportSizeRecord& size, bool mirror);
    // The export's file dialog (the output's, absent: nothing is chosen); the chosen file opened for the user;
    // the error texts of a failed export shown.
    virtual bool ChooseExportFile(CString& path, const CString& title, UINT templateId);
    virtual void OpenExportedFile(const CString& path);
    virtual void ShowExportError();
    // The whole design at the size on the clipboard as a picture of the resolution (0: the export settings'
    // one); the status bar says how it went.
    bool CopyPatternImageToClipboard(const CSize& size, int resolution = 0);
    // The clipboard size window over the design, copying the size chosen there.
    void CopyImageToClipboard();

    // The palette page's list as a palette file or as XML (ViewPaletteExport.cpp): the list's colour entries in
    // its order; the file dialog is the window's. True when a file was written.
    struct CSaveFileRequest {
        CString extension;
        CString fileName;
        CString filter;
        int filterIndex = 1;
        CString title;
        CString folder;
    };
    virtual bool ChooseSaveFile(const CSaveFileRequest& /*request*/, CString& /*path*/) { return false; }
    bool SavePaletteFile(const std::vector<CPaletteColor>& items);
    bool SavePaletteAsXml(const std::vector<CPaletteColor>& items);

    // The wheel: the next zoom step around the cursor; false when the zoom stays.
    bool ZoomByWheel(int delta, const CPoint& cursor);
    // "MsgNewScaleRequest": fit to the window, or the percentage.
    void OnNewScaleRequest(bool fit, int percent);

    CPattern m_pattern;
    std::unique_ptr<CImage> m_pOriginalImage;
    // Declared before the image view that paints into it.
    CPlainPatternImageView::ShrinkRoom m_shrinkRoom;
    std::unique_ptr<IPatternImageView> m_pPatternImage;
    std::unique_ptr<CPatternRenderDC> m_pRenderDC;
    CMarkOverlay m_markOverlay;
    // Beads written straight into the view's bitmap where they can be, as the program renders
    // (CBeadPassOptions::directFill).
    bool m_directBeadFill = true;
    // The picture of a large design just opened has its beads painted a part at a time while the window stays
    // free, a quick likeness of the design shown meanwhile, as the program opens designs; off, it is drawn whole
    // at once.
    bool m_stagedPictures = true;

    // The beads of a large design still being painted into the picture (the window shows the likeness).
    bool IsPictureStaged() const { return m_staged != nullptr; }
    // Paints the next beads of a staged picture; true while more are left. The window calls it when idle.
    bool ContinueStagedPicture();
    // Paints what is left of a staged picture now: whoever reads or draws into the picture's pixels first.
    void FinishPicture();
    int m_zoomRestoreMode = kZoomFit;
    int m_savedZoom = 0;
    // Only history 0 is ever selected.
    CUndoPattern m_undo[2];
    int m_activeUndo = 0;

protected:
    // The view's own DC for bands (what it draws shows when it is given back); null when there is none.
    virtual CDC* BeginViewDraw() { return nullptr; }
    virtual void EndViewDraw(CDC*) {}
    // Scrolls the zoomed picture; the window clamps the position to its bars.
    virtual void ScrollViewTo(const CPoint& position) { m_scroll = position; }

    // "MsgNextAfterDrawCompleted" to the view itself; the window posts it.
    virtual void PostAfterDrawCompleted() {}
    // After every load, loaded or not: the window finishes a loaded design's set-up and tells the frame.
    virtual void OnDesignLoaded(bool /*loaded*/) {}
    // The colour list was just filled from the design as it is now.
    void NoteColorListFilled() { m_listedDesignChanges = m_designChanges; }
    // The trailer check, the crash guard around the read, the recent list and the messages of a failed open;
    // recentPath is what the recent list and the messages name (an archive's path for its extracted copy).
    bool OpenCheckedDesign(const CString& path, const CString& recentPath, bool keepBackups);
    bool LoadDesignGuarded(const CString& path, CString& detail, bool keepBackups);
    // Before a design file is written: the windows that change the design for show give it back first.
    virtual void BeforeDesignWrite() {}
    // The rulers are shown: they follow the picture after every paint.
    virtual void UpdateRulers() {}
    void DrawEmptyDesignHint(CDC* dc);
    // The staged pass forgotten, its beads unpainted: the buffer is rendered again or goes.
    void DropStagedPicture();

    bool m_bViewStateApplied = true;
    CPoint m_scroll;
    // The design's look revision the shown picture was rendered at.
    uint64_t m_renderedLookRevision = 0;

    // A new image view over the bitmap: the window's, or the headless one.
    // takeOver: the view before it showed the same bitmap and was told of every pixel repainted since.
    std::unique_ptr<IPatternImageView> MakePatternImageView(CBitmap* bitmap, bool fitToWindow, bool takeOver = false);
    CRect GetClientRect() const;

    IDesignViewWindow* m_window;

private:
    // The paint after the background, with the part of the client whose background was left to the picture
    // (`owed`): filled where the picture does not end up covering it.
    void DrawView(CDC* dc, const CRect& owed);
    // The bead pass of a large design's full render, taken a part at a time, and the likeness the window shows
    // until it is done.
    struct CStagedPicture;
    std::unique_ptr<CStagedPicture> m_staged;
    // The render under way is the first of a design just read from its file.
    bool m_renderingOpened = false;
    std::optional<uint64_t> m_openCountsAt; // m_designChanges when the read counted the design
    // The file being opened had its trailer checked just before the read: the read leaves it.
    bool m_checksumVerified = false;
    // Whether the render of the working design into the buffer leaves its beads to a staged pass.
    bool StagesPicture(const CString& caption) const;
    void StagePicture(CPatternRenderDC& buffer, const CRect& designRect);
    // Draws the likeness of a staged picture where the picture goes; false when it cannot stand for the picture
    // there (zoomed).
    bool DrawStagedLikeness(CDC* dc, const CRect& drawRect);
    void OnDesignChanged(int changes) override;
    // Design change notices still to come of an edit whose beads the marks were told of (a repaint's own and
    // the editor's after it); cleared once the edit is shown.
    int m_toldMarkNotices = 0;
    int m_pendingChanges = 0;
    bool m_showingChanges = false;
    // Design changes counted as they come, the count the last drawn picture showed and the count the colour list
    // was filled at when a load filled it (the changes the load leaves pending need no second fill).
    uint64_t m_designChanges = 0;
    uint64_t m_drawnDesignChanges = 0;
    // The status message shown: whether the changes of the edit that showed it are still to be shown, and the bead
    // the pointer was over at its first move after it (-1 none; kBeadNotSeen before that move).
    struct CStatusMessage {
        static constexpr int kBeadNotSeen = -2;
        bool ownChangesPending = false;
        int bead = kBeadNotSeen;
    };
    std::optional<CStatusMessage> m_statusMessage;
    void ClearStatusMessage();
    std::optional<uint64_t> m_listedDesignChanges;

    enum { kBandNone = 0, kBandLine = 1, kBandRect = 2, kBandCircle = 3 };
    // Inverts the band of the drag with its kept segments.
    void InvertDragBand(CDC* dc);
    // Moves the drag's band to the point: the old one erased, the new one drawn.
    void MoveDragBand(int kind, const CPoint& point);
    void EraseDragBand();
    // The segments of a rubber line: the symmetric dialog's mirror images, or the segment alone.
    std::vector<std::pair<CPoint, CPoint>> GetRubberSegments(const CPoint& a, const CPoint& b);
    static void InvertSegments(CDC* dc, const std::vector<std::pair<CPoint, CPoint>>& segments);
    CPoint BeadCenter(const CBeadHit& hit) const;
    bool HitForTool(const CPoint& point, CBeadHit& hit);
    bool GetToolColor(int& colorIndex) const;
    int GetToolBeadViewMode() const;
    void FinishLine(const CPoint& point, int beadViewMode);
    void FinishRectangle(const CPoint& point, int beadViewMode);
    void FinishCircle(const CPoint& point);
    void AddSymmetricCopies(std::vector<CIntPair>& beads);
    const CColorSet& GetCurPartPaletteConst() const;

    IViewToolHost* m_toolHost = nullptr;
    ISymmetricPaint* m_symPaint = nullptr;
    IBeadSelectorWindow* m_beadSelector = nullptr;
    IBellClickWindow* m_bellWindow = nullptr;
    // The drag: press and last point (x = -1: none), the press's design position, whether its band shows.
    CPoint m_pressPoint{-1, -1};
    CPoint m_lastPoint{-1, -1};
    CDoublePoint m_pressPosition{-1.0, -1.0};
    bool m_bDragDrawn = false;
    int m_bandKind = kBandNone;
    std::vector<std::pair<CPoint, CPoint>> m_bandSegments;

    // The buffer the partial repaints paint into: the last render's, or one holding a copy of the image view's
    // picture; null when there is no picture. The marks learn that the cells' beads changed.
    CPatternRenderDC* GetRepaintBuffer(const std::vector<CIntPair>& cells);
    // After a partial repaint: a new image view over the buffer with the old fit flag, zoom and drawing rectangle;
    // the design is modified.
    void ReplaceImageViewAfterRepaint();
    // The overlays of the view's renders over the design rectangle.
    void DrawViewOverlays(CDC* dc, const CRect& designRect, const CPattern& design);
    // A rectangle of the bitmap where the image view shows it in the window (its drawing rectangle holds the
    // whole bitmap); empty while the picture was never drawn.
    CRect BitmapToScreen(const CRect& rect) const;
};
