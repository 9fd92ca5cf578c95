#pragma once
// The set-up's page rules that need no window: titles, the welcome texts, the painted background, the check
// for running programs of the suite, the folder page's proposal and checks, the drive rows, and the agreement's
// RTF text.

#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CDC;

// The page caption with the version in place of its "%s"; a caption without one stays as it is.
CString FormatPageTitle(const CString& caption);
// "Сборка от: 22 Сен 2026" from the compiler's "Sep 22 2026".
CString GetBuildStamp(const CString& compilerDate);
// The welcome page's heading with the version.
CString GetWelcomeHeading();
// The languages line of the welcome page from the first two keyboard layouts and the console code page; only the
// Cyrillic code page 1251 is marked Russian (UTF-8 is not the code page the programs' texts are kept in).
CString FormatLanguagesLine(const CString& first, const CString& second, unsigned codePage);
// " <n> MB": the room the carried files take, rounded up.
CString FormatInstallSpace(unsigned long long bytes);

// The fan of dotted sine waves behind every page.
void PaintWaves(CDC& dc, const CRect& client);

// 1 when the design program runs, else 2 when the palette editor runs, else 0.
int FindRunningProgram();
// Asks to close each running program of the suite while one runs; false when the user answers No.
bool AskToCloseRunningPrograms();

// The folder the folder page proposes: a previous absolute "InstallPath", else the folder of the program the
// user's stitchora.desktop starts, else $XDG_DATA_HOME/Stitchora/<title>.
CString ProposeInstallFolder();
// The folder page's Next: asks to overwrite or create, creates, and insists the folder can be written; true to
// go on. `created`, when given, receives the outermost folder this call made (empty when it made none).
bool CheckInstallFolder(const CString& folder, CString* created = nullptr);
// A set-up that ends without installing takes back the folders its folder page made: from `folder` up to and
// including `created`, each while it is empty. Nothing else is touched.
void RemoveCreatedFolders(const CString& folder, const CString& created);

// One row of the drive list.
struct DriveRow {
    CString drive;      // " <mount>", or "<mount>: <label>"
    CString freeKb;     // free bytes / 1000 in groups of three, or "..."
    CString fileSystem; // the type, or "..."
};
// What the drive list asks of the system, replaceable in tests.
struct DriveProbe {
    std::function<bool(const std::string& device)> isRemovable;
    std::function<bool(const std::string& mount, uint64_t& freeBytes)> freeSpace;
    std::function<std::string(const std::string& device)> label; // "" for none
};
DriveProbe SystemDriveProbe();
// The local block-device mounts of a /proc/self/mounts text, one per device, without removable, loop, ram and
// optical devices.
std::vector<DriveRow> ReadDriveRows(const std::string& mounts, const DriveProbe& probe);
// The number with a blank between groups of three digits.
CString FormatGroupedNumber64(uint64_t number);

// A run of the agreement's text (UTF-8) with its looks.
struct RtfRun {
    std::string text;
    bool bold = false;
    bool italic = false;
};
// Reads the text of an RTF document: plain text, \par, \line, \tab, \'hh (cp1251), \uN, \b, \i; destinations
// and unknown words are skipped. Damaged input gives what could be read.
std::vector<RtfRun> ReadRtf(std::span<const BYTE> rtf);
