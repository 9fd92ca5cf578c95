#pragma once
// What the word-chart windows draw over the design and how they find a bead's row, kept apart from the windows
// so that it draws on any CDC: bead numbers, row start markers, the bell's corner discs, the classic window's
// fitted number font, star square numbers, the double star's side counts and the pod's right-click mapping.

#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CFont;
class CPattern;
class CPodCellMap;
class CStarRayRing;

using CWordChartRowList = std::vector<std::vector<int>>;

// The contrast colour (white or black) of a bead's first sub-cell colour in part 0's palette; false for a bead
// outside part 0, without a sub-cell or with an index that names no colour.
bool GetBeadContrastColor(const CPattern& design, int bead, COLORREF& color);

// Numbers drawn in "Arial" whose height is the first bead rectangle's met; the font is made at the first text
// and the context's font, colour and background mode come back when the painter goes.
class CBeadNumberPainter {
public:
    CBeadNumberPainter(CDC* dc, const CPattern& design, const CRect& drawRect);
    ~CBeadNumberPainter();
    CBeadNumberPainter(const CBeadNumberPainter&) = delete;
    CBeadNumberPainter& operator=(const CBeadNumberPainter&) = delete;

    // The bead's rectangle in the drawing rectangle; false for an index outside part 0.
    bool GetBeadRect(int bead, CRect& rect) const;
    // Centred across, its top at the rectangle's top; nothing when the bead has no contrast colour.
    void DrawTop(int bead, const CRect& rect, int number);
    // Centred both ways.
    void DrawCentred(int bead, const CRect& rect, int number);
    // Centred both ways in bold red "Arial" two pixels higher than the rectangle.
    void DrawHighlighted(const CRect& rect, int number);

private:
    bool Prepare(int bead, const CRect& rect);
    void Draw(const CRect& rect, int number, bool centred);

    CDC* m_dc;
    const CPattern& m_design;
    CRect m_drawRect;
    std::unique_ptr<CFont> m_font;
    CFont* m_oldFont = nullptr;
    COLORREF m_oldColor = 0;
    int m_oldMode = 0;
    bool m_selected = false;
};

// Every bead of the row with its position + 1 (positions of beads outside part 0 still count). `before` runs
// for each drawn bead ahead of its number (the bell's corner disc).
void NumberWordChartRow(CDC* dc, const CPattern& design, const CRect& drawRect, const std::vector<int>& row,
                        const std::function<void(CDC*, int bead, const CRect&)>& before = {});
// The first bead of every row: style 1 a plus sign inset by one pixel, else the row number centred.
void DrawRowStartMarkers(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& rows,
                         int style);
// The bell's corner bead: a red disc filling the bead's rectangle.
void DrawCornerDisc(CDC* dc, const CRect& rect);

// The classic window's number font: the largest height from the smaller side of the bead down to 5 whose text
// of the widest number is narrower than the bead less two pixels, kept while that height stays.
class CClassicNumberFont {
public:
    CClassicNumberFont();
    ~CClassicNumberFont();
    // Fits to the bead; when no height fits the cached font stays, or one of the starting height is made.
    void Fit(CDC* dc, const CRect& beadRect, int rowLength);
    CFont* Get() const { return m_font.get(); }
    void Reset();

private:
    void Make(int height);

    std::unique_ptr<CFont> m_font;
    int m_height = -1;
    // The last fit's bead size and row length: a render fits once per zoom, not once per bead.
    CSize m_fittedBead{-1, -1};
    int m_fittedLength = -1;
};

// The number centred in the bead with the given font in the bead's contrast colour; nothing without a colour.
void DrawClassicNumber(CDC* dc, const CPattern& design, CFont* font, const CRect& beadRect, int bead, int number);

// Star squares: every shown bead gets its square's number + 1; with `onlySquare` >= 0 only that square's beads.
void NumberStarSquares(CDC* dc, const CPattern& design, const CRect& drawRect, int onlySquare);
// Beads of a star's row numbered from 1 in order, centred; the clicked bead bold and red. Beads not shown keep
// their number but draw nothing.
void NumberBeadsCentred(CDC* dc, const CPattern& design, const CRect& drawRect, const std::vector<int>& beads,
                        int clickedBead);

