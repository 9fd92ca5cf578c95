// The word chart of every kind of design the wizard makes, read as a beader reads it: each bead carries a colour
// of its own, so the chart's text names the beads one by one. The rows are checked against the design's own
// geometry and layout: every bead named once, rows in their working order and direction. The same text is read
// back from the written document.

#include "output/PdfExport.h"

#include "output/WordChart.h"
#include "output/tests/WordChartTestDesigns.h"

#include "design/BellTemplate.h"
#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/PodSideWalker.h"
#include "design/RingLayout.h"
#include "design/SymmetryAxes.h"
#include "design/WordChartRows.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace wordchart_order_test {

using platform::pdf::PdfRecorder;

// Colour i is named "C<i>"; its symbol is a character of its own while there are enough of them.
constexpr int kSymbolCount = 220;

// From '!' on, but for the recorder's own separator '|' and the quotes the chart sets digit symbols in.
int NthSymbol(int n) {
    int code = 32;
    for (int k = 0; k <= n; ++k)
        do
            ++code;
        while (code == '|' || code == 0xAB || code == 0xBB);
    return code;
}

CColorSet NumberedPalette(int count) {
    CColorSet palette;
    for (int i = 0; i < count; ++i) {
        CPaletteColor color(CRgbColor(RGB((i * 37) % 256, (i * 91) % 256, (i * 53) % 256)), "C" + std::to_string(i), 0,
                            i + 1);
        color.m_symbolCode = static_cast<BYTE>(NthSymbol(i % kSymbolCount));
        palette.AddColor(color);
    }
    return palette;
}

// Every bead its own colour: the colour index is the bead's index in part 0.
void PaintEachBead(CPattern& design) {
    CBeadCells& beads = design.GetPart(0).m_beads;
    design.GetPart(0).m_palette = NumberedPalette(static_cast<int>(beads.size()));
    for (size_t i = 0; i < beads.size(); ++i)
        for (CBeadCell& bead = beads[i]; CBeadSubCell & sub : bead.m_subCells)
            sub.m_colorIndex = static_cast<int>(i);
}

// Colours by bead index in threes, so runs of several beads form where neighbours in a row share a colour; as many
// colours as there are symbols, taken again from the first for larger designs.
void PaintInThrees(CPattern& design) {
    CBeadCells& beads = design.GetPart(0).m_beads;
    const int colors = std::min(static_cast<int>(beads.size() / 3 + 1), kSymbolCount);
    design.GetPart(0).m_palette = NumberedPalette(colors);
    for (size_t i = 0; i < beads.size(); ++i)
        for (CBeadCell& bead = beads[i]; CBeadSubCell & sub : bead.m_subCells)
            sub.m_colorIndex = static_cast<int>(i / 3) % colors;
}

// ---- the designs ----------------------------------------------------------------------------------------------

CPattern MakeFlat(int kind, int columns, int rows) {
    return wordchart_test::Flat(kind, columns, rows, NumberedPalette(4));
}

CPattern MakeBell() {
    return wordchart_test::Bell(NumberedPalette(4));
}

CPattern MakeBall() {
    CPattern triangle = wordchart_test::Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CPattern ball;
    EXPECT_TRUE(triangle.Build3dBall(0.01, 0.02, 0.005, ball));
    return ball;
}

enum class Family { Flat, Ring, Honeycomb, Ball, Star, DoubleStar, Pod, Bell };

struct OrderKind {
    std::string name;
    Family family;
    int kind;
    int size; // rings, or the flat design's columns
    int rows; // the flat design's rows; the pod's sides; the hidden rows of a round design
};

void PrintTo(const OrderKind& kind, std::ostream* os) {
    *os << kind.name;
}

CPattern Make(const OrderKind& k) {
    switch (k.family) {
    case Family::Flat:
        return MakeFlat(k.kind, k.size, k.rows);
    case Family::Ball:
        return MakeBall();
    case Family::Bell:
        return MakeBell();
    case Family::Pod:
        return wordchart_test::Geometric(KIND_POD, k.size, 0, k.rows);
    default:
        return wordchart_test::Geometric(k.kind, k.size, k.rows);
    }
}

const OrderKind kOrderKinds[] = {
    {"loom", Family::Flat, 0, 5, 4},
    {"peyote-1", Family::Flat, 1, 6, 5},
    {"peyote-2", Family::Flat, 2, 8, 5},
    {"peyote-3", Family::Flat, 3, 9, 4},
    {"peyote-4", Family::Flat, 4, 10, 4},
    {"peyote-5", Family::Flat, 5, 12, 3},
    {"peyote-6", Family::Flat, 6, 14, 3},
    {"peyote-7", Family::Flat, 7, 16, 3},
    {"peyote-8", Family::Flat, 8, 18, 3},
    {"peyote-9", Family::Flat, 9, 20, 3},
    {"brick-10", Family::Flat, 10, 5, 6},
    {"brick-12", Family::Flat, 12, 5, 6},
    {"sacred-peyote", Family::Flat, 13, 7, 7},
    // Odd sizes, where grids get a half row or column of their own.
    {"loom-odd", Family::Flat, 0, 3, 5},
    {"peyote-1-odd", Family::Flat, 1, 7, 4},
    {"peyote-3-odd", Family::Flat, 3, 11, 5},
    {"brick-10-odd", Family::Flat, 10, 5, 5},
    {"brick-12-odd", Family::Flat, 12, 5, 5},
    {"sacred-peyote-odd", Family::Flat, 13, 8, 5},
    {"polygon-3", Family::Ring, 21, 4, 0},
    {"polygon-4", Family::Ring, 22, 4, 0},
    {"polygon-5", Family::Ring, 23, 4, 0},
    {"polygon-6", Family::Ring, 24, 4, 0},
    {"polygon-7", Family::Ring, 25, 3, 0},
    {"polygon-8", Family::Ring, 26, 3, 0},
    {"polygon-9", Family::Ring, 27, 3, 0},
    {"polygon-10", Family::Ring, 28, 3, 0},
    {"polygon-11", Family::Ring, 29, 3, 0},
    {"polygon-12", Family::Ring, 30, 3, 0},
    {"honeycomb", Family::Honeycomb, 31, 4, 0},
    {"star-4", Family::Star, 39, 5, 0},
    {"star-5", Family::Star, 40, 5, 0},
    {"star-16", Family::Star, 51, 5, 0},
    {"star-6-hidden-rows", Family::Star, 41, 5, 2},
    {"double-star-8", Family::DoubleStar, 110, 4, 0},
    {"double-star-10", Family::DoubleStar, 112, 5, 0},
    {"double-star-16", Family::DoubleStar, 118, 4, 0},
    {"double-star-9-hidden-rows", Family::DoubleStar, 111, 5, 1},
    {"ball", Family::Ball, 32, 3, 0},
    {"pod", Family::Pod, 61, 5, 3},
    {"bell", Family::Bell, 62, 0, 0},
};

