/*
 * Paints the owner-drawn buttons from a rectangle, ODS_ state flags, a caption and a hover flag.
 * The face colour goes down first, and the icon and caption go over it; the arrow classes let
 * their base paint the button and add the arrow part last. CButtonFaceBase owns the icon and holds
 * the font and offsets its subclasses share. CHoverTracker stands apart: it keeps the hover state
 * and calls the owner back.
 */
#include "controls/SoftButtons.h"

#include "controls/LineDrawing.h"
#include "controls/ResourceIcons.h"
#include "foundation/ContrastColors.h"
#include "foundation/LogFont.h"
#include "platform/dc/System.h"

#include <algorithm>

namespace {
// Ring colours from the outside in. The light row darkens and the dark row lightens, so the edge
// softens towards the face.
constexpr COLORREF kLight[4] = {0xF4F5F6, 0xE9ECED, 0xDEE2E5, 0xD3D9DC};
constexpr COLORREF kDark[4] = {0x8E9090, 0x9CA0A1, 0xABB0B2, 0xB9C0C3};
constexpr COLORREF kDisabledFace = 0x808080;
constexpr COLORREF kEngraved = 0x8E9090;

// TextOut draws an ampersand as it stands, so the mnemonic mark has to go: "&Open" is drawn as
// "Open".
CString WithoutAmpersands(const CString& text) {
    CString out;
    for (char c : text)
        if (c != '&')
            out.push_back(c);
    return out;
}

// Checked look of the toolbar's icon buttons: every second pixel of every second row lightened, then a sunken edge.
void DrawCheckedLookA(CDC* dc, const CRect& r) {
    bool shifted = false;
    for (int y = r.top + 2; y < r.bottom - 2; y += 2) {
        for (int x = r.left + (shifted ? 2 : 1); x < r.right - 1; x += 2) {
            // Reads back what is already painted, so face, icon and caption must be there before.
            // A channel of 32 becomes 224, one of 100 stops at 255.
            const COLORREF c = dc->GetPixel(x, y);
            if (c == CLR_INVALID)
                continue;
            const auto up = [](int v) { return std::min(v + 192, 255); };
            dc->SetPixelV(x, y, RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c))));
        }
        shifted = !shifted;
    }
    dc->Draw3dRect(&r, 0x404040, RGB(255, 255, 255));
}

// Checked look of the drawing-tool buttons: a fine grid over the face.
void DrawGrid(CDC* dc, const CRect& r) {
    // Lines on every second row and column leave about one pixel in four of the face showing, so
    // whatever must stay visible is drawn afterwards.
    CPen pen(PS_SOLID, 1, 0xE8E8E8);
    CPen* old = dc->SelectObject(&pen);
    for (int y = r.top; y < r.bottom; y += 2)
        DrawLine(dc, r.left, y, r.right, y);
    for (int x = r.left; x < r.right; x += 2)
        DrawLine(dc, x, r.top, x, r.bottom);
    dc->SelectObject(old);
}

void FillFace(CDC* dc, const CRect& r, COLORREF color) {
    // FillSolidRect leaves its colour as the context's background colour, so the former one is put
    // back.
    const COLORREF oldBk = dc->GetBkColor();
    dc->FillSolidRect(&r, color);
    dc->SetBkColor(oldBk);
}
} // namespace

void CHoverTracker::Reset() {
    m_owner = nullptr;
    m_hovering = false;
}

void CHoverTracker::Attach(std::function<void()> invalidateOwner, WORD flags) {
    m_owner = std::move(invalidateOwner);
    m_flags = flags;
}

void CHoverTracker::Changed() const {
    if ((m_flags & kInvalidateOwner) != 0 && m_owner)
        m_owner();
}

bool CHoverTracker::OnMouseMove() {
    if (m_hovering)
        return false;
    // Set before Changed, so an owner that asks IsHovering during the call gets the new state.
    // Further moves return early and cause no repaint.
    m_hovering = true;
    Changed();
    return true;
}

bool CHoverTracker::OnMouseLeave() {
    m_hovering = false;
    Changed();
    return true;
}

// rect is a copy, so the caller's rectangle keeps its size. Swapping the two rows turns the raised
// edge into a sunken one; the limit of 4 is the length of the rows.
void DrawBevel(CDC* dc, CRect rect, bool up, int rings) {
    for (int i = 0; i < rings && i < 4; ++i) {
        dc->Draw3dRect(&rect, up ? kLight[i] : kDark[i], up ? kDark[i] : kLight[i]);
        rect.DeflateRect(1, 1);
    }
}

void DrawFlatFrame(CDC* dc, CRect rect) {
    for (int i = 0; i < 4; ++i) {
        dc->Draw3dRect(&rect, kDark[i], kDark[i]);
        rect.DeflateRect(1, 1);
    }
}

