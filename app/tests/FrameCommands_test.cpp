// The frame's update rules as a table over design kinds and frame states.
#include "app/FrameCommands.h"

#include "design/PatternKind.h"

#include <gtest/gtest.h>

#include <set>

namespace {

CFrameCommandState NoDesign() {
    return CFrameCommandState{};
}

CFrameCommandState Design(int kind, bool beads = true) {
    CFrameCommandState s;
    s.hasDesign = true;
    s.hasBeads = beads;
    s.kind = kind;
    return s;
}

CFrameCommandState Busy(int kind) {
    CFrameCommandState s = Design(kind);
    s.toolDialogOpen = true;
    return s;
}

constexpr int kStar = 40;
constexpr int kDoubleStar = 110;

// Enabled states, one letter per state of the columns below: none, loom, busy loom, 21, 22, 32, 61, 62, 100,
// star, double star.
struct RuleCase {
    UINT id;
    const char* enabled;
};

std::vector<CFrameCommandState> Columns() {
    return {NoDesign(), Design(KIND_LOOM), Busy(KIND_LOOM), Design(21),    Design(22),         Design(32),
            Design(61), Design(62),        Design(100),     Design(kStar), Design(kDoubleStar)};
}

TEST(FrameCommands, EnabledStatesByDesignKindAndFrameState) {
    const RuleCase cases[] = {
        {32000, "11011111111"},                                                 // idle
        {32133, "11011111111"}, {32084, "11011111111"}, {32068, "01011111111"}, // design-idle
        {32069, "01011111111"}, {32119, "11011111111"}, {32120, "11011111111"},
        {32128, "00001000000"}, // the twisted square only
        {32073, "01100000100"},                         // not round, or round and can rotate (none of these can)
        {32130, "00011000011"}, {32140, "00000000011"}, // stars and double stars; polygons need a valid ring map
        {32145, "00000000011"}, {32146, "00000000000"}, // nothing copied
        {32075, "01011011111"},                         // every kind with beads but the ball
        {32071, "01011111111"}, {32118, "11111111111"}, {32065, "01011111011"}, // not for kind 100
        {32066, "01011111111"}, {32081, "01111111111"}, {32044, "01111011111"}, // kinds with word-chart rows
        {32004, "01111111111"}, {32062, "01111111111"}, {281, "11111111111"},
        {32045, "01111111111"}, {32101, "00000000000"},                         // colour mode 0 is set
        {32102, "01111111111"}, {32100, "01111111111"}, {32136, "00000000010"}, // stars only
        {32042, "11111111111"}, {32085, "00000000000"},                         // the design sheet is absent
        {32086, "11111111111"}, {32082, "11111111111"}, {32080, "11011111111"},
    };
    const std::vector<CFrameCommandState> columns = Columns();
    for (const RuleCase& c : cases) {
        for (size_t i = 0; i < columns.size(); ++i) {
            CFrameCommandState state = columns[i];
            EXPECT_EQ(GetCommandState(c.id, state).enabled, c.enabled[i] == '1') << c.id << " column " << i;
        }
    }
}

TEST(FrameCommands, ChecksAndRadioMarksFollowTheDesign) {
    CFrameCommandState s = Design(KIND_LOOM);
    s.beadEffect = 12;
    s.symbolMode = 3;
    s.symbolColorMode = 1;
    s.contourShown = true;
    s.rulersShown = true;
    struct Case {
        UINT id;
        int check;
        bool radio;
    } cases[] = {
        {32015, 1, true},  {32016, 0, true},  {32004 + 12, 0, true}, {32045, 0, true},
        {32047, 0, true},  {32060, 1, false}, {32101, 0, true},      {32102, 1, true},
        {32100, 1, false}, {32042, 1, false}, {32099, 0, false},     {32121, 0, false},
    };
    for (const Case& c : cases) {
        const CCmdState state = GetCommandState(c.id, s);
        ASSERT_TRUE(state.check.has_value()) << c.id;
        EXPECT_EQ(*state.check, c.check) << c.id;
        EXPECT_EQ(state.radio, c.radio) << c.id;
    }
    // The current colour mode is greyed, the others offered.
    EXPECT_FALSE(GetCommandState(32102, s).enabled);
    EXPECT_TRUE(GetCommandState(32103, s).enabled);
}

TEST(FrameCommands, ShapeCommandsSwapTheSquareAndRhombusPairs) {
    const std::pair<UINT, int> cases[] = {{32004, 0},  {32014, 10}, {32015, 12}, {32016, 11}, {32017, 14}, {32018, 13},
                                          {32019, 15}, {32040, 36}, {32061, 37}, {32062, 38}, {32041, -1}, {32003, -1}};
    for (const auto& [id, effect] : cases)
        EXPECT_EQ(BeadEffectOfCommand(id), effect) << id;
}

TEST(FrameCommands, StarSidesPasteOnlyWhenTheCopyFits) {
    CFrameCommandState s = Design(kStar);
    s.starSideCopyFits = true;
    EXPECT_TRUE(GetCommandState(32146, s).enabled);
    s.starSideCopyFits = false;
    EXPECT_FALSE(GetCommandState(32146, s).enabled);
    s = Design(KIND_LOOM);
    s.starSideCopyFits = true;
    EXPECT_FALSE(GetCommandState(32146, s).enabled);
}

TEST(FrameCommands, PolygonsRotateWithAValidRingMapAndRoundRepeatsNeedRotation) {
    CFrameCommandState s = Design(23);
    EXPECT_FALSE(GetCommandState(32140, s).enabled);
    s.validRingMap = true;
    EXPECT_TRUE(GetCommandState(32140, s).enabled);
    EXPECT_FALSE(GetCommandState(32073, s).enabled);
    s.canRotate = true;
    EXPECT_TRUE(GetCommandState(32073, s).enabled);
}

TEST(FrameCommands, AbsentWindowsGreyTheirCommandsOnly) {
    CFrameCommandState s = Design(KIND_LOOM);
    s.hasWindow = [](UINT id) { return id != 32068; };
    EXPECT_FALSE(GetCommandState(32068, s).enabled);
    EXPECT_TRUE(GetCommandState(32069, s).enabled);
    // Commands the frame carries out itself do not ask.
    s.hasWindow = [](UINT) { return false; };
    EXPECT_TRUE(GetCommandState(32100, s).enabled);
    EXPECT_TRUE(GetCommandState(32086, s).enabled);
}

TEST(FrameCommands, PasswordGates) {
    std::set<UINT> edit, exportGate;
    for (const CFrameCommand& c : GetFrameCommands()) {
        if (c.password == kEditPasswordGate)
            edit.insert(c.id);
        if (c.password == kExportPasswordGate)
            exportGate.insert(c.id);
    }
    EXPECT_EQ(edit, (std::set<UINT>{32073, 32140, 32071, 32077, 32076, 32079, 32104, 32085}));
    EXPECT_EQ(exportGate, (std::set<UINT>{32065, 32066, 32081}));
}

TEST(FrameCommands, EveryIdOnce) {
    std::set<UINT> ids;
    for (const CFrameCommand& c : GetFrameCommands())
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    EXPECT_EQ(FindFrameCommand(12345), nullptr);
    EXPECT_FALSE(GetCommandState(12345, Design(KIND_LOOM)).enabled);
}

} // namespace
