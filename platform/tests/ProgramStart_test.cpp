/*
 * Checks that LoadProgramResources either installs a resource library or shows one message box
 * naming the full path it tried. Both tests start with no library installed and record the boxes
 * instead of showing them.
 */
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;

TEST(ProgramStart, AMissingLibraryIsReportedWithItsFullPath) {
    struct Case {
        const char* library;
        const char* format;
        const char* caption;
        const char* expected; // %s = the folder of this test program
    } cases[] = {
        {"Stitchora_RU", "Нет модуля <%s>", "Stitchora", "Нет модуля <%s/libStitchora_RU.so>"},
        {"QZ_RU", "Нет модуля %s", "Tintarium", "Нет модуля %s/libQZ_RU.so"},
    };
    // readlink writes no closing zero; the zeroed buffer and the length one short supply it.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string folder = std::filesystem::path(exe).parent_path().string();
    for (const auto& c : cases) {
        // Held in a variable because what is installed lasts as long as the returned object, as
        // the inner block of the next test shows.
        const auto none = InstallResourceLibrary(nullptr);
        CMessageBoxRecorder recorder;
        EXPECT_FALSE(LoadProgramResources(c.library, Utf8ToCp1251(c.format), c.caption));
        ASSERT_EQ(recorder.Boxes().size(), 1u);
        const auto& box = recorder.Boxes()[0];
        std::string expected = c.expected;
        // The folder is known only at run time, so it replaces the placeholder here.
        expected.replace(expected.find("%s"), 2, folder);
        EXPECT_EQ(Cp1251ToUtf8(box.text), expected);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.flags, MB_ICONHAND);
        EXPECT_EQ(GetResourceLibrary(), nullptr);
    }
}

TEST(ProgramStart, AFoundLibraryBecomesTheProgramsOwn) {
    const auto none = InstallResourceLibrary(nullptr);
    CMessageBoxRecorder recorder;
    {
        const auto installed = LoadProgramResources("TestRes", "%s", "Test");
        EXPECT_TRUE(installed);
        EXPECT_TRUE(recorder.Boxes().empty());
        ASSERT_NE(GetResourceLibrary(), nullptr);
        EXPECT_EQ(LoadResourceString(1), "one");
    }
    EXPECT_EQ(GetResourceLibrary(), nullptr);
}
