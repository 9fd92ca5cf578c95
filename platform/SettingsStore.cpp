#include "platform/SettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// Keys form a tree through parent; the roots are rows with fixed ids (the HKEY numbers) and no parent.
// Ids are never reused, so a handle to a deleted key cannot reach a newer one. fold is the upper-cased name
// that lookups compare; name keeps the first spelling.
constexpr const char kSchema[] = R"(
CREATE TABLE keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    UNIQUE(parent, fold));
CREATE TABLE vals(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    owner INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(owner, fold));
INSERT INTO keys(id, parent, name, fold) VALUES
    (2147483648, NULL, x'', x''), (2147483649, NULL, x'', x''),
    (2147483650, NULL, x'', x''), (2147483651, NULL, x'', x'');
PRAGMA user_version = 1;
)";
constexpr int kSchemaVersion = 1;

constexpr const char kKeyExists[] = "SELECT 1 FROM keys WHERE id = ?1";
constexpr const char kFindChild[] = "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2";
constexpr const char kAddChild[] = "INSERT INTO keys(parent, name, fold) VALUES (?1, ?2, ?3)";
constexpr const char kHasChild[] = "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1";
constexpr const char kDeleteKey[] = "DELETE FROM keys WHERE id = ?1";
constexpr const char kValueSize[] = "SELECT type, length(data) FROM vals WHERE owner = ?1 AND fold = ?2";
constexpr const char kValueData[] = "SELECT type, data FROM vals WHERE owner = ?1 AND fold = ?2";
constexpr const char kUpdateValue[] = "UPDATE vals SET type = ?3, data = ?4 WHERE owner = ?1 AND fold = ?2";
constexpr const char kAddValue[] = "INSERT INTO vals(owner, fold, type, data, name) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char kDeleteValue[] = "DELETE FROM vals WHERE owner = ?1 AND fold = ?2";
constexpr const char kNthKey[] = "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2";
constexpr const char kNthValue[] = "SELECT name, type FROM vals WHERE owner = ?1 ORDER BY id LIMIT 1 OFFSET ?2";
constexpr const char* kAllStatements[] = {kKeyExists, kFindChild,   kAddChild, kHasChild,    kDeleteKey, kValueSize,
                                          kValueData, kUpdateValue, kAddValue, kDeleteValue, kNthKey,    kNthValue};

std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t sep = path.find('\\');
        const std::string_view part = path.substr(0, sep);
        if (!part.empty()) {
            parts.push_back(part);
        }
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
    }
    return parts;
}

std::string Fold(std::string_view name) {
    return Cp1251ToUpper(name);
}

// A cached prepared statement, reset when the use ends.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Statement() {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        if (m_stmt) {
            sqlite3_bind_int64(m_stmt, index, value);
        }
        return *this;
    }
    // Bytes, never text: names and data are kept exactly. A null pointer would bind NULL, so "" stands in.
    Statement& Bind(int index, std::string_view bytes) {
        if (m_stmt) {
            sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
        }
        return *this;
    }
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string_view Bytes(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string_view();
    }

private:
    sqlite3_stmt* m_stmt;
};

// NotOurs: something other than a regular file stands where the database should be; it is never opened, moved
// or changed.
enum class OpenResult { Ok, Damaged, Failed, NotOurs };

OpenResult Classify(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Failed;
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Moves a damaged database, with its write-ahead log, out of the way; its shared-memory index is dropped.
bool SetAside(const std::string& path, std::string& aside, std::string& why) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    aside = path + ".damaged-" + stamp;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) {
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    if (rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        why = "cannot set aside the damaged " + path + ": " + std::strerror(errno);
        return false;
    }
    if (rename((path + "-wal").c_str(), (aside + "-wal").c_str()) != 0 && errno != ENOENT) {
        why = "cannot set aside " + path + "-wal: " + std::strerror(errno);
        return false;
    }
    unlink((path + "-shm").c_str());
    return true;
}

