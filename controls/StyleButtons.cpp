/*
 * Paints small push buttons onto the device context it is given, choosing the look from the ODS_
 * bits in the state. The view-style, expand and close faces fill the rectangle, draw a bevel that
 * flips when pressed and turns grey when disabled, then put a pictogram in an inner rectangle that
 * moves with the press. The icon button draws the system push face instead and lays out its image
 * and caption itself. It owns either an icon or a pair of bitmaps, and remembers the last state to
 * tell whether a focus-only redraw has a frame to toggle.
 */
#include "controls/StyleButtons.h"

#include "controls/ResourceIcons.h"
#include "platform/Resources.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kButtonEdgeLight = 0xF8F8F8;
constexpr COLORREF kButtonEdgeDark = 0x404040;
constexpr COLORREF kGreyed = 0x808080;

// LineTo stops short of its end point, so the pixels drawn run from y0 to y1 - 1.
void VerticalLine(CDC* dc, int x, int y0, int y1, COLORREF color) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x, y0);
    dc->LineTo(x, y1);
    // The pen is destroyed on return, and a GDI object must not be deleted while a device context
    // still has it selected.
    dc->SelectObject(old);
}

void DrawColumns(CDC* dc, const CRect& inner) {
    // A stripe is a light line with a dark one at its right. With inner.left at 1 the light lines
    // stand at x = 2, 6 and 10.
    for (const int offset : {1, 5, 9}) {
        VerticalLine(dc, inner.left + offset, inner.top + 1, inner.bottom - 1, CStyleButtonFace::kLight);
        VerticalLine(dc, inner.left + offset + 1, inner.top + 1, inner.bottom - 1, CStyleButtonFace::kDark);
    }
}

void DrawDotGrid(CDC* dc, const CRect& inner) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A dot is two by two pixels, light on one diagonal and dark on the other, on a pitch
            // of four. With inner.left at 1 the dots start at x = 3, 7 and 11.
            const int x = inner.left + 2 + 4 * col;
            const int y = inner.top + 1 + 4 * row;
            dc->SetPixelV(x, y, CStyleButtonFace::kLight);
            dc->SetPixelV(x + 1, y + 1, CStyleButtonFace::kLight);
            dc->SetPixelV(x + 1, y, CStyleButtonFace::kDark);
            dc->SetPixelV(x, y + 1, CStyleButtonFace::kDark);
        }
}

// The pitch of six leaves one pixel between the 5-pixel wide columns and three between the 3-pixel
// high rows.
void DrawTiles(CDC* dc, const CRect& inner) {
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            dc->FillSolidRect(inner.left + 1 + 6 * col, inner.top + 2 + 6 * row, 5, 3, CStyleButtonFace::kDark);
}

// One call outlines with the selected pen and fills with the selected brush; the right and bottom
// coordinates of r are themselves left out.
void FillFigure(CDC* dc, COLORREF fill, bool ellipse, const CRect& r) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0x000000);
    CBrush brush;
    brush.CreateSolidBrush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    if (ellipse)
        dc->Ellipse(&r);
    else
        dc->Rectangle(&r);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// The 34 pixels of the close button's cross, as (dx, dy) from its corner.
constexpr POINT kCrossPixels[] = {{-1, -1}, {0, -1}, {7, -1}, {8, -1}, {0, 0}, {1, 0}, {6, 0}, {7, 0}, {1, 1},
                                  {2, 1},   {5, 1},  {6, 1},  {2, 2},  {3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3},
                                  {2, 4},   {3, 4},  {4, 4},  {5, 4},  {1, 5}, {2, 5}, {5, 5}, {6, 5}, {0, 6},
                                  {1, 6},   {6, 6},  {7, 6},  {-1, 7}, {0, 7}, {7, 7}, {8, 7}};
// The pixels span dx -1 to 8 and dy -1 to 7, a box of 10 by 9. One added or dropped by mistake
// stops the build here.
static_assert(std::size(kCrossPixels) == 34);

