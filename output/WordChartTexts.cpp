/*
 * Writes the word chart's title and its row lines, and cuts such lines back into pieces for
 * output. The two line builders turn colour runs into codes in round brackets, with a shared
 * counter placing the group markers. SplitColorCodes and the two Take functions find codes by
 * those same brackets, so the bracket form is the contract between writing and cutting. A run
 * without a palette colour is carried as a null colour, which prints the removed-bead text in
 * black.
 */
#include "output/WordChartTexts.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "output/WordChart.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "resources/ids/Stitchora_RU.h"

#include <cmath>

namespace {

constexpr const char* kBlackTag = "<fillcolor={rgb 0 0 0}>";

// Scales the 0 to 255 components to the 0 to 1 range of the tag, so 192 is written as 0.753; a
// null colour gives black.
CString ColorTag(const CPaletteColor* color) {
    if (color == nullptr)
        return FormatString("<fillcolor={rgb %.3f %.3f %.3f}>", 0.0, 0.0, 0.0);
    return FormatString("<fillcolor={rgb %.3f %.3f %.3f}>", color->m_color.GetRed() / 255.0,
                        color->m_color.GetGreen() / 255.0, color->m_color.GetBlue() / 255.0);
}

// The code a bead is named by: its palette number, its manufacturer code, or the removed-bead text.
CString CodeText(const CPdfData& settings, const CPaletteColor* color) {
    if (color == nullptr)
        return settings.removedBeadsText;
    if (settings.colorCoding == 2)
        return FormatString("%u", static_cast<unsigned>(color->m_index));
    return color->m_mfgCode;
}

const CPaletteColor* RunColor(const CColorSet& palette, const CWordChartRun& run) {
    // A negative index stands for no colour and must not reach the palette lookup.
    return run.m_colorIndex >= 0 ? palette.GetColor(run.m_colorIndex) : nullptr;
}

// The marker after every period-th bead item, the count starting at the row's offset.
class CGroupCounter {
public:
    // The design's kind is the period, at least 1 so that the modulo in Append is defined. A row
    // with an offset starts where a first row of the area's column count left off: with 7 columns
    // and period 3 the counter starts at 7 % 3 + 1 = 2, so the first marker follows the second
    // bead and later ones every third. The doubled modulo keeps the start within 1 to the period
    // even for a negative column count.
    CGroupCounter(const CPdfData& settings, const CPattern& design, const CWordChartRow& row)
        : m_marker(FormatString("%c ", settings.separatorChar)), m_period(design.m_kind < 1 ? 1 : design.m_kind) {
        if (row.m_offset != 0 && design.HasParts()) {
            const int columns = design.GetAreaColumnCount(0);
            m_counter = ((columns % m_period) + m_period) % m_period + 1;
        }
    }
    // Takes the item by value because the marker is added to this copy only. The count runs on
    // from one colour run to the next, so a group may span several colours.
    void Append(CString item, CString& text) {
        if (m_counter % m_period == 0)
            item += m_marker;
        ++m_counter;
        text += item;
    }
    const CString& GetMarker() const { return m_marker; }

private:
    CString m_marker;
    int m_period = 1;
    int m_counter = 1;
};

// The flag, not the line's length, decides about the space, so an empty part still counts as the
// first one.
void Join(const CString& part, CString& line, bool& first) {
    if (!first)
        line += ' ';
    first = false;
    line += part;
}

} // namespace

