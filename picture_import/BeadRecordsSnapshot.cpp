/*
 * Copies the changeable fields and sub-cells of a design's beads into flat lists, one pair per
 * part, and writes them back on request. The constructor and Restore walk parts and beads in the
 * same order, so a bead's sub-cells are found by running position alone, with only their count
 * kept per bead. Restore leaves the copy as it is, so it can be called more than once.
 */
#include "picture_import/BeadRecordsSnapshot.h"

#include "design/Pattern.h"

#include <algorithm>

static_assert(sizeof(CBeadCell) == 48 && sizeof(CBeadSubCell) == 12,
              "a bead record with another field needs its place in the import's Cancel snapshot");

CBeadRecordsSnapshot::CBeadRecordsSnapshot(CPattern* design) : m_design(design) {
    if (m_design == nullptr)
        return;
    m_parts.reserve(m_design->m_parts.size());
    for (const CDesignPart& designPart : m_design->m_parts) {
        const CBeadCells& beads = designPart.m_beads;
        Part& part = m_parts.emplace_back();
        part.beads.reserve(beads.size());
        part.subCells.reserve(beads.size()); // one a bead as a rule; more grow the list
        for (const CBeadCell& bead : beads) {
            part.beads.push_back(
                Flags{bead.m_value, static_cast<uint16_t>(bead.m_subCells.size()), bead.m_alternation, bead.m_side});
            part.subCells.insert(part.subCells.end(), bead.m_subCells.begin(), bead.m_subCells.end());
        }
    }
}

bool CBeadRecordsSnapshot::Restore() {
    if (m_design == nullptr || m_design->m_parts.size() != m_parts.size())
        return false;
    // The counts of every part are compared before the first write, so a mismatch in a late part
    // can't leave the design half restored.
    for (size_t p = 0; p < m_parts.size(); ++p) {
        if (m_design->m_parts[p].m_beads.size() != m_parts[p].beads.size())
            return false;
    }
    for (size_t p = 0; p < m_parts.size(); ++p) {
        const Part& part = m_parts[p];
        const CBeadSubCell* subCells = part.subCells.data();
        CBeadCells& beads = m_design->m_parts[p].m_beads;
        for (size_t b = 0; b < beads.size(); ++b) {
            CBeadCell& bead = beads[b];
            const Flags& flags = part.beads[b];
            bead.m_value = flags.value;
            bead.m_alternation = flags.alternation;
            bead.m_side = flags.side;
            // A bead whose sub-cell count changed is rebuilt; otherwise the elements are
            // overwritten in place.
            if (bead.m_subCells.size() != flags.subCells) {
                bead.m_subCells.clear();
                for (int i = 0; i < flags.subCells; ++i)
                    bead.m_subCells.push_back(subCells[i]);
            } else {
                std::copy(subCells, subCells + flags.subCells, bead.m_subCells.begin());
            }
            // Steps to the next bead's run: counts of 1, 3 and 1 put the runs at 0, 1 and 4.
            subCells += flags.subCells;
        }
    }
    return true;
}
