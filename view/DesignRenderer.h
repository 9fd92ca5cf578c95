#pragma once
// Rendering a whole design into a bitmap: the bitmap's size from the design's pixel budget, the design
// rectangle inside it, the backing (background colour or original picture), every shown bead of every visible
// part, and the overlays. The design view's own renderer (CTabViewCore) and the export renderer share the pass
// over the beads defined here.

#include "design/BeadCell.h"
#include "foundation/Numbers.h"
#include "platform/WinTypes.h"
#include "view/BeadPaintContext.h"
#include "view/BeadPainting.h"

#include <map>
#include <memory>

class CBitmap;
namespace platform {
class Surface;
}
class CDC;
class CImage;
class CPattern;
class CRenderProgressBar;
class IDesignViewWindow;
class CImageView;
class IImageViewWindow;
struct CDoubleRect;

// The design has a positive, finite physical width and height: anything else renders nothing.
bool IsRenderableDesign(const CPattern& design);
// The bitmap size of the view's renders: the design's pixel budget, shrunk with its aspect kept where a side
// would exceed the surface limit.
CSize GetViewRenderSize(const CPattern& design);
// The largest rectangle of the design's aspect within (0, 0, width, height), at the origin.
CRect GetDesignRectInBitmap(const CPattern& design, int width, int height);

// The backing of step one of every render: the background colour over the whole bitmap, unless the gap mode is
// 2 or more for a design that may carry an original picture (then the bitmap stays as it is); whether it filled.
bool FillDesignBacking(CDC* dc, const CPattern& design, const CRect& bitmapRect, COLORREF backColor);
// The original picture under the design as its backing settings ask: behind the whole design, or (gap mode 1)
// around the shown beads only, hidden beads' cells filled with the background colour. Only the design's own
// picture is ever passed (null for designs that are not the working design or a copy of it); a source
// rectangle picks the part of the picture to draw.
void DrawOriginalUnderDesign(const CPattern& design, CDC* dc, const CRect& designRect, const CImage* picture,
                             COLORREF backColor, const CDoubleRect* source = nullptr);

// How the renderers paint their bead pass.
struct CBeadPassOptions {
    int displayMode = 0;                       // the contexts' display mode
    int symbolStyle = 0;                       // 1: no symbol inside the beads
    int exportFlag = 0;                        // the export contour widths
    bool wholeBeads = false;                   // exports: a bead painted whole with its first sub-cell
    bool uprightPass = false;                  // symbols drawn upright over the part's beads afterwards
    IDesignViewWindow* classicMarks = nullptr; // the flat-design chart marks each bead
    CRenderProgressBar* progress = nullptr;
    int progressEvery = 1;             // bead records per step; 0 none
    CSize* lastPartBeadSize = nullptr; // each visible part's first bead size, the last one kept
    // Beads written straight into the pixels where the DC takes them: flat squares filled, other looks copied
    // from the pixels their painter left (BeadSprites.h), the same pixels as the painters'. Off, every bead goes
    // through its painter.
    bool directFill = true;
};
// Whether the design's symbols are drawn upright in a pass of their own.
bool HasUprightSymbols(const CPattern& design);

// Bead rectangles of one part in one target exactly as CPattern::GetBeadRect gives them, the part's bead size
// worked out once for a pass over many beads.
class CBeadRectMapper {
public:
    CBeadRectMapper(const CPattern& design, const CRect& target, int part);
    CRect operator()(const CBeadCell& bead) const {
        const double cx = m_target.left + m_target.Width() * bead.m_x;
        const double cy = m_target.top + m_target.Height() * bead.m_y;
        return CRect(RoundToInt(cx - m_width / 2), RoundToInt(cy - m_height / 2), RoundToInt(cx + m_width / 2),
                     RoundToInt(cy + m_height / 2));
    }

private:
    CRect m_target;
    double m_width = 0;
    double m_height = 0;
};

// Flat square beads (effect 12 without contour or symbols, unturned, one sub-cell) are written straight into the
// pixels when the pass fills directly and the DC draws plainly (no mapping, clip or raster operation).
// The pixels a flat square bead's painter gives a rectangle: the normalised rectangle within the surface.
void FillBeadRectDirect(CDC* dc, const CRect& rect, COLORREF color);
// FillSolidRect, written straight into the pixels when the DC draws plainly.
void FillSolidRectFast(CDC* dc, const CRect& rect, COLORREF color);

// One visible part during a pass: its paint context, its symbols, and how its beads are painted.
class CPartPainter {
public:
    CPartPainter(CDC* dc, CPattern& design, int part, const CBeadPassOptions& options);

    // The symbols, at the part's first shown bead, when the design shows any.
    void PrepareSymbols(const CRect& beadRect);
    // The same, finding that bead.
    void PrepareSymbolsForPart(const CRect& designRect);
    // The bead's sub-cells (the view), or the bead whole by its first sub-cell when that is shown (exports).
    void PaintBead(const CBeadCell& bead, const CRect& rect);
    // The upright symbol of the bead's first sub-cell: the design's symbol colour, black in display mode 3.
    void PaintUprightSymbol(const CBeadCell& bead, const CRect& rect);

    CBeadPaintContext m_context;
    CPartSymbols m_symbols;

private:
    // The direct fill of a flat square bead; false when the bead needs the painters.
    bool FillDirect(const CBeadCell& bead, const CRect& rect);

