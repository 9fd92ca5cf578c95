/*
 * Keeps a tree of keys and typed values in a SQLite database and answers handle operations with
 * system error codes. A key handle checks its access mask, then calls the Impl of the store it
 * shares; that locks its mutex, lets Ready open a database that was not there before, maps the key
 * id with Resolve and runs cached statements or a transaction. Opening goes through OpenPath,
 * which tries the file for writing, moves a damaged one aside and tries once more, or falls back
 * to reading. Write results pass through Written, which tells the first lost write after the mutex
 * is released.
 */
#include "platform/SettingsStore.h"
#include "platform/SettingsStoreImpl.h"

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

namespace settings_store {

// Empty parts are dropped, so leading, trailing and doubled separators do not matter: "\A\\B\"
// gives A and B, and "" gives no parts, which Walk takes as the parent itself. The views point
// into the caller's text and must not outlive it.
std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t sep = path.find('\\');
        const std::string_view part = path.substr(0, sep);
        if (!part.empty()) {
            parts.push_back(part);
        }
        // The last part needs its own case: npos + 1 wraps to 0, so substr would give the same
        // path again and the loop would not end.
        path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
    }
    return parts;
}

// The result is stored in the fold columns and compared at each look-up, so a change to the
// folding can make names already in a database unreachable.
std::string Fold(std::string_view name) {
    return Cp1251ToUpper(name);
}

// Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xFF is 11, SQLITE_CORRUPT. Damaged lets OpenPath move the file away, so only codes about the
// file's content give it; a busy database or a full disk gives Failed and the file stays.
OpenResult Classify(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Failed;
}

