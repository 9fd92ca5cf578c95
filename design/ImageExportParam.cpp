#include "design/ImageExportParam.h"

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Units.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint32_t kFullReservedBytes = 70;
constexpr uint32_t kShortReservedBytes = 22;
constexpr COLORREF kHeaderColor = 0x004060;

void SetFont(CLogFont& font, const char* face, int height) {
    font = CLogFont(face, height);
}

} // namespace

CImageExportParam::CImageExportParam() {
    SetDefaults();
}

CImageExportParam::CImageExportParam(const CPattern& design) {
    SetDefaults();
    m_requestedSize = CSize(0, 0);
    m_codeRule = COmitName();
    m_beadSizeAtExport =
        CSize(static_cast<int>(design.m_beadPixelWidth.Get()), static_cast<int>(design.m_beadPixelHeight.Get()));
    m_colorClassMix = static_cast<BYTE>(design.GetColorClassMix());
}

void CImageExportParam::SetDefaults() {
    m_drawAsBead = 1;
    m_symbolInside = 1;
    m_colorMapPosition = 0;
    m_swatchSize = 30;
    m_swatchSizeMode = 0;
    m_imageType = 1;
    m_requestedSize = CSize(1, 1);
    m_reservedInt = 0;
    m_codeText = 0;
    m_consumptionText = 0;
    SetFont(m_descriptionFont, "Arial", m_swatchSize);
    m_descriptionColor = 0;
    SetFont(m_headerFont, "Tahoma", m_swatchSize + 1);
    m_headerColor = kHeaderColor;
    m_codeRule.Clear();
    m_beadSizeAtExport = CSize(1, 1);
    m_reservedPair = CSize(0, 0);
    m_splitIntoSheets = 0;
    m_sheetCount = CSize(1, 2);
    m_previewBeadSize = CSize(1, 1);
    m_marginsOn = 1;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 4;
    m_sheetNumbering = 1;
    SetFont(m_numberingFont, "Arial", 16);
    m_marks = 1;
    m_reservedWordA = 23;
    m_reservedWordB = 25;
    m_numberingFontSize = 12;
    m_markHeight = 14;
    m_reservedWordC = 0;
    m_resolution = 300;
    m_reservedFlag = 1;
    m_gapBetweenPalettes = 3.0f;
    m_columnsPerBlock = 2;
    m_gapBetweenColumns = 1.0f;
    m_gapSwatchToCode = 1.0f;
    m_gapCodeToConsumption = 0.5f;
    m_gapPictureToMap = 0.1f;
}

bool CImageExportParam::Write(CMemoryStream& s) const {
    return s.WriteByte(m_drawAsBead) && s.WriteByte(m_symbolInside) && s.WriteDword(m_colorMapPosition) &&
           s.WriteDword(m_swatchSize) && s.WriteDword(m_swatchSizeMode) && s.WriteDword(m_imageType) &&
           s.WriteDword(m_reservedInt) && s.WriteByte(m_codeText) && s.WriteByte(m_consumptionText) &&
           s.WriteLogFont(m_descriptionFont) && s.WriteDword(m_descriptionColor) && s.WriteLogFont(m_headerFont) &&
           s.WriteDword(m_headerColor) && m_codeRule.Write(s) && s.WriteIntPair(m_beadSizeAtExport) &&
           s.WriteIntPair(m_reservedPair) && s.WriteByte(m_splitIntoSheets) && s.WriteIntPair(m_sheetCount) &&
           s.WriteIntPair(m_previewBeadSize) && s.WriteByte(m_marginsOn) && s.WriteByte(m_marginLeft) &&
           s.WriteByte(m_marginTop) && s.WriteByte(m_marginRight) && s.WriteByte(m_marginBottom) &&
           s.WriteByte(m_sheetNumbering) && s.WriteLogFont(m_numberingFont) && s.WriteByte(m_marks) &&
           s.WriteWord(m_reservedWordA) && s.WriteWord(m_reservedWordB) && s.WriteWord(m_numberingFontSize) &&
           s.WriteWord(m_markHeight) && s.WriteWord(m_reservedWordC) && s.WriteWord(m_resolution) &&
           s.WriteDword(m_reservedFlag) && s.WriteDword(m_gapBetweenPalettes) && s.WriteWord(m_columnsPerBlock) &&
           s.WriteDword(m_gapBetweenColumns) && s.WriteDword(m_gapSwatchToCode) &&
           s.WriteDword(m_gapCodeToConsumption) && s.WriteDword(m_gapPictureToMap) && s.WriteZeros(kFullReservedBytes);
}

bool CImageExportParam::Read(CMemoryStream& stream, int version) {
    const bool full = version > kLastShortFormVersion;
    if (!(full ? ReadFull(stream) : ReadShort(stream)))
        return false;
    if (!full)
        SetShortFormDefaults();
    CorrectAfterRead(full);
    return true;
}

