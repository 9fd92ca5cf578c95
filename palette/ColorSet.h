#pragma once
// A palette: the ordered colours of one manufacturer and bead type, with where they came from, the stored row
// orders of the colour lists and two flags. A colour is referred to by its position (the colour index that
// design cells store) or by its mfg code.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <functional>
#include <vector>

class CMemoryStream;
class COmitName;
class CColorUsageStats;
class IColorListRows;
class IPaletteDesign;
class CTextPieceReader;

// What the XML export writes into its head, and whether each colour carries its design bead count.
struct CPaletteXmlInfo {
    CString m_software;
    CString m_versionId;
    CString m_webLink;
    bool m_withCounts = false;
};

// The version record written with the palette image.
class CPaletteVersionBlock {
public:
    // Bit 0 of the flags: the variant flag, cleared before a palette file is written.
    void SetVariantFlag(bool on) { m_flags = on ? (m_flags | 1) : (m_flags & ~1); }

    int32_t m_version = 12;
    int32_t m_loadedVersion = 0; // version of the last image read
    int32_t m_flags = 0;
    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 0;
    CString m_text1;
    CString m_text2;
};

// A palette file a palette was loaded or composed from.
class CSourcePalette {
public:
    CSourcePalette() = default;
    // The title is taken from the path: the file name without folder and extension.
    CSourcePalette(const CString& path, int kind, int colorCount);

    // The same source: equal titles and kinds (path and count are not compared).
    bool operator==(const CSourcePalette& o) const { return m_title == o.m_title && m_kind == o.m_kind; }

    CString m_path;
    CString m_title;
    int32_t m_kind = 0;
    int32_t m_colorCount = 0;
};

class CColorSet {
public:
    CColorSet();
    // A copy starts with an empty head text and format code 0; an assignment keeps the target's own.
    CColorSet(const CColorSet& other);
    CColorSet& operator=(const CColorSet& other);
    // The same as the copy, without copying the colours: the parts of a design read, kept and passed on.
    CColorSet(CColorSet&& other) noexcept;
    CColorSet& operator=(CColorSet&& other) noexcept;
    virtual ~CColorSet();

    // Called by the text readers after each colour or line they read; reading stops on false.
    virtual bool OnReadProgress(int number);
    // Stores the flag; returns the previous value.
    virtual bool SetModified(bool modified);
    bool IsModified() const { return m_modified != 0; }

    // Removes every colour and source palette and empties the palette text.
    void Clear();

    // Colours by position.
    int GetColorCount() const { return static_cast<int>(m_colors.size()); }
    // Null for a negative i or an empty palette; an i past the end gives the first colour.
    CPaletteColor* GetColor(int i);
    const CPaletteColor* GetColor(int i) const;
    bool GetColorCopy(int i, CPaletteColor& out) const;
    void AddColor(const CPaletteColor& color);
    BYTE GetBeadShapeAt(int i) const;

    // Look-ups: the first match in palette order; mfg codes compare exactly.
    CPaletteColor* FindColorByMfg(const CString& mfgCode, int* index = nullptr);
    const CPaletteColor* FindColorByMfg(const CString& mfgCode, int* index = nullptr) const;
    int FindColorIndexByMfg(const CString& mfgCode) const;
    int FindColorIndexByRgb(const CRgbColor& color) const;

    // Counts and collections.
    int GetUsedColorCount() const;
    int CountColorsInUse() const { return GetUsedColorCount(); }
    int GetEnabledColorCount() const;
    void GetUsedColors(std::vector<CPaletteColor>& out) const;
    bool IsNeedlePalette() const;
    bool GetCommonBeadShape(int& shape) const;
    int GetKindName(CString* text = nullptr) const;
    void GetPaletteName(CString& name) const;
    CTubeInfo GetAverageTubeInfo() const;
    // The total price of all colours in cents; the text says it in roubles and kopecks.
    double GetTotalCostText(CString& text) const;

    // Editing, over all colours.
    void EnableAllColors(BYTE value);
    void EnableUsedColors();
    void ResetCounts();
    void SetAllBeadShapes(BYTE shape);
    void SetAllPaletteNames(const CString& name);
    void FillEmptyPaletteNames(const CString& name);
    // False when at least one code became empty; every colour is rewritten all the same.
    bool ApplyOmitName(const COmitName& omit);
    // The rows of the list, top to bottom, become the stored order of the list's mode (0 C, 1 B, other A).
    void StoreListOrder(const IColorListRows& list);

    // The binary palette image: the one serialised form of a palette, written as version 12, read from every
    // version 0..12 (later ones with the layout of 12).
    uint32_t GetBinarySize() const;
    bool WriteBinary(CMemoryStream& stream) const;
    // One colour record of the image, as it travels alone between two editors.
    static uint32_t GetColorRecordSize(const CPaletteColor& color);
    static bool WriteColorRecordTo(CMemoryStream& stream, const CPaletteColor& color);
    bool ReadColorRecordFrom(CMemoryStream& stream, uint32_t version, CPaletteColor& color) {
        return ReadColorRecord(stream, version, color);
    }
    // Below version 8 the list order A and the source records come out empty; the design-file reader rebuilds
    // the sources from the design being loaded.
    bool ReadBinary(CMemoryStream& stream);
    // The source records of the colours that the design's shown sub-cells use, one per palette title and kind.
    void RebuildSourcePalettes(const IPaletteDesign& design);

