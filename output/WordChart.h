#pragma once
// The word chart of a flat design: line after line, runs of beads of one colour in the order the beader works
// them, with the bead indices of every line beside it. Built once by the constructor; the design must outlive it.

#include "platform/WinTypes.h"

#include <vector>

class CPattern;
class CPdfData;

class CWordChartRun {
public:
    int m_count = 0;
    int m_colorIndex = 0; // in part 0's palette; -1 for a bead that is not shown
    bool operator==(const CWordChartRun&) const = default;
};

class CWordChartRow {
public:
    // 0 row left to right, 1 row right to left, 2 column top to bottom, 3 column bottom to top.
    enum { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };

    // "Строка 3, слева направо\n": the line word of the code, the label and the direction text.
    CString GetHeader() const;
    // Empty for a code outside 0..3.
    CString GetDirectionText() const;
    // Runs in the other order and the direction flipped.
    void Reverse();
    // Neighbouring runs of one colour index become one.
    void MergeRuns();

    std::vector<CWordChartRun> m_runs;
    int m_direction = kLeftToRight;
    CString m_label;  // "1 2", "3", "4 5 6"
    int m_offset = 0; // set: the PDF line builders start their group counter at the design's column offset
};

class CWordChartOptions {
public:
    CWordChartOptions() = default;
    explicit CWordChartOptions(const CPdfData& settings);

    int m_numberingMode = 0; // 0 original, 1 combined, 2 illustrative
    int m_readingScheme = 0;
};

class CWordChart {
public:
    // Loom, peyote 1 to 9, brick and brick reverse, sacred peyote; other kinds, and a design without its grid,
    // give no rows.
    CWordChart(const CPattern& design, const CWordChartOptions& options);

    const std::vector<CWordChartRow>& GetRows() const { return m_rows; }
    // Parallel to the rows: every bead of the line in reading order, as an index into part 0.
    const std::vector<std::vector<int>>& GetBeadLists() const { return m_beadLists; }

private:
    void BuildLoom();
    void BuildPeyote();
    void BuildBrick();
    void BuildSacredPeyote();
    void ReverseAll();
    void MergeRuns();

    // Appends the bead at (column, depth), when the grid has one, to the line.
    void AddBead(int column, int depth, CWordChartRow& row, std::vector<int>& beads) const;
    void AddBeadIndex(int bead, CWordChartRow& row, std::vector<int>& beads) const;
    void AddLine(CWordChartRow&& row, std::vector<int>&& beads, bool keepEmpty);

    const CPattern& m_design;
    CWordChartOptions m_options;
    int m_maxColumn = 0; // C
    int m_maxRow = 0;    // G
    std::vector<CWordChartRow> m_rows;
    std::vector<std::vector<int>> m_beadLists;
};
