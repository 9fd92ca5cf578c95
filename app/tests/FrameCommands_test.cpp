// The frame's update rules as a table over design kinds and frame states.
#include "app/FrameCommands.h"

#include "design/PatternKind.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <set>

namespace {

CFrameCommandState NoDesign() {
    return CFrameCommandState{};
}

// The fields not set here keep their defaults: no valid ring map, no rotation, no star side
// copied, colour mode 0. The expected strings of the rule table rely on these defaults.
CFrameCommandState Design(int kind, bool beads = true) {
    CFrameCommandState s;
    s.hasDesign = true;
    s.hasBeads = beads;
    s.kind = kind;
    return s;
}

// An open tool dialog is what makes a frame busy. It greys the commands that need an idle frame
// and leaves the others as they are.
CFrameCommandState Busy(int kind) {
    CFrameCommandState s = Design(kind);
    s.toolDialogOpen = true;
    return s;
}

// Kinds that stand for the star and the double star. The rules tell the two apart: the star
// markers command, for example, is enabled for the first only.
constexpr int kStar = 40;
constexpr int kDoubleStar = 110;

// Enabled states, one letter per state of the columns below: none, loom, busy loom, 21, 22, 32, 61, 62, 100,
// star, double star.
struct RuleCase {
    UINT id;
    // One character for each entry of Columns(), in the same order, '1' meaning enabled. The table
    // test reads enabled[i] for every column, so the string must be as long as that list, now 11
    // characters.
    const char* enabled;
};

// The order here gives the digits of each RuleCase their meaning. A state added, removed or moved
// means changing every string of the table as well.
std::vector<CFrameCommandState> Columns() {
    return {NoDesign(), Design(KIND_LOOM), Busy(KIND_LOOM), Design(21),    Design(22),         Design(32),
            Design(61), Design(62),        Design(100),     Design(kStar), Design(kDoubleStar)};
}

TEST(FrameCommands, EnabledStatesByDesignKindAndFrameState) {
    // To read a row, take "11011111111": only index 2 is '0', so the command is refused for the
    // busy loom and works without a design. In "01011111111" index 0 is '0' too, so a design is
    // also required. A row such as "01111111111" needs a design but ignores an open tool dialog.
    const RuleCase cases[] = {
        {ID_FILE_NEW, "11011111111"}, // idle
        {ID_FILE_CLEAR, "11011111111"},
        {ID_IMPORT_GLASSWRIGHT, "11011111111"},
        {ID_DESIGN_PROPERTIES, "01011111111"}, // design-idle
        {ID_DESIGN_PROTECTION, "01011111111"},
        {ID_BALL_3D, "11011111111"},
        {ID_TRIANGLE_HEXAGON, "11011111111"},
        {ID_CURVED_SQUARE, "00001000000"}, // the twisted square only
        {ID_REPEAT_DESIGN, "01100000100"}, // not round, or round and can rotate (none of these can)
        {ID_ADD_REMOVE_ROWS, "00011000011"},
        {ID_REFLECT_ROTATE, "00000000011"}, // stars and double stars; polygons need a valid ring map
        {ID_COPY_STAR_SIDE, "00000000011"},
        {ID_PASTE_STAR_SIDE, "00000000000"},   // nothing copied
        {ID_SYMMETRIC_DRAWING, "01011011111"}, // every kind with beads but the ball
        {ID_REPLACE_COLOR, "01011111111"},
        {ID_PICTURE_COLORS, "11111111111"},
        {ID_EXPORT_PDF, "01011111011"}, // not for kind 100
        {ID_EXPORT_PICTURE, "01011111111"},
        {ID_EXPORT_CLIPBOARD, "01111111111"},
        {ID_WORD_CHART, "01111011111"}, // kinds with word-chart rows
        {ID_SHAPE_BALL, "01111111111"},
        {ID_SHAPE_INDIVIDUAL, "01111111111"},
        {281, "11111111111"},
        {ID_SYMBOLS_SLANTED, "01111111111"},
        {ID_SYMBOLS_ONLY_NO_COLOR, "00000000000"}, // colour mode 0 is set
        {ID_SYMBOLS_REVERSE_COLOR, "01111111111"},
        {ID_VIEW_BEAD_OUTLINE, "01111111111"},
        {ID_VIEW_STAR_MARKERS, "00000000010"}, // stars only
        {ID_VIEW_BEAD_RULERS, "11111111111"},
        {ID_DESIGN_SETTINGS, "00000000000"}, // the design sheet is absent
        {ID_PALETTE_EDITOR, "11111111111"},
        {ID_HELP_DESCRIPTION, "11111111111"},
        {ID_APP_PREFERENCES, "11011111111"},
    };
    const std::vector<CFrameCommandState> columns = Columns();
    for (const RuleCase& c : cases) {
        for (size_t i = 0; i < columns.size(); ++i) {
            CFrameCommandState state = columns[i];
            // The message gives the command id and the column's index, which together point to one
            // digit of the table.
            EXPECT_EQ(GetCommandState(c.id, state).enabled, c.enabled[i] == '1') << c.id << " column " << i;
        }
    }
}

TEST(FrameCommands, ChecksAndRadioMarksFollowTheDesign) {
    CFrameCommandState s = Design(KIND_LOOM);
    // Effect 12 belongs to the flat square, not to the command at ID_SHAPE_BALL + 12, because the
    // square commands stand in swapped order. The cases below therefore expect the first checked
    // and the second not.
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
        {ID_SHAPE_FLAT_SQUARE, 1, true},     {ID_SHAPE_SQUARE, 0, true},          {ID_SHAPE_BALL + 12, 0, true},
        {ID_SYMBOLS_SLANTED, 0, true},       {ID_SYMBOLS_BUTTON, 0, true},        {ID_SYMBOLS_NO_COLOR, 1, false},
        {ID_SYMBOLS_ONLY_NO_COLOR, 0, true}, {ID_SYMBOLS_REVERSE_COLOR, 1, true}, {ID_VIEW_BEAD_OUTLINE, 1, false},
        {ID_VIEW_BEAD_RULERS, 1, false},     {ID_ORIGINAL_ON_PANE, 0, false},     {ID_VIEW_SHAPE_PANE, 0, false},
    };
    for (const Case& c : cases) {
        const CCmdState state = GetCommandState(c.id, s);
        // A check of 0 still counts as a value: the item is one that can be checked and is off at
        // present. The assertion also has to come before the dereference, since reading an empty
        // optional is undefined.
        ASSERT_TRUE(state.check.has_value()) << c.id;
        EXPECT_EQ(*state.check, c.check) << c.id;
        EXPECT_EQ(state.radio, c.radio) << c.id;
    }
    // The current colour mode is greyed, the others offered.
    EXPECT_FALSE(GetCommandState(ID_SYMBOLS_REVERSE_COLOR, s).enabled);
    // With colour mode 1 only the reverse colour command is the current one, so the user colour
    // stays available. In the table above mode 0 greys ID_SYMBOLS_ONLY_NO_COLOR by the same rule.
    EXPECT_TRUE(GetCommandState(ID_SYMBOLS_USER_COLOR, s).enabled);
}

