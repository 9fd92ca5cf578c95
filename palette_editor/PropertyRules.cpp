/*
 * Holds the rules for editing a palette's name and bead shape and for giving package values to
 * ticked colours. The property functions read the starting values from the palette and write the
 * confirmed ones back, reporting whether anything changed. For packages, CheckPackageValues judges
 * the input, TickedCodes turns ticked rows into codes, and ApplyPackageValues finds the colours by
 * those codes.
 */
#include "palette_editor/PropertyRules.h"

#include "foundation/StringResources.h"
#include "palette_editor/ColorListModel.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>

namespace tintarium {

namespace {
constexpr int kFlossDefaultShape = 22;
} // namespace

const std::vector<UINT>& GetBeadShapeIcons() {
    static const std::vector<UINT> icons = {168, 169, 170, 172, 173, 174, 175, 176, 177, 179, 180,
                                            183, 182, 185, 184, 186, 187, 188, 189, 190, 191, 192};
    return icons;
}

// Without a common shape the palette's kind decides: 22 for kind 1, otherwise 0. A shape outside
// the item range gives -1, which ApplyPaletteProperties takes as "leave the shapes alone".
int GetInitialShapeItem(const ::CColorSet& palette) {
    int shape = 0;
    if (palette.GetColorCount() == 0 || !palette.GetCommonBeadShape(shape))
        shape = palette.m_kind == 1 ? kFlossDefaultShape : 0;
    return shape >= 0 && shape < kShapeItemCount ? shape : -1;
}

void GetPaletteNameTexts(const ::CColorSet& palette, CString& name, CString& file) {
    name.clear();
    file.clear();
    if (!palette.m_sources.empty()) {
        name = palette.m_sources.front().m_title;
        file = palette.m_sources.front().m_path;
    }
}

CPropertiesResult ApplyPaletteProperties(CColorSet& palette, const CString& name, int shapeItem) {
    if (name.empty())
        return {IDS_EMPTY_PALETTE_NAME, false};
    bool modified = false;
    if (!palette.m_sources.empty() && palette.m_sources.front().m_title != name) {
        palette.m_sources.front().m_title = name;
        modified = true;
    }
    // The dialog's shapes are bead shapes: what it confirms is a palette of beads, its colours with it.
    modified = modified || palette.m_kind != 0;
    // The kinds are compared before SetKind, which would wipe out the difference: a palette of
    // kind 0 holding one colour of kind 1 still counts as modified.
    for (const CPaletteColor& c : palette.m_colors)
        modified = modified || c.m_kind != 0;
    palette.SetKind(0);
    if (shapeItem >= 0) {
        for (CPaletteColor& c : palette.m_colors)
            if (c.m_beadShape != shapeItem) {
                c.m_beadShape = static_cast<BYTE>(shapeItem);
                modified = true;
            }
    }
    return {0, modified};
}

CString CPackageRefusal::Text() const {
    CString text = LoadResString(stringId);
    if (labelString != 0)
        text += "\n" + LoadResString(labelString);
    return text;
}

// Only the first failing check is reported, so zero beads hide a zero price, and the ticks matter
// only once all three values are nonzero.
std::optional<CPackageRefusal> CheckPackageValues(const CTubeInfo& info, bool anyTicked) {
    if (info.m_beadsTube == 0)
        return CPackageRefusal{IDS_BAD_PACKAGE_VALUE, IDS_BEADS_PER_PACK, 1068};
    if (info.m_grams == 0)
        return CPackageRefusal{IDS_BAD_PACKAGE_VALUE, IDS_GRAMS_PER_PACK, 1066};
    if (info.m_price == 0)
        return CPackageRefusal{IDS_BAD_PACKAGE_VALUE, IDS_PACK_PRICE, 1070};
    if (!anyTicked)
        return CPackageRefusal{IDS_NONE_TICKED, 0, 0};
    return std::nullopt;
}

// Codes not found in the palette are skipped. The result counts successful lookups, so a code
// listed twice counts twice.
int ApplyPackageValues(::CColorSet& palette, const std::vector<CString>& tickedCodes, const CTubeInfo& info) {
    int changed = 0;
    for (const CString& code : tickedCodes)
        if (CPaletteColor* color = palette.FindColorByMfg(code)) {
            color->SetTubeInfo(info);
            ++changed;
        }
    return changed;
}

void CPackageTicks::Set(int item, bool on) {
    if (item >= 0 && item < static_cast<int>(m_ticked.size()))
        m_ticked[static_cast<size_t>(item)] = on;
}

bool CPackageTicks::IsTicked(int item) const {
    return item >= 0 && item < static_cast<int>(m_ticked.size()) && m_ticked[static_cast<size_t>(item)];
}

void CPackageTicks::SetAll(bool on) {
    std::fill(m_ticked.begin(), m_ticked.end(), on);
}

bool CPackageTicks::Any() const {
    return std::find(m_ticked.begin(), m_ticked.end(), true) != m_ticked.end();
}

std::vector<CString> CPackageTicks::TickedCodes(const CColorListModel& list) const {
    std::vector<CString> codes;
    for (int item = 0; item < list.GetItemCount(); ++item)
        if (const CPaletteColor* row = list.GetItemEntry(item); row && IsTicked(item))
            codes.push_back(row->m_mfgCode);
    return codes;
}

// Restores ticks by code, because a row's position may differ in the new list: code "A" ticked at
// row 0 is ticked again at row 5 if it now stands there. Resize comes first since Set ignores
// positions past the end. Rows sharing a code are all ticked.
void CPackageTicks::Retick(const CColorListModel& list, const std::vector<CString>& codes) {
    Resize(list.GetItemCount());
    for (int item = 0; item < list.GetItemCount(); ++item)
        if (const CPaletteColor* row = list.GetItemEntry(item))
            Set(item, std::find(codes.begin(), codes.end(), row->m_mfgCode) != codes.end());
}

} // namespace tintarium
