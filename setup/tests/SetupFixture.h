#pragma once
// A private desktop for install tests: temporary XDG folders, the folders of all users private to the test, an
// in-memory settings store, a message-box recorder and a fake payload. Nothing reaches the real home,
// /usr/local or /etc.

#include "foundation/InstallServices.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateSystemFolders.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "setup/InstallData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakePayload : public IRcDataSource {
public:
    std::optional<std::span<const BYTE>> RcData(UINT id) const override {
        const auto it = m_files.find(id);
        if (it == m_files.end())
            return std::nullopt;
        return std::span<const BYTE>(it->second.data(), it->second.size());
    }
    void Put(UINT id, const std::string& bytes) { m_files[id].assign(bytes.begin(), bytes.end()); }
    void Drop(UINT id) { m_files.erase(id); }

private:
    std::map<UINT, std::vector<BYTE>> m_files;
};

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_systemFolders.Ready()) << m_systemFolders.Why();
        char pattern[] = "/tmp/stitchora-setup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The test's settings store is opened in the sandbox's own folder before the home moves: it stays open
        // there for the process, outside the home that the test installs into and compares file by file.
        m_hooks.Add(platform::testing::OwnSettingsStore());
        ASSERT_TRUE(platform::SettingsStore::Current());
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", (m_root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/home/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/home/.config").c_str(), 1);
        std::filesystem::create_directories(m_root + "/home");
        // Programs of the suite that other tests run meanwhile are not this test's running programs.
        std::filesystem::create_directories(m_root + "/runtime");
        std::filesystem::permissions(m_root + "/runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (m_root + "/runtime").c_str(), 1);
        m_hooks.Add(InstallRcDataSource(&m_payload));
        m_payload.Put(200, "stitchora program");
        m_payload.Put(221, "stitchora resources");
        m_payload.Put(222, "palette editor resources");
        m_payload.Put(226, "palette editor program");
        m_payload.Put(224, "uninstaller");
        m_payload.Put(1200, "png 1");
        m_payload.Put(1201, "png 2");
        // The data files: palettes, manuals, samples and bell templates.
        const CInstallData table;
        for (unsigned i = 0; i < table.GetCount(); ++i) {
            const InstallItem* item = nullptr;
            if (table.GetItem(&item, i) && IsCarriedId(item->id) && !m_payload.RcData(item->id))
                m_payload.Put(item->id, "file " + std::to_string(item->id));
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    // cp1251 path below the temporary root.
    CString Path(const std::string& utf8) const { return platform::Utf8ToCp1251(m_root + "/" + utf8); }
    std::string Os(const std::string& utf8) const { return m_root + "/" + utf8; }
    static void WriteFile(const std::string& osPath, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(osPath).parent_path());
        std::ofstream(osPath, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& osPath) {
        std::ifstream in(osPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static CString Ru(const char* utf8) { return platform::Utf8ToCp1251(utf8); }
    std::string Texts() const {
        std::string all;
        for (const auto& box : m_boxes.Boxes())
            all += platform::Cp1251ToUtf8(box.text) + "\n--\n";
        return all;
    }

    platform::testing::ScopedPrivateSystemFolders m_systemFolders;
    std::string m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    platform::HookSet m_hooks;
    FakePayload m_payload;
    platform::CMessageBoxRecorder m_boxes;
};