// A path as the file: URI's path, every byte a URI gives a meaning escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Holds the folder's lock while a database is opened, checked and perhaps set aside: two programs finding the
// same damaged database must not both move it (the second would move the first one's new database).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd >= 0) {
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// Creates the file as 0600, or makes an existing one of ours 0600. A file we may read but not write (another
// user's) is read as it stands, as on a read-only disk; one we may not even read is unreadable: damaged for our
// purpose. Only a regular file is ever opened: a link, folder, FIFO or device in the file's place is left exactly
// as it is (no link followed, no FIFO waited on) and no store is kept there.
// `empty`: the file has no bytes yet (just made, or left empty), so no database in it can be changed by opening.
OpenResult PrepareFile(const std::string& path, std::string& why, bool& empty) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    const int error = errno;
    bool writable = fd >= 0;
    if (fd < 0) {
        why = path + ": " + std::strerror(error);
        if (error == ELOOP || error == EISDIR) {
            return OpenResult::NotOurs;
        }
        fd = open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR) {
                return OpenResult::NotOurs;
            }
            return error == EACCES || error == EPERM ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + ": not a regular file";
        close(fd);
        return OpenResult::NotOurs;
    }
    empty = writable && st.st_size == 0;
    if (writable && st.st_uid == geteuid() && (st.st_mode & 0777) != 0600) {
        fchmod(fd, 0600);
    }
    close(fd);
    return writable ? OpenResult::Ok : OpenResult::Failed;
}

// Other threads may open keys on the current store, so its hook locks.
Hook<std::shared_ptr<SettingsStore>, std::mutex>& CurrentStore() {
    static Hook<std::shared_ptr<SettingsStore>, std::mutex> store;
    return store;
}
std::mutex g_openMutex; // one opening of the user's database at a time
bool g_currentReported = false;

