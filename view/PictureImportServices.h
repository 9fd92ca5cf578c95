#pragma once
// What the view and the frame ask of the picture import's windows (picture colours, colour adjustment,
// cropping the original, the picture dialog).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"

class IPictureImportServices {
public:
    virtual ~IPictureImportServices() = default;
};

// The registered implementation, or null while absent.
IPictureImportServices* GetPictureImportServices();
platform::ScopedHook<IPictureImportServices*> RegisterPictureImportServices(IPictureImportServices* services);
