#pragma once
// The nearest-colours dialog's rules: the clicked bead, the ten nearest colours of its part's palette by a
// metric, putting one into the bead or the initial colour back, the bead's mark and where the window goes.

#include "design/BeadHit.h"
#include "palette/PaletteColor.h"
#include "panels/PanelsHost.h"

#include <vector>

class CNearestColorsModel {
public:
    // Switches the design's marks off and takes the bead.
    CNearestColorsModel(IPanelsHost& host, const CBeadHit& hit);

    // A new bead: the previous bead's mark is taken out, the bead's colour index is kept as the initial one and
    // the list is filled for the metric. An index outside a palette that has colours becomes its last colour;
    // with an empty palette nothing is written and the dialog stays inert.
    void SetSource(const CBeadHit& hit);
    void SetMetric(int metric);
    int GetMetric() const { return m_metric; }

    // The rows: up to 10 nearest colours, nearest first; the selected row (0 after a fill, -1 for none).
    const std::vector<CPaletteColor>& GetRows() const { return m_rows; }
    int m_selectedRow = -1;
    const CPaletteColor& GetCurrentColor() const { return m_current; }
    int GetPartIndex() const { return m_part; }
    // The part's caption for the static above the list.
    CString GetPartCaption() const;

    // The selected row's colour in the part's palette (the first of its mfg code) and its index; false when
    // there is none.
    bool ResolveSelectedRow(CPaletteColor& color, int& index) const;
    // Button 18 and 1379; neither adds an undo step. False when nothing was written.
    bool Replace();
    bool BackToInitial();
    // Check box 1615.
    void SetMark(bool on);
    bool IsMarkOn() const { return m_markOn; }
    // Button 1552: the pane switched to the bead's part; the colour to select or append there.
    bool PrepareAddToColorList(CPaletteColor& color, int* index = nullptr);
    // Button 984 and closing.
    void SwitchOffMarks();

private:
    CBeadSubCell* GetSubCell() const;
    void FillRows();
    void RepaintBead();
    bool WriteIndex(int index);
    bool IsInert() const { return m_initial < 0; }

    IPanelsHost& m_host;
    int m_part = -1, m_bead = -1, m_subCell = -1;
    int m_initial = -1;
    int m_metric = 0;
    bool m_markOn = true;
    CPaletteColor m_current{CRgbColor(0), CString()};
    std::vector<CPaletteColor> m_rows;
};

// Where the dialog goes: its outer rectangle 8 pixels right of and below the click, above the point when it
// would pass the bottom of the full-screen area and moved left by what passes its right edge.
CRect PlaceNearestColorsWindow(const CPoint& click, const CSize& client, const CSize& frame, const CSize& fullScreen);

class CDC;

// The colour swatch static: its whole client rectangle in the colour.
void PaintStAsColor(CDC& dc, const CRect& client, COLORREF color);
// Column 0 of the similar-colours list: the cell in the row's colour with its mfg code, black or white by the
// colour's brightness, one pixel in and vertically centred.
void PaintSimilarColorCell(CDC& dc, const CRect& cell, const CPaletteColor& row);
