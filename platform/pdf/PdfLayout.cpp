/*
 * Breaks styled text into placed lines and arranges table cells into rows, computing positions
 * from the font metrics and handing back what is to be drawn. Text is first cut into word, blank
 * and break atoms with known widths; each fit builds lines from them down the box and remembers
 * where it stopped, so the next fit goes on from there. The table side collects cells, sorts them
 * by row before a fit when cells were added, settles the column widths for the box, and then
 * places whole rows. A flow inside a cell is measured through a callback and returned as a box to
 * fill. Y grows upwards, so placing runs from ury down to lly.
 */
#include "platform/pdf/PdfLayout.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace platform::pdf {

namespace {

// Slack in points for comparing summed widths and heights, so that rounding does not push out a
// word or row that fits exactly.
constexpr double kEps = 1e-6;
// The least room left between a shrunk text line and its cell's sides, in points.
constexpr double kTextLineGap = 2;

// A character reference at text[pos] == '&'; the cp1251 bytes it stands for and its length, or false.
bool ReadCharRef(const std::string& text, size_t pos, std::string& bytes, size_t& length) {
    const size_t semi = text.find(';', pos);
    // A ';' further off belongs to ordinary text, and the '&' then stays as typed. In "&#x0410;"
    // it is 7 bytes after the '&'.
    if (semi == std::string::npos || semi - pos > 12)
        return false;
    const std::string name = text.substr(pos + 1, semi - pos - 1);
    long code = -1;
    if (name == "amp")
        code = '&';
    else if (name == "lt")
        code = '<';
    else if (name == "gt")
        code = '>';
    else if (name.size() > 1 && name[0] == '#') {
        // "#65" and "#x41" both give 65: the prefix is cut off and the rest is read in base 10 or
        // 16.
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6)
            return false;
        char* end = nullptr;
        code = std::strtol(digits.c_str(), &end, hex ? 16 : 10);
        // strtol stops at the first character it cannot read, so "12a" is refused here, and so is
        // a negative number. The upper limit keeps the code within the one UTF-16 unit converted
        // below.
        if (*end != '\0' || code <= 0 || code > 0xFFFF)
            return false;
    }
    // An unknown name leaves -1, so the reference is not read.
    if (code < 0)
        return false;
    // The first 128 codes are the same in cp1251 and need no conversion.
    bytes = code < 128 ? std::string(1, static_cast<char>(code))
                       : Utf16ToCp1251(std::u16string(1, static_cast<char16_t>(code)));
    if (bytes.empty())
        return false;
    // Counts both the '&' and the ';': 5 for "&amp;".
    length = semi - pos + 1;
    return true;
}

} // namespace

// Equal styles must hash alike, or Number would store one of them twice. A field left out here
// would only cause more collisions, as the map still compares whole styles.
size_t FlowStyles::Hash::operator()(const FlowStyle& s) const {
    size_t h = std::hash<int>()(s.font);
    // The shifted old hash takes part in each step, so the order of the values matters and the
    // same numbers in other fields usually hash differently.
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const double d : {s.size, s.color.r, s.color.g, s.color.b, s.leftIndent})
        mix(std::hash<double>()(d));
    mix(std::hash<bool>()(s.underline));
    mix(std::hash<std::string>()(s.alignment));
    return h;
}

// A number is the style's position in m_styles. Styles are not removed or reordered, so numbers
// held by atoms stay valid.
unsigned FlowStyles::Number(const FlowStyle& style) {
    // Runs of requests for one style end here without hashing. The size test covers the empty
    // table, where m_last is 0 but there is no style 0.
    if (m_last < m_styles.size() && m_styles[m_last] == style)
        return m_last;
    if (const auto it = m_numbers.find(style); it != m_numbers.end())
        return m_last = it->second;
    m_styles.push_back(style);
    m_last = static_cast<unsigned>(m_styles.size() - 1);
    m_numbers.emplace(style, m_last);
    return m_last;
}

