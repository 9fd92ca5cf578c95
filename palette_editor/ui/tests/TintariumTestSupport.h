#pragma once
// Shared pieces of the editor's window tests: the user's folders and settings in a temporary place, a palette
// file written by the test, and the start-up options with the editor's resource library.

#include "palette_editor/ColorSet.h"
#include "palette_editor/ui/App.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Hook.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace tintarium_test {

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor Color(BYTE r, BYTE g, BYTE b, const char* code, BYTE mark = 1) {
    CPaletteColor c = tintarium::MakeNewColor(CRgbColor(r, g, b), code);
    c.m_enabled = mark;
    c.m_paletteName = "t";
    return c;
}

class TintariumTest : public ::testing::Test {
protected:
    // A folder of its own per fixture name; the palette file "t.bpl" of the colours in it.
    void SetUpFolders(const std::string& name, std::initializer_list<CPaletteColor> colors) {
        m_dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        m_hooks.Add(platform::testing::OwnSettingsStore());
        ASSERT_NO_FATAL_FAILURE(BeforeTheFirstSettings());
        tintarium::CColorSet palette;
        for (const CPaletteColor& c : colors)
            palette.AddColor(c);
        m_palette = platform::FromOsPath((m_dir / "t.bpl").string());
        ASSERT_TRUE(palette.SaveFile(m_palette));
    }
    // What earlier runs left in the settings, made before anything of this process opens them.
    virtual void BeforeTheFirstSettings() {}
    void TearDown() override {
        m_hooks.Clear();
        std::filesystem::remove_all(m_dir);
    }
    static tintarium::CApp::Options Options(std::vector<CString> arguments = {}) {
        tintarium::CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libQZ_RU.so";
        options.arguments = std::move(arguments);
        options.screen = CSize(1280, 1024);
        return options;
    }

    std::filesystem::path m_dir;
    CString m_palette;
    platform::HookSet m_hooks;
};

} // namespace tintarium_test
