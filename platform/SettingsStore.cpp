#include "platform/SettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// How long a write waits for the database another program holds before it is kept to be written later: the
// window that made it must not stop for long. Kept writes are tried again this often, waiting this long.
constexpr int kWriteWaitMs = 2000;
constexpr int kRetryEveryMs = 500;
constexpr int kRetryWaitMs = 100;
constexpr int kExitWaitMs = 3000;
// Keys made while writes wait get ids that no key of the database reaches.
constexpr int64_t kFirstWaitingId = int64_t{1} << 40;
// Beside the database: the writes a run could not make before it ended, for the next opening to make.
constexpr const char kUnwrittenSuffix[] = ".unwritten";
constexpr const char kUnwrittenSchema[] = R"(
CREATE TABLE IF NOT EXISTS ops(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    kind INTEGER NOT NULL,
    root INTEGER NOT NULL,
    path BLOB NOT NULL,
    name BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL);
)";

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
constexpr const char kKeyOf[] = "SELECT parent, name FROM keys WHERE id = ?1";
constexpr const char kKeysFrom[] = "SELECT id FROM keys WHERE id >= ?1";
constexpr const char* kAllStatements[] = {kKeyExists, kFindChild, kAddChild,    kHasChild, kDeleteKey,
                                          kValueSize, kValueData, kUpdateValue, kAddValue, kDeleteValue,
                                          kNthKey,    kNthValue,  kKeyOf,       kKeysFrom};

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

// What SQLite keeps beside a database and opens with it: its rollback journal, its write-ahead log and the log's
// shared-memory index.
constexpr const char* kSideTails[] = {"-journal", "-wal", "-shm"};

// Whether anything stands at the path or at one of its side names.
bool AnythingAtOrBeside(const std::string& path) {
    return Exists(path) || std::any_of(std::begin(kSideTails), std::end(kSideTails),
                                       [&](const char* tail) { return Exists(path + tail); });
}

// Moves a damaged database, with its logs, out of the way; its shared-memory index is dropped.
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

// Whether each file SQLite may open beside the database is a regular file, not followed through a link, or absent.
bool SideFilesAreFiles(const std::string& path, std::string& why) {
    for (const char* tail : kSideTails) {
        struct stat st;
        const std::string side = path + tail;
        if (lstat(side.c_str(), &st) != 0 ? errno != ENOENT : !S_ISREG(st.st_mode)) {
            why = side + ": not a regular file";
            return false;
        }
    }
    return true;
}

// Creates the file as 0600, or makes an existing one of ours 0600, but one of more than one name, whose mode is
// another name's too. A file we may read but not write (another user's) is read as it stands, as on a read-only
// disk; one we may not even read is unreadable: damaged for our purpose. Only a regular file is ever opened: a link,
// folder, FIFO or device in the file's place is left exactly as it is (no link followed, no FIFO waited on) and no
// store is kept there. `empty`: the file has no bytes yet (just made, or left empty), so no database in it can be
// changed by opening. An existing file is only looked at through a path descriptor: closing any other descriptor of
// it would drop every lock the database's connections in this process hold on it, as such locks belong to the
// process.
OpenResult PrepareFile(const std::string& path, std::string& why, bool& empty) {
    // SQLite opens the files beside the database with it, and would wait on a FIFO there for ever: each of them
    // is what the database is, a regular file, or is not there.
    if (!SideFilesAreFiles(path, why)) {
        return OpenResult::NotOurs;
    }
    constexpr int kLook = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.c_str(), kLook);
    if (fd < 0 && errno == ENOENT) {
        // A new file: no connection can hold it yet.
        const int made = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int error = errno;
        if (made >= 0) {
            close(made);
        } else if (error != EEXIST) {
            why = path + ": " + std::strerror(error);
            return error == EACCES || error == EPERM ? OpenResult::Damaged : OpenResult::Failed;
        }
        fd = open(path.c_str(), kLook);
    }
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return OpenResult::Failed;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + ": not a regular file";
        close(fd);
        return OpenResult::NotOurs;
    }
    // The file the descriptor holds, whatever its name leads to meanwhile.
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    const bool writable = faccessat(AT_FDCWD, held.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    const int error = errno;
    const bool readable = writable || faccessat(AT_FDCWD, held.c_str(), R_OK, AT_EACCESS) == 0;
    if (!readable) {
        why = path + ": " + std::strerror(error);
        close(fd);
        return error == EACCES || error == EPERM ? OpenResult::Damaged : OpenResult::Failed;
    }
    empty = writable && st.st_size == 0;
    if (writable && st.st_uid == geteuid() && st.st_nlink == 1 && (st.st_mode & 0777) != 0600) {
        chmod(held.c_str(), 0600);
    }
    close(fd);
    if (!writable) {
        why = path + ": " + std::strerror(error);
    }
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

// Told outside every lock of the store: the notice may show a window, whose events write settings again.
void TellNotKept() {
    if (!g_failureTold.exchange(true)) {
        if (const SettingsFailureNotice notice = FailureNotice().Get()) {
            notice();
        } else {
            std::fprintf(stderr, "Stitchora: a setting could not be written; the settings of this run are not kept\n");
        }
    }
}

// A regular file of ours at the path, not followed through a link, with nothing but files beside it.
bool IsOurFile(const std::string& path) {
    struct stat st;
    std::string why;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
           SideFilesAreFiles(path, why);
}

} // namespace

