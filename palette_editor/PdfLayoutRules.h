#pragma once
// The PDF layout dialog's rules without the window: the element rows, the face selection, the column widths,
// OK with its one refusal, and the row remembered across openings.

#include "palette_editor/PaletteExportData.h"

#include <array>

namespace tintarium {

// Row captions of the five elements (strings 332..336).
CString GetLayoutElementName(int element);
// Face and size texts of a row.
CString GetLayoutFaceText(const CPdfTextStyle& style);
CString GetLayoutSizeText(const CPdfTextStyle& style);
// The index of the face in the offered names (exact comparison), or `current` when none matches.
int FindLayoutFace(const CString& face, int current);
// Widths of the four columns for a list of that client width.
std::array<int, 4> GetLayoutColumnWidths(int clientWidth);

// The row selected when the dialog opens, kept for the run.
int GetRememberedLayoutRow();
void SetRememberedLayoutRow(int row);

struct CLayoutOk {
    bool accepted = false;
    UINT refusal = 0;    // a message string when refused
    CString refusalText; // or the message itself
};
// OK with the texts already in the record: the target path must be chosen; then the margin and element 4's
// orientation (portrait radio checked -> 0, else 1) are taken; every face the document writes must be usable.
CLayoutOk AcceptLayout(CPaletteExportData& data, int margin, bool portraitChecked);

} // namespace tintarium
