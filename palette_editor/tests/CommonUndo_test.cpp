/*
 * Runs the undo store against a small palette holder and compares the state after each undo and
 * redo, then looks at the folders the instances keep on disk. A step takes three moves in fixed
 * order: BeginStep records the palette, CommitStep makes the record a step, and only then does the
 * palette change. The fixture points the user data folder at a place of the test's own, so the
 * store must be constructed after SetUp.
 */
#include "palette_editor/CommonUndo.h"

#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/tests/TestSupport.h"

#include <filesystem>
#include <optional>
#include <set>

using namespace editor_test;
using tintarium::CCommonUndo;

namespace {

// A palette whose colours name its state.
class CUndoTarget : public tintarium::IUndoTarget {
public:
    // A null result plays the part of a palette that cannot be handed over whole.
    const ::CColorSet* CollectPaletteForUndo() override { return broken ? nullptr : &m_palette; }
    void RestoreFromUndo(const ::CColorSet& palette) override { m_palette = palette; }
    void Change(const char* code) { m_palette.AddColor(Color(1, 2, 3, code)); }
    CString State() const {
        CString s;
        for (const CPaletteColor& c : m_palette.m_colors)
            s += c.m_mfgCode;
        return s;
    }
    ::CColorSet m_palette;
    bool broken = false;
};

} // namespace

// The undo store as the editor makes it: in the undo folder below a user data folder of the test's own.
class CommonUndo : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Set before GetUserFolder is asked, so that the undo folder is looked up below the test's
        // folder.
        m_data.emplace("XDG_DATA_HOME", m_folder.c_str());
        CString base;
        ASSERT_TRUE(platform::GetUserFolder(platform::kUndoFolder, base));
        m_base = platform::ToOsPath(base);
    }
    void TearDown() override {
        // The override ends before the base class tears down, the reverse of the order in SetUp.
        m_data.reset();
        EditorTest::TearDown();
    }
    // The instances' own folders in the undo folder.
    std::set<std::filesystem::path> OwnFolders() const {
        std::set<std::filesystem::path> folders;
        for (const auto& entry : std::filesystem::directory_iterator(m_base))
            if (entry.is_directory())
                folders.insert(entry.path());
        return folders;
    }

    // Optional because its value needs m_folder, which the fixture reads only after the base
    // SetUp, and because TearDown ends it ahead of the other members.
    std::optional<platform::testing::ScopedEnv> m_data;
    std::filesystem::path m_base;
};

TEST_F(CommonUndo, UndoAndRedoWalkTheGrowingList) {
    CCommonUndo undo;
    CUndoTarget view;
    EXPECT_FALSE(undo.CanUndo());
    for (const char* change : {"1", "2"}) {
        undo.BeginStep(view);
        undo.CommitStep(true);
        view.Change(change);
    }
    ASSERT_EQ(view.State(), "12");
    // The results fit a list to which each undo adds the state it leaves. The steps recorded ""
    // and "1"; the two undos add "12" and "1". From "" the redos then walk on through "1", "12"
    // and "1", so the third one shows "1" again and reaches the end of the list.
    const struct {
        bool undo;
        const char* state;
    } steps[] = {{true, "1"}, {true, ""}, {false, "1"}, {false, "12"}, {false, "1"}};
    for (const auto& step : steps) {
        if (step.undo) {
            ASSERT_TRUE(undo.CanUndo());
            undo.Undo(view);
        } else {
            ASSERT_TRUE(undo.CanRedo());
            undo.Redo(view);
        }
        EXPECT_EQ(view.State(), step.state);
    }
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(CommonUndo, ACancelledEditLeavesOnlyAPendingSnapshot) {
    CCommonUndo undo;
    CUndoTarget view;
    undo.BeginStep(view);
    EXPECT_FALSE(undo.CanUndo());
    // The snapshot left by the first BeginStep was not committed. Beginning again must not turn it
    // into a step of its own, as the single undo at the end shows.
    undo.BeginStep(view);
    undo.CommitStep(true);
    EXPECT_TRUE(undo.CanUndo());
    undo.CommitStep(true); // nothing pending
    // A palette the list cannot give back whole makes no step.
    view.broken = true;
    undo.BeginStep(view);
    undo.CommitStep(true);
    view.broken = false;
    // One step in all: one undo takes the palette back to where it began, and no second is offered.
    view.Change("x");
    ASSERT_TRUE(undo.Undo(view));
    EXPECT_EQ(view.State(), "");
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(CommonUndo, TwoInstancesKeepTheirHistories) {
    auto first = std::make_unique<CCommonUndo>();
    // The constructor alone makes the folder, before a step is recorded, so the second instance
    // can be told apart by the folder that is added.
    const std::set<std::filesystem::path> firstOnly = OwnFolders();
    ASSERT_EQ(firstOnly.size(), 1u);
    const std::filesystem::path firstFolder = *firstOnly.begin();
    CUndoTarget a;
    a.Change("a");
    first->BeginStep(a);
    first->CommitStep(true);
    a.Change("b");

    CCommonUndo second;
    std::set<std::filesystem::path> both = OwnFolders();
    ASSERT_EQ(both.size(), 2u);
    both.erase(firstFolder);
    ASSERT_EQ(both.size(), 1u);
    const std::filesystem::path secondFolder = *both.begin();
    // Undoing after the second instance has started shows that its start-up clearing left the
    // snapshots of the first one in place.
    first->Undo(a);
    EXPECT_EQ(a.State(), "a");

    // A closed instance takes its folder along; the other's stays.
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    EXPECT_TRUE(std::filesystem::exists(secondFolder));
}

TEST_F(CommonUndo, StartUpClearsWhatNoRunningInstanceHolds) {
    // A folder and a loose file are put there before the constructor runs, since it is the
    // constructor that clears the undo folder.
    std::filesystem::create_directories(m_base / "stale");
    std::ofstream(m_base / "stale" / "x.und", std::ios::binary) << "x";
    std::ofstream(m_base / "loose.und", std::ios::binary) << "x";
    CCommonUndo undo;
    EXPECT_FALSE(std::filesystem::exists(m_base / "stale"));
    EXPECT_FALSE(std::filesystem::exists(m_base / "loose.und"));
}

TEST_F(CommonUndo, SnapshotsCheckTheirLength) {
    CUndoTarget view;
    view.Change("a");
    ASSERT_TRUE(CCommonUndo::WriteSnapshot(Path("s.und"), view.m_palette));
    ::CColorSet read;
    ASSERT_TRUE(CCommonUndo::ReadSnapshot(Path("s.und"), read));
    EXPECT_EQ(read.GetColorCount(), 1);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(platform::ReadFileBytes(Path("s.und"), bytes));
    // Cutting the last byte alone must be enough for the file to be refused.
    bytes.resize(bytes.size() - 1);
    ASSERT_TRUE(platform::WriteFileBytes(Path("short.und"), bytes.data(), bytes.size()));
    EXPECT_FALSE(CCommonUndo::ReadSnapshot(Path("short.und"), read));
}