struct SettingsStore::Impl {
    // A change the store made in its copy while the database was held, to be made in the database later. The key is
    // named by its path, as its id in the copy may stand for another key in the database.
    enum class OpKind : int64_t { CreateKey = 1, SetValue, DeleteValue, DeleteKey, DeleteTree };
    struct Op {
        OpKind kind = OpKind::CreateKey;
        int64_t root = 0;
        std::string path; // the key's names, "\"-joined
        std::string name;
        int64_t type = 0;
        std::string data;
    };

    sqlite3* db = nullptr;
    std::mutex mutex;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    std::string setAside;
    size_t salvaged = 0;
    std::string path;
    // The database was not there when the store was made: db is an empty store in memory until a write makes the
    // file or a read finds it made by another program. Reading makes nothing.
    bool unmade = false;
    bool unmadeReadTried = false; // a read found the file and could not open it: reads no longer try

    // While writes wait for the database, db is an in-memory copy of it with them made, which every read and
    // write of the store uses; the database's own connection waits here.
    std::vector<Op> waiting;
    sqlite3* fileDb = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> fileStatements;
    int64_t nextWaitingId = kFirstWaitingId;
    std::unordered_map<int64_t, int64_t> writtenIds; // a key made in a copy -> its id in the database
    int64_t takenUnwritten = 0;                      // the last row of the file beside taken in at the opening
    bool busy = false;                               // the last write transaction found the database held
    std::thread retrying;
    bool retryRunning = false;
    bool stopping = false;
    std::condition_variable wake;

    ~Impl() {
        StopRetrying();
        if (!Finish()) {
            std::fprintf(stderr, "Stitchora: settings written while another program held %s are lost\n",
                         path.c_str());
        }
        CloseConnection(db, statements);
        CloseConnection(fileDb, fileStatements);
    }

