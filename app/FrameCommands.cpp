/*
 * Decides for each frame command whether its menu item and toolbar button are enabled, checked or
 * marked as a radio choice. GetCommandState looks the id up in a table built once, applies the
 * row's rule to the state record and finally greys commands whose window is absent; rows with the
 * rule Own go on to OwnState. FillDesignState supplies the design's part of that record, and the
 * caller fills the rest. The functions that map ids to modes return -1 for foreign ids, which lets
 * OwnState recognise groups of commands before its switch. A row's password does not influence the
 * state.
 */
#include "app/FrameCommands.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/ShapeCommands.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

using R = ECmdRule;
constexpr int N = kNoPassword;
constexpr int E = kEditPasswordGate;
constexpr int X = kExportPasswordGate;

// A row with the rule Own also needs a branch in OwnState, otherwise the command stays disabled.
// The table is built in two lists because the shape commands between them come from a loop over an
// id range.
std::vector<CFrameCommand> BuildTable() {
    std::vector<CFrameCommand> table = {
        // File and design.
        {ID_FILE_NEW, R::Idle, N, true},
        {ID_FILE_CLEAR, R::Idle, N, false},
        {ID_IMPORT_GLASSWRIGHT, R::Idle, N, false},
        {ID_IMPORT_FLOSS, R::Idle, N, false},
        {ID_IMPORT_SATIN, R::Idle, N, false},
        {ID_DESIGN_PROPERTIES, R::DesignIdle, N, true},
        {ID_DESIGN_PROTECTION, R::DesignIdle, N, true},
        // Tools that change the design.
        {ID_BALL_3D, R::Idle, N, true},
        {ID_TRIANGLE_HEXAGON, R::Idle, N, false},
        {ID_CURVED_SQUARE, R::Own, N, false},
        {ID_REPEAT_DESIGN, R::Own, E, true},
        {ID_ADD_REMOVE_ROWS, R::Own, N, true},
        {ID_REFLECT_ROTATE, R::Own, E, true},
        {ID_COPY_STAR_SIDE, R::Own, N, false},
        {ID_PASTE_STAR_SIDE, R::Own, N, false},
        {ID_SYMMETRIC_DRAWING, R::Own, N, true},
        {ID_REPLACE_COLOR, R::DesignIdle, E, true},
        {ID_REPLACE_PALETTE, R::DesignIdle, E, true},
        {ID_MATCH_COLORS, R::DesignIdle, E, true},
        {ID_PICTURE_COLORS, R::Always, N, true},
        {ID_PACKAGE_VOLUME_PRICE, R::DesignIdle, E, true},
        {ID_DESIGN_COLORS, R::DesignIdle, E, true},
        // Output.
        {ID_EXPORT_PDF, R::Own, X, true},
        {ID_EXPORT_PICTURE, R::DesignIdle, X, true},
        {ID_EXPORT_CLIPBOARD, R::Design, X, true},
        {ID_FILE_PRINT, R::DesignIdle, N, true},
        {ID_WORD_CHART, R::Own, N, true},
        {ID_DESIGN_WINDOW, R::Design, N, true},
        {ID_SHOWN_COLORS, R::DesignIdle, N, true},
    };
    // View and display.
    for (UINT id = kFirstShapeCommand; id <= kLastShapeCommand; ++id)
        table.push_back({id, R::Own, N, false});
    const std::vector<CFrameCommand> view = {
        {kEffectByCodeCommand, R::Own, N, false},
        {kEffectIndividualCommand, R::Own, N, false},
        {ID_COLOR_CODE_SHAPES, R::DesignIdle, N, true},
        {ID_SHAPE_PANEL_SETUP, R::DesignIdle, N, true},
        {281, R::Always, N, false},
        {ID_SYMBOLS_SLANTED, R::Own, N, false},
        {ID_SYMBOLS_BUTTON, R::Own, N, false},
        {ID_SYMBOLS_UPRIGHT, R::Own, N, false},
        {ID_SYMBOLS_NONE, R::Own, N, false},
        {ID_SYMBOLS_NO_COLOR, R::Own, N, false},
        {ID_SYMBOLS_ONLY_NO_COLOR, R::Own, N, false},
        {ID_SYMBOLS_REVERSE_COLOR, R::Own, N, false},
        {ID_SYMBOLS_USER_COLOR, R::Own, N, false},
        {ID_SYMBOLS_SETUP, R::DesignIdle, N, true},
        {ID_VIEW_BEAD_OUTLINE, R::Own, N, false},
        {ID_VIEW_STAR_MARKERS, R::Own, N, false},
        {ID_VIEW_BEAD_RULERS, R::Own, N, false},
        {ID_ORIGINAL_BUTTON, R::Design, N, true},
        {ID_VIEW_BACKGROUND_COLOR, R::Own, N, false},
        {ID_VIEW_OVAL_SETTINGS, R::Own, N, false},
        {ID_VIEW_OUTLINE_SETTINGS, R::Own, N, false},
        {ID_VIEW_REFRESH, R::Design, N, false},
        {ID_VIEW_NAVIGATOR, R::Own, N, true},
        {ID_ORIGINAL_ON_PANE, R::Own, N, false},
        {ID_VIEW_SHAPE_PANE, R::Own, N, false},
        // Settings, help and other programs.
        {ID_APP_PREFERENCES, R::Idle, N, true},
        {ID_DESIGN_SETTINGS, R::Own, E, false},
        {ID_PALETTE_EDITOR, R::Always, N, false},
        {ID_HELP_DESCRIPTION, R::Always, N, false},
        {ID_HELP_WEBSITE, R::Always, N, false},
        {ID_HELP_VK_PAGE, R::Always, N, false},
    };
    table.insert(table.end(), view.begin(), view.end());
    return table;
}

