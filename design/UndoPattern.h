#pragma once
// The undo history of a design: each step holds, for every bead record one edit changed, the record before and
// after the edit, addressed by (part index, bead index). Undo writes the before records back, Redo the after
// records, or hides or shows the beads again.

#include "design/BeadCell.h"
#include "design/BeadHit.h"

#include <vector>

class CPattern;

class CUndoEntry {
public:
    CUndoEntry() = default;
    // Both records become the design's record at that place (default records when there is none).
    CUndoEntry(const CPattern& design, int beadIndex, int partIndex);
    CUndoEntry(const CPattern& design, const CIntPair& pair) : CUndoEntry(design, pair.m_second, pair.m_first) {}

    int32_t m_part = 0;
    int32_t m_bead = 0;
    CBeadCell m_before;
    CBeadCell m_after;
};

// A step's records: one per bead an edit touched, up to a whole design's.
using CUndoEntries = std::vector<CUndoEntry, platform::LargeBlockAllocator<CUndoEntry>>;

// Step kinds.
constexpr int UNDO_RECORDS = 0;      // bead records changed
constexpr int UNDO_BEADS_HIDDEN = 1; // beads removed in the bead view
constexpr int UNDO_BEADS_SHOWN = 2;  // beads restored in the bead view

class CUndoStep {
public:
    explicit CUndoStep(int kind = UNDO_RECORDS) : m_kind(kind) {}

    int32_t m_kind;
    CUndoEntries m_entries; // in the order the owner appended them
};

class CUndoPattern {
public:
    CUndoPattern() = default;
    explicit CUndoPattern(CPattern* design) : m_design(design) {}
    virtual ~CUndoPattern() = default;

    // The design Undo and Redo write into; the steps stay.
    void SetPattern(CPattern* design) { m_design = design; }
    void Reset();
    // Drops the redo tail and appends the step, which becomes the current one. The step is moved in.
    void AddStep(CUndoStep step);

    bool CanUndo() const { return m_position >= 0; }
    bool CanRedo() const { return m_position < static_cast<int>(m_steps.size()) - 1; }
    int GetPosition() const { return m_position; }

    // The cells and kind of the step Undo (or Redo) would apply; false, adding nothing, when there is none.
    bool UndoSortedStep(std::vector<CIntPair>& cells, int& kind) const;
    bool RedoSortedStep(std::vector<CIntPair>& cells, int& kind) const;

    // Apply a step as a whole or not at all. True when no written record changed the sub-cell layout, shown
    // flags or effects of its bead (repainting the listed cells is enough); false when the whole design must be
    // redrawn, when an entry addresses no record, and when nothing could be applied.
    bool Undo();
    // Appends the cells of a kind-0 step to the list when one is given.
    bool Redo(std::vector<CIntPair>* cells = nullptr);

private:
    // Writes the chosen record of every entry into the design, all or nothing.
    // False, changing nothing, when memory runs out; sameLook as the results of Undo and Redo.
    bool WriteRecords(const CUndoStep& step, bool after, std::vector<CIntPair>* cells, bool& sameLook);

    CPattern* m_design = nullptr; // not owned
    std::vector<CUndoStep> m_steps;
    int m_position = -1;
};
