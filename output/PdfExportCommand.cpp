#include "output/PdfExportCommand.h"

#include "design/Pattern.h"
#include "output/PdfExport.h"
#include "output/PdfSheetRules.h"
#include "output/PdfText.h"
#include "palette/PaletteColor.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "resources/ids/Stitchora_RU.h"

bool RunPdfExportCommand(CPattern& design, const PdfSheetRunner& sheet, const PdfDocumentOpener& open) {
    const CPdfSheetSnapshot before(design);
    std::vector<CPaletteColor> colors;
    const int answer = sheet(design, colors);
    // Only settings confirmed with OK count as a change to the design.
    if (answer != IDOK)
        return false;
    if (before.Changed(design))
        design.SetModified(true);
    const CString target = design.m_pdfData.targetFile;
    CPdfExport exportObject(&design, &design.m_pdfData, &colors);
    if (exportObject.Export(target)) {
        if (open)
            open(target);
        return true;
    }
    // A document the disk refused was told with its cause already; the library's report would add nothing.
    if (exportObject.WasNotWritten())
        return false;
    const CString title = platform::LoadResourceString(IDS_PDF_EXPORT_ERROR);
    MessageBox(nullptr,
               PdfFormat(platform::LoadResourceString(IDS_PDF_EXPORT_FAILED).c_str(), title.c_str(),
                         exportObject.GetErrorNumber(), exportObject.GetErrorText().c_str()),
               title, MB_OK | MB_ICONSTOP);
    return false;
}
