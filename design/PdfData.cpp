/*
 * Keeps the options of a PDF export: their defaults, their stream layout and the repair of values
 * that were read. Fields lists the stored options once, and sizing, writing and reading all follow
 * that list. Read goes through it and then has CorrectAfterRead replace values outside their
 * ranges; both the saved default and a tagged block in a file arrive through Read.
 * AssignFromExportData fills the record from the other set of export options and shares the
 * word-chart corrections with reading.
 */
#include "design/PdfData.h"

#include "design/PdfExportData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstring>
#include <vector>

namespace {

// The bytes of reserved space in the stream, in stream order.
constexpr uint32_t kReservedAfterProperties = 32;
constexpr uint32_t kReservedAfterDesignImage = 30;
constexpr uint32_t kReservedAfterColorList = 32;
constexpr uint32_t kReservedAfterGrid = 17;
constexpr uint32_t kReservedAfterWordChart = 31;
constexpr uint32_t kReservedAfterProtection = 31;
constexpr uint32_t kReservedAtEnd = 19;

// Tests the folder and not the file: "/home/a/x.pdf" asks for "/home/a". For "/x.pdf" the part
// before the slash is empty, so the root is named outright. A bare "x.pdf" counts as having no
// folder.
bool FolderOfPathExists(const CString& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == CString::npos)
        return false;
    return FolderExists(slash == 0 ? CString("/") : path.substr(0, slash));
}

// Style 4 is valid although it has no case in the two text functions below; it means no brackets.
bool IsBracketStyle(int style) {
    return style >= 1 && style <= 4;
}

} // namespace

// Style 4 and values out of range both give an empty text. GetCloseBracketText numbers its styles
// the same way, so a new style has to be added to both and to IsBracketStyle.
CString GetOpenBracketText(int style) {
    switch (style) {
    case 1:
        return "(";
    case 2:
        return "[";
    case 3:
        return "{";
    default:
        return CString();
    }
}

CString GetCloseBracketText(int style) {
    switch (style) {
    case 1:
        return ")";
    case 2:
        return "]";
    case 3:
        return "}";
    default:
        return CString();
    }
}

CPdfData::CPdfData() {
    SetDefaults();
}

// CorrectAfterRead and CorrectWordChartValues repeat many of these values as their fallbacks, so a
// default changed here has to be changed there as well.
void CPdfData::SetDefaults() {
    targetFile.clear();
    marginTop = 20;
    marginBottom = 20;
    marginLeft = 40;
    marginRight = 20;
    headerText.clear();
    footerText.clear();
    createBookmarks = 1;
    headerFont.SetFace("Arial", 10);
    footerFont.SetFace("Arial", 10);
    titleFont.SetFace("Arial,Bold", 12);
    // Survives the loop at the end, which leaves the title out when it sets the colours to 0.
    titleFont.m_color = 0x004060;
    pageNumberFont.SetFace("Arial", 7);
    exportProperties = 0;
    propertiesFont.SetFace("Tahoma", 12);
    exportDesignImage = 1;
    spare1 = 1;
    extraLineSpacing = 1;
    colorIndent = 25;
    spare2 = 0;
    spare3 = 0;
    spare4 = 0;
    previewSides = 0;
    designImageFont.SetFace("Tahoma", 9);
    exportColorList = 1;
    colorListFont.SetFace("Arial", 9);
    colorListColumns.ResetColumns();
    colorMarks = 1;
    spareFont.SetFace("Arial", 9);
    spare5 = 2;
    spare6 = 2;
    colorMarkMode = 0;
    spare7 = 0;
    spareText.clear();
    gridShow = 1;
    gridStep = 10;
    gridColor = 0x0000FF;
    gridLineWidth = 1;
    gridNumbersOnly = 0;
    exportWordChart = 1;
    wordChartFont.SetFace("Arial", 9);
    wordChartOrder = 0;
    // Any value but 0 makes Fields store removedBeadsFont, so a new record carries that font.
    removedBeadsFontSize = 1;
    removedBeadsFont.SetFace("Arial,Italic", 9);
    wordChartStyle = 2;
    spare8 = 0;
    skipSingleCount = 1;
    symbolStyle = 0;
    wordChartColumns = 2;
    columnGap = 20;
    spare9 = 0;
    // Taken from the string resources, as is the fallback for an empty text after a read.
    removedBeadsText = LoadResString(IDS_REMOVED_BEADS);
    spare10 = 0;
    docTitle.clear();
    docAuthor.clear();
    docSubject.clear();
    docKeywords.clear();
    docCreator.clear();
    noPrint = 0;
    noModify = 0;
    noCopy = 0;
    userPassword.clear();
    masterPassword.clear();
    maskPasswords = 0;
    mfgCodeOmit.Clear();
    wordChartLayout = 0;
    spare11 = 1;
    exportColorMap = 0;
    spare12 = 1;
    spare13 = 1;
    counterClockwise = 1;
    // Face and size stay those of a new font; only the colour is chosen.
    colorMapFont = CPdfFont();
    colorMapFont.m_color = 0xFFFFFF;
    spare14 = 70;
    separatorChar = ' ';
    colorCoding = 0;
    colorSeparator = ", ";
    cornerBrackets = 1;
    codeBrackets = 4;
    spare15 = 0;
    starMarksShown = 0;
    // Fonts made by the defaults keep the labels their pages gave them; every font starts upright.
    for (CPdfFont* font : {&headerFont, &footerFont, &titleFont, &pageNumberFont, &propertiesFont, &designImageFont,
                           &colorListFont, &spareFont, &wordChartFont, &removedBeadsFont}) {
        font->m_orientation = 0;
        // colorMapFont is not in the list, so its 0xFFFFFF set above stays as well.
        if (font != &titleFont)
            font->m_color = 0;
    }
}

