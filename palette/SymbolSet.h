#pragma once
// Symbol sets: the font in which colour symbols are drawn on beads and in charts, and the order in which its
// character codes are handed out to colours. The program keeps a list of them as a sealed setting.

#include "platform/WinTypes.h"

#include <vector>

class CFont;
class CMemoryStream;

class CSymbolSet {
public:
    // The "Arial" set.
    CSymbolSet();

    void SetDefault() { InitArialSet(); }
    // The presets; each starts from a set without bold, italic, extra byte and codes.
    void InitArialSet();
    void InitSymbolFontSet();
    void InitWebdingsSet();
    // Codes 0 .. 255.
    void SetAllCodes();

    // Face name and charset; weight 700 when bold, italic 1 when italic; everything else 0.
    void GetLogFont(LOGFONT& font) const;
    // Face name and charset; bold above weight 400, italic when the flag is not 0.
    void SetLogFont(const LOGFONT& font);
    // The set's font for one bead: height percent x the bead's smaller side / 100. A failure is shown to the
    // user and answers false.
    bool CreateSymbolFont(const CRect& bead, CFont& font, int percent) const;

    uint32_t GetSaveSize() const;
    bool SaveTo(CMemoryStream& stream) const;
    // False on a short read; what was read stays.
    bool LoadFrom(CMemoryStream& stream);

    // The codes in hand-out order without those whose glyph a weaver could take for an earlier one's (Latin and
    // Cyrillic twins, I and l, quotes and dashes of one shape, blanks). Sets of a symbol charset keep every code.
    std::vector<int32_t> GetDistinctCodes() const;
    // Whether two codes of a text font draw glyphs that look alike (a code looks like itself).
    static bool AreLookAlikes(int a, int b);

    bool operator==(const CSymbolSet& other) const = default;

    CString m_name;
    CString m_faceName;
    BYTE m_charset = 0;
    BYTE m_bold = 0;
    BYTE m_italic = 0;
    BYTE m_extra = 0; // carried with the set, read by nothing here
    std::vector<int32_t> m_codes;

private:
    void Reset(const char* name, BYTE charset);
};

class CSymbolSetList {
public:
    // The three presets.
    CSymbolSetList();

    // "Arial", "Symbol", "Webdings".
    void ResetToDefaults();
    // The first set, after refilling an empty list with the presets.
    void GetDefaultSet(CSymbolSet& set);

    uint32_t GetSaveSize() const;
    bool SaveTo(CMemoryStream& stream) const;
    bool LoadFrom(CMemoryStream& stream);

    // The sealed setting "SymbolSet_03_March_2021" under the program key. A missing or damaged value gives the
    // presets; a failed save is not reported.
    void LoadFromRegistry();
    void SaveToRegistry() const;

    std::vector<CSymbolSet> m_sets;
};