TEST(FrameCommands, ShapeCommandsSwapTheSquareAndRhombusPairs) {
    // Within each pair the flat shape has the higher effect: 12 against 11 for the squares, 14
    // against 13 for the rhombuses. Commands that set no shape give -1, because 0 is already the
    // ball's effect.
    const std::pair<UINT, int> cases[] = {{ID_SHAPE_BALL, 0},           {ID_SHAPE_CYLINDER_VERTICAL, 10},
                                          {ID_SHAPE_FLAT_SQUARE, 12},   {ID_SHAPE_SQUARE, 11},
                                          {ID_SHAPE_FLAT_RHOMB, 14},    {ID_SHAPE_RHOMB, 13},
                                          {ID_SHAPE_TRIANGLE_LEFT, 15}, {ID_SHAPE_LAST, 36},
                                          {ID_SHAPE_BY_COLOR_CODE, 37}, {ID_SHAPE_INDIVIDUAL, 38},
                                          {ID_DESIGN_WINDOW, -1},       {ID_FILE_SAVE_AS, -1}};
    for (const auto& [id, effect] : cases)
        EXPECT_EQ(BeadEffectOfCommand(id), effect) << id;
}

TEST(FrameCommands, StarSidesPasteOnlyWhenTheCopyFits) {
    CFrameCommandState s = Design(kStar);
    s.starSideCopyFits = true;
    EXPECT_TRUE(GetCommandState(ID_PASTE_STAR_SIDE, s).enabled);
    s.starSideCopyFits = false;
    EXPECT_FALSE(GetCommandState(ID_PASTE_STAR_SIDE, s).enabled);
    // The fitting copy alone is not enough. On a loom design the command stays grey although the
    // flag is set, so the kind of the design is tested as well.
    s = Design(KIND_LOOM);
    s.starSideCopyFits = true;
    EXPECT_FALSE(GetCommandState(ID_PASTE_STAR_SIDE, s).enabled);
}

