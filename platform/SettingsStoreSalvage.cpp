// The settings store's salvage: a damaged database set aside, and what of it can still be read copied into the new
// one (see SettingsStoreImpl.h).

#include "platform/SettingsStoreImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <sys/stat.h>

namespace platform {

namespace {

// Whether anything stands at the path or at one of its side names.
bool AnythingAtOrBeside(const std::string& path) {
    return Exists(path) || std::any_of(std::begin(kSideTails), std::end(kSideTails),
                                       [&](const char* tail) { return Exists(path + tail); });
}

} // namespace

namespace settings_store {

bool SetAside(const std::string& path, std::string& aside, std::string& why) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    aside = path + ".damaged-" + stamp;
    for (int n = 2; AnythingAtOrBeside(aside); ++n) {
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    if (rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        why = "cannot set aside the damaged " + path + ": " + std::strerror(errno);
        return false;
    }
    for (const char* tail : {"-wal", "-journal"}) {
        if (rename((path + tail).c_str(), (aside + tail).c_str()) != 0 && errno != ENOENT) {
            why = "cannot set aside " + path + tail + ": " + std::strerror(errno);
            return false;
        }
    }
    unlink((path + "-shm").c_str());
    return true;
}

} // namespace settings_store

// Copies into this new database the keys and values of a database set aside that can still be read: all of
// one merely from a newer version, what lies outside the damaged pages of another. A key comes over only
// with its parent, a value only with its key; each keeps its id, so ids stay unused afterwards.
void SettingsStore::Impl::Salvage(const std::string& aside) {
    const bool hadShm = Exists(aside + "-shm");
    sqlite3* old = nullptr;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3_close_v2(old);
        old = nullptr;
        const std::string uri = "file:" + UriPath(aside) + "?" + mode;
        if (sqlite3_open_v2(uri.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(old, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
            break;
        }
    }
    if (Exec("BEGIN IMMEDIATE") == SQLITE_OK) {
        SalvageRows(old, "SELECT id, parent, name FROM keys WHERE id > ?1 ORDER BY id",
                    "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES (?1, ?2, ?3, ?4)");
        salvaged = SalvageRows(
            old, "SELECT id, owner, name, type, data FROM vals WHERE id > ?1 ORDER BY id",
            "INSERT OR IGNORE INTO vals(id, owner, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (Exec("COMMIT") != SQLITE_OK) {
            Exec("ROLLBACK");
            salvaged = 0;
        }
    }
    sqlite3_close_v2(old);
    if (!hadShm) {
        unlink((aside + "-shm").c_str());
    }
}

// Reads rows (id, parent or owner, name[, type, data]) in id order and inserts those that fit. Past a row
// that cannot be read, the reading goes on at ever farther ids until the damaged stretch is behind it.
size_t SettingsStore::Impl::SalvageRows(sqlite3* old, const char* select, const char* insert) {
    sqlite3_stmt* read = nullptr;
    if (old == nullptr || sqlite3_prepare_v2(old, select, -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return 0;
    }
    const bool values = sqlite3_column_count(read) == 5;
    size_t copied = 0;
    int64_t after = 0, skip = 1;
    for (int misses = 0; misses < 64;) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, after);
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            after = sqlite3_column_int64(read, 0);
            skip = 1;
            misses = 0;
            copied += CopyRow(read, insert, values) ? 1 : 0;
        }
        // Past the largest id there is nothing more to read.
        if (rc == SQLITE_DONE || __builtin_add_overflow(after, skip, &after) ||
            __builtin_mul_overflow(skip, 2, &skip)) {
            break;
        }
        ++misses;
    }
    sqlite3_finalize(read);
    return copied;
}

bool SettingsStore::Impl::CopyRow(sqlite3_stmt* read, const char* insert, bool values) {
    if (sqlite3_column_type(read, 1) != SQLITE_INTEGER) {
        return false; // a root: the new database has its own
    }
    const auto bytes = [read](int column) {
        const void* data = sqlite3_column_blob(read, column);
        const int size = sqlite3_column_bytes(read, column);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size))
                    : std::string_view();
    };
    const std::string_view name = bytes(2);
    const std::string fold = Fold(name);
    Statement add(Prepare(insert));
    add.Bind(1, sqlite3_column_int64(read, 0)).Bind(2, sqlite3_column_int64(read, 1)).Bind(3, name);
    add.Bind(4, fold);
    if (values) {
        if (static_cast<size_t>(sqlite3_column_bytes(read, 4)) > SettingsStore::kMaxValueSize) {
            return false;
        }
        add.Bind(5, sqlite3_column_int64(read, 3)).Bind(6, bytes(4));
    }
    return add.Step() == SQLITE_DONE && sqlite3_changes(db) > 0;
}

} // namespace platform