// ---- reading the chart ----------------------------------------------------------------------------------------

const std::string kLabelStart = "\x01", kLabelEnd = "\x02";

// One chart as the writer poured it into a text flow, in UTF-8, row labels between the two marks above.
struct Flow {
    std::string text;
    std::vector<std::string> pieces; // as added, labels marked as in the text
};

// The flows of the recorded calls: a new one starts at each piece added without a flow.
// With `symbols`, a colour named by its symbol (a piece in a font of its own) is read back as its code.
std::vector<Flow> Flows(const PdfRecorder& recorder, const CColorSet* symbols = nullptr) {
    std::map<char, int> bySymbol;
    for (int i = 0; symbols != nullptr && i < symbols->GetColorCount(); ++i)
        bySymbol[static_cast<char>(symbols->GetColor(i)->m_symbolCode)] = i;
    std::vector<Flow> flows;
    for (const auto& c : recorder.CallsNamed("add_textflow")) {
        const size_t a = c.args.find('|');
        const size_t b = c.args.find('|', a + 1);
        const std::string handle = c.args.substr(0, a);
        const std::string text = c.args.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (handle == "-1" || flows.empty())
            flows.emplace_back();
        // A row's number or label is the piece that starts at the left edge; marked so the reader can tell it
        // from a count.
        const bool label = c.options.rfind("leftindent=0 ", 0) == 0;
        std::string piece =
            label ? kLabelStart + platform::Cp1251ToUtf8(text) + kLabelEnd : platform::Cp1251ToUtf8(text);
        // A symbol may come with the blank before it.
        const std::string symbol = text.size() == 2 && text[0] == ' ' ? text.substr(1) : text;
        if (symbol.size() == 1 && bySymbol.count(symbol[0]) && c.options.rfind("font=", 0) == 0)
            piece = "C" + std::to_string(bySymbol[symbol[0]]);
        flows.back().text += piece;
        flows.back().pieces.push_back(piece);
    }
    return flows;
}

constexpr int kSkipBead = -1;
constexpr int kUnreadable = -99; // neither a colour nor the skip text

// One row of a chart: its label (and header, for flat charts) and the beads it names, a run of n beads of one
// colour giving n entries; a skip ("Пропуск") gives kSkipBead entries.
struct ChartRow {
    std::string label;
    std::string header;
    std::vector<int> beads;
};

// Runs written as "<count>(<code>)", the count left out for one bead.
void ReadRuns(const std::string& text, std::vector<int>& beads) {
    static const std::regex run(R"((\d*)\(([^()\[\]]*)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), run); it != std::sregex_iterator(); ++it) {
        const int count = (*it)[1].length() ? std::stoi((*it)[1]) : 1;
        const std::string code = (*it)[2];
        std::smatch m;
        static const std::regex named(R"(^\s*(?:«)?C(\d+)(?:»)?\s*$)");
        const int bead = std::regex_match(code, m, named) ? std::stoi(m[1])
                         : code == "Пропуск"              ? kSkipBead
                                                          : kUnreadable;
        beads.insert(beads.end(), static_cast<size_t>(count), bead);
    }
}

// A flat chart: "Строка 3, слева направо\n" and the row's runs.
std::vector<ChartRow> ReadFlatChart(const std::string& text) {
    static const std::regex header(R"((Строка|Столбец) ([0-9 ]+), ([^\n]*)\n)");
    std::vector<ChartRow> rows;
    std::vector<std::pair<size_t, size_t>> spans;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), header); it != std::sregex_iterator(); ++it) {
        ChartRow row;
        row.label = (*it)[2];
        row.header = (*it)[1].str() + " " + (*it)[3].str();
        rows.push_back(row);
        spans.emplace_back(static_cast<size_t>(it->position()) + it->length(), 0);
        if (spans.size() > 1)
            spans[spans.size() - 2].second = static_cast<size_t>(it->position());
    }
    if (!spans.empty())
        spans.back().second = text.size();
    for (size_t i = 0; i < rows.size(); ++i)
        ReadRuns(text.substr(spans[i].first, spans[i].second - spans[i].first), rows[i].beads);
    return rows;
}

// A round chart: rows end with a blank line; a row's label is what comes before its first bracket.
std::vector<ChartRow> ReadRoundChart(const std::string& text) {
    std::vector<ChartRow> rows;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\n\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.empty())
            continue;
        ChartRow row;
        size_t first = 0;
        if (line.rfind(kLabelStart, 0) == 0) {
            const size_t end = line.find(kLabelEnd);
            row.label = line.substr(1, end - 1);
            row.label.erase(0, row.label.find_first_not_of(' '));
            first = end + 1;
        }
        ReadRuns(line.substr(first), row.beads);
        rows.push_back(row);
    }
    return rows;
}

// A chart read piece by piece, whatever its brackets and counts and the blanks that keep numbers and codes
// apart: a row starts at its label; a count is a piece of digits, with a blank or the opening code
// bracket when there is one; a colour is a piece of its own, the quotes round a digit symbol pieces of their
// own; the skip text alone is a skipped bead.
std::vector<ChartRow> ReadPieces(const Flow& flow) {
    static const std::regex label("^\x01 *([0-9]*)\x02$");
    static const std::regex count(R"(^ ?(\d+)[ (\[{]?$)");
    static const std::regex code(R"(^ ?C(\d+)$)");
    static const std::regex quote("^ ?(«|»)$");
    std::vector<ChartRow> rows;
    int pending = 1;
    for (const std::string& piece : flow.pieces) {
        std::smatch m;
        if (std::regex_match(piece, quote)) {
            continue;
        } else if (std::regex_match(piece, m, label)) {
            rows.push_back({m[1], "", {}});
        } else if (std::regex_match(piece, m, count)) {
            pending = std::stoi(m[1]);
            continue;
        } else if (!rows.empty() && std::regex_match(piece, m, code)) {
            rows.back().beads.insert(rows.back().beads.end(), static_cast<size_t>(pending), std::stoi(m[1]));
        } else if (!rows.empty() && piece == "Пропуск") {
            rows.back().beads.insert(rows.back().beads.end(), static_cast<size_t>(pending), kSkipBead);
        }
        pending = 1;
    }
    return rows;
}

// Every colour code of a text in order: what a reader of the document sees of the chart.
std::vector<int> CodesOf(const std::string& text) {
    static const std::regex code(R"(C(\d+))");
    std::vector<int> codes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
        codes.push_back(std::stoi((*it)[1]));
    return codes;
}

