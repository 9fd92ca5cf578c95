#include "app/FrameCommands.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/ShapeCommands.h"

#include <algorithm>

namespace {

using R = ECmdRule;
constexpr int N = kNoPassword;
constexpr int E = kEditPasswordGate;
constexpr int X = kExportPasswordGate;

std::vector<CFrameCommand> BuildTable() {
    std::vector<CFrameCommand> table = {
        // File and design.
        {32000, R::Idle, N, true},
        {32133, R::Idle, N, false},
        {32084, R::Idle, N, false},
        {32112, R::Idle, N, false},
        {32113, R::Idle, N, false},
        {32068, R::DesignIdle, N, true},
        {32069, R::DesignIdle, N, true},
        // Tools that change the design.
        {32119, R::Idle, N, true},
        {32120, R::Idle, N, false},
        {32128, R::Own, N, false},
        {32073, R::Own, E, true},
        {32130, R::Own, N, true},
        {32140, R::Own, E, true},
        {32145, R::Own, N, false},
        {32146, R::Own, N, false},
        {32075, R::Own, N, true},
        {32071, R::DesignIdle, E, true},
        {32077, R::DesignIdle, E, true},
        {32076, R::DesignIdle, E, true},
        {32118, R::Always, N, true},
        {32079, R::DesignIdle, E, true},
        {32104, R::DesignIdle, E, true},
        // Output.
        {32065, R::Own, X, true},
        {32066, R::DesignIdle, X, true},
        {32081, R::Design, X, true},
        {32083, R::DesignIdle, N, true},
        {32044, R::Own, N, true},
        {32041, R::Design, N, true},
        {32058, R::DesignIdle, N, true},
    };
    // View and display.
    for (UINT id = kFirstShapeCommand; id <= kLastShapeCommand; ++id)
        table.push_back({id, R::Own, N, false});
    const std::vector<CFrameCommand> view = {
        {kEffectByCodeCommand, R::Own, N, false},
        {kEffectIndividualCommand, R::Own, N, false},
        {32063, R::DesignIdle, N, true},
        {32109, R::DesignIdle, N, true},
        {281, R::Always, N, false},
        {32045, R::Own, N, false},
        {32047, R::Own, N, false},
        {32046, R::Own, N, false},
        {32139, R::Own, N, false},
        {32060, R::Own, N, false},
        {32101, R::Own, N, false},
        {32102, R::Own, N, false},
        {32103, R::Own, N, false},
        {32048, R::DesignIdle, N, true},
        {32100, R::Own, N, false},
        {32136, R::Own, N, false},
        {32042, R::Own, N, false},
        {32050, R::Design, N, true},
        {32091, R::Own, N, false},
        {32092, R::Own, N, false},
        {32098, R::Own, N, false},
        {32111, R::Design, N, false},
        {32056, R::Own, N, true},
        {32099, R::Own, N, false},
        {32121, R::Own, N, false},
        // Settings, help and other programs.
        {32080, R::Idle, N, true},
        {32085, R::Own, E, false},
        {32086, R::Always, N, false},
        {32082, R::Always, N, false},
        {32108, R::Always, N, false},
        {32129, R::Always, N, false},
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

bool HasBeads(const CFrameCommandState& s) {
    return s.hasDesign && s.hasBeads;
}

bool IsPolygonKind(int kind) {
    return GetPolygonSidesOfKind(kind) > 0;
}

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

CCmdState OwnState(UINT id, const CFrameCommandState& s) {
    const int kind = s.kind;
    const int effect = BeadEffectOfCommand(id);
    if (effect >= 0)
        return Radio(s.hasDesign, s.hasDesign && effect == s.beadEffect);
    const int symbolMode = SymbolModeOfCommand(id);
    if (symbolMode == 3)
        return Checked(s.hasDesign, s.hasDesign && s.symbolMode == 3);
    if (symbolMode >= 0)
        return Radio(s.hasDesign, s.hasDesign && s.symbolMode == symbolMode);
    const int colorMode = SymbolColorModeOfCommand(id);
    if (colorMode >= 0)
        return Radio(s.hasDesign && s.symbolColorMode != colorMode, s.hasDesign && s.symbolColorMode == colorMode);
    switch (id) {
    case 32073:
        return Enabled(HasBeads(s) && (!IsRoundKind(kind) || s.canRotate));
    case 32130:
        return Enabled(IsDesignIdle(s) &&
                       (IsAnyStarKind(kind) || kind == KIND_PEYOTE_TRIANGLE || kind == KIND_TWISTED_SQUARE));
    case 32140:
        // A pod has nothing the dialog could turn: offered, the command would do nothing.
        return Enabled(HasBeads(s) && (IsAnyStarKind(kind) || (IsPolygonKind(kind) && s.validRingMap)));
    case 32128:
        return Enabled(s.hasDesign && IsIdle(s) && kind == KIND_TWISTED_SQUARE);
    case 32145:
        return Enabled(s.hasDesign && IsAnyStarKind(kind));
    case 32146:
        return Enabled(s.hasDesign && IsAnyStarKind(kind) && s.starSideCopyFits);
    case 32075:
        // Every flat design with beads too: their symmetric dialog is the classic one.
        return Enabled(IsDesignIdle(s) && HasBeads(s) && kind != KIND_3D_BALL);
    case 32065:
        return Enabled(IsDesignIdle(s) && kind != 100);
    case 32044:
        return Enabled(HasBeads(s) && KindHasWordChartRows(kind));
    case 32100:
        return Checked(s.hasDesign, s.hasDesign && s.contourShown);
    case 32136: {
        const bool star = HasBeads(s) && IsStarKind(kind);
        return Checked(star, star && s.starMarkersShown);
    }
    case 32042:
        return Checked(true, s.rulersShown);
    case 32092:
        return Enabled(IsDesignIdle(s) && s.designSheetAvailable && s.ovalsOffered);
    case 32091:
    case 32098:
    case 32085:
        return Enabled(IsDesignIdle(s) && s.designSheetAvailable);
    case 32056:
        return Checked(s.hasDesign, s.navigationOpen);
    case 32099:
        return Checked(true, s.originalOnPane);
    case 32121:
        return Checked(true, s.beadShapePane);
    default:
        return Enabled(false);
    }
}

} // namespace

const std::vector<CFrameCommand>& GetFrameCommands() {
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
    if (command->needsWindow && state.hasWindow && !state.hasWindow(id))
        result.enabled = false;
    return result;
}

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
    state.ovalsOffered = design.IsEffectCommandEnabled(32092);
}

int BeadEffectOfCommand(UINT id) {
    if (id == kEffectByCodeCommand)
        return 37;
    if (id == kEffectIndividualCommand)
        return 38;
    return id >= kFirstShapeCommand && id <= kLastShapeCommand ? EffectOfShapeCommand(id) : -1;
}

int SymbolModeOfCommand(UINT id) {
    switch (id) {
    case 32045:
    case 32047:
        return 1;
    case 32046:
        return 2;
    case 32139:
        return 0;
    case 32060:
        return 3;
    default:
        return -1;
    }
}

int SymbolColorModeOfCommand(UINT id) {
    return id >= 32101 && id <= 32103 ? static_cast<int>(id - 32101) : -1;
}