Hook<SettingsFailureNotice, std::mutex>& FailureNotice() {
    static Hook<SettingsFailureNotice, std::mutex> notice;
    return notice;
}
std::atomic<bool> g_failureTold{false};

} // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    std::mutex mutex;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    std::string setAside;
    size_t salvaged = 0;
    std::string path;

    ~Impl() {
        for (auto& [sql, stmt] : statements) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close_v2(db);
    }

    sqlite3_stmt* Prepare(const char* sql) {
        auto it = statements.find(sql);
        if (it != statements.end()) {
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        statements.emplace(sql, stmt);
        return stmt;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // --- opening

    OpenResult Fail(int rc, std::string& why) {
        why = sqlite3_errstr(rc);
        if (db && sqlite3_errmsg(db)) {
            why = sqlite3_errmsg(db);
        }
        return Classify(rc);
    }

    OpenResult OpenDatabase(const char* path, std::string& why) {
        int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc != SQLITE_OK) {
            return Fail(rc, why);
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if ((rc = Exec("PRAGMA foreign_keys = ON")) != SQLITE_OK) {
            return Fail(rc, why);
        }
        // Opened for reading only (the file or its folder refuses writes): read as it stands, never set aside.
        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "the settings database cannot be written";
            return OpenResult::Failed;
        }
        return OpenResult::Ok;
    }

    bool InWal() {
        sqlite3_stmt* raw = nullptr;
        bool wal = false;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) == SQLITE_OK &&
            sqlite3_step(raw) == SQLITE_ROW) {
            const unsigned char* mode = sqlite3_column_text(raw, 0);
            wal = mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
        }
        sqlite3_finalize(raw);
        return wal;
    }

    // A database already in the log's mode stays as it is: switching writes to the file.
    OpenResult UseWal(std::string& why, bool waitForDisk = true) {
        int rc = InWal() ? SQLITE_OK : Exec("PRAGMA journal_mode = WAL");
        if (rc == SQLITE_OK && waitForDisk) {
            rc = Exec("PRAGMA synchronous = NORMAL");
        }
        return rc == SQLITE_OK ? OpenResult::Ok : Fail(rc, why);
    }

    // A new database gets the schema; any other must be ours, whole and of our version. Only a new one is
    // written: reading the others asks for no room on the disk.
    OpenResult CheckSchema(std::string& why, bool mayBeNew) {
        int rc = Exec(mayBeNew ? "BEGIN IMMEDIATE" : "BEGIN");
        if (rc != SQLITE_OK) {
            return Fail(rc, why);
        }
        OpenResult result = OpenResult::Ok;
        int64_t version = -1, objects = -1;
        {
            sqlite3_stmt* raw = nullptr;
            // A file that is no database fails here already, its header read for the statement.
            rc = sqlite3_prepare_v2(
                db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)", -1,
                &raw, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(raw);
            }
            if (rc == SQLITE_ROW) {
                version = sqlite3_column_int64(raw, 0);
                objects = sqlite3_column_int64(raw, 1);
            }
            sqlite3_finalize(raw);
        }
        if (rc != SQLITE_ROW) {
            result = Fail(rc, why);
        } else if (version == 0 && objects == 0) {
            if (sqlite3_db_readonly(db, "main") == 1) {
                why = "no settings are stored yet";
                result = OpenResult::Failed;
            } else if ((rc = Exec(kSchema)) != SQLITE_OK) {
                result = Fail(rc, why);
            }
        } else if (version != kSchemaVersion) {
            why = "not a settings database of this version";
            result = OpenResult::Damaged;
        }
        if (result == OpenResult::Ok && (rc = Exec("COMMIT")) != SQLITE_OK) {
            result = Fail(rc, why);
        }
        if (result != OpenResult::Ok) {
            Exec("ROLLBACK");
        }
        return result;
    }

    OpenResult CheckWhole(std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        std::string answer;
        if (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(raw);
        if (rc != SQLITE_ROW) {
            return Fail(rc, why);
        }
        if (answer != "ok") {
            why = "damaged settings database: " + answer;
            return OpenResult::Damaged;
        }
        for (const char* sql : kAllStatements) {
            if (!Prepare(sql)) {
                why = std::string("not a settings database: ") + sqlite3_errmsg(db);
                return OpenResult::Damaged;
            }
        }
        return OpenResult::Ok;
    }

    OpenResult Open(const std::string& path, std::string& why) {
        bool empty = false;
        OpenResult r = PrepareFile(path, why, empty);
        if (r == OpenResult::Ok) {
            r = OpenDatabase(path.c_str(), why);
        }
        // An empty file holds nothing to lose: it becomes a database in the log's mode from the start, without
        // waiting for the disk (a new user's first start); the waits come back once it is whole. One cut short
        // is found damaged at the next opening and started again.
        if (r == OpenResult::Ok && empty) {
            const int rc = Exec("PRAGMA synchronous = OFF");
            r = rc == SQLITE_OK ? UseWal(why, false) : Fail(rc, why);
        }
        // Checked before anything is changed, so a database set aside is left exactly as it was found.
        if (r == OpenResult::Ok) {
            r = CheckSchema(why, empty);
        }
        if (r == OpenResult::Ok) {
            r = CheckWhole(why);
        }
        if (r == OpenResult::Ok) {
            r = UseWal(why);
        }
        return r;
    }

    // The stored settings as they stand when the file cannot be written (a read-only file system, a full disk):
    // read without changing anything, every write refused. Without room for the log's index beside the file,
    // the file is read as it is, which the last program to close it left whole.
    OpenResult OpenForReading(const std::string& path, std::string& why) {
        OpenResult r = OpenResult::Failed;
        for (const char* mode : {"mode=ro", "immutable=1"}) {
            if (db != nullptr) {
                sqlite3_close_v2(db);
                db = nullptr;
            }
            const std::string uri = "file:" + UriPath(path) + "?" + mode;
            const int rc = sqlite3_open_v2(uri.c_str(), &db,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
            r = rc == SQLITE_OK ? OpenResult::Ok : Fail(rc, why);
            if (r == OpenResult::Ok) {
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
                r = CheckSchema(why, false);
            }
            if (r == OpenResult::Ok) {
                r = CheckWhole(why);
            }
            if (r != OpenResult::Failed) {
                break;
            }
        }
        return r;
    }

    // --- salvage

    // Copies into this new database the keys and values of a database set aside that can still be read: all of
    // one merely from a newer version, what lies outside the damaged pages of another. A key comes over only
    // with its parent, a value only with its key; each keeps its id, so ids stay unused afterwards.
    void Salvage(const std::string& aside) {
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
    size_t SalvageRows(sqlite3* old, const char* select, const char* insert) {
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
            if (rc == SQLITE_DONE) {
                break;
            }
            after += skip;
            skip *= 2;
            ++misses;
        }
        sqlite3_finalize(read);
        return copied;
    }

    bool CopyRow(sqlite3_stmt* read, const char* insert, bool values) {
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

    // --- keys and values; every function runs under the mutex

    // 1 when the key exists, 0 when not, -1 when the database failed.
    int KeyExists(int64_t id) {
        Statement q(Prepare(kKeyExists));
        const int rc = q.Bind(1, id).Step();
        return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    }

    // What a missed look-up below the key means: the key itself may be gone.
    LONG MissingBelow(int64_t id, LONG missing, LONG ioError) {
        const int exists = KeyExists(id);
        return exists == 1 ? missing : exists == 0 ? ERROR_KEY_DELETED : ioError;
    }

    LONG WriteTransaction(const std::function<LONG()>& body) {
        if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            return ERROR_CANTWRITE;
        }
        const LONG result = body();
        if (result == ERROR_SUCCESS && Exec("COMMIT") == SQLITE_OK) {
            return ERROR_SUCCESS;
        }
        Exec("ROLLBACK");
        return result == ERROR_SUCCESS ? ERROR_CANTWRITE : result;
    }

    LONG Walk(int64_t parent, std::string_view path, bool create, LONG ioError, int64_t& id, bool& created) {
        const int exists = KeyExists(parent);
        if (exists != 1) {
            return exists == 0 ? ERROR_KEY_DELETED : ioError;
        }
        id = parent;
        created = false;
        for (const std::string_view name : SplitKeyPath(path)) {
            const std::string fold = Fold(name);
            Statement find(Prepare(kFindChild));
            const int rc = find.Bind(1, id).Bind(2, fold).Step();
            if (rc == SQLITE_ROW) {
                id = find.Int(0);
                continue;
            }
            if (rc != SQLITE_DONE) {
                return ioError;
            }
            if (!create) {
                return ERROR_FILE_NOT_FOUND;
            }
            Statement add(Prepare(kAddChild));
            if (add.Bind(1, id).Bind(2, name).Bind(3, fold).Step() != SQLITE_DONE) {
                return ioError;
            }
            id = sqlite3_last_insert_rowid(db);
            created = true;
        }
        return ERROR_SUCCESS;
    }

    LONG OpenKey(int64_t parent, std::string_view path, bool create, int64_t& id, bool& created) {
        std::lock_guard lock(mutex);
        if (!create) {
            return Walk(parent, path, false, ERROR_CANTREAD, id, created);
        }
        return WriteTransaction([&] { return Walk(parent, path, true, ERROR_CANTWRITE, id, created); });
    }

    LONG DeleteKey(int64_t parent, std::string_view path, bool tree) {
        std::lock_guard lock(mutex);
        return WriteTransaction([&]() -> LONG {
            int64_t id = 0;
            bool created = false;
            if (const LONG r = Walk(parent, path, false, ERROR_CANTWRITE, id, created); r != ERROR_SUCCESS) {
                return r;
            }
            if (id >= HKEY_CLASSES_ROOT && id <= HKEY_USERS) {
                return ERROR_ACCESS_DENIED;
            }
            if (!tree) {
                Statement child(Prepare(kHasChild));
                const int rc = child.Bind(1, id).Step();
                if (rc != SQLITE_DONE) {
                    return rc == SQLITE_ROW ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
                }
            }
            Statement del(Prepare(kDeleteKey));
            return del.Bind(1, id).Step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
        });
    }

    LONG QueryValue(int64_t key, std::string_view name, DWORD* type, void* data, DWORD* size) {
        std::lock_guard lock(mutex);
        Statement q(Prepare(data ? kValueData : kValueSize));
        const int rc = q.Bind(1, key).Bind(2, Fold(name)).Step();
        if (rc == SQLITE_DONE) {
            return MissingBelow(key, ERROR_FILE_NOT_FOUND, ERROR_CANTREAD);
        }
        if (rc != SQLITE_ROW) {
            return ERROR_CANTREAD;
        }
        if (type) {
            *type = static_cast<DWORD>(q.Int(0));
        }
        if (!data) {
            if (size) {
                *size = static_cast<DWORD>(q.Int(1));
            }
            return ERROR_SUCCESS;
        }
        const std::string_view bytes = q.Bytes(1);
        const DWORD room = *size;
        *size = static_cast<DWORD>(bytes.size());
        if (bytes.size() > room) {
            return ERROR_MORE_DATA;
        }
        if (!bytes.empty()) {
            std::memcpy(data, bytes.data(), bytes.size());
        }
        return ERROR_SUCCESS;
    }

    LONG SetValue(int64_t key, std::string_view name, DWORD type, std::string_view bytes) {
        std::lock_guard lock(mutex);
        const std::string fold = Fold(name);
        return WriteTransaction([&]() -> LONG {
            const int exists = KeyExists(key);
            if (exists != 1) {
                return exists == 0 ? ERROR_KEY_DELETED : ERROR_CANTWRITE;
            }
            Statement update(Prepare(kUpdateValue));
            if (update.Bind(1, key).Bind(2, fold).Bind(3, type).Bind(4, bytes).Step() != SQLITE_DONE) {
                return ERROR_CANTWRITE;
            }
            if (sqlite3_changes(db) > 0) {
                return ERROR_SUCCESS;
            }
            Statement add(Prepare(kAddValue));
            const int rc = add.Bind(1, key).Bind(2, fold).Bind(3, type).Bind(4, bytes).Bind(5, name).Step();
            return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
        });
    }

    LONG DeleteValue(int64_t key, std::string_view name) {
        std::lock_guard lock(mutex);
        const std::string fold = Fold(name);
        return WriteTransaction([&]() -> LONG {
            Statement del(Prepare(kDeleteValue));
            if (del.Bind(1, key).Bind(2, fold).Step() != SQLITE_DONE) {
                return ERROR_CANTWRITE;
            }
            return sqlite3_changes(db) > 0 ? ERROR_SUCCESS : MissingBelow(key, ERROR_FILE_NOT_FOUND, ERROR_CANTWRITE);
        });
    }

    LONG Nth(const char* sql, int64_t key, DWORD index, std::string& name, DWORD* type) {
        std::lock_guard lock(mutex);
        Statement q(Prepare(sql));
        const int rc = q.Bind(1, key).Bind(2, static_cast<int64_t>(index)).Step();
        if (rc == SQLITE_DONE) {
            return MissingBelow(key, ERROR_NO_MORE_ITEMS, ERROR_CANTREAD);
        }
        if (rc != SQLITE_ROW) {
            return ERROR_CANTREAD;
        }
        name = std::string(q.Bytes(0));
        if (type) {
            *type = static_cast<DWORD>(q.Int(1));
        }
        return ERROR_SUCCESS;
    }
};

// --- SettingsStore

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

const std::string& SettingsStore::SetAsidePath() const {
    return m_impl->setAside;
}

size_t SettingsStore::SalvagedValues() const {
    return m_impl->salvaged;
}

const std::string& SettingsStore::FilePath() const {
    return m_impl->path;
}

std::shared_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& osPath, std::string* error) {
    std::string why;
    const std::string folder = ParentFolder(osPath);
    if (!CreateFoldersOs(folder, 0700)) {
        why = "cannot create " + folder + ": " + std::strerror(errno);
    } else {
        FolderLock lock(folder);
        std::string aside;
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto impl = std::make_unique<Impl>();
            const OpenResult result = impl->Open(osPath, why);
            if (result == OpenResult::Ok) {
                if (!aside.empty()) {
                    impl->Salvage(aside);
                }
                impl->setAside = aside;
                impl->path = osPath;
                return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
            }
            impl.reset();
            if (result == OpenResult::NotOurs) {
                break;
            }
            if (result == OpenResult::Failed) {
                auto reading = std::make_unique<Impl>();
                std::string unread;
                if (reading->OpenForReading(osPath, unread) == OpenResult::Ok) {
                    reading->path = osPath;
                    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(reading)));
                }
                break;
            }
            if (!aside.empty() || !SetAside(osPath, aside, why)) {
                break;
            }
        }
    }
    if (error) {
        *error = why;
    }
    return nullptr;
}