// "/a/b" gives "/a", "b" gives "." and "/b" gives "/". The slash at position 0 is a case of its
// own because cutting there would leave an empty string.
std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// lstat does not follow links, so a link that leads nowhere still counts as present. A failure for
// another reason, such as a folder that may not be searched, counts as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Makes a path fit for a "file:" URI, where '?' and '#' would end the path and '%' would start an
// escape. "a b?" becomes "a%20b%3F"; slashes stay as they are.
std::string UriPath(const std::string& path) {
    std::string out;
    // The bytes must be unsigned: as a negative char, a byte from 0x80 up would give c >> 4 a
    // negative index into kHex.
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

bool SideFilesAreFiles(const std::string& path, std::string& why) {
    for (const char* tail : kSideTails) {
        struct stat st;
        const std::string side = path + tail;
        // When lstat fails, only "not there" is accepted; when it succeeds, only a regular file
        // is. A side file whose state cannot be found out therefore stops the opening.
        if (lstat(side.c_str(), &st) != 0 ? errno != ENOENT : !S_ISREG(st.st_mode)) {
            why = side + ": not a regular file";
            return false;
        }
    }
    return true;
}

// Looks at the path before SQLite does and makes a missing file with mode 0600. The answer steers
// OpenPath: NotOurs leaves the file alone, Damaged has it moved aside, Failed leads to a try at
// reading only. The empty flag is set only once the file has proved readable.
OpenResult PrepareFile(const std::string& path, std::string& why, bool& empty) {
    // SQLite opens the files beside the database with it, and would wait on a FIFO there for ever: each of them
    // is what the database is, a regular file, or is not there.
    if (!SideFilesAreFiles(path, why)) {
        return OpenResult::NotOurs;
    }
    // O_PATH names the file without opening it for reading or writing, so it needs no permission
    // on the file itself and does not block on a FIFO. Closing such a descriptor also leaves the
    // POSIX locks of a SQLite connection in this process alone, which closing an ordinary one
    // would drop. With O_NOFOLLOW a link is held as a link and fails the S_ISREG test below.
    constexpr int kLook = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.c_str(), kLook);
    if (fd < 0 && errno == ENOENT) {
        // A new file: no connection can hold it yet.
        const int made = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Copied at once, since the calls that follow may change errno.
        const int error = errno;
        if (made >= 0) {
            close(made);
        } else if (error != EEXIST) {
            why = path + ": " + std::strerror(error);
            return error == EACCES || error == EPERM ? OpenResult::Damaged : OpenResult::Failed;
        }
        // Reached after EEXIST too: another program made the file since the first look, and it is
        // then judged like one that was there from the start.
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
    // Asked through /proc, so the answer is about the very file checked above, and with the
    // effective ids, which are the ones an open uses.
    const bool writable = faccessat(AT_FDCWD, held.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    // Taken before the second faccessat can overwrite it, because the message at the end has to
    // tell why writing was refused.
    const int error = errno;
    const bool readable = writable || faccessat(AT_FDCWD, held.c_str(), R_OK, AT_EACCESS) == 0;
    // No permission even to read means nothing can be taken from the file as it is, so it counts
    // as Damaged and makes way for a new one. A file that can be read but not written goes on to
    // Failed and is read as it stands.
    if (!readable) {
        why = path + ": " + std::strerror(error);
        close(fd);
        return error == EACCES || error == EPERM ? OpenResult::Damaged : OpenResult::Failed;
    }
    // A file made a moment ago has size 0 as well, so Open treats new and emptied files alike.
    empty = writable && st.st_size == 0;
    // The mode belongs to the file and not to its name, so it is narrowed only when the user owns
    // the file and it has a single name; otherwise the change would show under its other hard
    // links. A mode of 0644 becomes 0600, and a chmod that fails does not stop the opening.
    if (writable && st.st_uid == geteuid() && st.st_nlink == 1 && (st.st_mode & 0777) != 0600) {
        chmod(held.c_str(), 0600);
    }
    close(fd);
    if (!writable) {
        why = path + ": " + std::strerror(error);
    }
    return writable ? OpenResult::Ok : OpenResult::Failed;
}

} // namespace settings_store

namespace {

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
// Must equal the user_version set at the end of kSchema; otherwise CheckSchema would take a
// database made by this code for damaged at its next opening.
constexpr int kSchemaVersion = 1;

// Other threads may open keys on the current store, so its hook locks.
Hook<std::shared_ptr<SettingsStore>, std::mutex>& CurrentStore() {
    static Hook<std::shared_ptr<SettingsStore>, std::mutex> store;
    return store;
}
std::mutex g_openMutex; // one opening of the user's database at a time
// Guarded by g_openMutex. Current tries the opening again at each call while there is no store,
// and this keeps the message from being repeated.
bool g_currentReported = false;

Hook<SettingsFailureNotice, std::mutex>& FailureNotice() {
    static Hook<SettingsFailureNotice, std::mutex> notice;
    return notice;
}
std::atomic<bool> g_failureTold{false};

// Told outside every lock of the store: the notice may show a window, whose events write settings again.
void TellNotKept() {
    // The exchange lets one thread through even when several writes fail at the same moment.
    if (!g_failureTold.exchange(true)) {
        if (const SettingsFailureNotice notice = FailureNotice().Get()) {
            notice();
        } else {
            std::fprintf(stderr, "Stitchora: a setting could not be written; the settings of this run are not kept\n");
        }
    }
}

} // namespace

// The order matters: the retries are stopped first, then Finish makes the last try while there is
// still a connection to write to, and the connections go last.
SettingsStore::Impl::~Impl() {
    StopRetrying();
    if (!Finish()) {
        std::fprintf(stderr, "Stitchora: settings written while another program held %s are lost\n",
                     path.c_str());
    }
    CloseConnection(db, statements);
    CloseConnection(fileDb, fileStatements);
}

// The statements are finalized first, because sqlite3_close_v2 keeps a connection alive until its
// last statement is gone. Emptying the cache keeps Prepare from handing out a statement of the
// closed connection, and the null in conn makes a second call harmless, which OpenPath relies on.
void SettingsStore::Impl::CloseConnection(sqlite3*& conn, std::unordered_map<const char*, sqlite3_stmt*>& cache) {
    for (auto& [sql, stmt] : cache) {
        sqlite3_finalize(stmt);
    }
    cache.clear();
    sqlite3_close_v2(conn);
    conn = nullptr;
}

// The cache goes by the address of the SQL text, not by its characters, so callers must pass
// constants that stay in place; a buffer refilled with other SQL would get the old statement back.
// On failure the answer is null and nothing is cached, so a later call tries again.
sqlite3_stmt* SettingsStore::Impl::Prepare(const char* sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) {
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long, so it is
    // not given the small lookaside memory meant for short-lived objects.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements.emplace(sql, stmt);
    return stmt;
}

// The connection's own message replaces the general text for the code, as it may name the table or
// column concerned. It speaks of the latest SQLite call, so nothing else may run on the connection
// before this. db is null when sqlite3_open_v2 found no memory for a connection.
OpenResult SettingsStore::Impl::Fail(int rc, std::string& why) {
    why = sqlite3_errstr(rc);
    if (db && sqlite3_errmsg(db)) {
        why = sqlite3_errmsg(db);
    }
    return Classify(rc);
}

// After a failure db may still hold a connection, which the caller has to close; OpenPath does so
// before it goes on.
OpenResult SettingsStore::Impl::OpenDatabase(const char* path, std::string& why) {
    int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(rc, why);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite has to be told this for each connection. Without it ON DELETE CASCADE would not run,
    // and deleting a key would leave its values and sub-keys behind as rows without an owner.
    if ((rc = Exec("PRAGMA foreign_keys = ON")) != SQLITE_OK) {
        return Fail(rc, why);
    }
    // Opened for reading only (the file or its folder refuses writes): read as it stands, never set aside.
    if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLITE_OPEN_READWRITE falls back to a read-only connection without an error, hence the
        // question above. Failed, and not Damaged, sends OpenPath on to OpenForReading.
        why = "the settings database cannot be written";
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool SettingsStore::Impl::InWal() {
    sqlite3_stmt* raw = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) == SQLITE_OK &&
        sqlite3_step(raw) == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(raw, 0);
        // Compared before the finalize below, which frees the text.
        wal = mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
    }
    sqlite3_finalize(raw);
    return wal;
}

