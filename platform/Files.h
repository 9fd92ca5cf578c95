#pragma once
// File-system services: the program and user folders, safe replacement of files, the read-only mark, whole-file
// reads and UUIDs. Paths are the programs' own texts (cp1251, '/' between folders); they become UTF-8 only here,
// where they reach the operating system. None of these functions shows a message or throws.

#include "platform/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

class WriteJournalEntry;

std::string ToOsPath(std::string_view path);
CString FromOsPath(std::string_view osPath);

// The running executable and its folder (without a trailing '/'); empty when the system does not tell.
CString GetProgramFile();
CString GetProgramFolder();

// The program folder holds what is installed and is not written at run time. What the programs write beside
// themselves goes to the same sub-folder of the user's data folder instead; readers look there first.
inline constexpr char kDesignFolder[] = "Design";
inline constexpr char kOriginalImageFolder[] = "OriginalImage";
inline constexpr char kPdfExportFolder[] = "PDF Export";
inline constexpr char kBellTemplateFolder[] = "3dBellTemplate";
inline constexpr char kPalettesFolder[] = "Palettes";
inline constexpr char kUndoFolder[] = "UndoQZ";

// $XDG_DATA_HOME/Stitchora, else ~/.local/share/Stitchora; created (0700) when missing. Empty on failure.
CString GetUserDataFolder();
// A folder below the user's data folder, created with its parents when missing. False when it cannot be made.
bool GetUserFolder(std::string_view relative, CString& folder);

// Creates every missing folder of the path; true when the path is a folder at the end.
bool CreateFolders(const CString& path);

// Read-only means no write bit at all. Setting it removes every write bit; clearing it gives the owner one.
bool QueryReadOnly(const CString& path, bool& readOnly);
bool ChangeReadOnly(const CString& path, bool readOnly);

// The whole of a regular file. False (and data empty) when it cannot be opened or fully read.
bool ReadFileBytes(const CString& path, std::vector<BYTE>& data);
// Replaces the file's content through SafeFileWriter.
bool WriteFileBytes(const CString& path, const void* data, size_t size);

// Writes a file as a temporary in the same folder and puts it in place of the target by renaming only when
// everything was written and flushed to disk. Until then, and after any failure, the old file stays as it
// was and the temporary is removed. The temporary (".<name>.<16 hex digits>.stitchora-tmp") is readable by its
// owner only until the rename; the new file then has the old one's mode, or a new file's. A read-only target is
// refused, like a write into it would be, unless the caller asks to replace it: the new file then takes the old
// one's mode, read-only mark included, before the rename, so the old file keeps its mark until it is replaced. A
// target that is a symbolic link is replaced where the link points. Each write is noted in the journal of writes
// (platform/FilesJournal.h) while it runs, so what a killed write leaves is found and removed later
// (RemoveKilledWrites), and nothing else is.
class SafeFileWriter {
public:
    enum class ReadOnlyTarget { Refuse, Replace };
    explicit SafeFileWriter(const CString& path, ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The temporary, for libraries that write to a file name of their own before Commit.
    const std::string& TempOsPath() const { return m_temp; }
    bool Write(const void* data, size_t size);
    // False when anything failed; the target is then unchanged.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_failed = false;
    uint64_t m_written = 0;      // bytes written through Write
    uint64_t m_writebackFrom = 0; // where the bytes not yet sent on their way to the disk begin
    mode_t m_mode = 0;           // the file's mode once it is in place
    std::unique_ptr<WriteJournalEntry> m_journal;
};

// Removes what writes ended by a kill or a power cut left, wherever they wrote: the temporaries of SafeFileWriter
// that the journal of writes names and no running write holds. Each program's start and each new write call it.
void RemoveKilledWrites();

// A write past the process's file-size limit fails with EFBIG, as on a full disk, instead of the signal ending the
// process with the user's unsaved work. Part of every program's start-up; started programs get the default back.
void MeetFileSizeLimitAsFullDisk();

// A 16-byte identifier, its bytes in the order of its text form.
using Uuid = std::array<BYTE, 16>;
Uuid NewUuid();
// The standard text form: 36 characters, lower-case hexadecimal in groups 8-4-4-4-12.
CString UuidToString(const Uuid& uuid);

// For the platform layer itself, on OS (UTF-8) paths.
// An XDG base folder: the variable's value when it is an absolute path, else the fallback below $HOME.
std::string XdgFolderOs(const char* variable, const char* fallbackBelowHome);
// Creates every missing folder of the path with the mode; true when the path is a folder at the end.
bool CreateFoldersOs(const std::string& osPath, mode_t mode);
// The same with 0700, and an existing folder of ours that others could enter made private.
bool CreatePrivateFolderOs(const std::string& osPath);

} // namespace platform
