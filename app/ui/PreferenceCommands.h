#pragma once
// How the main frame opens the preference windows: the application sheet, the design sheet (on a chosen page),
// the About box and the bead-shape panel set-up; and the application's services to the view.

#include "platform/CmdUI.h"
#include "platform/Hook.h"
#include "resources/ids/Stitchora_RU.h"

class CBeadHit;
class CMainFrame;
class wxWindow;

// Modal; the settings the pages applied are in the frame's record and the frame's bars.
void RunAppPreferences(CMainFrame& frame);
// The modeless design sheet over the view's design, after the design's edit password; false when it did not open.
bool RunDesignSettings(CMainFrame& frame);
// The page the next design sheet opens on (the frame's page commands set it before they open the sheet).
void SetDesignSettingsStartPage(int page);
// The design sheet takes a right click on a bead of the view; false when no sheet is open.
bool DesignSettingsRButtonDown(CMainFrame& frame, const CBeadHit& hit);
void RunAbout(wxWindow* parent);
void RunBeadShapePanelSetup(CMainFrame& frame, wxWindow* parent);

// The frame's commands that open these windows: ID_APP_PREFERENCES, ID_DESIGN_SETTINGS and the page commands before it,
// ID_SHAPE_PANEL_SETUP and About.
void RegisterPreferenceCommands(CMainFrame& frame, platform::CCommandTable& table);

// The application's services to the view and its pane (the panel set-up of the shape caption, the design sheet's
// right click), answered for the program's main frame while the guard lives.
platform::HookSet InstallPreferenceServices();
