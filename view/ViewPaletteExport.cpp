// The palette page's colour list written as a palette file or exported as XML.
#include "view/TabViewCore.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/BuildDate.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "palette/PaletteColor.h"
#include "palette/PaletteFiles.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <filesystem>

namespace {

// Writes a list of colours to a file the user chooses, as a palette file or as XML. Both ways
// collect the caller's items into a CColorSet, and both return false when the dialog is cancelled
// or the write fails. The palette file takes its kind and suggested name from the current part,
// but its colours from the list. The XML file is also opened once written.
CColorSet PaletteOf(const std::vector<CPaletteColor>& items) {
    CColorSet palette;
    for (const CPaletteColor& color : items)
        palette.AddColor(color);
    return palette;
}

} // namespace

bool CTabViewCore::SavePaletteFile(const std::vector<CPaletteColor>& items) {
    // Without a tool host the first part is used. The range test below must precede GetPart, and
    // also covers a design with no parts.
    const int part = m_toolHost != nullptr ? m_toolHost->GetCurPartIndex() : 0;
    if (part < 0 || part >= m_pattern.GetPartCount())
        return false;
    const CColorSet& current = m_pattern.GetPart(part).m_palette;
    // The kind drives the extension, the starting folder and the filter shown first.
    const int kind = current.IsNeedlePalette() ? 1 : 0;
    const CString extension = GetPaletteExtension(kind);
    CSaveFileRequest request;
    request.extension = extension;
    current.GetPaletteName(request.fileName);
    request.filter = LoadResString(IDS_PALETTE_FILTER);
    request.filterIndex = kind == 1 ? 2 : 1;
    request.title = LoadResString(IDS_SAVE_PALETTE_AS);
    CString folder;
    if (GetPaletteKindFolder(folder, kind))
        request.folder = folder;
    // The kind decides the extension, whatever filter the user chose; when that names another existing file the
    // dialog asks again, so its own overwrite question covers the file that is written.
    CString path;
    for (;;) {
        CString chosen;
        if (!ChooseSaveFile(request, chosen))
            return false;
        // With an extension of ".ext", a chosen "list.txt" becomes "list.ext".
        path = platform::FromOsPath(std::filesystem::path(platform::ToOsPath(chosen))
                                        .replace_extension(platform::ToOsPath(extension))
                                        .string());
        // An unchanged path was already confirmed in the dialog, and a path with no file has
        // nothing to overwrite.
        if (path == chosen || !FileExists(path))
            break;
        // The corrected name is offered next; accepting it makes path equal chosen, which ends the
        // loop.
        request.fileName = path;
    }
    CColorSet palette = PaletteOf(items);
    if (!palette.SaveFile(path)) {
        MessageBoxText(LoadResString(IDS_PALETTE_SAVE_ERROR) + "\n" + path, MB_ICONHAND);
        return false;
    }
    return true;
}

bool CTabViewCore::SavePaletteAsXml(const std::vector<CPaletteColor>& items) {
    CSaveFileRequest request;
    request.extension = ".xml";
    request.filter = LoadResString(IDS_XML_FILTER);
    request.title = LoadResString(IDS_XML_TITLE);
    CString path;
    if (!ChooseSaveFile(request, path))
        return false;
    CPaletteXmlInfo info;
    info.m_software = ProductTitle();
    GetBuildDateText(info.m_versionId);
    info.m_webLink = ProductWebAddress;
    if (!PaletteOf(items).ExportXml(path, info)) {
        MessageBoxById(IDS_CANNOT_SAVE_FILE, MB_ICONHAND);
        return false;
    }
    // Reached only after a successful export, so a failed one opens nothing.
    OpenExportedFile(path);
    return true;
}
