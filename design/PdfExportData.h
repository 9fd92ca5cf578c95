#pragma once
// The PDF settings record of old design files. It is only read, then converted into the current settings.

#include "design/PdfFont.h"
#include "palette/ColorListData.h"
#include "platform/WinTypes.h"

#include <array>
#include <vector>

class CMemoryStream;

// A length-prefixed byte block, carried and never interpreted.
class CRtfData {
public:
    void Clear() { m_bytes.clear(); }
    // int32 length n, then n bytes that replace the block; false for a negative n or one past the data.
    bool Read(CMemoryStream& stream);

private:
    std::vector<BYTE> m_bytes;
};

// The inner block of versions 3 and later.
struct CPdfInnerBlock {
    void SetDefaults();
    bool Read(CMemoryStream& stream);

    int32_t m_value = 3;
    std::array<CString, 3> m_texts;
    std::array<CPdfFontChoice, 3> m_fonts;
};

class CPdfExportData {
public:
    // The nine fonts, by role; fonts 4 is only stored from version 2 on.
    enum {
        FONT_HEADER = 0,
        FONT_FOOTER = 1,
        FONT_TITLE = 2,
        FONT_PAGE_NUMBER = 3,
        FONT_DESIGN_IMAGE = 4,
        FONT_COLOR_LIST = 5,
        FONT_UNUSED = 6,
        FONT_AFTER_COLOR_LIST = 7,
        FONT_WORD_CHART = 8,
        FONT_COUNT = 9
    };

    CPdfExportData();
    void SetDefaults();
    // Version 0..7: the format number stored before the record. On any failure the record takes its defaults.
    bool Read(CMemoryStream& stream, int version);

    std::array<CPdfFont, FONT_COUNT> m_fonts;
    BYTE m_designImageSwitch; // switch a
    BYTE m_switchB;
    BYTE m_colorListSwitch;      // switch c
    BYTE m_afterColorListSwitch; // switch d: the section after the colour list
    BYTE m_switchE;
    BYTE m_colorTableMode; // 0, 1, 2
    BYTE m_switchG;
    BYTE m_switchH;
    int32_t m_readingScheme; // the word chart's reading scheme
    BYTE m_byteI;
    BYTE m_byteJ;
    int32_t m_listColumns;    // word-chart list columns in the low 16 bits
    int32_t m_wordChartValue; // the gap between word-chart columns
    BYTE m_byteK;
    int32_t m_margin; // all four page margins
    BYTE m_createBookmarks;
    BYTE m_byteL;
    CString m_headerText;
    CString m_footerText;
    CString m_symbolFace;
    CString m_textM;
    CString m_textN;
    std::array<CRtfData, 8> m_blocks;
    CString m_creator;
    CString m_author;
    CString m_title;
    BYTE m_byteO;
    CPdfInnerBlock m_inner;
    BYTE m_byteP;
    BYTE m_byteQ;
    BYTE m_byteR;
    CColorListData m_colorList{0};
    BYTE m_byteS;

private:
    bool ReadFields(CMemoryStream& stream, int version);
};
