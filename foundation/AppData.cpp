/*
 * Keeps the user's settings as one flat binary record and answers questions about its table of
 * bead sizes. A single field list per class drives measuring, writing and reading alike, so the
 * three cannot drift apart. Save measures the record and then writes it through Write; Load goes
 * through Read and falls back to SetDefaults. The bead size table filled there supplies the combo
 * box and the nearest-size search, which both work with indexes into it.
 */
#include "foundation/AppData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"
#include "platform/Files.h"

#include <limits>

namespace {

// Held but not owned: nothing here deletes it, so whoever installs a record must keep it alive
// while GetAppData can hand it out.
CAppData* g_appData = nullptr;
// A bead size takes at least 13 bytes: an empty name and its three fields.
constexpr uint32_t kSmallestBeadSize = 13;

} // namespace

// ---- CBeadSize

template <class Self, class Pass> bool CBeadSize::Fields(Self& self, Pass& pass) {
    // The order and widths are the stored format. One byte for an empty name, 4 + 4 for the sides,
    // 1 for the user value and 3 zeros add up to kSmallestBeadSize, which has to follow any change
    // here.
    return pass.String(self.m_name) && pass.Dword(self.m_width) && pass.Dword(self.m_height) &&
           pass.ByteOf(self.m_user) && pass.Zeros(3);
}

bool CBeadSize::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CBeadSize::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

uint32_t CBeadSize::GetStreamSize() const {
    return FieldsSize(*this);
}

// ---- CAppData

template <class Self, class Pass> bool CAppData::Fields(Self& self, Pass& pass) {
    // Reading and writing both walk this order, so moving, inserting or retyping an entry makes
    // records already stored come out wrong. The reserved fields must stay because they hold the
    // place of those behind them. The && chain stops at the first field that fails and leaves the
    // later ones untouched.
    return pass.String(self.strLastDesign) && pass.Byte(self.bShowToolbar) && pass.Byte(self.bShowRulers) &&
           pass.Byte(self.bShowStatusBar) && pass.Byte(self.bShowNavigation) && pass.Byte(self.bReopenLastDesign) &&
           pass.Byte(self.bAskToSave) && pass.Byte(self.bConfirmOverwrite) && pass.Byte(self.bHideMissingRecent) &&
           pass.Byte(self.bReserved10) && pass.Dword(self.nRecentCount) && pass.Dword(self.nColorSearchHistory) &&
           pass.Dword(self.nBackupCopies) && pass.Dword(self.nSimilarColors) && pass.Dword(self.nBeadShapeListStyle) &&
           pass.Byte(self.bBeadShapeListOption) && pass.Dword(self.nPanelSize) && pass.Dword(self.nTitleMode) &&
           pass.Dword(self.nPaintMode) && pass.String(self.strReserved20) && pass.Dword(self.nReserved21) &&
           pass.Byte(self.bReserved22) && pass.Byte(self.bReserved23) && pass.Dword(self.nReserved24) &&
           pass.Dword(self.nReserved25) && pass.Byte(self.bReserved26) && pass.Dword(self.nReserved27) &&
           pass.Dword(self.nMaxBeads) && pass.Byte(self.bSymPaintAfterCreate) && pass.Dword(self.nSymbolEnlarge) &&
           pass.Dword(self.nReserved31) && pass.Byte(self.bShowOriginalOnPane) && pass.Byte(self.bShowBeadShapePane) &&
           pass.Byte(self.bHideClickHelp) && pass.Dword(self.nSymbolsSheetPage) && pass.Dword(self.nPropertiesPage) &&
           pass.Dword(self.nRightClickMode) && pass.Byte(self.bRightClickSelect) && pass.Byte(self.bReserved39) &&
           pass.Byte(self.bReserved40) && pass.Byte(self.bReserved41) && pass.Dword(self.nReserved42) &&
           pass.IntVector(self.reservedList43) && pass.Byte(self.bReserved44) && pass.Byte(self.bReserved45) &&
           pass.Byte(self.bStatusBeadInfo) && pass.Byte(self.bStatusDesignInfo) && pass.Byte(self.bStatusPaletteInfo) &&
           pass.Byte(self.bDeselectOnListClick) && pass.Byte(self.bColorCursor) && pass.Byte(self.bMirrorBigImage) &&
           pass.Dword(self.nPageUnit) && pass.Double(self.dPageWidth) && pass.Double(self.dPageHeight) &&
           pass.Dword(self.nPrintChoice) && pass.String(self.strPageWidth) && pass.String(self.strPageHeight) &&
           pass.Dword(self.nPageFormat) && pass.Double(self.dPageZoom) && pass.Dword(self.nReserved60) &&
           pass.Items(self.beadSizes, kSmallestBeadSize, false) && pass.Byte(self.bSmallDialogs) &&
           pass.Byte(self.bMaximized) && pass.Rect(self.rcWindow) && pass.Byte(self.bOneSymbolForManyColors) &&
           pass.Dword(self.nImportSides) && pass.Zeros(kReservedTail);
}