std::string SettingsStore::DefaultPath() {
    const std::string base = XdgFolderOs("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : base + "/Stitchora/settings.db";
}

std::shared_ptr<SettingsStore> SettingsStore::Current() {
    if (std::shared_ptr<SettingsStore> store = CurrentStore().Get())
        return store;
    std::lock_guard lock(g_openMutex);
    std::shared_ptr<SettingsStore> store = CurrentStore().Get();
    if (!store) {
        const std::string path = DefaultPath();
        std::string why = "no home folder";
        if (!path.empty() && CreatePrivateFolderOs(ParentFolder(path))) {
            store = OpenFile(path, &why);
        }
        if (store) {
            CurrentStore().Exchange(store);
        } else if (!g_currentReported) {
            g_currentReported = true;
            std::fprintf(stderr, "Stitchora: the settings cannot be kept: %s\n", why.c_str());
        }
    }
    return store;
}

ScopedSettingsStore InstallSettingsStore(std::shared_ptr<SettingsStore> store) {
    return {CurrentStore(), std::move(store)};
}

ScopedSettingsFailureNotice InstallSettingsFailureNotice(SettingsFailureNotice notice) {
    g_failureTold = false;
    return {FailureNotice(), std::move(notice)};
}

LONG SettingsKey::Written(LONG result) {
    // Told outside every lock of the store: the notice may show a window, whose events write settings again.
    if (result == ERROR_CANTWRITE && !g_failureTold.exchange(true)) {
        if (const SettingsFailureNotice notice = FailureNotice().Get()) {
            notice();
        } else {
            std::fprintf(stderr, "Stitchora: a setting could not be written; the settings of this run are not kept\n");
        }
    }
    return result;
}

// --- SettingsKey

SettingsKey::SettingsKey(SettingsKey&& other) noexcept
    : m_store(std::move(other.m_store)), m_id(other.m_id), m_access(other.m_access) {
    other.Close();
}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept {
    if (this != &other) {
        m_store = std::move(other.m_store);
        m_id = other.m_id;
        m_access = other.m_access;
        other.Close();
    }
    return *this;
}

void SettingsKey::Close() {
    m_store.reset();
    m_id = 0;
    m_access = 0;
}

LONG SettingsKey::OpenBelow(std::shared_ptr<SettingsStore> store, int64_t parent, std::string_view subKey,
                            REGSAM access, bool create, DWORD* disposition) {
    Close();
    if (!store) {
        return create ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
    int64_t id = 0;
    bool created = false;
    const LONG result = store->m_impl->OpenKey(parent, subKey, create, id, created);
    if (result == ERROR_SUCCESS) {
        m_store = std::move(store);
        m_id = id;
        m_access = access;
        if (disposition) {
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
    }
    return result;
}

LONG SettingsKey::Open(HKEY root, std::string_view subKey, REGSAM access) {
    return OpenBelow(SettingsStore::Current(), root, subKey, access, false, nullptr);
}

LONG SettingsKey::Open(const SettingsKey& parent, std::string_view subKey, REGSAM access) {
    if (!parent.IsOpen()) {
        Close();
        return ERROR_INVALID_HANDLE;
    }
    return OpenBelow(parent.m_store, parent.m_id, subKey, access, false, nullptr);
}

LONG SettingsKey::Create(HKEY root, std::string_view subKey, REGSAM access, DWORD* disposition) {
    return Written(OpenBelow(SettingsStore::Current(), root, subKey, access, true, disposition));
}

LONG SettingsKey::Create(const SettingsKey& parent, std::string_view subKey, REGSAM access, DWORD* disposition) {
    if (const LONG r = parent.CheckAccess(KEY_CREATE_SUB_KEY); r != ERROR_SUCCESS) {
        Close();
        return r;
    }
    return Written(OpenBelow(parent.m_store, parent.m_id, subKey, access, true, disposition));
}

LONG SettingsKey::CheckAccess(REGSAM right) const {
    if (!IsOpen()) {
        return ERROR_INVALID_HANDLE;
    }
    return (m_access & right) == right ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG SettingsKey::QueryValue(std::string_view name, DWORD* type, void* data, DWORD* size) const {
    if (const LONG r = CheckAccess(KEY_QUERY_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    if (data && !size) {
        return ERROR_INVALID_PARAMETER;
    }
    return m_store->m_impl->QueryValue(m_id, name, type, data, size);
}

LONG SettingsKey::GetValueSize(std::string_view name, DWORD* size) const {
    return QueryValue(name, nullptr, nullptr, size);
}

LONG SettingsKey::SetValue(std::string_view name, DWORD type, const void* data, DWORD size) {
    if (const LONG r = CheckAccess(KEY_SET_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    if (size > SettingsStore::kMaxValueSize || (size > 0 && !data)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Written(m_store->m_impl->SetValue(m_id, name, type, std::string_view(static_cast<const char*>(data), size)));
}

LONG SettingsKey::DeleteValue(std::string_view name) {
    if (const LONG r = CheckAccess(KEY_SET_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    return Written(m_store->m_impl->DeleteValue(m_id, name));
}

LONG SettingsKey::DeleteBelow(std::string_view subKey, bool tree) {
    if (const LONG r = CheckAccess(KEY_SET_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    return Written(m_store->m_impl->DeleteKey(m_id, subKey, tree));
}

LONG SettingsKey::DeleteKey(std::string_view subKey) {
    return DeleteBelow(subKey, false);
}

LONG SettingsKey::DeleteTree(std::string_view subKey) {
    return DeleteBelow(subKey, true);
}

LONG SettingsKey::EnumKey(DWORD index, std::string& name) const {
    if (const LONG r = CheckAccess(KEY_ENUMERATE_SUB_KEYS); r != ERROR_SUCCESS) {
        return r;
    }
    return m_store->m_impl->Nth(kNthKey, m_id, index, name, nullptr);
}

LONG SettingsKey::EnumValue(DWORD index, std::string& name, DWORD* type) const {
    if (const LONG r = CheckAccess(KEY_QUERY_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    return m_store->m_impl->Nth(kNthValue, m_id, index, name, type);
}

} // namespace platform