std::string Show(const std::vector<int>& beads) {
    std::ostringstream os;
    for (int b : beads)
        os << b << ' ';
    return os.str();
}

// ---- geometry -------------------------------------------------------------------------------------------------

struct Point {
    double x = 0, y = 0;
};

std::vector<Point> Positions(const CPattern& design) {
    std::vector<Point> points;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        points.push_back({bead.m_x, bead.m_y});
    return points;
}

// The rank of each value among the distinct values (0 for the smallest), values closer than a hair being one.
std::vector<int> Levels(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> distinct;
    for (double v : sorted)
        if (distinct.empty() || v - distinct.back() > 1e-6)
            distinct.push_back(v);
    std::vector<int> levels;
    for (double v : values)
        levels.push_back(
            static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), v - 1e-6) - distinct.begin()));
    return levels;
}

// The signed turn from a to b around c, in (-pi, pi]; positive turns clockwise on the screen, where y grows
// downwards.
double Turn(const Point& c, const Point& a, const Point& b) {
    double d = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    while (d <= -std::numbers::pi)
        d += 2 * std::numbers::pi;
    while (d > std::numbers::pi)
        d -= 2 * std::numbers::pi;
    return d;
}

// ---- the rows each topology's chart must give -------------------------------------------------------------------

std::vector<ChartRow> ExpectedFlat(const CPattern& design, bool bottomUp) {
    const std::vector<Point> points = Positions(design);
    std::vector<double> xs, ys;
    for (const Point& p : points)
        xs.push_back(p.x), ys.push_back(p.y);
    const std::vector<int> column = Levels(xs);
    std::vector<int> depth = Levels(ys); // 0 at the top
    const int maxDepth = *std::max_element(depth.begin(), depth.end());
    const int maxColumn = *std::max_element(column.begin(), column.end());
    if (bottomUp)
        for (int& d : depth)
            d = maxDepth - d;
    const int n = static_cast<int>(points.size());
    // The grid the chart walks ends at its last full row; beads below it may only be unshown ones that fill the
    // last group of columns.
    const int lastDepth = design.m_kind == KIND_LOOM ? maxDepth : design.m_topologyDetails.GetMaxRow();
    for (int i = 0; i < n; ++i)
        if (depth[i] > lastDepth && !bottomUp) {
            EXPECT_FALSE(design.GetPart(0).m_beads[static_cast<size_t>(i)].IsShown()) << "bead " << i;
        }
    auto at = [&](auto keep) {
        std::vector<int> beads;
        for (int i = 0; i < n; ++i)
            if (keep(i) && (bottomUp || depth[i] <= lastDepth))
                beads.push_back(i);
        return beads;
    };
    auto byColumn = [&](std::vector<int> beads, bool leftToRight) {
        std::stable_sort(beads.begin(), beads.end(),
                         [&](int a, int b) { return leftToRight ? column[a] < column[b] : column[a] > column[b]; });
        return beads;
    };
    auto byDepth = [&](std::vector<int> beads, bool down) {
        std::stable_sort(beads.begin(), beads.end(),
                         [&](int a, int b) { return down ? depth[a] < depth[b] : depth[a] > depth[b]; });
        return beads;
    };
    const std::string leftToRight = "Строка слева направо", rightToLeft = "Строка справа налево";
    std::vector<ChartRow> rows;
    const int kind = design.m_kind;
    if (kind == KIND_LOOM) {
        // From the bottom row up, turning at each end.
        for (int d = maxDepth, k = 0; d >= 0; --d, ++k)
            rows.push_back({std::to_string(k + 1), k % 2 == 0 ? leftToRight : rightToLeft,
                            byColumn(at([&](int i) { return depth[i] == d; }), k % 2 == 0)});
    } else if (IsPeyoteKind(kind)) {
        // The first two rows together: the top bead of every column, read from the right; then row by row.
        std::vector<int> top(static_cast<size_t>(maxColumn + 1), maxDepth + 1);
        for (int i = 0; i < n; ++i)
            top[static_cast<size_t>(column[i])] = std::min(top[static_cast<size_t>(column[i])], depth[i]);
        rows.push_back({"1 2", rightToLeft,
                        byColumn(at([&](int i) { return depth[i] == top[static_cast<size_t>(column[i])]; }), false)});
        for (int d = 2; d <= maxDepth; ++d) {
            const bool right = d % 2 == 0;
            auto beads = byColumn(
                at([&](int i) { return depth[i] == d && depth[i] != top[static_cast<size_t>(column[i])]; }), right);
            if (!beads.empty())
                rows.push_back({std::to_string(d + 1), right ? leftToRight : rightToLeft, beads});
        }
    } else if (kind == KIND_BRICK || kind == 12) {
        // By columns: the two left ones together from the top, then column by column, turning at each end.
        const std::string down = "Столбец сверху вниз", up = "Столбец снизу вверх";
        rows.push_back({"1 2", down, byDepth(at([&](int i) { return column[i] <= 1; }), true)});
        for (int c = 2; c <= maxColumn; ++c) {
            const bool goDown = c % 2 == 1;
            auto beads = byDepth(at([&](int i) { return column[i] == c; }), goDown);
            if (!beads.empty())
                rows.push_back({std::to_string(c + 1), goDown ? down : up, beads});
        }
    } else if (kind == KIND_SACRED_PEYOTE) {
        // Three rows at a time, turning at each end.
        for (int g = 0; 3 * g <= maxDepth; ++g) {
            auto beads = byColumn(at([&](int i) { return depth[i] / 3 == g; }), g % 2 == 0);
            if (!beads.empty())
                rows.push_back(
                    {std::to_string(3 * g + 1) + " " + std::to_string(3 * g + 2) + " " + std::to_string(3 * g + 3),
                     g % 2 == 0 ? leftToRight : rightToLeft, beads});
        }
    }
    return rows;
}

