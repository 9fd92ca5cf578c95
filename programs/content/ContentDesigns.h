#pragma once
// The sample designs and bell templates the suite ships, made with the program's own wizard rules, bell tools
// and bead painter from the Delica palette.

#include "platform/WinTypes.h"

#include <vector>

class CColorSet;

// The bell templates "18_x_24" and "23_x_31" (columns x rows above the gap) in the folder.
bool WriteBellTemplates(const CColorSet& palette, const CString& folder, CString& error);

// Every sample design, "<title>.wvd", in the folder.
bool WriteSampleDesigns(const CColorSet& palette, const CString& folder, CString& error);
