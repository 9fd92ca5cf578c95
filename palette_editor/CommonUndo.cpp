/*
 * Stores palette states as files and steps back and forth through them. A change calls BeginStep,
 * which writes the state before it to one pending file, and then CommitStep, which copies that
 * file under a new name and adds it to the step list. Undo runs the same pair on the current state
 * first, so that Redo has something to return to. An empty folder name switches the whole store
 * off, and the calls then report success without writing.
 */
#include "palette_editor/CommonUndo.h"

#include "foundation/MemoryStream.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "palette_editor/PaletteWork.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tintarium {

namespace {

constexpr char kLockName[] = ".lock";
constexpr char kPendingName[] = "variant.und";

// Takes the folder's lock without waiting; -1 when another instance holds it or it cannot be opened.
int TryLock(const fs::path& folder) {
    // The lock belongs to the open file, so a child program that inherited the descriptor could
    // keep it held after the editor ended; O_CLOEXEC prevents that.
    const int fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loose files and the folders of instances that are no longer running.
void RemoveLeftovers(const fs::path& base) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        std::error_code entryError;
        if (entry.is_directory(entryError)) {
            // The system drops a lock when its process ends, even by a crash, so getting it shows
            // that no running instance holds this folder. The lock is kept until the folder has
            // been removed.
            const int fd = TryLock(entry.path());
            if (fd >= 0) {
                fs::remove_all(entry.path(), entryError);
                ::close(fd);
            }
        } else {
            fs::remove(entry.path(), entryError);
        }
    }
}

} // namespace

CCommonUndo::CCommonUndo() {
    CString base;
    if (platform::GetUserFolder(platform::kUndoFolder, base))
        Open(base);
}

void CCommonUndo::Open(const CString& base) {
    if (!platform::CreateFolders(base))
        return;
    const fs::path osBase = platform::ToOsPath(base);
    // This has to come before the instance's own folder is made, which would otherwise be an
    // unlocked folder like any leftover.
    RemoveLeftovers(osBase);
    const CString own = base + "/" + platform::UuidToString(platform::NewUuid());
    const fs::path osOwn = platform::ToOsPath(own);
    std::error_code ec;
    if (!fs::create_directory(osOwn, ec))
        return;
    fs::permissions(osOwn, fs::perms::owner_all, ec);
    m_lock = TryLock(osOwn);
    // Without the lock another instance would take the folder for a leftover and delete it, so it
    // is given up and undo stays off.
    if (m_lock < 0) {
        fs::remove_all(osOwn, ec);
        return;
    }
    // Set last: a folder name that is not empty means that the folder was made and m_lock holds
    // its lock. The destructor relies on this.
    m_folder = own;
}

CCommonUndo::~CCommonUndo() {
    if (m_folder.empty())
        return;
    std::error_code ec;
    fs::remove_all(platform::ToOsPath(m_folder), ec);
    ::close(m_lock);
}

CString CCommonUndo::PendingPath() const {
    return m_folder + "/" + kPendingName;
}

bool CCommonUndo::WriteSnapshot(const CString& path, const ::CColorSet& palette) {
    const uint32_t size = palette.GetBinarySize();
    // A palette image of 1000 bytes makes a file of 1004, whose first four bytes hold the 1000.
    std::vector<BYTE> bytes(size_t{4} + size);
    CMemoryStream head(bytes.data(), 4);
    CMemoryStream body(bytes.data() + 4, size);
    if (!head.WriteDword(size) || !palette.WriteBinary(body))
        return false;
    return platform::WriteFileBytes(path, bytes.data(), bytes.size());
}

