/*
 * Turns the bead grid of part 0 into lines of coloured runs. The constructor picks a builder by
 * the design's kind; the builder walks the grid line by line, mostly alternating the direction,
 * and hands each line to AddLine together with its bead indices. While lines are being built every
 * run stands for one bead, so runs and bead lists can be reversed alike. Merging equal neighbours
 * therefore comes last, after any reversal.
 */
#include "output/WordChart.h"

#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kBrickReverse = 12;
// Indexed by the direction code, so the order must follow the enum in CWordChartRow.
constexpr UINT kDirectionTexts[4] = {IDS_WORDCHART_LEFT_TO_RIGHT, IDS_WORDCHART_RIGHT_TO_LEFT,
                                     IDS_WORDCHART_TOP_TO_BOTTOM, IDS_WORDCHART_BOTTOM_TO_TOP};

// The lowest bit holds the sense: 0 and 1 swap, 2 and 3 swap, so a row stays a row and a column
// stays a column.
int Flip(int direction) {
    return direction ^ 1;
}

CString Label(int number) {
    return FormatString("%d", number);
}

} // namespace

CString CWordChartRow::GetDirectionText() const {
    if (m_direction < 0 || m_direction > 3)
        return CString();
    return LoadResString(kDirectionTexts[m_direction]);
}

CString CWordChartRow::GetHeader() const {
    const CString word = LoadResString(m_direction >= 2 ? IDS_WORDCHART_COLUMN : IDS_WORDCHART_ROW);
    return FormatString("%s %s, %s\n", word.c_str(), m_label.c_str(), GetDirectionText().c_str());
}

// Touches the runs and the direction but not the bead list kept beside the row; whoever calls this
// must reverse that list as well, as ReverseAll does.
void CWordChartRow::Reverse() {
    std::reverse(m_runs.begin(), m_runs.end());
    if (m_direction >= 0 && m_direction <= 3)
        m_direction = Flip(m_direction);
}

// Single beads of colours 5, 5, -1, 5 become the runs 2 x 5, 1 x -1, 1 x 5: equal colours that are
// not neighbours stay apart.
void CWordChartRow::MergeRuns() {
    std::vector<CWordChartRun> merged;
    for (const CWordChartRun& run : m_runs) {
        if (!merged.empty() && merged.back().m_colorIndex == run.m_colorIndex)
            merged.back().m_count += run.m_count;
        else
            merged.push_back(run);
    }
    m_runs = std::move(merged);
}

CWordChartOptions::CWordChartOptions(const CPdfData& settings)
    : m_numberingMode(settings.wordChartStyle), m_readingScheme(settings.wordChartOrder) {}

CWordChart::CWordChart(const CPattern& design, const CWordChartOptions& options)
    : m_design(design), m_options(options) {
    if (!design.HasParts())
        return;
    const int kind = design.m_kind;
    // The loom is tested first because it needs no topology; the other kinds read their grid
    // limits from it and give no rows until it is built.
    if (kind == KIND_LOOM) {
        BuildLoom();
    } else if (design.IsTopologyBuilt()) {
        // Both limits are the highest valid index, not a count, hence the <= in the builders'
        // loops.
        m_maxColumn = design.m_topologyDetails.GetMaxColumn();
        m_maxRow = design.m_topologyDetails.GetMaxRow();
        if (IsPeyoteKind(kind)) {
            BuildPeyote();
            // BuildPeyote starts left to right, so after this the first line reads right to left
            // and the later ones alternate from there.
            ReverseAll();
        } else if (kind == KIND_BRICK || kind == kBrickReverse) {
            BuildBrick();
        } else if (kind == KIND_SACRED_PEYOTE) {
            BuildSacredPeyote();
        }
    }
    MergeRuns();
}

// Adds to the runs and the bead list together or to neither, which keeps them in step. A shown
// bead without sub-cells also gets colour -1.
void CWordChart::AddBeadIndex(int bead, CWordChartRow& row, std::vector<int>& beads) const {
    const CDesignPart& part = m_design.GetPart(0);
    if (bead < 0 || bead >= part.GetBeadCount())
        return;
    const CBeadCell& cell = part.GetBead(bead);
    CWordChartRun run;
    run.m_count = 1;
    run.m_colorIndex = cell.IsShown() && !cell.m_subCells.empty() ? cell.m_subCells[0].m_colorIndex : -1;
    row.m_runs.push_back(run);
    beads.push_back(bead);
}

void CWordChart::AddBead(int column, int depth, CWordChartRow& row, std::vector<int>& beads) const {
    int bead = -1;
    CGridPos pos;
    pos.column = static_cast<int16_t>(column);
    pos.row = static_cast<int16_t>(depth);
    if (m_design.m_topologyDetails.FindBeadFromBottom(pos, bead))
        AddBeadIndex(bead, row, beads);
}

// The two pushes belong together: m_rows[i] and m_beadLists[i] must describe the same line.
void CWordChart::AddLine(CWordChartRow&& row, std::vector<int>&& beads, bool keepEmpty) {
    if (beads.empty() && !keepEmpty)
        return;
    m_rows.push_back(std::move(row));
    m_beadLists.push_back(std::move(beads));
}

