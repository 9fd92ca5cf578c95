// Device context: 3-D edges, frame controls, focus rectangles, icons and disabled states.
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"

#include <cmath>
#include <cstring>

using namespace platform;
using namespace platform::detail;

// Paints the classic control looks: two-colour frames, nested edges, push buttons, dotted focus
// frames and greyed pictures or text. Frames are built from one-pixel rectangles in which the
// bottom and right lines own the shared corners. DrawFrameControl only chooses flags and leaves
// the painting to DrawEdge. The picture forms of DrawState end in DrawMaskedImage, a bitmap being
// first turned into a fully opaque icon, while the text form draws through DrawText. Disabled
// content is shown as a highlight copy one pixel down and right with a shadow copy over it.
void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The -1 extents count back from the far edge: with x = 0 and cx = 10 the right line is column 9,
// and the top line covers 0 to 8, leaving the corner to it.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// Collects up to two colour pairs, outer line first, then draws each one pixel further in. The
// caller's rectangle changes only with BF_ADJUST, which hands back the space left inside.
BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
    if (rect == nullptr)
        return FALSE;
    CRect r(*rect);
    const bool soft = (flags & BF_SOFT) != 0;
    struct Line {
        int topLeft, bottomRight;
    };
    Line lines[2];
    int n = 0;
    if (flags & BF_MONO) {
        // The mono look draws one line even when both outer and inner bits are set.
        if (edge & (BDR_OUTER | BDR_INNER))
            lines[n++] = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    } else if (flags & BF_FLAT) {
        if (edge & BDR_OUTER)
            lines[n++] = {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        if (edge & BDR_INNER)
            lines[n++] = {COLOR_BTNFACE, COLOR_BTNFACE};
    } else {
        // Raised wins when raised and sunken bits are both set for the same line. The soft look
        // swaps the top-left colours between the outer and the inner line and leaves the
        // bottom-right ones alone.
        if (edge & BDR_RAISEDOUTER)
            lines[n++] = {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
        else if (edge & BDR_SUNKENOUTER)
            lines[n++] = {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
        if (edge & BDR_RAISEDINNER)
            lines[n++] = {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
        else if (edge & BDR_SUNKENINNER)
            lines[n++] = {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    const COLORREF bk = m_s.bkColor;
    // Stops early when the rectangle is used up, so a tiny one may get the outer line only.
    for (int i = 0; i < n && !r.IsRectEmpty(); ++i) {
        // The bottom and right lines own the top-right and bottom-left corners.
        const Ink tl = CopyInk(ToPixel(GetSysColor(lines[i].topLeft)));
        const Ink br = CopyInk(ToPixel(GetSysColor(lines[i].bottomRight)));
        if (flags & BF_TOP)
            FillLogicalRect(CRect(r.left, r.top, r.right - 1, r.top + 1), tl);
        if (flags & BF_LEFT)
            FillLogicalRect(CRect(r.left, r.top, r.left + 1, r.bottom - 1), tl);
        if (flags & BF_BOTTOM)
            FillLogicalRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), br);
        if (flags & BF_RIGHT)
            FillLogicalRect(CRect(r.right - 1, r.top, r.right, r.bottom), br);
        // Shrinks only the sides that were drawn, so the next line still reaches the edge on an
        // open side. Two full lines turn (0, 0, 20, 10) into (2, 2, 18, 8).
        r.DeflateRect(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? 1 : 0,
                      flags & BF_BOTTOM ? 1 : 0);
    }
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty())
        FillLogicalRect(r, CopyInk(ToPixel(GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE))));
    if (flags & BF_ADJUST)
        *rect = r;
    m_s.bkColor = bk;
    return TRUE;
}

// Handles plain push buttons only; other types and kinds return FALSE with nothing drawn. A
// checked button looks the same as a pressed one.
BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state) {
    if (rect == nullptr || type != DFC_BUTTON)
        return FALSE;
    if ((state & 0xFF) != DFCS_BUTTONPUSH)
        return FALSE;
    CRect r(*rect);
    const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    return DrawEdge(&r, edge, BF_RECT | BF_SOFT | BF_MIDDLE | (state & DFCS_FLAT ? BF_FLAT : 0));
}

void CDC::DrawFocusRect(const RECT* rect) {
    if (rect == nullptr || !Ready())
        return;
    CRect r(*rect);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    const CPoint a = ToDevicePoint(r.left, r.top), b = ToDevicePoint(r.right, r.bottom);
    CRect d(a, b);
    // The transform may flip the corners, so the rectangle is put in order again in device space.
    d.NormalizeRect();
    Painter p = MakePainter();
    // A dotted frame: the pixels whose x + y is even, each once.
    auto dot = [&](int x, int y) {
        // Parity is taken from device coordinates, so the dots keep to one fixed grid wherever the
        // frame lies.
        if (((x + y) & 1) == 0)
            p.Pixel(x, y, kInvertInk);
    };
    for (int x = d.left; x < d.right; ++x) {
        dot(x, d.top);
        // With a height of 1 both rows are the same, and inverting a pixel twice would undo it;
        // the width test below guards the sides likewise.
        if (d.Height() > 1)
            dot(x, d.bottom - 1);
    }
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
        dot(d.left, y);
        if (d.Width() > 1)
            dot(d.right - 1, y);
    }
}

