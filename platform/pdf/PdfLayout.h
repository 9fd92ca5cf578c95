#pragma once
// The text flow and table engines behind add_textflow/fit_textflow and add_table_cell/fit_table. They lay out
// against a font metrics source and hand back what to draw, so the writer only paints their answers.

#include "platform/pdf/PdfOptions.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::pdf {

// Widths and heights of the writer's fonts, per 1 point of size.
class IPdfMetrics {
public:
    virtual double TextWidth(int font, std::string_view text) const = 0; // at size 1
    virtual double Ascent(int font) const = 0;                           // above the baseline, at size 1
    virtual double Descent(int font) const = 0;                          // below it, positive, at size 1
    virtual double CapHeight(int font) const = 0;

protected:
    ~IPdfMetrics() = default;
};

struct FlowStyle {
    int font = -1;
    double size = 12;
    PdfColor color;
    bool underline = false;
    std::string alignment = "left"; // left, center, right, justify
    double leftIndent = 0;
    bool operator==(const FlowStyle&) const = default;
};

// The styles of a document's text flows, each kept once: equal styles share one number, so comparing numbers
// compares styles. Tens of thousands of table cells' flows in one style hold no copy of it each.
class FlowStyles {
public:
    unsigned Number(const FlowStyle& style);
    // A deque: a style's reference stays valid while others are added.
    const FlowStyle& operator[](unsigned number) const { return m_styles[number]; }

private:
    struct Hash {
        size_t operator()(const FlowStyle& s) const;
    };
    std::deque<FlowStyle> m_styles;
    std::unordered_map<FlowStyle, unsigned, Hash> m_numbers;
    unsigned m_last = 0;
};

// One stretch of text drawn at (x, baseline) in its style; wordSpacing widens each blank (justified lines).
struct FlowPiece {
    std::string text;
    FlowStyle style;
    double x = 0, baseline = 0, width = 0, wordSpacing = 0;
};

class TextFlow {
public:
    explicit TextFlow(FlowStyles& styles) : m_styles(&styles) {}

    enum class AtomKind : unsigned char { Word, Space, Break };
    // A stretch of the flow's text: the atoms lie in the text's order, one after the other.
    struct Atom {
        uint32_t begin = 0, length = 0; // bytes of the flow's text
        unsigned style = 0;             // into the styles
        AtomKind kind = AtomKind::Space;
        double width = 0;
    };

    // Appends text under the style; with charref, &#N; &#xN; &amp; &lt; &gt; become their characters (cp1251).
    // Inline "<option list>" tags change the style for what follows; a tag that does not read stays as text.
    // `applyTag` reads a tag's list into the style, false when it does not read.
    void Add(const std::string& text, const FlowStyle& style, bool charref,
             const std::function<bool(const std::string&, FlowStyle&)>& applyTag, const IPdfMetrics& metrics);

    // Places what is left into the box: "_stop" all placed, "_boxfull" some placed and more left, "_boxempty"
    // nothing placed. spreadLimit > 0 spreads the lines over the box height (verticalalign=justify), each gap
    // growing to at most spreadLimit times the leading.
    std::string Fit(double llx, double lly, double urx, double ury, double spreadLimit, const IPdfMetrics& metrics,
                    std::vector<FlowPiece>& out);
    // The height the rest of the flow takes in a box of this width, without placing it.
    double MeasureHeight(double width, const IPdfMetrics& metrics);
    bool Done() const { return m_next >= m_atoms.size(); }

private:
    struct Line {
        size_t begin = 0, end = 0; // atoms
        size_t next = 0;           // where the following line starts
        bool lastOfParagraph = false;
        // A line that opens the flow or follows a line break keeps its leading blanks ("%2d" numbers); one
        // that follows a wrap does not.
        bool keepsLeadingBlanks = false;
        double ascent = 0, descent = 0, leading = 0;
    };
    bool StartsParagraph(size_t at) const { return at == 0 || m_atoms[at - 1].kind == AtomKind::Break; }
    const FlowStyle& StyleOf(const Atom& atom) const { return (*m_styles)[atom.style]; }
    std::string_view TextOf(const Atom& atom) const { return std::string_view(m_text).substr(atom.begin, atom.length); }
    // The line starting at atom `from` within width. A word wider than the width is broken inside it: its atom
    // is split where the line ends, which draws the same text.
    void BreakLine(size_t from, double width, const IPdfMetrics& metrics, Line& line);
    // How many of the atom's characters fit into `room`.
    size_t FittingPrefix(const Atom& atom, double room, const IPdfMetrics& metrics) const;
    void SplitAtom(size_t at, size_t chars, const IPdfMetrics& metrics);
    void Emit(const Line& line, double llx, double urx, double baseline, std::vector<FlowPiece>& out) const;
    // Drops the atoms already placed but the last, which tells whether the rest starts a paragraph.
    void DropPlaced();