// A copy of the 32-bit pixels at cx x cy with one colour replaced.
bool MappedCopy(const CBitmap& source, int cx, int cy, COLORREF from, COLORREF to, CBitmap& out) {
    COLORMAP map{from, to};
    // The mapping makes a new bitmap and leaves the source as it is. The new handle belongs to
    // this function, which deletes it below whether or not the copy succeeds.
    HBITMAP mapped = CreateMappedBitmap(static_cast<HBITMAP>(source), 0, &map, 1);
    if (mapped == nullptr)
        return false;
    CDC src;
    CDC dst;
    src.CreateCompatibleDC(nullptr);
    dst.CreateCompatibleDC(nullptr);
    out.DeleteObject();
    bool ok = out.CreateCompatibleBitmap(&dst, cx, cy) != FALSE;
    if (ok) {
        CBitmap* oldSrc = src.SelectObject(CBitmap::FromHandle(mapped));
        CBitmap* oldDst = dst.SelectObject(&out);
        const CSize size = source.GetBitmapDimension();
        ok = dst.StretchBlt(0, 0, cx, cy, &src, 0, 0, size.cx, size.cy, SRCCOPY) != FALSE;
        // Both bitmaps leave their contexts before anything is deleted: mapped goes right below,
        // and a bitmap can be selected into only one context at a time.
        dst.SelectObject(oldDst);
        src.SelectObject(oldSrc);
    }
    ::DeleteObject(mapped);
    return ok;
}

} // namespace

void CStyleButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString&, bool) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    // The right and bottom margins are a pixel wider than the left and top ones, as room for the
    // pressed shift. A rect of 0,0,16,16 gives 1,1,14,14, or 2,2,15,15 when pressed, still clear
    // of the edge line at 15.
    CRect inner(rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2);
    const bool pressed = (state & ODS_SELECTED) != 0;
    COLORREF topLeft = kButtonEdgeLight;
    COLORREF bottomRight = kButtonEdgeDark;
    if (pressed) {
        std::swap(topLeft, bottomRight);
        inner.OffsetRect(1, 1);
    }
    const bool disabled = (state & ODS_DISABLED) != 0;
    // Comes after the swap, so a disabled button gets a flat grey edge even if it is also pressed.
    if (disabled)
        topLeft = bottomRight = kGreyed;
    dc->Draw3dRect(&rect, topLeft, bottomRight);
    DrawStyle(dc, inner, disabled ? kGreyed : 0, pressed);
}

// A style outside 0 to 2 draws nothing and leaves the blank face that DrawItem has painted.
void CStyleButtonFace::DrawStyle(CDC* dc, const CRect& inner, COLORREF, bool) const {
    switch (m_style) {
    case 0:
        DrawColumns(dc, inner);
        break;
    case 1:
        DrawDotGrid(dc, inner);
        break;
    case 2:
        DrawTiles(dc, inner);
        break;
    default:
        break;
    }
}

void CAsStyleButtonFace::DrawStyle(CDC* dc, const CRect& inner, COLORREF, bool) const {
    if (m_style == 0)
        DrawColumns(dc, inner);
    else
        DrawDotGrid(dc, inner);
}

// Leaves a wider margin than CStyleButtonFace does: 0,0,16,16 returns 2,2,13,13, or 3,3,14,14 when
// pressed. Callers must draw into the returned rectangle, not work it out from rect, or the symbol
// would not move with the press.
CRect DrawSmallButtonFrame(CDC* dc, const CRect& rect, UINT state) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    CRect inner(rect.left + 2, rect.top + 2, rect.right - 3, rect.bottom - 3);
    COLORREF topLeft = kButtonEdgeLight;
    COLORREF bottomRight = kButtonEdgeDark;
    if ((state & ODS_SELECTED) != 0) {
        std::swap(topLeft, bottomRight);
        inner.OffsetRect(1, 1);
    }
    if ((state & (ODS_GRAYED | ODS_DISABLED)) != 0)
        topLeft = bottomRight = kGreyed;
    dc->Draw3dRect(&rect, topLeft, bottomRight);
    return inner;
}

void CExpandButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString&, bool) {
    const CRect i = DrawSmallButtonFrame(dc, rect, state);
    const bool pressed = (state & ODS_SELECTED) != 0;
    if (m_kind == 0) {
        const COLORREF fill = pressed ? 0xFFFFFF : 0x608080;
        if (m_state == 0) {
            FillFigure(dc, fill, false, i);
        } else {
            // The back rectangle goes first, so that the front one covers their overlap. With i at
            // 2,2,13,13 the back one is 4,2,13,10 and the front one 2,5,11,13.
            FillFigure(dc, fill, false, CRect(i.left + 2, i.top, i.right, i.bottom - 3));
            FillFigure(dc, fill, false, CRect(i.left, i.top + 3, i.right - 2, i.bottom));
        }
    } else {
        const COLORREF fill = pressed ? 0xFFFFFF : 0xFFFF80;
        CRect r = i;
        // This shift adds to the one a press has already given i: 2,2,13,13 ends as 4,4,15,15 when
        // the button is pressed and m_state is not 0.
        if (m_state != 0)
            r.OffsetRect(1, 1);
        FillFigure(dc, fill, true, r);
    }
}

void CCloseButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString&, bool) {
    const CRect i = DrawSmallButtonFrame(dc, rect, state);
    const COLORREF color = (state & (ODS_GRAYED | ODS_DISABLED)) != 0 ? kGreyed : kCross;
    // The origin lies two pixels inside i because the table reaches back to -1; the cross covers
    // i.left + 1 to i.left + 10.
    dc->SetPixelsV(kCrossPixels, std::size(kCrossPixels), i.left + 2, i.top + 2, color);
}

CIButtonFace::~CIButtonFace() {
    ReleaseImages();
}

// The icon handle goes back to null, so a second call does not destroy it twice. m_imageSize stays
// as it was; the methods that set new images store theirs after this call.
void CIButtonFace::ReleaseImages() {
    if (m_iconHandle != nullptr)
        ::DestroyIcon(m_iconHandle);
    m_iconHandle = nullptr;
    m_faceBitmap.DeleteObject();
    m_disabledBitmap.DeleteObject();
}

void CIButtonFace::TakeIcon(HICON icon, int cx, int cy) {
    if (icon == nullptr)
        return;
    // The old icon is destroyed before the new handle is stored, so the caller must pass a handle
    // other than the one held. A null icon has returned above with the current images kept.
    ReleaseImages();
    m_iconHandle = icon;
    m_imageSize = CSize(cx, cy);
}

bool CIButtonFace::LoadIconSized(UINT id, int cx, int cy) {
    // One size is asked for, the longer side: 16 by 24 asks for 24. The icon is still drawn at cx
    // by cy.
    HICON icon = LoadIconResource(id, std::max(cx, cy));
    if (icon == nullptr)
        return false;
    TakeIcon(icon, cx, cy);
    return true;
}

bool CIButtonFace::SetBitmapPixels(const uint32_t* rows, int width, int height, int cx, int cy, COLORREF transparent) {
    CBitmap source;
    if (rows == nullptr || !source.CreateBitmap(width, height, 1, 32, rows))
        return false;
    CBitmap face;
    CBitmap disabled;
    // Both copies are made before anything is released, so a failure leaves the face with its
    // current images. The button colour is read here and not at paint time: after a change of
    // system colours the bitmap has to be set again.
    if (!MappedCopy(source, cx, cy, transparent, GetSysColor(COLOR_BTNFACE), face) ||
        !MappedCopy(source, cx, cy, transparent, 0xFFFFFF, disabled))
        return false;
    ReleaseImages();
    // Detach hands the handle over; otherwise the local's destructor would delete the bitmap the
    // face is to keep.
    m_faceBitmap.Attach(face.Detach());
    m_disabledBitmap.Attach(disabled.Detach());
    m_imageSize = CSize(cx, cy);
    return true;
}

bool CIButtonFace::SetBitmap(UINT id, int cx, int cy, COLORREF transparent) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return false;
    const auto image = library->Bitmap(id);
    // The exact size check keeps the loop below inside the pixel data, and widening before the
    // multiplication avoids int overflow. A 16 by 16 image must hold 1024 bytes.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return false;
    std::vector<uint32_t> rows(image->rgba.size() / 4);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BYTE* p = &image->rgba[i * 4];
        // Red moves from the first byte to bits 16 to 23 and alpha is dropped: 0x12, 0x34, 0x56
        // becomes 0x00123456.
        rows[i] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return SetBitmapPixels(rows.data(), image->width, image->height, cx, cy, transparent);
}

// Also switches automatic layout on, because m_spacing is used only there; m_imagePos and
// m_textPos are ignored from then on.
int CIButtonFace::SetSpacing(int spacing) {
    const int old = m_spacing;
    m_spacing = spacing;
    m_autoLayout = true;
    return old;
}

void CIButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool) {
    DrawItemAction(dc, rect, state, ODA_DRAWENTIRE, text);
}