// Scans the text once, trying a tag first, then a character reference, then single bytes. Style
// changes made by tags last until the end of this call; the next call begins with the style it is
// given.
void TextFlow::Add(const std::string& text, const FlowStyle& start, bool charref,
                   const std::function<bool(const std::string&, FlowStyle&)>& applyTag, const IPdfMetrics& metrics) {
    FlowStyle style = start;
    unsigned number = m_styles->Number(style);
    if (m_atoms.empty()) {
        // A new flow takes its text and atoms in one block each: every blank or line break opens at most one word.
        m_text.reserve(text.size());
        const auto separators =
            std::count_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
        // "a b" has one separator and gives three atoms. Tags inside words can make more, and the
        // block then grows as usual.
        m_atoms.reserve(2 * static_cast<size_t>(separators) + 1);
    }
    // A word grows a byte at a time and is measured once, when something else follows it or the text ends.
    bool unmeasured = false;
    // It works on the last atom, so it has to run before another one is pushed.
    auto measure = [&] {
        if (unmeasured) {
            Atom& word = m_atoms.back();
            word.width = metrics.TextWidth(StyleOf(word).font, TextOf(word)) * StyleOf(word).size;
            unmeasured = false;
        }
    };
    // Bytes go to the end of m_text in reading order, which lets a word grow by raising its length
    // alone. The current style and number are seen by reference, so a tag affects the atoms that
    // follow it.
    auto append = [&](AtomKind kind, std::string_view bytes) {
        const auto at = static_cast<uint32_t>(m_text.size());
        m_text.append(bytes);
        // A style change inside a word opens a second word atom with no blank between; BreakLine
        // still keeps the two together as one unit.
        if (kind == AtomKind::Word && !m_atoms.empty() && m_atoms.back().kind == AtomKind::Word &&
            m_atoms.back().style == number) {
            m_atoms.back().length += static_cast<uint32_t>(bytes.size());
            unmeasured = true;
            return;
        }
        measure();
        Atom atom{at, static_cast<uint32_t>(bytes.size()), number, kind, 0};
        if (kind == AtomKind::Space)
            atom.width = metrics.TextWidth(style.font, bytes) * style.size;
        unmeasured = kind == AtomKind::Word;
        m_atoms.push_back(atom);
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                // The tag is read into a copy, so a list that fails halfway leaves the current
                // style as it was. The '<' then falls through and becomes part of a word.
                FlowStyle changed = style;
                if (applyTag(text.substr(i + 1, close - i - 1), changed)) {
                    style = changed;
                    number = m_styles->Number(style);
                    i = close + 1;
                    continue;
                }
            }
        }
        if (c == '&' && charref) {
            std::string bytes;
            size_t length = 0;
            if (ReadCharRef(text, i, bytes, length)) {
                // Decoded bytes go in as word text and are not scanned again: "&lt;" cannot open a
                // tag, and "&#32;" gives a blank at which the line does not wrap.
                append(AtomKind::Word, bytes);
                i += length;
                continue;
            }
        }
        // The '\r' of a pair is skipped and its '\n' makes the one break; a '\r' alone makes a
        // break itself.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r')
            append(AtomKind::Break, "");
        else if (c == ' ')
            append(AtomKind::Space, " ");
        else
            append(AtomKind::Word, std::string_view(&text[i], 1));
        ++i;
    }
    measure();
}

