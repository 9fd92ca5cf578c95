#pragma once
// The inside of the settings store, shared by its three parts: the database opened, its keys and values
// (SettingsStore.cpp), a damaged database set aside and salvaged (SettingsStoreSalvage.cpp), and the writes that
// wait for a database another program holds (SettingsStoreWaiting.cpp).

#include "platform/SettingsStore.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace settings_store {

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

std::vector<std::string_view> SplitKeyPath(std::string_view path);

std::string Fold(std::string_view name);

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

OpenResult Classify(int rc);

// What SQLite keeps beside a database and opens with it: its rollback journal, its write-ahead log and the log's
// shared-memory index.
constexpr const char* kSideTails[] = {"-journal", "-wal", "-shm"};

std::string ParentFolder(const std::string& path);

bool Exists(const std::string& path);

// A path as the file: URI's path, every byte a URI gives a meaning escaped.
std::string UriPath(const std::string& path);

// Whether each file SQLite may open beside the database is a regular file, not followed through a link, or absent.
bool SideFilesAreFiles(const std::string& path, std::string& why);

// Creates the file as 0600, or makes an existing one of ours 0600, but one of more than one name, whose mode is
// another name's too. A file we may read but not write (another user's) is read as it stands, as on a read-only
// disk; one we may not even read is unreadable: damaged for our purpose. Only a regular file is ever opened: a link,
// folder, FIFO or device in the file's place is left exactly as it is (no link followed, no FIFO waited on) and no
// store is kept there. `empty`: the file has no bytes yet (just made, or left empty), so no database in it can be
// changed by opening. An existing file is only looked at through a path descriptor: closing any other descriptor of
// it would drop every lock the database's connections in this process hold on it, as such locks belong to the
// process.
OpenResult PrepareFile(const std::string& path, std::string& why, bool& empty);

// Moves a damaged database, with its logs, out of the way; its shared-memory index is dropped.
bool SetAside(const std::string& path, std::string& aside, std::string& why);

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

} // namespace settings_store

// The helpers above serve the store's parts as if each part held them itself.
using namespace settings_store;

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

    ~Impl();
    static void CloseConnection(sqlite3*& conn, std::unordered_map<const char*, sqlite3_stmt*>& cache);
    sqlite3_stmt* Prepare(const char* sql);
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // --- opening

    OpenResult Fail(int rc, std::string& why);
    OpenResult OpenDatabase(const char* path, std::string& why);
    bool InWal();
    OpenResult UseWal(std::string& why, bool waitForDisk = true);
    OpenResult CheckSchema(std::string& why, bool mayBeNew);
    OpenResult CheckWhole(std::string& why);
    OpenResult Open(const std::string& path, std::string& why);
    OpenResult OpenForReading(const std::string& path, std::string& why);

    enum class Opened { Writable, ReadOnly, None };

    Opened OpenPath(const std::string& osPath, std::string& why);
    void WriteTakenIn();
    bool OpenEmpty();
    bool Ready(bool write);

    // --- salvage

    void Salvage(const std::string& aside);
    size_t SalvageRows(sqlite3* old, const char* select, const char* insert);
    bool CopyRow(sqlite3_stmt* read, const char* insert, bool values);

    // --- keys and values; every function runs under the mutex

    int KeyExists(int64_t id);
    LONG MissingBelow(int64_t id, LONG missing, LONG ioError);
    LONG WriteTransaction(const std::function<LONG()>& body);
    LONG Walk(int64_t parent, std::string_view path, bool create, LONG ioError, int64_t& id, bool& created);
    LONG OpenKey(int64_t parent, std::string_view path, bool create, int64_t& id, bool& created);
    LONG DeleteKey(int64_t parent, std::string_view path, bool tree);
    LONG RemoveKey(int64_t id, bool tree);
    LONG QueryValue(int64_t key, std::string_view name, DWORD* type, void* data, DWORD* size);
    LONG SetValue(int64_t key, std::string_view name, DWORD type, std::string_view bytes);
    LONG PutValue(int64_t key, std::string_view name, int64_t type, std::string_view bytes);
    LONG DeleteValue(int64_t key, std::string_view name);
    LONG Nth(const char* sql, int64_t key, DWORD index, std::string& name, DWORD* type);

    // --- writes that wait for a database another program holds; every function runs under the mutex

    bool Waiting() const { return fileDb != nullptr; }
    int64_t Resolve(int64_t id) const;
    LONG Write(const std::function<LONG()>& body, const std::function<bool(Op&)>& describe, const bool* made = nullptr);
    bool PathOf(int64_t id, int64_t& root, std::string& path);
    bool Describe(Op& op, OpKind kind, int64_t key, std::string_view below = {});
    void Keep(Op op);
    void SwapConnections();
    bool StartWaiting();
    void StopWaiting();
    LONG Replay(const Op& op);
    bool WriteWaiting(int waitMs);

    // --- the file beside the database, for writes a run could not make before it ended

    std::string UnwrittenPath() const { return path + kUnwrittenSuffix; }
    void TakeUnwritten();
    static bool Run(sqlite3* conn, const std::string& sql);
    bool KeepUnwritten();
    void ClearUnwritten();

    // --- trying again

    void StartRetrying();
    void StopRetrying();
    bool Finish();
};

} // namespace platform