// A database already in the log's mode stays as it is: switching writes to the file.
OpenResult SettingsStore::Impl::UseWal(std::string& why, bool waitForDisk) {
    int rc = InWal() ? SQLITE_OK : Exec("PRAGMA journal_mode = WAL");
    // Open passes false for an empty file, so the synchronous = OFF it has just set stays in force
    // while the schema is written. With the log, NORMAL syncs at checkpoints and not at each
    // commit: a power cut may cost the latest commits but leaves the database consistent.
    if (rc == SQLITE_OK && waitForDisk) {
        rc = Exec("PRAGMA synchronous = NORMAL");
    }
    return rc == SQLITE_OK ? OpenResult::Ok : Fail(rc, why);
}

// A new database gets the schema; any other must be ours, whole and of our version. Only a new one is
// written: reading the others asks for no room on the disk.
OpenResult SettingsStore::Impl::CheckSchema(std::string& why, bool mayBeNew) {
    // IMMEDIATE takes the write lock at once. When two programs meet at the same empty file, one
    // writes the schema and the other waits, then finds version 1 and writes nothing.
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
            // Failed keeps the file in place: it holds no tables, but this connection may not put
            // any in.
            why = "no settings are stored yet";
            result = OpenResult::Failed;
        } else if ((rc = Exec(kSchema)) != SQLITE_OK) {
            result = Fail(rc, why);
        }
    } else if (version != kSchemaVersion) {
        // Version 0 with tables in it lands here too, being some other SQLite database. When
        // opened for writing, Damaged has it moved aside instead of written into.
        why = "not a settings database of this version";
        result = OpenResult::Damaged;
    }
    // A failed COMMIT can leave the transaction open, as SQLITE_BUSY does; changing the result
    // here makes the ROLLBACK below end it.
    if (result == OpenResult::Ok && (rc = Exec("COMMIT")) != SQLITE_OK) {
        result = Fail(rc, why);
    }
    if (result != OpenResult::Ok) {
        Exec("ROLLBACK");
    }
    return result;
}

// Two tests: quick_check looks at the structure of the file, then preparing each statement of
// kAllStatements finds missing tables and columns, which catches a foreign database that happens
// to carry the same user_version. The prepared statements stay in the cache for later use.
OpenResult SettingsStore::Impl::CheckWhole(std::string& why) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    std::string answer;
    // One row is enough: a sound database answers with the single row "ok", and otherwise the
    // first row already names a problem for the message.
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

// Each step runs only if those before it answered Ok, so r and why keep the first failure. On
// failure the connection may be left open for OpenPath to close.
OpenResult SettingsStore::Impl::Open(const std::string& path, std::string& why) {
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
        // A database found in another journal mode is switched here, after the checks; a new one
        // gets its synchronous setting back.
        r = UseWal(why);
    }
    return r;
}

// The stored settings as they stand when the file cannot be written (a read-only file system, a full disk):
// read without changing anything, every write refused. Without room for the log's index beside the file,
// the file is read as it is, which the last program to close it left whole.
OpenResult SettingsStore::Impl::OpenForReading(const std::string& path, std::string& why) {
    OpenResult r = OpenResult::Failed;
    // mode=ro comes first because it still takes locks against programs that write. immutable=1
    // tells SQLite that nobody changes the file and drops the locking, so it is the second choice.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        // "/home/a b/s.db" gives "file:/home/a%20b/s.db?mode=ro".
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
        // Damaged ends the loop as Ok does; only Failed, where the way of opening may be the
        // cause, goes on to the next mode.
        if (r != OpenResult::Failed) {
            break;
        }
    }
    return r;
}

