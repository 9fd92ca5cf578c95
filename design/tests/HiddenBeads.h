#pragma once
// What a star's map says bead by bead, as the renderers and the visible-side switch ask it: the beads it hides, and
// where each bead stands seen from a face.

#include <type_traits>
#include <utility>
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

// Each bead 0 .. beadCount - 1 that `map` places seen from `side` (0 front, 1 back), with its location there, by
// bead index.
template <class Map,
          class Location = typename std::remove_cvref_t<decltype(std::declval<Map>().GetFrontList())>::value_type>
std::vector<Location> PlacedBeads(const Map& map, int side, int beadCount) {
    std::vector<Location> placed;
    for (int bead = 0; bead < beadCount; ++bead) {
        Location location;
        if (map.FindLocation(side, bead, location))
            placed.push_back(location);
    }
    return placed;
}

} // namespace design_test
