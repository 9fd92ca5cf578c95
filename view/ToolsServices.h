#pragma once
// What the view and the frame ask of the design tools' windows (ball, bell, rows, repeat, rotate and reflect,
// passwords, properties, symmetric drawing, bead selection).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class CTabViewCore;
class CTabViewToolWindows;
class wxWindow;

// What the new-design wizard needs of the frame that opens it.
struct CNewDesignWizardFrame {
    wxWindow* window = nullptr;     // the sheet's owner; frame commands are posted to it
    wxWindow* viewWindow = nullptr; // registered view messages are posted to it
    std::function<void()> rebuildMainMenu;
    std::function<void()> refreshBeadShapes;
    std::function<void()> updateToolbarForKind;
    bool symPaintAfterCreate = false;
    // The frame's recent designs and pictures whose files exist; a picture taken goes first in its list.
    std::vector<CString> recentDesigns;
    std::vector<CString> recentPictures;
    std::function<void(const CString&)> addRecentPicture;
    std::function<void(const CString&)> removeRecentPicture;
};

class IToolsServices {
public:
    virtual ~IToolsServices() = default;

    // New-design wizard.
    // Opens the modeless wizard over the view's design; false while absent.
    virtual bool RunNewDesignWizard(CTabViewCore& /*view*/, CTabViewToolWindows& /*windows*/,
                                    const CNewDesignWizardFrame& /*frame*/) {
        return false;
    }
    virtual bool HasNewDesignWizard() const { return false; }
    // "MsgNewDesignWizardFinished": the view's star-side window follows the new design.
    virtual void OnNewDesignWizardFinished(CTabViewCore& /*view*/, CTabViewToolWindows& /*windows*/,
                                           wxWindow* /*viewWindow*/) {}
    // Another program told the frame of new downloaded pictures (code 1000) while the wizard is open.
    virtual void UpdateWizardImagePage(CTabViewToolWindows& /*windows*/) {}
};

// The registered implementation, or null while absent.
IToolsServices* GetToolsServices();
platform::ScopedHook<IToolsServices*> RegisterToolsServices(IToolsServices* services);
