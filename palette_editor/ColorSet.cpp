/*
 * Editing operations on a palette held in memory, and helpers that turn shape, kind and price
 * values into display text. The operations work directly on the inherited colour list and on the
 * palette's own kind, which is stored apart from the kind of each colour; SetKindOfAll writes both
 * together. The palette's kind alone decides the file extension and the folder, while the counts
 * look at the colours alone.
 */
#include "palette_editor/ColorSet.h"

#include "foundation/StringResources.h"
#include "palette/PaletteFiles.h"
#include "platform/FileNames.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>

namespace tintarium {

void CColorSet::ResetAsNewPalette() {
    Clear();
    CSourcePalette source;
    source.m_title = LoadResString(IDS_NEW_PALETTE_TITLE);
    m_sources.push_back(source);
}

void CColorSet::InsertColor(const CPaletteColor& color, int position) {
    // Negative positions are raised to 0 before the cast to an unsigned type, where -1 would
    // become a huge number and append instead. With 5 colours, -1 inserts at 0 and 9 inserts at 5,
    // behind the last one. The modified state is not touched here, unlike in DeleteColorByMfg.
    const auto at = std::clamp<size_t>(static_cast<size_t>(std::max(position, 0)), 0, m_colors.size());
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(at), color);
}

bool CColorSet::DeleteColorByMfg(const CString& mfgCode) {
    const auto it =
        std::find_if(m_colors.begin(), m_colors.end(), [&](const CPaletteColor& c) { return c.m_mfgCode == mfgCode; });
    if (it == m_colors.end())
        return false;
    m_colors.erase(it);
    SetModified(true);
    return true;
}

void CColorSet::SetKind(int kind) {
    // SetKindOfAll stores any number unchecked, so this is the entry that maps 7 or -1 to 0 first.
    SetKindOfAll(kind == 1 ? 1 : 0);
}

void CColorSet::SetKindOfAll(int kind) {
    m_kind = kind;
    for (CPaletteColor& c : m_colors)
        c.m_kind = kind;
}

void CColorSet::CountColorsByKind(int& beads, int& floss) const {
    // A colour whose kind is neither 0 nor 1 is in neither count, so the two can add up to less
    // than the number of colours.
    beads = static_cast<int>(std::count_if(m_colors.begin(), m_colors.end(), [](auto& c) { return c.m_kind == 0; }));
    floss = static_cast<int>(std::count_if(m_colors.begin(), m_colors.end(), [](auto& c) { return c.m_kind == 1; }));
}

void CColorSet::SetPaletteExtension(CString& path) const {
    if (path.empty())
        return;
    // Any kind but 1 gets ".bpl". For kind 1, "a.bpl" loses everything from the dot and becomes
    // "a.npl", and a name without an extension just has ".npl" added.
    const CString wanted = m_kind == 1 ? ".npl" : ".bpl";
    if (platform::HasExtension(path, wanted))
        return;
    const size_t dot = platform::FindExtensionDot(path);
    if (dot != CString::npos)
        path.erase(dot);
    path += wanted;
}

bool CColorSet::GetPaletteFolder(CString& path) const {
    return GetPaletteKindFolder(path, m_kind);
}

int CColorSet::FindNearestColorRef(COLORREF color, BYTE* beadShape) const {
    return FindNearestToColorRef(color, beadShape);
}

CString GetBeadShapeName(int shape) {
    // Strings 360..363 run square, solid square, rhombus, solid rhombus; the shapes put the solid ones first.
    static constexpr UINT kNames[22] = {IDS_BEAD_SHAPE_BALL,
                                        IDS_BEAD_SHAPE_BALL_LEFT,
                                        IDS_BEAD_SHAPE_BALL_RIGHT,
                                        IDS_BEAD_SHAPE_CIRCLE,
                                        IDS_BEAD_SHAPE_SEQUIN,
                                        IDS_BEAD_SHAPE_OVAL_LEFT,
                                        IDS_BEAD_SHAPE_OVAL_RIGHT,
                                        IDS_BEAD_SHAPE_FLAT_OVAL_LEFT,
                                        IDS_BEAD_SHAPE_FLAT_OVAL_RIGHT,
                                        IDS_BEAD_SHAPE_CYLINDER_LYING,
                                        IDS_BEAD_SHAPE_CYLINDER_STANDING,
                                        IDS_BEAD_SHAPE_SOLID_SQUARE,
                                        IDS_BEAD_SHAPE_SQUARE,
                                        IDS_BEAD_SHAPE_SOLID_RHOMBUS,
                                        IDS_BEAD_SHAPE_RHOMBUS,
                                        IDS_BEAD_SHAPE_LEFT_TRIANGLE,
                                        IDS_BEAD_SHAPE_RIGHT_TRIANGLE,
                                        IDS_BEAD_SHAPE_UP_TRIANGLE,
                                        IDS_BEAD_SHAPE_DOWN_TRIANGLE,
                                        IDS_BEAD_SHAPE_STAR_OF_DAVID,
                                        IDS_BEAD_SHAPE_HEXAGON,
                                        IDS_BEAD_SHAPE_OCTAGON};
    // The bound 21 is the last index of the 22 names. Both must change together when a shape is
    // added, and the order of the table must follow the shape numbers.
    return LoadResString(shape >= 0 && shape <= 21 ? kNames[shape] : kNames[0]);
}

CString GetKindName(int kind) {
    return LoadResString(kind == 1 ? IDS_KIND_FLOSS : IDS_KIND_BEADS);
}

CString FormatPackagePrice(DWORD hundredths) {
    return FormatCents(hundredths);
}

CPaletteColor MakeNewColor(const CRgbColor& color, const CString& mfgCode, int index) {
    return CPaletteColor(color, mfgCode, 0, index, 2000, 14000);
}

} // namespace tintarium