bool IsIdle(const CFrameCommandState& s) {
    return !s.toolDialogOpen;
}

bool IsDesignIdle(const CFrameCommandState& s) {
    return s.hasDesign && !s.toolDialogOpen;
}

// The design is tested too, since hasBeads means nothing without one.
bool HasBeads(const CFrameCommandState& s) {
    return s.hasDesign && s.hasBeads;
}

bool IsPolygonKind(int kind) {
    return GetPolygonSidesOfKind(kind) > 0;
}

// The check value stays empty, which tells a plain command from one that can be marked but is not
// (0).
CCmdState Enabled(bool on) {
    CCmdState state;
    state.enabled = on;
    return state;
}

CCmdState Radio(bool on, bool marked) {
    CCmdState state;
    state.enabled = on;
    state.radio = true;
    state.check = marked ? 1 : 0;
    return state;
}

CCmdState Checked(bool on, bool checked) {
    CCmdState state;
    state.enabled = on;
    state.check = checked ? 1 : 0;
    return state;
}

// The id is tried as a bead effect, a symbol mode and a symbol colour mode before the switch; 0 is
// a real mode, so the tests are for >= 0. The marks in these groups also require a design: without
// one, the default symbolMode of 0 would mark ID_SYMBOLS_NONE.
CCmdState OwnState(UINT id, const CFrameCommandState& s) {
    const int kind = s.kind;
    const int effect = BeadEffectOfCommand(id);
    if (effect >= 0)
        return Radio(s.hasDesign, s.hasDesign && effect == s.beadEffect);
    const int symbolMode = SymbolModeOfCommand(id);
    // Mode 3 is shown as a check mark, while modes 0 to 2 are shown as radio choices.
    if (symbolMode == 3)
        return Checked(s.hasDesign, s.hasDesign && s.symbolMode == 3);
    if (symbolMode >= 0)
        return Radio(s.hasDesign, s.hasDesign && s.symbolMode == symbolMode);
    const int colorMode = SymbolColorModeOfCommand(id);
    // The colour mode in force is marked and greyed at once, so only the other modes can be
    // chosen.
    if (colorMode >= 0)
        return Radio(s.hasDesign && s.symbolColorMode != colorMode, s.hasDesign && s.symbolColorMode == colorMode);
    switch (id) {
    case ID_REPEAT_DESIGN:
        // Round kinds also have to be rotatable; the other kinds need only beads. An open tool
        // window does not matter here.
        return Enabled(HasBeads(s) && (!IsRoundKind(kind) || s.canRotate));
    case ID_ADD_REMOVE_ROWS:
        return Enabled(IsDesignIdle(s) &&
                       (IsAnyStarKind(kind) || kind == KIND_PEYOTE_TRIANGLE || kind == KIND_TWISTED_SQUARE));
    // Stars need only beads, but polygon kinds also need a valid ring map.
    case ID_REFLECT_ROTATE:
        // A pod has nothing the dialog could turn: offered, the command would do nothing.
        return Enabled(HasBeads(s) && (IsAnyStarKind(kind) || (IsPolygonKind(kind) && s.validRingMap)));
    case ID_CURVED_SQUARE:
        return Enabled(s.hasDesign && IsIdle(s) && kind == KIND_TWISTED_SQUARE);
    case ID_COPY_STAR_SIDE:
        return Enabled(s.hasDesign && IsAnyStarKind(kind));
    case ID_PASTE_STAR_SIDE:
        return Enabled(s.hasDesign && IsAnyStarKind(kind) && s.starSideCopyFits);
    case ID_SYMMETRIC_DRAWING:
        // Every flat design with beads too: their symmetric dialog is the classic one.
        return Enabled(IsDesignIdle(s) && HasBeads(s) && kind != KIND_3D_BALL);
    case ID_EXPORT_PDF:
        return Enabled(IsDesignIdle(s) && kind != 100);
    case ID_WORD_CHART:
        return Enabled(HasBeads(s) && KindHasWordChartRows(kind));
    case ID_VIEW_BEAD_OUTLINE:
        return Checked(s.hasDesign, s.hasDesign && s.contourShown);
    // The stored flag shows as a check only on a star with beads; elsewhere the item is greyed and
    // unchecked.
    case ID_VIEW_STAR_MARKERS: {
        const bool star = HasBeads(s) && IsStarKind(kind);
        return Checked(star, star && s.starMarkersShown);
    }
    // The rulers are a setting of the frame, so the command works without a design, as do
    // ID_ORIGINAL_ON_PANE and ID_VIEW_SHAPE_PANE below.
    case ID_VIEW_BEAD_RULERS:
        return Checked(true, s.rulersShown);
    case ID_VIEW_OVAL_SETTINGS:
        return Enabled(IsDesignIdle(s) && s.designSheetAvailable && s.ovalsOffered);
    case ID_VIEW_BACKGROUND_COLOR:
    case ID_VIEW_OUTLINE_SETTINGS:
    case ID_DESIGN_SETTINGS:
        return Enabled(IsDesignIdle(s) && s.designSheetAvailable);
    // Needs a design to be enabled, though the check mark follows the open navigator either way.
    case ID_VIEW_NAVIGATOR:
        return Checked(s.hasDesign, s.navigationOpen);
    case ID_ORIGINAL_ON_PANE:
        return Checked(true, s.originalOnPane);
    case ID_VIEW_SHAPE_PANE:
        return Checked(true, s.beadShapePane);
    default:
        return Enabled(false);
    }
}

} // namespace

