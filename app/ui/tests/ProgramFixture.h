#pragma once
// What the window tests of the running program share: a 4 x 3 loom of flat squares without contour, one colour
// per column, written to a design file in a folder of its own that holds the user's data and settings.

#include "app/ui/App.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace program_test {

constexpr COLORREF kColors[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(230, 200, 20)};

// `beadEffects`: each bead carries effect 1 as well as the design's own.
inline CPattern MakeColumnLoom(bool beadEffects = true) {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(kColors[i]), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Rose";
    d.m_physicalWidth = 0.4;
    d.m_physicalHeight = 0.3;
    d.m_renderPixelBudget = 400 * 300;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            CBeadCell bead((column + 0.5) / 4, (row + 0.5) / 3);
            CBeadSubCell s;
            s.m_colorIndex = column;
            s.m_shown = 1;
            if (beadEffects)
                s.m_effect = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    return d;
}

// The program started with the arguments and the built resource library, on a 1280 x 1024 screen.
inline CApp::Options ProgramOptions(std::vector<CString> arguments) {
    CApp::Options options;
    options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
    options.arguments = std::move(arguments);
    options.screen = CSize(1280, 1024);
    return options;
}

// The program started on the design.
inline CApp::Options ProgramOptions(const CString& design) {
    return ProgramOptions(std::vector<CString>{design});
}

// `dir`, emptied, holds the user's data, settings and runtime files (the window link's sockets); the settings
// store's hook goes into `hooks`.
inline void UsePrivateFolders(const std::filesystem::path& dir, platform::HookSet& hooks) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    hooks.Add(platform::testing::OwnSettingsStore());
}

// A folder of its own for the user's data and settings, with the loom written to "Rose.wvd" in it.
class CProgramFolders {
public:
    explicit CProgramFolders(const std::string& name) : CProgramFolders(name, MakeColumnLoom(), "Rose.wvd") {}
    // The same folders with another design in `file`.
    CProgramFolders(const std::string& name, CPattern design, const std::string& file) {
        m_dir = std::filesystem::temp_directory_path() / ("stitchora-" + name + "-" + std::to_string(getpid()));
        UsePrivateFolders(m_dir, m_hooks);
        m_design = platform::FromOsPath((m_dir / file).string());
        CDesignSaveResult result;
        m_written = WriteDesignFile(design, m_design, nullptr, result);
    }
    const std::filesystem::path& Folder() const { return m_dir; }
    ~CProgramFolders() {
        m_hooks.Clear();
        std::filesystem::remove_all(m_dir);
    }
    const CString& DesignPath() const { return m_design; }
    bool Written() const { return m_written; }

private:
    std::filesystem::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    bool m_written = false;
};

} // namespace program_test
