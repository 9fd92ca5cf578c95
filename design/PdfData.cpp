#include "design/PdfData.h"

#include "design/PdfExportData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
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

bool FolderOfPathExists(const CString& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == CString::npos)
        return false;
    return FolderExists(slash == 0 ? CString("/") : path.substr(0, slash));
}

bool IsBracketStyle(int style) {
    return style >= 1 && style <= 4;
}

} // namespace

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
    removedBeadsFontSize = 1;
    removedBeadsFont.SetFace("Arial,Italic", 9);
    wordChartStyle = 2;
    spare8 = 0;
    skipSingleCount = 1;
    symbolStyle = 0;
    wordChartColumns = 2;
    columnGap = 20;
    spare9 = 0;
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
        if (font != &titleFont)
            font->m_color = 0;
    }
}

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

uint32_t CPdfData::GetStreamSize() const {
    constexpr uint32_t kByte = CMemoryStream::SizeOfByte();
    constexpr uint32_t kDword = CMemoryStream::SizeOfDword();
    auto text = [](const CString& t) { return CMemoryStream::SizeOfString(t); };
    return text(targetFile) + text(headerText) + text(footerText) + kByte + 4 * kDword + headerFont.GetStreamSize() +
           footerFont.GetStreamSize() + titleFont.GetStreamSize() + pageNumberFont.GetStreamSize() + kByte +
           propertiesFont.GetStreamSize() + kReservedAfterProperties + 3 * kByte + kDword +
           designImageFont.GetStreamSize() + 2 * kByte + kReservedAfterDesignImage + kByte +
           colorListFont.GetStreamSize() + colorListColumns.GetSaveSize() + kReservedAfterColorList + kByte +
           spareFont.GetStreamSize() + 2 + 2 + kDword + text(spareText) + kByte + 3 * kDword + 2 * kByte +
           kReservedAfterGrid + kByte + wordChartFont.GetStreamSize() + kByte +
           (removedBeadsFontSize != 0 ? removedBeadsFont.GetStreamSize() : 0) + kDword + 4 * kByte + 2 + kDword +
           kByte + text(removedBeadsText) + kByte + kReservedAfterWordChart + text(docTitle) + text(docAuthor) +
           text(docSubject) + text(docKeywords) + text(docCreator) + 3 * kDword + text(userPassword) +
           text(masterPassword) + kDword + kReservedAfterProtection + mfgCodeOmit.GetStreamSize() + 2 * kDword +
           4 * kByte + colorMapFont.GetStreamSize() + kDword + 3 * kByte + kDword + text(colorSeparator) + 2 * kByte +
           2 * kByte + kReservedAtEnd;
}

bool CPdfData::Write(CMemoryStream& s) const {
    return s.WriteString(targetFile) && s.WriteString(headerText) && s.WriteString(footerText) &&
           s.WriteByte(createBookmarks) && s.WriteDword(marginTop) && s.WriteDword(marginBottom) &&
           s.WriteDword(marginLeft) && s.WriteDword(marginRight) && headerFont.WriteStream(s) &&
           footerFont.WriteStream(s) && titleFont.WriteStream(s) && pageNumberFont.WriteStream(s) &&
           s.WriteByte(exportProperties) && propertiesFont.WriteStream(s) && s.WriteZeros(kReservedAfterProperties) &&
           s.WriteByte(exportDesignImage) && s.WriteByte(colorIndent) && s.WriteByte(spare1) &&
           s.WriteDword(previewSides) && designImageFont.WriteStream(s) && s.WriteByte(spare4) &&
           s.WriteByte(extraLineSpacing) && s.WriteZeros(kReservedAfterDesignImage) && s.WriteByte(exportColorList) &&
           colorListFont.WriteStream(s) && colorListColumns.SaveTo(s) && s.WriteZeros(kReservedAfterColorList) &&
           s.WriteByte(colorMarks) && spareFont.WriteStream(s) && s.WriteWord(spare5) && s.WriteWord(spare6) &&
           s.WriteDword(colorMarkMode) && s.WriteString(spareText) && s.WriteByte(gridShow) && s.WriteDword(gridStep) &&
           s.WriteDword(gridColor) && s.WriteDword(gridLineWidth) && s.WriteByte(gridNumbersOnly) &&
           s.WriteByte(spare7) && s.WriteZeros(kReservedAfterGrid) && s.WriteByte(exportWordChart) &&
           wordChartFont.WriteStream(s) && s.WriteByte(removedBeadsFontSize) &&
           (removedBeadsFontSize == 0 || removedBeadsFont.WriteStream(s)) && s.WriteDword(wordChartOrder) &&
           s.WriteByte(wordChartStyle) && s.WriteByte(spare8) && s.WriteByte(skipSingleCount) &&
           s.WriteByte(symbolStyle) && s.WriteWord(wordChartColumns) && s.WriteDword(columnGap) &&
           s.WriteByte(spare9) && s.WriteString(removedBeadsText) && s.WriteByte(spare10) &&
           s.WriteZeros(kReservedAfterWordChart) && s.WriteString(docTitle) && s.WriteString(docAuthor) &&
           s.WriteString(docSubject) && s.WriteString(docKeywords) && s.WriteString(docCreator) &&
           s.WriteDword(noPrint) && s.WriteDword(noModify) && s.WriteDword(noCopy) && s.WriteString(userPassword) &&
           s.WriteString(masterPassword) && s.WriteDword(maskPasswords) && s.WriteZeros(kReservedAfterProtection) &&
           mfgCodeOmit.Write(s) && s.WriteDword(wordChartLayout) && s.WriteDword(spare11) &&
           s.WriteByte(exportColorMap) && s.WriteByte(spare12) && s.WriteByte(spare13) &&
           s.WriteByte(counterClockwise) && colorMapFont.WriteStream(s) && s.WriteDword(spare14) &&
           s.WriteByte(spare2) && s.WriteByte(static_cast<BYTE>(spare3 == 0 ? 1 : 0)) && s.WriteByte(separatorChar) &&
           s.WriteDword(colorCoding) && s.WriteString(colorSeparator) &&
           s.WriteByte(static_cast<BYTE>(cornerBrackets)) && s.WriteByte(static_cast<BYTE>(codeBrackets)) &&
           s.WriteByte(spare15) && s.WriteByte(starMarksShown) && s.WriteZeros(kReservedAtEnd);
}

