#pragma once
// A copy of every bead record of a design, part after part, taken when the picture import opens so that
// Cancel can put the beads back.

#include "design/BeadCell.h"

#include <vector>

class CPattern;

class CBeadRecordsSnapshot {
public:
    explicit CBeadRecordsSnapshot(CPattern* design);

    // Writes the copies back in the same order. The dialog is modeless and other tools may change the design
    // meanwhile: when the design no longer has as many parts, or a part as many records, nothing is written and
    // the answer is false.
    bool Restore();

private:
    CPattern* m_design; // not owned
    std::vector<CBeadCells> m_parts;
};
