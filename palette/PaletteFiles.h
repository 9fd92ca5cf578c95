#pragma once
// Where palette files live and which kind of palette the program works with.

#include "platform/WinTypes.h"

#include <vector>

// The palette kind of the program: 0 bead palettes, 1 floss (needle) palettes. Not stored; 0 at start.
extern int PaletteKind;

// ".npl" for kind 1, ".bpl" for every other kind.
CString GetPaletteExtension(int kind);

// The user's palette folder of the kind ("Palettes/Needle" for kind 1, "Palettes/Bead" otherwise, below the
// user's data folder), created when missing. False, and the path untouched, when it cannot be made.
bool GetPaletteKindFolder(CString& path, int kind);
// The same folder among what is installed in the program folder; false when it is not there.
bool GetInstalledPaletteKindFolder(CString& path, int kind);

// Where an open dialog for palettes of the kind starts: the user's folder when it holds a palette file of the kind,
// otherwise the installed folder when it is there (a fresh install has only the shipped palettes), otherwise the
// user's folder. False, the path untouched, when there is none of them.
bool GetPaletteOpenFolder(CString& path, int kind);

// The palette files of the current kind: the user's, then the installed ones the user has none of the same
// title, sorted by file title. Extensions match without regard to case; folders are skipped.
void ListPaletteFiles(std::vector<CString>& files);
