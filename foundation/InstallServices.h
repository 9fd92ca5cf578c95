#pragma once
// What the set-up and the uninstaller need of the foundation: the uninstall entry and registry trees, writing
// carried files, clean-up of old files, links, file associations and the small checks around them. Paths are
// cp1251 texts with '/' between folders.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// The product name of the uninstall entry and the key of that entry below the current user.
inline const CString ProductName = "Stitchora";
inline const CString UninstallKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stitchora";
// The Russian product title (cp1251): names the folder, the program group and the first links.
CString ProductTitleRu();

// The carried files: what WriteResourceToFile writes, by id. The set-up installs its payload; tests a fake.
class IRcDataSource {
public:
    virtual std::optional<std::span<const BYTE>> RcData(UINT id) const = 0;

protected:
    ~IRcDataSource() = default;
};
platform::ScopedHook<const IRcDataSource*> InstallRcDataSource(const IRcDataSource* source);
// The byte count of carried item `id`; 0 when it is not carried.
size_t ResourceSize(int id);

// Whether the regular file at the path holds exactly the bytes of carried item `id`.
bool FileHoldsResource(int id, const CString& path);

// Writes the bytes of item `id` to the path through a temporary with the mode. On failure errorCode is errno
// (0 when the id is not carried) and errorText "Error <FindResource>" or "Error <Write>".
bool WriteResourceToFile(int id, const CString& path, int& errorCode, CString* errorText, unsigned mode = 0644);

// Every file (not folder) whose extension is ".orgimg" in any letter case in the folder of the path: what an
// install over an earlier one takes away.
std::vector<CString> FindOrgImgFiles(const CString& path);

// Shows the text, and when errno is not 0 "\nСистемный код ошибки %d\n<system message>" after it, with the
// error icon.
void ReportLastError(const CString& text);

// Whether a new file can be created in the folder (one with a UUID's name is made and removed again).
bool IsFolderWritable(const CString& folder);

// Removes the file, or the folder with everything below it. Symbolic links are removed, never followed.
// True when nothing is left at the path.
bool DeleteFolderTree(const CString& path);

// Writes a link (a desktop entry) at linkPath: to a program a launcher (quoted Exec, working folder, the
// program's icon in <folder>/icons), to a document a Link entry with its file URL. S_OK or E_FAIL.
HRESULT CreateShellLink(const CString& target, const CString& linkPath, const CString& description);

// The uninstall entry of the current user.
class CUninstallKey {
public:
    CUninstallKey();
    // "DisplayName" = "Stitchora", "UninstallString" = "\"<folder>/UnInstall\"", both without terminator.
    bool WriteEntry(const CString& folder);

private:
    bool m_open = false;
};
bool DeleteUninstallKey();
bool DeleteRegistryTree(HKEY root, const CString& subKey);

// Small files an installation is about to change (desktop entries, menu files, MIME packages) as they were,
// so that one that does not finish puts each back byte for byte and removes the ones it added, with the
// folders it made for them.
class CNotedFiles {
public:
    // The file's bytes and mode, or that there is none, and its missing folders; a path's first note counts.
    void Note(const CString& path);
    // Every noted file as it was, then `beforeFolders`, then the noted missing folders removed again when they
    // are empty. The notes are spent.
    void PutBack(const std::function<void()>& beforeFolders = {});
    void Forget();
    bool Empty() const { return m_files.empty(); }

private:
    struct State {
        CString path;
        bool existed = false;
        std::vector<BYTE> bytes;
        unsigned mode = 0644;
        std::vector<CString> missingFolders; // deepest last
    };
    std::vector<State> m_files;
};

// What registering the file types replaces: the suite's MIME package, the desktop entries and the default
// applications of the types as they were, so that a set-up that fails or is cancelled leaves the file types as
// it found them (the ones an earlier installation registered included).
class CAssociationRecord {
public:
    // Notes what registering the extension for the program changes; the first note of each thing counts.
    void Note(const CString& extension, const CString& program);
    // Puts back everything noted and refreshes the desktop's databases; the notes are spent.
    void PutBack();
    bool Empty() const { return m_files.Empty() && m_defaults.empty(); }

private:
    struct DefaultLine {
        std::string type;
        std::string entryId;
        std::string earlier; // empty: the type had no default application
    };
    CNotedFiles m_files;
    std::vector<DefaultLine> m_defaults;
    bool m_listExisted = true;
};

// Registers the extension (".wvd" or ".bpl") for <folder>/<program>: the suite's MIME types, a hidden
// desktop entry <program in lower case>.desktop opening "%f", and that entry as the type's default
// application. False for another extension or when the type or entry could not be written. The record, when
// given, learns first what this replaces.
bool RegisterFileAssociation(const CString& extension, const CString& folder, const CString& program,
                             CAssociationRecord* record = nullptr);

// The files RegisterFileAssociation writes for the program: the suite's MIME package, the program's entry and
// the list of default applications.
std::vector<CString> AssociationFiles(const CString& program);

// Undoes RegisterFileAssociation when its entry opens <folder>/<program>: the entry, the default-application
// line and, once no entry of the suite's types is left, the MIME types. An entry of another folder stays.
void UnregisterFileAssociation(const CString& extension, const CString& folder, const CString& program);

// 0 for a Russian layout ("ru", or 419 as a number), 1 for an English one ("us", 409), else 2.
int ClassifyKeyboardLayout(const CString& layout);

// Whether the file's bytes contain the text's bytes; false when the file cannot be read.
bool FileContainsText(const CString& path, const CString& text);

// "<program folder>/Stitchora.log".
void GetLogFilePath(CString& path);

// The uninstaller's own file goes at once: nothing runs at the next logon here. True when it is gone.
bool ScheduleSelfDelete(const CString& path);

// The console's code page as the set-up reports it: 1251 for a CP1251 codeset, 65001 for UTF-8, else 0.
unsigned GetConsoleOutputCodePage();
