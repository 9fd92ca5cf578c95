#pragma once
// A settings store of the test's own: a real database file in a fresh folder under the temporary folder, opened as
// the programs open theirs and removed with its folder when the last holder lets it go. A store that cannot be
// made stops the run: nothing after it would test what it says.

#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::testing {

inline std::shared_ptr<SettingsStore> OpenScratchStore() {
    std::string folder = (std::filesystem::temp_directory_path() / "settings-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "no folder for a settings store: %s\n", folder.c_str());
        std::abort();
    }
    std::string error;
    std::shared_ptr<SettingsStore> store = SettingsStore::OpenFile(folder + "/settings.db", &error);
    if (!store) {
        std::fprintf(stderr, "a settings store in %s did not open: %s\n", folder.c_str(), error.c_str());
        std::abort();
    }
    // The holders share the store; the last one closes the database before its folder goes.
    SettingsStore* raw = store.get();
    return std::shared_ptr<SettingsStore>(raw, [store = std::move(store), folder](SettingsStore*) mutable {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

} // namespace platform::testing
