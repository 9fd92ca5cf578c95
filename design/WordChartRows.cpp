/*
 * Produces the bead rows that a word chart lists. CRingRows walks the rings of a polygon from a
 * seam in either direction; BuildRingWordChart keeps the indices of the shown beads as rows, the
 * form that CWordChartRows reads back with colours. CStarRayRing does the same job for a double
 * star, joining walks along neighbouring rays on both sides into one path per ring. Results are
 * appended to the caller's lists, so a list that is reused must be cleared first.
 */
#include "design/WordChartRows.h"

#include "design/Pattern.h"

namespace {

bool IsFirstSubCellShown(const CBeadCells& beads, int i) {
    return i >= 0 && static_cast<size_t>(i) < beads.size() && !beads[i].m_subCells.empty() &&
           beads[i].m_subCells[0].m_shown;
}

} // namespace

// The design is dereferenced here and its pointer kept, so it must not be null and must outlive
// this object.
CRingRows::CRingRows(const CPattern* design)
    : CRingLayout(design->m_kind, design->m_ringCount), m_rowDesign(design),
      m_direction(design->m_pdfData.counterClockwise == 0 ? 0 : 1) {}

bool CRingRows::GetRingRow(int ring, std::vector<int>& colors, std::vector<int>& indices) const {
    if (!IsValid() || ring < 0 || ring >= GetRingCount() || !m_rowDesign->HasParts())
        return false;
    const CBeadCells& beads = m_rowDesign->GetPart(0).m_beads;
    const int s = GetRingStart(ring), e = s + (ring + 1) * GetSectorCount();
    // The ring covers s to e - 1, and m marks the seam inside it. Ring 1 with 3 sectors has six
    // beads and m = s + 4. Backward the walk gives s+4 down to s, then s+5; forward it gives s+3,
    // s+4, s+5, then s, s+1, s+2. Either way each bead comes once.
    const int m = s + (ring + 1) * (GetSectorCount() / 2 + 1);
    auto visit = [&](int i) {
        // Hidden beads keep their slot as -1, so positions in the row stay usable for
        // GetRingSectorColors.
        const bool shown = IsFirstSubCellShown(beads, i);
        colors.push_back(shown ? beads[i].m_subCells[0].m_colorIndex : -1);
        indices.push_back(shown ? i : -1);
    };
    if (m_direction == 1) {
        for (int i = m; i >= s; --i)
            visit(i);
        for (int i = e - 1; i > m; --i)
            visit(i);
    } else {
        for (int i = m - 1; i < e; ++i)
            visit(i);
        for (int i = s; i <= m - 2; ++i)
            visit(i);
    }
    return true;
}

bool CRingRows::GetRingRowColors(int ring, std::vector<int>& colors) const {
    std::vector<int> indices;
    return GetRingRow(ring, colors, indices);
}

bool CRingRows::GetRingSectorColors(int ring, int sector, std::vector<int>& colors) const {
    if (ring < 0 || ring >= GetRingCount() || sector < 0 || sector >= GetSectorCount())
        return false;
    std::vector<int> row;
    if (!GetRingRowColors(ring, row))
        return false;
    // Sectors are counted along the walked row from the seam, not by bead index. For ring 1 and
    // sector 2 the row positions are 4 and 5, which on a forward walk with 3 sectors are beads s+1
    // and s+2.
    const size_t first = static_cast<size_t>(sector) * (ring + 1);
    for (size_t i = first; i < first + ring + 1 && i < row.size(); ++i)
        colors.push_back(row[i]);
    return true;
}

bool CPattern::BuildRingWordChart(std::vector<std::vector<int>>& rows, BYTE direction) const {
    if (m_kind != KIND_PEYOTE_TRIANGLE && m_kind != KIND_TWISTED_SQUARE)
        return false;
    CRingRows ringRows(this);
    // The direction passed in replaces the one the constructor took from the PDF settings.
    ringRows.SetDirection(direction);
    for (int ring = 0; ring < ringRows.GetRingCount(); ++ring) {
        std::vector<int> colors, indices, row;
        ringRows.GetRingRow(ring, colors, indices);
        for (int index : indices) {
            if (index >= 0)
                row.push_back(index);
        }
        // A ring without shown beads still adds an empty row, which keeps row numbers equal to
        // ring numbers.
        rows.push_back(std::move(row));
    }
    return true;
}

