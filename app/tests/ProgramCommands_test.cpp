// The manual, the palette editor and the answers to the palette editor's link messages.
#include "app/ProgramCommands.h"

#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/Link.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Replaces the system shell: existence comes from `existing`, the outcome of an open from
// `openResult`, and what was asked for is recorded in call order. No real program starts.
class FakeShell : public IProgramShell {
public:
    bool FileExists(const CString& path) override { return existing.count(path) != 0; }
    platform::Shell::Result Open(const CString& target, platform::Shell::LateVerdict) override {
        // The target is recorded before the result is returned, so a refused open leaves an entry
        // as well as a successful one.
        opened.push_back(target);
        return openResult;
    }
    bool Start(const CString& program) override {
        started.push_back(program);
        return true;
    }
    std::set<CString> existing;
    platform::Shell::Result openResult = platform::Shell::Result::Ok;
    std::vector<CString> opened, started;
};

class ProgramCommands : public WithProgramStrings {
protected:
    platform::CMessageBoxRecorder boxes;
    FakeShell shell;
};

// The boxes accumulate over the whole test, so the expected counts go 1, 2, 2: a missing file and
// a missing viewer each add one, and the successful open adds none.
TEST_F(ProgramCommands, TheManualOpensOrSaysWhatIsMissing) {
    const CString manual = "/opt/stitchora/DOC/stitchora_ru.doc";
    OpenManual("/opt/stitchora", shell);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::Utf8ToCp1251("Нет файла\n") + manual);
    EXPECT_EQ(boxes.Boxes()[0].flags & MB_ICONHAND, UINT(MB_ICONHAND));
    EXPECT_TRUE(shell.opened.empty());

    shell.existing.insert(manual);
    shell.openResult = platform::Shell::Result::NoProgram;
    // The trailing slash is deliberate: the folder with and without it must give the same manual
    // path, with no doubled slash.
    OpenManual("/opt/stitchora/", shell);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text,
              platform::Utf8ToCp1251("Необходимо установить MS Word для чтения документации\n") + manual);

    shell.openResult = platform::Shell::Result::Ok;
    OpenManual("/opt/stitchora", shell);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    // Two entries for three calls: the NoProgram attempt and the successful one. The first call
    // found no file and never reached Open.
    EXPECT_EQ(shell.opened, (std::vector<CString>{manual, manual}));
}

TEST_F(ProgramCommands, ThePaletteEditorStartsWithoutArgumentsOnlyWhenItIsThere) {
    StartPaletteEditor("/opt/stitchora", shell);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::Utf8ToCp1251("Нет файла\n/opt/stitchora/Tintarium"));
    EXPECT_TRUE(shell.started.empty());

    shell.existing.insert("/opt/stitchora/Tintarium");
    StartPaletteEditor("/opt/stitchora", shell);
    EXPECT_EQ(shell.started, std::vector<CString>{"/opt/stitchora/Tintarium"});
    // Still the one box from the first call, so a successful start stays silent.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

class Host : public ILinkAnswerHost {
public:
    void RaiseMainWindow() override { ++raises; }
    void UpdateWizardImagePage() override { ++wizardUpdates; }
    std::atomic<int> raises{0}, wizardUpdates{0};
};

TEST(LinkAnswers, OverARealLinkPair) {
    const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "frame-link-test";
    std::filesystem::create_directories(runtime);
    // The permissions are replaced, not added to, so group and others lose access. The XDG rules
    // ask for a runtime directory that its owner alone can use.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    Host host;
    platform::Link::Endpoint endpoint;
    // The handler holds `host` by reference, which works because `host` is declared before the
    // endpoint and so outlives it.
    ASSERT_TRUE(endpoint.Open(StitchoraWndClass,
                              [&](DWORD, const COPYDATASTRUCT& data) { return AnswerLinkMessage(data.dwData, host); }));
    const auto peer = platform::Link::Find(StitchoraWndClass);
    ASSERT_TRUE(peer.has_value());

    // `raises` is the running total after the message, not the change it makes. Code 102 lifts it
    // to 1, and 1000 and 7 are answered with 0 and leave it there.
    struct Case {
        ULONG_PTR code;
        LRESULT answer;
        int raises;
    } cases[] = {{100, 1, 0}, {102, 1, 1}, {1000, 0, 1}, {7, 0, 1}};
    for (const Case& c : cases) {
        char payload[] = "palette bytes the frame never reads";
        // The sender serves its own process's windows while it waits, so one thread plays both programs.
        const LRESULT answer = platform::Link::Send(*peer, COPYDATASTRUCT{c.code, sizeof payload, payload});
        EXPECT_EQ(answer, c.answer) << c.code;
        EXPECT_EQ(host.raises, c.raises) << c.code;
    }
    // Checked once after the loop: of the four messages exactly one refreshed the wizard page.
    EXPECT_EQ(host.wizardUpdates, 1);
    endpoint.Close();
    std::filesystem::remove_all(runtime);
}

} // namespace