TEST(FrameCommands, PolygonsRotateWithAValidRingMapAndRoundRepeatsNeedRotation) {
    // Kind 23 is both a polygon and round, so one state serves both rules. Each flag is raised in
    // turn: the ring map enables reflecting and rotating but leaves the repeat command grey until
    // canRotate is set too.
    CFrameCommandState s = Design(23);
    EXPECT_FALSE(GetCommandState(ID_REFLECT_ROTATE, s).enabled);
    s.validRingMap = true;
    EXPECT_TRUE(GetCommandState(ID_REFLECT_ROTATE, s).enabled);
    EXPECT_FALSE(GetCommandState(ID_REPEAT_DESIGN, s).enabled);
    s.canRotate = true;
    EXPECT_TRUE(GetCommandState(ID_REPEAT_DESIGN, s).enabled);
}

TEST(FrameCommands, AbsentWindowsGreyTheirCommandsOnly) {
    CFrameCommandState s = Design(KIND_LOOM);
    // The callback denies a single id, so the second expectation shows that a missing window greys
    // its own command and not the neighbouring one.
    s.hasWindow = [](UINT id) { return id != ID_DESIGN_PROPERTIES; };
    EXPECT_FALSE(GetCommandState(ID_DESIGN_PROPERTIES, s).enabled);
    EXPECT_TRUE(GetCommandState(ID_DESIGN_PROTECTION, s).enabled);
    // Commands the frame carries out itself do not ask.
    s.hasWindow = [](UINT) { return false; };
    // With every window denied these two must still be enabled, which proves that their rules
    // never consult hasWindow.
    EXPECT_TRUE(GetCommandState(ID_VIEW_BEAD_OUTLINE, s).enabled);
    EXPECT_TRUE(GetCommandState(ID_PALETTE_EDITOR, s).enabled);
}

TEST(FrameCommands, PasswordGates) {
    // The whole sets are compared, not single commands, so a command that gains a password gate
    // fails the test just as one that loses it does. The order of the command table does not
    // matter.
    std::set<UINT> edit, exportGate;
    for (const CFrameCommand& c : GetFrameCommands()) {
        if (c.password == kEditPasswordGate)
            edit.insert(c.id);
        if (c.password == kExportPasswordGate)
            exportGate.insert(c.id);
    }
    EXPECT_EQ(edit, (std::set<UINT>{ID_REPEAT_DESIGN, ID_REFLECT_ROTATE, ID_REPLACE_COLOR, ID_REPLACE_PALETTE,
                                    ID_MATCH_COLORS, ID_PACKAGE_VOLUME_PRICE, ID_DESIGN_COLORS, ID_DESIGN_SETTINGS}));
    EXPECT_EQ(exportGate, (std::set<UINT>{ID_EXPORT_PDF, ID_EXPORT_PICTURE, ID_EXPORT_CLIPBOARD}));
}

TEST(FrameCommands, EveryIdOnce) {
    std::set<UINT> ids;
    // The second member of insert's result is false when the id is already in the set, so a
    // duplicate is reported with its number.
    for (const CFrameCommand& c : GetFrameCommands())
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    // An id outside the table gives a null entry, and its state is disabled even with an idle
    // design open.
    EXPECT_EQ(FindFrameCommand(12345), nullptr);
    EXPECT_FALSE(GetCommandState(12345, Design(KIND_LOOM)).enabled);
}

} // namespace
