#pragma once
// The main frame's command table as data: for every command the frame owns, the password its handler asks
// for first and the rule its update handler applies. The rules are pure functions of a state record that the
// frame gathers from itself, the design view and the design, so they are tested without a window.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <functional>
#include <optional>
#include <vector>

class CPattern;

// The password gate in front of a command: none, the design's edit or its export password.
enum { kNoPassword = -1, kEditPasswordGate = 0, kExportPasswordGate = 1 };

enum class ECmdRule {
    Always,
    Design,     // the view holds a design
    Idle,       // no busy tool window is open
    DesignIdle, // both
    Own,        // a rule of the command's own (see GetCommandState)
};

struct CFrameCommand {
    UINT id;
    ECmdRule rule;
    int password;
    // The command opens a window of a higher folder; greyed while that window is absent.
    bool needsWindow;
};

// Everything the update rules look at.
struct CFrameCommandState {
    bool hasDesign = false;
    bool toolDialogOpen = false;
    // The design's own values (meaningful while hasDesign).
    bool hasBeads = false;
    int kind = 1000;
    bool canRotate = false;
    bool validRingMap = false;
    int beadEffect = 0;
    int symbolMode = 0;
    int symbolColorMode = 0;
    bool contourShown = false;
    bool starMarkersShown = false;
    // One of the oval shapes is offered: their display settings are.
    bool ovalsOffered = false;
    // A star side is copied and fits the open design (same kind and ray count).
    bool starSideCopyFits = false;
    // The frame's own.
    bool rulersShown = false;
    bool navigationOpen = false;
    bool originalOnPane = false;
    bool beadShapePane = false;
    bool designSheetAvailable = false;
    // Whether the window a command opens exists; null: every window does.
    std::function<bool(UINT)> hasWindow;
};

// The state of a command's menu item and toolbar button.
struct CCmdState {
    bool enabled = false;
    std::optional<int> check;
    bool radio = false;
};

// The frame's commands in menu order; every id appears once.
const std::vector<CFrameCommand>& GetFrameCommands();
const CFrameCommand* FindFrameCommand(UINT id);
CCmdState GetCommandState(UINT id, const CFrameCommandState& state);
// The design's values of the state record.
void FillDesignState(const CPattern& design, CFrameCommandState& state);

// Bead-shape commands: ID_SHAPE_BALL + n sets effect n, but the square and rhombus pairs are swapped against the id
// order; ID_SHAPE_BY_COLOR_CODE by colour code, ID_SHAPE_INDIVIDUAL individually. -1 for other ids.
int BeadEffectOfCommand(UINT id);
constexpr UINT kFirstShapeCommand = ID_SHAPE_BALL;
constexpr UINT kLastShapeCommand = ID_SHAPE_LAST;
constexpr UINT kEffectByCodeCommand = ID_SHAPE_BY_COLOR_CODE;
constexpr UINT kEffectIndividualCommand = ID_SHAPE_INDIVIDUAL;
// Symbol display commands and the mode each sets; -1 for other ids.
int SymbolModeOfCommand(UINT id);
int SymbolColorModeOfCommand(UINT id);