// A ring design's chart against its layout: ring i is the beads of ring i (its (i + 1) beads on each of S sides),
// from the innermost ring out; ring 1 is one row, every other ring one row per side with the ring's number on its
// first; the beads of a ring follow each other round the centre in the chosen direction. `positions` and `ringOf`
// are looked up by the bead names of the chart.
void CheckRings(const std::string& what, const std::vector<ChartRow>& rows, int sides, int rings,
                const std::map<int, Point>& positions, const std::map<int, int>& ringOf, bool clockwise) {
    SCOPED_TRACE(what);
    std::vector<std::vector<int>> ringBeads;
    size_t r = 0;
    for (int ring = 0; ring < rings; ++ring) {
        ASSERT_LT(r, rows.size()) << "ring " << ring + 1 << " missing";
        EXPECT_EQ(rows[r].label, std::to_string(ring + 1)) << "row " << r;
        const int rowCount = ring == 0 ? 1 : sides;
        std::vector<int> beads;
        for (int s = 0; s < rowCount; ++s, ++r) {
            ASSERT_LT(r, rows.size()) << "ring " << ring + 1 << " side " << s + 1 << " missing";
            if (s > 0) {
                EXPECT_EQ(rows[r].label, "") << "ring " << ring + 1 << " side " << s + 1;
            }
            std::vector<int> named;
            for (int b : rows[r].beads)
                if (b != kSkipBead)
                    named.push_back(b);
            if (ring > 0) {
                EXPECT_LE(named.size(), static_cast<size_t>(ring + 1))
                    << "ring " << ring + 1 << " side " << s + 1 << ": " << Show(named);
            }
            beads.insert(beads.end(), named.begin(), named.end());
        }
        for (int b : beads) {
            ASSERT_TRUE(ringOf.count(b)) << "bead " << b << " is not in the design";
            EXPECT_EQ(ringOf.at(b), ring) << "bead " << b << " named in ring " << ring + 1;
        }
        ringBeads.push_back(beads);
    }
    EXPECT_EQ(r, rows.size()) << "rows after the last ring";
    // Each named once, and every shown bead of the ring named.
    std::map<int, int> named;
    for (const auto& ring : ringBeads)
        for (int b : ring)
            ++named[b];
    for (const auto& [bead, ring] : ringOf)
        EXPECT_EQ(named[bead], 1) << "bead " << bead << " of ring " << ring + 1;
    // Round the centre, one way.
    Point centre;
    for (int b : ringBeads.empty() ? std::vector<int>{} : ringBeads[0])
        centre.x += positions.at(b).x / ringBeads[0].size(), centre.y += positions.at(b).y / ringBeads[0].size();
    for (size_t ring = 0; ring < ringBeads.size(); ++ring) {
        const std::vector<int>& beads = ringBeads[ring];
        if (beads.size() < 3)
            continue;
        // Turning the chosen way from each bead to the next, and from the last back to the first, goes round
        // exactly once; any bead out of its place makes it more. A ring whose beads are not all shown is an arc
        // whose gap the last step closes.
        double total = 0;
        for (size_t k = 0; k < beads.size(); ++k) {
            double turn = Turn(centre, positions.at(beads[k]), positions.at(beads[(k + 1) % beads.size()]));
            if (!clockwise)
                turn = -turn;
            total += turn > 0 ? turn : turn + 2 * std::numbers::pi;
        }
        EXPECT_NEAR(total, 2 * std::numbers::pi, 1e-6)
            << "ring " << ring + 1 << " is not walked " << (clockwise ? "with" : "against")
            << " the clock: " << Show(beads);
    }
}

// The ring of each bead of a ring design by the layout's numbering: ring after ring, side after side.
std::map<int, int> RingsByIndex(const CPattern& design, int first, int count, int sides, int* rings) {
    std::map<int, int> ringOf;
    int ring = 0, left = sides;
    for (int i = 0; i < count; ++i) {
        if (design.GetPart(0).m_beads[static_cast<size_t>(first + i)].IsShown())
            ringOf[first + i] = ring;
        if (--left == 0)
            left = (++ring + 1) * sides;
    }
    *rings = ring;
    return ringOf;
}

// ---- the test -------------------------------------------------------------------------------------------------

class WordChartOrder : public WithProgramStrings, public ::testing::WithParamInterface<OrderKind> {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // The chart alone, colours named by their codes in round brackets, every count written, groups in square
    // brackets, one column.
    static CPdfData Settings(CPattern& design) {
        CPdfData data = design.m_pdfData;
        data.exportWordChart = 1;
        data.exportColorList = data.exportProperties = data.exportDesignImage = data.exportColorMap = 0;
        data.colorCoding = 1;
        data.skipSingleCount = 0;
        data.codeBrackets = 1;
        data.cornerBrackets = 2;
        data.extraLineSpacing = 1;
        data.wordChartLayout = 1;
        data.wordChartColumns = 1;
        data.wordChartStyle = 0;
        design.m_starRecord.m_pictureSizeCode = 0;
        design.m_3dBallBlock.m_pictureSizeCode = 0;
        return data;
    }
    // The flows the chart writer of the design's kind pours.
    static std::vector<Flow> Write(CPattern& design, CPdfData& data) {
        const bool symbols = data.colorCoding == 0;
        auto recorder = std::make_unique<PdfRecorder>();
        PdfRecorder* calls = recorder.get();
        std::vector<CPaletteColor> colors;
        CPdfExport exporter(&design, &data, &colors, std::move(recorder));
        bool written = false;
        if (design.IsRound())
            written = exporter.WriteRoundWordChart(false, 1);
        else
            written = exporter.WriteClassicWordChart(design.GetPart(0), data.wordChartFont);
        EXPECT_TRUE(written);
        return Flows(*calls, symbols ? &design.GetPart(0).m_palette : nullptr);
    }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
};

void CheckFlat(const std::string& what, CPattern& design, const std::vector<Flow>& flows) {
    SCOPED_TRACE(what);
    ASSERT_EQ(flows.size(), 1u);
    const std::vector<ChartRow> rows = ReadFlatChart(flows[0].text);
    std::vector<ChartRow> expected = ExpectedFlat(design, design.m_kind == 12);
    ASSERT_EQ(rows.size(), expected.size()) << flows[0].text.substr(0, 2000);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A bead that is not shown is a skip in its place.
        std::vector<int> beads = expected[i].beads;
        for (int& b : beads)
            if (!design.GetPart(0).m_beads[static_cast<size_t>(b)].IsShown())
                b = kSkipBead;
        expected[i].beads = beads;
        EXPECT_EQ(rows[i].label, expected[i].label) << "row " << i;
        EXPECT_EQ(rows[i].header, expected[i].header) << "row " << rows[i].label;
        EXPECT_EQ(Show(rows[i].beads), Show(expected[i].beads)) << "row " << rows[i].label;
    }
}

