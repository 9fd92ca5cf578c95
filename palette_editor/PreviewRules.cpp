/*
 * Keeps a palette preview in step with a path polled by Tick. A path with no file or an unreadable
 * one leads to DrawEmpty; a new readable one is loaded, remembered and passed to m_show. The
 * remembered path and the state spare repeated reads and redraws.
 */
#include "palette_editor/PreviewRules.h"

#include "controls/FilePreviews.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "resources/ids/QZ_RU.h"

namespace tintarium {

CString FormatPreviewLine(const ::CColorSet& palette) {
    return FormatString("%s, %s. %s, #%d", GetKindName(palette.m_kind).c_str(),
                        FormatString(LoadResString(IDS_PALETTE_COLOR_COUNT).c_str(), palette.GetColorCount()).c_str(),
                        CutPaletteHeadText(palette.m_headText).c_str(), palette.m_versionBlock.m_loadedVersion);
}

// Start differs from Empty so that a first tick without a file still draws the empty picture;
// further such ticks return at once.
void CPalettePreview::DrawEmpty() {
    if (m_state == Empty)
        return;
    if (m_drawEmpty)
        m_drawEmpty();
    m_remembered.clear();
    m_state = Empty;
}

void CPalettePreview::Tick(const CString& path) {
    const bool exists = m_exists ? m_exists(path) : (!path.empty() && FileExists(path) && !FolderExists(path));
    if (!exists) {
        DrawEmpty();
        return;
    }
    if (path == m_remembered)
        return;
    // A fresh palette for every read: the line then always tells the file shown, whatever its format.
    CColorSet read;
    CString error;
    if (!read.ReadPaletteFile(path, error)) {
        DrawEmpty();
        return;
    }
    m_palette = read;
    m_palette.m_headText = read.m_headText;
    m_palette.m_versionBlock = read.m_versionBlock;
    // Remembered only after a successful read, so a file that failed is tried again on the next
    // tick.
    m_remembered = path;
    m_state = Shown;
    if (m_show)
        m_show(m_palette);
}

} // namespace tintarium
