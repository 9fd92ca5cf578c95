/*
 * Finds unused file names in the user's folders, clears leftovers of interrupted writes and orders
 * file lists. The two name makers count upwards until FileExists finds nothing; they create no
 * file, so a second call before the first file is written gives the same path. When no folder or
 * no free number is found they return false and leave `path` alone.
 */
#include "foundation/ProgramFolders.h"

#include "foundation/FilesAndFolders.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxFreeNumber = 9999;

bool StartsAboveAscii(const CString& text) {
    // The cast matters where char is signed: bytes above 127 would be negative there and never
    // pass the test.
    return !text.empty() && static_cast<unsigned char>(text.front()) > 127;
}

} // namespace

bool GetOriginalImageFolder(CString& folder) {
    if (!platform::GetUserFolder(platform::kOriginalImageFolder, folder))
        return false;
    folder += '/';
    return true;
}

bool MakeOriginalImageFileName(const CString& defaultExtension, CString& path, const CString* source) {
    const CString title = source ? GetFileTitle(*source) : CString();
    const CString extension = source ? GetDottedExtension(*source) : defaultExtension;
    CString folder;
    if (!GetOriginalImageFolder(folder))
        return false;
    for (int n = 1; n <= kMaxFreeNumber; ++n) {
        char number[16];
        // Hexadecimal, so the tenth name ends in "a" and the last, 9999, in "270f".
        std::snprintf(number, sizeof number, "%x", n);
        const CString candidate = folder + title + number + extension;
        if (!FileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool MakeFreeDesignFileName(const CString& source, CString& path) {
    CString folder;
    if (!platform::GetUserFolder(platform::kDesignFolder, folder))
        return false;
    const CString title = GetFileTitle(source);
    const CString extension = GetDottedExtension(source);
    for (int n = 0; n <= kMaxFreeNumber; ++n) {
        // Number 0 stands for the bare title, and the rest are decimal: when rose.wvd exists,
        // rose1.wvd is tried next.
        const CString candidate = folder + "/" + title + (n == 0 ? CString() : std::to_string(n)) + extension;
        if (!FileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

void RemoveKilledSaves() {
    // The data folder holds the journal of writes: made at the start, so that every write is noted.
    platform::GetUserDataFolder();
    platform::RemoveKilledWrites();
}

void SortByFileTitle(std::vector<CString>& paths) {
    std::sort(paths.begin(), paths.end(),
              [](const CString& a, const CString& b) { return GetFileTitle(a) < GetFileTitle(b); });
}

bool CompareFileTitles(const CString& a, const CString& b) {
    const bool cyrillicA = StartsAboveAscii(GetFileTitle(a));
    const bool cyrillicB = StartsAboveAscii(GetFileTitle(b));
    // The title only decides the group; within it whole paths are compared, so a/z.wvd comes
    // before b/a.wvd.
    if (cyrillicA != cyrillicB)
        return cyrillicA;
    return a < b;
}

void SortFileNames(std::vector<CString>& paths) {
    std::sort(paths.begin(), paths.end(), CompareFileTitles);
}
