/*
 * Answers which columns and rows of a weave are staggered and how much room n beads take. The size
 * functions choose a formula by kind: peyote heights and brick widths count two entries per bead,
 * sacred peyote has its own height rule, and other cases are a plain run of beads and gaps.
 * CFlatDesignSize feeds its counts, bead size and spacing through them.
 */
#include "design/FlatLayout.h"

#include "design/PatternKind.h"

bool IsBrickKind(int kind) {
    return kind == 10 || kind == 12;
}

bool GetPeyoteColumnShift(int kind, unsigned column) {
    if (!IsPeyoteKind(kind))
        return false;
    const unsigned step = static_cast<unsigned>(kind);
    // For kind 3 the period is 6: columns 0 to 2 stay up, columns 3 to 5 sit lower.
    return column % (2 * step) >= step;
}

bool IsBrickRowShifted(int kind, unsigned row) {
    if (kind == 10)
        return row % 2 == 0;
    if (kind == 12)
        return row % 2 == 1;
    return false;
}

double GetSacredPeyoteOffset(unsigned column) {
    static const double offsets[3] = {0, 1.0 / 3, 2.0 / 3};
    return offsets[column % 3];
}

void AddStaggerToSize(int kind, double beadWidth, double beadHeight, double& width, double& height) {
    if (kind == 10)
        width += beadWidth / 2;
    else if (kind == 12)
        width += beadWidth * 2 / 3;
    else if (kind == KIND_SACRED_PEYOTE)
        height += beadHeight;
    else if (IsPeyoteKind(kind))
        height += beadHeight / 2;
}

namespace {

// b, plus (n - 1) (b + g) beyond the first bead.
double PlainLength(int n, double bead, double spacing) {
    return n > 1 ? bead + (n - 1) * (bead + spacing) : bead;
}

// Two rows (or columns) of beads per bead row, the second half a bead on.
double HalfStepLength(int n, double bead, double spacing) {
    // Only every second entry starts a new bead along the line. With n = 5 that is 3 beads and 2
    // gaps; with n = 4 it is 2 beads, 1 gap and the half bead by which the last entry sticks out.
    const int q = n / 2 + n % 2;
    double length = q * bead + (q - 1) * spacing;
    if (n % 2 == 0)
        length += bead / 2;
    return length;
}

} // namespace

double GetDesignWidthForKind(int kind, int n, double beadWidth, double spacing) {
    if (IsPeyoteKind(kind) || kind == KIND_SACRED_PEYOTE)
        return n * beadWidth + (n - 1) * spacing;
    if (IsBrickKind(kind))
        return HalfStepLength(n, beadWidth, spacing);
    return PlainLength(n, beadWidth, spacing);
}

double GetDesignHeightForKind(int kind, int n, double beadHeight, double spacing) {
    if (kind == KIND_SACRED_PEYOTE) {
        // Counts started groups of three rows, each worth 5/3 of a bead height: 6 rows give 10/3
        // heights plus two gaps.
        const int q = n / 3 + (n % 3 != 0 ? 1 : 0);
        double height = q * beadHeight * 5 / 3 + 2 * (q - 1) * spacing;
        if (n % 3 == 1)
            height -= 2 * beadHeight / 3 + 2 * spacing;
        else if (n % 3 == 2)
            height -= beadHeight / 3 + spacing;
        return height;
    }
    if (IsPeyoteKind(kind))
        return HalfStepLength(n, beadHeight, spacing);
    if (IsBrickKind(kind))
        return n * beadHeight + (n - 1) * spacing;
    return PlainLength(n, beadHeight, spacing);
}

CFlatDesignSize& CFlatDesignSize::ComputeSize() {
    m_width = GetDesignWidthForKind(m_kind, static_cast<int>(m_columns), m_beadWidth, m_spacing);
    m_height = GetDesignHeightForKind(m_kind, static_cast<int>(m_rows), m_beadHeight, m_spacing);
    return *this;
}
