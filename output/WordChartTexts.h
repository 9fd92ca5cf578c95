#pragma once
// The texts of a word-chart line in a PDF text flow: a row bead by bead or run by run, with inline colour tags,
// and a line cut at its bracketed colour codes into pieces with their own options.

#include "platform/WinTypes.h"

#include <vector>

class CColorSet;
class CPaletteColor;
class CPattern;
class CPdfData;
class CWordChartRow;
class CWordChartRun;

// One piece of a line and the option list the text flow takes for it.
class CPdfTextSegment {
public:
    CString m_text;
    CString m_options;
    bool operator==(const CPdfTextSegment&) const = default;
};

// The title of the word-chart section: the kind's name and the chart's words; for triangles, squares and stars
// the turning direction; for designs that are not round the style, the order and the colour coding.
CString BuildWordChartTitle(const CPattern& design, const CPdfData& settings, bool isRound);
// Every bead of the row as an item "(code) ", a group marker after each group of beads of the kind's period.
void BuildBeadByBeadLine(const CColorSet& palette, const CPdfData& settings, const CPattern& design, bool colors,
                         const CWordChartRow& row, CString& line);
// Every run as "count(code)", or with beadByBead every bead as an item with the group markers.
void BuildRunLine(const CColorSet& palette, const CPdfData& settings, bool colors,
                  const std::vector<CWordChartRun>& runs, bool beadByBead, const CPattern& design,
                  const CWordChartRow& row, CString& line);
// The line cut at its bracketed codes: plain pieces with the base options, each code known in the palette as its
// symbol with the symbol options, an unknown code as it stands. Always true.
bool SplitColorCodes(const CString& text, const CColorSet& palette, const char* baseOptions, const char* symbolOptions,
                     bool colors, std::vector<CPdfTextSegment>& segments);
// How a chart names a colour, by the chart's colour coding (0 symbol, 2 number in the palette, else mfg code).
class CChartColorName {
public:
    CString m_open;  // before a name set apart, in the text font
    CString m_text;  // the name itself
    CString m_close; // after a name set apart, in the text font
    bool m_inSymbolFont = false;
    bool operator==(const CChartColorName&) const = default;
};
// By symbol: the symbol character in the symbol font, or, for a colour without one (a palette without symbols),
// its mfg code and else its palette number in the text font. There a name that begins with a digit (a symbol
// picked by hand, or one an older design holds) is set in quotes, or "28 4" and "284" read as counts.
CChartColorName NameChartColor(const CPaletteColor& color, int colorCoding);
// The text up to and including the next "(" and the position after it; ")" at the very end gives ")" and the
// text's length; -1, the piece unchanged, without an opening bracket.
int TakeTextToOpenBracket(const CString& text, int from, CString& piece);
// The text up to the next ")" and that bracket's position, or -1.
int TakeTextToCloseBracket(const CString& text, int from, CString& piece);
