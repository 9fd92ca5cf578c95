/*
 * Keeps a linear list of edit steps and moves a design back and forth along it. m_position is the
 * index of the last applied step, so Undo works on that step and Redo on the one after it. Both
 * look records up by part and bead and move the position once the design has taken the step.
 * Record contents go through WriteRecords, which first does what may run out of memory and then
 * overwrites; redoing a hide or show step goes through the design's SetBeadsShown instead.
 */
#include "design/UndoPattern.h"

#include "design/Pattern.h"

#include <new>

namespace {

// The record at (part, bead), or null when the design has none there.
template <class Pattern>
auto FindRecord(Pattern& design, int part, int bead) -> decltype(&design.GetPart(0).GetBead(0)) {
    // The part index is checked before GetPart runs, since the bead count can be asked only of an
    // existing part.
    if (part < 0 || part >= design.GetPartCount())
        return nullptr;
    auto& designPart = design.GetPart(part);
    if (bead < 0 || bead >= designPart.GetBeadCount())
        return nullptr;
    return &designPart.GetBead(bead);
}

bool AddressesRecords(const CPattern& design, const CUndoStep& step) {
    for (const CUndoEntry& entry : step.m_entries) {
        if (!FindRecord(design, entry.m_part, entry.m_bead))
            return false;
    }
    return true;
}

void CollectCells(const CUndoStep& step, std::vector<CIntPair>& cells) {
    cells.reserve(cells.size() + step.m_entries.size());
    for (const CUndoEntry& entry : step.m_entries)
        cells.emplace_back(entry.m_part, entry.m_bead);
}

} // namespace

// The parameters come as bead, then part, the reverse of the fields and of CIntPair. Both are
// plain ints, so swapped arguments still compile. When the place holds no record the entry keeps
// its indices, and WriteRecords later skips it.
CUndoEntry::CUndoEntry(const CPattern& design, int beadIndex, int partIndex) : m_part(partIndex), m_bead(beadIndex) {
    const CBeadCell* record = FindRecord(design, partIndex, beadIndex);
    if (record) {
        m_before = *record;
        m_after = *record;
    }
}

void CUndoPattern::Reset() {
    m_steps.clear();
    m_position = -1;
}

void CUndoPattern::AddStep(CUndoStep step) {
    // Steps after the current one are dropped because they were made on a state the new step
    // replaces. With five steps and position 2, steps 3 and 4 go and the new step becomes number
    // 3.
    m_steps.erase(m_steps.begin() + (m_position + 1), m_steps.end());
    m_steps.push_back(std::move(step));
    m_position = static_cast<int>(m_steps.size()) - 1;
}

bool CUndoPattern::UndoSortedStep(std::vector<CIntPair>& cells, int& kind) const {
    if (!CanUndo())
        return false;
    const CUndoStep& step = m_steps[m_position];
    // The cells are added behind what the list already holds, in the order of the step's entries;
    // no sorting takes place here.
    CollectCells(step, cells);
    kind = step.m_kind;
    return true;
}

bool CUndoPattern::RedoSortedStep(std::vector<CIntPair>& cells, int& kind) const {
    if (!CanRedo())
        return false;
    const CUndoStep& step = m_steps[m_position + 1];
    CollectCells(step, cells);
    kind = step.m_kind;
    return true;
}

bool CUndoPattern::WriteRecords(const CUndoStep& step, bool after, std::vector<CIntPair>* cells, bool& sameLook) {
    // Everything that allocates happens before the design changes, so a failure leaves it as it was. A record
    // goes over its target without allocating unless it brings more sub-cells than the target has room for;
    // only such records are copied aside first, so a step over a whole design needs no second copy of it.
    CBeadCells aside;
    std::vector<size_t> asideAt;
    sameLook = true;
    try {
        if (cells)
            cells->reserve(cells->size() + step.m_entries.size());
        for (size_t i = 0; i < step.m_entries.size(); ++i) {
            const CUndoEntry& entry = step.m_entries[i];
            // First pass: the design is only read, so the look is compared with the records as
            // they stand before the step.
            const CBeadCell* target = FindRecord(*m_design, entry.m_part, entry.m_bead);
            if (!target) {
                sameLook = false;
                continue;
            }
            const CBeadCell& source = after ? entry.m_after : entry.m_before;
            if (sameLook && !target->IsSameLook(source))
                sameLook = false;
            if (!target->m_subCells.CanTakeWithoutAllocating(source.m_subCells)) {
                aside.push_back(source);
                // The indices go in ascending, which lets the second pass match them with a single
                // cursor instead of a search.
                asideAt.push_back(i);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t next = 0;
    for (size_t i = 0; i < step.m_entries.size(); ++i) {
        const CUndoEntry& entry = step.m_entries[i];
        CBeadCell* target = FindRecord(*m_design, entry.m_part, entry.m_bead);
        if (!target)
            continue;
        // With asideAt holding 2 and 5, entries 0 and 1 are copied from the step, entry 2 takes
        // aside[0], and the cursor then waits for entry 5. The prepared copy is moved, so its
        // sub-cells need no allocation here.
        if (next < asideAt.size() && asideAt[next] == i)
            *target = std::move(aside[next++]);
        else
            *target = after ? entry.m_after : entry.m_before;
    }
    if (cells)
        CollectCells(step, *cells); // room reserved above
    return true;
}

bool CUndoPattern::Undo() {
    if (!m_design || !CanUndo())
        return false;
    const CUndoStep& step = m_steps[m_position];
    bool sameLook = true;
    // All three known kinds are undone by writing the before records. A step of another kind
    // writes nothing, yet the position still moves back. When memory runs out the position stays,
    // so the same step can be undone later.
    if (step.m_kind >= UNDO_RECORDS && step.m_kind <= UNDO_BEADS_SHOWN && !WriteRecords(step, false, nullptr, sameLook))
        return false;
    --m_position;
    m_design->SetModified(true);
    return sameLook;
}

bool CUndoPattern::Redo(std::vector<CIntPair>* cells) {
    if (!m_design || !CanRedo())
        return false;
    const CUndoStep& step = m_steps[m_position + 1];
    // These kinds are redone from the cells alone: the after records are not read, and the
    // caller's cells list is left as it was.
    if (step.m_kind == UNDO_BEADS_HIDDEN || step.m_kind == UNDO_BEADS_SHOWN) {
        try {
            std::vector<CIntPair> beads;
            CollectCells(step, beads);
            m_design->SetBeadsShown(beads, step.m_kind == UNDO_BEADS_HIDDEN);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // The view's repaint of the cells marks the design modified.
        ++m_position;
        // The step has been applied by now, so false here means that some entry addresses no
        // record. A caller can tell this from a failure by the position, which has moved.
        return AddressesRecords(*m_design, step);
    }
    bool sameLook = true;
    if (step.m_kind == UNDO_RECORDS && !WriteRecords(step, true, cells, sameLook))
        return false;
    ++m_position;
    m_design->SetModified(true);
    return sameLook;
}