CString BuildWordChartTitle(const CPattern& design, const CPdfData& settings, bool isRound) {
    CString title = GetKindName(design.m_kind) + ": " + LoadResString(IDS_WORDCHART_TITLE);
    if (design.m_kind == KIND_PEYOTE_TRIANGLE || design.m_kind == KIND_TWISTED_SQUARE || design.IsStar())
        title += ", " + LoadResString(settings.counterClockwise == 0 ? IDS_WORDCHART_CLOCKWISE
                                                                     : IDS_WORDCHART_COUNTERCLOCKWISE);
    // A round chart's title ends here, without style, order or coding.
    if (isRound)
        return title;
    static constexpr UINT kStyles[3] = {IDS_WORDCHART_STYLE_ORIGINAL, IDS_WORDCHART_STYLE_COMBINED,
                                        IDS_WORDCHART_STYLE_ILLUSTRATIVE};
    static constexpr UINT kOrders[6] = {IDS_WORDCHART_ORDER_0, IDS_WORDCHART_ORDER_1, IDS_WORDCHART_ORDER_2,
                                        IDS_WORDCHART_ORDER_3, IDS_WORDCHART_ORDER_4, IDS_WORDCHART_ORDER_5};
    static constexpr UINT kCodings[3] = {IDS_WORDCHART_CODING_SYMBOL, IDS_WORDCHART_CODING_MFG,
                                         IDS_WORDCHART_CODING_INDEX};
    title += "(";
    if (settings.wordChartStyle < 3)
        title += LoadResString(kStyles[settings.wordChartStyle]);
    title += "): ";
    const int order = settings.wordChartOrder;
    // An order or coding outside its table adds no text, while the brackets and spaces around it
    // stay.
    if (order >= 0 && order < 6)
        title += LoadResString(kOrders[order]);
    else if (order == 6)
        title += platform::Cp1251ToLower(LoadResString(IDS_WORDCHART_ORDER_6));
    title += " ";
    if (settings.colorCoding >= 0 && settings.colorCoding < 3)
        title += LoadResString(kCodings[settings.colorCoding]);
    return title;
}

// Writes one bracketed code per bead, even for neighbours of one colour. The black tag comes
// before the closing bracket, so that bracket and a following marker are not in the bead's colour.
void BuildBeadByBeadLine(const CColorSet& palette, const CPdfData& settings, const CPattern& design, bool colors,
                         const CWordChartRow& row, CString& line) {
    line.clear();
    CGroupCounter counter(settings, design, row);
    bool first = true;
    for (const CWordChartRun& run : row.m_runs) {
        const CPaletteColor* color = RunColor(palette, run);
        const CString code = CodeText(settings, color);
        const CString item = colors ? "(" + ColorTag(color) + code + kBlackTag + ") " : "(" + code + ") ";
        CString text;
        for (int k = 0; k < run.m_count; ++k)
            counter.Append(item, text);
        Join(text, line, first);
    }
    const CString& marker = counter.GetMarker();
    // A marker with no bead after it is overwritten with as many spaces, which keeps the line's
    // length: with period 3 and separator "|", "(A) (A) (A) | " ends in spaces instead of "| ".
    if (line.size() > marker.size() && line.compare(line.size() - marker.size(), marker.size(), marker) == 0)
        line.replace(line.size() - marker.size(), marker.size(), marker.size(), ' ');
}

// Writes the given runs either as counts, such as "3(A) 2(B)", or bead by bead with group markers.
// The row itself serves only to set the counter's start; its own runs are not read. A marker at
// the line's end stays, unlike in BuildBeadByBeadLine.
void BuildRunLine(const CColorSet& palette, const CPdfData& settings, bool colors,
                  const std::vector<CWordChartRun>& runs, bool beadByBead, const CPattern& design,
                  const CWordChartRow& row, CString& line) {
    line.clear();
    CGroupCounter counter(settings, design, row);
    bool first = true;
    for (const CWordChartRun& run : runs) {
        const CPaletteColor* color = RunColor(palette, run);
        const CString code = CodeText(settings, color);
        const CString body = colors ? "(" + ColorTag(color) + code + kBlackTag + ")" : "(" + code + ")";
        CString text;
        if (!beadByBead) {
            text = FormatString("%d", run.m_count) + body;
        } else {
            const CString item = colors ? body : body + " ";
            for (int k = 0; k < run.m_count; ++k)
                counter.Append(item, text);
        }
        Join(text, line, first);
    }
}