void CheckStar(CPattern& design, const std::vector<Flow>& flows, bool clockwise) {
    int rays = 0;
    ASSERT_TRUE(design.IsStar(&rays));
    CPattern both = design;
    both.SetVisibleStarSide(2);
    CPattern square;
    int squareRings = 0;
    ASSERT_TRUE(both.MakeStarSquare(square, squareRings, 1.0, 1.0));
    ASSERT_EQ(flows.size(), static_cast<size_t>(rays)) << "a chart per square";
    std::set<int> covered;
    for (int s = 0; s < rays; ++s) {
        ASSERT_TRUE(both.ExtractStarRay(square, s));
        // The square's beads carry the star's bead names.
        std::map<int, Point> positions;
        std::map<int, int> ringOf;
        int rings = 0;
        const std::map<int, int> byIndex = RingsByIndex(square, 0, square.GetPart(0).GetBeadCount(), 4, &rings);
        for (const auto& [bead, ring] : byIndex) {
            const CBeadCell& cell = square.GetPart(0).m_beads[static_cast<size_t>(bead)];
            const int name = cell.GetColorIndex();
            EXPECT_FALSE(ringOf.count(name)) << "square " << s + 1 << ": star bead " << name << " twice";
            ringOf[name] = ring;
            positions[name] = {cell.m_x, cell.m_y};
            covered.insert(name);
        }
        CheckRings("square " + std::to_string(s + 1), ReadRoundChart(flows[static_cast<size_t>(s)].text), 4, rings,
                   positions, ringOf, clockwise);
    }
    for (int b = 0; b < design.GetPart(0).GetBeadCount(); ++b)
        if (both.GetPart(0).m_beads[static_cast<size_t>(b)].IsShown()) {
            EXPECT_TRUE(covered.count(b)) << "star bead " << b << " in no square";
        }
}

