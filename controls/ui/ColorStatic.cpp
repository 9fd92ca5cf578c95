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

#include <wx/arrstr.h>
#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace {

wxColour ToWxColour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::unique_ptr<wxCursor> LoadLinkCursor() {
    return LoadResourceCursor(kLinkCursorId, wxCURSOR_HAND);
}

// A label laid out in the dialog's font keeps its whole text in its own: broken again where a line grew too wide,
// and as large as it now draws.
void FitColorStaticLabel(wxWindow* window) {
    auto* text = dynamic_cast<wxStaticText*>(window);
    if (text == nullptr || text->HasFlag(wxST_NO_AUTORESIZE) || text->GetContainingSizer() == nullptr)
        return;
    // Only a label on a sheet's page: the page asks the sheet for the room; a dialog keeps its own sizes.
    wxWindow* holder = text->GetParent();
    while (holder != nullptr && holder->GetSizer() == nullptr && !holder->IsTopLevel())
        holder = holder->GetParent();
    if (holder == nullptr || holder->IsTopLevel() || holder->GetSizer() == nullptr)
        return;
    const int limit = std::max(text->GetSize().x, text->GetParent()->ConvertDialogToPixels(wxSize(200, 0)).x);
    // Each line broken again at word boundaries where it grew wider than the limit.
    wxArrayString lines;
    int widest = 0;
    for (const wxString& line : wxSplit(text->GetLabel(), '\n', '\0')) {
        wxString current;
        for (const wxString& word : wxSplit(line, ' ', '\0')) {
            const wxString longer = current.empty() ? word : current + ' ' + word;
            if (!current.empty() && text->GetTextExtent(longer).x > limit) {
                lines.push_back(current);
                current = word;
            } else {
                current = longer;
            }
        }
        lines.push_back(current);
    }
    for (const wxString& line : lines)
        widest = std::max(widest, text->GetTextExtent(line).x);
    const wxString broken = wxJoin(lines, '\n', '\0');
    if (broken != text->GetLabel())
        text->SetLabel(broken);
    text->InvalidateBestSize();
    // As many lines high as the font's lines: GTK's own measure may come out a little shorter.
    const wxSize best = text->GetBestSize();
    const wxSize need(std::max({best.x, widest + 2, text->GetSize().x}),
                      std::max(best.y, static_cast<int>(lines.size()) * text->GetCharHeight()));
    text->SetMinSize(need);
    text->SetSize(need);
    holder->GetSizer()->SetSizeHints(holder);
    holder->Layout();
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
    if (m_hasOwnFont)
        FitColorStaticLabel(label);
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
    FitColorStaticLabel(m_window.get());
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
