#pragma once
// Index arithmetic of a ring design laid out by the symmetry engine: ring i holds i + 1 beads in each of S sectors,
// ring after ring, sector after sector. It gives a bead's ring, sector and place in the sector, the mirror and
// repeat images that symmetric painting adds, and the end points of the symmetry axes; it carries the
// symmetric-painting settings.

#include "design/SymPaintData.h"
#include "foundation/DoublePoint.h"

#include <cstdint>
#include <vector>

class CPattern;

struct CRingCell {
    int sector = 0;
    int ring = 0;
    int first = 0; // first bead index of the ring
};

struct CRingSectorPos {
    int sector = 0;
    int offset = 0; // from the middle of the sector in half-bead steps, -ring..ring in steps of 2
    int ring = 0;
    int index = 0;
};

class CRingLayout {
public:
    CRingLayout(int kind, int ringCount);
    // The layout of the design's kind and ring count; the design is kept for the axis end points.
    explicit CRingLayout(const CPattern* design);

    bool IsValid() const { return m_valid; }
    int GetRingCount() const { return m_rings; }
    int GetSectorCount() const { return m_sectors; }
    // Cells in all rings; 0 without rings.
    int GetTotalCells() const { return m_totalCells; }
    int GetRingStart(int ring) const;

    // False for an index outside every ring.
    bool FindRing(int index, int& ring, int& first) const;
    bool LocateCell(int index, CRingCell& cell) const;
    // Fills sector, ring and offset of the position's index.
    bool GetSectorPosition(CRingSectorPos& pos) const;

    // The images of a bead by the mirror and repeat settings, appended.
    void AddSectorImages(int index, std::vector<int>& images) const;
    void AddSectorImagesToList(std::vector<int>& list) const;
    // The left-right mirror image of every listed bead, appended.
    void AddMirrorImages(std::vector<int>& list) const;
    // Mirror about the axis through the middle of sector 0 and the centre; -1 outside the rings.
    int GetMirrorImage(int index) const;

    // The axis end points in relative design coordinates; returns the centre. No points when part 0 of the design
    // does not hold the layout's cells.
    CDoublePoint GetAxisEndPoints(std::vector<CDoublePoint>& points) const;
    // The same inside triangle 0..5 of a honeycomb.
    CDoublePoint GetTriangleAxisEndPoints(int triangle, std::vector<CDoublePoint>& points) const;

    bool IsMirrorOn() const { return m_settings.m_mirror != 0; }
    void SetMirrorOn(bool on) { m_settings.m_mirror = on ? 1 : 0; }
    bool IsRepeatOn() const { return m_settings.m_repeat != 0; }
    void SetRepeatOn(bool on) { m_settings.m_repeat = on ? 1 : 0; }
    CSymPaintData& GetSettings() { return m_settings; }

private:
    void Init(int kind, int ringCount);
    // The centre is the mean of the S beads from `first`; side i of the last ring starts at end - (S - i) R.
    CDoublePoint AxisEndPoints(size_t first, size_t end, std::vector<CDoublePoint>& points) const;

    bool m_valid = false;
    const CPattern* m_design = nullptr;
    int m_sectors = 3;
    int m_rings = 0;
    int m_totalCells = 0;
    CSymPaintData m_settings;
};