// Equal records may still stream differently: colorListColumns, spareText, spare7, spare10,
// removedBeadsFontSize and starMarksShown take no part in the comparison. A new option counts here
// only once it is added by hand, separately from Fields.
bool CPdfData::operator==(const CPdfData& o) const {
    return targetFile == o.targetFile && marginTop == o.marginTop && marginBottom == o.marginBottom &&
           marginLeft == o.marginLeft && marginRight == o.marginRight && headerText == o.headerText &&
           footerText == o.footerText && createBookmarks == o.createBookmarks && headerFont == o.headerFont &&
           footerFont == o.footerFont && titleFont == o.titleFont && pageNumberFont == o.pageNumberFont &&
           exportProperties == o.exportProperties && propertiesFont == o.propertiesFont &&
           exportDesignImage == o.exportDesignImage && spare1 == o.spare1 && extraLineSpacing == o.extraLineSpacing &&
           colorIndent == o.colorIndent && spare2 == o.spare2 && spare3 == o.spare3 && spare4 == o.spare4 &&
           previewSides == o.previewSides && designImageFont == o.designImageFont &&
           exportColorList == o.exportColorList && colorListFont == o.colorListFont && colorMarks == o.colorMarks &&
           spareFont == o.spareFont && spare5 == o.spare5 && spare6 == o.spare6 && colorMarkMode == o.colorMarkMode &&
           gridShow == o.gridShow && gridStep == o.gridStep && gridColor == o.gridColor &&
           gridLineWidth == o.gridLineWidth && gridNumbersOnly == o.gridNumbersOnly &&
           exportWordChart == o.exportWordChart && wordChartFont == o.wordChartFont &&
           wordChartOrder == o.wordChartOrder && removedBeadsFont == o.removedBeadsFont &&
           wordChartStyle == o.wordChartStyle && spare8 == o.spare8 && skipSingleCount == o.skipSingleCount &&
           symbolStyle == o.symbolStyle && wordChartColumns == o.wordChartColumns && columnGap == o.columnGap &&
           spare9 == o.spare9 && removedBeadsText == o.removedBeadsText && docTitle == o.docTitle &&
           docAuthor == o.docAuthor && docSubject == o.docSubject && docKeywords == o.docKeywords &&
           docCreator == o.docCreator && noPrint == o.noPrint && noModify == o.noModify && noCopy == o.noCopy &&
           userPassword == o.userPassword && masterPassword == o.masterPassword && maskPasswords == o.maskPasswords &&
           !(mfgCodeOmit != o.mfgCodeOmit) && wordChartLayout == o.wordChartLayout && spare11 == o.spare11 &&
           exportColorMap == o.exportColorMap && spare12 == o.spare12 && spare13 == o.spare13 &&
           counterClockwise == o.counterClockwise && colorMapFont == o.colorMapFont && spare14 == o.spare14 &&
           separatorChar == o.separatorChar && colorCoding == o.colorCoding && colorSeparator == o.colorSeparator &&
           cornerBrackets == o.cornerBrackets && codeBrackets == o.codeBrackets && spare15 == o.spare15;
}

