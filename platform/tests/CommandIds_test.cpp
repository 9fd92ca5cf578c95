/*
 * Checks how command ids are mapped to wx ids and how a command table finds the handler for an id.
 * CCommandIdMap passes small ids through and lends the others a wx id from a fixed block,
 * remembering the pair for the way back. CCommandTable holds command and update handlers, for one
 * id or for a range. An update handler gets a CCmdUI, which records what was asked of it, and the
 * tests read those records.
 */
#include "platform/CmdUI.h"
#include "platform/CommandIds.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace platform;

namespace {

// The block runs from -5000 to -4993, below zero and so apart from the ids that pass through
// unchanged.
constexpr int kFirst = -5000;
constexpr int kCount = 8;

} // namespace

TEST(CommandIdMap, IdsWxTakesGoDirectOthersComeFromTheBlock) {
    CCommandIdMap map(kFirst, kCount);
    for (const int id : {1, 281, 20000, 32000, 32766})
        EXPECT_EQ(map.ToWx(id), id) << id;

    std::set<int> wxIds;
    for (const int id : {57643, 57644, 59392, 32767, 0xFFFF}) {
        // The first call for an id takes a place in the block. Later calls must return the same
        // one, since FromWx has to lead back to a single command.
        const int wxId = map.ToWx(id);
        EXPECT_GE(wxId, kFirst) << id;
        EXPECT_LT(wxId, kFirst + kCount) << id;
        EXPECT_EQ(map.ToWx(id), wxId) << "the same wx id every time for " << id;
        EXPECT_EQ(map.FromWx(wxId), id);
        wxIds.insert(wxId);
    }
    // Five ids must have received five different wx ids. The boundary lies between 32766, which
    // passes through, and 32767, which needs the block.
    EXPECT_EQ(wxIds.size(), 5u);
    for (const int id : {1, 32000, 32766})
        EXPECT_EQ(map.FromWx(id), id);
}

TEST(CommandIdMap, RefusesWhatStandsForNoCommand) {
    // A block of two, -5000 and -4999, so that it can be used up below. The refused ids in the
    // loop must not take a place in it, or the two real ids would no longer fit.
    CCommandIdMap map(kFirst, 2);
    for (const int id : {0, -1, -57643, 0x10000})
        EXPECT_EQ(map.ToWx(id), 0) << id;
    // wx ids outside both ranges, and block ids not handed out yet.
    for (const int wxId : {0, -1, 32767, 40000, kFirst - 1, kFirst, kFirst + 2})
        EXPECT_EQ(map.FromWx(wxId), 0) << wxId;

    // A used-up block refuses new ids but keeps the ones it gave.
    const int undo = map.ToWx(57643);
    EXPECT_NE(map.ToWx(57644), 0);
    EXPECT_EQ(map.ToWx(59392), 0);
    EXPECT_EQ(map.ToWx(57643), undo);
}

TEST(CommandTable, HandlersSeeTheCommandIdOwnEntriesBeforeRanges) {
    CCommandTable table;
    std::vector<UINT> calls;
    // The two ranges overlap from 20010 to 20024. The numbers added to the id in the other
    // handlers show which one ran.
    table.OnCommandRange(20000, 20024, [&](UINT id) { calls.push_back(id); });
    table.OnCommandRange(20010, 20030, [&](UINT id) { calls.push_back(id + 100000); });
    table.OnCommand(20005, [&](UINT id) { calls.push_back(id + 200000); });
    table.OnCommand(57643, [&](UINT id) { calls.push_back(id); });

    for (const UINT id : {20000u, 20005u, 20024u, 20025u, 57643u})
        EXPECT_TRUE(table.Execute(id)) << id;
    EXPECT_FALSE(table.Execute(19999));
    EXPECT_FALSE(table.Execute(57644));
    // 20005 goes to its own entry though a range covers it. 20024 lies in both ranges and goes to
    // the one registered first, and 20025 lies only in the second. Both ends of a range belong to
    // it.
    EXPECT_EQ(calls, (std::vector<UINT>{20000, 220005, 20024, 120025, 57643}));

    // An empty handler removes the entry.
    table.OnCommand(57643, {});
    EXPECT_FALSE(table.HasCommand(57643));
    EXPECT_TRUE(table.HasCommand(20030));
}

