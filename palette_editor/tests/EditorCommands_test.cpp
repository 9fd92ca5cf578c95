/*
 * Checks the editor's command table and the rules that switch commands on and off. RuleOf finds a
 * command's rule, and IsEnabled evaluates it against a CEditorState filled in by hand, so no
 * window is needed.
 */
#include "palette_editor/EditorCommands.h"
#include "resources/ids/QZ_RU.h"

#include <gtest/gtest.h>

#include <set>

using namespace tintarium;

namespace {
// The rule the frame binds for the command: its row of the table, or none (always on) without one.
EEnable RuleOf(UINT id) {
    for (const CEditorCommand& c : GetEditorCommands())
        if (c.id == id)
            return c.rule;
    // A mistyped id also ends here, so it would slip through the EXPECT_TRUE loops below.
    return EEnable::Always;
}
} // namespace

TEST(EditorCommands, EveryCommandOnceAndTheirRules) {
    // A repeated id would hide its later row, because RuleOf stops at the first match.
    std::set<UINT> ids;
    for (const CEditorCommand& c : GetEditorCommands())
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;

    // Colours, rows and a selection are present, so the refusals below cannot come from an empty
    // list.
    CEditorState handedOver;
    handedOver.handOver = true;
    handedOver.colorCount = handedOver.rowCount = 3;
    handedOver.rowSelected = true;
    for (UINT id : {22777u, 22772u, 22778u, 22779u, 22799u})
        EXPECT_FALSE(IsEnabled(RuleOf(id), handedOver)) << id;
    for (UINT id : {22803u, 22802u, 22797u, 22804u, 22776u, 22791u})
        EXPECT_TRUE(IsEnabled(RuleOf(id), handedOver)) << id;
    // A copy differing only in the two open windows, so any changed answer is due to them.
    CEditorState windowsOpen = handedOver;
    windowsOpen.findOpen = windowsOpen.groupOpen = true;
    for (UINT id : {22803u, 22802u, 22797u, 22804u})
        EXPECT_FALSE(IsEnabled(RuleOf(id), windowsOpen)) << id;
    for (UINT id : {22776u, 22791u})
        EXPECT_TRUE(IsEnabled(RuleOf(id), windowsOpen)) << id;
    EXPECT_TRUE(IsEnabled(RuleOf(ID_EDIT_COLOR), handedOver));
    EXPECT_FALSE(IsEnabled(RuleOf(ID_COPY_COLOR_TO_INSTANCE), handedOver));
    handedOver.otherInstance = true;
    EXPECT_TRUE(IsEnabled(RuleOf(ID_COPY_COLOR_TO_INSTANCE), handedOver));

    const CEditorState empty;
    for (UINT id : {22773u, 22775u, 22792u, 22805u, 22788u, 57643u, 57644u, 22791u, 22797u, 22802u, 22804u})
        EXPECT_FALSE(IsEnabled(RuleOf(id), empty)) << id;
    for (UINT id : {22774u, 22795u, 22789u, 57664u, 30100u, 22803u, 22776u})
        EXPECT_TRUE(IsEnabled(RuleOf(id), empty)) << id;
    CEditorState rowsWithoutMarks;
    // Rows alone do not enable clearing marks; the mark column must be shown too.
    rowsWithoutMarks.rowCount = 2;
    EXPECT_FALSE(IsEnabled(RuleOf(ID_CLEAR_MARKS), rowsWithoutMarks));
    rowsWithoutMarks.markColumnShown = true;
    EXPECT_TRUE(IsEnabled(RuleOf(ID_CLEAR_MARKS), rowsWithoutMarks));
}