// The order is the stream format and differs from that of SetDefaults and of the comparison.
// Adding, moving or resizing an entry shifts everything behind it, the reserved runs included, so
// stored records would no longer read. The chain stops at the first entry that fails.
// removedBeadsFontSize must come before its font: at 0 the font is neither written nor expected,
// and the next entry follows directly.
template <class Self, class Pass> bool CPdfData::Fields(Self& self, Pass& pass) {
    return pass.String(self.targetFile) && pass.String(self.headerText) && pass.String(self.footerText) &&
           pass.Byte(self.createBookmarks) && pass.Dword(self.marginTop) && pass.Dword(self.marginBottom) &&
           pass.Dword(self.marginLeft) && pass.Dword(self.marginRight) && pass.Record(self.headerFont) &&
           pass.Record(self.footerFont) && pass.Record(self.titleFont) && pass.Record(self.pageNumberFont) &&
           pass.Byte(self.exportProperties) && pass.Record(self.propertiesFont) &&
           pass.Zeros(kReservedAfterProperties) && pass.Byte(self.exportDesignImage) && pass.Byte(self.colorIndent) &&
           pass.Byte(self.spare1) && pass.Dword(self.previewSides) && pass.Record(self.designImageFont) &&
           pass.Byte(self.spare4) && pass.Byte(self.extraLineSpacing) && pass.Zeros(kReservedAfterDesignImage) &&
           pass.Byte(self.exportColorList) && pass.Record(self.colorListFont) && pass.Record(self.colorListColumns) &&
           pass.Zeros(kReservedAfterColorList) && pass.Byte(self.colorMarks) && pass.Record(self.spareFont) &&
           pass.Word(self.spare5) && pass.Word(self.spare6) && pass.Dword(self.colorMarkMode) &&
           pass.String(self.spareText) && pass.Byte(self.gridShow) && pass.Dword(self.gridStep) &&
           pass.Dword(self.gridColor) && pass.Dword(self.gridLineWidth) && pass.Byte(self.gridNumbersOnly) &&
           pass.Byte(self.spare7) && pass.Zeros(kReservedAfterGrid) && pass.Byte(self.exportWordChart) &&
           pass.Record(self.wordChartFont) && pass.Byte(self.removedBeadsFontSize) &&
           (self.removedBeadsFontSize == 0 || pass.Record(self.removedBeadsFont)) && pass.Dword(self.wordChartOrder) &&
           pass.Byte(self.wordChartStyle) && pass.Byte(self.spare8) && pass.Byte(self.skipSingleCount) &&
           pass.Byte(self.symbolStyle) && pass.Word(self.wordChartColumns) && pass.Dword(self.columnGap) &&
           pass.Byte(self.spare9) && pass.String(self.removedBeadsText) && pass.Byte(self.spare10) &&
           pass.Zeros(kReservedAfterWordChart) && pass.String(self.docTitle) && pass.String(self.docAuthor) &&
           pass.String(self.docSubject) && pass.String(self.docKeywords) && pass.String(self.docCreator) &&
           pass.Dword(self.noPrint) && pass.Dword(self.noModify) && pass.Dword(self.noCopy) &&
           pass.String(self.userPassword) && pass.String(self.masterPassword) && pass.Dword(self.maskPasswords) &&
           pass.Zeros(kReservedAfterProtection) && pass.Record(self.mfgCodeOmit) && pass.Dword(self.wordChartLayout) &&
           pass.Dword(self.spare11) && pass.Byte(self.exportColorMap) && pass.Byte(self.spare12) &&
           pass.Byte(self.spare13) && pass.Byte(self.counterClockwise) && pass.Record(self.colorMapFont) &&
           pass.Dword(self.spare14) && pass.Byte(self.spare2) && pass.InvertedFlag(self.spare3) &&
           pass.Byte(self.separatorChar) && pass.Dword(self.colorCoding) && pass.String(self.colorSeparator) &&
           pass.ByteOf(self.cornerBrackets) && pass.ByteOf(self.codeBrackets) && pass.Byte(self.spare15) &&
           pass.Byte(self.starMarksShown) && pass.Zeros(kReservedAtEnd);
}