// The loom has no topology grid: bead i lies in column i mod columns of row i / columns, the rows read from the
// last one up. A part that is not a whole grid gives no lines.
void CWordChart::BuildLoom() {
    const int columns = m_design.GetColumnCount();
    const int rows = m_design.GetRowCount();
    // Compared in 64 bits, since columns times rows could overflow an int.
    const int64_t count = m_design.GetPart(0).GetBeadCount();
    if (columns < 1 || rows < 1 || count != static_cast<int64_t>(columns) * rows)
        return;
    int direction = CWordChartRow::kRightToLeft;
    int number = 1;
    for (int depth = rows - 1; depth >= 0; --depth) {
        // Flipped before use, so the opening value right-to-left makes the first line left to
        // right. With 4 columns and 3 rows the lines hold beads 8 9 10 11, then 7 6 5 4, then 0 1
        // 2 3.
        direction = Flip(direction);
        CWordChartRow row;
        row.m_direction = direction;
        row.m_label = Label(number++);
        std::vector<int> beads;
        for (int k = 0; k < columns; ++k) {
            const int column = direction == CWordChartRow::kLeftToRight ? k : columns - 1 - k;
            AddBeadIndex(depth * columns + column, row, beads);
        }
        AddLine(std::move(row), std::move(beads), true);
    }
}

void CWordChart::BuildPeyote() {
    const int kind = m_design.m_kind;
    {
        CWordChartRow row;
        row.m_direction = CWordChartRow::kLeftToRight;
        row.m_label = "1 2";
        std::vector<int> beads;
        // The first two rows are worked as one line: each column gives its bead of depth 1 or 0,
        // depending on the column's shift, so the line zigzags between them.
        for (int c = 0; c <= m_maxColumn; ++c)
            AddBead(c, GetPeyoteColumnShift(kind, static_cast<unsigned>(c)) ? 1 : 0, row, beads);
        AddLine(std::move(row), std::move(beads), false);
    }
    int direction = CWordChartRow::kLeftToRight;
    for (int d = 2; d <= m_maxRow; ++d) {
        direction = Flip(direction);
        CWordChartRow row;
        row.m_direction = direction;
        row.m_label = Label(d + 1);
        std::vector<int> beads;
        for (int k = 0; k <= m_maxColumn; ++k)
            AddBead(direction == CWordChartRow::kLeftToRight ? k : m_maxColumn - k, d, row, beads);
        AddLine(std::move(row), std::move(beads), false);
    }
}

void CWordChart::BuildBrick() {
    {
        CWordChartRow row;
        row.m_direction = CWordChartRow::kTopToBottom;
        row.m_label = "1 2";
        std::vector<int> beads;
        // Columns 0 and 1 form one line, taken in pairs: both beads of depth 0, then both of depth
        // 1, and so on.
        for (int d = 0; d <= m_maxRow; ++d) {
            AddBead(0, d, row, beads);
            AddBead(1, d, row, beads);
        }
        AddLine(std::move(row), std::move(beads), true);
    }
    int direction = CWordChartRow::kTopToBottom;
    // Column index 2 is labelled "3" and runs bottom to top, since the direction flips before each
    // line.
    for (int c = 2; c <= m_maxColumn; ++c) {
        direction = Flip(direction);
        CWordChartRow row;
        row.m_direction = direction;
        row.m_label = Label(c + 1);
        std::vector<int> beads;
        for (int k = 0; k <= m_maxRow; ++k)
            AddBead(c, direction == CWordChartRow::kTopToBottom ? k : m_maxRow - k, row, beads);
        AddLine(std::move(row), std::move(beads), false);
    }
}

void CWordChart::BuildSacredPeyote() {
    for (int g = 0; 3 * g <= m_maxRow; ++g) {
        CWordChartRow row;
        row.m_label = FormatString("%d %d %d", 3 * g + 1, 3 * g + 2, 3 * g + 3);
        std::vector<int> beads;
        for (int c = 0; c <= m_maxColumn; ++c) {
            // Three rows make one line, stepping down and back with the column. For g = 1,
            // labelled "4 5 6", columns 0 to 3 take depths 3, 4, 5 and 3. In the last group depths
            // beyond m_maxRow are skipped, though the label still names three rows.
            const int depth = 3 * g + c % 3;
            if (depth <= m_maxRow)
                AddBead(c, depth, row, beads);
        }
        // Odd groups are gathered left to right like the others and turned round afterwards, runs
        // and beads alike.
        if (g % 2 == 1) {
            row.m_direction = CWordChartRow::kRightToLeft;
            std::reverse(row.m_runs.begin(), row.m_runs.end());
            std::reverse(beads.begin(), beads.end());
        } else {
            row.m_direction = CWordChartRow::kLeftToRight;
        }
        AddLine(std::move(row), std::move(beads), false);
    }
}

void CWordChart::ReverseAll() {
    for (CWordChartRow& row : m_rows)
        row.Reverse();
    for (std::vector<int>& beads : m_beadLists)
        std::reverse(beads.begin(), beads.end());
}

void CWordChart::MergeRuns() {
    for (CWordChartRow& row : m_rows)
        row.MergeRuns();
}