// Binary search over the prefix length, which relies on a longer prefix not being narrower. Zero
// is the answer when not even the first byte fits, also for negative room.
size_t TextFlow::FittingPrefix(const Atom& atom, double room, const IPdfMetrics& metrics) const {
    const std::string_view text = TextOf(atom);
    size_t low = 0, high = text.size();
    while (low < high) {
        // Rounded up so that low = mid moves on: with low 0 and high 1, rounding down would try 0
        // forever.
        const size_t mid = (low + high + 1) / 2;
        if (metrics.TextWidth(StyleOf(atom).font, text.substr(0, mid)) * StyleOf(atom).size <= room + kEps)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// Cuts the atom in two over the same text: begin 10, length 5 and chars 2 give 10..12 and 12..15.
// Both parts are measured anew. The caller passes a cut strictly inside the atom.
void TextFlow::SplitAtom(size_t at, size_t chars, const IPdfMetrics& metrics) {
    Atom& head = m_atoms[at];
    const FlowStyle& style = StyleOf(head);
    const auto cut = static_cast<uint32_t>(chars);
    Atom rest{head.begin + cut, head.length - cut, head.style, head.kind, 0};
    rest.width = metrics.TextWidth(style.font, TextOf(rest)) * style.size;
    head.length = cut;
    head.width = metrics.TextWidth(style.font, TextOf(head)) * style.size;
    // Comes last, because inserting may move the atoms and leave `head` dangling.
    m_atoms.InsertAt(at + 1, rest);
}

// Inserts before position `at`, moving the atoms behind it or those ahead of it, whichever are
// fewer. The front way uses the slots of dropped atoms and makes some when there are none.
void TextFlow::AtomRow::InsertAt(size_t at, const Atom& atom) {
    const size_t count = size();
    if (at >= count / 2) {
        m_items.insert(m_items.begin() + static_cast<long>(m_first + at), atom);
        return;
    }
    if (m_first == 0) {
        // Room before the atoms, a quarter of them, so that the next splits near the front move few atoms.
        const size_t room = count / 4 + 1;
        std::vector<Atom> items;
        items.reserve(room + m_items.size() + 1);
        items.resize(room, Atom{});
        std::move(m_items.begin(), m_items.end(), std::back_inserter(items));
        m_items = std::move(items);
        m_first = room;
    }
    const auto first = m_items.begin() + static_cast<long>(m_first);
    // Atoms ahead of the gap move one slot left, into the free slot before m_first. With m_first
    // 26 and at 3, slots 26..28 move to 25..27 and the new atom lands in slot 28.
    std::move(first, first + static_cast<long>(at), first - 1);
    --m_first;
    m_items[m_first + at] = atom;
}

// With m_next 7, six atoms go and m_next becomes 1. If the last placed atom went too, m_next would
// be 0 and a wrapped rest would look like a new paragraph. The text itself stays, as atoms refer
// to it by offset.
void TextFlow::DropPlaced() {
    if (m_next < 2)
        return;
    const size_t placed = m_next - 1;
    m_atoms.DropFront(placed);
    m_next -= placed;
}

// Takes blanks and whole words until one does not fit, a break comes or the atoms end. The line's
// end leaves out blanks behind its last word, while next says where to go on. Splitting a word
// adds an atom behind the line, so indexes up to the line's end keep their meaning.
void TextFlow::BreakLine(size_t from, double width, const IPdfMetrics& metrics, Line& line) {
    line = Line{};
    line.begin = from;
    line.keepsLeadingBlanks = StartsParagraph(from);
    double lineWidth = 0, pending = 0;
    bool hasWord = false;
    size_t i = from, wordEnd = from;
    // The tallest style on the line sets its height, and the leading is the largest font size.
    auto grow = [&](const FlowStyle& s) {
        line.ascent = std::max(line.ascent, metrics.Ascent(s.font) * s.size);
        line.descent = std::max(line.descent, metrics.Descent(s.font) * s.size);
        line.leading = std::max(line.leading, s.size);
    };
    for (;;) {
        if (i >= m_atoms.size()) {
            line.end = hasWord ? wordEnd : i;
            line.lastOfParagraph = true;
            line.next = i;
            break;
        }
        const Atom& atom = m_atoms[i];
        if (atom.kind == AtomKind::Break) {
            // An empty line has no word to give it a height, so it takes that of the break's
            // style.
            if (!hasWord)
                grow(StyleOf(atom));
            line.end = hasWord ? wordEnd : i;
            line.lastOfParagraph = true;
            line.next = i + 1;
            break;
        }
        if (atom.kind == AtomKind::Space) {
            // Blanks count only once a word follows them, so trailing blanks cannot cause a wrap.
            pending += atom.width;
            ++i;
            continue;
        }
        // Neighbouring word atoms differ in style or come from a split; they wrap together as one
        // word.
        size_t j = i;
        double unit = 0;
        while (j < m_atoms.size() && m_atoms[j].kind == AtomKind::Word)
            unit += m_atoms[j++].width;
        const double lead = hasWord || line.keepsLeadingBlanks ? pending : 0;
        // With width 100, 70 used, a blank of 5 and a word of 30, the sum is 105, so the word
        // starts the next line.
        if (lineWidth + lead + unit > width + kEps) {
            if (hasWord) {
                line.end = wordEnd;
                line.next = i;
                break;
            }
            // A word wider than the whole line is broken: as much of it as fits stays on this line, at least
            // one letter, and the rest starts the next, so no text is lost in a narrow cell.
            const double room = width - lead;
            // Whole atoms are taken first, then a part of the next. For a width of 50 and atoms of
            // 30 and 40, the first stays and the second is cut to what fits into 20.
            size_t k = i;
            double used = 0;
            while (k < j && used + m_atoms[k].width <= room + kEps)
                used += m_atoms[k++].width;
            size_t end = k;
            if (k < j) {
                size_t chars = FittingPrefix(m_atoms[k], room - used, metrics);
                // One letter is forced only when nothing else is on the line. Without it the line
                // would end where it began and the callers' loops would not advance.
                if (chars == 0 && k == i)
                    chars = std::min<size_t>(1, m_atoms[k].length);
                if (chars > 0 && chars < m_atoms[k].length)
                    SplitAtom(k, chars, metrics);
                // After a split, k is the part that stays and k + 1 the rest, which opens the next
                // line. If nothing of atom k fits, the atoms before it make up the line.
                end = chars > 0 ? k + 1 : k;
            }
            for (size_t m = i; m < end; ++m)
                grow(StyleOf(m_atoms[m]));
            line.end = line.next = end;
            hasWord = true;
            break;
        }
        lineWidth += lead + unit;
        pending = 0;
        for (size_t k = i; k < j; ++k)
            grow(StyleOf(m_atoms[k]));
        hasWord = true;
        i = wordEnd = j;
    }
    // Blanks at the very end of the text meet neither word nor break, so the line takes its height
    // from its first atom.
    if (line.leading == 0 && line.begin < m_atoms.size())
        grow(StyleOf(m_atoms[std::min(line.begin, m_atoms.size() - 1)]));
}

// Turns one line into pieces, one for each run of atoms in the same style, and appends them to
// `out`. A line of blanks alone gives no piece but has already taken its height in Fit.
void TextFlow::Emit(const Line& line, double llx, double urx, double baseline, std::vector<FlowPiece>& out) const {
    size_t begin = line.begin;
    while (!line.keepsLeadingBlanks && begin < line.end && m_atoms[begin].kind == AtomKind::Space)
        ++begin;
    size_t word = begin;
    while (word < line.end && m_atoms[word].kind == AtomKind::Space)
        ++word;
    if (word >= line.end)
        return;
    // The first atom drawn decides indent and alignment for the whole line; a tag changing them in
    // mid-line shows from a later line.
    const FlowStyle& first = StyleOf(m_atoms[begin]);
    const double left = llx + first.leftIndent;
    const double avail = urx - left;
    double natural = 0;
    int spaces = 0;
    for (size_t i = begin; i < line.end; ++i) {
        natural += m_atoms[i].width;
        spaces += m_atoms[i].kind == AtomKind::Space ? 1 : 0;
    }
    double x = left, spacing = 0;
    if (first.alignment == "right")
        x = urx - natural;
    else if (first.alignment == "center")
        x = left + (avail - natural) / 2;
    else if (first.alignment == "justify" && !line.lastOfParagraph && spaces > 0)
        spacing = (avail - natural) / spaces;
    for (size_t i = begin; i < line.end;) {
        FlowPiece piece;
        const unsigned number = m_atoms[i].style;
        piece.style = (*m_styles)[number];
        piece.x = x;
        piece.baseline = baseline;
        piece.wordSpacing = spacing;
        while (i < line.end && m_atoms[i].style == number) {
            piece.text += TextOf(m_atoms[i]);
            // The added spacing counts in the width, so that the next piece starts where this one
            // really ends.
            piece.width += m_atoms[i].width + (m_atoms[i].kind == AtomKind::Space ? spacing : 0);
            ++i;
        }
        x += piece.width;
        out.push_back(std::move(piece));
    }
}

// Lines are chosen first, then spread, and only then emitted, since spreading moves baselines
// already found. Atoms count as placed from m_next onwards only when at least one line fits.
std::string TextFlow::Fit(double llx, double lly, double urx, double ury, double spreadLimit,
                          const IPdfMetrics& metrics, std::vector<FlowPiece>& out) {
    if (Done())
        return "_stop";
    std::vector<Line> lines;
    std::vector<double> baselines;
    size_t at = m_next;
    double baseline = ury;
    while (at < m_atoms.size()) {
        Line line;
        const double indent = StyleOf(m_atoms[at]).leftIndent;
        BreakLine(at, urx - llx - indent, metrics, line);
        // The first line hangs from the top by its ascent, later ones by their leading: ury 700,
        // ascent 9 and leading 12 give baselines 691 and 679.
        const double next = lines.empty() ? ury - line.ascent : baseline - line.leading;
        // The refused line is broken again in the next box. If it split a word, the parts are
        // neighbouring word atoms and join again in a wider box.
        if (next - line.descent < lly - kEps)
            break;
        baseline = next;
        lines.push_back(line);
        baselines.push_back(baseline);
        at = line.next;
    }
    // m_next has not moved, so the same text can be tried in another box.
    if (lines.empty())
        return "_boxempty";
    if (spreadLimit > 0 && lines.size() > 1) {
        // Room left under the last line, shared by the gaps: 50 points and 6 lines give 10 each.
        // With leading 12 and limit 1.5 the cap is 6, so each gap grows by 6.
        const double extra = (baselines.back() - lines.back().descent) - lly;
        double gap = extra / static_cast<double>(lines.size() - 1);
        for (size_t k = 1; k < lines.size(); ++k) {
            const double cap = lines[k].leading * (spreadLimit - 1);
            const double add = std::max(0.0, std::min(gap, cap));
            // A wider gap moves its own line and those below it, so line k ends up lower by the
            // sum of the gaps above it.
            for (size_t m = k; m < lines.size(); ++m)
                baselines[m] -= add;
        }
    }
    for (size_t k = 0; k < lines.size(); ++k)
        Emit(lines[k], llx, urx, baselines[k], out);
    // Blanks at a wrap are not drawn on the next line. Dropping them here lets a text that ends in
    // blanks answer "_stop" instead of asking for one more box.
    while (!StartsParagraph(at) && at < m_atoms.size() && m_atoms[at].kind == AtomKind::Space)
        ++at;
    m_next = at;
    DropPlaced();
    return Done() ? "_stop" : "_boxfull";
}

// Breaks lines as Fit does and adds first ascent, later leadings and last descent: 9 + 12 + 12 + 3
// = 36 for three lines. m_next stays, though words wider than the box may be split. An empty rest
// gives 0.
double TextFlow::MeasureHeight(double width, const IPdfMetrics& metrics) {
    double height = 0;
    size_t at = m_next;
    bool first = true;
    double lastDescent = 0;
    while (at < m_atoms.size()) {
        Line line;
        BreakLine(at, width - StyleOf(m_atoms[at]).leftIndent, metrics, line);
        height += first ? line.ascent : line.leading;
        lastDescent = line.descent;
        first = false;
        at = line.next;
    }
    return height + lastDescent;
}

void TableLayout::AddCell(const TableCellSpec& spec) {
    Cell cell{spec.column, spec.row, spec.colspan, spec.textflow, 0, kNone, kNone};
    if (!spec.text.empty()) {
        cell.text = static_cast<uint32_t>(m_texts.size());
        m_texts.push_back(spec.text);
    }
    if (spec.hasFill) {
        cell.fill = static_cast<uint32_t>(m_fills.size());
        m_fills.push_back(spec.fill);
    }
    // What belongs to this cell alone is set to fixed values, so the comparison below sees only
    // what cells can share. A new per-cell field must be reset here too, or looks would no longer
    // match.
    TableCellSpec look = spec;
    look.column = look.row = look.colspan = 1;
    look.textflow = -1;
    look.text.clear();
    look.hasFill = false;
    look.fill = PdfColor{};
    // Cells added together mostly look alike: the last few looks are tried, so each cell costs a bounded time.
    const size_t tried = std::min<size_t>(m_looks.size(), 8);
    size_t k = m_looks.size();
    // k is one past the look being tried. With 20 looks, numbers 19 down to 12 are compared, and k
    // reaching 12 means that none matched.
    while (k > m_looks.size() - tried && !(m_looks[k - 1] == look))
        --k;
    if (k > m_looks.size() - tried) {
        cell.look = static_cast<uint32_t>(k - 1);
    } else {
        cell.look = static_cast<uint32_t>(m_looks.size());
        m_looks.push_back(std::move(look));
    }
    m_cells.push_back(cell);
}

// Sorts cell numbers by row with a counting sort. Cells are only ever added, so an unchanged count
// means the index still holds.
void TableLayout::Index() {
    if (m_indexed == m_cells.size())
        return;
    m_rows = 0;
    int columns = 0;
    for (const Cell& c : m_cells) {
        m_rows = std::max(m_rows, c.row);
        // A colspan below 1 counts as one column; column 2 with colspan 3 reaches column 4.
        columns = std::max(columns, c.column + std::max(1, c.colspan) - 1);
    }
    m_rowStart.assign(static_cast<size_t>(m_rows) + 2, 0);
    // Counts are kept one place ahead so that the running sum turns them into starts. Two cells in
    // row 1 and one in row 2 give 0, 0, 2, 1 and then 0, 0, 2, 3.
    for (const Cell& c : m_cells)
        ++m_rowStart[static_cast<size_t>(c.row) + 1];
    for (size_t r = 1; r < m_rowStart.size(); ++r)
        m_rowStart[r] += m_rowStart[r - 1];
    m_rowCells.assign(m_cells.size(), 0);
    // A moving copy of the starts: each cell takes its row's next slot, which keeps the order of
    // adding.
    std::vector<size_t> fill(m_rowStart.begin(), m_rowStart.end() - 1);
    m_asked.assign(static_cast<size_t>(columns), -1);
    m_askedPercent.assign(static_cast<size_t>(columns), false);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const Cell& c = m_cells[i];
        const TableCellSpec& look = m_looks[c.look];
        m_rowCells[fill[static_cast<size_t>(c.row)]++] = static_cast<uint32_t>(i);
        const size_t k = static_cast<size_t>(c.column - 1);
        // The first cell that names a width wins; spanning cells are passed over, as their width
        // covers several columns.
        if (c.colspan <= 1 && look.colWidth >= 0 && m_asked[k] < 0) {
            m_asked[k] = look.colWidth;
            m_askedPercent[k] = look.colWidthPercent;
        }
    }
    m_indexed = m_cells.size();
    // No box has this width, so the next fit computes widths and heights again.
    m_boxWidth = -1;
}

bool TableLayout::ColumnWidths(double boxWidth) {
    if (boxWidth == m_boxWidth)
        return true;
    std::vector<double> widths(m_asked.size(), -1);
    double used = 0;
    int unset = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
        if (m_asked[k] < 0) {
            ++unset;
            continue;
        }
        widths[k] = m_askedPercent[k] ? boxWidth * m_asked[k] : m_asked[k];
        used += widths[k];
    }
    // The slack lets fractions that add up to the whole box pass despite rounding. On failure the
    // widths of the last good box stay in place.
    if (used > boxWidth + 0.01)
        return false;
    m_offsets.assign(widths.size() + 1, 0);
    for (size_t k = 0; k < widths.size(); ++k)
        m_offsets[k + 1] = m_offsets[k] + (widths[k] < 0 ? (boxWidth - used) / unset : widths[k]);
    m_boxWidth = boxWidth;
    // Heights depend on the widths: measured again for this box.
    m_heights.assign(static_cast<size_t>(m_rows) + 1, -1);
    return true;
}

