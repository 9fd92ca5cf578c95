#pragma once
// What Cancel needs to put back the beads of a design as they were when the picture import opened, part after
// part: each bead's sub-cells and flags, which the import, the location dialog's turn and the painting tools
// change. A bead's place and angle stay as the design has them: a copy of whole records of a design of millions
// of beads is hundreds of megabytes of fresh memory, whose first touch was most of the wait for the dialog.

#include "design/BeadCell.h"

#include <cstdint>
#include <vector>

class CPattern;

class CBeadRecordsSnapshot {
public:
    explicit CBeadRecordsSnapshot(CPattern* design);

    // Writes the sub-cells and flags back in the same order. The dialog is modeless and other tools may change
    // the design meanwhile: when the design no longer has as many parts, or a part as many records, nothing is
    // written and the answer is false.
    bool Restore();

private:
    // A bead's fields beside its place and angle; its sub-cells follow in the part's list of them.
    struct Flags {
        int32_t value;
        uint16_t subCells;
        BYTE alternation;
        BYTE side;
    };
    struct Part {
        std::vector<Flags, platform::LargeBlockAllocator<Flags>> beads;
        std::vector<CBeadSubCell, platform::LargeBlockAllocator<CBeadSubCell>> subCells;
    };

    CPattern* m_design; // not owned
    std::vector<Part> m_parts;
};