CAppData::CAppData() {
    // The numeric and bool members have no initialisers in the class, so this call gives them
    // their first values; its answer about the folder is dropped.
    SetDefaults();
}

// Has to cover every stored field: one left out would be indeterminate after construction and
// would keep a partly read value when Load falls back to this.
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
    // A4 in inches: 210 mm gives about 8.27 and 297 mm about 11.69. The two page texts below hold
    // the same sides in millimetres.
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
    // The entry named n sits at index n - 1 with a side of 1/n inch, so "10" is 0.1 at index 9.
    // Both "1" and "2" get 0.5.
    for (int n = 1; n <= 21; ++n) {
        const float side = n <= 2 ? 0.5f : 1.0f / static_cast<float>(n);
        beadSizes.emplace_back(std::to_string(n), side, side, 0);
    }
    bSmallDialogs = false;
    bMaximized = true;
    rcWindow = CRect(0, 0, 800, 600);
    bOneSymbolForManyColors = false;
    nImportSides = 1;

    // The path is thrown away; only the success of the call is wanted. A failure here does not
    // undo the defaults, which are all set by now.
    CString folder;
    return platform::GetUserFolder(platform::kDesignFolder, folder);
}

uint32_t CAppData::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CAppData::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CAppData::Read(CMemoryStream& stream) {
    const bool read = ReadFields(*this, stream);
    // The cast turns a negative mode into a huge number, so one comparison rejects -1 as well as
    // 4. It also runs after a failed read.
    if (static_cast<uint32_t>(nPaintMode) > 3)
        nPaintMode = 0;
    // The stored byte still has to be read to keep the following fields in place; its value is
    // then overridden.
    bShowOriginalOnPane = false;
    return read;
}

bool CAppData::Save() const {
    const uint32_t size = GetStreamSize();
    return SaveRecordBlob(kValueName, EBlobForm::Sealed, size, [&](CMemoryStream& s) { return Write(s); });
}

bool CAppData::Load() {
    // A read that breaks off has already overwritten the leading fields, so the fallback resets
    // the whole record and not just the rest.
    return LoadRecordBlob(
        kValueName, EBlobForm::Sealed, [&](CMemoryStream& s) { return Read(s); }, [&] { SetDefaults(); });
}

// Compares squared distances in inches; only a strictly smaller one replaces the best, so the
// first of equals wins. In the default table 0.5 x 0.5 therefore gives index 0, not 1.
int CAppData::FindNearestBeadSize(float width, float height) const {
    float best = 77777.0f;
    int bestIndex = -1;
    for (size_t i = 0; i < beadSizes.size(); ++i) {
        const CBeadSize& size = beadSizes[i];
        const float dh = size.m_height - height;
        float distance = dh * dh;
        // Widths count only for a square request: 0.2 x 0.1 is matched by its height 0.1 alone.
        if (width == height) {
            const float dw = size.m_width - width;
            distance += dw * dw;
        }
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<int>(i);
        }
    }
    // This is also the answer for an empty table, so the result need not be a valid index.
    return bestIndex == -1 ? 1 : bestIndex;
}

void CAppData::FillBeadSizeCombo(IBeadSizeCombo& combo) const {
    combo.ResetContent();
    for (const CBeadSize& size : beadSizes)
        combo.AddString(size.m_name);
    // Index 10 is "11" in the default table; a shorter table selects its last entry and an empty
    // one selects nothing.
    if (beadSizes.size() > 10)
        combo.SetCurSel(10);
    else if (!beadSizes.empty())
        combo.SetCurSel(static_cast<int>(beadSizes.size()) - 1);
}

void CAppData::GetBeadSizeOfCombo(const IBeadSizeCombo& combo, float& width, float& height) const {
    if (beadSizes.empty())
        return;
    // No selection (-1) counts as the first entry, and an index past the end, possible if the
    // table shrank after the combo was filled, counts as the last.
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