// Appends to the segments without clearing them. "2(A) 3(B)" is cut into "2(", A, ") 3(", B and
// ")", where each code known to the palette is replaced by its chart name and an unknown one is
// kept in the symbol options.
bool SplitColorCodes(const CString& text, const CColorSet& palette, const char* baseOptions, const char* symbolOptions,
                     bool colors, std::vector<CPdfTextSegment>& segments) {
    CString base = baseOptions != nullptr ? baseOptions : "";
    // Black is named outright so that counts and brackets do not depend on the colour of a code
    // before them.
    if (colors)
        base += " fillcolor={rgb 0.0 0.0 0.0}";
    const CString symbol = symbolOptions != nullptr ? symbolOptions : "";
    size_t t = 0;
    while (t < text.size()) {
        const size_t o = text.find('(', t);
        if (o == CString::npos)
            break;
        const size_t c = text.find(')', o);
        if (c == CString::npos)
            break;
        segments.push_back({text.substr(t, o + 1 - t), base});
        CString code = text.substr(o + 1, c - o - 1);
        const size_t inner = code.find('(');
        // A code holding a further opening bracket is cut before it for the lookup; a bracket at
        // its very start is left alone.
        if (inner != CString::npos && inner != 0)
            code.resize(inner);
        const CPaletteColor* color = palette.FindColorByMfg(code);
        if (color != nullptr) {
            CString options = symbol;
            if (colors)
                options += FormatString(" fillcolor={rgb %.2f %.2f %.2f}", color->m_color.GetRed() / 255.0,
                                        color->m_color.GetGreen() / 255.0, color->m_color.GetBlue() / 255.0);
            const CChartColorName name = NameChartColor(*color, 0);
            if (!name.m_open.empty())
                segments.push_back({name.m_open, base});
            segments.push_back({name.m_text, name.m_inSymbolFont ? options : base});
            if (!name.m_close.empty())
                segments.push_back({name.m_close, base});
        } else {
            segments.push_back({code, symbol});
        }
        // Resumes at the closing bracket itself, so it opens the next plain segment.
        t = c;
    }
    // The rest, including an unclosed bracket, goes out as plain text; it is empty only when the
    // whole text is.
    segments.push_back({t < text.size() ? text.substr(t) : CString(), base});
    return true;
}

// Coding 0 prefers the symbol, then the manufacturer code, then the palette number. Only the
// symbol sets the font flag, so callers must draw the fallbacks in the ordinary font.
CChartColorName NameChartColor(const CPaletteColor& color, int colorCoding) {
    CChartColorName name;
    if (colorCoding == 2) {
        name.m_text = FormatString("%d", static_cast<int>(color.m_index));
        return name;
    }
    // Any coding but these two names by code: the symbol font is loaded for coding 0 alone.
    if (colorCoding != 0) {
        name.m_text = color.m_mfgCode;
        return name;
    }
    // A zero byte would end the text where the writer reads it.
    if (color.m_symbolCode != 0) {
        name.m_text = CString(1, static_cast<char>(color.m_symbolCode));
        name.m_inSymbolFont = true;
    } else {
        name.m_text = !color.m_mfgCode.empty() ? color.m_mfgCode : FormatString("%d", static_cast<int>(color.m_index));
    }
    // Only coding 0 gets this far. A name starting with a digit is set apart from the counts, so 7
    // appears as «7»; the marks stay out of the name because they belong to the ordinary font.
    if (!name.m_text.empty() && name.m_text.front() >= '0' && name.m_text.front() <= '9') {
        // Guillemets in code page 1251.
        name.m_open = "\xAB";
        name.m_close = "\xBB";
    }
    return name;
}

// Returns the position after the opening bracket, which the piece includes. Used in turn with
// TakeTextToCloseBracket, "2(A)" gives "2(" and 2, then "A" and 3, then ")" and 4, and the next
// call returns -1. On -1 the piece is left unchanged.
int TakeTextToOpenBracket(const CString& text, int from, CString& piece) {
    if (from < 0 || static_cast<size_t>(from) >= text.size())
        return -1;
    // A lone closing bracket at the end has no opening one after it, so it is handed out here
    // before the search would fail.
    if (static_cast<size_t>(from) == text.size() - 1 && text[from] == ')') {
        piece = ")";
        return static_cast<int>(text.size());
    }
    const size_t o = text.find('(', from);
    if (o == CString::npos)
        return -1;
    piece = text.substr(from, o + 1 - from);
    return static_cast<int>(o + 1);
}

int TakeTextToCloseBracket(const CString& text, int from, CString& piece) {
    if (from < 0 || static_cast<size_t>(from) > text.size())
        return -1;
    const size_t c = text.find(')', from);
    if (c == CString::npos)
        return -1;
    piece = text.substr(from, c - from);
    // Returns the closing bracket's own position, leaving it to start the next piece.
    return static_cast<int>(c);
}
