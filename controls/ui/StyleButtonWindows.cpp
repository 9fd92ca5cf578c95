#include "controls/ui/StyleButtonWindows.h"

#include "controls/ResourceIcons.h"
#include "platform/ui/WxFont.h"

#include <algorithm>

void CStyleButton::SetStyle(int style) {
    m_style = style;
    Invalidate();
}

void CStyleButton::OnButtonUp(CPoint) {
    if (m_ownerList != nullptr) {
        m_ownerList->CycleViewMode();
        // A list standing alone sets the style itself while it changes its mode.
        if (m_ownerList->GetPaletteHost() != nullptr && m_style >= 0 && m_style <= 2)
            m_style = (m_style + 1) % 3;
    }
    Invalidate();
}

void CExpandButton::SetState(int state) {
    m_state = state;
    Invalidate();
}

bool CIButton::LoadIconSized(UINT id, int cx, int cy) {
    const bool loaded = CIButtonFace::LoadIconSized(id, cx, cy);
    if (loaded)
        Invalidate();
    return loaded;
}

bool CIButton::SetBitmap(UINT id, int cx, int cy, COLORREF transparent) {
    const bool loaded = CIButtonFace::SetBitmap(id, cx, cy, transparent);
    if (loaded)
        Invalidate();
    return loaded;
}

int CIButton::SetSpacing(int spacing) {
    const int old = CIButtonFace::SetSpacing(spacing);
    Invalidate();
    return old;
}

void CIButton::PaintClient(CDC* dc, const CRect& client) {
    // The caption in the window's own font, smoothed as the toolkit draws its own buttons' captions: drawn
    // aliased, a dot after a letter's tail runs into it and "..." reads as "..".
    LOGFONT lf = platform::WxFontToLogFont(GetFont());
    lf.lfQuality = ANTIALIASED_QUALITY;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    CFacedButton::PaintClient(dc, client);
    dc->SelectObject(old);
}

CApplyBtn::CApplyBtn(wxWindow* parent, int controlId, const CString& caption, int spacing, const wxPoint& pos,
                     const wxSize& size)
    : CIButton(parent, controlId, caption, pos, size) {
    LoadIconSized(kApplyIconId, 16, 16);
    SetSpacing(spacing);
}

CAdjustButton::CAdjustButton(wxWindow* parent, int controlId, UINT iconId, int width, int height, const wxPoint& pos,
                             const wxSize& size)
    : CFacedButton(parent, controlId, "", pos, size, false, 0, LoadIconResource(iconId, std::max(width, height)), width,
                   height) {}