double TableLayout::CellWidth(const Cell& c) const {
    return m_offsets[static_cast<size_t>(c.column - 1 + std::max(1, c.colspan))] -
           m_offsets[static_cast<size_t>(c.column - 1)];
}

// The height of the row's tallest cell with its margins, kept until the box width or the cells
// change. That spares asking `flowHeight` again on later fits. A cell without a flow asks for one
// line of its font, even with no text.
double TableLayout::RowHeight(int row, const IPdfMetrics& metrics,
                              const std::function<double(int, double)>& flowHeight) {
    double& known = m_heights[static_cast<size_t>(row)];
    if (known >= 0)
        return known;
    double height = 0;
    for (size_t i = m_rowStart[static_cast<size_t>(row)]; i < m_rowStart[static_cast<size_t>(row) + 1]; ++i) {
        const Cell& cell = m_cells[m_rowCells[i]];
        const TableCellSpec& c = m_looks[cell.look];
        double h = 0;
        if (cell.textflow >= 0)
            h = flowHeight(cell.textflow, CellWidth(cell) - c.marginLeft - c.marginRight);
        else
            h = (metrics.Ascent(c.font) + metrics.Descent(c.font)) * c.fontSize;
        height = std::max(height, h + c.marginTop + c.marginBottom);
    }
    known = height;
    return height;
}

