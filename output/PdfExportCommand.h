#pragma once
// The PDF export command around the settings sheet: the sheet edits the design's own settings, the design is
// marked modified when the sheet changed them (OK or Cancel alike), and on OK the document is written and opened
// or the failure is reported. The old document is only ever replaced by a complete new one, so nothing is
// deleted after a failure. Also the print prompt's choice of export command.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <functional>
#include <vector>

class CPattern;
class CPaletteColor;

// Runs the settings sheet over the design; IDOK or IDCANCEL. On IDOK the colour list holds the export's colours.
using PdfSheetRunner = std::function<int(CPattern& design, std::vector<CPaletteColor>& colors)>;
// Opens a written document with the desktop's program.
using PdfDocumentOpener = std::function<void(const CString& path)>;

// True when a document was written.
bool RunPdfExportCommand(CPattern& design, const PdfSheetRunner& sheet, const PdfDocumentOpener& open);

// Commands the print prompt's OK posts: the PDF export for choice 1, the picture export otherwise.
inline UINT GetPrintChoiceCommand(int choice) {
    return choice == 1 ? ID_EXPORT_PDF : ID_EXPORT_PICTURE;
}