    static void CloseConnection(sqlite3*& conn, std::unordered_map<const char*, sqlite3_stmt*>& cache) {
        for (auto& [sql, stmt] : cache) {
            sqlite3_finalize(stmt);
        }
        cache.clear();
        sqlite3_close_v2(conn);
        conn = nullptr;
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

    enum class Opened { Writable, ReadOnly, None };

    // Opens the database at the path into this store, a damaged one set aside and salvaged (see OpenFile); a
    // store that cannot be written is read as it stands. Runs under the folder's lock.
    Opened OpenPath(const std::string& osPath, std::string& why) {
        std::string aside;
        for (int attempt = 0; attempt < 2; ++attempt) {
            CloseConnection(db, statements);
            const OpenResult result = Open(osPath, why);
            if (result == OpenResult::Ok) {
                if (!aside.empty()) {
                    Salvage(aside);
                }
                setAside = aside;
                path = osPath;
                TakeUnwritten();
                return Opened::Writable;
            }
            CloseConnection(db, statements);
            if (result == OpenResult::NotOurs) {
                break;
            }
            if (result == OpenResult::Failed) {
                std::string unread;
                if (OpenForReading(osPath, unread) == OpenResult::Ok) {
                    path = osPath;
                    return Opened::ReadOnly;
                }
                CloseConnection(db, statements);
                break;
            }
            if (!aside.empty() || !SetAside(osPath, aside, why)) {
                break;
            }
        }
        return Opened::None;
    }

    // Writes an earlier run left beside the database go in now, out of the folder's lock, or once it is free.
    // Under the mutex.
    void WriteTakenIn() {
        if (!WriteWaiting(0)) {
            StartRetrying();
        }
    }

    // The empty store of a database not made yet.
    bool OpenEmpty() {
        CloseConnection(db, statements);
        return sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
               Exec("PRAGMA foreign_keys = ON") == SQLITE_OK && Exec(kSchema) == SQLITE_OK;
    }

    // A store made before its database was there: the database is opened once it is there, and made (with its
    // folder) by the first write. False when a write cannot make it; a read then answers from the empty store.
    // Under the mutex.
    bool Ready(bool write) {
        if (!unmade || (!write && (unmadeReadTried || !Exists(path)))) {
            return true;
        }
        unmadeReadTried = unmadeReadTried || !write;
        const std::string folder = ParentFolder(path);
        std::string why;
        Opened opened = Opened::None;
        if (CreatePrivateFolderOs(folder)) {
            FolderLock lock(folder);
            opened = OpenPath(path, why);
        }
        if (opened == Opened::None) {
            OpenEmpty();
            return !write;
        }
        unmade = false;
        if (opened == Opened::Writable) {
            WriteTakenIn();
        }
        return true;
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
        busy = false;
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) {
            busy = (rc & 0xFF) == SQLITE_BUSY;
            return ERROR_CANTWRITE;
        }
        const LONG result = body();
        if (result == ERROR_SUCCESS && (rc = Exec("COMMIT")) == SQLITE_OK) {
            return ERROR_SUCCESS;
        }
        busy = result == ERROR_SUCCESS && (rc & 0xFF) == SQLITE_BUSY;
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
        Ready(false);
        parent = Resolve(parent);
        // A key that is there needs no write, so no wait for a database another program holds.
        const LONG found = Walk(parent, path, false, create ? ERROR_CANTWRITE : ERROR_CANTREAD, id, created);
        if (!create || found != ERROR_FILE_NOT_FOUND) {
            return found;
        }
        if (!Ready(true)) {
            return ERROR_CANTWRITE;
        }
        return Write([&] { return Walk(parent, path, true, ERROR_CANTWRITE, id, created); },
                     [&](Op& op) { return Describe(op, OpKind::CreateKey, parent, path); }, &created);
    }

    LONG DeleteKey(int64_t parent, std::string_view path, bool tree) {
        std::lock_guard lock(mutex);
        Ready(false); // an empty store has nothing to delete
        parent = Resolve(parent);
        return Write(
            [&]() -> LONG {
                int64_t id = 0;
                bool created = false;
                if (const LONG r = Walk(parent, path, false, ERROR_CANTWRITE, id, created); r != ERROR_SUCCESS) {
                    return r;
                }
                return RemoveKey(id, tree);
            },
            [&](Op& op) { return Describe(op, tree ? OpKind::DeleteTree : OpKind::DeleteKey, parent, path); });
    }

    LONG RemoveKey(int64_t id, bool tree) {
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
    }

    LONG QueryValue(int64_t key, std::string_view name, DWORD* type, void* data, DWORD* size) {
        std::lock_guard lock(mutex);
        Ready(false);
        key = Resolve(key);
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
        if (!Ready(true)) {
            return ERROR_CANTWRITE;
        }
        key = Resolve(key);
        return Write(
            [&]() -> LONG {
                const int exists = KeyExists(key);
                if (exists != 1) {
                    return exists == 0 ? ERROR_KEY_DELETED : ERROR_CANTWRITE;
                }
                return PutValue(key, name, type, bytes);
            },
            [&](Op& op) {
                op.name = name;
                op.type = type;
                op.data = bytes;
                return Describe(op, OpKind::SetValue, key);
            });
    }

    LONG PutValue(int64_t key, std::string_view name, int64_t type, std::string_view bytes) {
        const std::string fold = Fold(name);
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
    }

