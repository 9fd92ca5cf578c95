// Stitchora_Setup and UnInstall started, as their user starts them, on a home that holds what a user's machine may
// hold: a journal of a stopped installation that was damaged, files beside the installed ones that only look like
// the set-up's own.
#include "programs/tests/StartedSetup.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace started;

class SetupOddFiles : public StartedSetupTest {
protected:
    // The journals set aside beside the journal's place, by their names.
    std::vector<fs::path> SetAsideJournals() const {
        std::vector<fs::path> found;
        if (fs::exists(m_journal.parent_path()))
            for (const auto& entry : fs::directory_iterator(m_journal.parent_path()))
                if (entry.path().filename().string().rfind("setup-journal.damaged-", 0) == 0)
                    found.push_back(entry.path());
        return found;
    }
};

// What a damaged journal may hold, or what may stand in its place.
struct DamagedJournal {
    const char* what;
    std::string text;  // the journal's bytes
    bool fifo = false; // a FIFO where the journal belongs instead
};

const DamagedJournal kDamagedJournals[] = {
    {"a value's bytes that are not hex", "new\t/nowhere/x\nvalue\tSoftware\\Other\tName\t1\t3\tzz\n"},
    {"a value's type that is no number", "value\tSoftware\\Other\tName\t1\tthree\t00\n"},
    {"a line of no kind the set-up writes", "new\t/nowhere/x\nkept\n"},
    {"a FIFO in the journal's place", "", true},
};

void PutJournal(const fs::path& journal, const DamagedJournal& damage) {
    fs::create_directories(journal.parent_path());
    if (damage.fifo)
        ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
    else
        std::ofstream(journal, std::ios::binary) << damage.text;
}

// The journal a damaged one set aside: what it was, bytes or FIFO.
void ExpectSetAside(const std::vector<fs::path>& aside, const DamagedJournal& damage) {
    ASSERT_EQ(aside.size(), 1u) << "the damaged journal was not set aside once";
    if (damage.fifo)
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside[0])));
    else
        EXPECT_EQ(ReadAll(aside[0]), damage.text);
}

// Setup started on a damaged journal says so, sets the journal aside as it found it, and goes on to its wizard;
// the next start finds nothing more to say.
TEST_F(SetupOddFiles, SetupSetsADamagedJournalAsideTellsItAndGoesOn) {
    for (const DamagedJournal& damage : kDamagedJournals) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(m_config);
        PutJournal(m_journal, damage);
        {
            CProgram setup(STITCHORA_BIN_DIR "/Stitchora_Setup", HomeEnv());
            // Before its first page the set-up tells what it found.
            ASSERT_TRUE(WaitForBox(setup)) << "no message (the set-up ended with " << setup.Wait().value_or(-1) << ")";
            EXPECT_FALSE(Shows(setup, kWelcome));
            ASSERT_TRUE(AnswerBox(setup));
            EXPECT_TRUE(WaitForTitle(setup, kWelcome)) << "the wizard did not open";
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_journal)));
        ExpectSetAside(SetAsideJournals(), damage);
        CProgram again(STITCHORA_BIN_DIR "/Stitchora_Setup", HomeEnv());
        EXPECT_TRUE(WaitForTitle(again, kWelcome));
        EXPECT_FALSE(Shows(again, ""));
    }
}

// UnInstall finding a damaged journal says so, sets it aside and removes the installation.
TEST_F(SetupOddFiles, UnInstallSetsADamagedJournalAsideAndRemovesTheInstallation) {
    // A journal whose lines do not read, and something else in its place.
    for (const DamagedJournal& damage : {kDamagedJournals[0], kDamagedJournals[3]}) {
        SCOPED_TRACE(damage.what);
        InstallWithSetup();
        ASSERT_FALSE(HasFatalFailure());
        PutJournal(m_journal, damage);
        // The damaged journal's message, then the end's.
        EXPECT_EQ(RunUninstall(HomeEnv()), 2);
        EXPECT_FALSE(fs::exists(m_inst));
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_journal)));
        ExpectSetAside(SetAsideJournals(), damage);
        fs::remove_all(m_config);
    }
}

// Files the user keeps beside the installed ones whose names only look like what the set-up makes for a while (an
// older form of a temporary, a second name of a replaced file) are the user's: a re-install and UnInstall leave
// them as they are.
TEST_F(SetupOddFiles, FilesThatOnlyLookLikeTheSetupsOwnStay) {
    InstallWithSetup();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<fs::path> mine = {
        m_inst / ".Stitchora.0badcafe.tmp",
        m_inst / "Palettes/Bead/.Delica.bpl.12345678.tmp",
        m_inst / ".Tintarium.setup-old",
        m_inst / "Design/Samples/.Снежинки.wvd.setup-old2",
    };
    for (const fs::path& file : mine)
        std::ofstream(file, std::ios::binary) << "the user's " << file.filename().string();
    const auto expectKept = [&](const char* after) {
        for (const fs::path& file : mine)
            EXPECT_EQ(ReadAll(file), "the user's " + file.filename().string()) << file << " after " << after;
    };
    InstallWithSetup();
    ASSERT_FALSE(HasFatalFailure());
    expectKept("a re-install");
    // UnInstall names the folders it leaves for the user's files in them, says it is done, and leaves them.
    EXPECT_EQ(RunUninstall(HomeEnv()), 2);
    expectKept("UnInstall");
    EXPECT_FALSE(fs::exists(m_inst / "Stitchora"));
    EXPECT_FALSE(fs::exists(m_inst / "Palettes/Bead/Delica.bpl"));
}

