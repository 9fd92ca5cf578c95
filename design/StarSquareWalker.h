#pragma once
// One ray of a star laid onto the twisted square it is woven from: the square's four sides are filled from the
// ray, its neighbour and their mirror rays, and star and square beads are translated both ways.

#include "design/Pattern.h"

#include <map>
#include <vector>

class CStarSquareWalker {
public:
    explicit CStarSquareWalker(const CPattern& star);

    // The square of ray a with the ray's colours; false unless ready, for a ray the star lacks, or when a row of
    // the star or the square cannot be walked.
    bool BuildSquare(int ray, CPattern& square);
    // Bead of the square for a bead of the star and back, from the last BuildSquare; -1 when not mapped.
    int StarToSquare(int starBead) const;
    int SquareToStar(int squareBead) const;
    // The ray that mirrors ray i about ray 0; -1 outside the star.
    int MirrorRay(int i) const;

private:
    struct Source {
        int ray = 0;
        int upper = 1;
        int mode = 0; // the star cell map's lookup side
        int ascending = 0;
    };
    bool CollectStarRow(const Source& source, int r, std::vector<int>& beads) const;
    bool FillSquareSide(int side, const Source& source, bool hideOuterRow, const CPattern& square, CDesignPart& target);

    const CPattern& m_star;
    int m_half = 0; // H
    int m_rays = 0;
    CPattern m_square;
    int m_squareRings = 0; // Q
    bool m_ready = false;
    std::map<int, int> m_starToSquare;
    std::map<int, int> m_squareToStar;
};