void CIButtonFace::DrawItemAction(CDC* dc, const CRect& rect, UINT state, UINT action, const CString& text) {
    // Serves as the flag for the sunken frame and as the pixel shift of image and caption.
    const int pushed = (state & ODS_SELECTED) != 0 ? 1 : 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    const UINT flag = disabled ? DSS_DISABLED : 0;
    const int width = rect.Width();
    const int height = rect.Height();
    if (action != ODA_FOCUS) {
        CRect face = rect;
        dc->DrawFrameControl(&face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        const bool hasImage = HasImage();
        if (hasImage) {
            // In automatic layout an image with a caption stands at the left margin and one
            // without is centred. In either layout -1 means centred on that axis.
            CPoint p = m_autoLayout ? CPoint(text.empty() ? -1 : rect.left + m_margin, -1) : m_imagePos;
            if (p.x == -1)
                p.x = (width - m_imageSize.cx) / 2;
            if (p.y == -1)
                p.y = (height - m_imageSize.cy) / 2;
            p.x += pushed;
            p.y += pushed;
            if (m_iconHandle != nullptr)
                dc->DrawState(p, m_imageSize, m_iconHandle, DST_ICON | flag);
            else
                dc->DrawState(p, m_imageSize, disabled ? &m_disabledBitmap : &m_faceBitmap, DST_BITMAP | flag);
        }
        if (!text.empty()) {
            const CSize extent = dc->GetTextExtent(text);
            CPoint p = m_textPos;
            if (m_autoLayout) {
                p = CPoint(-1, -1);
                if (hasImage) {
                    // The caption is centred in what the image leaves free. With width 100, image
                    // 16, spacing 8, margin 4 and a caption of 40, used is 28, free is 32 and the
                    // caption starts at 44. One too wide starts at used, never over the image.
                    const int used = m_imageSize.cx + m_spacing + m_margin;
                    const int free = std::max(0, width - used - extent.cx);
                    p.x = used + free / 2;
                }
            }
            // Noted before p.y is replaced, since a centred caption is also raised by a pixel:
            // height 28 and text 16 give 6, drawn at 5, or at 6 when pushed. A position set by
            // hand is not raised.
            const bool centredY = p.y == -1;
            if (p.x == -1)
                p.x = (width - extent.cx) / 2;
            if (centredY)
                p.y = (height - extent.cy) / 2;
            p.x += pushed;
            p.y += centredY ? pushed - 1 : pushed;
            // The caption's room ends inside the face's frame: a caption longer than that is cut.
            const CSize room(std::max(1, static_cast<int>(rect.right) - 2 - p.x),
                             std::max({1, static_cast<int>(extent.cy), static_cast<int>(rect.bottom) - 2 - p.y}));
            dc->DrawState(p, room, text.c_str(), DST_PREFIXTEXT | flag, TRUE, static_cast<int>(text.size()));
        }
    }
    const bool focus = (state & ODS_FOCUS) != 0;
    // DrawFocusRect inverts pixels, so drawing the same frame again removes it. An ODA_FOCUS call
    // leaves the face unpainted and must therefore draw only when the focus bit has changed; a
    // second draw for the same state would erase the frame.
    const bool focusChanged = focus != ((m_lastState & ODS_FOCUS) != 0);
    if (!disabled && (focusChanged || (action != ODA_FOCUS && focus))) {
        // A quarter of the shorter side, at most 3: a 40 by 28 button gets 3, an 8 by 20 one gets
        // 2.
        const int d = std::min(std::min(width, height) >> 2, 3);
        CRect frame = rect;
        frame.DeflateRect(d, d);
        dc->DrawFocusRect(&frame);
    }
    // Stored last, because the focus test above compares with the state of the previous call.
    m_lastState = state;
}

// The face owns the icon given to its constructor, so the caller must not destroy it.
CAdjustButtonFace::~CAdjustButtonFace() {
    if (m_iconHandle != nullptr)
        ::DestroyIcon(m_iconHandle);
}

void CAdjustButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString&, bool) {
    dc->FillSolidRect(&rect, 0xC0C0C0);
    const int offset = (state & ODS_SELECTED) != 0 ? 1 : 0;
    if (m_iconHandle == nullptr)
        return;
    // DrawState can grey an icon and DrawIconEx cannot, so only the disabled look goes through
    // DrawState.
    if ((state & ODS_DISABLED) != 0)
        dc->DrawState(CPoint(rect.left + offset, rect.top + offset - 2), CSize(m_cx, m_cy), m_iconHandle,
                      DST_ICON | DSS_DISABLED);
    else
        DrawIconEx(dc->GetSafeHdc(), rect.left + offset, rect.top + offset, m_iconHandle, m_cx, m_cy, 0, nullptr,
                   DI_NORMAL);
}
