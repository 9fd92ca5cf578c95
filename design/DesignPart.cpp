/*
 * Names a part, carries colours from one part to another, turns the typed spacing into a number
 * and loads a part from a stream. Colours cross between parts by RGB value, because a colour index
 * has a meaning only in its own part's palette. ReadStream takes the fields in the order in which
 * PutStream writes them, so the two must change together.
 */
#include "design/DesignPart.h"

#include "design/IndexCheck.h"
#include "foundation/MemoryStream.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cmath>

namespace {

// The single-precision 2.54 widened to double, so results differ from exact ones at about the
// eighth digit.
constexpr double kCentimetresPerInch = 2.5399999618530273;

double ToMillimetres(double inches) {
    InchesToUnits(inches, UNIT_MILLIMETRE);
    return inches;
}

} // namespace

CString CDesignPart::GetCaption(bool withSize) const {
    CString name;
    m_palette.GetPaletteName(name);
    if (!withSize)
        return name;
    return FormatString("%s (%.2f x %.2f %s)", name.c_str(), ToMillimetres(m_beadWidth), ToMillimetres(m_beadHeight),
                        LoadResString(IDS_MILLIMETRE).c_str());
}

void CDesignPart::RemapColors(const CDesignPart& source, int sourceBead, int targetBead) {
    if (sourceBead < 0 || sourceBead >= source.GetBeadCount() || targetBead < 0 || targetBead >= GetBeadCount())
        return;
    const CSubCellList& from = source.m_beads[sourceBead].m_subCells;
    CSubCellList& to = m_beads[targetBead].m_subCells;
    const int count = std::min(from.size(), to.size());
    for (int i = 0; i < count; ++i) {
        int index = -1;
        if (from[i].m_colorIndex >= 0) {
            if (const CPaletteColor* color = source.m_palette.GetColor(from[i].m_colorIndex))
                index = m_palette.FindNearestToRgb(color->m_color);
        }
        to[i].m_colorIndex = index;
        // A match leaves m_shown alone: a sub-cell that was hidden stays hidden under its new
        // colour.
        if (index == -1)
            to[i].m_shown = 0;
    }
}

// The text 25.4 with unit code 3 gives 25.4 / 2.54 / 10, about 1 inch. An empty text counts as 0,
// and a code not listed leaves the number as typed.
double CDesignPart::GetSpacing() const {
    const double number = m_spacingText.empty() ? 0.0 : ParseDouble(m_spacingText);
    double spacing = number;
    switch (m_unitCode) {
    case 1: {
        const double mean = (m_beadWidth + m_beadHeight) / 2;
        spacing = mean != 0 ? number / mean : 0.0;
        break;
    }
    case 2:
        spacing = number / kCentimetresPerInch;
        break;
    case 3:
        spacing = number / kCentimetresPerInch / 10;
        break;
    default:
        break;
    }
    return std::isfinite(spacing) ? spacing : 0.0;
}

CBeadCell& CDesignPart::GetBead(int i) {
    CheckIndex("bead", i, m_beads.size());
    return m_beads[i];
}

const CBeadCell& CDesignPart::GetBead(int i) const {
    CheckIndex("bead", i, m_beads.size());
    return m_beads[i];
}

bool CDesignPart::ReadStream(CMemoryStream& stream) {
    int32_t count = 0;
    if (!stream.ReadDouble(m_beadWidth) || !stream.ReadDouble(m_beadHeight) || !stream.ReadString(m_spacingText) ||
        !stream.ReadDword(m_unitCode) || !stream.ReadDword(count))
        return false;
    // The old beads go before the count is checked, so a failed read leaves the part changed.
    m_beads.clear();
    // Every bead record takes at least 29 bytes.
    if (count < 0 || static_cast<uint64_t>(count) * 29 > stream.GetRemaining())
        return false;
    // Reserving waits until the count is bounded by the bytes left, so a corrupt count cannot
    // demand a huge block.
    m_beads.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CBeadCell bead;
        if (!bead.ReadStream(stream))
            return false;
        m_beads.push_back(std::move(bead));
    }
    if (!m_palette.ReadBinary(stream) || !m_symbolSet.LoadFrom(stream) || !stream.ReadByte(m_percent) ||
        !stream.Skip(kReservedBytes))
        return false;
    // A size out of range falls back to 50, not to the nearer bound: 95 becomes 50.
    if (m_percent < 10 || m_percent > 90)
        m_percent = 50;
    m_visible = 1;
    return true;
}
