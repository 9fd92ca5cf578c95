// The settings store's writes that wait: kept in a copy while another program holds the database, tried again,
// and kept beside the database for the next run when this one ends first (see SettingsStoreImpl.h).

#include "platform/SettingsStoreImpl.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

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

// A regular file of ours at the path, not followed through a link, with nothing but files beside it.
bool IsOurFile(const std::string& path) {
    struct stat st;
    std::string why;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
           SideFilesAreFiles(path, why);
}

} // namespace

int64_t SettingsStore::Impl::Resolve(int64_t id) const {
    const auto it = writtenIds.find(id);
    return it == writtenIds.end() ? id : it->second;
}

// Runs a write on the database when it is free within a short wait; else on the copy, where it is kept to be
// written later. `describe` names the change by its key's path, read before it is made; with `made`, only a
// write that made something is kept.
LONG SettingsStore::Impl::Write(const std::function<LONG()>& body, const std::function<bool(Op&)>& describe,
                                const bool* made) {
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
bool SettingsStore::Impl::PathOf(int64_t id, int64_t& root, std::string& path) {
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

bool SettingsStore::Impl::Describe(Op& op, OpKind kind, int64_t key, std::string_view below) {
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
void SettingsStore::Impl::Keep(Op op) {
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

void SettingsStore::Impl::SwapConnections() {
    std::swap(db, fileDb);
    std::swap(statements, fileStatements);
}

// Copies the database into memory, as it stands, and uses the copy from now on.
bool SettingsStore::Impl::StartWaiting() {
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
void SettingsStore::Impl::StopWaiting() {
    SwapConnections();
    CloseConnection(fileDb, fileStatements);
}

// Makes one kept change on the connection in use. A key that went away meanwhile leaves nothing to change.
LONG SettingsStore::Impl::Replay(const Op& op) {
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
bool SettingsStore::Impl::WriteWaiting(int waitMs) {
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

// Takes in the writes an earlier run kept beside the database: made in a copy at once, so this run reads
// them, and written with what this run adds. Runs under the opening's folder lock.
void SettingsStore::Impl::TakeUnwritten() {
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

bool SettingsStore::Impl::Run(sqlite3* conn, const std::string& sql) {
    return sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Keeps what waits beside the database, in place of the rows this run took in from there.
bool SettingsStore::Impl::KeepUnwritten() {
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
void SettingsStore::Impl::ClearUnwritten() {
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

void SettingsStore::Impl::StartRetrying() {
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

void SettingsStore::Impl::StopRetrying() {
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
bool SettingsStore::Impl::Finish() {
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

} // namespace platform