// Opens the database at the path into this store, a damaged one set aside and salvaged (see OpenFile); a
// store that cannot be written is read as it stands. Runs under the folder's lock.
SettingsStore::Impl::Opened SettingsStore::Impl::OpenPath(const std::string& osPath, std::string& why) {
    // Empty until a database has been moved away. A second Damaged answer finds it filled and ends
    // the loop, so one opening sets aside one database at most.
    std::string aside;
    // For a damaged file the first round moves it away; the second finds nothing at the path,
    // makes an empty file, gives it the schema and salvages what it can from the one set aside.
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
            // The reading has a message of its own, so why still tells what kept the database from
            // being opened for writing.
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
void SettingsStore::Impl::WriteTakenIn() {
    if (!WriteWaiting(0)) {
        StartRetrying();
    }
}

// The empty store of a database not made yet.
bool SettingsStore::Impl::OpenEmpty() {
    // With the same schema in memory, the reading methods run their usual statements and find the
    // four roots, and need no case for a missing database.
    CloseConnection(db, statements);
    return sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
           Exec("PRAGMA foreign_keys = ON") == SQLITE_OK && Exec(kSchema) == SQLITE_OK;
}

// A store made before its database was there: the database is opened once it is there, and made (with its
// folder) by the first write. False when a write cannot make it; a read then answers from the empty store.
// Under the mutex.
bool SettingsStore::Impl::Ready(bool write) {
    // Returns at once when the store has its database, or when a read has nothing to gain: either
    // an earlier read already tried the opening, or there is no file yet. A write on an unmade
    // store goes on to the opening each time.
    if (!unmade || (!write && (unmadeReadTried || !Exists(path)))) {
        return true;
    }
    unmadeReadTried = unmadeReadTried || !write;
    const std::string folder = ParentFolder(path);
    std::string why;
    Opened opened = Opened::None;
    if (CreatePrivateFolderOs(folder)) {
        // Held for the opening alone: it ends with this block, before WriteTakenIn runs.
        FolderLock lock(folder);
        opened = OpenPath(path, why);
    }
    if (opened == Opened::None) {
        // OpenPath closes the in-memory connection before it tries the file, so a new one is
        // needed for the statements that follow. The answer is then true for a read, which finds
        // nothing, and false for a write.
        OpenEmpty();
        return !write;
    }
    // A database opened for reading only ends the unmade state as well, so later writes do not try
    // the opening again.
    unmade = false;
    if (opened == Opened::Writable) {
        WriteTakenIn();
    }
    return true;
}

// 1 when the key exists, 0 when not, -1 when the database failed.
int SettingsStore::Impl::KeyExists(int64_t id) {
    Statement q(Prepare(kKeyExists));
    const int rc = q.Bind(1, id).Step();
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}

// What a missed look-up below the key means: the key itself may be gone.
LONG SettingsStore::Impl::MissingBelow(int64_t id, LONG missing, LONG ioError) {
    const int exists = KeyExists(id);
    return exists == 1 ? missing : exists == 0 ? ERROR_KEY_DELETED : ioError;
}

// Runs body between BEGIN and COMMIT; an answer other than ERROR_SUCCESS rolls back what body did,
// such as parent keys Walk had already added. busy is left true only when another connection's
// lock stopped BEGIN or COMMIT, which tells a write that may succeed later from one that was
// refused.
LONG SettingsStore::Impl::WriteTransaction(const std::function<LONG()>& body) {
    busy = false;
    // Taking the write lock before body starts means that what body looks up cannot be changed by
    // another program before body writes.
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        busy = (rc & 0xFF) == SQLITE_BUSY;
        return ERROR_CANTWRITE;
    }
    const LONG result = body();
    if (result == ERROR_SUCCESS && (rc = Exec("COMMIT")) == SQLITE_OK) {
        return ERROR_SUCCESS;
    }
    // When body failed, rc is still the SQLITE_OK of BEGIN, and body's own answer is handed back.
    busy = result == ERROR_SUCCESS && (rc & 0xFF) == SQLITE_BUSY;
    Exec("ROLLBACK");
    return result == ERROR_SUCCESS ? ERROR_CANTWRITE : result;
}

