#pragma once
// The one way the controls reach the windows above them (the design view, the control pane, the main frame,
// the shortcut store, the toolbar customisation page). The application installs its implementation; without
// one every up-call is skipped.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

class IControlsHost {
public:
    // The design view's pattern image view and its zoom.
    virtual bool HasPatternImageView() = 0;
    virtual int GetZoomPercent() = 0;
    virtual bool IsFitToWindow() = 0;
    // Posts "MsgNewScaleRequest" to the design view: fit, or the zoom in percent.
    virtual void RequestScale(bool fit, int percent) = 0;
    // Posts "MsgTabViewSizeChanged" (0, 0) to the control pane.
    virtual void NotifyControlPane() = 0;
    virtual void FocusDesignView() = 0;
    virtual void ClearHoverMarkers() = 0;
    virtual void SetBeadViewMode(int mode) = 0;
    virtual void SetCursorMode(int mode) = 0;
    // The toolbar customisation page, when it is open: refill its button list and select the row.
    virtual void RefillButtonList(int index) = 0;
    // The command's shortcut as menus show it; false when it has none.
    virtual bool GetShortcutText(UINT command, CString& text) = 0;

protected:
    ~IControlsHost() = default;
};

// Null while no host is installed.
IControlsHost* GetControlsHost();
// The host answers the controls' up-calls while the guard lives.
platform::ScopedHook<IControlsHost*> InstallControlsHost(IControlsHost* host);
