#include "controls/ui/ColorStatic.h"

#include "controls/ColorStaticRules.h"
#include "controls/ui/ResourceBitmaps.h"
#include "foundation/StringResources.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"

#include <algorithm>
#include <cmath>

#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/window.h>

namespace {

wxColour ToWxColour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::unique_ptr<wxCursor> LoadLinkCursor() {
    return LoadResourceCursor(kLinkCursorId, wxCURSOR_HAND);
}

} // namespace

CColorStatic::CColorStatic(COLORREF textColor, const CString& faceName, int height, bool bold, bool underline)
    : m_textColor(textColor), m_faceName(faceName), m_height(height), m_bold(bold), m_underline(underline) {}

CColorStatic::~CColorStatic() = default;

void CColorStatic::SubclassWindow(wxWindow* label) {
    m_window = label;
    if (label == nullptr)
        return;
    label->SetForegroundColour(ToWxColour(m_textColor));
    if (!m_faceName.empty())
        SetLogFont(MakeColorStaticFont(m_faceName, m_height, m_bold, m_underline));
    OnAttached(label);
}

bool CColorStatic::SubclassDlgItem(UINT id, platform::CDlgHost& host) {
    wxWindow* label = host.GetDlgItem(id);
    if (label == nullptr)
        return false;
    SubclassWindow(label);
    return true;
}

void CColorStatic::RepaintThroughParent() {
    wxWindow* label = m_window.get();
    if (label == nullptr || !label->IsShown())
        return;
    label->Hide();
    label->Show();
}

void CColorStatic::SetText(const CString& text) {
    wxWindow* label = m_window.get();
    if (label == nullptr)
        return;
    label->SetLabel(platform::ToWx(text));
    label->InvalidateBestSize();
    RepaintThroughParent();
}

void CColorStatic::SetTextById(UINT stringId) {
    SetText(LoadResString(stringId));
}

void CColorStatic::SetTextColor(COLORREF color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    if (m_window) {
        m_window->SetForegroundColour(ToWxColour(color));
        RepaintThroughParent();
    }
}

void CColorStatic::SetTextColorInvalidate(COLORREF color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    if (m_window) {
        m_window->SetForegroundColour(ToWxColour(color));
        m_window->Refresh(true);
    }
}

void CColorStatic::SetLogFont(const LOGFONT& font) {
    m_hasOwnFont = false;
    if (!m_window)
        return;
    m_font = font;
    m_hasOwnFont = true;
    wxFont wx = platform::LogFontToWxFont(font);
    // GTK draws a label in whole points while text is measured in the exact size: a whole size keeps the
    // label's measured room and its drawn text the same.
    wx.SetPointSize(std::max(1, static_cast<int>(std::lround(wx.GetFractionalPointSize()))));
    m_window->SetFont(wx);
    m_window->InvalidateBestSize();
    m_window->Refresh(true);
}

CLinkStatic::CLinkStatic() : CColorStatic(kLinkColor, "", 14, false, false), m_cursor(LoadLinkCursor()) {}

CLinkStatic::~CLinkStatic() {
    if (wxWindow* label = GetWindow())
        label->Unbind(wxEVT_LEFT_UP, &CLinkStatic::OnLeftUp, this);
}

void CLinkStatic::OnAttached(wxWindow* label) {
    label->SetCursor(*m_cursor);
    label->Bind(wxEVT_LEFT_UP, &CLinkStatic::OnLeftUp, this);
}

void CLinkStatic::EnableNotify() {
    m_notify = true;
}

void CLinkStatic::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (m_notify)
        OnClicked();
}

CHyperLink::CHyperLink(const char* link) {
    if (link != nullptr)
        m_link = link;
}

bool CHyperLink::FollowLink() {
    // The target may come from a design file: only web and mail addresses go to the shell.
    if (!IsOpenableLink(m_link))
        return false;
    OpenTarget(m_link);
    return true;
}

void CHyperLink::OpenTarget(const CString& target) {
    platform::Shell::Open(target);
}

void CInnerLink::FollowLink() {
    if (wxWindow* label = GetWindow(); label != nullptr && label->GetParent() != nullptr)
        PostMessage(label->GetParent(), m_message, 0, 0);
}
