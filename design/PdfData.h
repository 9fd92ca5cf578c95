#pragma once
// The PDF export settings: every design holds one and writes it into its design stream, and the user's
// default is kept as a sealed settings value. Older designs carry the legacy record, converted here.

#include "design/PdfFont.h"
#include "palette/ColorListData.h"
#include "palette/OmitName.h"
#include "platform/WinTypes.h"

class CMemoryStream;
class CPdfExportData;

// Bracket styles: 1 round, 2 square, 3 curly; any other value has no brackets.
CString GetOpenBracketText(int style);
CString GetCloseBracketText(int style);

class CPdfData {
public:
    // The settings value of the user's default.
    static constexpr char kDefaultValueName[] = "PdfDataByDefault_23_Aug_2012";
    // The tag of the block in design files.
    static constexpr char kFileTag[] = "81AEEC4A-4681-4b96-8F11-A434692F9F59";
    static constexpr uint32_t kFileTagLength = 36;

    CPdfData();
    virtual ~CPdfData() = default;
    CPdfData(const CPdfData&) = default;
    CPdfData& operator=(const CPdfData&) = default;

    void SetDefaults();

    // Every member but the colour-list columns, spare7, spareText, spare10 and starMarksShown.
    bool operator==(const CPdfData& o) const;
    bool operator!=(const CPdfData& o) const { return !(*this == o); }

    uint32_t GetStreamSize() const;
    bool Write(CMemoryStream& stream) const;
    // With the corrections of stored values; false at the first missing element (what was read stays).
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // The user's default, sealed. A failed load changes nothing.
    bool SaveAsDefault() const;
    bool LoadDefault();

    // The block of design files, read from the file's bytes: the 36-byte tag (consumed even when it differs),
    // a uint32 length and the stream of that length.
    bool ReadFromFile(CMemoryStream& file);

    void AssignFromExportData(const CPdfExportData& legacy);

    // The design stream stores the size of the removed-beads font record in the byte before it.
    void SetRemovedBeadsFontSizeByte();

    int GetSymbolStyle() const { return symbolStyle == 1 || symbolStyle == 2 ? symbolStyle : 0; }
    bool HasPermissions() const { return noPrint != 0 || noModify != 0 || noCopy != 0; }
    bool HasNoSection() const {
        return !exportProperties && !exportDesignImage && !exportColorList && !exportWordChart && !exportColorMap;
    }

    CString targetFile;
    int32_t marginTop;
    int32_t marginBottom;
    int32_t marginLeft;
    int32_t marginRight;
    CString headerText;
    CString footerText;
    BYTE createBookmarks;
    CPdfFont headerFont;
    CPdfFont footerFont;
    CPdfFont titleFont;
    CPdfFont pageNumberFont;
    BYTE exportProperties;
    CPdfFont propertiesFont;
    BYTE exportDesignImage;
    BYTE spare1;
    BYTE extraLineSpacing;
    BYTE colorIndent; // points, 7..100
    BYTE spare2;
    BYTE spare3;
    BYTE spare4;
    int32_t previewSides; // stars: 0 the face, 1 the back, 2 both
    CPdfFont designImageFont;
    BYTE exportColorList;
    CPdfFont colorListFont;
    CColorListData colorListColumns{0};
    BYTE colorMarks;
    CPdfFont spareFont;
    uint16_t spare5;
    uint16_t spare6;
    int32_t colorMarkMode; // 0, 1, 2
    BYTE spare7;
    CString spareText;
    BYTE gridShow;
    int32_t gridStep;
    COLORREF gridColor;
    int32_t gridLineWidth; // 1..7
    BYTE gridNumbersOnly;
    BYTE exportWordChart;
    CPdfFont wordChartFont;
    int32_t wordChartOrder;    // flat charts 0..5; round charts 0 clockwise, 1 counter-clockwise
    BYTE removedBeadsFontSize; // stored before the removed-beads font; 0 means no font record follows
    CPdfFont removedBeadsFont;
    BYTE wordChartStyle; // 0 original, 1 combined, 2 illustrative
    BYTE spare8;
    BYTE skipSingleCount;
    BYTE symbolStyle;         // 0 black, 1 red in brackets, 2 coloured
    int16_t wordChartColumns; // 1..3
    int32_t columnGap;        // points, 1..100
    BYTE spare9;
    CString removedBeadsText;
    BYTE spare10;
    CString docTitle;
    CString docAuthor;
    CString docSubject;
    CString docKeywords;
    CString docCreator;
    int32_t noPrint;
    int32_t noModify;
    int32_t noCopy;
    CString userPassword;
    CString masterPassword;
    int32_t maskPasswords;
    COmitName mfgCodeOmit{0, 0, 0};
    int32_t wordChartLayout; // 0 list of 2 columns, 1 of 1, 2 of 3, 3 table
    int32_t spare11;
    BYTE exportColorMap;
    BYTE spare12;
    BYTE spare13;
    BYTE counterClockwise;
    CPdfFont colorMapFont; // its colour is the background of the colour-map pictures
    int32_t spare14;
    char separatorChar;
    int32_t colorCoding; // 0 symbol, 1 mfg code, 2 number in the palette
    CString colorSeparator;
    int32_t cornerBrackets;
    int32_t codeBrackets;
    BYTE spare15;
    BYTE starMarksShown;

private:
    void CorrectAfterRead();
    void CorrectWordChartValues();
};