bool CWordChartRows::GetRow(int row, std::vector<int>& colors, std::vector<int>& indices) const {
    if (row < 0 || row >= GetRowCount())
        return false;
    const CBeadCells* beads = m_design && m_design->HasParts() ? &m_design->GetPart(0).m_beads : nullptr;
    for (int index : (*m_rows)[row]) {
        const bool present =
            beads && index >= 0 && static_cast<size_t>(index) < beads->size() && !(*beads)[index].m_subCells.empty();
        colors.push_back(present ? (*beads)[index].m_subCells[0].m_colorIndex : -1);
        // The index is passed on even when the colour is -1, unlike in GetRingRow. The shown flag
        // is not consulted here.
        indices.push_back(index);
    }
    return true;
}

// The map is held by reference and must outlive this object; the ring count is read once.
CStarRayRing::CStarRayRing(const CDoubleStarCellMap& map) : m_map(map), m_rings(map.GetRingCount()) {}

int CStarRayRing::GetRayLength() const {
    return m_map.GetRayCount();
}

void CStarRayRing::WalkRay(Walk& walk, std::vector<int>& beads) const {
    // The order in which the two halves of a cell are tried follows the direction, so the path
    // enters a cell from the side it comes from.
    const int halves[2][2] = {{0, 1}, {1, 0}};
    for (int step = 0; step < walk.steps; ++step) {
        bool found = false;
        for (int half : halves[walk.direction]) {
            int index = -1;
            if (m_map.FindCell(CDoubleStarCellLocation(walk.ray, walk.position, walk.row, -1, walk.side, half),
                               index)) {
                beads.push_back(index);
                found = true;
            }
        }
        // The row moves by 2 per found cell but not after the last step. A walk of k + 1 found
        // cells from row k therefore ends at -k, exactly where the next walk starts.
        if (found && step + 1 < walk.steps)
            walk.row += walk.direction == 0 ? -2 : 2;
    }
}

bool CStarRayRing::GetCell(int ring, int ray, std::vector<int>& beads) const {
    const int rays = GetRayLength();
    if (ray < 0 || ray >= rays || ring < 0 || ring >= m_rings)
        return false;
    const int n = m_rings;
    std::vector<int> path;
    if (ring == n - 1) {
        // The outermost ring takes two upward walks instead of four. With n = 4 the front covers
        // rows -3, -1 and 1, and the back covers -3, -1, 1 and 3.
        Walk front{(ray + 1) % rays, 0, 1, 0, 1 - n, n - 1};
        WalkRay(front, path);
        Walk back{MirrorIndex(ray, rays), 1, 1, 0, 1 - n, n};
        WalkRay(back, path);
    } else {
        const int k = ring;
        // The other rings join four walks, turning round and negating the position at each change
        // of ray. With n = 4 and k = 1 the positions are 2, -2, 2, -2, and the rows run 1 to -1,
        // back to 1, and so on.
        Walk walk{ray, 0, 0, n - k - 1, k, k + 1};
        WalkRay(walk, path);
        const int next = (ray + 1) % rays;
        const int mirrored = MirrorIndex(next, rays);
        const int rayOf[3][2] = {{next, 0}, {mirrored, 1}, {(mirrored + 1) % rays, 1}};
        for (const auto& [nextRay, side] : rayOf) {
            walk = Walk{nextRay, side, walk.direction == 0 ? 1 : 0, -walk.position, walk.row, k + 1};
            WalkRay(walk, path);
        }
        // Moves the first k steps of the first walk, two beads each, to the end, so the path
        // begins with that walk's last cell. The size test keeps the middle iterator inside a path
        // that came out short.
        if (k > 0 && path.size() > static_cast<size_t>(2 * k))
            std::rotate(path.begin(), path.begin() + 2 * k, path.end());
    }
    beads.insert(beads.end(), path.begin(), path.end());
    return true;
}

bool CStarRayRing::GetCellIndices(int ring, int ray, const CBeadCells& beads, std::vector<int>& colors) const {
    std::vector<int> cells;
    if (!GetCell(ring, ray, cells))
        return false;
    for (int index : cells) {
        const bool present =
            index >= 0 && static_cast<size_t>(index) < beads.size() && !beads[index].m_subCells.empty();
        // The range test comes first, so neither the bead list nor the map is asked about an index
        // outside the list.
        colors.push_back(present && !m_map.IsHidden(index) ? beads[index].m_subCells[0].m_colorIndex : -1);
    }
    return true;
}