TEST_P(WordChartOrder, NamesEveryBeadOnceInTheRowsOrder) {
    const OrderKind& kind = GetParam();
    CPattern design = Make(kind);
    ASSERT_TRUE(design.HasParts());
    PaintEachBead(design);
    const int beadCount = design.GetPart(0).GetBeadCount();
    for (const int direction : {0, 1}) {
        SCOPED_TRACE(direction ? "counter-clockwise" : "clockwise");
        CPdfData data = Settings(design);
        data.counterClockwise = static_cast<BYTE>(direction);
        data.wordChartOrder = direction;
        const std::vector<Flow> flows = Write(design, data);
        ASSERT_FALSE(flows.empty());
        switch (kind.family) {
        case Family::Flat:
            CheckFlat("runs", design, flows);
            data.wordChartStyle = 2; // the rows after the first bead by bead
            CheckFlat("bead by bead", design, Write(design, data));
            break;
        case Family::Ring: {
            int sides = 0, rings = 0;
            ASSERT_TRUE(GetSymmetrySideCount(design.m_kind, sides));
            std::map<int, Point> positions;
            for (int i = 0; i < beadCount; ++i)
                positions[i] = Positions(design)[static_cast<size_t>(i)];
            const std::map<int, int> ringOf = RingsByIndex(design, 0, beadCount, sides, &rings);
            EXPECT_EQ(rings, design.m_ringCount);
            ASSERT_EQ(flows.size(), 1u);
            CheckRings(kind.name, ReadRoundChart(flows[0].text), sides, rings, positions, ringOf, direction == 0);
            break;
        }
        case Family::Honeycomb: {
            // Six triangles, each the next sixth of the beads.
            ASSERT_EQ(flows.size(), 6u);
            const int n = beadCount / 6;
            const std::vector<Point> all = Positions(design);
            for (int t = 0; t < 6; ++t) {
                int rings = 0;
                const std::map<int, int> ringOf = RingsByIndex(design, t * n, n, 3, &rings);
                std::map<int, Point> positions;
                for (int i = t * n; i < (t + 1) * n; ++i)
                    positions[i] = all[static_cast<size_t>(i)];
                CheckRings("triangle " + std::to_string(t + 1), ReadRoundChart(flows[static_cast<size_t>(t)].text), 3,
                           rings, positions, ringOf, direction == 0);
            }
            break;
        }
        case Family::Ball: {
            // Twenty triangles, each the next twentieth of the beads, laid out as the first one.
            ASSERT_EQ(flows.size(), 20u);
            const int n = beadCount / 20;
            const std::vector<Point> all = Positions(design);
            for (int f = 0; f < 20; ++f) {
                int rings = 0;
                const std::map<int, int> ringOf = RingsByIndex(design, f * n, n, 3, &rings);
                std::map<int, Point> positions;
                // The first face lies on the sheet upside down; the chart reads it upright.
                for (int j = 0; j < n; ++j)
                    positions[f * n + j] = {all[static_cast<size_t>(j)].x, -all[static_cast<size_t>(j)].y};
                CheckRings("face " + std::to_string(f + 1), ReadRoundChart(flows[static_cast<size_t>(f)].text), 3,
                           rings, positions, ringOf, direction == 0);
            }
            break;
        }
        case Family::Star: {
            CheckStar(design, flows, direction == 0);
            // Whichever side the view shows, the squares hold both; the side shown comes back afterwards.
            for (const int side : {0, 1}) {
                CPattern shown = design;
                shown.SetVisibleStarSide(side);
                const std::vector<Flow> again = Write(shown, data);
                EXPECT_EQ(shown.m_visibleSide, side);
                ASSERT_EQ(again.size(), flows.size());
                for (size_t k = 0; k < flows.size(); ++k)
                    EXPECT_EQ(again[k].text, flows[k].text) << "side " << side << " square " << k + 1;
            }
            break;
        }
        case Family::DoubleStar: {
            int rays = 0;
            ASSERT_TRUE(design.IsDoubleStar(&rays));
            ASSERT_EQ(flows.size(), static_cast<size_t>(rays));
            const CStarRayRing walker(design.m_doubleStarCellMap);
            std::set<int> covered;
            for (int k = 0; k < rays; ++k) {
                SCOPED_TRACE("square " + std::to_string(k + 1));
                const std::vector<ChartRow> rows = ReadPieces(flows[static_cast<size_t>(k)]);
                ASSERT_EQ(rows.size(), static_cast<size_t>(design.m_ringCount)) << flows[static_cast<size_t>(k)].text;
                for (int i = 0; i < design.m_ringCount; ++i) {
                    std::vector<int> colors, shown;
                    ASSERT_TRUE(walker.GetCellIndices(i, k, design.GetPart(0).m_beads, colors));
                    for (int c : colors)
                        if (c >= 0)
                            shown.push_back(c);
                    EXPECT_EQ(rows[static_cast<size_t>(i)].label, std::to_string(i + 1));
                    // The rows as the ray's rings walk them, the last one with skips round the corners between
                    // its sides' beads.
                    std::vector<int> named;
                    for (int b : rows[static_cast<size_t>(i)].beads)
                        if (b != kSkipBead)
                            named.push_back(b);
                    EXPECT_EQ(Show(named), Show(shown)) << "row " << i + 1;
                    covered.insert(named.begin(), named.end());
                }
            }
            for (int b = 0; b < beadCount; ++b)
                if (design.GetPart(0).m_beads[static_cast<size_t>(b)].IsShown() &&
                    !design.m_doubleStarCellMap.IsHidden(b)) {
                    EXPECT_TRUE(covered.count(b)) << "bead " << b << " in no square";
                }
            break;
        }
        case Family::Pod: {
            // Side by side, each from its apex out, as the side walk lists them; every bead once over all sides.
            const CPodSideWalker walker(design);
            const int sides = design.m_podCellMap.GetSideCount();
            ASSERT_EQ(flows.size(), static_cast<size_t>(sides));
            std::map<int, int> named;
            for (int s = 0; s < sides; ++s) {
                SCOPED_TRACE("side " + std::to_string(s + 1));
                std::vector<CPodSideWalker::Row> walked;
                ASSERT_TRUE(direction == 0 ? walker.WalkSide(s, walked) : walker.WalkSideReversed(s, walked));
                const std::vector<ChartRow> rows = ReadRoundChart(flows[static_cast<size_t>(s)].text);
                ASSERT_EQ(rows.size(), walked.size());
                for (size_t i = 0; i < rows.size(); ++i) {
                    std::vector<int> expected;
                    for (const auto& item : walked[i])
                        expected.push_back(item.bead);
                    EXPECT_EQ(rows[i].label, std::to_string(i + 1));
                    EXPECT_EQ(Show(rows[i].beads), Show(expected)) << "row " << i + 1;
                    for (int b : rows[i].beads)
                        ++named[b];
                }
            }
            // The far tip of each side, where the loops of the side before it close, is walked as that side's
            // apex and not again.
            std::set<int> tips;
            for (int s = 0; s < sides; ++s) {
                int tip = -1;
                ASSERT_TRUE(design.m_podCellMap.FindCellIndex(CPoint(1 - design.m_ringCount, 0), s, tip));
                tips.insert(tip);
            }
            for (int b = 0; b < beadCount; ++b)
                EXPECT_EQ(named[b], tips.count(b) ? 0 : 1) << "bead " << b;
            break;
        }
        case Family::Bell: {
            // The upper piece, then the lower one: each row one row of the bell, round it in the chosen
            // direction, the rows following each other from the top of the piece down.
            std::vector<std::vector<int>> upper, lower;
            ASSERT_TRUE(design.BuildBellWordChart(upper, lower, direction == 0));
            ASSERT_EQ(flows.size(), 2u);
            std::map<int, int> named;
            const std::vector<Point> all = Positions(design);
            int piece = 0;
            for (const auto* part : {&upper, &lower}) {
                SCOPED_TRACE(piece == 0 ? "upper" : "lower");
                const std::vector<ChartRow> rows = ReadRoundChart(flows[static_cast<size_t>(piece++)].text);
                ASSERT_EQ(rows.size(), part->size());
                double lastY = 0;
                for (size_t i = 0; i < rows.size(); ++i) {
                    EXPECT_EQ(rows[i].label, std::to_string(i + 1));
                    EXPECT_EQ(Show(rows[i].beads), Show((*part)[i])) << "row " << i + 1;
                    // Round the bell once: rightwards with the clock, leftwards against it, turning over at the
                    // bell's seam only once.
                    int turns = 0;
                    for (size_t k = 1; k < rows[i].beads.size(); ++k) {
                        const double step = all[static_cast<size_t>(rows[i].beads[k])].x -
                                            all[static_cast<size_t>(rows[i].beads[k - 1])].x;
                        turns += (direction == 0 ? step < 0 : step > 0) ? 1 : 0;
                    }
                    EXPECT_LE(turns, 1) << "row " << i + 1 << ": " << Show(rows[i].beads);
                    for (int b : rows[i].beads) {
                        ++named[b];
                        EXPECT_NEAR(all[static_cast<size_t>(b)].y, all[static_cast<size_t>(rows[i].beads[0])].y, 1e-6)
                            << "row " << i + 1 << " bead " << b;
                    }
                    const double y = all[static_cast<size_t>(rows[i].beads[0])].y;
                    if (i > 0) {
                        EXPECT_GT(y, lastY) << "row " << i + 1 << " does not follow row " << i;
                    }
                    lastY = y;
                }
            }
            for (int b = 0; b < beadCount; ++b)
                if (design.GetPart(0).m_beads[static_cast<size_t>(b)].IsShown()) {
                    EXPECT_EQ(named[b], 1) << "bead " << b;
                }
            break;
        }
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The table form of the ring charts: a row per ring, its number in the first column, then a cell per side.
// Read back into the rows of the running text (ring 1 as one row), one list per table.
std::vector<std::vector<ChartRow>> ReadRingTables(const std::vector<Flow>& flows) {
    static const std::regex number(R"(^\d+$)");
    std::vector<std::vector<ChartRow>> tables;
    int ring = 0;
    for (const Flow& flow : flows) {
        if (std::regex_match(flow.text, number)) {
            ring = std::stoi(flow.text);
            if (ring == 1)
                tables.emplace_back();
            if (tables.empty())
                break;
            tables.back().push_back({flow.text, "", {}});
            continue;
        }
        if (tables.empty() || tables.back().empty())
            continue;
        if (ring > 1 && !tables.back().back().beads.empty())
            tables.back().push_back({"", "", {}});
        ReadRuns(flow.text, tables.back().back().beads);
    }
    return tables;
}

class WordChartTableOrder : public WordChartOrder {};

// The kinds whose charts have a table form: rings and what is written as rings.
std::vector<OrderKind> TableKinds() {
    std::vector<OrderKind> kinds;
    for (const OrderKind& kind : kOrderKinds)
        if (kind.family == Family::Ring || kind.family == Family::Honeycomb || kind.family == Family::Ball ||
            kind.family == Family::Star)
            kinds.push_back(kind);
    return kinds;
}

TEST_P(WordChartTableOrder, HasTheRingsInTheirOrder) {
    const OrderKind& kind = GetParam();
    CPattern design = Make(kind);
    ASSERT_TRUE(design.HasParts());
    PaintEachBead(design);
    const int beadCount = design.GetPart(0).GetBeadCount();
    const std::vector<Point> all = Positions(design);
    for (const int direction : {0, 1}) {
        SCOPED_TRACE(direction ? "counter-clockwise" : "clockwise");
        CPdfData data = Settings(design);
        data.counterClockwise = static_cast<BYTE>(direction);
        data.cornerBrackets = 1; // the table's runs: "<count>(<code>)"
        auto recorder = std::make_unique<PdfRecorder>();
        PdfRecorder* calls = recorder.get();
        std::vector<CPaletteColor> colors;
        CPdfExport exporter(&design, &data, &colors, std::move(recorder));
        ASSERT_TRUE(exporter.WriteRoundWordChart(true, 2));
        const std::vector<std::vector<ChartRow>> tables = ReadRingTables(Flows(*calls));
        switch (kind.family) {
        case Family::Ring: {
            int sides = 0, rings = 0;
            ASSERT_TRUE(GetSymmetrySideCount(design.m_kind, sides));
            std::map<int, Point> positions;
            for (int i = 0; i < beadCount; ++i)
                positions[i] = all[static_cast<size_t>(i)];
            const std::map<int, int> ringOf = RingsByIndex(design, 0, beadCount, sides, &rings);
            ASSERT_EQ(tables.size(), 1u);
            CheckRings(kind.name, tables[0], sides, rings, positions, ringOf, direction == 0);
            break;
        }
        case Family::Honeycomb:
        case Family::Ball: {
            const int pieces = kind.family == Family::Ball ? 20 : 6;
            ASSERT_EQ(tables.size(), static_cast<size_t>(pieces));
            const int n = beadCount / pieces;
            for (int t = 0; t < pieces; ++t) {
                int rings = 0;
                const std::map<int, int> ringOf = RingsByIndex(design, t * n, n, 3, &rings);
                std::map<int, Point> positions;
                for (int j = 0; j < n; ++j)
                    positions[t * n + j] = kind.family == Family::Ball
                                               ? Point{all[static_cast<size_t>(j)].x, -all[static_cast<size_t>(j)].y}
                                               : all[static_cast<size_t>(t * n + j)];
                CheckRings("piece " + std::to_string(t + 1), tables[static_cast<size_t>(t)], 3, rings, positions,
                           ringOf, direction == 0);
            }
            break;
        }
        case Family::Star: {
            std::vector<Flow> flows;
            for (const auto& table : tables) {
                // Back into running text, so the square check reads it as it reads the text form.
                Flow flow;
                for (const ChartRow& row : table) {
                    flow.text += kLabelStart + row.label + kLabelEnd;
                    for (int b : row.beads)
                        flow.text += b == kSkipBead ? "1(Пропуск)" : "1(C" + std::to_string(b) + ")";
                    flow.text += "\n\n";
                }
                flows.push_back(flow);
            }
            CheckStar(design, flows, direction == 0);
            break;
        }
        default:
            break;
        }
    }
}

class WordChartRowStyle : public WordChartOrder {};

std::vector<OrderKind> FlatKinds() {
    std::vector<OrderKind> kinds;
    for (const OrderKind& kind : kOrderKinds)
        if (kind.family == Family::Flat)
            kinds.push_back(kind);
    return kinds;
}

// A flow goes on in the options of its last piece: after each row's header, underlined and centred, the row's
// text is body text again, whichever way its colours are named.
TEST_P(WordChartRowStyle, RowsAfterTheirHeadersAreBodyText) {
    CPattern design = Make(GetParam());
    PaintInThrees(design);
    for (const auto& [coding, style] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 2}, {2, 0}, {2, 2}}) {
        SCOPED_TRACE("coding " + std::to_string(coding) + " style " + std::to_string(style));
        CPdfData data = Settings(design);
        data.colorCoding = coding;
        data.wordChartStyle = static_cast<BYTE>(style);
        auto recorder = std::make_unique<PdfRecorder>();
        PdfRecorder* calls = recorder.get();
        std::vector<CPaletteColor> colors;
        CPdfExport exporter(&design, &data, &colors, std::move(recorder));
        ASSERT_TRUE(exporter.WriteClassicWordChart(design.GetPart(0), data.wordChartFont));
        const auto pieces = calls->CallsNamed("add_textflow");
        int headers = 0;
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            if (pieces[i].options.find("underline=true") == std::string::npos)
                continue;
            ++headers;
            EXPECT_NE(pieces[i + 1].options.find("underline=false"), std::string::npos)
                << "after \"" << pieces[i].args << "\": " << pieces[i + 1].options;
        }
        EXPECT_GT(headers, 0);
    }
}