CButtonFaceBase::CButtonFaceBase() : m_bkColor(GetSysColor(COLOR_BTNFACE)) {
    CLogFont font("Arial", 13);
    font.lfWeight = FW_BOLD;
    m_font = font;
}

CButtonFaceBase::~CButtonFaceBase() {
    DestroyIcon();
}

bool CButtonFaceBase::SetIcon(UINT iconId, int cx, int cy, int leftOffset, int gap) {
    // The library is asked for a square of the larger side, while drawing keeps cx and cy. A
    // failed load still drops the former icon.
    HICON icon = LoadIconResource(iconId, std::max(cx, cy));
    SetIconHandle(icon, cx, cy, leftOffset, gap);
    return icon != nullptr;
}

void CButtonFaceBase::SetIconHandle(HICON icon, int cx, int cy, int leftOffset, int gap) {
    DestroyIcon();
    m_icon = icon;
    m_iconSize = CSize(cx, cy);
    m_leftOffset = leftOffset;
    m_gap = gap;
}

void CButtonFaceBase::DestroyIcon() {
    if (m_icon != nullptr)
        ::DestroyIcon(m_icon);
    // Cleared so that a later call, or the destructor, does not destroy the same handle again.
    m_icon = nullptr;
}

int CButtonFaceBase::DrawImage(CDC* dc, const CRect& rect, bool up, bool enabled) {
    int x = rect.left + m_leftOffset;
    int y = rect.top + (rect.Height() - m_iconSize.cy) / 2;
    if (!up) {
        ++x;
        ++y;
    }
    dc->DrawState(CPoint(x, y), m_iconSize, m_icon, DST_ICON | (enabled ? 0 : DSS_DISABLED));
    return x + m_iconSize.cx;
}

void CButtonFaceBase::DrawCaption(CDC* dc, const CRect& rect, const CString& text, int x, bool up, bool enabled,
                                  COLORREF textColor) const {
    const CString caption = WithoutAmpersands(text);
    // No text, no ink: an icon button's face needs no font.
    if (caption.empty())
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* oldFont = dc->SelectObject(&font);
    const CSize extent = dc->GetTextExtent(caption);
    // A negative x asks for centring. A caption 40 wide in a face 100 wide with a shift of 6
    // starts at 30 - 6 = 24.
    if (x < 0)
        x = rect.left + (rect.Width() - extent.cx) / 2 - m_captionShift;
    int y = rect.top + (rect.Height() - extent.cy) / 2;
    if (!enabled) {
        // White one pixel down and right, then grey over it, gives the engraved look; in the other
        // order the white would cover the grey.
        dc->SetTextColor(RGB(255, 255, 255));
        dc->TextOut(x + 1, y + 1, caption);
        dc->SetTextColor(kEngraved);
        dc->TextOut(x, y, caption);
    } else {
        if (!up) {
            ++x;
            ++y;
        }
        dc->TextOut(x, y, caption);
    }
    // Has to come before font goes out of scope, since a GDI font must not be deleted while
    // selected.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CSoftButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) {
    const bool up = (state & ODS_SELECTED) == 0;
    const bool enabled = (state & ODS_DISABLED) == 0;
    FillFace(dc, rect, enabled ? GetBkColor() : kDisabledFace);
    if (enabled)
        DrawBevel(dc, rect, up, hovering ? 4 : 2);
    else
        DrawFlatFrame(dc, rect);
    // Stays -1 without an icon, which makes DrawCaption centre the text.
    int x = -1;
    if (m_icon != nullptr)
        x = DrawImage(dc, rect, up, enabled) + m_gap;
    DrawCaption(dc, rect, text, x, up, enabled, GetBlackOrWhiteTextColor(m_bkColor));
    if (enabled && (state & ODS_FOCUS) != 0) {
        CRect focus = rect;
        focus.DeflateRect(4, 4);
        dc->DrawFocusRect(&focus);
    }
}

CColorSoftButtonFace::CColorSoftButtonFace() {
    m_font.lfHeight = 14;
}

void CColorFilterButtonFace::SetFilter(const CColorFilterData& filter) {
    m_filter.m_color = filter.m_color;
    m_filter.m_tolerance = filter.m_tolerance;
    m_filter.m_on = filter.m_on;
}

void CColorFilterButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) {
    // Worked out anew at each paint, so a colour given through SetColor does not last. The base
    // class takes face and text colour from it, hence it comes first.
    m_bkColor = m_filter.m_on ? m_filter.m_color : GetSysColor(COLOR_BTNFACE);
    CSoftButtonFace::DrawItem(dc, rect, state, text, hovering);
    if (!m_filter.m_on) {
        CRect r = rect;
        r.DeflateRect(1, 1);
        DrawLine(dc, r.right, r.bottom, r.left, r.top);
        DrawLine(dc, r.left, r.bottom, r.right, r.top);
    }
}

