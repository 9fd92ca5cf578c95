#pragma once
// The pieces the PDF word-chart writers share: the picture beside a chart, what one round chart is written from,
// the state of the round rows, the text adder with its option list and colour, the text options, and the run
// joins of pod rows.

#include "design/CellRuns.h"
#include "design/PdfFont.h"
#include "palette/ColorSet.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CBitmap;
class CPattern;
class CPdfLibCalls;

// Mode 1 puts the picture on a page of its own before the text; 2, 3 and 4 on the first text page, taking 50,
// 30 or 20 percent of the text box. No bitmap and a path that names no file mean no picture.
class CWordChartPicture {
public:
    int m_mode = 0;
    // The picture rendered in memory, else a picture file.
    std::shared_ptr<CBitmap> m_bitmap;
    CString m_path;

    int GetPercent() const;
    bool HasPicture() const;
};

// One round chart: the design (the working design or a piece of it), its picture, columns, font and caption.
class CWordChartJob {
public:
    CPattern* m_design = nullptr;
    CWordChartPicture m_picture;
    int m_columns = 1;
    CPdfFont m_font;
    CString m_caption;
};

// The state the rows of one round chart share.
class CRoundRowWriter {
public:
    int m_flow = -1;
    const CColorSet* m_palette = nullptr;
    CString m_titleOptions;
    CString m_bodyOptions;
    CString m_indentedOptions;
    int m_font = -1;
    int m_symbolFont = -1; // only when colours are named by symbols
    int m_fontSize = 0;
    int m_removedFont = -1;
    CString m_label;
    std::vector<CCellRun> m_runs; // m_first starts a bracket group, m_second ends it
};

// Adds texts to a flow in one option list and a current colour.
class CFlowTextAdder {
public:
    CFlowTextAdder(CPdfLibCalls& pdf, int& flow, CString options) : m_pdf(pdf), m_flow(flow), m_options(options) {}
    // False when the writer refuses the text.
    bool Add(const CString& text);

    COLORREF m_color = RGB(0, 0, 0);

private:
    CPdfLibCalls& m_pdf;
    int& m_flow;
    CString m_options;
};

void MakeClassicTextOptions(const CPdfFont& font, CString& title, CString& body);
void MakeLeftTextOptions(const CPdfFont& font, CString& indented, CString& plain);
void MakeRoundTextOptions(const CPdfFont& font, int indent, CString& title, CString& body, CString& indented);

// One bead of a pod row: its colour index, a count and whether it belongs to a bracket group.
struct CPodBeadItem {
    int colorIndex = 0;
    int count = 1;
    int flag = 0;
};
// Neighbouring items of one colour and one flag become one counted item.
void CompressBeadRuns(std::vector<CPodBeadItem>& items);
// Two neighbouring one-run groups become one group of two; a third stays a group of its own.
void MergeBracketGroups(std::vector<CCellRun>& runs);
