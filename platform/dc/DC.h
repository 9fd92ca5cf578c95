#pragma once
// The device context: drawing state and calls in the shape MFC's CDC offers them, over a 32-bit pixel
// surface. Aliased, as GDI draws; text is smoothed where its font asks for it.

#include "platform/dc/Gdi.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/GdiRecords.h"
#include "platform/dc/Raster.h"

#include "platform/Hook.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
struct FontFace;
struct TextRun;

// A text drawn into a cell, a rectangle or a clip the drawing set that does not fit it: what a person sees cut.
// Device pixels of the surface it was drawn on.
struct CutText {
    std::string utf8;
    CRect ink;  // where the text's ink would lie
    CRect room; // the room it was given
    // A picture placed whole at a rectangle (a bead sample, an icon) rather than a text; utf8 names it.
    bool picture = false;
};
using CutTextReporter = std::function<void(const CutText&)>;
// While installed, every cut text is told to the reporter; nothing is measured for it otherwise.
ScopedHook<CutTextReporter> InstallCutTextReporter(CutTextReporter reporter);

// Where a drawing put a text, a picture or a filled rectangle, in device pixels of the surface it was drawn on: what
// lies over what in a window.
struct DrawnMark {
    enum class Kind { Text, Picture, Fill };
    Kind kind = Kind::Text;
    std::string utf8; // a text's letters
    CRect ink;        // the pixels it covers (a text's letters, not their cell)
    CRect cell;       // a text's room: the rectangle it was drawn into, else the clip the drawing set; else empty
    CRect shown;      // the part of the ink the clip let through
    const void* surface = nullptr; // the pixels drawn on
};
using DrawnMarkReporter = std::function<void(const DrawnMark&)>;
// While installed, every text, picture and fill drawn is told to the reporter.
ScopedHook<DrawnMarkReporter> InstallDrawnMarkReporter(DrawnMarkReporter reporter);
} // namespace platform

// A line of a batch: from (x0, y0) towards (x1, y1), the end point left out, in its own colour.
struct CColorLine {
    int x0, y0, x1, y1;
    COLORREF color;
};

class CDC {
public:
    // This object while it draws on something, else null.
    HDC m_hDC = nullptr;

    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC holding a 1 x 1 bitmap until one is selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    HDC GetSafeHdc() const { return m_hDC; }
    int GetDeviceCaps(int index) const;

    // Objects. Each returns the object selected before.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    CPen* GetCurrentPen() const;
    CFont* GetCurrentFont() const;
    // Saves every attribute, object, transform and the clip; RestoreDC(-1) takes the last one back.
    int SaveDC();
    BOOL RestoreDC(int saved);

