#pragma once
// Folders the program writes into and the names it gives files there, and the orders in which file lists are
// shown. The folders are the user's (platform/Files); paths are cp1251 texts with '/' between folders, split
// into their parts by platform/FileNames.

#include "platform/FileNames.h"
#include "platform/WinTypes.h"

#include <vector>

using platform::GetDottedExtension;
using platform::GetFileName;
using platform::GetFileTitle;

// The user's "OriginalImage" folder, created with its parents when missing; with a trailing '/' on success.
bool GetOriginalImageFolder(CString& folder);
// A path in that folder that does not exist yet: the source's title (none without a source) followed by a
// number 1..9999 in lower-case hexadecimal, with the source's extension (without a source, `defaultExtension`).
bool MakeOriginalImageFileName(const CString& defaultExtension, CString& path, const CString* source = nullptr);
// A path in the user's "Design" folder that does not exist yet: the source's name, else its title followed by
// 1..9999, with its extension.
bool MakeFreeDesignFileName(const CString& source, CString& path);

// Clears away what saves and exports killed in an earlier run left (hidden temporaries of up to the whole file's
// size), in whichever folder they were writing; a file of the user's is never touched.
void RemoveKilledSaves();

// Ascending by file title, byte by byte as unsigned bytes.
void SortByFileTitle(std::vector<CString>& paths);
// Titles beginning with a byte above 127 (Cyrillic) first, then by whole path.
bool CompareFileTitles(const CString& a, const CString& b);
void SortFileNames(std::vector<CString>& paths);