bool CPdfData::Read(CMemoryStream& s) {
    if (!(s.ReadString(targetFile) && s.ReadString(headerText) && s.ReadString(footerText) &&
          s.ReadByte(createBookmarks) && s.ReadDword(marginTop) && s.ReadDword(marginBottom) &&
          s.ReadDword(marginLeft) && s.ReadDword(marginRight) && headerFont.ReadStream(s) && footerFont.ReadStream(s) &&
          titleFont.ReadStream(s) && pageNumberFont.ReadStream(s) && s.ReadByte(exportProperties) &&
          propertiesFont.ReadStream(s) && s.Skip(kReservedAfterProperties) && s.ReadByte(exportDesignImage) &&
          s.ReadByte(colorIndent) && s.ReadByte(spare1) && s.ReadDword(previewSides) && designImageFont.ReadStream(s) &&
          s.ReadByte(spare4) && s.ReadByte(extraLineSpacing) && s.Skip(kReservedAfterDesignImage) &&
          s.ReadByte(exportColorList) && colorListFont.ReadStream(s) && colorListColumns.LoadFrom(s) &&
          s.Skip(kReservedAfterColorList) && s.ReadByte(colorMarks) && spareFont.ReadStream(s) && s.ReadWord(spare5) &&
          s.ReadWord(spare6) && s.ReadDword(colorMarkMode) && s.ReadString(spareText) && s.ReadByte(gridShow) &&
          s.ReadDword(gridStep) && s.ReadDword(gridColor) && s.ReadDword(gridLineWidth) &&
          s.ReadByte(gridNumbersOnly) && s.ReadByte(spare7) && s.Skip(kReservedAfterGrid) &&
          s.ReadByte(exportWordChart) && wordChartFont.ReadStream(s) && s.ReadByte(removedBeadsFontSize)))
        return false;
    if (removedBeadsFontSize == 0)
        removedBeadsFont.SetFace("Arial,Italic", 14);
    else if (!removedBeadsFont.ReadStream(s))
        return false;
    BYTE spare3Stored = 0, cornerByte = 0, codeByte = 0;
    if (!(s.ReadDword(wordChartOrder) && s.ReadByte(wordChartStyle) && s.ReadByte(spare8) &&
          s.ReadByte(skipSingleCount) && s.ReadByte(symbolStyle) && s.ReadWord(wordChartColumns) &&
          s.ReadDword(columnGap) && s.ReadByte(spare9) && s.ReadString(removedBeadsText) && s.ReadByte(spare10) &&
          s.Skip(kReservedAfterWordChart) && s.ReadString(docTitle) && s.ReadString(docAuthor) &&
          s.ReadString(docSubject) && s.ReadString(docKeywords) && s.ReadString(docCreator) && s.ReadDword(noPrint) &&
          s.ReadDword(noModify) && s.ReadDword(noCopy) && s.ReadString(userPassword) && s.ReadString(masterPassword) &&
          s.ReadDword(maskPasswords) && s.Skip(kReservedAfterProtection) && mfgCodeOmit.Read(s) &&
          s.ReadDword(wordChartLayout) && s.ReadDword(spare11) && s.ReadByte(exportColorMap) && s.ReadByte(spare12) &&
          s.ReadByte(spare13) && s.ReadByte(counterClockwise) && colorMapFont.ReadStream(s) && s.ReadDword(spare14) &&
          s.ReadByte(spare2) && s.ReadByte(spare3Stored) && s.ReadByte(separatorChar) && s.ReadDword(colorCoding) &&
          s.ReadString(colorSeparator) && s.ReadByte(cornerByte) && s.ReadByte(codeByte) && s.ReadByte(spare15) &&
          s.ReadByte(starMarksShown) && s.Skip(kReservedAtEnd)))
        return false;
    spare3 = spare3Stored == 0 ? 1 : 0;
    cornerBrackets = cornerByte;
    codeBrackets = codeByte;
    CorrectAfterRead();
    return true;
}