    // Palette files. ReadPaletteFile chooses the reader by extension; the error text names what failed.
    bool ReadPaletteFile(const CString& path, CString& error, int flag = 1);
    // A whole binary palette file held in memory.
    bool ParseBinaryPalette(const BYTE* bytes, size_t size);
    // The body of a format-200 file as it is after deciphering and unpacking: floss colours.
    bool ReadFormat200Body(CMemoryStream& stream);
    // A palette file kept inside a design file: binary heads in memory, anything else through the text reader.
    bool LoadFromBuffer(const BYTE* bytes, size_t size);
    // Head 1, the image enciphered with key 1 and the checksum.
    bool WriteBinaryFile(std::vector<BYTE>& file);
    // Replaces the file only when every byte was written; a read-only file is replaced too.
    bool CreateBinaryFile(const CString& path);
    bool SaveFile(const CString& path);

    // Text palettes and the other bead program's ".btc" files.
    bool ReadTextPaletteFile(CTextPieceReader& file, CString& error);
    bool ReadTextPalette(CTextPieceReader& file, CString& error);
    bool ParseTextColorLine(const CString& line, CPaletteColor& color, int& lineNumber, CString& error) const;
    bool ReadBtcFile(const CString& path, std::vector<CPaletteColor>& colors);
    bool ReadBtcLayoutA(const BYTE* bytes, size_t size, std::vector<CPaletteColor>& colors);
    bool ReadBtcLayoutB(const BYTE* bytes, size_t size, std::vector<CPaletteColor>& colors);

    // The XML export: one line of UTF-8, Cyrillic letters transliterated.
    bool ExportXml(const CString& path, const CPaletteXmlInfo& info) const;
    void FormatXml(CString& text, const CPaletteXmlInfo& info) const;

    // The colour's symbol code as a one-character text; empty for a negative index, the first colour's past
    // the end.
    CString GetSymbolText(int i) const;

    // Hands the palette image to the window of another program found by its class name (up to 10 attempts 50 ms
    // apart, each pause taken through wait); true when the receiver answered non-zero.
    bool SendToWindow(const CString& className, int code) const;
    bool SendToWindow(const CString& className, int code,
                      const std::function<void(std::chrono::milliseconds)>& wait) const;

    // Usage counts and symbols.
    bool CountDesignUsage(CColorUsageStats& stats);
    bool UpdateUsedColorOrder(CColorUsageStats& stats);
    void GetIndicesByCount(std::vector<int>& indices) const;
    void AssignSymbolsByUsage(IPaletteDesign& design, int part);
    bool SetSymbolByMfg(const CString& mfgCode, BYTE symbol);
    DWORD GetSymbolUsage(BYTE symbol) const;
    bool IsSymbolUsed(BYTE symbol) const;

    // Nearest-colour matching; each answers the index of the winning colour, or -1.
    int FindNearestColor(int r, int g, int b, int& distance, BYTE* beadShape = nullptr) const;
    int FindNearestToColorRef(COLORREF color, BYTE* beadShape = nullptr) const;
    int FindNearestToRgb(const CRgbColor& color) const;
    int FindNearestColorOfKind(int kind, int r, int g, int b, int& distance) const;
    int FindNearestAnyColor(COLORREF color, CPaletteColor* out = nullptr) const;
    int FindNearestOfKindLab(const CRgbColor& color, int kind, BYTE* beadShape = nullptr) const;
    // Appends up to n indices of the colours nearest to colour i, never i and never an index already there.
    void FindNearestColors(int metric, int i, int n, std::vector<int>& indices) const;

    CString m_headText; // the binary palette file head recognised on reading
    CString m_brand;
    CString m_author;
    int32_t m_formatCode = 0; // which binary palette file head was recognised
    CPaletteVersionBlock m_versionBlock;
    int32_t m_kind = 0;         // 0 beads, 1 needle (floss)
    int32_t m_sourceFormat = 1; // 1 binary or text palette, 3 and 4 another bead program's files
    CString m_path;
    std::vector<CPaletteColor> m_colors;
    std::vector<int32_t> m_listOrderA; // list modes other than 0 and 1
    std::vector<int32_t> m_listOrderB; // list mode 1
    std::vector<int32_t> m_listOrderC; // list mode 0: the colours in use, in first-use order
    CString m_paletteText;
    std::vector<CSourcePalette> m_sources;

protected:
    void CopyFrom(const CColorSet& other);

private:
    template <class Source> void TakeFrom(Source&& other);
    bool ReadColorRecord(CMemoryStream& stream, uint32_t version, CPaletteColor& color);
    bool ReadImageTail(CMemoryStream& stream, uint32_t version);
    bool ParseFormat200Palette(const BYTE* bytes, size_t size);
    bool ReadFormat200Color(CMemoryStream& stream, int recordVersion, CPaletteColor& color);
    bool ReadBtcBody(const BYTE* bytes, size_t size, size_t countOffset, std::vector<CPaletteColor>& colors);
    bool ParseBinaryFileBytes(const CString& path, const std::vector<BYTE>& data);

    BYTE m_modified = 0;
    BYTE m_loaded = 0;
};

// Fills the palette with a copy of the colour for each symbol: blank, '1'..'9', 'A'..'Z', 'a'..'z'.
void FillSymbolSamplePalette(const CPaletteColor& color, CColorSet& palette);