// Stretches iw by ih pixels to w by h by picking the nearest source pixel. Only the origin goes
// through the transform: w and h are device pixels and don't scale.
void CDC::DrawMaskedImage(int x, int y, int w, int h, const uint32_t* argb, int iw, int ih, bool disabled) {
    if (!Ready() || w <= 0 || h <= 0 || argb == nullptr)
        return;
    const CPoint o = ToDevicePoint(x, y);
    TellDrawn(DrawnMark::Kind::Picture, CRect(o.x, o.y, o.x + w, o.y + h));
    Painter p = MakePainter();
    // Integer division repeats or skips source pixels: from 16 to 32 wide, i = 5 reads column 2;
    // from 32 to 16 it reads column 10.
    auto source = [&](int i, int j) { return argb[size_t(j * ih / h) * iw + i * iw / w]; };
    if (disabled) {
        // The dark opaque pixels, first in the highlight one pixel down and right, then in the shadow.
        const Ink light = CopyInk(ToPixel(GetSysColor(COLOR_BTNHIGHLIGHT)));
        const Ink shadow = CopyInk(ToPixel(GetSysColor(COLOR_BTNSHADOW)));
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const uint32_t s = source(i, j);
                    const int sum = int((s >> 16) & 0xFF) + int((s >> 8) & 0xFF) + int(s & 0xFF);
                    // Keeps pixels at least half opaque whose three channels average below 128
                    // (384 / 3). Light parts vanish, leaving the dark drawing as the disabled
                    // shape.
                    if ((s >> 24) < 128 || sum >= 384)
                        continue;
                    // The shadow pass comes second, so it shows where the two copies overlap.
                    if (pass == 0)
                        p.Pixel(o.x + i + 1, o.y + j + 1, light);
                    else
                        p.Pixel(o.x + i, o.y + j, shadow);
                }
        return;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint32_t s = source(i, j);
            const uint32_t a = s >> 24;
            if (a == 0)
                continue;
            // Blending needs the pixel already there, which an ink can't express, so the row
            // itself is used for the visible part.
            p.ForVisible(o.y + j, o.x + i, o.x + i + 1, [&](uint32_t* row, int px, int) {
                if (a == 255) {
                    row[px] = s & 0xFFFFFF;
                    return;
                }
                // Colours are not premultiplied, and + 127 rounds the division to nearest: 200
                // over 100 at a = 128 gives (25600 + 12700 + 127) / 255 = 150.
                const uint32_t d = row[px], k = 255 - a;
                const uint32_t r = (((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * k + 127) / 255;
                const uint32_t g = (((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * k + 127) / 255;
                const uint32_t b = ((s & 0xFF) * a + (d & 0xFF) * k + 127) / 255;
                row[px] = (r << 16) | (g << 8) | b;
            });
        }
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH) {
    if (icon == nullptr)
        return FALSE;
    // Each side falls back on its own, so a size of (32, 0) gives 32 wide by the icon's full
    // height.
    const int w = size.cx > 0 ? size.cx : icon->width, h = size.cy > 0 ? size.cy : icon->height;
    DrawMaskedImage(pt.x, pt.y, w, h, icon->argb.data(), icon->width, icon->height, (flags & DSS_DISABLED) != 0);
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush) {
    if (bitmap == nullptr || !bitmap->surface.IsValid())
        return FALSE;
    const Surface& s = bitmap->surface;
    thread_local std::vector<uint32_t> argb;
    argb.resize(size_t(s.Width()) * s.Height());
    // The alpha byte is forced to 255, since DrawMaskedImage skips pixels whose alpha is 0.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            argb[size_t(y) * s.Width() + x] = s.Row(y)[x] | 0xFF000000;
    IconRecord view;
    view.width = s.Width();
    view.height = s.Height();
    // The buffer is lent to the icon by swapping, not copying, and swapped back after the drawing
    // so its memory serves the next call.
    view.argb.swap(argb);
    const BOOL ok = DrawState(pt, size, &view, flags, brush);
    view.argb.swap(argb);
    return ok;
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, HBRUSH brush) {
    return bitmap ? DrawState(pt, size, static_cast<HBITMAP>(*bitmap), flags, brush) : FALSE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, const char* text, UINT flags, BOOL prefixText, int textLength, HBRUSH) {
    if (text == nullptr)
        return FALSE;
    // A length of 0 or less means the text runs to its terminating null.
    const int n = textLength > 0 ? textLength : static_cast<int>(std::strlen(text));
    // A size given is the text's room: what passes it is cut, as GDI draws the state into an image of that size.
    const bool sized = size.cx > 0 && size.cy > 0;
    const UINT format = DT_SINGLELINE | (sized ? 0 : DT_NOCLIP) | (prefixText ? 0 : DT_NOPREFIX);
    // Transparent mode keeps the second copy's background from wiping out the highlight copy
    // beneath it.
    const int oldMode = SetBkMode(TRANSPARENT);
    const COLORREF oldColor = m_s.textColor;
    CRect r(pt, sized ? size : Extent(std::string_view(text, size_t(n)), false));
    if (flags & DSS_DISABLED) {
        CRect shifted(r);
        shifted.OffsetRect(1, 1);
        SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(text, n, &shifted, format);
        SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    }
    // Serves both states: the shadow colour is set by now if disabled, otherwise the caller's text
    // colour still holds.
    DrawText(text, n, &r, format);
    SetTextColor(oldColor);
    SetBkMode(oldMode);
    return TRUE;
}
