#include "foundation/ProgramNames.h"
#include "platform/Link.h"
#include "setup/FinishSteps.h"
#include "setup/tests/SetupFixture.h"

namespace {

namespace fs = std::filesystem;

class Finish : public SetupFixture {
protected:
    InstallChoices Choices() const {
        return {Path("inst"), Path("home/.local/share/applications/") + ProductTitleRu()};
    }
    const std::string m_link = "home/Desktop/Бисероплетение с Kelvra.desktop";
};

TEST_F(Finish, InstallsOnceAndFinishesOnce) {
    CFinishSteps steps;
    ASSERT_TRUE(steps.OnFirstShow(Path("inst")));
    EXPECT_TRUE(fs::exists(Os("home/.local/share/applications/tintarium.desktop")));
    EXPECT_FALSE(fs::exists(Os("inst"))); // the associations come first, the files later
    ASSERT_TRUE(steps.OnActivate(Choices(), nullptr)) << Texts();
    fs::remove(Os("inst/Stitchora"));
    EXPECT_TRUE(steps.OnActivate(Choices(), nullptr)); // going back and forth installs nothing again
    EXPECT_FALSE(fs::exists(Os("inst/Stitchora")));

    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_TRUE(fs::exists(Os(m_link)));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text), "Установка программы успешно завершена");
    fs::remove(Os(m_link));
    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_FALSE(fs::exists(Os(m_link)));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(Finish, AFailedInstallationMakesNothingAtFinish) {
    WriteFile(Os("inst/icons"), "a file");
    CFinishSteps steps;
    EXPECT_FALSE(steps.OnActivate(Choices(), nullptr));
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes().back().text), "Ошибка установки программы");
    const size_t boxes = m_boxes.Boxes().size();
    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_FALSE(fs::exists(Os(m_link)));
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
}

TEST_F(Finish, DecliningToCloseARunningProgramWritesNothing) {
    fs::create_directories(Os("runtime"));
    fs::permissions(Os("runtime"), fs::perms::owner_all);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    setenv("XDG_RUNTIME_DIR", Os("runtime").c_str(), 1);
    {
        platform::Link::Endpoint design;
        ASSERT_TRUE(design.Open(StitchoraWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
        m_boxes.Answer(IDNO);
        CFinishSteps steps;
        EXPECT_FALSE(steps.OnFirstShow(Path("inst")));
        EXPECT_FALSE(fs::exists(Os("home/.local/share/applications")));
        // The wizard does not just vanish: the user is told that nothing was installed and what to do.
        ASSERT_EQ(m_boxes.Boxes().size(), 2u);
        EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[1].text).rfind("Установка программы прервана", 0), 0u);
    }
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
