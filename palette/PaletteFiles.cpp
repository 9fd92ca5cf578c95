/*
 * Finds palette files in two places, below the user's data folder and in the program folder, and
 * lets the user's files win. The folder lookups write their result only on success, so a caller's
 * path survives a failure. One scan helper serves both the list for the current kind and the
 * choice of a starting folder; the title set carried from one scan to the next is what hides an
 * installed palette behind the user's own.
 */
#include "palette/PaletteFiles.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramFolders.h"
#include "palette/PaletteColor.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <set>

int PaletteKind = 0;

namespace {

CString KindFolderName(int kind) {
    return CString(platform::kPalettesFolder) + (kind == 1 ? "/Needle" : "/Bead");
}

// Appends the files of the folder with the extension whose titles are not in `titles`, and adds their titles.
void AppendPaletteFiles(const CString& folder, const CString& extension, std::set<CString>& titles,
                        std::vector<CString>& files) {
    std::error_code ec;
    std::vector<CString> found;
    // A missing or unreadable folder sets the error code and ends the loop, leaving whatever was
    // found so far.
    for (std::filesystem::directory_iterator it(platform::ToOsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const CString name = platform::FromOsPath(it->path().filename().string());
        if (!platform::HasExtension(name, extension))
            continue;
        if (titles.count(GetFileTitle(name)) == 0)
            found.push_back(folder + "/" + name);
    }
    // Titles are recorded only after the scan, so the check above sees earlier folders alone: two
    // files of one title in the same folder are both listed.
    for (const CString& path : found) {
        titles.insert(GetFileTitle(path));
        files.push_back(path);
    }
}

} // namespace

CString GetPaletteExtension(int kind) {
    return kind == 1 ? ".npl" : ".bpl";
}

bool GetPaletteKindFolder(CString& path, int kind) {
    CString folder;
    if (!platform::GetUserFolder(KindFolderName(kind), folder))
        return false;
    path = folder;
    return true;
}

bool GetInstalledPaletteKindFolder(CString& path, int kind) {
    const CString program = platform::GetProgramFolder();
    if (program.empty())
        return false;
    const CString folder = program + "/" + KindFolderName(kind);
    if (!FolderExists(folder))
        return false;
    path = folder;
    return true;
}

bool GetPaletteOpenFolder(CString& path, int kind) {
    CString user, installed;
    const bool hasUser = GetPaletteKindFolder(user, kind);
    if (hasUser) {
        std::set<CString> titles;
        std::vector<CString> files;
        AppendPaletteFiles(user, GetPaletteExtension(kind), titles, files);
        // The user's folder is created on demand and may be empty, so its existence alone does not
        // decide.
        if (!files.empty()) {
            path = user;
            return true;
        }
    }
    if (GetInstalledPaletteKindFolder(installed, kind)) {
        path = installed;
        return true;
    }
    if (hasUser)
        path = user;
    return hasUser;
}

void ListPaletteFiles(std::vector<CString>& files) {
    files.clear();
    const CString extension = GetPaletteExtension(PaletteKind);
    std::set<CString> titles;
    CString user, installed;
    if (GetPaletteKindFolder(user, PaletteKind))
        AppendPaletteFiles(user, extension, titles, files);
    if (GetInstalledPaletteKindFolder(installed, PaletteKind) && installed != user)
        AppendPaletteFiles(installed, extension, titles, files);
    // Sorting comes last, so user and installed files end up mixed by title; the scan order only
    // settles which duplicate is kept.
    SortByFileTitle(files);
}
