#pragma once
// What the view and the frame ask of the design tools' windows (ball, bell, rows, repeat, rotate and reflect,
// passwords, properties, symmetric drawing, bead selection).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/WindowHandle.h"

class CColorGroups;

class IToolsServices {
public:
    virtual ~IToolsServices() = default;

    // Symmetric drawing and bead selection.
    // "Симметричное рисование...": the window for the design's kind opened, or the open one closed; false when
    // the design has none.
    virtual bool ToggleSymmetricPaint() { return false; }
    // Whether that command applies to the view's design now.
    virtual bool CanToggleSymmetricPaint() { return false; }
    // The forbidden-zone selection over the view's design, starting from the zone and writing it back on OK;
    // the owner hears "MsgSelectForbiddenCompleted" when the window closes.
    virtual bool OpenSelectForbidden(CColorGroups& /*zone*/, platform::WindowHandle /*owner*/) { return false; }
};

// The registered implementation, or null while absent.
IToolsServices* GetToolsServices();
platform::ScopedHook<IToolsServices*> RegisterToolsServices(IToolsServices* services);