    // Attributes.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_s.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_s.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_s.bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_s.rop2; }
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }

    // Coordinates.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_s.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_s.windowOrg; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_s.viewportOrg; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const { return m_s.graphicsMode; }
    // Only in GM_ADVANCED, as GDI.
    BOOL SetWorldTransform(const XFORM* xf);
    BOOL ModifyWorldTransform(const XFORM* xf, DWORD mode);
    BOOL GetWorldTransform(XFORM* xf) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;

    // Clipping. The region is taken in logical units, like FillRgn, and kept in device pixels.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int GetClipBox(RECT* rect) const;

    // Figures.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    // Each line as MoveTo and LineTo with a 1-pixel solid pen of its colour would draw it, in order, through the
    // current ROP2 and clip; the pen and the current position stay as they are. Many short lines in one pass.
    void DrawColorLines(const CColorLine* lines, size_t count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Arc(const RECT* r, POINT start, POINT end) {
        return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    void FillRect(const RECT* rect, CBrush* brush);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    // Sets the background colour, as MFC's does.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    BOOL SetPixelV(POINT p, COLORREF color) { return SetPixelV(p.x, p.y, color); }
    // SetPixelV for each point moved by (dx, dy): in one colour, or each in its own.
    void SetPixelsV(const POINT* points, size_t count, int dx, int dy, COLORREF color);
    void SetPixelsV(const POINT* points, const COLORREF* colors, size_t count, int dx, int dy);
    // SetPixelV over a width x height block at (x, y) given as colour numbers, `stride` bytes a row: number 0
    // leaves the pixel, number n sets colors[n - 1]. Runs of one number are written at once.
    void SetPixelsIndexed(int x, int y, int width, int height, const uint8_t* numbers, size_t stride,
                          const COLORREF* colors);
    // CLR_INVALID off the surface or outside the clip.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Regions.
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL InvertRgn(CRgn* region);

    // Text (cp1251, or UTF-16), hanging from the top-left of its cell.
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.data(), int(text.size())); }
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, std::u16string_view text);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const int* dx = nullptr) {
        return ExtTextOut(x, y, options, rect, text.data(), int(text.size()), dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count, const int* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, std::u16string_view text);
    int DrawText(const CString& text, RECT* rect, UINT format) {
        return DrawText(text.data(), int(text.size()), rect, format);
    }
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    int DrawText(std::u16string_view text, RECT* rect, UINT format);
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.data(), int(text.size())); }
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(std::u16string_view text) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Blits. Source and destination points are logical in their own DCs.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int widthSource,
                    int heightSource, DWORD rop);
    // A bottom-up DIB's source y counts from its bottom row.
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                          UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
    int StretchDIBits(int x, int y, int width, int height, int xSource, int ySource, int widthSource, int heightSource,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

    // Looks.
    // MFC's: top and left in the first colour except the top-right and bottom-left corners.
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);
    // Inverts the frame pixels whose x + y is even; drawing it twice restores them.
    void DrawFocusRect(const RECT* rect);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, const char* text, UINT flags, BOOL prefixText = TRUE, int textLength = 0,
                   HBRUSH brush = nullptr);

    // The pixels being drawn on (null without a surface); writes through them show in the next call.
    platform::Surface* GetSurface() const;
    // Device rectangle of everything drawn since the last call, then empties it.
    CRect TakeDirtyRect();
    // Where copied 1-pixel lines may be written straight into the surface's rows (each pixel the line's colour,
    // the top byte 0) by several threads at once, each on rows of its own: a DC with pixels stored top row first,
    // moved by an offset only, with the copy pen and no clip or a rectangle's. `box` is where lines
    // can land, in device pixels; logical (x, y) is device (x + offX, y + offY). False where it is not so plain.
    struct DirectPixels {
        platform::Surface* surface = nullptr;
        int offX = 0, offY = 0;
        CRect box;
    };
    bool GetDirectPixels(DirectPixels& target) const;
    // Counts a device rectangle written through GetDirectPixels as drawn.
    void AddDrawnRect(const CRect& device);
    // Runs task(i) for every i below count, on threads of its own beside the calling one where it can, and returns
    // once every task has returned. A DC given one cuts a large halftone shrink into bands of rows it runs so: each
    // band's pixels are those the whole shrink gives.
    using BandRunner = std::function<void(int count, const std::function<void(int)>& task)>;
    void SetBandRunner(BandRunner runner) { m_bandRunner = std::move(runner); }
    // A picture about to be painted whole at the logical rectangle: told to the cut-text reporter, as `what`,
    // when it reaches past the room the drawing cut its clip to.
    void CheckPictureRoom(const CRect& logical, const char* what) const;

protected:
    // Points this DC at a surface it does not own (window backings); no bitmap is selected.
    void AttachSurface(platform::Surface* surface);
    // A DC with nothing to draw on that still answers: the screen as a reference.
    void BecomeReference();

