/*
 * Keeps the undo log of a set-up run, in memory and, once StartJournal has succeeded, in a locked
 * file. A change is passed to Record before it is made, as a kind with its fields, so the log may
 * announce a change that never happened. TakeBack plays the entries backwards; Keep writes a
 * commit line and carries out the postponed deletions. If the process ends before either is done,
 * RecoverStoppedInstall later reads the file and does the same: finish when the commit line is
 * there, undo when it is not.
 */
#include "setup/InstallTrail.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = CInstallTrail::Entry;

CString TrailFolderOf(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos || slash == 0 ? CString("/") : path.substr(0, slash);
}

CString TrailNameOf(const CString& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string TrailOs(const CString& path) {
    return platform::ToOsPath(path);
}

bool TrailExists(const CString& path) {
    struct stat st;
    return lstat(TrailOs(path).c_str(), &st) == 0;
}

std::string TrailJournalPath() {
    const std::string base = platform::XdgFolderOs("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : base + "/Stitchora/setup-journal";
}

// A tab separates fields and a newline ends an entry in the journal, so neither may appear raw
// inside a field; the backslash is doubled to keep the reading unambiguous.
std::string TrailEscape(const CString& field) {
    std::string out;
    for (char c : field) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::vector<std::string> TrailSplitLine(const std::string& line) {
    // There is at least one field, even for an empty line, so the caller may use front(). A tab at
    // the end opens an empty last field, which a value of no bytes needs.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string TrailHex(const std::vector<BYTE>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The bytes of an even run of hex digits; nothing when the text is not one.
std::optional<std::vector<BYTE>> TrailUnhex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* from = text.data() + 2 * i;
        // from_chars may stop early without an error: "1g" reads as 1 and ends after one
        // character, hence the check of the end.
        const auto [end, error] = std::from_chars(from, from + 2, bytes[i], 16);
        if (error != std::errc() || end != from + 2)
            return std::nullopt;
    }
    return bytes;
}

// A value type as the journal writes it: a decimal number that fits a DWORD.
std::optional<DWORD> TrailNumber(const std::string& text) {
    DWORD value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool TrailKeyIsEmpty(const CString& key) {
    platform::SettingsKey open;
    std::string name;
    return open.Open(HKEY_CURRENT_USER, key) == ERROR_SUCCESS && open.EnumKey(0, name) == ERROR_NO_MORE_ITEMS &&
           open.EnumValue(0, name) == ERROR_NO_MORE_ITEMS;
}

// The fields are key, name, "1" when the value existed or "0", type, and the bytes in hex. An
// existing value is written back, one that did not exist is deleted.
void TrailPutBackValue(const Entry& entry) {
    if (entry.fields.size() < 5)
        return;
    const CString& key = entry.fields[0];
    const CString& name = entry.fields[1];
    platform::SettingsKey open;
    if (entry.fields[2] == "1") {
        const std::optional<std::vector<BYTE>> bytes = TrailUnhex(entry.fields[4]);
        const std::optional<DWORD> type = TrailNumber(entry.fields[3]);
        if (bytes && type && open.Create(HKEY_CURRENT_USER, key) == ERROR_SUCCESS)
            open.SetValue(name, *type, bytes->data(), static_cast<DWORD>(bytes->size()));
        return;
    }
    if (open.Open(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS) == ERROR_SUCCESS)
        open.DeleteValue(name);
    open.Close();
    // Keys the run made for its values go with them.
    for (CString at = key; !at.empty() && TrailKeyIsEmpty(at);) {
        DeleteRegistryTree(HKEY_CURRENT_USER, at);
        // Goes up one level, "A\B\C" to "A\B" to "A", until a key still holds something.
        const auto cut = at.rfind('\\');
        at = cut == CString::npos ? CString() : at.substr(0, cut);
    }
}

// Undoes the entries, last first.
void TrailUndo(const std::vector<Entry>& entries) {
    // Kept for the caller, who may still have to report the failure that led here.
    const int error = errno;
    // Backwards, so that files leave a folder before its "dir" entry is reached and a path changed
    // twice ends in its first state.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        const std::vector<CString>& f = e.fields;
        if (e.kind == "kept" && f.size() == 2) {
            // A path and its second name may be one file still: then only the second name goes.
            if (TrailExists(f[1]))
                rename(TrailOs(f[1]).c_str(), TrailOs(f[0]).c_str());
            unlink(TrailOs(f[1]).c_str());
        } else if (e.kind == "aside" && f.size() == 2) {
            if (TrailExists(f[1]))
                rename(TrailOs(f[1]).c_str(), TrailOs(f[0]).c_str());
        } else if (e.kind == "new" && f.size() == 1) {
            unlink(TrailOs(f[0]).c_str());
        } else if (e.kind == "watch" && !f.empty()) {
            // The search needs the recorded names in ascending order. A file that is not among
            // them came after the watch began and is removed; subfolders are left.
            const std::vector<CString> names(f.begin() + 1, f.end());
            for (const CString& name : FolderEntries(f[0]))
                if (!std::binary_search(names.begin(), names.end(), name) && !FolderExists(f[0] + "/" + name))
                    unlink(TrailOs(f[0] + "/" + name).c_str());
        } else if (e.kind == "dir" && f.size() == 1) {
            // rmdir removes an empty folder only, so one that has got other contents stays.
            rmdir(TrailOs(f[0]).c_str());
        } else if (e.kind == "value") {
            TrailPutBackValue(e);
        }
    }
    errno = error;
}

// Carries out what the entries left for the installation's standing, first to last.
void TrailFinish(const std::vector<Entry>& entries) {
    const int error = errno;
    bool menus = false;
    for (const Entry& e : entries) {
        const std::vector<CString>& f = e.fields;
        if (e.kind == "kept" && f.size() == 2) {
            unlink(TrailOs(f[1]).c_str());
        } else if (e.kind == "aside" && f.size() == 2) {
            DeleteFolderTree(f[1]);
        } else if (e.kind == "drop" && f.size() == 1) {
            DeleteFolderTree(f[0]);
        } else if (e.kind == "group" && f.size() == 2) {
            // A folder already gone still has its menu entry removed, so finishing can be repeated
            // after a stop between the two steps.
            if (!TrailExists(f[0]) || DeleteFolderTree(f[0])) {
                platform::Desktop::RemoveGroupMenu(f[1] == "1", platform::Cp1251ToUtf8(TrailNameOf(f[0])));
                menus = true;
            }
        }
    }
    if (menus)
        platform::Desktop::RefreshDatabases();
    errno = error;
}

// Whether the entry is one the trail writes, whole: its kind, its number of fields and, for a value, its type
// and bytes.
bool TrailEntryIsWhole(const Entry& e) {
    const std::vector<CString>& f = e.fields;
    const bool named = std::none_of(f.begin(), f.end(), [](const CString& field) { return field.empty(); });
    if (e.kind == "kept" || e.kind == "aside")
        return f.size() == 2 && named;
    if (e.kind == "new" || e.kind == "drop" || e.kind == "dir")
        return f.size() == 1 && named;
    if (e.kind == "watch")
        return !f.empty() && !f[0].empty();
    if (e.kind == "group")
        return f.size() == 2 && !f[0].empty() && (f[1] == "0" || f[1] == "1");
    if (e.kind == "value")
        return f.size() == 5 && (f[2] == "0" || (f[2] == "1" && TrailNumber(f[3]) && TrailUnhex(f[4])));
    return e.kind == "commit" && f.empty();
}

// The entries of the journal and whether the run came to stand; nothing when a line is not one the trail
// writes (the journal was damaged): nothing may then be done by it.
std::optional<std::vector<Entry>> TrailReadJournal(int fd, bool& stood) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    std::vector<Entry> entries;
    stood = false;
    // A line cut short by the stop was never acted on.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::vector<std::string> fields = TrailSplitLine(text.substr(at, end - at));
        Entry entry{fields.front(), {}};
        entry.fields.assign(fields.begin() + 1, fields.end());
        if (!TrailEntryIsWhole(entry))
            return std::nullopt;
        if (entry.kind == "commit")
            stood = true;
        else
            entries.push_back(std::move(entry));
    }
    return entries;
}