// Runs the same list as Write, so a font left out because of a zero size byte is not counted
// either.
uint32_t CPdfData::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPdfData::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

// Corrections run only after a complete read. After a failure the record can hold a mixture of old
// and new values, so a caller that needs the old ones reads into a copy, as LoadDefault does.
bool CPdfData::Read(CMemoryStream& stream) {
    if (!ReadFields(*this, stream))
        return false;
    // The stream had no font here, so the member would still hold whatever it had before the read.
    // The replacement has size 14, not the 9 of SetDefaults. The size byte stays 0, and writing
    // the record again leaves the font out again.
    if (removedBeadsFontSize == 0)
        removedBeadsFont.SetFace("Arial,Italic", 14);
    CorrectAfterRead();
    return true;
}

// Values outside their range go back to the default and are not moved to the nearest limit.
void CPdfData::CorrectAfterRead() {
    // A record may come from another computer, where the folder existed. The file itself need not
    // exist, but a path without a slash is cleared too.
    if (!FolderOfPathExists(targetFile))
        targetFile.clear();
    // Both limits are valid: 7 and 100 stay, while 6 and 101 become 25.
    if (colorIndent < 7 || colorIndent > 100)
        colorIndent = 25;
    if (spare5 == 0 || spare5 > 12)
        spare5 = 2;
    if (spare6 == 0 || spare6 > 12)
        spare6 = 2;
    // A step of 0 marks the whole group as unset, so all five grid values return to their
    // defaults, even a gridShow that was read as 0.
    if (gridStep == 0) {
        gridShow = 1;
        gridStep = 10;
        gridColor = 0x0000FF;
        gridLineWidth = 1;
        gridNumbersOnly = 0;
    }
    CorrectWordChartValues();
    if (removedBeadsText.empty())
        removedBeadsText = LoadResString(IDS_REMOVED_BEADS);
    if (wordChartLayout < 0 || wordChartLayout > 3)
        wordChartLayout = 0;
    if (spare14 == 0)
        spare14 = 70;
    if (separatorChar == 0)
        separatorChar = ' ';
    // One to three characters are accepted; the default itself has two, a comma and a space.
    if (colorSeparator.size() < 1 || colorSeparator.size() > 3)
        colorSeparator = ", ";
    // The two fallbacks differ: the corners return to round brackets, the codes to style 4, which
    // has none.
    if (!IsBracketStyle(cornerBrackets))
        cornerBrackets = 1;
    if (!IsBracketStyle(codeBrackets))
        codeBrackets = 4;
}

// Called after a read and after AssignFromExportData, so both sources meet the same ranges: 1 to 3
// columns and a gap of 1 to 100. Four columns become 2, not 3. The order has a lower limit here
// but no upper one.
void CPdfData::CorrectWordChartValues() {
    if (wordChartOrder < 0)
        wordChartOrder = 0;
    if (wordChartColumns <= 0 || wordChartColumns > 3)
        wordChartColumns = 2;
    if (columnGap <= 0 || columnGap > 100)
        columnGap = 20;
}

// The byte is also what Fields tests to decide whether the font is stored, so a size other than 0
// keeps the font in the stream.
void CPdfData::SetRemovedBeadsFontSizeByte() {
    removedBeadsFontSize = static_cast<BYTE>(removedBeadsFont.GetStreamSize());
}