// Goes down one name at a time, id being the key reached so far: "A\B" under 2147483649 looks for
// A below that id, then for B below A's id. An empty path gives the parent itself, once it is
// known to exist. With create it must run in a transaction, or a failure half-way would leave the
// upper keys behind. After a failure id may point part of the way down.
LONG SettingsStore::Impl::Walk(int64_t parent, std::string_view path, bool create, LONG ioError, int64_t& id,
                               bool& created) {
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
        // Below a key just added nothing exists yet, so the names after it are added too; the flag
        // therefore holds for the last key as well.
        created = true;
    }
    return ERROR_SUCCESS;
}

// A create takes two passes: a walk that only reads, then, if a name was missing, a second walk
// inside a write. The second starts again from parent because another program may have made some
// of the keys meanwhile.
LONG SettingsStore::Impl::OpenKey(int64_t parent, std::string_view path, bool create, int64_t& id, bool& created) {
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

// The path is walked inside the write, so the id found still belongs to that path when RemoveKey
// deletes it. An empty path deletes the parent key itself.
LONG SettingsStore::Impl::DeleteKey(int64_t parent, std::string_view path, bool tree) {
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

// Has to run inside a write transaction: the look for sub-keys and the delete are two statements,
// and a sub-key added between them would vanish with its parent. One row is deleted here; the
// schema's ON DELETE CASCADE takes its values and whatever lies below.
LONG SettingsStore::Impl::RemoveKey(int64_t id, bool tree) {
    // The ids 2147483648 to 2147483651 are the roots that kSchema puts in. They are refused even
    // when empty, since nothing here would make them again.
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

// Both statements give the type in column 0; column 1 is the bytes when there is a buffer and the
// size when there is none. A caller that passes data must pass size too, which
// SettingsKey::QueryValue checks.
LONG SettingsStore::Impl::QueryValue(int64_t key, std::string_view name, DWORD* type, void* data, DWORD* size) {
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
    // Read before the stored size replaces it. A value of 10 bytes with room for 4 gives *size =
    // 10 and ERROR_MORE_DATA, and the buffer is not touched.
    const DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (bytes.size() > room) {
        return ERROR_MORE_DATA;
    }
    // An empty value may come with a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    return ERROR_SUCCESS;
}

LONG SettingsStore::Impl::SetValue(int64_t key, std::string_view name, DWORD type, std::string_view bytes) {
    std::lock_guard lock(mutex);
    if (!Ready(true)) {
        return ERROR_CANTWRITE;
    }
    key = Resolve(key);
    return Write(
        [&]() -> LONG {
            // Without this look, a key deleted by another program would show only as an insert
            // refused by the foreign key, and be answered with ERROR_CANTWRITE instead of
            // ERROR_KEY_DELETED.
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

// Updates first and inserts only when there was no such value. The update is not given the name,
// so the first spelling stays. Both statements need one transaction around them, or another
// program could add the same name in between and the insert would break UNIQUE(owner, fold).
LONG SettingsStore::Impl::PutValue(int64_t key, std::string_view name, int64_t type, std::string_view bytes) {
    const std::string fold = Fold(name);
    Statement update(Prepare(kUpdateValue));
    if (update.Bind(1, key).Bind(2, fold).Bind(3, type).Bind(4, bytes).Step() != SQLITE_DONE) {
        return ERROR_CANTWRITE;
    }
    // SQLite counts the rows matched, even when the new data equal the old, so storing the same
    // value twice does not fall through to the insert.
    if (sqlite3_changes(db) > 0) {
        return ERROR_SUCCESS;
    }
    Statement add(Prepare(kAddValue));
    const int rc = add.Bind(1, key).Bind(2, fold).Bind(3, type).Bind(4, bytes).Bind(5, name).Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG SettingsStore::Impl::DeleteValue(int64_t key, std::string_view name) {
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
            // A delete that matches nothing ends in SQLITE_DONE too, so the count has to tell
            // whether the value was there.
            return sqlite3_changes(db) > 0 ? ERROR_SUCCESS
                                           : MissingBelow(key, ERROR_FILE_NOT_FOUND, ERROR_CANTWRITE);
        },
        [&](Op& op) {
            op.name = name;
            return Describe(op, OpKind::DeleteValue, key);
        });
}

// Serves both enumerations: sql picks keys or values, and column 1 is read only when a type is
// wanted. No cursor is kept between calls, so index counts in the rows as they are now, and
// entries added or deleted during an enumeration can shift the later ones.
LONG SettingsStore::Impl::Nth(const char* sql, int64_t key, DWORD index, std::string& name, DWORD* type) {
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

// --- SettingsStore

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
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
        // Covers OpenPath alone; it is released before WriteTakenIn, so waiting for a held
        // database does not keep other programs from opening theirs in this folder.
        FolderLock lock(folder);
        opened = impl->OpenPath(osPath, why);
    }
    if (opened == Impl::Opened::Writable) {
        std::lock_guard lock(impl->mutex);
        impl->WriteTakenIn();
    }
    if (opened != Impl::Opened::None) {
        // The constructor is private, so std::make_shared could not call it.
        return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
    }
    if (error) {
        *error = why;
    }
    return nullptr;
}

std::string SettingsStore::DefaultPath() {
    const std::string base = XdgFolderOs("XDG_CONFIG_HOME", ".config");
    // An empty answer means that no base folder was found; Current then opens nothing.
    return base.empty() ? std::string() : base + "/Stitchora/settings.db";
}

std::shared_ptr<SettingsStore> SettingsStore::CurrentIfOpen() {
    return CurrentStore().Get();
}

// Looks twice: without g_openMutex for the usual case, then again under it, as another thread may
// have opened the store while this one waited. A failure is not remembered, so the next call tries
// the opening again.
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
            // Handed over only when the store is complete, because other threads fetch it without
            // g_openMutex.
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

// Only ERROR_CANTWRITE speaks of the database; answers such as ERROR_FILE_NOT_FOUND concern the
// request. Call it on the result of a finished Impl method: the store's mutex is free by then, and
// a notice that writes settings does not lock up.
LONG SettingsKey::Written(LONG result) {
    if (result == ERROR_CANTWRITE) {
        TellNotKept();
    }
    return result;
}

// --- SettingsKey

SettingsKey::SettingsKey(SettingsKey&& other) noexcept
    : m_store(std::move(other.m_store)), m_id(other.m_id), m_access(other.m_access) {
    // The move has already emptied the other's store; this clears its id and access too, so its
    // operations answer ERROR_INVALID_HANDLE.
    other.Close();
}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept {
    // Without this test, moving a key onto itself would end in Close and lose the handle.
    if (this != &other) {
        m_store = std::move(other.m_store);
        m_id = other.m_id;
        m_access = other.m_access;
        other.Close();
    }
    return *this;
}

// Gives up this key's share of the store. When it was the last one, the store ends here, and its
// destructor makes the last try at writes still waiting.
void SettingsKey::Close() {
    m_store.reset();
    m_id = 0;
    m_access = 0;
}

// Closes the handle first, so a failed opening leaves it closed and not on its old key. The access
// asked for is only noted here; CheckAccess holds later calls to it. The disposition is written on
// success alone.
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

// Does not go through Written as Create does, since a read that fails loses no setting.
LONG SettingsKey::Open(HKEY root, std::string_view subKey, REGSAM access) {
    return OpenBelow(SettingsStore::Current(), root, subKey, access, false, nullptr);
}

LONG SettingsKey::Create(HKEY root, std::string_view subKey, REGSAM access, DWORD* disposition) {
    return Written(OpenBelow(SettingsStore::Current(), root, subKey, access, true, disposition));
}

// Each bit of right must have been granted: KEY_READ, 0x20019, contains KEY_QUERY_VALUE, 0x0001,
// but 0x20019 & KEY_SET_VALUE, 0x0002, is 0 and answers ERROR_ACCESS_DENIED. Callers use m_store
// right after this, so it must also rule out a closed key.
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
    // The store reads *size whenever it is given a buffer, so a buffer without a size has to stop
    // here.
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
    // The limit, 16 << 20 = 16777216 bytes, is itself allowed, and null data with size 0 stores an
    // empty value.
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

// The right to set values covers deleting as well. With an empty subKey the handle's own key goes,
// yet the handle stays open, and later calls such as SetValue answer ERROR_KEY_DELETED.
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
    // Listing values counts as reading them, so this asks for KEY_QUERY_VALUE;
    // KEY_ENUMERATE_SUB_KEYS covers sub-keys alone.
    if (const LONG r = CheckAccess(KEY_QUERY_VALUE); r != ERROR_SUCCESS) {
        return r;
    }
    return m_store->m_impl->Nth(kNthValue, m_id, index, name, type);
}

} // namespace platform