void TableLayout::DrawRow(int row, double top, double height, double llx, bool fillOdd, const PdfColor& oddColor,
                          const IPdfMetrics& metrics, TableDrawing& out) const {
    if (fillOdd && row % 2 == 1)
        out.fills.push_back({llx, top - height, m_offsets.back(), height, oddColor});
    for (size_t i = m_rowStart[static_cast<size_t>(row)]; i < m_rowStart[static_cast<size_t>(row) + 1]; ++i) {
        const Cell& cell = m_cells[m_rowCells[i]];
        const TableCellSpec& c = m_looks[cell.look];
        const double x = llx + m_offsets[static_cast<size_t>(cell.column - 1)];
        const double w = CellWidth(cell);
        const double bottom = top - height;
        if (cell.fill != kNone)
            out.fills.push_back({x, bottom, w, height, m_fills[cell.fill]});
        // Sides shared by neighbouring cells are listed once for each cell.
        out.lines.push_back({x, top, x + w, top});
        out.lines.push_back({x, bottom, x + w, bottom});
        out.lines.push_back({x, bottom, x, top});
        out.lines.push_back({x + w, bottom, x + w, top});
        const double il = x + c.marginLeft, ir = x + w - c.marginRight;
        const double ib = bottom + c.marginBottom, it = top - c.marginTop;
        if (cell.textflow >= 0) {
            out.flows.push_back({cell.textflow, il, ib, ir, it});
        } else if (cell.text != kNone) {
            const std::string& text = m_texts[cell.text];
            // A line wider than its cell is made smaller to fit, with a gap to each side, so it never runs into
            // its neighbours' texts.
            double size = c.fontSize;
            double tw = metrics.TextWidth(c.font, text) * size;
            // An inner width of 80 keeps gaps of 2 and leaves 76, so a text 95 wide at size 10
            // shrinks to size 8. In a width of 8 the gaps are 1, leaving 6.
            const double room = ir - il - 2 * std::min(kTextLineGap, (ir - il) / 8);
            if (tw > room && room > 0 && tw > 0) {
                size *= room / tw;
                tw = room;
            }
            // Placed by the height of capitals, not the full line: with ib 100, it 120, th 7 and
            // posY 0.5 the baseline is 106.5.
            const double th = metrics.CapHeight(c.font) * size;
            out.texts.push_back(
                {text, c.font, size, c.textColor, il + (ir - il - tw) * c.posX, ib + (it - ib - th) * c.posY});
        }
    }
}