// A palette and a design the user changed after installing are kept by a re-install: it asks about them after the
// folder's question, and its default answer keeps them. The files the user left alone are installed anew.
TEST_F(SetupOddFiles, AReinstallKeepsThePaletteAndDesignTheUserChanged) {
    InstallWithSetup();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path palette = m_inst / "Palettes/Bead/Delica.bpl";
    const fs::path design = m_inst / "Design/Samples/Снежинки.wvd";
    const fs::path untouched = m_inst / "Palettes/Bead/Miyuki Delica 11.bpl";
    const std::string shipped = ReadAll(untouched);
    ASSERT_FALSE(shipped.empty());
    for (const fs::path& file : {palette, design})
        std::ofstream(file, std::ios::binary | std::ios::app) << "the user's change";
    const std::string myPalette = ReadAll(palette), myDesign = ReadAll(design);
    fs::remove(untouched);
    InstallWithSetup(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ReadAll(palette), myPalette);
    EXPECT_EQ(ReadAll(design), myDesign);
    EXPECT_EQ(ReadAll(untouched), shipped);
}

// The palette editor's undo folder left by an editor that did not end as it should (killed) is the program's:
// UnInstall takes it with the rest and leaves none of it among the user's files.
TEST_F(SetupOddFiles, UnInstallTakesTheEditorsLeftUndoFolder) {
    InstallWithSetup();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path undo = m_root / "home/.local/share/Stitchora/UndoQZ";
    {
        CProgram tintarium((m_inst / "Tintarium").string(), HomeEnv());
        ASSERT_TRUE(WaitForTitle(tintarium, kTintariumTitle)) << "Tintarium showed no window";
        tintarium.Kill();
    }
    std::vector<fs::path> locks;
    for (const auto& entry : fs::recursive_directory_iterator(undo))
        if (entry.path().filename() == ".lock")
            locks.push_back(entry.path());
    ASSERT_FALSE(locks.empty()) << "the editor left no undo folder";
    EXPECT_EQ(RunUninstall(HomeEnv()), 1);
    EXPECT_FALSE(fs::exists(m_root / "home/.local/share/Stitchora"));
}

// A Setup whose files cannot all be written (a file size limit below the programs' size, as `ulimit -f 2000` gives)
// says in its finish page's title, as on the page, that the installation was not made: while it installs and after,
// the title never calls it finished.
TEST_F(SetupOddFiles, AFailedInstallsTitleDoesNotSayItFinished) {
    CProgram setup(STITCHORA_BIN_DIR "/Stitchora_Setup", HomeEnv());
    ASSERT_GT(setup.Pid(), 0);
    const rlimit limit{2000 * 1024, 2000 * 1024};
    ASSERT_EQ(prlimit(setup.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    const auto sheet = WalkToGroup(setup);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(Advance(setup, *sheet, {kInstalling, kFinish, kFailed}));
    // The step's message, then the failure's: the title behind each, then once the installation has ended.
    std::vector<std::string> titles;
    std::optional<Window> box;
    for (int i = 0; i < 2; ++i) {
        box = WaitForBox(setup, box);
        ASSERT_TRUE(box) << "message " << i + 1 << " of the failure";
        titles.push_back(m_display.Title(*sheet));
        m_display.Key(*box, XK_Return);
    }
    EXPECT_TRUE(WaitFor(setup, [&] { return !fs::exists(m_journal); })) << "the installation did not end";
    EXPECT_TRUE(WaitFor(setup, [&] { return m_display.Title(*sheet) == kFailed; }));
    titles.push_back(m_display.Title(*sheet));
    EXPECT_EQ(titles, (std::vector<std::string>{kInstalling, kFailed, kFailed}));
    EXPECT_TRUE(setup.Running()) << "the set-up ended before its Finish";
}

// A Setup cancelled on its group page, before it installed anything, leaves the home as it found it: neither the
// folder it made nor a settings store.
TEST_F(SetupOddFiles, ASetupCancelledBeforeInstallingLeavesNothing) {
    CProgram setup(STITCHORA_BIN_DIR "/Stitchora_Setup", HomeEnv());
    const auto sheet = WalkToGroup(setup);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(fs::exists(m_inst)) << "the folder page made the folder";
    m_display.Key(*sheet, XK_Escape);
    EXPECT_EQ(setup.Wait(), 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "home"))
        left.push_back(fs::relative(entry.path(), m_root / "home").string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

} // namespace
