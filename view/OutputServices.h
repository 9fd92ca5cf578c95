#pragma once
// What the view and the frame ask of the output's windows (PDF export, word charts, picture export, colour
// map, sheets, clipboard sizes, export errors).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "view/PreferencePages.h"

#include <memory>

class IOutputServices {
public:
    virtual ~IOutputServices() = default;

    // The application sheet's default PDF page size page. Null while absent.
    virtual std::unique_ptr<IPreferencePage> CreatePdfPageSizePage() { return nullptr; }
};

// The registered implementation, or null while absent.
IOutputServices* GetOutputServices();
platform::ScopedHook<IOutputServices*> RegisterOutputServices(IOutputServices* services);
