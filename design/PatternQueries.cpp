// The small queries of the design: size in centimetres, display name, export resolution, the visible side of a
// star, a band of rows as a design of its own and the first bead of a colour code.

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PictureResolution.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

double ToCentimetres(double inches) {
    InchesToUnits(inches, UNIT_CENTIMETRE);
    return inches;
}

// Puts the bead lists of a design's parts aside for as long as it lives.
class CBeadListsAside {
public:
    explicit CBeadListsAside(std::vector<CDesignPart>& parts) : m_parts(parts), m_beads(parts.size()) {
        for (size_t i = 0; i < m_parts.size(); ++i)
            m_beads[i].swap(m_parts[i].m_beads);
    }
    ~CBeadListsAside() {
        for (size_t i = 0; i < m_parts.size(); ++i)
            m_beads[i].swap(m_parts[i].m_beads);
    }
    CBeadListsAside(const CBeadListsAside&) = delete;
    CBeadListsAside& operator=(const CBeadListsAside&) = delete;

private:
    std::vector<CDesignPart>& m_parts;
    std::vector<CBeadCells> m_beads;
};

} // namespace

double CPattern::GetWidthCm() const {
    return ToCentimetres(m_physicalWidth);
}

double CPattern::GetHeightCm() const {
    return ToCentimetres(m_physicalHeight);
}

CString CPattern::GetDesignName() const {
    if (!m_name.empty())
        return m_name;
    CString path;
    GetFilePathOrDefault(path);
    return FormatString(LoadResString(IDS_DESIGN_FROM_FILE).c_str(), GetFileTitle(path).c_str());
}

int CPattern::GetExportDpi() {
    return ::GetExportDpi(m_imageExportParam, m_physicalWidth, m_physicalHeight);
}

bool CPattern::IsCellWoven(int part, int cell) const {
    if (part != 0)
        return true;
    if (IsStar())
        return !m_starCellMap.IsHidden(cell);
    if (IsDoubleStar())
        return !m_doubleStarCellMap.IsHidden(cell);
    // A pod side's first cell is the last column of the side before it: one bead, painted as one, threaded once
    // with that side.
    if (m_kind == KIND_POD && m_podCellMap.HasCells()) {
        const int side = m_podCellMap.GetRingOfCell(cell);
        return side < 0 || cell != m_podCellMap.GetSideStart(side) || m_podCellMap.GetSeamNeighbour(cell) < 0;
    }
    return true;
}

void CPattern::SetVisibleStarSide(int side) {
    if (!IsAnyStar())
        return;
    m_visibleSide = side;
    if (side < 0 || side > 2)
        return;
    const int mask = side + 1; // 1 front, 2 back, 3 both
    MirrorSharedStarBeads(side);
    if (!HasParts())
        return;
    const bool star = IsStar();
    CBeadCells& beads = GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool hidden = star ? m_starCellMap.IsHidden(index) : m_doubleStarCellMap.IsHidden(index);
        beads[i].SetShown((beads[i].m_side & mask) != 0 && !hidden);
    }
}

std::unique_ptr<CPattern> CPattern::ExtractRowBand(double top, double bottom) {
    if (!(bottom > top))
        return nullptr;
    std::unique_ptr<CPattern> band;
    {
        const CBeadListsAside aside(m_parts);
        band = std::make_unique<CPattern>(*this);
    }
    const double height = bottom - top;
    band->m_physicalHeight *= height;
    COmitName& rule = band->m_imageExportParam.m_codeRule;
    if (!rule.LoadFromRegistry())
        rule.Clear();
    for (size_t p = 0; p < m_parts.size(); ++p) {
        CBeadCells& target = band->m_parts[p].m_beads;
        for (const CBeadCell& bead : m_parts[p].m_beads) {
            if (bead.m_y < top || bead.m_y > bottom)
                continue;
            target.push_back(bead);
            target.back().m_y = (bead.m_y - top) / height;
        }
    }
    band->m_withoutOriginal = m_withoutOriginal;
    band->RebuildTopologyMaps();
    return band;
}

bool FindBeadOfColorCode(const CString& code, const CDesignPart& part, CBeadCell& bead) {
    const CColorSet& palette = part.m_palette;
    for (int color = 0; color < palette.GetColorCount(); ++color) {
        if (palette.GetColor(color)->m_mfgCode != code)
            continue;
        for (const CBeadCell& candidate : part.m_beads) {
            for (const CBeadSubCell& subCell : candidate.m_subCells) {
                if (subCell.m_colorIndex == color) {
                    bead = candidate;
                    return true;
                }
            }
        }
    }
    return false;
}

bool CPattern::PasteStarSide(const CPattern& source) {
    // Colour indices mean nothing in another palette, and stars of other sizes share no bead numbering: the
    // contents go over cell by cell through the cell maps, each colour matched to this palette.
    return IsSameStarLayout(source);
}