// The beads of one row of one double-star square by the side they lie on.
struct CDoubleStarCounts {
    int face = 0;
    int back = 0;
    int both = 0;
};
// Numbers the row's shown beads with their running number and counts every bead by side, the hole's beads
// left out; false when the ring refuses the square or row.
bool DrawDoubleStarRow(CDC* dc, const CPattern& design, const CRect& drawRect, const CStarRayRing& ring, int square,
                       int row, CDoubleStarCounts& counts);
// "Всего бусин %d, лицо %d, обратно %d, общие %d".
CString FormatDoubleStarCount(const CDoubleStarCounts& counts);
// The first (row, square) whose beads hold the bead, rows outside, squares inside; false when none does.
bool FindDoubleStarRowOfBead(const CStarRayRing& ring, int bead, int& row, int& square);

// A pod's side rows: per side its rows of (bead, corner flag) items.
struct CPodRowItem {
    int bead = -1;
    int flag = 0;
};
using CPodSideRows = std::vector<std::vector<std::vector<CPodRowItem>>>;
// The rows of every side of the pod in the direction asked; a side the walker fails has no rows.
CPodSideRows BuildPodSideRows(const CPattern& pod, bool counterClockwise);
// A right-clicked pod bead as its side and bead: the first cell of a side block counts as the last column of the
// previous side (side 0's as the last side's). False when the bead is not in the map or that cell is missing.
bool MapPodRightClick(const CPodCellMap& map, int& bead, int& side);
// Where the bead lies in the side rows: sides in order, rows in order; once found, a later side's first row that
// holds the bead is taken instead. False when no row holds it.
bool FindPodRowOfBead(const CPodSideRows& rows, int bead, int& side, int& row);
// The beads of one pod row as plain indices.
std::vector<int> PodRowBeads(const std::vector<CPodRowItem>& row);

// The ring and bell windows' records of choices, kept as plain bytes in the program's settings.
struct CLegendCommonData {
    static constexpr size_t kSize = 23;
    BYTE showStartMarkers = 1;
    BYTE markerStyle = 0;
    BYTE showNumbers = 1;
    int32_t selectedRow = 0;

    static CString ValueName();
    std::vector<BYTE> ToBytes() const;
    // A record shorter than its size gives the defaults.
    void FromBytes(const std::vector<BYTE>& bytes);
    void Load();
    void Save() const;
};

struct CLegendBellData {
    static constexpr size_t kSize = 22;
    BYTE clockwise = 1;
    BYTE showStartMarkers = 0;
    BYTE markerStyle = 0;
    BYTE showUpperNumbers = 1;
    BYTE showLowerNumbers = 1;
    BYTE markCorners = 1;

    static CString ValueName();
    std::vector<BYTE> ToBytes() const;
    void FromBytes(const std::vector<BYTE>& bytes);
    void Load();
    void Save() const;
};

// A stored selected row past the row list (or negative) selects the first row.
int ClampSelectedRow(int stored, int rowCount);

// What the ring window draws: the selected row's numbers (row -1 or outside the rows: none) and the start markers.
struct CRingChartMarks {
    bool numbers = true;
    bool markers = true;
    int markerStyle = 0;
    int row = -1;
};
void DrawRingWordChart(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& rows,
                       const CRingChartMarks& marks);

// What the bell window draws: the selected upper and lower rows (-1 none), each when its numbering is on, the
// corner beads of a numbered row as red discs, then the start markers of both descriptions.
struct CBellChartMarks {
    bool upperNumbers = true;
    bool lowerNumbers = true;
    bool corners = true;
    bool markers = false;
    int markerStyle = 0;
    int upperRow = -1;
    int lowerRow = -1;
};
void DrawBellWordChart(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& upper,
                       const CWordChartRowList& lower, const CBellChartMarks& marks);

// A right click in the bell window: the start markers go off; a bead of an upper row turns the upper numbering on
// and the lower off and selects its row, a bead of a lower row the other way round; a bead of no row changes
// nothing else.
struct CBellRightClick {
    bool found = false;
    bool upper = false; // the row is an upper one
    int row = -1;
    bool upperNumbers = false;
    bool lowerNumbers = false;
};
CBellRightClick FindBellRowOfBead(const CWordChartRowList& upper, const CWordChartRowList& lower, int bead,
                                  bool upperNumbers, bool lowerNumbers);
