#pragma once
// The settings store of a test: the one the programs open (SettingsStore::Current, the database in
// $XDG_CONFIG_HOME/Stitchora), which the test sandbox puts in the test process's own folder. A test starts from an
// empty store: a store an earlier test of the same process opened is emptied through its keys (and again when the
// returned set ends); a folder that already holds a database the process has not opened (a run outside the
// sandbox, in the user's home) is not used: the store opens in a new temporary folder instead. A store that cannot
// be emptied stops the run: nothing after it would test what it says.

#include "platform/Hook.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace platform::testing {

inline void EmptyOpenSettingsStore() {
    if (!SettingsStore::CurrentIfOpen())
        return;
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        SettingsKey key;
        std::string name;
        LONG result = key.Open(root, "", KEY_ALL_ACCESS);
        while (result == ERROR_SUCCESS && (result = key.EnumKey(0, name)) == ERROR_SUCCESS)
            result = key.DeleteTree(name);
        while (result == ERROR_NO_MORE_ITEMS && (result = key.EnumValue(0, name)) == ERROR_SUCCESS)
            result = key.DeleteValue(name) == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : ERROR_CANTWRITE;
        if (result != ERROR_SUCCESS && result != ERROR_NO_MORE_ITEMS) {
            std::fprintf(stderr, "the settings store could not be emptied for the test (error %ld)\n",
                         static_cast<long>(result));
            std::abort();
        }
    }
}

// Removes a value a test stored; nothing when the key or the value is missing.
inline void DeleteStoredValue(HKEY root, std::string_view subKey, std::string_view name) {
    SettingsKey key;
    if (key.Open(root, subKey, KEY_ALL_ACCESS) == ERROR_SUCCESS)
        key.DeleteValue(name);
}

// Points $XDG_CONFIG_HOME at a new temporary folder, removed at the process's end.
inline void UseTemporaryConfigFolder() {
    static std::string folder;
    folder = (std::filesystem::temp_directory_path() / "settings-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "no folder for a settings store: %s\n", folder.c_str());
        std::abort();
    }
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

inline HookSet OwnSettingsStore() {
    if (SettingsStore::CurrentIfOpen()) {
        EmptyOpenSettingsStore();
    } else if (std::error_code ec; SettingsStore::DefaultPath().empty() ||
                                   std::filesystem::exists(SettingsStore::DefaultPath(), ec)) {
        UseTemporaryConfigFolder();
    }
    HookSet set;
    set.Keep(std::shared_ptr<void>(new int(0), [](void* held) {
        delete static_cast<int*>(held);
        EmptyOpenSettingsStore();
    }));
    return set;
}

// The store of a program run outside the test sandbox (a benchmark, a fuzzer): in a temporary folder of its own,
// so that the user's settings are neither read nor changed.
inline HookSet SettingsInATemporaryFolder() {
    if (!SettingsStore::CurrentIfOpen())
        UseTemporaryConfigFolder();
    return OwnSettingsStore();
}

} // namespace platform::testing
