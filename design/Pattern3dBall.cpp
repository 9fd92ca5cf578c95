// The 3D ball: a triangle design copied 20 times onto one sheet of four rows of five faces, and the borders of its
// faces, located by index arithmetic.

#include "design/3dBallSideTable.h"
#include "design/Pattern.h"
#include "foundation/Texts.h"

#include <algorithm>

// Appends after whatever target already holds. source and target must be different lists, because
// push_back may reallocate the storage the loop is walking.
void AppendShiftedBeads(const CBeadCells& source, double dx, double dy, CBeadCells& target) {
    for (const CBeadCell& bead : source) {
        target.push_back(bead);
        target.back().m_x += dx;
        target.back().m_y += dy;
    }
}

namespace {

// The middle-row gap pushes the lower faces down past the sheet's height, so that the last row's beads would be
// drawn cut in half at the picture's bottom edge. The sheet grows downwards (area, physical size and sheet height
// alike, so that a face keeps its size) until the bottom keeps the margin the top has.
void KeepBottomMargin(CPattern& ball) {
    CBeadCells& beads = ball.GetPart(0).m_beads;
    if (beads.empty())
        return;
    // The first bead seeds both extremes, which is why an empty list has to leave earlier. A top
    // above the sheet (negative) counts as no margin. With top 0.05 and bottom 1.05, grown is
    // 1.10.
    double top = beads[0].m_y, bottom = top;
    for (const CBeadCell& bead : beads)
        top = std::min(top, bead.m_y), bottom = std::max(bottom, bead.m_y);
    const double grown = bottom + std::max(0.0, top);
    if (grown <= 1)
        return;
    // Dividing positions and multiplying heights by the same factor keeps each bead's physical
    // place: y 1.05 becomes about 0.955 on a sheet 1.10 times as high.
    for (CBeadCell& bead : beads)
        bead.m_y /= grown;
    ball.m_areaHeight *= grown, ball.m_physicalHeight *= grown, ball.m_sheetHeight *= grown;
}

} // namespace

// Leaves name, kind, ring count and sizes of target alone, so the caller sets those itself, as
// Build3dBall does.
void CPattern::TakeDerivedDesignSettings(CPattern& target) const {
    target.m_beadEffect = m_beadEffect;
    target.m_renderPixelBudget = m_renderPixelBudget;
    target.m_grid[0] = m_grid[0];
    target.m_grid[1] = m_grid[1];
    target.m_outsideColor = m_outsideColor;
    target.m_backgroundColor = m_backgroundColor;
    // The author's own texts and settings go with the derived design; its name and file are its own.
    target.m_attr = m_attr;
    target.m_editPassword = m_editPassword;
    target.m_exportPassword = m_exportPassword;
    target.m_extraText = m_extraText;
    target.m_pdfData = m_pdfData;
    target.m_imageExportParam = m_imageExportParam;
}

// The ball is assembled in a local design and handed over by AdoptBuilt as the last step. A false
// return comes before target is touched.
bool CPattern::Build3dBall(double edgeRowGap, double middleRowGap, double columnGap, CPattern& target) const {
    const int64_t rings = m_ringCount;
    // A triangle of r rings holds 3 + 6 + ... + 3r beads, so 4 rings need exactly 30. The border
    // arithmetic further down depends on this count, with 3r beads at the end of each face.
    if (m_kind != KIND_PEYOTE_TRIANGLE || !HasParts() || rings < 1 ||
        static_cast<int64_t>(m_parts[0].m_beads.size()) != 3 * rings * (rings + 1) / 2)
        return false;
    const double a = edgeRowGap, b = middleRowGap, d = columnGap;
    const double sheetHeight = GetBallSheetHeight(a, b), sheetWidth = GetBallSheetWidth(d);

    CPattern built = target.MakeBuildTarget();
    built.m_sheetHeight = sheetHeight;
    built.m_sheetWidth = sheetWidth;
    const CDesignPart& triangle = m_parts[0];
    CDesignPart part;
    part.m_beadWidth = triangle.m_beadWidth;
    part.m_beadHeight = triangle.m_beadHeight;
    part.m_unitCode = triangle.m_unitCode;
    part.m_spacingText = triangle.m_spacingText;
    part.m_palette = triangle.m_palette;
    part.m_symbolSet = triangle.m_symbolSet;
    part.m_percent = triangle.m_percent;

    CBeadCells upright = triangle.m_beads, turned = triangle.m_beads;
    for (CBeadCell& bead : upright) {
        bead.m_x /= sheetWidth;
        bead.m_y /= sheetHeight;
    }
    // A turned face hangs point for point upside down: with a sheet height of 4, a bead at y 0.2
    // lands at 0.8 / 4 = 0.2, while the upright copy puts it at 0.05.
    for (CBeadCell& bead : turned) {
        bead.MirrorRows();
        bead.m_x /= sheetWidth;
        bead.m_y = (1 - bead.m_y) / sheetHeight;
    }
    part.m_beads.reserve(20 * triangle.m_beads.size());
    double dy = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // One column step is 1 / sheetWidth + 2d. The two lower rows move right by exactly
            // half of that step, so their faces sit between those above.
            double dx = j / sheetWidth + 2 * j * d;
            if (i >= 2)
                dx += 0.5 / sheetWidth + d;
            // Faces are appended row by row with their bead order unchanged, so face i * 5 + j
            // occupies one contiguous block. Get3dBallBorderStart finds faces by that layout.
            AppendShiftedBeads(i % 2 == 0 ? turned : upright, dx, dy, part.m_beads);
        }
        // Rows start at 0, 1/H - a, 1/H - a + b and 2/H - 2a + b, with H the sheet height. The
        // third row begins just b below the second because its turned faces interlock with the
        // upright ones.
        dy += i == 1 ? b : 1 / sheetHeight - a;
    }
    built.m_parts.assign(1, std::move(part));

    built.m_areaWidth = built.m_physicalWidth = m_areaWidth * sheetWidth;
    built.m_areaHeight = built.m_physicalHeight = m_areaHeight * sheetHeight;
    TakeDerivedDesignSettings(built);
    built.m_ringCount = m_ringCount;
    built.m_kind = KIND_3D_BALL;
    built.m_name = FormatString("3d ball %s", m_name.c_str());
    built.m_withoutOriginal = 1;
    // Needs the area and physical heights set above, since it multiplies them. It must also
    // precede FitBeadsIntoUnit, which would squeeze overflowing rows without enlarging the sheet
    // and so shrink the faces.
    KeepBottomMargin(built);
    built.FitBeadsIntoUnit(0);
    built.SetModified(true);

    // The side table works on the local design through a pointer, so it has to finish before built
    // is moved away.
    C3dBallSideTable sides;
    sides.SetPattern(&built);
    sides.LoadAndApply();
    target.AdoptBuilt(std::move(built));
    return true;
}