bool CCommonUndo::ReadSnapshot(const CString& path, ::CColorSet& palette) {
    std::vector<BYTE> bytes;
    if (!platform::ReadFileBytes(path, bytes) || bytes.size() < 4)
        return false;
    uint32_t size = 0;
    CMemoryStream head(bytes.data(), 4);
    // The check for at least 4 bytes above keeps this subtraction from wrapping round. A file of
    // 104 bytes may announce up to 100; a larger length means it was cut short.
    if (!head.ReadDword(size) || size > bytes.size() - 4)
        return false;
    CMemoryStream body(bytes.data() + 4, size);
    return palette.ReadBinary(body);
}

bool CCommonUndo::BeginStep(IUndoTarget& target) {
    if (m_folder.empty())
        return true;
    std::error_code ec;
    // A pending file from an earlier step must go first. If the target then gives no palette,
    // CommitStep would otherwise store that old state as a new step.
    fs::remove(platform::ToOsPath(PendingPath()), ec);
    // No snapshot of a palette the list could not give back whole: the step then does not happen.
    const ::CColorSet* palette = target.CollectPaletteForUndo();
    // Cleared so that a failure without a system error, such as a palette that cannot be written
    // to its buffer, reports 0 and not the leftover of an earlier call.
    errno = 0;
    if (palette == nullptr || WriteSnapshot(PendingPath(), *palette))
        return true;
    m_error = errno;
    return false;
}

bool CCommonUndo::CommitStep(bool advance) {
    if (m_folder.empty())
        return true;
    const fs::path pending = platform::ToOsPath(PendingPath());
    std::error_code ec;
    // Nothing pending means BeginStep had no palette to keep. That counts as success, but no step
    // is added and the position stays.
    if (!fs::exists(pending, ec))
        return true;
    // Written whole or not at all: a step cut short would undo into a damaged palette.
    std::vector<BYTE> bytes;
    const CString step = m_folder + "/" + platform::UuidToString(platform::NewUuid()) + ".und";
    errno = 0;
    if (!platform::ReadFileBytes(PendingPath(), bytes) || !platform::WriteFileBytes(step, bytes.data(), bytes.size())) {
        m_error = errno;
        return false;
    }
    fs::remove(pending, ec);
    m_steps.push_back(step);
    // After a change the position moves past the stored state, so that Undo finds it one below.
    // Undo passes false because it moves the position itself.
    if (advance)
        ++m_position;
    return true;
}

void CCommonUndo::Clear() {
    std::error_code ec;
    for (const CString& step : m_steps)
        fs::remove(platform::ToOsPath(step), ec);
    m_steps.clear();
    m_position = 0;
    if (!m_folder.empty())
        fs::remove(platform::ToOsPath(PendingPath()), ec);
}

bool CCommonUndo::Undo(IUndoTarget& target) {
    if (!CanUndo())
        return true;
    // With one change made, the list is [A] and the position 1. Undo appends the current state,
    // giving [A, B], steps down to 0 and restores A; Redo goes up to 1 and restores B. On failure
    // the position has not moved and the palette shown is untouched.
    if (!BeginStep(target) || !CommitStep(false))
        return false;
    --m_position;
    Restore(target);
    return true;
}

void CCommonUndo::Redo(IUndoTarget& target) {
    if (!CanRedo())
        return;
    ++m_position;
    Restore(target);
}

void CCommonUndo::Restore(IUndoTarget& target) {
    if (m_position < 0 || m_position >= static_cast<int>(m_steps.size()))
        return;
    // Read into a fresh palette: a damaged snapshot leaves the shown one as it was.
    ::CColorSet palette;
    if (ReadSnapshot(m_steps[static_cast<size_t>(m_position)], palette))
        target.RestoreFromUndo(palette);
}

void TellUndoSnapshotFailed(UINT textId, int error) {
    CString text = LoadResString(textId);
    // An error of 0 means no system reason is known, and the message then consists of the main
    // text alone.
    if (const CString reason = error != 0 ? GetFileErrorText(error) : CString(); !reason.empty())
        text += "\n" + reason;
    EditorMessageBox(text, MB_ICONEXCLAMATION);
}

} // namespace tintarium
