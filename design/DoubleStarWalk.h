#pragma once
// The walk over ray 0 of one side of a double star, shared by the builder (which places beads) and the cell map
// (which only numbers them). `placer.Place(x, y, type, sideCode)` returns the index of the first bead it appends:
// type 0 an upper and a lower bead, 1 only the upper, 2 only the lower one.

#include "design/DoubleStarCellMap.h"

#include <vector>

template <class Placer>
void WalkDoubleStarRay(const CDoubleStarGeometry& g, int side, Placer& placer,
                       std::vector<CDoubleStarCellLocation>& list, CDoubleStarCellLocation* tip) {
    const int rings = g.ringCount;
    const double w = g.step, h = g.rowHeight;
    const BYTE sideCode = side == 0 ? 1 : 2;
    auto both = [&](double x, double y, int position, int row) {
        const int first = placer.Place(x, y, 0, sideCode);
        list.emplace_back(0, position, row, first, side, BYTE(0));
        list.emplace_back(0, position, row, first + 1, side, BYTE(1));
    };
    // The growing half: row k - R + 1 holds k + 1 cells; the inner point has only its upper bead.
    for (int k = 0; k < rings; ++k) {
        const int row = k - rings + 1;
        const double y = g.originY + (k + 1) * h;
        for (int i = 0; i <= k; ++i) {
            const double x = g.originX - k * w / 2 + i * w;
            if (k == 0)
                list.emplace_back(0, -k + 2 * i, row, placer.Place(x, y, 1, sideCode), side, BYTE(0));
            else
                both(x, y, -k + 2 * i, row);
        }
    }
    // The shrinking half: row d holds R - d cells; the last one is the tip, only on the front, its lower bead
    // shared by both sides.
    for (int d = 1; d < rings; ++d) {
        const double y = g.originY + (rings + d) * h;
        for (int i = 0; i < rings - d; ++i) {
            const double x = g.originX - (rings - d - 1) * w / 2 + i * w;
            const int position = d + 1 - rings + 2 * i;
            if (d < rings - 1) {
                both(x, y, position, d);
            } else if (side == 0) {
                list.emplace_back(0, position, d, placer.Place(x, y, 2, 3), side, BYTE(0));
                if (tip)
                    *tip = list.back();
            }
        }
    }
}
