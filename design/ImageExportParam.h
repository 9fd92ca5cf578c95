#pragma once
// The picture export options that every design keeps in its design stream: resolution, the colour map beside
// the bead picture, sheets with margins, numbering and joining marks, and the texts of the last export error.

#include "foundation/LogFont.h"
#include "palette/OmitName.h"
#include "platform/WinTypes.h"

class CMemoryStream;
class CPattern;

class CImageExportParam {
public:
    // Design streams up to this version carry the short form.
    static constexpr int kLastShortFormVersion = 19;
    static constexpr uint32_t kStreamSize = 364;
    static constexpr uint32_t kShortStreamSize = 220;

    CImageExportParam();
    // The set the design view builds for a clipboard copy or quick picture save, to carry the error texts: the
    // defaults, the user's stored code rule, no requested size, and the design's bead size on screen and colour
    // class mix.
    explicit CImageExportParam(const CPattern& design);
    virtual ~CImageExportParam() = default;
    CImageExportParam(const CImageExportParam&) = default;
    CImageExportParam& operator=(const CImageExportParam&) = default;

    void SetDefaults();

    static constexpr uint32_t GetStreamSize() { return kStreamSize; }
    // Always the full form.
    bool Write(CMemoryStream& stream) const;
    // The full form for versions after 19, else the short one; false when a field or the closing zeros are
    // missing (fields read so far keep their values).
    bool Read(CMemoryStream& stream, int version);
    // The stored fields in order, for the passes of foundation/StreamFields.h; the short form lacks some.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass, bool full);

    CString ApplyOmitName(const CString& code) const { return m_codeRule.Apply(code); }
    // Millimetres at the export resolution, rounded half away from zero.
    int MmToPixels(double mm) const;
    // The swatch size, or in mode 1 a bead of that height (inches) at the export resolution.
    int GetColorMapBeadSize(double beadHeightInches) const;
    // The same with the bead height of the design's part; the part must exist unless the mode is 0.
    int GetColorMapBeadSize(const CPattern& design, int part) const;

    int GetResolution() const { return m_resolution; }
    // Stored in 16 bits: a larger value is kept as 65535, never wrapped.
    void SetResolution(int dotsPerInch);

    // The system's text for the last error; the location text too when one is given.
    void SetError(const CString& where);
    void SetErrorText(const char* where) { m_errorText = where != nullptr ? where : ""; }
    CString GetErrorText() const { return m_errorText; }
    CString GetSystemErrorText() const { return m_systemErrorText; }

    BYTE m_drawAsBead; // the swatch is a bead (1) or a colour square (0)
    BYTE m_symbolInside;
    int32_t m_colorMapPosition; // 0 below the picture, 1 to its right, 2 none
    int32_t m_swatchSize;       // pixels
    int32_t m_swatchSizeMode;   // 0 the swatch size, 1 a bead at the export resolution
    int32_t m_imageType;        // 0 BMP, 1 JPEG, 4 PNG
    CSize m_requestedSize;      // not stored: the pixel size a large export was asked for
    int32_t m_reservedInt;
    BYTE m_codeText;        // 0 mfg code, 1 number in the set, 2 nothing
    BYTE m_consumptionText; // 0 weight or length, 1 beads or crosses, 2 packages, 3 nothing
    CLogFont m_descriptionFont;
    COLORREF m_descriptionColor;
    CLogFont m_headerFont;
    COLORREF m_headerColor;
    COmitName m_codeRule{0, 0, 0};
    CSize m_beadSizeAtExport;
    CSize m_reservedPair;
    BYTE m_colorClassMix = 0; // not stored: 0 beads only, 1 floss only or none, 2 both
    BYTE m_splitIntoSheets;
    CSize m_sheetCount; // across, down
    CSize m_previewBeadSize;
    BYTE m_marginsOn;
    BYTE m_marginLeft; // millimetres
    BYTE m_marginTop;
    BYTE m_marginRight;
    BYTE m_marginBottom;
    BYTE m_sheetNumbering;
    CLogFont m_numberingFont;
    BYTE m_marks; // 1 coloured, 0 dark, 2 none
    int16_t m_reservedWordA;
    int16_t m_reservedWordB;
    int16_t m_numberingFontSize;
    int16_t m_markHeight; // pixels
    int16_t m_reservedWordC;
    int32_t m_reservedFlag;
    float m_gapBetweenPalettes; // millimetres
    int16_t m_columnsPerBlock;  // 0 as many as fit
    float m_gapBetweenColumns;
    float m_gapSwatchToCode;
    float m_gapCodeToConsumption;
    float m_gapPictureToMap;

private:
    void SetShortFormDefaults();
    void CorrectAfterRead(bool full);

    uint16_t m_resolution; // dots per inch
    CString m_errorText;
    CString m_systemErrorText;
};