// Each call goes on from m_nextRow and places as many whole rows as fit under the header. Both
// errors return before `out` is touched, with RowsPlaced at 0.
std::string TableLayout::Fit(double llx, double lly, double urx, double ury, int headerRows, bool strokeAll,
                             bool fillOdd, const PdfColor& oddColor, const IPdfMetrics& metrics,
                             const std::function<double(int, double)>& flowHeight, TableDrawing& out, int& errNum,
                             std::string& errText) {
    m_lastRowCount = 0;
    Index();
    if (!ColumnWidths(urx - llx)) {
        errNum = kErrTableTooWide;
        errText = "Table columns are wider than the fitbox";
        return "_error";
    }
    const int rows = m_rows;
    headerRows = std::clamp(headerRows, 0, rows);
    // The first fit starts the body behind the header rows; later fits keep their place.
    if (m_nextRow == 0)
        m_nextRow = headerRows + 1;
    double headerHeight = 0;
    for (int r = 1; r <= headerRows; ++r)
        headerHeight += RowHeight(r, metrics, flowHeight);
    double y = ury - headerHeight;
    int placedFrom = m_nextRow, placedTo = m_nextRow;
    // Rows are not divided. With 100 points, a header of 20 and rows of 30, two rows go in and the
    // 20 left over stay empty.
    while (placedTo <= rows && y - RowHeight(placedTo, metrics, flowHeight) >= lly - kEps)
        y -= RowHeight(placedTo++, metrics, flowHeight);
    // A table of header rows alone places no body row and is no error. The second test catches a
    // header that is itself too high.
    if ((placedTo == placedFrom && placedFrom <= rows) || headerHeight > ury - lly + kEps) {
        errNum = kErrTableTooHigh;
        errText = "Table row " + std::to_string(placedFrom) + " does not fit into the fitbox with the header";
        return "_error";
    }
    // Drawn into the caller's lists, which keep their memory from one fit to the next.
    TableDrawing& drawing = out;
    drawing.fills.clear();
    drawing.texts.clear();
    drawing.flows.clear();
    drawing.lines.clear();
    double top = ury;
    for (int r = 1; r <= headerRows; ++r) {
        const double height = RowHeight(r, metrics, flowHeight);
        DrawRow(r, top, height, llx, false, oddColor, metrics, drawing);
        top -= height;
    }
    for (int r = placedFrom; r < placedTo; ++r) {
        const double height = RowHeight(r, metrics, flowHeight);
        DrawRow(r, top, height, llx, fillOdd, oddColor, metrics, drawing);
        top -= height;
    }
    if (!strokeAll)
        drawing.lines.clear();
    // Moved on only after drawing, so a fit that failed can be repeated from the same row in a
    // larger box.
    m_nextRow = placedTo;
    m_lastRowCount = placedTo - placedFrom;
    return m_nextRow > rows ? "_stop" : "_boxfull";
}

} // namespace platform::pdf
