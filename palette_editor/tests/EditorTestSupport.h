#pragma once
// Shared pieces of the editor's tests: the editor's own string table, an in-memory settings store, a scratch
// folder, a recorder for message boxes and small palettes built in the test.

#include "palette_editor/ColorSet.h"
#include "palette_editor/PaletteWork.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace editor_test {

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor Color(BYTE r, BYTE g, BYTE b, const CString& mfg, BYTE mark = 1) {
    CPaletteColor c = tintarium::MakeNewColor(CRgbColor(r, g, b), mfg);
    c.m_enabled = mark;
    return c;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<platform::CResourceLibrary> library =
            platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libQZ_RU.so", &error);
        ASSERT_TRUE(library) << error;
        m_hooks.Add(platform::InstallResourceLibrary(library));
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_folder = std::filesystem::temp_directory_path() /
                   ("tint_test_" + std::string(platform::UuidToString(platform::NewUuid())));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        m_hooks.Clear();
    }

    CString Path(const char* name) const { return platform::FromOsPath((m_folder / name).string()); }
    void WriteText(const char* name, const std::string& text) const {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    platform::HookSet m_hooks;
    std::filesystem::path m_folder;
};

// A view host that answers the save dialog with a fixed path.
class CTestHost : public tintarium::IPaletteViewHost {
public:
    bool AskSavePath(UINT titleId, CString& path) override {
        m_askedTitle = titleId;
        path = m_savePath;
        return !m_savePath.empty();
    }
    void TitleChanged() override { ++m_titleChanges; }
    CString m_savePath;
    UINT m_askedTitle = 0;
    int m_titleChanges = 0;
};

} // namespace editor_test