private:
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0; // x' = a x + c y + e, y' = b x + d y + f
        void Apply(double x, double y, double& ox, double& oy) const {
            ox = a * x + c * y + e;
            oy = b * x + d * y + f;
        }
        Matrix Then(const Matrix& n) const;
        bool Invert(Matrix& out) const;
    };
    struct State {
        platform::detail::Ref<platform::detail::PenRecord> pen;
        platform::detail::Ref<platform::detail::BrushRecord> brush;
        platform::detail::Ref<platform::detail::FontRecord> font;
        platform::detail::Ref<platform::detail::BitmapRecord> bitmap;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        CPoint position;
        int mapMode = MM_TEXT;
        CPoint windowOrg, viewportOrg;
        CSize windowExt{1, 1}, viewportExt{1, 1};
        int graphicsMode = GM_COMPATIBLE;
        Matrix world;
        bool hasClip = false;
        platform::Region clip; // device pixels, within the surface
        // The rectangles the drawing itself cut the clip to (device pixels): the room its texts are given.
        bool hasTextRoom = false;
        CRect textRoom;
        int lineStyleStep = 0;
    };

    void ResetState();
    void SetBitmap(platform::detail::BitmapRecord* record);
    void UpdateTransform();
    bool Ready() const { return m_surface != nullptr && m_surface->IsValid(); }
    const platform::Region* Clip() const { return m_s.hasClip ? &m_s.clip : nullptr; }
    platform::detail::Painter MakePainter();
    // Logical to device.
    void ToDevice(double x, double y, double& ox, double& oy) const { m_xf.Apply(x, y, ox, oy); }
    CPoint ToDevicePoint(int x, int y) const;
    // The device pixels a logical rectangle covers under the current transform, normalised.
    CRect ToDeviceRect(const CRect& logical) const;
    // The region in device pixels under the current transform.
    void RegionToDevice(const platform::Region& logical, platform::Region& device) const;
    void LimitToSurface(platform::Region& region) const;

    // Figures, in device space.
    platform::detail::Ink PenInk() const;
    platform::detail::Ink BrushInk(const platform::detail::BrushRecord* brush) const;
    bool HasPen() const;
    bool HasBrush() const;
    int PenWidth() const;
    void DrawLine1(double x0, double y0, double x1, double y1);
    void DrawDeviceLine(int x0, int y0, int x1, int y1);
    void DrawSolidDeviceLine(int x0, int y0, int x1, int y1, const platform::detail::Ink& ink);
    // The surface cut to the clip's box: where a drawing can land at all (empty when nowhere).
    CRect DrawableBox() const;
    void StrokePath(const double* xy, int count, bool closed);
    void FillPolygonDevice(const double* xy, int count, bool winding, const platform::detail::Ink& ink);
    void FigurePolygon(const double* logicalXY, int count, bool closed, bool fill);
    void EllipsePoints(const CRect& box, std::vector<double>& xy) const;
    void FillLogicalRect(const CRect& r, const platform::detail::Ink& ink);
    template <class ColorAt> void SetPixelsImpl(const POINT* points, size_t count, int dx, int dy, ColorAt colorAt);
    void PaintRegion(const platform::Region& logical, const platform::detail::Ink& ink);

    // Text.
    const platform::FontFace* Face() const;
    const platform::TextRun* Run(std::string_view bytes, bool wide, bool forDrawing) const;
    BOOL DrawRun(int x, int y, UINT options, const RECT* rect, std::string_view bytes, bool wide);
    // `cell`, when not empty, is the rectangle an unclipped text was drawn into.
    void CheckTextRoom(const platform::TextRun& run, int dx, int dy, const CRect* rect, std::string_view bytes,
                       bool wide, const CRect* cell = nullptr) const;
    // Tells the drawn-mark reporter, if one listens, of a picture or fill at a device rectangle.
    void TellDrawn(platform::DrawnMark::Kind kind, const CRect& device) const;
    int DrawTextImpl(std::string_view bytes, bool wide, RECT* rect, UINT format);
    CSize Extent(std::string_view bytes, bool wide) const;

    // Blits.
    // Destination logical (negative sizes mirror), source in the source surface's pixels.
    bool StretchSurface(int x, int y, int width, int height, const platform::Surface* source, int xs, int ys, int ws,
                        int hs, DWORD rop);
    // A halftone shrink of `from` to the device rectangle (dx0, dy0, dw, dh) in bands on the band runner; false
    // where there is none or the shrink is too small to share.
    bool ShrinkInBands(const platform::Surface& source, const CRect& from, int dx0, int dy0, int dw, int dh);
    bool DibToDevice(int x, int y, int width, int height, int xs, int ys, int ws, int hs, UINT startScan,
                     UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

    // Looks.
    void DrawMaskedImage(int x, int y, int w, int h, const uint32_t* argb, int iw, int ih, bool disabled);

    platform::Surface* m_surface = nullptr;
    State m_s;
    std::vector<State> m_saved;
    size_t m_savedCount = 0;
    Matrix m_xf;
    bool m_offsetOnly = true;
    int m_offX = 0, m_offY = 0;
    CRect m_dirty;
    std::vector<double> m_scratch;
    BandRunner m_bandRunner;
};

// The screen as the reference that memory DCs and bitmaps are made compatible with; headless it has no
// pixels of its own (drawing on it does nothing, GetPixel answers CLR_INVALID).
class CScreenDC : public CDC {
public:
    CScreenDC() { BecomeReference(); }
};