void CPdfData::CorrectAfterRead() {
    if (!FolderOfPathExists(targetFile))
        targetFile.clear();
    if (colorIndent < 7 || colorIndent > 100)
        colorIndent = 25;
    if (spare5 == 0 || spare5 > 12)
        spare5 = 2;
    if (spare6 == 0 || spare6 > 12)
        spare6 = 2;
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
    if (colorSeparator.size() < 1 || colorSeparator.size() > 3)
        colorSeparator = ", ";
    if (!IsBracketStyle(cornerBrackets))
        cornerBrackets = 1;
    if (!IsBracketStyle(codeBrackets))
        codeBrackets = 4;
}

void CPdfData::CorrectWordChartValues() {
    if (wordChartOrder < 0)
        wordChartOrder = 0;
    if (wordChartColumns <= 0 || wordChartColumns > 3)
        wordChartColumns = 2;
    if (columnGap <= 0 || columnGap > 100)
        columnGap = 20;
}

void CPdfData::SetRemovedBeadsFontSizeByte() {
    removedBeadsFontSize = static_cast<BYTE>(removedBeadsFont.GetStreamSize());
}

bool CPdfData::SaveAsDefault() const {
    return SaveRecordBlob(kDefaultValueName, EBlobForm::Sealed, GetStreamSize(),
                          [this](CMemoryStream& s) { return Write(s); });
}

bool CPdfData::LoadDefault() {
    CPdfData read(*this);
    if (!LoadRecordBlob(
            kDefaultValueName, EBlobForm::Sealed, [&](CMemoryStream& s) { return read.Read(s); }, [] {}))
        return false;
    *this = read;
    return true;
}

bool CPdfData::ReadFromFile(CMemoryStream& file) {
    char tag[kFileTagLength];
    uint32_t length = 0;
    if (!file.GetRaw(tag, kFileTagLength) || std::memcmp(tag, kFileTag, kFileTagLength) != 0 ||
        !file.ReadDword(length) || length > file.GetRemaining() || !file.Ensure(length))
        return false;
    CMemoryStream stream(file.GetBuffer() + file.GetPosition(), length);
    file.Skip(length);
    return Read(stream);
}

void CPdfData::AssignFromExportData(const CPdfExportData& legacy) {
    SetDefaults();
    headerFont = legacy.m_fonts[CPdfExportData::FONT_HEADER];
    footerFont = legacy.m_fonts[CPdfExportData::FONT_FOOTER];
    titleFont = legacy.m_fonts[CPdfExportData::FONT_TITLE];
    pageNumberFont = legacy.m_fonts[CPdfExportData::FONT_PAGE_NUMBER];
    designImageFont = legacy.m_fonts[CPdfExportData::FONT_DESIGN_IMAGE];
    colorListFont = legacy.m_fonts[CPdfExportData::FONT_COLOR_LIST];
    spareFont = legacy.m_fonts[CPdfExportData::FONT_AFTER_COLOR_LIST];
    wordChartFont = legacy.m_fonts[CPdfExportData::FONT_WORD_CHART];
    removedBeadsFont = legacy.m_fonts[CPdfExportData::FONT_WORD_CHART];
    exportDesignImage = legacy.m_designImageSwitch;
    exportColorList = legacy.m_colorListSwitch;
    colorMarks = legacy.m_afterColorListSwitch;
    previewSides = 0;
    if (legacy.m_colorTableMode <= 2)
        colorMarkMode = legacy.m_colorTableMode;
    exportWordChart = 0;
    wordChartOrder = legacy.m_readingScheme;
    spare8 = legacy.m_byteJ;
    wordChartColumns = static_cast<int16_t>(legacy.m_listColumns & 0xFFFF);
    columnGap = legacy.m_wordChartValue;
    wordChartStyle = 2;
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