// Each colour as often in the chart as the design holds it: the runs' counts added up per colour. Beads share
// colours in threes, so rows carry runs of several beads. Stars and double stars are woven square by square, and
// their squares share edges: there each square's own beads count.
std::map<int, int> DesignColourCounts(const CPattern& design, const OrderKind& kind, int direction) {
    std::map<int, int> counts;
    const CDesignPart& part = design.GetPart(0);
    auto add = [&](const CBeadCell& bead) {
        if (bead.IsShown())
            ++counts[bead.GetColorIndex()];
    };
    switch (kind.family) {
    case Family::Star: {
        int rays = 0;
        design.IsStar(&rays);
        CPattern both = design;
        both.SetVisibleStarSide(2);
        CPattern square;
        int rings = 0;
        EXPECT_TRUE(both.MakeStarSquare(square, rings, 1.0, 1.0));
        for (int s = 0; s < rays; ++s) {
            EXPECT_TRUE(both.ExtractStarRay(square, s));
            for (const CBeadCell& bead : square.GetPart(0).m_beads)
                add(bead);
        }
        break;
    }
    case Family::DoubleStar: {
        int rays = 0;
        design.IsDoubleStar(&rays);
        const CStarRayRing walker(design.m_doubleStarCellMap);
        for (int k = 0; k < rays; ++k)
            for (int i = 0; i < design.m_ringCount; ++i) {
                std::vector<int> colors;
                EXPECT_TRUE(walker.GetCellIndices(i, k, part.m_beads, colors));
                for (int c : colors)
                    if (c >= 0)
                        ++counts[c];
            }
        break;
    }
    case Family::Pod: {
        // Every walked bead: all but the far tip of each side (see above).
        const CPodSideWalker walker(design);
        for (int s = 0; s < design.m_podCellMap.GetSideCount(); ++s) {
            std::vector<CPodSideWalker::Row> rows;
            EXPECT_TRUE(direction == 0 ? walker.WalkSide(s, rows) : walker.WalkSideReversed(s, rows));
            for (const auto& row : rows)
                for (const auto& item : row)
                    add(part.m_beads[static_cast<size_t>(item.bead)]);
        }
        break;
    }
    default:
        for (const CBeadCell& bead : part.m_beads)
            add(bead);
        break;
    }
    return counts;
}

std::vector<ChartRow> ReadChart(const OrderKind& kind, const Flow& flow) {
    switch (kind.family) {
    case Family::Flat:
        return ReadFlatChart(flow.text);
    case Family::DoubleStar:
        return ReadPieces(flow);
    default:
        return ReadRoundChart(flow.text);
    }
}