TEST(CommandTable, ASecondHandlerForOneIdIsRefused) {
    CCommandTable table;
    std::vector<UINT> calls;
    table.OnCommand(32136, [&](UINT id) { calls.push_back(id); });
    table.OnUpdate(32136, [](CCmdUI* ui) { ui->Enable(FALSE); });
    EXPECT_THROW(table.OnCommand(32136, [&](UINT) { calls.push_back(0); }), std::logic_error);
    EXPECT_THROW(table.OnUpdate(32136, [](CCmdUI* ui) { ui->Enable(TRUE); }), std::logic_error);
    // The first one stays.
    EXPECT_TRUE(table.Execute(32136));
    EXPECT_EQ(calls, std::vector<UINT>{32136});
    // The update handler kept is the first one, which disables. Had the refused one replaced it,
    // Enabled() would be true.
    CCmdUI ui(32136);
    table.Update(ui);
    EXPECT_EQ(ui.Enabled(), false);
    // Removed first, an entry may be given anew; ranges are not entries of an id.
    table.OnCommand(32136, {});
    table.OnCommand(32136, [&](UINT) { calls.push_back(1); });
    // This range covers 32136 as well and is accepted, but the id's own entry still runs, so calls
    // gains just the 1.
    table.OnCommandRange(32000, 32999, [](UINT) {});
    table.Execute(32136);
    EXPECT_EQ(calls, (std::vector<UINT>{32136, 1}));
}

TEST(CommandTable, UpdateHandlersRecordWhatTheyAsk) {
    CCommandTable table;
    table.OnUpdate(32002, [](CCmdUI* ui) { ui->Enable(FALSE); });
    table.OnUpdate(32046, [](CCmdUI* ui) { ui->SetRadio(TRUE); });
    table.OnUpdate(32060, [](CCmdUI* ui) {
        // SetRadio and SetCheck write the same mark, so the 2 replaces the 1 that SetRadio(TRUE)
        // leaves.
        ui->SetRadio(TRUE);
        ui->SetCheck(2);
    });
    table.OnUpdateRange(32004, 32040, [](CCmdUI* ui) { ui->SetText(std::to_string(ui->m_nID)); });

    CCmdUI save(32002);
    EXPECT_TRUE(table.Update(save));
    EXPECT_EQ(save.Enabled(), false);
    // What a handler did not ask for stays without a value, which differs from an explicit false
    // or an empty text.
    EXPECT_FALSE(save.Check().has_value());
    EXPECT_FALSE(save.Text().has_value());

    CCmdUI radio(32046);
    EXPECT_TRUE(table.Update(radio));
    EXPECT_EQ(radio.Check(), 1);
    EXPECT_FALSE(radio.Enabled().has_value());

    CCmdUI check(32060);
    table.Update(check);
    EXPECT_EQ(check.Check(), 2) << "the last call decides the mark";

    CCmdUI shape(32017);
    table.Update(shape);
    EXPECT_EQ(shape.Text(), "32017");

    CCmdUI none(32003);
    EXPECT_FALSE(table.Update(none));
}

TEST(CommandTable, DoUpdateGreysEntriesWithoutHandlerOnlyWhenAsked) {
    CCommandTable table;
    table.OnCommand(32001, [](UINT) {});
    table.OnUpdate(32002, [](CCmdUI* ui) { ui->SetCheck(); });
    // One id, the flag handed to DoUpdate and the state it should leave. No value means that
    // nobody asked to enable or disable the entry.
    struct Case {
        UINT id;
        BOOL disable;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {32001, TRUE, true},  // a handler and no update handler
        {32003, TRUE, false}, // neither
        {32003, FALSE, std::nullopt},
        {32002, TRUE, std::nullopt}, // the update handler decides
    };
    for (const Case& c : cases) {
        CCmdUI ui(c.id);
        ui.DoUpdate(table, c.disable);
        EXPECT_EQ(ui.Enabled(), c.enabled) << c.id << " " << c.disable;
    }
}
