#pragma once
// The maker palettes the suite ships, built from the bead list in the source tree's data.

#include "platform/WinTypes.h"

class CColorSet;

// Reads the tab-separated bead list (a head line "code name colour", then one bead a line with its colour as
// "#rrggbb") into a bead palette of horizontal Delica cylinders named `name`. A bead without a colour is left
// out; a line that is not three fields, or a colour that does not read, fails the whole list with its line number.
bool ReadDelicaList(const CString& listPath, const CString& name, CColorSet& palette, CString& error);

// The two Delica palettes, "Delica" and "Miyuki Delica 11", as palette files in the folder.
bool WriteDelicaPalettes(const CString& listPath, const CString& folder, CString& error);

// The bead shape byte the Delica colours carry: the horizontal cylinder in the new-design wizard's convention
// (shape code + 1), so a palette chosen there proposes that shape.
constexpr BYTE kDelicaShapeByte = 10;