    // The atoms in one block: a table cell's short flow costs one small allocation. The placed atoms are dropped
    // by moving where the block starts, and a word split where a line ends gets its rest inserted by moving the
    // atoms on the shorter side, never the whole rest of a long flow.
    class AtomRow {
    public:
        size_t size() const { return m_items.size() - m_first; }
        bool empty() const { return size() == 0; }
        Atom& operator[](size_t i) { return m_items[m_first + i]; }
        const Atom& operator[](size_t i) const { return m_items[m_first + i]; }
        Atom& back() { return m_items.back(); }
        void push_back(const Atom& atom) { m_items.push_back(atom); }
        void reserve(size_t n) { m_items.reserve(m_first + n); }
        void InsertAt(size_t at, const Atom& atom);
        void DropFront(size_t n) { m_first += n; }

    private:
        std::vector<Atom> m_items;
        size_t m_first = 0; // atoms before it are dropped
    };
    FlowStyles* m_styles;
    AtomRow m_atoms;
    std::string m_text; // what the atoms hold, in one block
    size_t m_next = 0;
};

struct TableCellSpec {
    int column = 1, row = 1, colspan = 1;
    std::string text;
    double colWidth = -1;
    bool colWidthPercent = false;
    bool hasTextLine = false;
    int font = -1;
    double fontSize = 10;
    double posX = 0, posY = 0.5; // position of the text in the cell, 0..1
    PdfColor textColor;
    bool hasFill = false;
    PdfColor fill;
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int textflow = -1;
    bool operator==(const TableCellSpec&) const = default;
};

// What the table asks to be drawn for one fit.
struct TableDrawing {
    struct Rect {
        double x, y, w, h;
        PdfColor color;
    };
    struct Text {
        std::string text;
        int font;
        double size;
        PdfColor color;
        double x, baseline;
    };
    struct FlowCell {
        int textflow;
        double llx, lly, urx, ury;
    };
    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Rect> fills;
    std::vector<Text> texts;
    std::vector<FlowCell> flows;
    std::vector<Line> lines;
};

class TableLayout {
public:
    void AddCell(const TableCellSpec& cell);
    // One fit into the box, drawn into `out` (its lists emptied first): header rows repeat on every fit. Answers
    // "_stop", "_boxfull" or "_error" with errNum 3424 (a row is higher than the box) or 3425 (the columns are
    // wider than the box).
    // Each row's height is measured once, when it is first placed or tried (again only for another box width),
    // and each row reads only its own cells, so a table costs time in proportion to its cells, not to its
    // cells times its pages.
    std::string Fit(double llx, double lly, double urx, double ury, int headerRows, bool strokeAll, bool fillOdd,
                    const PdfColor& oddColor, const IPdfMetrics& metrics,
                    const std::function<double(int textflow, double width)>& flowHeight, TableDrawing& out, int& errNum,
                    std::string& errText);
    int RowsPlaced() const { return m_lastRowCount; }

private:
    // The cells of each row (cell indexes in the order they were added) and the column widths the cells ask for.
    void Index();
    bool ColumnWidths(double boxWidth);
    double RowHeight(int row, const IPdfMetrics& metrics, const std::function<double(int, double)>& flowHeight);
    // A cell as kept: its place and flow, and the numbers of what many cells share (the rest of its spec, its
    // look) or few have (a text, a fill). A table of tens of thousands of cells holds little for each.
    struct Cell {
        int column, row, colspan, textflow;
        uint32_t look; // into m_looks
        uint32_t text; // into m_texts, or kNone
        uint32_t fill; // into m_fills, or kNone
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    double CellWidth(const Cell& c) const;
    void DrawRow(int row, double top, double height, double llx, bool fillOdd, const PdfColor& oddColor,
                 const IPdfMetrics& metrics, TableDrawing& out) const;

    // A deque: a table of tens of thousands of cells grows without moving the cells already added.
    std::deque<Cell> m_cells;
    std::vector<TableCellSpec> m_looks; // without place, flow, text or fill
    std::vector<std::string> m_texts;
    std::vector<PdfColor> m_fills;
    size_t m_indexed = 0; // cells in the index
    std::vector<size_t> m_rowStart; // row r's cells are m_rowCells[m_rowStart[r] .. m_rowStart[r + 1])
    std::vector<uint32_t> m_rowCells;
    int m_rows = 0;
    std::vector<double> m_asked; // per column: the width its first single-column cell asks for, or -1
    std::vector<bool> m_askedPercent;
    double m_boxWidth = -1;            // the box width the widths below are for
    std::vector<double> m_offsets;     // column k spans m_offsets[k] .. m_offsets[k + 1]
    std::vector<double> m_heights;     // per row, negative until measured
    int m_nextRow = 0; // first body row not yet placed (1-based rows; 0 = not started)
    int m_lastRowCount = 0;
};

} // namespace platform::pdf