    CPattern& m_design;
    int m_part;
    bool m_direct = false;
    // The direct fills' target, which stays the same through the pass.
    const platform::Surface* m_surface = nullptr;
    bool m_wholeBeads;
    int m_displayMode;
    int m_symbolStyle;
};

// The view's pass: with upright symbols the beads are painted without symbols and the symbols drawn over them
// afterwards (white flat beads stay white in display mode 3); beads written straight into the pixels or not.
CBeadPassOptions GetViewPassOptions(const CPattern& design, bool directFill);
// The pixel size of the first bead of part 0 in the design rectangle, into the design and the output (when it
// has beads).
void WriteFirstBeadSize(CPattern& design, const CRect& designRect, CSize* beadSize);

// The overlay settings of a design that the renderers read.
bool ShowsTriangleNames(const CPattern& design);
bool ShowsStarMarkers(const CPattern& design);
bool HasTwistedSquareArrow(const CPattern& design, int& direction);

// Paints every shown bead of every visible part into the design rectangle; the progress steps for every
// record visited. Returns the rectangle of the last bead painted (empty when none).
CRect PaintDesignBeads(CDC* dc, CPattern& design, const CRect& designRect, const CBeadPassOptions& options);

// The same pass taken a number of bead records at a time, so that a large design can be painted between other
// work: the beads go in the same order through the same painters, so the pixels are the whole pass's. Nothing
// else may draw into the DC, nor may the design's parts, beads or palettes move, until it is done; the DC's state
// is restored when it ends or is dropped.
class CDesignBeadPass {
public:
    CDesignBeadPass(CDC* dc, CPattern& design, const CRect& designRect, const CBeadPassOptions& options);
    ~CDesignBeadPass();
    CDesignBeadPass(const CDesignBeadPass&) = delete;
    CDesignBeadPass& operator=(const CDesignBeadPass&) = delete;

    // Paints up to `records` more bead records (the upright symbols' pass counting as many again); true once the
    // whole design is painted.
    bool Step(int64_t records);
    bool IsDone() const;
    // The part the pass is in; its painter holds that part and its palette.
    int GetPart() const { return m_part; }
    const CRect& LastBeadRect() const { return m_lastBead; }

private:
    // The next visible part from m_part on, its painter made; false past the last part.
    bool EnterPart();

    CDC* m_dc;
    CPattern& m_design;
    CRect m_designRect;
    CBeadPassOptions m_options;
    bool m_classicMarks = false;
    int m_part = 0;
    int m_bead = 0;
    bool m_upright = false; // in the part's upright symbols
    std::unique_ptr<CPartPainter> m_painter;
    std::unique_ptr<CBeadRectMapper> m_beadRect;
    int m_visited = 0;
    CRect m_lastBead;
};

// A quick likeness of the design at another size: the backing colour, then each shown bead as a rectangle of at
// least one pixel in the colour of its first shown sub-cell. The design rectangle is where the design goes in the
// DC's surface, which must take pixels plainly.
void DrawDesignDraft(CDC* dc, const CPattern& design, const CRect& designRect, COLORREF backColor);

// Repaints single beads as the view's full render paints them, each part's painter made at its first use.
class CBeadRepainter {
public:
    // The options of the view's full render (GetViewPassOptions) and its classic marks.
    CBeadRepainter(CDC* dc, CPattern& design, const CBeadPassOptions& options);
    ~CBeadRepainter();
    CBeadRepainter(const CBeadRepainter&) = delete;
    CBeadRepainter& operator=(const CBeadRepainter&) = delete;

    void Paint(int part, int bead, const CRect& rect);

private:
    CDC* m_dc;
    CPattern& m_design;
    CBeadPassOptions m_options;
    std::map<int, std::unique_ptr<CPartPainter>> m_painters;
};

// The first steps of the view's renders: the bitmap at the view's size selected into the memory DC (made when it
// has none), the design rectangle (stored in the design), the backing and the original picture, the progress bar
// (with a caption, or for large designs with the picture between their beads) and part 0's first bead size. A
// failed bitmap is reported in an error box; false when nothing can be rendered. Without `fillBacking` the
// backing is left to the caller, who fills it (FillDesignBacking) before any bead is painted.
bool BeginViewRender(CDC* refDC, CDC& memDC, CBitmap& bitmap, CPattern& design, const CImage* picture,
                     const CString& caption, CSize* beadSize, CRenderProgressBar& progress, CRect& designRect,
                     bool fillBacking = true);

// The design's picture at the view's pixel budget for windows other than the design view: the bitmap is the
// caller's, made compatible with the reference DC. Symbols in the design's display mode as they are, overlays
// only the wires and the 3D ball's triangle names. Writes the design rectangle and its first bead's pixel
// size into the design.
bool RenderPatternToBitmap(CDC* refDC, CBitmap& bitmap, CPattern& design, CSize* beadSize, const CString& caption,
                           const CImage* picture = nullptr);

// Renders another window's design (RenderPatternToBitmap) and shows it in a new image view bound to the owner
// window, not fitted, in place of the old one; false, the old view kept, when the render fails.
bool CreatePatternImageView(CDC* refDC, std::unique_ptr<CImageView>& view, IImageViewWindow* owner, CPattern& design,
                            const CImage* picture = nullptr);

// The system's text of the last error in an error box over the application's title.
void ShowRenderError();
