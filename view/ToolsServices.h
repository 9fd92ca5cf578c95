#pragma once
// What the view and the frame ask of the design tools' windows (ball, bell, rows, repeat, rotate and reflect,
// passwords, properties, symmetric drawing, bead selection).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"

class IToolsServices {
public:
    virtual ~IToolsServices() = default;
};

// The registered implementation, or null while absent.
IToolsServices* GetToolsServices();
platform::ScopedHook<IToolsServices*> RegisterToolsServices(IToolsServices* services);