    LONG DeleteValue(int64_t key, std::string_view name) {
        std::lock_guard lock(mutex);
        Ready(false); // an empty store has nothing to delete
        key = Resolve(key);
        const std::string fold = Fold(name);
        return Write(
            [&]() -> LONG {
                Statement del(Prepare(kDeleteValue));
                if (del.Bind(1, key).Bind(2, fold).Step() != SQLITE_DONE) {
                    return ERROR_CANTWRITE;
                }
                return sqlite3_changes(db) > 0 ? ERROR_SUCCESS
                                               : MissingBelow(key, ERROR_FILE_NOT_FOUND, ERROR_CANTWRITE);
            },
            [&](Op& op) {
                op.name = name;
                return Describe(op, OpKind::DeleteValue, key);
            });
    }

    LONG Nth(const char* sql, int64_t key, DWORD index, std::string& name, DWORD* type) {
        std::lock_guard lock(mutex);
        Ready(false);
        key = Resolve(key);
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

    // --- writes that wait for a database another program holds; every function runs under the mutex

    bool Waiting() const { return fileDb != nullptr; }

    int64_t Resolve(int64_t id) const {
        const auto it = writtenIds.find(id);
        return it == writtenIds.end() ? id : it->second;
    }

    // Runs a write on the database when it is free within a short wait; else on the copy, where it is kept to be
    // written later. `describe` names the change by its key's path, read before it is made; with `made`, only a
    // write that made something is kept.
    LONG Write(const std::function<LONG()>& body, const std::function<bool(Op&)>& describe,
               const bool* made = nullptr) {
        if (Waiting()) {
            WriteWaiting(0);
        }
        if (!Waiting()) {
            sqlite3_busy_timeout(db, kWriteWaitMs);
            const LONG result = WriteTransaction(body);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            if (!busy || !StartWaiting()) {
                return result;
            }
        }
        Op op;
        const bool named = describe(op);
        const LONG result = WriteTransaction(body);
        if (result == ERROR_SUCCESS && named && (made == nullptr || *made)) {
            Keep(std::move(op));
            StartRetrying();
        }
        return result;
    }

    // The key's root and path as the connection in use holds them; false when the key is gone.
    bool PathOf(int64_t id, int64_t& root, std::string& path) {
        std::vector<std::string> names;
        for (int depth = 0; depth < 4096; ++depth) {
            if (id >= HKEY_CLASSES_ROOT && id <= HKEY_USERS) {
                root = id;
                path.clear();
                for (auto it = names.rbegin(); it != names.rend(); ++it) {
                    path += (path.empty() ? "" : "\\") + *it;
                }
                return true;
            }
            Statement q(Prepare(kKeyOf));
            if (q.Bind(1, id).Step() != SQLITE_ROW) {
                return false;
            }
            names.emplace_back(q.Bytes(1));
            id = q.Int(0);
        }
        return false;
    }

    bool Describe(Op& op, OpKind kind, int64_t key, std::string_view below = {}) {
        op.kind = kind;
        if (!PathOf(key, op.root, op.path)) {
            return false;
        }
        for (const std::string_view part : SplitKeyPath(below)) {
            op.path += (op.path.empty() ? "" : "\\") + std::string(part);
        }
        return true;
    }

    // In order; a value set again before anything deleted a key takes the place of the earlier one, so a
    // setting written over and over while the database is held is kept once.
    void Keep(Op op) {
        if (op.kind == OpKind::SetValue) {
            for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
                if (it->kind == OpKind::DeleteKey || it->kind == OpKind::DeleteTree) {
                    break;
                }
                if (it->root == op.root && Fold(it->path) == Fold(op.path) && Fold(it->name) == Fold(op.name)) {
                    if (it->kind == OpKind::SetValue) {
                        it->type = op.type;
                        it->data = std::move(op.data);
                        return;
                    }
                    break;
                }
            }
        }
        waiting.push_back(std::move(op));
    }

    void SwapConnections() {
        std::swap(db, fileDb);
        std::swap(statements, fileStatements);
    }

