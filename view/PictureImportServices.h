#pragma once
// What the view and the frame ask of the picture import's windows (picture colours, colour adjustment,
// cropping the original, the picture dialog).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"

#include <memory>

class CImage;
class CPattern;
class CTabView;
class wxWindow;

class IPictureImportServices {
public:
    virtual ~IPictureImportServices() = default;

    // "Импорт цветов картинки...": opens the import dialog on the view's design with the frame as parent, or
    // closes it when it is open (the frame has already asked the view to finish its tool dialogs). False while
    // absent.
    virtual bool TogglePictureImport(CTabView& /*view*/, wxWindow* /*frame*/) { return false; }
    // "Подбор цвета...": the colour adjustment sheet on the view's design, after the edit password. False while
    // absent or when it did not open.
    virtual bool OpenColorAdjustment(CTabView& /*view*/, wxWindow* /*frame*/) { return false; }
    // The current-design window on a copy of the design ("Окно дизайна" and the palette dialogs' copies).
    virtual bool ShowDesignWindow(const CPattern& /*design*/, wxWindow* /*parent*/) { return false; }
    // The same window, shown and answered so that its caller can title and place it; null while absent.
    virtual wxWindow* OpenDesignWindow(const CPattern& /*design*/, wxWindow* /*parent*/) { return nullptr; }
    // The crop dialog on a picture: true after OK, with the cropped picture when one could be made.
    virtual bool CropPicture(const CImage& /*picture*/, std::unique_ptr<CImage>& /*cropped*/, wxWindow* /*parent*/) {
        return false;
    }
};

// The registered implementation, or null while absent.
IPictureImportServices* GetPictureImportServices();
platform::ScopedHook<IPictureImportServices*> RegisterPictureImportServices(IPictureImportServices* services);
