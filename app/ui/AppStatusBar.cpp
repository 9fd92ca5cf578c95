/*
 * Draws the status bar as one strip and offers a context menu that switches its information items.
 * Painting hands m_strip the client rectangle, the text of field 0 and the application settings,
 * and the strip asks back through IStatusStripSource for further texts and the design. A menu
 * choice runs through the strip, may change the message, and ends in Repaint. Both paths return
 * early while GetAppData gives null.
 */
#include "app/ui/AppStatusBar.h"

#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/menu.h>

namespace {
// In the same order as checks and commands in OnContextMenu; one index ties the three together.
constexpr UINT kMenuTexts[] = {IDS_STATUS_MENU_BEAD, IDS_STATUS_MENU_DESIGN, IDS_STATUS_MENU_PALETTE};
}

CAppStatusBar::CAppStatusBar(wxWindow* parent, wxWindowID id) : wxStatusBar(parent, id, wxSTB_DEFAULT_STYLE) {
    SetFieldsCount(3);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_CONTEXT_MENU, &CAppStatusBar::OnContextMenu, this);
}

void CAppStatusBar::Paint() {
    CPaintDC dc(this);
    const wxSize size = GetClientSize();
    CAppData* settings = GetAppData();
    if (settings == nullptr)
        return;
    m_strip.Paint(&dc, CRect(0, 0, size.x, size.y), platform::FromWx(GetStatusText(0)), *settings, *this);
}

void CAppStatusBar::Repaint() {
    platform::WindowBacking::Of(this).InvalidateAll();
    // No background erase is asked for, since the strip gets the whole client rectangle to paint.
    Refresh(false);
}

CString CAppStatusBar::FormatStatusText(int which) const {
    return m_textSource ? m_textSource(which) : CString();
}

void CAppStatusBar::OnContextMenu(wxContextMenuEvent& event) {
    CAppData* settings = GetAppData();
    if (settings == nullptr)
        return;
    wxMenu menu;
    const bool checks[] = {settings->bStatusBeadInfo, settings->bStatusDesignInfo, settings->bStatusPaletteInfo};
    const UINT commands[] = {CStatusStrip::kCmdBeadInfo, CStatusStrip::kCmdDesignInfo, CStatusStrip::kCmdPaletteInfo};
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            menu.AppendSeparator();
        // The id carries the index: the second entry is wxID_HIGHEST + 1, which gives index 1 and
        // kCmdDesignInfo below.
        menu.AppendCheckItem(wxID_HIGHEST + i, platform::ToWx(LoadResString(kMenuTexts[i])))->Check(checks[i]);
    }
    wxPoint at = ScreenToClient(event.GetPosition());
    at.y -= 42;
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    // A dismissed menu returns wxID_NONE, which this range test drops.
    if (chosen >= wxID_HIGHEST && chosen < wxID_HIGHEST + 3) {
        CString text = platform::FromWx(GetStatusText(0));
        m_strip.OnDisplayCommand(commands[chosen - wxID_HIGHEST], *settings, text);
        SetStatusText(platform::ToWx(text), 0);
        Repaint();
    }
}