// The size is worked out before anything is written and has to match what Write produces; both
// come from Fields.
bool CPdfData::SaveAsDefault() const {
    return SaveRecordBlob(kDefaultValueName, EBlobForm::Sealed, GetStreamSize(),
                          [this](CMemoryStream& s) { return Write(s); });
}

bool CPdfData::LoadDefault() {
    // Read into a copy, so a missing or unreadable default leaves this record as it was.
    CPdfData read(*this);
    if (!LoadRecordBlob(
            kDefaultValueName, EBlobForm::Sealed, [&](CMemoryStream& s) { return read.Read(s); }, [] {}))
        return false;
    *this = read;
    return true;
}

// Expects the tag, then a length, then a record of that many bytes, and takes the record through
// Read with its corrections.
bool CPdfData::ReadFromFile(CMemoryStream& file) {
    char tag[kFileTagLength];
    uint32_t length = 0;
    // The tests run in this order because the length means something only behind the right tag,
    // and it must fit the rest of the file before a stream is laid over those bytes.
    if (!file.GetRaw(tag, kFileTagLength) || std::memcmp(tag, kFileTag, kFileTagLength) != 0 ||
        !file.ReadDword(length) || length > file.GetRemaining() || !file.Ensure(length))
        return false;
    // The record gets a stream of its own that ends with the block, so a damaged record cannot
    // read on into what follows in the file.
    CMemoryStream stream(file.GetBuffer() + file.GetPosition(), length);
    // Done before the record is read, so the file stands behind the block even when Read fails or
    // uses fewer bytes.
    file.Skip(length);
    return Read(stream);
}

void CPdfData::AssignFromExportData(const CPdfExportData& legacy) {
    // Options that the other set does not supply, such as the passwords and the colour map, keep
    // these defaults.
    SetDefaults();
    headerFont = legacy.m_fonts[CPdfExportData::FONT_HEADER];
    footerFont = legacy.m_fonts[CPdfExportData::FONT_FOOTER];
    titleFont = legacy.m_fonts[CPdfExportData::FONT_TITLE];
    pageNumberFont = legacy.m_fonts[CPdfExportData::FONT_PAGE_NUMBER];
    designImageFont = legacy.m_fonts[CPdfExportData::FONT_DESIGN_IMAGE];
    colorListFont = legacy.m_fonts[CPdfExportData::FONT_COLOR_LIST];
    spareFont = legacy.m_fonts[CPdfExportData::FONT_AFTER_COLOR_LIST];
    wordChartFont = legacy.m_fonts[CPdfExportData::FONT_WORD_CHART];
    // Takes the word chart's font as well, in place of the italic default.
    removedBeadsFont = legacy.m_fonts[CPdfExportData::FONT_WORD_CHART];
    exportDesignImage = legacy.m_designImageSwitch;
    exportColorList = legacy.m_colorListSwitch;
    colorMarks = legacy.m_afterColorListSwitch;
    previewSides = 0;
    // A mode above 2 is not carried over, and colorMarkMode keeps the 0 from SetDefaults.
    if (legacy.m_colorTableMode <= 2)
        colorMarkMode = legacy.m_colorTableMode;
    // Switched off here, although SetDefaults turns it on; the word-chart values below are carried
    // over all the same.
    exportWordChart = 0;
    wordChartOrder = legacy.m_readingScheme;
    spare8 = legacy.m_byteJ;
    // Only the low 16 bits count: 0x00020003 gives 3 columns. A low half of 0xFFFF is no valid
    // count and ends as 2 after the corrections below.
    wordChartColumns = static_cast<int16_t>(legacy.m_listColumns & 0xFFFF);
    columnGap = legacy.m_wordChartValue;
    wordChartStyle = 2;
    // One margin serves all four sides, so the wider left margin of the defaults is lost.
    marginTop = marginBottom = marginLeft = marginRight = legacy.m_margin;
    createBookmarks = legacy.m_createBookmarks;
    headerText = legacy.m_headerText;
    footerText = legacy.m_footerText;
    docCreator = legacy.m_creator;
    docAuthor = legacy.m_author;
    docTitle = legacy.m_title;
    // The carried word-chart values get the corrections a read would give them.
    CorrectWordChartValues();
}