// Shrinks each axis separately and does not enlarge or shift anything. With a largest y of 1.25, a
// bead at 0.5 moves to 0.4; an empty list passes through unchanged.
void CPattern::FitBeadsIntoUnit(int part) {
    CBeadCells& beads = GetPart(part).m_beads;
    double maxY = 0, maxX = 0;
    for (const CBeadCell& bead : beads)
        maxY = std::max(maxY, bead.m_y);
    if (maxY > 1) {
        for (CBeadCell& bead : beads)
            bead.m_y /= maxY;
    }
    for (const CBeadCell& bead : beads)
        maxX = std::max(maxX, bead.m_x);
    if (maxX > 1) {
        for (CBeadCell& bead : beads)
            bead.m_x /= maxX;
    }
}

// The border is the last 3 * m_ringCount beads of a face's block. With 4 rings and 30 beads per
// face, face 2 ends before 90 and its border starts at 78. A bead count not divisible by 20, or a
// border longer than the face, gives -1.
int CPattern::Get3dBallBorderStart(int face) const {
    if (face < 0 || face >= 20 || !HasParts())
        return -1;
    const int64_t count = m_parts[0].GetBeadCount();
    if (count % 20 != 0)
        return -1;
    const int64_t perFace = count / 20;
    const int64_t start = perFace * (face + 1) - 3 * static_cast<int64_t>(m_ringCount);
    return start < perFace * face ? -1 : static_cast<int>(start);
}

// With 4 rings and a border starting at 78, edge 0 covers 78..81, edge 1 covers 86..89 and edge 2
// covers 82..85. start and length keep their values on failure.
bool CPattern::Get3dBallEdge(int face, int edge, int& start, int& length) const {
    const int border = Get3dBallBorderStart(face);
    if (border < 0 || edge < 0 || edge > 2)
        return false;
    static const int offsets[3] = {0, 2, 1}; // edge 0 horizontal, then the right side (2), then the left (1)
    start = border + offsets[edge] * m_ringCount;
    length = m_ringCount;
    return true;
}

// Codes: 0 all shown, 1 just the first, 2 all but the first, 3 just the last, 4 all but the last,
// 5 anything else or no such edge. The test order matters for short edges: of two beads with the
// first shown, the result is 1, not 4.
int CPattern::Get3dBallEdgeFill(int face, int edge) const {
    int start = 0, length = 0;
    if (!Get3dBallEdge(face, edge, start, length) || length < 1)
        return 5;
    const CBeadCells& beads = m_parts[0].m_beads;
    int shown = 0;
    for (int i = start; i < start + length; ++i)
        shown += beads[i].IsShown() ? 1 : 0;
    const bool firstShown = beads[start].IsShown(), lastShown = beads[start + length - 1].IsShown();
    if (shown == length)
        return 0;
    if (shown == 1) {
        if (firstShown)
            return 1;
        if (lastShown)
            return 3;
    }
    if (shown == length - 1) {
        if (!firstShown)
            return 2;
        if (!lastShown)
            return 4;
    }
    return 5;
}

// Counterpart of Get3dBallEdgeFill. The edge's beads are added to changed even for code 5, which
// leaves their visibility as it is.
void CPattern::Apply3dBallFaceFill(int face, int edge, int code, std::vector<int>& changed) {
    int start = 0, length = 0;
    if (!Get3dBallEdge(face, edge, start, length))
        return;
    for (int i = start; i < start + length; ++i)
        changed.push_back(i);
    if (code < 0 || code > 4 || length < 1)
        return;
    CBeadCells& beads = m_parts[0].m_beads;
    // Codes 1 and 3 hide the whole edge and then show one end bead; 2 and 4 show it and then hide
    // one. Code 0 stops after showing everything.
    const bool keepOne = code == 1 || code == 3;
    for (int i = start; i < start + length; ++i)
        beads[i].SetShown(!keepOne);
    if (code == 1 || code == 2)
        beads[start].SetShown(keepOne);
    else if (code == 3 || code == 4)
        beads[start + length - 1].SetShown(keepOne);
}

// Divides out the factors Build3dBall multiplied in, giving the area size of a single face.
// KeepBottomMargin scales both heights alike, so the ratio survives it. A sheet size that is not
// positive yields (0, 0) instead of a division by zero.
CDoublePoint CPattern::GetAreaRatio() const {
    if (m_sheetWidth > 0 && m_sheetHeight > 0)
        return CDoublePoint(m_areaWidth / m_sheetWidth, m_areaHeight / m_sheetHeight);
    return CDoublePoint(0, 0);
}
