/*
 * Draws a menu bar from a menu model and opens its submenus as popups. Relayout turns the caption
 * widths into m_lefts, the edges that painting, hit testing and popup placement share, so it must
 * run again whenever the entries change. m_open is the index of the open entry and negative when
 * there is none; it drives the highlight and keeps a second popup from opening. Clicks and the
 * frame's keys both end in OpenAt, which posts the chosen command to the frame.
 */
#include "controls/ui/OfficeMenuBar.h"

#include "controls/ui/OfficeMenuPopup.h"
#include "foundation/LogFont.h"
#include "platform/dc/System.h"
#include "platform/ui/CommandIds.h"

#include <wx/toplevel.h>

namespace {
constexpr int kPadding = 8;

// Drops the mnemonic marks so that the measured text is the drawn one: &File becomes File and A&&B
// becomes A&B. A single & at the very end is kept.
std::u16string PlainText(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

// Relayout and PaintClient must use the same font, or the captions would not fit their measured
// cells.
CFont& BarFont() {
    static CFont font;
    if (font.GetSafeHandle() == nullptr)
        font.CreateFontIndirect(&static_cast<const LOGFONT&>(CLogFont("Tahoma", 13)));
    return font;
}
} // namespace

COfficeMenuBar::COfficeMenuBar(wxWindow* frame, CMSOfficeMenu& menu)
    : CPaintedWindow(frame, 0, wxDefaultPosition, wxSize(-1, GetSystemMetrics(SM_CYMENU) + 2)), m_menu(menu),
      m_frame(wxGetTopLevelParent(frame)) {
    Relayout();
    if (m_frame)
        m_frame->Bind(wxEVT_CHAR_HOOK, &COfficeMenuBar::OnCharHook, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        const int index = HitTest(e.GetX());
        // OpenAt stays in its tracker until the popup closes, so it is started only after the
        // mouse event has been dealt with.
        if (index >= 0)
            CallAfter([this, index] { OpenAt(index); });
    });
}

COfficeMenuBar::~COfficeMenuBar() {
    // The frame can outlive the bar, and its handler would then point to a destroyed object.
    if (m_frame)
        m_frame->Unbind(wxEVT_CHAR_HOOK, &COfficeMenuBar::OnCharHook, this);
}

void COfficeMenuBar::Relayout() {
    CScreenDC dc;
    CFont* old = dc.SelectObject(&BarFont());
    // Holds one edge more than there are entries. Captions 30 and 40 wide, with a padding of 8 on
    // both sides, give 0, 46 and 102.
    m_lefts.assign(1, 0);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i)
        m_lefts.push_back(m_lefts.back() + dc.GetTextExtent(PlainText(m_menu.GetItem(i)->m_text)).cx + 2 * kPadding);
    dc.SelectObject(old);
    Invalidate();
}

int COfficeMenuBar::HitTest(int x) const {
    for (size_t i = 0; i + 1 < m_lefts.size(); ++i)
        if (x >= m_lefts[i] && x < m_lefts[i + 1])
            return static_cast<int>(i);
    return -1;
}

// Both sides are put in upper case, so &File answers to f and F. If two entries share a letter,
// the first one wins.
int COfficeMenuBar::FindMnemonic(wxChar c) const {
    const wxChar wanted = wxToupper(c);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
        const std::u16string& text = m_menu.GetItem(i)->m_text;
        const size_t amp = text.find(u'&');
        if (amp != std::u16string::npos && amp + 1 < text.size() && wxToupper(wxChar(text[amp + 1])) == wanted)
            return i;
    }
    return -1;
}

void COfficeMenuBar::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_MENUBAR));
    CFont* old = dc->SelectObject(&BarFont());
    // While its frame is laid out anew GTK may give the bar a sliver of a row for a moment: its captions wait for
    // the room they are drawn in.
    if (client.Height() < dc->GetTextExtent("W").cy / 2) {
        dc->SelectObject(old);
        return;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
        // Reads the edge after the last entry too, so m_lefts must match the menu's present number
        // of entries.
        CRect r(m_lefts[size_t(i)], client.top, m_lefts[size_t(i) + 1], client.bottom);
        if (i == m_open) {
            dc->FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
            dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            dc->SetTextColor(GetSysColor(COLOR_MENUTEXT));
        }
        dc->DrawText(m_menu.GetItem(i)->m_text, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

void COfficeMenuBar::OpenAt(int index, bool fromKeyboard) {
    const int count = m_menu.GetMenuItemCount();
    while (index >= 0 && index < count && m_open < 0) {
        CMSOfficeMenu* sub = m_menu.GetSubMenu(index);
        if (sub == nullptr)
            break;
        m_open = index;
        // Stays -1 unless a side key sets it, so a popup closed in another way ends the loop.
        m_next = -1;
        Invalidate();
        // Paints the highlight now, before the tracker takes over.
        Update();
        wxWindow* frame = m_frame.get();
        COfficeMenuTracker tracker(this, *sub, [frame](CMSOfficeMenu& m) { UpdateMenuFromHandlers(frame, m); });
        tracker.m_selectFirst = fromKeyboard;
        tracker.m_sideKey = [&](int key) {
            // Wraps round at both ends: of 5 entries, Left from 0 gives (0 + 4) % 5 = 4 and Right
            // from 4 gives 5 % 5 = 0. Closing with 0 means no command, so the loop goes on to this
            // entry with its first item selected.
            m_next = (index + (key == WXK_RIGHT ? 1 : count - 1)) % count;
            fromKeyboard = true;
            tracker.Close(0);
            return true;
        };
        const UINT chosen = tracker.Track(ClientToScreen(wxPoint(m_lefts[size_t(index)], GetClientSize().y)));
        m_open = -1;
        Invalidate();
        if (chosen != 0 && m_frame) {
            wxCommandEvent event(wxEVT_MENU, platform::WxCommandId(chosen));
            event.SetEventObject(m_frame.get());
            wxPostEvent(m_frame.get(), event);
            break;
        }
        index = m_next;
    }
}

void COfficeMenuBar::OnCharHook(wxKeyEvent& event) {
    // An open menu has the keys.
    if (COfficeMenuTracker::GetActive() != nullptr || m_open >= 0) {
        event.Skip();
        return;
    }
    int index = -1;
    if (event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_NONE)
        index = 0;
    else if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() < 128)
        index = FindMnemonic(wxChar(event.GetKeyCode()));
    if (index < 0) {
        event.Skip();
        return;
    }
    // The key is not skipped and so goes no further; opening is deferred as for a click.
    CallAfter([this, index] { OpenAt(index, true); });
}
