#pragma once
// What the star and double-star cell maps share: the table of hidden beads and the choice of beads by ray.

#include "platform/WinTypes.h"

#include <vector>

// Marks the beads of the hidden list in a table of `count` entries; indices outside the table are passed over.
inline void MarkHiddenBeads(const std::vector<int>& hidden, size_t count, std::vector<bool>& table) {
    table.assign(count, false);
    for (int bead : hidden) {
        if (bead >= 0 && static_cast<size_t>(bead) < table.size())
            table[bead] = true;
    }
}

inline bool IsMarkedBead(const std::vector<bool>& table, int bead) {
    return bead >= 0 && static_cast<size_t>(bead) < table.size() && table[bead];
}

// A bead of ray `ray` and row `row` among the rays chosen by two flag lists: both flags take the whole ray, the
// first alone the rows from 0 outwards, the second alone the rows below 0.
inline bool IsInChosenRays(int ray, int row, const std::vector<BYTE>& first, const std::vector<BYTE>& second) {
    if (ray < 0)
        return false;
    const size_t r = static_cast<size_t>(ray);
    const bool f1 = r < first.size() && first[r] != 0;
    const bool f2 = r < second.size() && second[r] != 0;
    if (f1 && f2)
        return true;
    if (f1)
        return row >= 0;
    if (f2)
        return row < 0;
    return false;
}
