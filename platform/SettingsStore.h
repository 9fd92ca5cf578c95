#pragma once
// The programs' settings store, in the shape of the registry they were written for: a tree of keys named by
// "\"-separated paths under a few roots, each key holding typed values (raw bytes, stored exactly). Key and
// value names compare case-insensitively (ASCII and Cyrillic in cp1251) and keep the spelling they were
// created with; "" names a key's default value.
//
// The store is one SQLite database per user; every write is one transaction, so the suite's programs can
// write at the same time without losing anything. A write that finds the database held by another program for
// longer than a short wait is kept in memory, in order, and written once the database is free (tried again at
// the next write, every half second, and at the program's end); until then reads see it.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The predefined roots. Each is a separate tree in the user's store.
enum HKEY : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000,
    HKEY_CURRENT_USER = 0x80000001,
    HKEY_LOCAL_MACHINE = 0x80000002,
    HKEY_USERS = 0x80000003,
};

using REGSAM = DWORD;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Value types; any other number is stored as given too.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// What a create found.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

namespace platform {

class SettingsKey;

class SettingsStore {
public:
    // The largest value the store keeps.
    static constexpr DWORD kMaxValueSize = 16u << 20;

    // The database at an OS (UTF-8) path, created with its missing folders (0700) and as a 0600 file (an
    // existing file of more than one name keeps its mode). A damaged or unreadable database, or one of a newer
    // version, is renamed aside with its logs and a new one started with whatever keys and values could be read
    // from it. Anything but a regular file in the path's place or in that of a file SQLite keeps beside it (its
    // "-journal", "-wal" and "-shm": a link, a folder, a FIFO) is left untouched and no store is opened. Null when
    // no database could be opened; *error then tells why.
    static std::shared_ptr<SettingsStore> OpenFile(const std::string& osPath, std::string* error = nullptr);
    // The user's database: $XDG_CONFIG_HOME/Stitchora/settings.db, else ~/.config/Stitchora/settings.db.
    static std::string DefaultPath();

    // The store that keys opened on a root use: the user's database, opened on first use and kept for the rest
    // of the run (null when that failed; every open then fails). While the user has no database, reading makes
    // none: the store reads as empty, opens the database once another program has made it, and makes it (with
    // its folder) at its first write.
    static std::shared_ptr<SettingsStore> Current();
    // The current store if one is open already; never opens one.
    static std::shared_ptr<SettingsStore> CurrentIfOpen();

    // Where a damaged database found by OpenFile was moved to; empty when none was. The program that opened the
    // store tells the user; SalvagedValues is how many of its values the new database took over.
    const std::string& SetAsidePath() const;
    size_t SalvagedValues() const;
    // The database file of the store.
    const std::string& FilePath() const;

    // The program's last step with its settings: what waits for the database while another program holds it
    // is written, waiting at most a few seconds for it; what still cannot be written is kept in a file beside
    // the database, which the next opening writes in. Only when even that fails is the failure notice told.
    // The store's end does the same, telling on stderr.
    void WriteWaitingBeforeExit();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    friend class SettingsKey;
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// An open key: closed by its destructor, movable, not copyable. Every operation answers a system error code:
// ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such key or value), ERROR_MORE_DATA (buffer too small),
// ERROR_ACCESS_DENIED (the handle lacks the right, or the key has sub-keys), ERROR_INVALID_HANDLE (not open),
// ERROR_KEY_DELETED (the key went away while open), ERROR_NO_MORE_ITEMS (enumeration done),
// ERROR_INVALID_PARAMETER, ERROR_CANTREAD / ERROR_CANTWRITE (the database failed).
class SettingsKey {
public:
    SettingsKey() = default;
    ~SettingsKey() = default;
    SettingsKey(SettingsKey&& other) noexcept;
    SettingsKey& operator=(SettingsKey&& other) noexcept;
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Opens an existing key ("" = the root itself); fails when any key of the path is missing.
    LONG Open(HKEY root, std::string_view subKey, REGSAM access = KEY_READ);
    // Opens the key, creating it and its missing parents.
    LONG Create(HKEY root, std::string_view subKey, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr);
    void Close();
    bool IsOpen() const { return m_store != nullptr; }

    // Without data: *size gets the stored size. With data: *size is the buffer's size; a smaller buffer than
    // the value answers ERROR_MORE_DATA with the needed size and copies nothing. Type is optional.
    LONG QueryValue(std::string_view name, DWORD* type, void* data, DWORD* size) const;
    LONG GetValueSize(std::string_view name, DWORD* size) const;
    // Stores exactly size bytes (0 .. kMaxValueSize) with the type; an existing value keeps its spelling.
    LONG SetValue(std::string_view name, DWORD type, const void* data, DWORD size);
    LONG DeleteValue(std::string_view name);
    // Deletes a sub-key ("" = this key) that has no sub-keys of its own.
    LONG DeleteKey(std::string_view subKey);
    // Deletes a sub-key ("" = this key) with everything below it.
    LONG DeleteTree(std::string_view subKey);
    // The index-th sub-key, in name order, and the index-th value, in the order values were first set.
    LONG EnumKey(DWORD index, std::string& name) const;
    LONG EnumValue(DWORD index, std::string& name, DWORD* type = nullptr) const;

private:
    LONG OpenBelow(std::shared_ptr<SettingsStore> store, int64_t parent, std::string_view subKey, REGSAM access,
                   bool create, DWORD* disposition);
    LONG DeleteBelow(std::string_view subKey, bool tree);
    LONG CheckAccess(REGSAM right) const;
    // Tells the notice when the answer of a write says the database failed; hands the answer back.
    static LONG Written(LONG result);

    std::shared_ptr<SettingsStore> m_store;
    int64_t m_id = 0;
    REGSAM m_access = 0;
};

// Called once, at the first write that the store could not make (no database, a full or read-only disk), or
// when writes waiting for a held database could be kept nowhere at the end: from then on the settings of this
// run are not kept. The programs install a message; without one the failure is
// written to stderr. Installing a notice starts a new run: its first failure is told again.
using SettingsFailureNotice = std::function<void()>;
using ScopedSettingsFailureNotice = ScopedHook<SettingsFailureNotice, std::mutex>;
ScopedSettingsFailureNotice InstallSettingsFailureNotice(SettingsFailureNotice notice);

} // namespace platform