// A journal that cannot be read as one is renamed beside itself, for whoever wants to see what it held, and
// the user is told that the stopped run it describes was neither finished nor taken back.
void TrailSetAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path + ".damaged-" + stamp;
    struct stat st;
    for (int n = 2; lstat(aside.c_str(), &st) == 0; ++n)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0)
        return;
    MessageBox(nullptr,
               FormatString(platform::Utf8ToCp1251("Журнал прерванной установки поврежден, поэтому она не была ни "
                                                   "завершена, ни отменена.\nЖурнал сохранен под именем\n%s")
                                .c_str(),
                            platform::FromOsPath(aside).c_str()),
               ProductTitleRu(), MB_OK | MB_ICONWARNING);
}

} // namespace

void RecoverStoppedInstall() {
    // Files the stopped run was writing when it ended: their temporaries and notes go first.
    platform::RemoveKilledWrites();
    const std::string path = TrailJournalPath();
    if (path.empty())
        return;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    // No set-up writes anything but a file there: whatever else stands in its place is never opened.
    if (!S_ISREG(st.st_mode)) {
        TrailSetAside(path);
        return;
    }
    // O_NONBLOCK keeps open from waiting on a pipe; the fstat below looks at the opened file
    // itself, since the name may have come to mean another since lstat.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    // A set-up that runs now holds it.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        bool stood = false;
        const std::optional<std::vector<Entry>> entries = TrailReadJournal(fd, stood);
        if (!entries) {
            TrailSetAside(path);
            close(fd);
            return;
        }
        if (stood) {
            TrailFinish(*entries);
        } else {
            TrailUndo(*entries);
            // The desktop's indexes follow the menus and file types put back.
            if (!entries->empty())
                platform::Desktop::RefreshDatabases();
        }
        // Removed only after the work: if this stops midway, the next start can go through the
        // entries again.
        unlink(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    close(fd);
}

// A trail dropped without Keep or TakeBack, by an early return for example, counts as a failed
// run.
CInstallTrail::~CInstallTrail() {
    if (!m_entries.empty() || m_journal >= 0)
        TakeBack();
}

bool CInstallTrail::StartJournal() {
    // Must come first: the truncation below would wipe the entries of a stopped run before they
    // were used.
    RecoverStoppedInstall();
    const std::string path = TrailJournalPath();
    if (path.empty() || !platform::CreatePrivateFolderOs(path.substr(0, path.rfind('/'))))
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    // ftruncate stands last, so the file is emptied only once the lock is held; a set-up running
    // elsewhere keeps its entries.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    m_journal = fd;
    // Syncing the folder puts the journal's name on the disk; fdatasync in Record covers just its
    // contents.
    if (const int dir = open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool CInstallTrail::Record(Entry entry) {
    bool written = true;
    if (m_journal >= 0) {
        std::string line = entry.kind;
        for (const CString& field : entry.fields)
            line += "\t" + TrailEscape(field);
        line += '\n';
        // On the disk before the change it announces is made.
        written = write(m_journal, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                  fdatasync(m_journal) == 0;
        // A short write sets no errno; a full disk is assumed, so that callers have a reason to
        // report.
        if (!written && errno == 0)
            errno = ENOSPC;
    }
    // An entry that did not reach the disk is refused, and the false result tells the caller not
    // to make its change.
    if (written)
        m_entries.push_back(std::move(entry));
    return written;
}

bool CInstallTrail::MakeFolders(const CString& folder) {
    // Collected from the deepest up and recorded from the top down. With only "/a" there, "/a/b/c"
    // records "/a/b", then "/a/b/c"; the undo, going backwards, removes c before b.
    std::vector<CString> missing;
    for (CString at = folder; at.size() > 1 && !TrailExists(at); at = TrailFolderOf(at))
        missing.push_back(at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!Record({"dir", {*it}}))
            return false;
    return CreateFolderTree(folder);
}

// To be called before the path is written. It records "new" for a path not there yet, "kept" for a
// file given a second name by a hard link, and "aside" for anything else, which is renamed. An
// lstat error other than ENOENT gives false with nothing recorded.
bool CInstallTrail::Protect(const CString& path) {
    struct stat st;
    if (lstat(TrailOs(path).c_str(), &st) != 0)
        return errno == ENOENT && Record({"new", {path}});
    // In the same folder, since link and rename do not cross file systems. "/a/f" gets
    // "/a/.f.setup-old", and if that is taken "/a/.f.setup-old2".
    const CString base = TrailFolderOf(path) + "/." + TrailNameOf(path) + ".setup-old";
    CString second = base;
    struct stat other;
    for (int n = 2; lstat(TrailOs(second).c_str(), &other) == 0; ++n)
        second = base + std::to_string(n);
    // A second name keeps the file where it is, whole, until the new one takes its place in one step.
    if (S_ISREG(st.st_mode)) {
        if (!Record({"kept", {path, second}}))
            return false;
        if (link(TrailOs(path).c_str(), TrailOs(second).c_str()) == 0)
            return true;
    }
    // Also reached when link fails, as on a file system without hard links. The "kept" entry then
    // names a second file that was never made, and once "aside" is undone it finds nothing to
    // move.
    if (!Record({"aside", {path, second}}))
        return false;
    return rename(TrailOs(path).c_str(), TrailOs(second).c_str()) == 0;
}

void CInstallTrail::Drop(const CString& path) {
    Record({"drop", {path}});
}

void CInstallTrail::DropGroup(const CString& folder, bool common) {
    Record({"group", {folder, common ? "1" : "0"}});
}

bool CInstallTrail::WatchFolder(const CString& folder) {
    // Listed before Protect adds its second names to the folder. These are not in the watch entry,
    // but the undo reaches their own entries first and has removed them by then.
    const std::vector<CString> names = FolderEntries(folder);
    Entry watch{"watch", {folder}};
    watch.fields.insert(watch.fields.end(), names.begin(), names.end());
    if (!Record(std::move(watch)))
        return false;
    for (const CString& name : names) {
        const CString path = folder + "/" + name;
        struct stat st;
        if (lstat(TrailOs(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Protect(path))
            return false;
    }
    return true;
}

void CInstallTrail::DropUnchanged(const CString& folder) {
    // A copy, because Drop appends to m_entries and could move the elements under the loop.
    const std::vector<Entry> entries = m_entries;
    for (const Entry& e : entries) {
        if (e.kind != "kept" || e.fields.size() != 2 || TrailFolderOf(e.fields[0]) != folder)
            continue;
        // The same inode on the same device means both names are still one file: nothing has taken
        // the path's place since Protect linked it.
        struct stat now, before;
        if (stat(TrailOs(e.fields[0]).c_str(), &now) == 0 && stat(TrailOs(e.fields[1]).c_str(), &before) == 0 &&
            now.st_ino == before.st_ino && now.st_dev == before.st_dev)
            Drop(e.fields[0]);
    }
}

// Records type and bytes of the value as it is now, or "0" when key or value is missing, so that
// the undo deletes it. The bytes 0x41 0x42 are written as "4142".
bool CInstallTrail::NoteValue(const CString& key, const CString& name) {
    platform::SettingsKey open;
    DWORD size = 0;
    if (open.Open(HKEY_CURRENT_USER, key) != ERROR_SUCCESS || open.GetValueSize(name, &size) != ERROR_SUCCESS)
        return Record({"value", {key, name, "0", "0", ""}});
    std::vector<BYTE> bytes(size);
    DWORD type = REG_SZ;
    if (open.QueryValue(name, &type, bytes.data(), &size) != ERROR_SUCCESS)
        return Record({"value", {key, name, "0", "0", ""}});
    bytes.resize(size);
    return Record({"value", {key, name, "1", std::to_string(type), TrailHex(bytes)}});
}

void CInstallTrail::TakeBack() {
    // The journal is ended last, so a stop during the undo leaves it for the next run to repeat.
    TrailUndo(m_entries);
    m_entries.clear();
    EndJournal();
}

void CInstallTrail::Keep() {
    if (m_journal >= 0) {
        // Once this line is on the disk a stopped run is finished instead of undone, so it is
        // written before the first deletion. The terminating zero of the array is left out.
        const char commit[] = "commit\n";
        if (write(m_journal, commit, sizeof commit - 1) == static_cast<ssize_t>(sizeof commit - 1))
            fdatasync(m_journal);
    }
    TrailFinish(m_entries);
    m_entries.clear();
    EndJournal();
}

void CInstallTrail::EndJournal() {
    if (m_journal < 0)
        return;
    const std::string path = TrailJournalPath();
    unlink(path.c_str());
    close(m_journal);
    m_journal = -1;
    // The suite's folder goes with the journal when nothing else of it is there.
    rmdir(path.substr(0, path.rfind('/')).c_str());
}
