#include "foundation/AppData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "platform/Files.h"

#include <limits>

namespace {

CAppData* g_appData = nullptr;

// The three passes over the stored fields share one field list (CAppData::Walk below): writing, reading and
// counting the stored size.
struct Writer {
    CMemoryStream& s;
    bool Str(const CString& v) { return s.WriteString(v); }
    bool Byte(bool v) { return s.WriteByte(v); }
    template <class T> bool Int(T v) { return s.WriteDword(v); }
    bool Dbl(double v) { return s.WriteDouble(v); }
};

struct Reader {
    CMemoryStream& s;
    bool Str(CString& v) { return s.ReadString(v); }
    bool Byte(bool& v) { return s.ReadByte(v); }
    template <class T> bool Int(T& v) { return s.ReadDword(v); }
    bool Dbl(double& v) { return s.ReadDouble(v); }
};

struct Sizer {
    uint64_t size = 0;
    bool Str(const CString& v) { return size += CMemoryStream::SizeOfString(v), true; }
    bool Byte(bool) { return size += 1, true; }
    template <class T> bool Int(T) { return size += 4, true; }
    bool Dbl(double) { return size += 8, true; }
};

bool WriteSizes(CMemoryStream& s, const std::vector<CBeadSize>& sizes) {
    if (!s.WriteDword(static_cast<int32_t>(sizes.size())))
        return false;
    for (const CBeadSize& size : sizes) {
        if (!size.Write(s))
            return false;
    }
    return true;
}

bool ReadSizes(CMemoryStream& s, std::vector<CBeadSize>& sizes) {
    sizes.clear();
    int32_t count = 0;
    if (!s.ReadDword(count) || count < 0)
        return false;
    // A size entry takes at least 13 bytes: never reserve more than the remaining bytes can hold.
    sizes.reserve(std::min<uint32_t>(static_cast<uint32_t>(count), s.GetRemaining() / 13));
    for (int32_t i = 0; i < count; ++i) {
        CBeadSize size;
        if (!size.Read(s))
            return false;
        sizes.push_back(size);
    }
    return true;
}

} // namespace

// ---- CBeadSize

bool CBeadSize::Write(CMemoryStream& s) const {
    return s.WriteString(m_name) && s.WriteDword(m_width) && s.WriteDword(m_height) &&
           s.WriteByte(static_cast<BYTE>(m_user)) && s.WriteZeros(3);
}

bool CBeadSize::Read(CMemoryStream& s) {
    BYTE user = 0;
    if (!(s.ReadString(m_name) && s.ReadDword(m_width) && s.ReadDword(m_height) && s.ReadByte(user) && s.Skip(3)))
        return false;
    m_user = user;
    return true;
}

uint32_t CBeadSize::GetStreamSize() const {
    return CMemoryStream::SizeOfString(m_name) + 12;
}

// ---- CAppData

