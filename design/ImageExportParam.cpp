/*
 * Sets up, stores and reads the picture export options and turns physical sizes into pixels. One
 * field list serves writing and reading, with a switch for the long or short form. Reading goes in
 * three steps: take the fields, fill in what the short form lacks, then replace unusable values.
 * The pixel conversions all rest on m_resolution, and the error texts are kept beside the options
 * without being stored.
 */
#include "design/ImageExportParam.h"

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/Numbers.h"
#include "foundation/StreamFields.h"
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
    // These assignments must follow SetDefaults, which sets a 1 x 1 request, clears the code rule
    // and resets the bead size.
    m_requestedSize = CSize(0, 0);
    m_codeRule = COmitName();
    m_beadSizeAtExport =
        CSize(static_cast<int>(design.m_beadPixelWidth.Get()), static_cast<int>(design.m_beadPixelHeight.Get()));
    m_colorClassMix = static_cast<BYTE>(design.GetColorClassMix());
}

// Leaves m_colorClassMix and the two error texts as they are.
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
    // The fonts take their heights from the swatch size, so it must be set first: 30 gives heights
    // 30 and 31.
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

// The order is the file layout, and && stops at the first field that fails. The short form lacks
// the description colour, the header font and colour, m_reservedWordB and everything from
// m_reservedFlag on, and ends in fewer zeros. A new full-form field must shrink kFullReservedBytes
// by its size to keep the 364 bytes: a 4-byte one leaves 66.
template <class Self, class Pass> bool CImageExportParam::Fields(Self& self, Pass& pass, bool full) {
    return pass.Byte(self.m_drawAsBead) && pass.Byte(self.m_symbolInside) && pass.Dword(self.m_colorMapPosition) &&
           pass.Dword(self.m_swatchSize) && pass.Dword(self.m_swatchSizeMode) && pass.Dword(self.m_imageType) &&
           pass.Dword(self.m_reservedInt) && pass.Byte(self.m_codeText) && pass.Byte(self.m_consumptionText) &&
           pass.LogFont(self.m_descriptionFont) &&
           (!full || (pass.Dword(self.m_descriptionColor) && pass.LogFont(self.m_headerFont) &&
                      pass.Dword(self.m_headerColor))) &&
           pass.Record(self.m_codeRule) && pass.IntPair(self.m_beadSizeAtExport) && pass.IntPair(self.m_reservedPair) &&
           pass.Byte(self.m_splitIntoSheets) && pass.IntPair(self.m_sheetCount) &&
           pass.IntPair(self.m_previewBeadSize) && pass.Byte(self.m_marginsOn) && pass.Byte(self.m_marginLeft) &&
           pass.Byte(self.m_marginTop) && pass.Byte(self.m_marginRight) && pass.Byte(self.m_marginBottom) &&
           pass.Byte(self.m_sheetNumbering) && pass.LogFont(self.m_numberingFont) && pass.Byte(self.m_marks) &&
           pass.Word(self.m_reservedWordA) && (!full || pass.Word(self.m_reservedWordB)) &&
           pass.Word(self.m_numberingFontSize) && pass.Word(self.m_markHeight) && pass.Word(self.m_reservedWordC) &&
           pass.Word(self.m_resolution) &&
           (full ? pass.Dword(self.m_reservedFlag) && pass.Dword(self.m_gapBetweenPalettes) &&
                       pass.Word(self.m_columnsPerBlock) && pass.Dword(self.m_gapBetweenColumns) &&
                       pass.Dword(self.m_gapSwatchToCode) && pass.Dword(self.m_gapCodeToConsumption) &&
                       pass.Dword(self.m_gapPictureToMap) && pass.Zeros(kFullReservedBytes)
                 : pass.Zeros(kShortReservedBytes));
}

bool CImageExportParam::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream, true);
}

bool CImageExportParam::Read(CMemoryStream& stream, int version) {
    // Version 19 is still short, version 20 is full.
    const bool full = version > kLastShortFormVersion;
    if (!ReadFields(*this, stream, full))
        return false;
    // Must follow the reading, because the header font height is derived from the swatch size just
    // read.
    if (!full)
        SetShortFormDefaults();
    CorrectAfterRead(full);
    return true;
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
    // The replacements here and below repeat the values of SetDefaults. Only a pair of zeros
    // counts as an unset sheet count.
    if (m_sheetCount.cx == 0 && m_sheetCount.cy == 0)
        m_sheetCount = CSize(1, 2);
    // The words are signed, so negative values are replaced along with 0.
    if (m_reservedWordA < 1)
        m_reservedWordA = 23;
    if (m_reservedWordB < 1)
        m_reservedWordB = 25;
    if (m_numberingFontSize < 1)
        m_numberingFontSize = 12;
    if (m_markHeight < 1)
        m_markHeight = 14;
    // Stored unsigned, so 0 is the one value to catch; it would turn every converted length into 0
    // pixels.
    if (m_resolution == 0)
        m_resolution = 300;
    // Skipped for the short form, where SetShortFormDefaults has already put 1 here.
    if (full && m_reservedFlag != 0 && m_reservedFlag != 1)
        m_reservedFlag = 0;
}

int CImageExportParam::MmToPixels(double mm) const {
    // Converts the by-value parameter in place, so the caller's number is untouched. At 300 dots
    // per inch, 25.4 mm becomes 1 inch and then 300 pixels.
    UnitsToInches(mm, UNIT_MILLIMETRE);
    return RoundToInt(mm * m_resolution);
}

int CImageExportParam::GetColorMapBeadSize(double beadHeightInches) const {
    if (m_swatchSizeMode == 0)
        return m_swatchSize;
    // A bead 0.1 inch high at 300 dots per inch gives 30 pixels.
    return RoundToInt(beadHeightInches * m_resolution);
}

int CImageExportParam::GetColorMapBeadSize(const CPattern& design, int part) const {
    // Returning before GetPart matters: that call stops the program when the part does not exist.
    if (m_swatchSizeMode == 0)
        return m_swatchSize;
    return GetColorMapBeadSize(design.GetPart(part).m_beadHeight);
}

void CImageExportParam::SetResolution(int dotsPerInch) {
    // Clamped before the narrowing cast: 70000 becomes 65535 and a negative value 0.
    m_resolution = static_cast<uint16_t>(std::clamp(dotsPerInch, 0, 65535));
}

void CImageExportParam::SetError(const CString& where) {
    // Emptied first so that the text of an earlier error cannot remain.
    m_systemErrorText.clear();
    GetLastErrorText(m_systemErrorText);
    // An empty location keeps the one recorded before.
    if (!where.empty())
        m_errorText = where;
}
