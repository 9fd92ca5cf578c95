#pragma once
// One undo step recorded around an edit: the editor compares the design with the copy taken before the edit, then
// commits once. The step holds every bead whose record changed, once, with the copy's record as before and its
// record at the commit as after; an edit that changed nothing (or changed everything back) adds no step.

#include "design/UndoPattern.h"

#include <vector>

class CUndoRecorder {
public:
    // Records beads of the design for a step of the kind.
    explicit CUndoRecorder(const CPattern& design, int kind = UNDO_RECORDS) : m_design(design), m_kind(kind) {}
    CUndoRecorder(const CUndoRecorder&) = delete;
    CUndoRecorder& operator=(const CUndoRecorder&) = delete;

    // For an edit already made on the design: every bead at a place that the copy taken before the edit also
    // holds is touched with the copy's record, part by part and bead by bead. False when memory runs out.
    bool TouchFrom(const CPattern& before);

    // Adds the step to the history, the touched beads in the order of their first touch, and starts afresh. False,
    // adding nothing, when no touched bead changed or memory runs out.
    bool Commit(CUndoPattern& history);

private:
    // Appends an entry with the record unless the place was touched before; the place is one the design holds.
    void Keep(int part, int bead, const CBeadCell& record);

    const CPattern& m_design;
    int m_kind;
    CUndoEntries m_entries;                   // before records only, in the order of the first touches
    std::vector<std::vector<bool>> m_touched; // per part and bead, made at the part's first touch
};