bool CImageExportParam::ReadFull(CMemoryStream& s) {
    return s.ReadByte(m_drawAsBead) && s.ReadByte(m_symbolInside) && s.ReadDword(m_colorMapPosition) &&
           s.ReadDword(m_swatchSize) && s.ReadDword(m_swatchSizeMode) && s.ReadDword(m_imageType) &&
           s.ReadDword(m_reservedInt) && s.ReadByte(m_codeText) && s.ReadByte(m_consumptionText) &&
           s.ReadLogFont(m_descriptionFont) && s.ReadDword(m_descriptionColor) && s.ReadLogFont(m_headerFont) &&
           s.ReadDword(m_headerColor) && ReadSheetFields(s, true) && s.ReadDword(m_reservedFlag) &&
           s.ReadDword(m_gapBetweenPalettes) && s.ReadWord(m_columnsPerBlock) && s.ReadDword(m_gapBetweenColumns) &&
           s.ReadDword(m_gapSwatchToCode) && s.ReadDword(m_gapCodeToConsumption) && s.ReadDword(m_gapPictureToMap) &&
           s.Skip(kFullReservedBytes);
}

bool CImageExportParam::ReadShort(CMemoryStream& s) {
    return s.ReadByte(m_drawAsBead) && s.ReadByte(m_symbolInside) && s.ReadDword(m_colorMapPosition) &&
           s.ReadDword(m_swatchSize) && s.ReadDword(m_swatchSizeMode) && s.ReadDword(m_imageType) &&
           s.ReadDword(m_reservedInt) && s.ReadByte(m_codeText) && s.ReadByte(m_consumptionText) &&
           s.ReadLogFont(m_descriptionFont) && ReadSheetFields(s, false) && s.Skip(kShortReservedBytes);
}

// From the code rule to the resolution; the short form has no reserved word B.
bool CImageExportParam::ReadSheetFields(CMemoryStream& s, bool full) {
    return m_codeRule.Read(s) && s.ReadIntPair(m_beadSizeAtExport) && s.ReadIntPair(m_reservedPair) &&
           s.ReadByte(m_splitIntoSheets) && s.ReadIntPair(m_sheetCount) && s.ReadIntPair(m_previewBeadSize) &&
           s.ReadByte(m_marginsOn) && s.ReadByte(m_marginLeft) && s.ReadByte(m_marginTop) &&
           s.ReadByte(m_marginRight) && s.ReadByte(m_marginBottom) && s.ReadByte(m_sheetNumbering) &&
           s.ReadLogFont(m_numberingFont) && s.ReadByte(m_marks) && s.ReadWord(m_reservedWordA) &&
           (!full || s.ReadWord(m_reservedWordB)) && s.ReadWord(m_numberingFontSize) && s.ReadWord(m_markHeight) &&
           s.ReadWord(m_reservedWordC) && s.ReadWord(m_resolution);
}

void CImageExportParam::SetShortFormDefaults() {
    m_descriptionColor = 0;
    // The swatch size comes from the file: the largest int stays as it is.
    SetFont(m_headerFont, "Tahoma", m_swatchSize < INT_MAX ? m_swatchSize + 1 : INT_MAX);
    m_headerColor = kHeaderColor;
    m_reservedWordB = 25;
    m_reservedFlag = 1;
    m_gapBetweenPalettes = 0.0f;
    m_columnsPerBlock = 2;
    m_gapBetweenColumns = 2.0f;
    m_gapSwatchToCode = 1.0f;
    m_gapCodeToConsumption = 1.5f;
    m_gapPictureToMap = 0.1f;
}

void CImageExportParam::CorrectAfterRead(bool full) {
    if (m_sheetCount.cx == 0 && m_sheetCount.cy == 0)
        m_sheetCount = CSize(1, 2);
    if (m_reservedWordA < 1)
        m_reservedWordA = 23;
    if (m_reservedWordB < 1)
        m_reservedWordB = 25;
    if (m_numberingFontSize < 1)
        m_numberingFontSize = 12;
    if (m_markHeight < 1)
        m_markHeight = 14;
    if (m_resolution == 0)
        m_resolution = 300;
    if (full && m_reservedFlag != 0 && m_reservedFlag != 1)
        m_reservedFlag = 0;
}

int CImageExportParam::MmToPixels(double mm) const {
    UnitsToInches(mm, UNIT_MILLIMETRE);
    return RoundToInt(mm * m_resolution);
}

int CImageExportParam::GetColorMapBeadSize(double beadHeightInches) const {
    if (m_swatchSizeMode == 0)
        return m_swatchSize;
    return RoundToInt(beadHeightInches * m_resolution);
}

int CImageExportParam::GetColorMapBeadSize(const CPattern& design, int part) const {
    if (m_swatchSizeMode == 0)
        return m_swatchSize;
    return GetColorMapBeadSize(design.GetPart(part).m_beadHeight);
}

void CImageExportParam::SetResolution(int dotsPerInch) {
    m_resolution = static_cast<uint16_t>(std::clamp(dotsPerInch, 0, 65535));
}

void CImageExportParam::SetError(const CString& where) {
    m_systemErrorText.clear();
    GetLastErrorText(m_systemErrorText);
    if (!where.empty())
        m_errorText = where;
}
