#pragma once
// File-system primitives. Paths are cp1251 texts with '/' between folders; they are converted for each
// system call. Read-only means that no write permission bit is set. Failures answer false and leave errno
// as the failing call set it (GetLastErrorText tells it).

#include "platform/WinTypes.h"

#include <cstdint>
#include <ctime>
#include <uuid/uuid.h>
#include <vector>

// True for an existing file or folder.
bool FileExists(const char* path);
inline bool FileExists(const CString& path) {
    return FileExists(path.c_str());
}
// True for an existing folder named by an absolute path ("/" too; one trailing '/' is ignored). Relative paths
// and network forms ("//server/...") are never folders here.
bool FolderExists(const char* path);
inline bool FolderExists(const CString& path) {
    return FolderExists(path.c_str());
}
// The names in the folder ("." and ".." left out), sorted; none when it cannot be read.
std::vector<CString> FolderEntries(const CString& folder);
// There are no drives: every absolute path lies on one.
bool DriveExists(const CString& path);
// Creates every missing folder along the path; true when the folder exists at the end.
bool CreateFolderTree(const CString& path);
// True when the file is gone afterwards (also when it never existed); a read-only file is made writable first.
bool ForceDeleteFile(const CString& path);
bool SetReadOnly(const CString& path);
bool ClearReadOnly(const CString& path);
bool GetReadOnly(const CString& path, bool& readOnly);

// Transfers exactly `count` bytes through an open descriptor, over short transfers and interruptions.
bool WriteFileExact(int fd, const void* buffer, size_t count);
bool ReadFileExact(int fd, void* buffer, size_t count);
// The whole file; on failure `data` may hold what was allocated.
bool ReadWholeFile(const CString& path, std::vector<BYTE>& data);

// Replaces in place the characters that a file name cannot hold: \ / → -, : → ~, * → #, ? | → !, " → ', < > → _.
void MakeValidFileName(CString& name);

// Keeps `copies` numbered copies of the file beside it (x.wvd1 the newest, x.wvd2 older, ...); true when the
// newest copy was written.
bool MakeBackupCopies(const CString& path, int copies);

// A path for a temporary file at the top of the user's data folder: a new UUID's text and the extension. The
// file is not created. False when there is no data folder.
bool MakeUuidFileName(const CString& extension, CString& path);

// The folder of downloaded pictures (named by string 130): the one in the installation folder ("InstallPath")
// where it exists and the user may write into it, else the one in the user's data folder, made on first use.
// False only when it cannot be made.
bool GetDownloadFolder(CString& folder);

class CUuid {
public:
    CUuid();
    // A new value; 0 on success.
    int Create();
    // 36 lower-case hexadecimal characters in groups 8-4-4-4-12.
    CString ToString() const;

private:
    uuid_t m_uuid;
};
