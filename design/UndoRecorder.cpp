/*
 * Collects the before records of touched beads and turns them into one undo step. TouchFrom feeds
 * Keep with the records of the earlier copy, and Keep stores the first record per place, using a
 * bit table to recognise repeats. Commit then compares those records with the design as it is at
 * that moment, drops the unchanged ones and hands the rest to the history. The recorder holds a
 * reference to the design, which must outlive it.
 */
#include "design/UndoRecorder.h"

#include "design/Pattern.h"

#include <algorithm>
#include <new>

namespace {

const CBeadCell* FindRecord(const CPattern& design, int part, int bead) {
    if (part < 0 || part >= design.GetPartCount())
        return nullptr;
    const CDesignPart& designPart = design.GetPart(part);
    if (bead < 0 || bead >= designPart.GetBeadCount())
        return nullptr;
    return &designPart.GetBead(bead);
}

} // namespace

void CUndoRecorder::Keep(int part, int bead, const CBeadCell& record) {
    if (m_touched.size() <= static_cast<size_t>(part))
        m_touched.resize(static_cast<size_t>(part) + 1);
    std::vector<bool>& touched = m_touched[part];
    // Sized for the whole part at the first touch, so later beads of the part find their bit
    // without another resize.
    if (touched.size() <= static_cast<size_t>(bead))
        touched.resize(std::max<size_t>(m_design.GetPart(part).m_beads.size(), static_cast<size_t>(bead) + 1));
    if (touched[bead])
        return;
    CUndoEntry entry;
    entry.m_part = part;
    entry.m_bead = bead;
    entry.m_before = record;
    m_entries.push_back(std::move(entry));
    // Marked only after the entry is in the list: if the append throws, the place still counts as
    // untouched.
    touched[bead] = true;
}

bool CUndoRecorder::TouchFrom(const CPattern& before) {
    // Places that exist on one side only are left out, as they have no pair of records to compare.
    const int parts = std::min(before.GetPartCount(), m_design.GetPartCount());
    try {
        size_t places = m_entries.size();
        for (int p = 0; p < parts; ++p)
            places += std::min(before.GetPart(p).GetBeadCount(), m_design.GetPart(p).GetBeadCount());
        // An upper bound, as Keep skips repeats: with 10 entries already held and parts sharing
        // 200 and 50 beads, room is made for 260.
        m_entries.reserve(places);
        for (int p = 0; p < parts; ++p) {
            const CBeadCells& records = before.GetPart(p).m_beads;
            const int beads = std::min(static_cast<int>(records.size()), m_design.GetPart(p).GetBeadCount());
            for (int b = 0; b < beads; ++b)
                Keep(p, b, records[b]);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CUndoRecorder::Commit(CUndoPattern& history) {
    CUndoStep step(m_kind);
    // Both containers are emptied before anything is compared, so the recorder starts afresh
    // whatever Commit returns.
    step.m_entries.swap(m_entries);
    m_touched.clear();
    // The changed entries move up in place: a step over a whole design needs no second list.
    CUndoEntries& entries = step.m_entries;
    size_t kept = 0;
    try {
        for (CUndoEntry& entry : entries) {
            const CBeadCell* now = FindRecord(m_design, entry.m_part, entry.m_bead);
            // A bead that no longer exists is dropped like an unchanged one.
            if (!now || now->IsSameRecord(entry.m_before))
                continue;
            entry.m_after = *now;
            // Until the first entry is dropped, source and target are the same object, and a
            // self-move could lose its contents. For A, B, C with B unchanged, A stays, C moves to
            // index 1 and kept ends at 2.
            if (&entries[kept] != &entry)
                entries[kept] = std::move(entry);
            ++kept;
        }
        if (kept == 0)
            return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
        // The history keeps the step for the design's life: no room for the beads that did not change.
        if (kept < entries.capacity() / 2)
            entries.shrink_to_fit();
        history.AddStep(std::move(step));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
