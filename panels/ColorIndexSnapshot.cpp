// Colour-index snapshots of a design.

#include "panels/ColorIndexSnapshot.h"

#include "design/Pattern.h"

// A negative onlyPart takes all parts. The part count and the modified flag are recorded whatever
// part is chosen, so RestoreTo can still refuse a design that gained or lost a part.
CColorIndexSnapshot::CColorIndexSnapshot(const CPattern& design, int onlyPart)
    : m_partCount(design.GetPartCount()), m_modified(design.IsModified()) {
    for (int p = 0; p < design.GetPartCount(); ++p) {
        if (onlyPart >= 0 && p != onlyPart)
            continue;
        const CDesignPart& part = design.GetPart(p);
        PartIndices taken{p, part.GetBeadCount(), {}};
        taken.indices.reserve(part.m_beads.size());
        for (const CBeadCell& bead : part.m_beads)
            for (const CBeadSubCell& sub : bead.m_subCells)
                taken.indices.push_back(sub.m_colorIndex);
        m_parts.push_back(std::move(taken));
    }
}

bool CColorIndexSnapshot::RestoreTo(CPattern& design) const {
    if (design.GetPartCount() != m_partCount)
        return false;
    // The first pass only checks. A mismatch in a later part must be found before an earlier part
    // has been written.
    for (const PartIndices& taken : m_parts) {
        const CDesignPart& part = design.GetPart(taken.part);
        if (part.GetBeadCount() != taken.beads)
            return false;
        size_t subCells = 0;
        for (const CBeadCell& bead : part.m_beads)
            subCells += static_cast<size_t>(bead.m_subCells.size());
        // With equal totals, the running index of the write pass cannot leave the stored list.
        if (subCells != taken.indices.size())
            return false;
    }
    // Beads and sub-cells are walked in the constructor's order, which is what matches the flat
    // list to its cells.
    for (const PartIndices& taken : m_parts) {
        size_t i = 0;
        for (CBeadCell& bead : design.GetPart(taken.part).m_beads)
            for (CBeadSubCell& sub : bead.m_subCells)
                sub.m_colorIndex = taken.indices[i++];
    }
    design.SetModified(m_modified);
    return true;
}
