// Measuring and painting the entries of the program's menus.

#include "controls/GradientFill.h"
#include "controls/LineDrawing.h"
#include "controls/MSOfficeMenu.h"
#include "foundation/LogFont.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>

namespace {

constexpr COLORREF kRowBackground = 0xFFFFFF;
// Blue is the high byte: red C0, green D2, blue FF make a light blue.
constexpr COLORREF kSelection = 0xFFD2C0;
constexpr int kColumnWidth = 22;
constexpr COLORREF kColumnLeft = 0xFFF2F2;
constexpr COLORREF kColumnRight = 0xCACACA;
constexpr COLORREF kLineColor = 0x808080;
constexpr COLORREF kCheckBoxFace = 0xE6E6E6;
constexpr COLORREF kCheckEnabled = 0x007AB9;
constexpr COLORREF kCheckDisabled = 0x808080;

// Made on first use and then shared until the program ends. The handle is tested on every call, so
// a failed creation is tried again next time.
CFont& SharedMenuFont() {
    static CFont font;
    if (font.GetSafeHandle() == nullptr)
        font.CreateFontIndirect(&static_cast<const LOGFONT&>(CLogFont("Arial", 16)));
    return font;
}

// The picture column: shaded, or in the selection's colour.
void PaintPictureColumn(CDC* dc, const CRect& row, bool selected, bool disabled) {
    const CRect column(row.left, row.top, row.left + kColumnWidth, row.bottom);
    // FillSolidRect changes the DC's background colour, so it is saved and put back here and
    // around the other fills.
    const COLORREF oldBk = dc->GetBkColor();
    if (!selected)
        FillGradientRect(dc, column, kColumnLeft, kColumnRight, 1);
    else
        dc->FillSolidRect(&column, disabled ? GetSysColor(COLOR_BTNFACE) : kSelection);
    dc->SetBkColor(oldBk);
}

// Without text it draws one line to the right of the picture column, with text a centred title
// between two lines. The rectangle is a copy because the title case moves it.
void PaintSeparator(CDC* dc, CRect r, const std::u16string& text) {
    const COLORREF oldBk = dc->GetBkColor();
    dc->FillSolidRect(&r, kRowBackground);
    dc->SetBkColor(oldBk);
    PaintPictureColumn(dc, r, false, false);
    CPen pen(PS_SOLID, 1, kLineColor);
    CPen* oldPen = dc->SelectObject(&pen);
    if (text.empty()) {
        // Comes out at about the middle: a row from 100 to 110 gives (105 + 110) / 2 - 2 = 105.
        const int y = ((r.top + (r.Height() >> 1)) + r.bottom) / 2 - 2;
        DrawLine(dc, r.left + 23, y, r.right, y);
    } else {
        r.top -= 3;
        r.left += 22;
        CLogFont logFont("Verdana", 12);
        logFont.lfWeight = FW_BOLD;
        CFont font;
        font.CreateFontIndirect(&logFont);
        CFont* oldFont = dc->SelectObject(&font);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        const CSize extent = dc->GetTextExtent(text);
        // In a row from 0 to 200 the title area starts at 22. A text 60 wide is placed at 81, and
        // the lines run from 22 to 80 and from 142 to 200.
        const int x = r.left + (r.Width() - extent.cx) / 2;
        const int y = r.top + (r.Height() - extent.cy) / 2;
        dc->TextOut(x, y, text);
        const int ym = (r.top + r.bottom) / 2;
        DrawLine(dc, r.left, ym, x - 1, ym);
        DrawLine(dc, x + extent.cx + 1, ym, r.right, ym);
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        // The title font is local and has to leave the DC before it is destroyed.
        dc->SelectObject(oldFont);
    }
    dc->SelectObject(oldPen);
}

struct CheckBox {
    CRect c;
    bool radio; // the entry has a check-mark bitmap: a bullet instead of the glyph
    bool enabled;
    // The frame without a tick, for an entry that is off or whose picture fills the box.
    bool boxOnly;
    // The box is enlarged around the picture and not filled, so the picture stays visible.
    bool withPicture;
    // Matters only together with a picture: the edge is then raised instead of sunken.
    bool unchecked;
};

void PaintCheckBox(CDC* dc, const CheckBox& k) {
    CRect b = k.c;
    if (k.withPicture)
        b = CRect(k.c.left - 1, k.c.top - 1, k.c.right + 3, k.c.bottom + 2);
    if (!k.withPicture) {
        const COLORREF oldBk = dc->GetBkColor();
        dc->FillSolidRect(&b, kCheckBoxFace);
        dc->SetBkColor(oldBk);
    }
    if (IsNewShell())
        dc->DrawEdge(&b, k.withPicture && k.unchecked ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    if (!k.radio) {
        if (k.boxOnly)
            return;
        const COLORREF color = k.enabled ? kCheckEnabled : kCheckDisabled;
        // The tick is seven columns, each three pixels high, starting at these rows: it falls from
        // row 2 to row 4 in the third column and climbs to row 0 in the last.
        static constexpr int kFirstRow[7] = {2, 3, 4, 3, 2, 1, 0};
        for (int col = 0; col < 7; ++col)
            for (int row = kFirstRow[col]; row < kFirstRow[col] + 3; ++row)
                dc->SetPixelV(k.c.left + 4 + col, k.c.top + 4 + row, color);
        return;
    }
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(k.c.left + 5, k.c.top + 4, k.c.left + 11, k.c.top + 10);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Both texts share one rectangle, the label at its left and the shortcut at its right, so the
// rectangle has to be wide enough for the two.
void DrawLabelAndShortcut(CDC* dc, CRect r, const std::u16string& label, const std::u16string& shortcut) {
    dc->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER);
    if (!shortcut.empty())
        dc->DrawText(shortcut, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

} // namespace

// The caller has to select previous again when done. The shared font is static and outlives any
// such use.
void SelectSharedMenuFont(CDC* dc, CFont*& previous) {
    previous = dc->SelectObject(&SharedMenuFont());
}

// The whole text is measured, with its padding, tab and shortcut. With the default icon of 16 by
// 15, a text of 100 pixels gives a width of 133, and the height is at least 19. Separators, titled
// ones included, get half a menu row.
void CMSOfficeMenu::MeasureItem(const CMSOfficeMenuItem& item, int& width, int& height) const {
    if (item.IsSeparator()) {
        width = 0;
        height = GetSystemMetrics(SM_CYMENU) >> 1;
        return;
    }
    CScreenDC dc;
    CFont* previous = nullptr;
    SelectSharedMenuFont(&dc, previous);
    const int textWidth = dc.GetTextExtent(item.m_text).cx;
    dc.SelectObject(previous);
    width = textWidth + 2 * m_iconWidth + 1;
    height = std::max(GetSystemMetrics(SM_CYMENU), m_iconHeight + 4);
}

// Paints from back to front: background, picture column, picture, check box, text, and last the
// frame, so nothing covers it. The DC's font, text colour, background colour and mode are put back
// by the end.
void CMSOfficeMenu::DrawItem(CDC* dc, const CRect& rect, const CMSOfficeMenuItem& item, UINT state) const {
    if (item.IsSeparator()) {
        PaintSeparator(dc, rect, item.m_text);
        return;
    }
    const COLORREF oldColor = dc->SetTextColor(FindMenuColorItem(item.m_command));
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool checked = (state & ODS_CHECKED) != 0;
    const int w = m_iconWidth, h = m_iconHeight;
    const CRect& r = rect;

    CFont* oldFont = nullptr;
    SelectSharedMenuFont(dc, oldFont);
    const COLORREF oldBk = dc->GetBkColor();
    if (selected)
        dc->FillSolidRect(&r, disabled ? GetSysColor(COLOR_BTNFACE) : kSelection);
    else
        dc->FillSolidRect(&r, kRowBackground);
    dc->SetBkColor(oldBk);
    PaintPictureColumn(dc, r, selected, disabled);

    // Centres the picture with 4 pixels to spare: a 24 pixel row and a 15 pixel icon give 2. The
    // floor of 0 keeps it from starting above a low row.
    const int dy = std::max(0, (r.Height() - 4 - h) / 2);
    const bool hasPicture = item.m_picture >= 0;
    if (hasPicture) {
        if (!disabled) {
            PaintPictureColumn(dc, r, selected, false);
            // The picture moves one pixel up and to the left while the entry is selected.
            const int inset = selected ? 1 : 2;
            if (item.m_imageList != nullptr)
                item.m_imageList->Draw(dc, item.m_picture, CPoint(r.left + inset, r.top + dy + inset), ILD_TRANSPARENT);
        } else {
            // A disabled entry gets a white frame in place of its picture.
            const CRect box(r.left + 1, r.top + dy + 1, r.left + w + 3, r.top + h + dy + 3);
            CBrush white(RGB(255, 255, 255));
            dc->FrameRect(&box, &white);
        }
    }

    const CRect c(r.left + 1, r.top + dy + 2, r.left + w + 1, r.top + h + dy + 2);
    // A checked entry without a picture gets the filled box with its mark. Other entries get a box
    // only if their command is registered as a check box; a checked entry with a picture then
    // shows a sunken edge around it, an unchecked one a raised edge.
    if (!hasPicture && checked)
        PaintCheckBox(dc, {c, item.IsRadio(), !disabled, false, false, false});
    else if (IsCheckBoxCommand(item.m_command))
        PaintCheckBox(dc, {c, item.IsRadio(), !disabled, true, hasPicture, !checked});

    if (!item.m_text.empty()) {
        CRect tr(r.left + w + 9, r.top - 1, r.right, r.bottom - 1);
        std::u16string label = item.m_text, shortcut;
        const size_t firstTab = item.m_text.find(u'\t');
        if (firstTab != std::u16string::npos) {
            label = item.m_text.substr(0, firstTab);
            // The label ends at the first tab and the shortcut starts after the last, so anything
            // between two tabs is not drawn.
            shortcut = item.m_text.substr(item.m_text.rfind(u'\t') + 1);
            // Leaves one icon width free to the right of the shortcut.
            tr.right -= w;
        }
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        if (!disabled) {
            DrawLabelAndShortcut(dc, tr, label, shortcut);
        } else if (selected) {
            dc->SetTextColor(RGB(255, 255, 255));
            DrawLabelAndShortcut(dc, tr, label, shortcut);
        } else {
            // The engraved look of a disabled entry: a light copy one pixel down and to the right,
            // then the grey text over it. In the other order the light copy would cover the grey.
            CRect moved = tr;
            moved.OffsetRect(1, 1);
            dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawLabelAndShortcut(dc, moved, label, shortcut);
            dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
            DrawLabelAndShortcut(dc, tr, label, shortcut);
        }
        dc->SetBkMode(oldMode);
    }

    if (selected && !disabled) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&r, &black);
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
}
