#include "platform/ui/testing/WindowDrivers.h"

#include "platform/dc/Surface.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"

#include <wx/app.h>
#include <wx/window.h>

namespace platform::uitest {
namespace {

void SetKeys(wxKeyboardState& state, KeyState keys) {
    state.SetShiftDown(keys.shift);
    state.SetControlDown(keys.control);
    state.SetAltDown(keys.alt);
}

} // namespace

void PumpEvents() {
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYieldIfNeeded();
    }
}

void PostCommand(wxWindow* window, UINT id) {
    PostMessage(window, WM_COMMAND, id);
    PumpEvents();
}

void SendMouse(wxWindow* window, wxEventType type, CPoint point, KeyState keys, int wheel) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(point.x, point.y));
    SetKeys(event, keys);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetRightDown(type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK);
    event.SetMiddleDown(type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK);
    if (type == wxEVT_MOUSEWHEEL) {
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
    }
    window->GetEventHandler()->ProcessEvent(event);
}

void SendKey(wxWindow* window, wxEventType type, int keyCode, KeyState keys) {
    wxKeyEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_keyCode = keyCode;
    if (keyCode > 0 && keyCode < WXK_START)
        event.m_uniChar = static_cast<wxChar>(keyCode);
    SetKeys(event, keys);
    window->GetEventHandler()->ProcessEvent(event);
}

void PressKey(wxWindow* window, int keyCode, KeyState keys) {
    SendKey(window, wxEVT_KEY_DOWN, keyCode, keys);
    SendKey(window, wxEVT_CHAR, keyCode, keys);
    SendKey(window, wxEVT_KEY_UP, keyCode, keys);
}

wxImage WindowPixels(wxWindow* window) {
    window->Update();
    PumpEvents();
    return ToWxImage(WindowBacking::Of(window).Pixels());
}

COLORREF WindowPixel(wxWindow* window, int x, int y) {
    window->Update();
    PumpEvents();
    const Surface& pixels = WindowBacking::Of(window).Pixels();
    if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
        return CLR_INVALID;
    return ToColorRef(pixels.Row(y)[x]);
}

} // namespace platform::uitest