const std::vector<CFrameCommand>& GetFrameCommands() {
    // Built on the first call and not changed afterwards, so the pointers FindFrameCommand hands
    // out stay valid.
    static const std::vector<CFrameCommand> table = BuildTable();
    return table;
}

const CFrameCommand* FindFrameCommand(UINT id) {
    const auto& table = GetFrameCommands();
    const auto it = std::find_if(table.begin(), table.end(), [id](const CFrameCommand& c) { return c.id == id; });
    return it != table.end() ? &*it : nullptr;
}

CCmdState GetCommandState(UINT id, const CFrameCommandState& state) {
    const CFrameCommand* command = FindFrameCommand(id);
    if (command == nullptr)
        return Enabled(false);
    CCmdState result;
    switch (command->rule) {
    case R::Always:
        result = Enabled(true);
        break;
    case R::Design:
        result = Enabled(state.hasDesign);
        break;
    case R::Idle:
        result = Enabled(IsIdle(state));
        break;
    case R::DesignIdle:
        result = Enabled(IsDesignIdle(state));
        break;
    case R::Own:
        result = OwnState(id, state);
        break;
    }
    // Comes after the rule and can only disable; check and radio marks stay as they are. The
    // middle test is needed because calling an empty std::function throws.
    if (command->needsWindow && state.hasWindow && !state.hasWindow(id))
        result.enabled = false;
    return result;
}

// Leaves hasDesign, toolDialogOpen, starSideCopyFits and the frame's own values untouched. When
// the design closes, clearing hasDesign is enough, because the rules test it before they use the
// values set here.
void FillDesignState(const CPattern& design, CFrameCommandState& state) {
    state.hasBeads = design.HasBeads();
    state.kind = design.m_kind;
    state.canRotate = design.CanRotate();
    state.validRingMap = design.m_ringCellMap.IsValid();
    state.beadEffect = design.m_beadEffect;
    state.symbolMode = design.m_symbolMode;
    state.symbolColorMode = design.m_symbolColorMode;
    state.contourShown = design.IsContourShown();
    state.starMarkersShown = design.m_storedFlags[0] != 0;
    state.ovalsOffered = design.IsEffectCommandEnabled(ID_VIEW_OVAL_SETTINGS);
}

// The first two ids have fixed effects of their own; the rest of the range goes through
// EffectOfShapeCommand. OwnState compares the result with the design's m_beadEffect to place the
// radio mark.
int BeadEffectOfCommand(UINT id) {
    if (id == kEffectByCodeCommand)
        return 37;
    if (id == kEffectIndividualCommand)
        return 38;
    return id >= kFirstShapeCommand && id <= kLastShapeCommand ? EffectOfShapeCommand(id) : -1;
}

// ID_SYMBOLS_SLANTED and ID_SYMBOLS_BUTTON share mode 1, so both are marked together.
int SymbolModeOfCommand(UINT id) {
    switch (id) {
    case ID_SYMBOLS_SLANTED:
    case ID_SYMBOLS_BUTTON:
        return 1;
    case ID_SYMBOLS_UPRIGHT:
        return 2;
    case ID_SYMBOLS_NONE:
        return 0;
    case ID_SYMBOLS_NO_COLOR:
        return 3;
    default:
        return -1;
    }
}

// The mode is the distance from the first id, so the ids of this group must stay consecutive and
// in mode order: ID_SYMBOLS_ONLY_NO_COLOR gives 0.
int SymbolColorModeOfCommand(UINT id) {
    return id >= ID_SYMBOLS_ONLY_NO_COLOR && id <= ID_SYMBOLS_USER_COLOR
               ? static_cast<int>(id - ID_SYMBOLS_ONLY_NO_COLOR)
               : -1;
}
