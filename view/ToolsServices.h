#pragma once
// What the view and the frame ask of the design tools' windows (ball, bell, rows, repeat, rotate and reflect,
// passwords, properties, symmetric drawing, bead selection).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/WinTypes.h"
#include "platform/WindowHandle.h"
#include "view/PreferencePages.h"
#include "view/ToolWindows.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CBeadSize;
class CColorGroups;
class CColorSet;
class CDesignPasswordList;
class CImage;
class CPattern;
class CTabViewCore;
class CTabViewToolWindows;
class wxWindow;

// What every tool window of the frame's commands works with.
struct CToolsCall {
    CPattern& design;
    CDesignPasswordList& accepted;
    platform::WindowHandle parent;
    // The view shows the design again, keeping zoom and scroll.
    std::function<void()> redraw;
    // The design sheet's palette page, made by the frame (it knows the view and the pane); empty or null: none.
    std::function<std::unique_ptr<IPreferencePage>()> palettePage{};
    // The view's original picture (null without one) and how a tool puts another in its place.
    const CImage* originalImage = nullptr;
    std::function<void(const CImage&)> replaceOriginalImage{};
};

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
    // Cancel has left the view's design as the wizard found it: the windows the frame closed come back.
    std::function<void()> cancelled;
};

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
    // The design sheet's 3D ball page over a ball design; `redraw` re-renders it keeping zoom and scroll. Null
    // while absent.
    virtual std::unique_ptr<IPreferencePage> Create3dBallPage(CPattern& ball, std::function<void()> redraw) {
        (void)ball, (void)redraw;
        return nullptr;
    }
    // The bead parameter dialog on one bead size (shown in millimetres, answered in inches): IDOK or IDCANCEL,
    // -1 while absent.
    virtual int EditBeadSize(CBeadSize& size, wxWindow* parent) {
        (void)size, (void)parent;
        return -1;
    }

    // The frame's design-tool commands. HasTool tells whether the window of a command id exists; each Run
    // answers the window's result (IDOK, IDCANCEL), 0 when it is absent or refused to run.
    virtual bool HasTool(UINT /*command*/) const { return false; }
    virtual int RunDesignProperties(CToolsCall& /*call*/, const CColorSet& /*palette*/, int /*part*/) { return 0; }
    virtual int RunProtection(CToolsCall& /*call*/) { return 0; }
    virtual int Run3dBall(CToolsCall& /*call*/) { return 0; }
    virtual int RunRepeatDesign(CToolsCall& /*call*/) { return 0; }
    virtual int RunRotateReflect(CToolsCall& /*call*/) { return 0; }
    // The modeless rows window of stars, double stars, triangles and squares, new beads taking the control
    // pane's colour and index: the window, which `closed` tells when it goes; null when absent.
    virtual CToolWindow* OpenAddRemoveRows(CToolsCall& /*call*/,
                                           std::function<std::pair<COLORREF, int>()> /*newBeadColor*/,
                                           std::function<void()> /*closed*/) {
        return nullptr;
    }
    // The prompt for a protected design's password: true with the right password typed; false on Cancel, and
    // when the prompt is absent.
    virtual bool HasPasswordPrompt() const { return false; }
    virtual bool AskDesignPassword(const CPattern& /*design*/, int /*kind*/, CString& /*typed*/,
                                   platform::WindowHandle /*parent*/) {
        return false;
    }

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
    // "Msg3DBellDlgStart": the 3D bell window over the view's design, kept in the view's pointer and told of the
    // view's clicks until it closes; false while absent.
    virtual bool Start3dBell(CTabViewCore& /*view*/, CTabViewToolWindows& /*windows*/, wxWindow* /*viewWindow*/) {
        return false;
    }
    // Another program told the frame of new downloaded pictures (code 1000) while the wizard is open.
    virtual void UpdateWizardImagePage(CTabViewToolWindows& /*windows*/) {}
};

// The registered implementation, or null while absent.
IToolsServices* GetToolsServices();
platform::ScopedHook<IToolsServices*> RegisterToolsServices(IToolsServices* services);
