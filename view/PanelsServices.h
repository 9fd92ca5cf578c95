#pragma once
// What the view and the frame ask of the colour panels' windows (palette dialogs, symbols, colour groups,
// nearest colours, the hand-pick and eyedropper windows).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/WinTypes.h"
#include "view/PreferencePages.h"

#include <functional>
#include <memory>

class CBeadHit;
class CPattern;

class CTabViewCore;
class IColorPanels;
class IViewToolHost;
class wxWindow;

class IPanelsServices {
public:
    virtual ~IPanelsServices() = default;

    // Palette dialogs on the view's working design: whether the command is served, and running it (modal,
    // over `parent`). False while absent.
    virtual bool CanReplacePalette() const { return false; }
    virtual bool ReplacePalette(wxWindow* /*parent*/, CTabViewCore& /*view*/, IViewToolHost* /*pane*/) { return false; }
    // Package volume and price of the current part's colours, after the caller's password check.
    virtual bool CanEditPackageData() const { return false; }
    virtual bool EditPackageData(wxWindow* /*parent*/, CTabViewCore& /*view*/, IViewToolHost* /*pane*/) {
        return false;
    }
    // "Замена выбранного цвета": the modeless colour replacement window over the view's design, or the open one
    // raised. False while absent.
    virtual bool CanEditColorGroup() const { return false; }
    virtual bool EditColorGroup(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
        (void)parent, (void)view, (void)pane;
        return false;
    }
    // "Настройка форм кодов цветов": the modeless shapes-by-colour-code window. False while absent.
    virtual bool CanCustomizeViewByMfgCode() const { return false; }
    virtual bool CustomizeViewByMfgCode(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) {
        (void)parent, (void)view, (void)pane;
        return false;
    }
    // "Настройка символов...": the modeless palette symbols sheet; `sendCommand` reaches the main frame after it
    // closes (the way back to the PDF export). False while absent.
    virtual bool CanEditSymbols() const { return false; }
    virtual bool EditSymbols(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane,
                             std::function<void(UINT)> sendCommand) {
        (void)parent, (void)view, (void)pane, (void)sendCommand;
        return false;
    }
    // A left click on a bead while an open colour window takes it (the symbols sheet's design-window page);
    // true when one did.
    virtual bool OnViewLButtonDown(CTabViewCore& view, const CBeadHit& hit) {
        (void)view, (void)hit;
        return false;
    }
    // What became of a right click on a bead after the open colour windows saw it.
    enum class ERightClick {
        GoOn,       // none took it, or one that lets the click go on (shapes by colour code)
        Taken,      // the colour replacement or the symbols sheet took it
        MarkColour, // the symbols sheet took it and the beads of its colour are to be marked
    };
    // A right click on a bead of the view: the open colour windows that take it select its colour.
    virtual ERightClick OnViewRButtonDown(CTabViewCore& view, const CBeadHit& hit) {
        (void)view, (void)hit;
        return ERightClick::GoOn;
    }
    // A Ctrl + left click on a bead: the nearest-colours window takes the bead, opening first when closed.
    // False while absent.
    virtual bool ShowNearestColors(CTabViewCore& view, IViewToolHost* pane, const CBeadHit& hit) {
        (void)view, (void)pane, (void)hit;
        return false;
    }
    // The design sheet's bead contour page over the design, showing the control pane's current part first;
    // `redraw` re-renders the design keeping zoom and scroll. Null while absent.
    virtual std::unique_ptr<IBeadContourPage> CreateBeadContourPage(CPattern& design, int currentPart,
                                                                    std::function<void()> redraw) {
        (void)design, (void)currentPart, (void)redraw;
        return nullptr;
    }
    // The design sheet's palette page over the view's design; exports go through the view. Null while absent.
    virtual std::unique_ptr<IPreferencePage> CreatePalettePage(CTabViewCore& view, IViewToolHost* pane) {
        (void)view, (void)pane;
        return nullptr;
    }
    // The colour panels that make the control pane's palette list (view/ui's IColorPanels); null keeps the
    // plain list.
    virtual IColorPanels* GetPaneListPanels() { return nullptr; }
};

// The registered implementation, or null while absent.
IPanelsServices* GetPanelsServices();
platform::ScopedHook<IPanelsServices*> RegisterPanelsServices(IPanelsServices* services);
