/*
 * Reads a design for a preview in the same stream order as a full open, but steps over the
 * picture. LoadDesignFile verifies the checksum, picks ReadBlocks or ReadRecordForm by version,
 * fits maps and counts, and hands everything over at the end. The error text is one string shared
 * by all loads and cleared at the start of each, so it speaks of the latest attempt only.
 */
#include "design/DesignFileLoader.h"

#include "design/PrevDesign.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <climits>

namespace {

CString& LastError() {
    static CString text;
    return text;
}

bool ReadBlocks(CPrevDesign& file, CPattern& design) {
    if (!file.ReadPatternStream(design))
        return false;
    // The picture is never decoded for a preview.
    if (design.m_withoutOriginal == 0 && !file.SkipBlock())
        return false;
    // Older layouts hold the palette of part 0 behind the picture, which is why the block above
    // must be skipped first.
    return file.GetVersion() > kLastOldLayoutVersion ||
           file.ReadPaletteBlock(file.GetVersion(), design.m_parts[0].m_palette, design);
}

bool ReadRecordForm(CPrevDesign& file, const CString& path, CPattern& design, CRecentUserData& userData,
                    int32_t& palettePosition, int32_t& paletteLength) {
    // Takes the picture's path and then the palette's; both are read only to move the stream on.
    CString stored;
    if (!file.ExchangePattern(path, design) ||
        (design.m_withoutOriginal == 0 && !(file.ExchangePath(stored) && file.SkipBlock())) ||
        !file.ExchangePath(stored))
        return false;
    int64_t position = 0;
    // Taken before ReadBlock moves the stream. A position that is unknown or beyond 32 bits is
    // given as 0 and the load goes on.
    palettePosition = file.GetPosition(position) && position <= INT32_MAX ? static_cast<int32_t>(position) : 0;
    std::vector<BYTE> bytes;
    if (!file.ReadBlock(bytes))
        return false;
    paletteLength = static_cast<int32_t>(bytes.size());
    return design.m_parts[0].m_palette.LoadFromBuffer(bytes.data(), bytes.size()) && file.ReadUserData(userData);
}

} // namespace

CDesignFileLoader::CDesignFileLoader() {
    LastError().clear();
}

bool CDesignFileLoader::Load(const CString& path, CString* headText) {
    // After a failure the holder keeps its former design and values while IsLoaded turns false.
    m_loaded = LoadDesignFile(*this, m_userData, path, m_palettePosition, m_paletteLength, headText) ? 1 : 0;
    return m_loaded != 0;
}

bool LoadDesignFile(CPattern& design, CRecentUserData& userData, const CString& path, int32_t& palettePosition,
                    int32_t& paletteLength, CString* headText) {
    CString& error = LastError();
    error.clear();
    if (CFileCrcStamp(GetDesignFileMarker()).Verify(path) == 1) {
        error = LoadResString(IDS_BAD_DESIGN_CHECKSUM);
        MessageBox(nullptr, error, ProductTitle(), MB_OK | MB_ICONERROR);
        return false;
    }
    CPrevDesign file(CPrevDesign::modeRead, path);
    if (!file.OpenDesignStream(&error))
        return false;
    CPattern loaded;
    CRecentUserData record;
    int32_t position = 0, length = 0;
    const bool ok = file.GetVersion() > kLastRecordFormVersion
                        ? ReadBlocks(file, loaded)
                        : ReadRecordForm(file, path, loaded, record, position, length);
    if (!ok)
        return false;
    // The cell maps follow the loaded shape, as when the design is opened: a star's cells that are never woven
    // are hidden and left out of its counts, and it shows its front side.
    loaded.RebuildTopologyMaps();
    loaded.SetVisibleStarSide(0);
    loaded.SetFileHeadText(file.GetHeadText());
    loaded.UpdateColorCounts(0);
    design = std::move(loaded);
    // Block-form files leave these locals untouched, so the caller gets a default record and
    // zeros, not values from an earlier load.
    userData = record;
    palettePosition = position;
    paletteLength = length;
    if (headText != nullptr)
        *headText = file.GetHeadText();
    return true;
}

CString GetDesignFileLoaderError() {
    return LastError();
}
