#pragma once
// The beads a star's map hides, as the renderers and the visible-side switch ask for them: bead by bead.

#include <vector>

namespace design_test {

// Bead indices 0 .. beadCount - 1 that `map` hides, ascending.
template <class Map> std::vector<int> HiddenBeads(const Map& map, int beadCount) {
    std::vector<int> hidden;
    for (int bead = 0; bead < beadCount; ++bead) {
        if (map.IsHidden(bead))
            hidden.push_back(bead);
    }
    return hidden;
}

} // namespace design_test
