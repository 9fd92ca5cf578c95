#pragma once
// What the design view and the frame ask of the application's own windows (preferences, About, the
// caption's design settings).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"

class CBeadHit;
class wxWindow;

class IAppServices {
public:
    virtual ~IAppServices() = default;

    // The bead-shape panel set-up over the view's design, from the panel's caption bar (its parent).
    virtual void RunBeadShapePanelSetup(wxWindow* parent) { (void)parent; }
    // A right click on a bead of the view while the design settings sheet is open; false when none is.
    virtual bool DesignSettingsRButtonDown(const CBeadHit& hit) {
        (void)hit;
        return false;
    }
};

// The registered implementation, or null while absent.
IAppServices* GetAppServices();
platform::ScopedHook<IAppServices*> RegisterAppServices(IAppServices* services);