// The stored fields in stream order; `sizes` handles the bead-size table, `list` the reserved list, `rect` the
// window rectangle, `tail` the reserved zeros.
#define APPDATA_FIELDS(d, f, sizes, list, rect, tail)                                                                  \
    (f.Str(d.strLastDesign) && f.Byte(d.bShowToolbar) && f.Byte(d.bShowRulers) && f.Byte(d.bShowStatusBar) &&          \
     f.Byte(d.bShowNavigation) && f.Byte(d.bReopenLastDesign) && f.Byte(d.bAskToSave) &&                               \
     f.Byte(d.bConfirmOverwrite) && f.Byte(d.bHideMissingRecent) && f.Byte(d.bReserved10) && f.Int(d.nRecentCount) &&  \
     f.Int(d.nColorSearchHistory) && f.Int(d.nBackupCopies) && f.Int(d.nSimilarColors) &&                              \
     f.Int(d.nBeadShapeListStyle) && f.Byte(d.bBeadShapeListOption) && f.Int(d.nPanelSize) && f.Int(d.nTitleMode) &&   \
     f.Int(d.nPaintMode) && f.Str(d.strReserved20) && f.Int(d.nReserved21) && f.Byte(d.bReserved22) &&                 \
     f.Byte(d.bReserved23) && f.Int(d.nReserved24) && f.Int(d.nReserved25) && f.Byte(d.bReserved26) &&                 \
     f.Int(d.nReserved27) && f.Int(d.nMaxBeads) && f.Byte(d.bSymPaintAfterCreate) && f.Int(d.nSymbolEnlarge) &&        \
     f.Int(d.nReserved31) && f.Byte(d.bShowOriginalOnPane) && f.Byte(d.bShowBeadShapePane) &&                          \
     f.Byte(d.bHideClickHelp) && f.Int(d.nSymbolsSheetPage) && f.Int(d.nPropertiesPage) && f.Int(d.nRightClickMode) && \
     f.Byte(d.bRightClickSelect) && f.Byte(d.bReserved39) && f.Byte(d.bReserved40) && f.Byte(d.bReserved41) &&         \
     f.Int(d.nReserved42) && list && f.Byte(d.bReserved44) && f.Byte(d.bReserved45) && f.Byte(d.bStatusBeadInfo) &&    \
     f.Byte(d.bStatusDesignInfo) && f.Byte(d.bStatusPaletteInfo) && f.Byte(d.bDeselectOnListClick) &&                  \
     f.Byte(d.bColorCursor) && f.Byte(d.bMirrorBigImage) && f.Int(d.nPageUnit) && f.Dbl(d.dPageWidth) &&               \
     f.Dbl(d.dPageHeight) && f.Int(d.nPrintChoice) && f.Str(d.strPageWidth) && f.Str(d.strPageHeight) &&               \
     f.Int(d.nPageFormat) && f.Dbl(d.dPageZoom) && f.Int(d.nReserved60) && sizes && f.Byte(d.bSmallDialogs) &&         \
     f.Byte(d.bMaximized) && rect && f.Byte(d.bOneSymbolForManyColors) && f.Int(d.nImportSides) && tail)

CAppData::CAppData() {
    SetDefaults();
}

bool CAppData::SetDefaults() {
    strLastDesign.clear();
    bShowToolbar = true;
    bShowRulers = true;
    bShowStatusBar = true;
    bShowNavigation = false;
    bReopenLastDesign = true;
    bAskToSave = true;
    bConfirmOverwrite = true;
    bHideMissingRecent = false;
    bReserved10 = true;
    nRecentCount = 10;
    nColorSearchHistory = 10;
    nBackupCopies = 0;
    nSimilarColors = 4;
    nBeadShapeListStyle = 0;
    bBeadShapeListOption = true;
    nPanelSize = 100;
    nTitleMode = 0;
    nPaintMode = 1;
    strReserved20.clear();
    nReserved21 = 1;
    bReserved22 = false;
    bReserved23 = true;
    nReserved24 = 1;
    nReserved25 = 3;
    bReserved26 = true;
    nReserved27 = 0;
    nMaxBeads = 2000000;
    bSymPaintAfterCreate = true;
    nSymbolEnlarge = 1;
    nReserved31 = 0;
    bShowOriginalOnPane = false;
    bShowBeadShapePane = false;
    bHideClickHelp = false;
    nSymbolsSheetPage = 0;
    nPropertiesPage = 0;
    nRightClickMode = 1;
    bRightClickSelect = true;
    bReserved39 = true;
    bReserved40 = false;
    bReserved41 = false;
    nReserved42 = 4;
    reservedList43.clear();
    bReserved44 = true;
    bReserved45 = true;
    bStatusBeadInfo = true;
    bStatusDesignInfo = true;
    bStatusPaletteInfo = true;
    bDeselectOnListClick = true;
    bColorCursor = false;
    bMirrorBigImage = false;
    nPageUnit = 2;
    dPageWidth = 210.0 / 10.0 / 2.54;
    dPageHeight = 297.0 / 10.0 / 2.54;
    nPrintChoice = 0;
    strPageWidth = "210";
    strPageHeight = "297";
    nPageFormat = 2;
    dPageZoom = 100.0;
    nReserved60 = 1;
    beadSizes.clear();
    beadSizes.reserve(21);
    for (int n = 1; n <= 21; ++n) {
        const float side = n <= 2 ? 0.5f : 1.0f / static_cast<float>(n);
        beadSizes.emplace_back(std::to_string(n), side, side, 0);
    }
    bSmallDialogs = false;
    bMaximized = true;
    rcWindow = CRect(0, 0, 800, 600);
    bOneSymbolForManyColors = false;
    nImportSides = 1;

    CString folder;
    return platform::GetUserFolder(platform::kDesignFolder, folder);
}

