/*
 * Draws a section header and passes its buttons' clicks on to the parent window. The setters and
 * size changes store what the header looks like and invalidate it; PaintClient then hands the
 * stored looks, font and icon to DrawGroupBox. The buttons are child windows of the box, which
 * keeps plain pointers to them.
 */
#include "view/ui/SSGroupBox.h"

#include "controls/ResourceIcons.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/AppMessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"
#include "platform/ui/Messages.h"
#include "resources/ids/Stitchora_RU.h"

CSSGroupBox::CSSGroupBox(wxWindow* parent, UINT controlId, COLORREF captionColor, const CString& caption)
    : CPaintedWindow(parent, static_cast<int>(controlId), wxDefaultPosition, wxDefaultSize), m_caption(caption) {
    m_looks.captionColor = captionColor;
    SetCaptionFont(nullptr);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        UpdateLayout();
        Invalidate();
        event.Skip();
    });
}

CSSGroupBox::~CSSGroupBox() {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

// The box owns its icon: the previous one is destroyed here, the last one in the destructor.
void CSSGroupBox::SetIcon(UINT iconId) {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
    m_icon = LoadIconResource(iconId, 16);
    Invalidate();
}

void CSSGroupBox::SetCaptionFont(const LOGFONT* font) {
    // The old font must be released before the same object can hold a new one. Point sizes are
    // given in tenths, so 80 means 8 points.
    m_font.DeleteObject();
    const BOOL made =
        font != nullptr ? m_font.CreatePointFontIndirect(font) : m_font.CreatePointFont(80, "MS Sans Serif");
    if (!made)
        MessageBoxById(IDS_NO_FONT, MB_OK | MB_ICONERROR);
    Invalidate();
}

void CSSGroupBox::SetColors(COLORREF first, COLORREF second, bool repaint) {
    m_frameColors[0] = first;
    m_frameColors[1] = second;
    if (repaint)
        Invalidate();
}

void CSSGroupBox::UpdateLayout() {
    const wxSize size = GetClientSize();
    m_innerRect = CRect(0, 0, size.x, size.y);
}

void CSSGroupBox::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // The enabled state is read at paint time, so a change of it shows with the next paint.
    m_looks.enabled = IsEnabled();
    UpdateLayout();
    DrawGroupBox(dc, m_innerRect, m_caption, &m_font, m_icon, m_looks);
}

// The command is posted, so the button's own click handling is over before the parent acts on it.
// The event is not skipped and does not also climb to the parent as a button event.
void CSSGroupBox::ForwardClicks(wxWindow* button, UINT command) {
    button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) {
        if (GetParent() != nullptr)
            PostMessage(GetParent(), WM_COMMAND, command, 0);
    });
}

// Just the rectangle's top left corner counts; the size is fixed.
CExpandButton* CSSGroupBox::CreateExpandButton(const CRect& rect) {
    m_expand = new CExpandButton(this, 935, 1, wxPoint(rect.left, rect.top), wxSize(16, 15));
    ForwardClicks(m_expand, 935);
    return m_expand;
}

CExpandButton* CSSGroupBox::CreateExpandButton2(const CRect& rect) {
    m_expand2 = new CExpandButton(this, 777, 0, wxPoint(rect.left, rect.top), wxSize(16, 15));
    ForwardClicks(m_expand2, 777);
    return m_expand2;
}

CCloseButton* CSSGroupBox::CreateCloseButton(const CRect& rect, UINT command) {
    m_close = new CCloseButton(this, static_cast<int>(command), wxPoint(rect.left, rect.top), wxSize(16, 15));
    ForwardClicks(m_close, command);
    return m_close;
}