bool CTbBtnFace::SetCheck(bool checked) {
    if (m_checked == checked)
        return false;
    m_checked = checked;
    return true;
}

void CTbBtnFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) {
    const bool up = (state & ODS_SELECTED) == 0;
    const bool enabled = (state & ODS_DISABLED) == 0;
    FillFace(dc, rect, GetBkColor());
    if (!enabled)
        DrawFlatFrame(dc, rect);
    else if (hovering)
        DrawBevel(dc, rect, up, 4);
    int x = -1;
    if (m_icon != nullptr)
        x = DrawImage(dc, rect, up, enabled) + m_gap;
    DrawCaption(dc, rect, text, x, up, enabled, m_textColor);
    // Comes last because it lightens pixels already drawn; it is left out while hovering.
    if (m_checked && !hovering)
        DrawCheckedLookA(dc, rect);
}

CToolbarButtonFace::CToolbarButtonFace() {
    m_bkColor = 0xC8D0D4;
}

void CToolbarButtonFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool /*hovering*/) {
    const bool up = (state & ODS_SELECTED) == 0;
    const bool enabled = (state & ODS_DISABLED) == 0;
    FillFace(dc, rect, GetBkColor());
    // The checked look replaces the normal one: the icon does not move when pressed, caption and
    // focus rectangle are left out, and the bevel is reversed, so a resting checked button looks
    // sunken.
    if (m_checked && enabled) {
        DrawGrid(dc, rect);
        if (m_icon != nullptr)
            DrawImage(dc, rect, true, true);
        DrawBevel(dc, rect, !up, 2);
        return;
    }
    if (enabled)
        DrawBevel(dc, rect, up, 2);
    else
        DrawFlatFrame(dc, rect);
    int x = -1;
    if (m_icon != nullptr)
        x = DrawImage(dc, rect, up, enabled) + m_gap;
    DrawCaption(dc, rect, text, x, up, enabled, m_textColor);
    if (enabled && (state & ODS_FOCUS) != 0) {
        CRect focus = rect;
        focus.DeflateRect(4, 4);
        dc->DrawFocusRect(&focus);
    }
}

void CArrowPart::Draw(CDC* dc, const CRect& client, bool up, bool enabled, bool hovering) const {
    const CRect a = GetRect(client);
    const COLORREF color = enabled ? RGB(0, 0, 0) : 0x808080;
    const int c = (a.left + a.right) / 2;
    // With the centre at 94 and the bottom at 24 the origin is (89, 13), or (90, 14) while
    // pressed, so the triangle moves one pixel both ways.
    const int x0 = up ? c - 5 : c - 4;
    const int y0 = up ? a.bottom - 11 : a.bottom - 10;
    if (!m_dividerOnHover || hovering) {
        CPen grey(PS_SOLID, 1, 0x808080);
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&grey);
        DrawLine(dc, x0, a.top + 4, x0, a.bottom - 4);
        dc->SelectObject(&white);
        DrawLine(dc, x0 + 1, a.top + 4, x0 + 1, a.bottom - 4);
        dc->SelectObject(old);
    }
    // m_lift raises the triangle alone, not the divider; its rows of 5, 3 and 1 pixels narrow to a
    // tip at x0 + 4.
    const int top = y0 - m_lift;
    for (int i = 0; i < 5; ++i)
        dc->SetPixelV(x0 + 2 + i, top, color);
    for (int i = 0; i < 3; ++i)
        dc->SetPixelV(x0 + 3 + i, top + 1, color);
    dc->SetPixelV(x0 + 4, top + 2, color);
}

// The divider is drawn in every state here, and captionShift moves a centred caption left, away
// from the arrow.
CSoftButtonWithArrowFace::CSoftButtonWithArrowFace(int arrowWidth, int captionShift) : m_arrow(arrowWidth, false, 0) {
    m_captionShift = captionShift;
}

void CSoftButtonWithArrowFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) {
    CSoftButtonFace::DrawItem(dc, rect, state, text, hovering);
    m_arrow.Draw(dc, rect, (state & ODS_SELECTED) == 0, (state & ODS_DISABLED) == 0, hovering);
}

CTbBtnWithArrowFace::CTbBtnWithArrowFace(int arrowWidth, int captionShift) : m_arrow(arrowWidth, true, 4) {
    m_captionShift = captionShift;
}

void CTbBtnWithArrowFace::DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) {
    CTbBtnFace::DrawItem(dc, rect, state, text, hovering);
    // Drawn after the base, whose fill would cover it; the checked look is already done by then
    // and leaves the arrow unchanged.
    m_arrow.Draw(dc, rect, (state & ODS_SELECTED) == 0, (state & ODS_DISABLED) == 0, hovering);
}