uint32_t CAppData::GetStreamSize() const {
    Sizer f;
    uint64_t sizes = 4;
    for (const CBeadSize& size : beadSizes)
        sizes += size.GetStreamSize();
    APPDATA_FIELDS((*this), f, true, true, true, true);
    const uint64_t total = f.size + 4 + 4 * uint64_t(reservedList43.size()) + sizes + 16 + kReservedTail;
    return total > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(total);
}

bool CAppData::Write(CMemoryStream& stream) const {
    Writer f{stream};
    return APPDATA_FIELDS((*this), f, WriteSizes(stream, beadSizes), stream.WriteIntVector(reservedList43),
                          stream.WriteRect(rcWindow), stream.WriteZeros(kReservedTail));
}

bool CAppData::Read(CMemoryStream& stream) {
    Reader f{stream};
    const bool read = APPDATA_FIELDS((*this), f, ReadSizes(stream, beadSizes), stream.ReadIntVector(reservedList43),
                                     stream.ReadRect(rcWindow), stream.Skip(kReservedTail));
    if (static_cast<uint32_t>(nPaintMode) > 3)
        nPaintMode = 0;
    bShowOriginalOnPane = false;
    return read;
}

#undef APPDATA_FIELDS

bool CAppData::Save() const {
    const uint32_t size = GetStreamSize();
    return SaveRecordBlob(kValueName, EBlobForm::Sealed, size, [&](CMemoryStream& s) { return Write(s); });
}

bool CAppData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Sealed, [&](CMemoryStream& s) { return Read(s); }, [&] { SetDefaults(); });
}

int CAppData::FindNearestBeadSize(float width, float height) const {
    float best = 77777.0f;
    int bestIndex = -1;
    for (size_t i = 0; i < beadSizes.size(); ++i) {
        const CBeadSize& size = beadSizes[i];
        const float dh = size.m_height - height;
        float distance = dh * dh;
        if (width == height) {
            const float dw = size.m_width - width;
            distance += dw * dw;
        }
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex == -1 ? 1 : bestIndex;
}

void CAppData::FillBeadSizeCombo(IBeadSizeCombo& combo) const {
    combo.ResetContent();
    for (const CBeadSize& size : beadSizes)
        combo.AddString(size.m_name);
    if (beadSizes.size() > 10)
        combo.SetCurSel(10);
    else if (!beadSizes.empty())
        combo.SetCurSel(static_cast<int>(beadSizes.size()) - 1);
}

void CAppData::GetBeadSizeOfCombo(const IBeadSizeCombo& combo, float& width, float& height) const {
    if (beadSizes.empty())
        return;
    int index = combo.GetCurSel();
    if (index < 0)
        index = 0;
    if (index >= static_cast<int>(beadSizes.size()))
        index = static_cast<int>(beadSizes.size()) - 1;
    width = beadSizes[index].m_width;
    height = beadSizes[index].m_height;
}

CAppData* GetAppData() {
    return g_appData;
}

void SetAppData(CAppData* data) {
    g_appData = data;
}
