#pragma once
// The journal of the writes that run: each SafeFileWriter notes its temporary in an entry of its own in
// "$XDG_DATA_HOME/Stitchora/.writes" (made and removed as writes come and go; not made without the data folder),
// and holds the entry locked until the temporary is in place or gone. A write that a kill or a power cut ended
// leaves its entry unlocked, and RemoveKilledWrites (platform/Files.h) removes the temporary it names, wherever
// that is. A file that no entry names is never removed, however much its name looks like a temporary's.

#include <string>
#include <sys/types.h>

namespace platform {

// Ends the name of every temporary, after the tag.
inline constexpr char kTemporaryMarker[] = ".stitchora-tmp";

// A fresh random tag: 16 lower-case hexadecimal digits. The journal's entry for a temporary is named by its tag.
std::string NewTemporaryTag();

// The mode the process gives a new file: 0666 less its umask.
mode_t NewFileMode();

class WriteJournalEntry {
public:
    // Notes the temporary's OS path under the tag and holds the entry locked. Without a data folder, or when the
    // entry cannot be made, nothing is noted and the write goes on: only a later sweep would miss it.
    WriteJournalEntry(const std::string& tag, const std::string& temporaryOsPath);
    // The write is over: the entry goes and with it the lock.
    ~WriteJournalEntry();
    WriteJournalEntry(const WriteJournalEntry&) = delete;
    WriteJournalEntry& operator=(const WriteJournalEntry&) = delete;

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace platform
