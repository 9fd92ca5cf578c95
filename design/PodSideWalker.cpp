/*
 * Lists the beads where one side of a pod meets the next, as rows of bead number and corner flag.
 * Walk puts the side's end cell and the first loop in one row, then adds taller, narrower loops
 * whose x > 0 half lies on the given side and x < 0 half on the next, and finishes with the next
 * side's middle column. The reversed walk negates y throughout.
 */
#include "design/PodSideWalker.h"

#include "design/Pattern.h"

CPodSideWalker::CPodSideWalker(const CPattern& pod) : m_map(pod.m_podCellMap), m_size(pod.m_ringCount) {}

bool CPodSideWalker::Add(int x, int y, int side, int corner, Row& row) const {
    int bead = -1;
    if (!m_map.FindCellIndex(CPoint(x, y), side, bead))
        return false;
    row.push_back({bead, corner});
    return true;
}

bool CPodSideWalker::AddLoop(int x, int y, int s, int t, Row& row) const {
    return AddSignedLoop(x, y, 1, s, t, row);
}

bool CPodSideWalker::AddLoopReversed(int x, int y, int s, int t, Row& row) const {
    return AddSignedLoop(x, y, -1, s, t, row);
}

// The loop of (x, y), y > 0, with every y multiplied by the sign.
bool CPodSideWalker::AddSignedLoop(int x, int y, int sign, int s, int t, Row& row) const {
    // For x = 1, y = 2 and sign 1 the beads come as (1, 2), (-1, 2), (-1, 0), (-1, -2), (1, -2),
    // (1, 0), the four with |y| = 2 flagged. With y = 1 nothing lies between the corners.
    if (!Add(x, sign * y, s, 1, row) || !Add(-x, sign * y, t, 1, row))
        return false;
    for (int v = y - 2; v >= -y + 2; v -= 2) {
        if (!Add(-x, sign * v, t, 0, row))
            return false;
    }
    if (!Add(-x, -sign * y, t, 1, row) || !Add(x, -sign * y, s, 1, row))
        return false;
    for (int v = -y + 2; v <= y - 2; v += 2) {
        if (!Add(x, sign * v, s, 0, row))
            return false;
    }
    return true;
}

bool CPodSideWalker::Walk(int side, bool reversed, std::vector<Row>& rows) const {
    rows.clear();
    const int sides = m_map.GetSideCount();
    if (!m_map.HasCells() || m_size < 2 || side < 0 || side >= sides)
        return false;
    const int s = side;
    const int t = s + 1 == sides ? 0 : s + 1;
    const int n = m_size;
    auto loop = [&](int x, int y, Row& row) {
        return reversed ? AddLoopReversed(x, y, s, t, row) : AddLoop(x, y, s, t, row);
    };

    Row first;
    const bool ok = Add(n - 1, 0, s, 1, first) && loop(n - 2, 1, first);
    // The row is stored before the result is tested, so after a failure the rows hold what was
    // reached, the last one cut short.
    rows.push_back(std::move(first));
    if (!ok)
        return false;
    for (int i = 1; i <= n - 3; ++i) {
        Row row;
        // x + y stays at n - 1, the outer edge of the lattice, and the last loop has x = 1, y = n
        // - 2.
        const bool walked = loop(n - i - 2, i + 1, row);
        rows.push_back(std::move(row));
        if (!walked)
            return false;
    }
    // The middle column of the next side, its two ends flagged.
    Row last;
    const int count = n - 2;
    for (int k = 0; k < count; ++k) {
        // For n = 5 this gives y = 2, 0, -2, or -2, 0, 2 when reversed; the step of 2 keeps to
        // points that hold cells.
        const int y = reversed ? -(n - 3) + 2 * k : (n - 3) - 2 * k;
        if (!Add(0, y, t, k == 0 || k == count - 1 ? 1 : 0, last)) {
            rows.push_back(std::move(last));
            return false;
        }
    }
    rows.push_back(std::move(last));
    return true;
}

bool CPodSideWalker::WalkSide(int side, std::vector<Row>& rows) const {
    return Walk(side, false, rows);
}

bool CPodSideWalker::WalkSideReversed(int side, std::vector<Row>& rows) const {
    return Walk(side, true, rows);
}
