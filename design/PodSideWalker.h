#pragma once
// The rows of one side of a 3D brick pod in the order they are worked: the apex with the first loop, then loops
// growing round the side's middle column, then the middle column of the next side. Each walked bead carries a
// flag marking the corners of its loop.

#include <vector>

class CPattern;
class CPodCellMap;

class CPodSideWalker {
public:
    // (bead index in part 0, corner flag)
    struct Item {
        int bead = -1;
        int corner = 0;
        bool operator==(const Item&) const = default;
    };
    using Row = std::vector<Item>;

    explicit CPodSideWalker(const CPattern& pod);

    int GetRowCount() const { return m_size - 1; }
    // Rows of side s, n - 1 of them; false (rows as far as walked) for a side the pod lacks or a position its
    // cell map does not hold.
    bool WalkSide(int side, std::vector<Row>& rows) const;
    // The same walk with every row starting at the lower corners.
    bool WalkSideReversed(int side, std::vector<Row>& rows) const;

private:
    bool Walk(int side, bool reversed, std::vector<Row>& rows) const;
    bool Add(int x, int y, int side, int corner, Row& row) const;
    bool AddLoop(int x, int y, int s, int t, Row& row) const;
    bool AddLoopReversed(int x, int y, int s, int t, Row& row) const;
    bool AddSignedLoop(int x, int y, int sign, int s, int t, Row& row) const;

    const CPodCellMap& m_map;
    int m_size = 0;
};