TEST_P(WordChartOrder, CountsEachColourAsTheDesignHoldsIt) {
    const OrderKind& kind = GetParam();
    CPattern design = Make(kind);
    ASSERT_TRUE(design.HasParts());
    PaintInThrees(design);
    // Named by codes, and by symbols as the settings have it at first.
    for (const auto& [direction, style, coding] :
         std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {0, 2, 1}, {1, 0, 1}, {1, 2, 1}, {0, 2, 0}, {1, 0, 0}}) {
        SCOPED_TRACE(direction ? "counter-clockwise" : "clockwise");
        SCOPED_TRACE(style ? "bead by bead" : "runs");
        SCOPED_TRACE(coding ? "codes" : "symbols");
        CPdfData data = Settings(design);
        data.counterClockwise = static_cast<BYTE>(direction);
        data.wordChartOrder = direction;
        data.wordChartStyle = static_cast<BYTE>(style);
        data.colorCoding = coding;
        std::map<int, int> counted;
        for (const Flow& flow : Write(design, data))
            for (const ChartRow& row : ReadChart(kind, flow))
                for (int b : row.beads)
                    if (b != kSkipBead)
                        ++counted[b];
        EXPECT_EQ(counted, DesignColourCounts(design, kind, direction));
    }
}

// The settings a new design starts with: colours by symbols, single beads without a count, no brackets round
// the codes, the later flat rows bead by bead.
TEST_P(WordChartOrder, DefaultSettingsCountEachColourAsTheDesignHoldsIt) {
    const OrderKind& kind = GetParam();
    CPattern design = Make(kind);
    ASSERT_TRUE(design.HasParts());
    PaintInThrees(design);
    CPdfData data = design.m_pdfData;
    design.m_starRecord.m_pictureSizeCode = 0;
    design.m_3dBallBlock.m_pictureSizeCode = 0;
    ASSERT_EQ(data.colorCoding, 0);
    std::map<int, int> counted;
    for (const Flow& flow : Write(design, data)) {
        const std::vector<ChartRow> rows = kind.family == Family::Flat ? ReadFlatChart(flow.text) : ReadPieces(flow);
        for (const ChartRow& row : rows)
            for (int b : row.beads)
                if (b != kSkipBead)
                    ++counted[b];
    }
    EXPECT_EQ(counted, DesignColourCounts(design, kind, data.wordChartOrder == 0 ? 0 : 1));
}

// The written document read back as a reader sees it: the same colours in the same order as the chart writer
// poured them.
TEST_P(WordChartOrder, DocumentTextNamesTheBeadsInTheChartsOrder) {
    const OrderKind& kind = GetParam();
    CPattern design = Make(kind);
    ASSERT_TRUE(design.HasParts());
    PaintEachBead(design);
    CPdfData data = Settings(design);
    data.counterClockwise = 0;
    data.wordChartOrder = 0;
    const std::vector<Flow> flows = Write(design, data);
    std::vector<int> poured;
    for (const Flow& flow : flows) {
        const std::vector<int> codes = CodesOf(flow.text);
        poured.insert(poured.end(), codes.begin(), codes.end());
    }
    ASSERT_FALSE(poured.empty());
    const std::string target =
        (platform::testing::ArtifactsFolder("pdf") / ("wordchart-rows-" + kind.name + ".pdf")).string();
    std::vector<CPaletteColor> colors;
    CPdfExport exporter(&design, &data, &colors);
    ASSERT_TRUE(exporter.Export(target)) << exporter.GetErrorText();
    const std::string text = platform::testing::PdfText(target);
    EXPECT_EQ(Show(CodesOf(text)), Show(poured)) << text.substr(0, 3000);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Charts written in pieces: each piece's beads under its own title, the pieces in their order.
    std::vector<std::string> captions;
    int rays = 0;
    if (design.IsStar(&rays) || design.IsDoubleStar(&rays)) {
        for (int s = 1; s <= rays; ++s)
            captions.push_back((design.IsStar() ? "для квадрата " : "словесное описание для квадрата ") +
                               std::to_string(s) + (design.IsStar() ? " " : " по часам "));
    } else if (kind.family == Family::Honeycomb) {
        for (int t = 1; t <= 6; ++t)
            captions.push_back("Треугольник #" + std::to_string(t) + " из 6 ");
    } else if (kind.family == Family::Ball) {
        for (const auto& triangle : design.m_3dBallBlock.m_triangles)
            captions.push_back("Треугольник <" + platform::Cp1251ToUtf8(triangle.id) + "> ");
    } else if (kind.family == Family::Pod) {
        for (int s = 1; s <= design.m_podCellMap.GetSideCount(); ++s)
            captions.push_back("Сторона " + std::to_string(s) + " по часам ");
    } else if (kind.family == Family::Bell) {
        captions = {"стрелке, верх ", "стрелке, низ "};
    }
    std::string plain;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!blank)
            plain += c;
        else if (!plain.empty() && plain.back() != ' ')
            plain += ' ';
    }
    plain += ' ';
    if (kind.family == Family::Flat) {
        // The rows' headers, in order.
        std::vector<std::string> written, read;
        for (const ChartRow& row : ReadFlatChart(flows[0].text))
            written.push_back(row.label + " " + row.header);
        static const std::regex header(
            R"((Строка|Столбец) ([0-9 ]+?), (слева направо|справа налево|сверху вниз|снизу вверх))");
        for (auto it = std::sregex_iterator(plain.begin(), plain.end(), header); it != std::sregex_iterator(); ++it)
            read.push_back((*it)[2].str() + " " + (*it)[1].str() + " " + (*it)[3].str());
        EXPECT_EQ(read, written);
    }
    size_t from = 0;
    std::vector<size_t> starts;
    for (const std::string& caption : captions) {
        const size_t at = plain.find(caption, from);
        ASSERT_NE(at, std::string::npos) << "no title \"" << caption << "\" after the previous one";
        starts.push_back(at);
        from = at + caption.size();
    }
    if (captions.empty())
        return;
    ASSERT_EQ(flows.size(), captions.size());
    starts.push_back(plain.size());
    for (size_t k = 0; k < captions.size(); ++k)
        EXPECT_EQ(Show(CodesOf(plain.substr(starts[k], starts[k + 1] - starts[k]))), Show(CodesOf(flows[k].text)))
            << "under \"" << captions[k] << "\"";
}

std::string KindTestName(const ::testing::TestParamInfo<OrderKind>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WordChartOrder, ::testing::ValuesIn(kOrderKinds), KindTestName);
INSTANTIATE_TEST_SUITE_P(Kinds, WordChartTableOrder, ::testing::ValuesIn(TableKinds()), KindTestName);
INSTANTIATE_TEST_SUITE_P(Kinds, WordChartRowStyle, ::testing::ValuesIn(FlatKinds()), KindTestName);

} // namespace wordchart_order_test