    // Copies the database into memory, as it stands, and uses the copy from now on.
    bool StartWaiting() {
        int64_t pageSize = 0;
        {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &raw, nullptr) == SQLITE_OK &&
                sqlite3_step(raw) == SQLITE_ROW) {
                pageSize = sqlite3_column_int64(raw, 0);
            }
            sqlite3_finalize(raw);
        }
        sqlite3* copy = nullptr;
        bool made = pageSize > 0 &&
                    sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(copy, ("PRAGMA page_size = " + std::to_string(pageSize)).c_str(), nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
        if (made) {
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
            made = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            made = sqlite3_backup_finish(backup) == SQLITE_OK && made;
        }
        const std::string floor = "UPDATE sqlite_sequence SET seq = max(seq, " + std::to_string(nextWaitingId - 1) +
                                  ") WHERE name = 'keys'";
        made = made && sqlite3_exec(copy, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(copy, floor.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!made) {
            sqlite3_close_v2(copy);
            return false;
        }
        fileDb = copy;
        SwapConnections();
        return true;
    }

    // Back to the database's connection; the copy goes.
    void StopWaiting() {
        SwapConnections();
        CloseConnection(fileDb, fileStatements);
    }

    // Makes one kept change on the connection in use. A key that went away meanwhile leaves nothing to change.
    LONG Replay(const Op& op) {
        int64_t id = 0;
        bool created = false;
        const bool make = op.kind == OpKind::CreateKey || op.kind == OpKind::SetValue;
        const LONG found = Walk(op.root, op.path, make, ERROR_CANTWRITE, id, created);
        if (found != ERROR_SUCCESS) {
            return found == ERROR_CANTWRITE ? found : ERROR_SUCCESS;
        }
        switch (op.kind) {
        case OpKind::SetValue:
            return PutValue(id, op.name, op.type, op.data);
        case OpKind::DeleteValue: {
            Statement del(Prepare(kDeleteValue));
            return del.Bind(1, id).Bind(2, Fold(op.name)).Step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
        }
        case OpKind::DeleteKey:
        case OpKind::DeleteTree: {
            const LONG r = RemoveKey(id, op.kind == OpKind::DeleteTree);
            return r == ERROR_ACCESS_DENIED ? ERROR_SUCCESS : r;
        }
        default:
            return ERROR_SUCCESS;
        }
    }

    // Writes what waits into the database in one transaction, waiting at most waitMs for it. True when nothing
    // waits any more.
    bool WriteWaiting(int waitMs) {
        if (!Waiting()) {
            return true;
        }
        // The keys made in the copy, to find their ids in the database for the handles open on them.
        std::vector<std::pair<int64_t, Op>> made;
        int64_t highest = nextWaitingId - 1;
        {
            Statement q(Prepare(kKeysFrom));
            q.Bind(1, nextWaitingId);
            while (q.Step() == SQLITE_ROW) {
                made.emplace_back(q.Int(0), Op{});
                highest = std::max(highest, q.Int(0));
            }
        }
        for (auto& [id, where] : made) {
            PathOf(id, where.root, where.path);
        }
        SwapConnections();
        sqlite3_busy_timeout(db, waitMs);
        std::unordered_map<int64_t, int64_t> ids;
        const LONG result = WriteTransaction([&]() -> LONG {
            for (const Op& op : waiting) {
                if (const LONG r = Replay(op); r != ERROR_SUCCESS) {
                    return r;
                }
            }
            for (const auto& [copyId, where] : made) {
                int64_t id = 0;
                bool created = false;
                if (Walk(where.root, where.path, false, ERROR_CANTWRITE, id, created) == ERROR_SUCCESS) {
                    ids[copyId] = id;
                }
            }
            return ERROR_SUCCESS;
        });
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (result != ERROR_SUCCESS) {
            SwapConnections();
            return false;
        }
        CloseConnection(fileDb, fileStatements);
        writtenIds.merge(ids);
        nextWaitingId = highest + 1;
        waiting.clear();
        if (takenUnwritten > 0) {
            ClearUnwritten();
        }
        return true;
    }

    // --- the file beside the database, for writes a run could not make before it ended

    std::string UnwrittenPath() const { return path + kUnwrittenSuffix; }

    // Takes in the writes an earlier run kept beside the database: made in a copy at once, so this run reads
    // them, and written with what this run adds. Runs under the opening's folder lock.
    void TakeUnwritten() {
        const std::string beside = UnwrittenPath();
        if (!IsOurFile(beside)) {
            return;
        }
        std::vector<Op> ops;
        int64_t last = 0;
        sqlite3* side = nullptr;
        sqlite3_stmt* read = nullptr;
        const std::string uri = "file:" + UriPath(beside) + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &side, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(side, "SELECT seq, kind, root, path, name, type, data FROM ops ORDER BY seq", -1,
                               &read, nullptr) == SQLITE_OK) {
            const auto bytes = [read](int column) {
                const void* data = sqlite3_column_blob(read, column);
                return data ? std::string(static_cast<const char*>(data), sqlite3_column_bytes(read, column))
                            : std::string();
            };
            while (sqlite3_step(read) == SQLITE_ROW) {
                last = sqlite3_column_int64(read, 0);
                const int64_t kind = sqlite3_column_int64(read, 1);
                const int64_t root = sqlite3_column_int64(read, 2);
                if (kind < static_cast<int64_t>(OpKind::CreateKey) || kind > static_cast<int64_t>(OpKind::DeleteTree) ||
                    root < HKEY_CLASSES_ROOT || root > HKEY_USERS ||
                    static_cast<size_t>(sqlite3_column_bytes(read, 6)) > SettingsStore::kMaxValueSize) {
                    continue;
                }
                ops.push_back(
                    Op{static_cast<OpKind>(kind), root, bytes(3), bytes(4), sqlite3_column_int64(read, 5), bytes(6)});
            }
        }
        sqlite3_finalize(read);
        sqlite3_close_v2(side);
        if (last == 0 || !StartWaiting()) {
            return;
        }
        if (WriteTransaction([&]() -> LONG {
                for (const Op& op : ops) {
                    if (const LONG r = Replay(op); r != ERROR_SUCCESS) {
                        return r;
                    }
                }
                return ERROR_SUCCESS;
            }) != ERROR_SUCCESS) {
            StopWaiting();
            return;
        }
        waiting = std::move(ops);
        takenUnwritten = last;
    }

    static bool Run(sqlite3* conn, const std::string& sql) {
        return sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Keeps what waits beside the database, in place of the rows this run took in from there.
    bool KeepUnwritten() {
        if (path.empty()) {
            return false;
        }
        const std::string beside = UnwrittenPath();
        FolderLock lock(ParentFolder(path));
        std::string why;
        bool empty = false;
        if (PrepareFile(beside, why, empty) != OpenResult::Ok) {
            return false;
        }
        sqlite3* side = nullptr;
        sqlite3_stmt* add = nullptr;
        bool kept = sqlite3_open_v2(beside.c_str(), &side, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
                        SQLITE_OK &&
                    sqlite3_busy_timeout(side, kBusyTimeoutMs) == SQLITE_OK && Run(side, "BEGIN IMMEDIATE");
        kept = kept && Run(side, kUnwrittenSchema) &&
               Run(side, "DELETE FROM ops WHERE seq <= " + std::to_string(takenUnwritten)) &&
               sqlite3_prepare_v2(side, "INSERT INTO ops(kind, root, path, name, type, data) VALUES (?,?,?,?,?,?)", -1,
                                  &add, nullptr) == SQLITE_OK;
        for (size_t i = 0; kept && i < waiting.size(); ++i) {
            const Op& op = waiting[i];
            sqlite3_reset(add);
            sqlite3_bind_int64(add, 1, static_cast<int64_t>(op.kind));
            sqlite3_bind_int64(add, 2, op.root);
            sqlite3_bind_blob64(add, 3, op.path.data(), op.path.size(), SQLITE_STATIC);
            sqlite3_bind_blob64(add, 4, op.name.data(), op.name.size(), SQLITE_STATIC);
            sqlite3_bind_int64(add, 5, op.type);
            sqlite3_bind_blob64(add, 6, op.data.data(), op.data.size(), SQLITE_STATIC);
            kept = sqlite3_step(add) == SQLITE_DONE;
        }
        sqlite3_finalize(add);
        kept = kept && Run(side, "COMMIT");
        if (!kept) {
            Run(side, "ROLLBACK");
        }
        sqlite3_close_v2(side);
        if (!kept && empty) {
            unlink(beside.c_str());
        }
        return kept;
    }

    // After the rows taken in at the opening were written into the database: they go from the file beside, and
    // the file with them when nothing else is in it (so also when no room was left to delete them).
    void ClearUnwritten() {
        const std::string beside = UnwrittenPath();
        const std::string taken = std::to_string(takenUnwritten);
        takenUnwritten = 0;
        FolderLock lock(ParentFolder(path));
        if (!IsOurFile(beside)) {
            return;
        }
        sqlite3* side = nullptr;
        bool onlyTaken = false;
        if (sqlite3_open_v2(beside.c_str(), &side, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(side, kBusyTimeoutMs);
            Run(side, "DELETE FROM ops WHERE seq <= " + taken);
            sqlite3_stmt* count = nullptr;
            const std::string others = "SELECT count(*) FROM ops WHERE seq > " + taken;
            if (sqlite3_prepare_v2(side, others.c_str(), -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW) {
                onlyTaken = sqlite3_column_int64(count, 0) == 0;
            }
            sqlite3_finalize(count);
        }
        sqlite3_close_v2(side);
        if (onlyTaken) {
            unlink(beside.c_str());
        }
    }

    // --- trying again

    void StartRetrying() {
        if (retryRunning || stopping) {
            return;
        }
        // A thread that ended has let go of the mutex for good.
        if (retrying.joinable()) {
            retrying.join();
        }
        retryRunning = true;
        retrying = std::thread([this] {
            std::unique_lock lock(mutex);
            while (!stopping) {
                wake.wait_for(lock, std::chrono::milliseconds(kRetryEveryMs));
                if (stopping || WriteWaiting(kRetryWaitMs)) {
                    break;
                }
            }
            retryRunning = false;
        });
    }

    void StopRetrying() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (retrying.joinable()) {
            retrying.join();
        }
    }

    // What waits is written, waiting a few seconds for the database, else kept beside it. False when it could
    // be kept nowhere; nothing waits afterwards either way.
    bool Finish() {
        std::lock_guard lock(mutex);
        if (!Waiting() || WriteWaiting(kExitWaitMs)) {
            return true;
        }
        const bool kept = KeepUnwritten();
        waiting.clear();
        takenUnwritten = 0;
        StopWaiting();
        return kept;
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

void SettingsStore::WriteWaitingBeforeExit() {
    if (!m_impl->Finish()) {
        TellNotKept();
    }
}

std::shared_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& osPath, std::string* error) {
    std::string why;
    const std::string folder = ParentFolder(osPath);
    auto impl = std::make_unique<Impl>();
    Impl::Opened opened = Impl::Opened::None;
    if (!CreateFoldersOs(folder, 0700)) {
        why = "cannot create " + folder + ": " + std::strerror(errno);
    } else {
        FolderLock lock(folder);
        opened = impl->OpenPath(osPath, why);
    }
    if (opened == Impl::Opened::Writable) {
        std::lock_guard lock(impl->mutex);
        impl->WriteTakenIn();
    }
    if (opened != Impl::Opened::None) {
        return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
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

std::shared_ptr<SettingsStore> SettingsStore::CurrentIfOpen() {
    return CurrentStore().Get();
}

std::shared_ptr<SettingsStore> SettingsStore::Current() {
    if (std::shared_ptr<SettingsStore> store = CurrentStore().Get())
        return store;
    std::lock_guard lock(g_openMutex);
    std::shared_ptr<SettingsStore> store = CurrentStore().Get();
    if (!store) {
        const std::string path = DefaultPath();
        std::string why = "no home folder";
        // Without a database (nor writes an earlier run kept for it) nothing is stored yet: the store reads as
        // empty and makes the database at its first write.
        if (!path.empty() && !Exists(path) && !Exists(path + kUnwrittenSuffix)) {
            auto impl = std::make_unique<Impl>();
            impl->path = path;
            impl->unmade = true;
            if (impl->OpenEmpty()) {
                store.reset(new SettingsStore(std::move(impl)));
            }
        } else if (!path.empty() && CreatePrivateFolderOs(ParentFolder(path))) {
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

ScopedSettingsFailureNotice InstallSettingsFailureNotice(SettingsFailureNotice notice) {
    g_failureTold = false;
    return {FailureNotice(), std::move(notice)};
}

LONG SettingsKey::Written(LONG result) {
    if (result == ERROR_CANTWRITE) {
        TellNotKept();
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
