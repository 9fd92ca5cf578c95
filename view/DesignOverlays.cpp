/*
 * Draws what lies over the beads of a design: wires, triangle names, star letters and numbers, the
 * centre cross and the twisted square's arrow. Positions are worked out anew from the design
 * rectangle on each call, so the overlays follow the zoom without stored state. For stars,
 * collecting the labels is kept apart from drawing them: CollectStarMarks builds a list of
 * rectangles, texts and styles, and DrawStarMarkers paints it. Functions that draw with their own
 * pens or fonts put the device context's former objects back before these are destroyed.
 */
#include "view/DesignOverlays.h"

#include "design/Pattern.h"
#include "design/StarGeometry.h"
#include "design/Wire.h"
#include "foundation/Numbers.h"
#include "foundation/Units.h"
#include "platform/dc/DC.h"

#include <algorithm>
#include <cmath>

// Scales the thickness in millimetres by the pixels per millimetre of the target. A design 10
// inches wide is 254 mm; in a target of 508 pixels a wire of 1 mm becomes 508 * 1 / 254 = 2
// pixels.
int WireWidthToPixels(const CWireItem& wire, const CRect& target, double designWidthInches) {
    double designMm = designWidthInches;
    InchesToUnits(designMm, UNIT_MILLIMETRE);
    // Written as a negated comparison so that NaN is caught as well as zero and negative widths;
    // the division below would otherwise give no usable number.
    if (!(designMm > 0.0) || !std::isfinite(designMm)) {
        return 1;
    }
    const int width = RoundToInt(target.Width() * static_cast<double>(wire.m_thickness) / designMm);
    // A result of 0 may stay: a solid pen of width 0 still draws one pixel wide.
    return width < 0 ? 1 : width;
}

// Segment ends are fractions of the design rectangle, not pixels. With left 10 and width 200, an x
// of 0.25 lands on 10 + 200 * 0.25 = 60.
void DrawWires(CDC* dc, const CRect& designRect, const CWire& wires, double designWidthInches) {
    const double w = designRect.Width(), h = designRect.Height();
    for (const CWireItem& wire : wires.m_items) {
        CPen pen(PS_SOLID, WireWidthToPixels(wire, designRect, designWidthInches), wire.m_color);
        CPen* old = dc->SelectObject(&pen);
        for (const CDoubleRect& s : wire.m_segments) {
            dc->MoveTo(RoundToInt(designRect.left + w * s.first.x), RoundToInt(designRect.top + h * s.first.y));
            dc->LineTo(RoundToInt(designRect.left + w * s.second.x), RoundToInt(designRect.top + h * s.second.y));
        }
        // The pen must leave the device context before it is destroyed at the end of this pass.
        dc->SelectObject(old);
    }
}

// Odd modes move the rectangle, even ones grow it on both sides around its centre. The steps are
// 1.1 widths and 1.375 heights in whole pixels: a 20 x 16 rectangle gives 22 and 22, so mode 1
// moves it down by 22, mode 2 makes it 16 + 44 = 60 high, mode 3 moves it right by 22 and mode 4
// makes it 64 wide. Other modes leave it alone.
void ShiftMarkRect(CRect& rect, int mode) {
    const int w = rect.Width() * 22 / 20, h = rect.Height() * 11 / 8;
    switch (mode) {
    case 1:
        rect.OffsetRect(0, h);
        break;
    case 2:
        rect.InflateRect(0, h);
        break;
    case 3:
        rect.OffsetRect(w, 0);
        break;
    case 4:
        rect.InflateRect(w, 0);
        break;
    default:
        break;
    }
}

// Slides the label half its width sideways along the line to the centre. With the centre at (100,
// 100), the label's middle at (140, 120) and a width of 20, dx is 40 and dy 20, so it moves by
// (-10, -5).
void MoveLabelTowardCenter(const CPoint& center, CRect& label) {
    const CPoint c = label.CenterPoint();
    const double dx = c.x - center.x, dy = c.y - center.y;
    // Almost straight above or below the centre the slope dy / dx would be huge or divide by zero.
    // The label grows instead, by half its width at the top and at the bottom, and its middle
    // stays put.
    if (dx > -1.5 && dx < 1.5) {
        label.InflateRect(0, label.Width() / 2);
        return;
    }
    const double half = label.Width() / 2.0;
    const double sign = dx > 0 ? -1.0 : 1.0;
    label.OffsetRect(RoundToInt(sign * half), RoundToInt(sign * half * dy / dx));
}

CPoint SegmentMidpoint(const CRect& a, const CRect& b) {
    const CPoint ca = a.CenterPoint(), cb = b.CenterPoint();
    return CPoint((ca.x + cb.x) / 2, (ca.y + cb.y) / 2);
}

namespace {

// The bead rectangle of part 0's bead at a star location seen from the design's side; false when the map has
// none there.
bool FindStarBeadRect(const CPattern& design, const CRect& designRect, int ray, int position, int row, CRect& rect) {
    if (!design.HasParts()) {
        return false;
    }
    // The map is asked for the side being looked at, with any side but 0 taken as 1. The index it
    // gives is checked against the part's beads before use, and rect stays untouched when the
    // answer is false.
    CStarCellLocation key;
    key.Init(design.m_visibleSide == 0 ? 0 : 1);
    key.m_ray = ray;
    key.m_position = position;
    key.m_row = row;
    int index = -1;
    const CDesignPart& part = design.GetPart(0);
    if (!design.m_starCellMap.FindCell(key, index) || index < 0 || index >= part.GetBeadCount()) {
        return false;
    }
    rect = design.GetBeadRect(part.GetBead(index), designRect, 0);
    return true;
}

CCellTextStyle MakeTextStyle(const CStarMarkStyle& style, int percent) {
    CCellTextStyle text;
    text.Assign(style.m_color, static_cast<BYTE>(style.m_shape), style.m_thickness);
    text.m_heightPercent = percent;
    return text;
}

// The shift of ray i's letter off its mark on a star of n rays.
int GetLetterShiftMode(int n, int i, const CRect& letter, const CRect& designRect) {
    if (n == 5) {
        if (i == 0) {
            return 4;
        }
        if (i == 1 || i == 4) {
            return 1;
        }
        // Rays 2 and 3 depend on the half of the design the letter lies in, which differs with the
        // visible side. In a width of 200, a middle at 150 gives 50 < 150 and mode 4; a middle at
        // 60 gives mode 3.
        const int cx = (letter.left + letter.right) / 2 - designRect.left;
        return designRect.Width() - cx < cx ? 4 : 3;
    }
    if (n == 6) {
        return i == 0 || i == 3 ? 4 : i == 1 || i == 5 ? 1 : 2;
    }
    if (i == 0) {
        return 4;
    }
    // Just the middle ray of an odd star moves sideways: for n = 7 that is ray 3, while rays 1, 2,
    // 4, 5 and 6 move down.
    return n % 2 == 1 && i == n / 2 ? 3 : 1;
}

} // namespace

int WireWidthToPixels(const CWireItem& wire, const CRect& target, const CPattern& design) {
    return WireWidthToPixels(wire, target, design.m_physicalWidth);
}

void DrawWires(CDC* dc, const CRect& designRect, const CPattern& design) {
    DrawWires(dc, designRect, design.m_wires, design.m_physicalWidth);
}

// The beads of part 0 are taken as equal runs, one per face in face order. A name stands at the
// average of the centres of its run's first three beads, and the face number travels with the
// point because faces without enough beads are left out.
std::vector<std::pair<int, CPoint>> GetTriangleNamePoints(const CPattern& design, const CRect& designRect) {
    std::vector<std::pair<int, CPoint>> points;
    if (design.m_kind != KIND_3D_BALL || !design.HasParts()) {
        return points;
    }
    const CDesignPart& part = design.GetPart(0);
    const int count = part.GetBeadCount();
    const int k = count / C3dBallBlock::kFaces;
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        const int first = i * k;
        if (first + 2 >= count) {
            continue;
        }
        CPoint sum;
        for (int b = first; b < first + 3; ++b) {
            const CRect r = design.GetBeadRect(part.GetBead(b), designRect, 0);
            sum.x += (r.left + r.right) / 2;
            sum.y += (r.top + r.bottom) / 2;
        }
        points.emplace_back(i, CPoint(sum.x / 3, sum.y / 3));
    }
    return points;
}

void Draw3dBallTriangleNames(CDC* dc, const CRect& designRect, const CPattern& design) {
    const std::vector<std::pair<int, CPoint>> points = GetTriangleNamePoints(design, designRect);
    if (points.empty()) {
        return;
    }
    const C3dBallBlock& names = design.m_3dBallBlock;
    LOGFONT logFont = names.m_idFont;
    // Points were found, so part 0 has at least three beads and bead 0 can be measured. The font
    // height is a percentage of that bead's height: 30 pixels at 50 percent give 15.
    logFont.lfHeight =
        design.GetBeadRect(design.GetPart(0).GetBead(0), designRect, 0).Height() * names.m_idHeight / 100;
    CFont font;
    if (!font.CreateFontIndirect(&logFont)) {
        return;
    }
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(names.m_idColor);
    for (const auto& [i, point] : points) {
        const CString& name = names.m_triangles[i].id;
        const CSize extent = dc->GetTextExtent(name);
        dc->TextOut(point.x - extent.cx / 2, point.y - extent.cy / 2, name);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// Gathers the ray letters, then the centre mark, then the ray numbers, which is also the order
// they are drawn in. A design that is no star, or has no beads, gives an empty list.
std::vector<CStarMarkLabel> CollectStarMarks(const CPattern& design, const CRect& designRect) {
    std::vector<CStarMarkLabel> labels;
    int n = 0;
    if (!design.IsStar(&n) || !design.HasParts() || design.GetPart(0).GetBeadCount() == 0) {
        return labels;
    }
    const CStarMarkData& marks = design.m_starMarks;
    const int side = design.m_visibleSide;
    const int r = (design.m_ringCount - 1) / 2;
    if (marks.m_showLetters != 0) {
        for (int i = 0; i < n; ++i) {
            CRect sum(0, 0, 0, 0);
            for (int position : {-1, 1}) {
                CRect bead;
                if (!FindStarBeadRect(design, designRect, i, position, r - 1, bead)) {
                    break;
                }
                sum = CRect(sum.left + bead.left, sum.top + bead.top, sum.right + bead.right, sum.bottom + bead.bottom);
            }
            // The sides of the two beads at positions -1 and 1 were added up; halving them gives
            // the average rectangle, midway between the beads.
            CRect letter(sum.left / 2, sum.top / 2, sum.right / 2, sum.bottom / 2);
            CStarMarkData::GetMarkRect(marks.m_starLetters, letter, designRect, &marks.m_both);
            // Taken before the shift, as mode 2 makes the rectangle higher and the text percentage
            // has to make up for that.
            const int height = letter.Height();
            ShiftMarkRect(letter, GetLetterShiftMode(n, i, letter, designRect));
            // Seen from the back the rays run the other way round, so the letters are counted
            // backwards and ray 0 keeps its A. On a five-ray star, ray 1 gets 5 - 1 = 4, the
            // letter E.
            const char c = static_cast<char>('A' + (i == 0 || side == 0 ? i : n - i));
            // A letter grown off its mark keeps the height of the others.
            const int percent = GrownCellTextPercent(marks.m_starLetters.m_signPercent, height, letter.Height());
            labels.push_back({letter, CString(1, c), MakeTextStyle(marks.m_both, percent)});
        }
        const CSize bead = design.GetBeadRect(design.GetPart(0).GetBead(0), designRect, 0).Size();
        const CPoint centre = GetStarCenterPoint(design, designRect);
        // Right and bottom are reckoned from left and top so that an odd size isn't cut: a width
        // of 7 around 50 runs from 47 to 54.
        CRect mark(centre.x - bead.cx / 2, centre.y - bead.cy / 2, centre.x - bead.cx / 2 + bead.cx,
                   centre.y - bead.cy / 2 + bead.cy);
        const CStarMarkStyle& style = side == 0 ? marks.m_front : marks.m_back;
        CStarMarkData::GetMarkRect(marks.m_starLetters, mark, designRect, &style);
        labels.push_back({mark, side == 0 ? "O" : "O*", MakeTextStyle(style, marks.m_starLetters.m_signPercent)});
    }
    if (marks.m_showNumbers != 0) {
        CollectStarRayNumbers(design, designRect, labels);
    }
    return labels;
}

// Each number sits between two neighbouring rays: midway between a bead at one end of ray i's row
// 1 and one at the opposite end of the next ray's. The remainder by n joins the last ray to ray 0.
void CollectStarRayNumbers(const CPattern& design, const CRect& designRect, std::vector<CStarMarkLabel>& labels) {
    int n = 0;
    if (!design.IsStar(&n) || !design.HasParts()) {
        return;
    }
    const CStarMarkData& marks = design.m_starMarks;
    const int side = design.m_visibleSide;
    const int r = (design.m_ringCount - 1) / 2;
    const CPoint centre = GetStarCenterPoint(design, designRect);
    const CStarMarkStyle& style = side == 0 ? marks.m_front : marks.m_back;
    for (int i = 0; i < n; ++i) {
        CRect first, second;
        if (!FindStarBeadRect(design, designRect, i, r - 1, 1, first) ||
            !FindStarBeadRect(design, designRect, (i + 1) % n, 1 - r, 1, second)) {
            break;
        }
        CRect size = first;
        CStarMarkData::GetMarkRect(marks.m_starNumbers, size, designRect, &marks.m_front);
        const int w = size.Width(), h = size.Height();
        const CPoint mid = SegmentMidpoint(first, second);
        CRect label(mid.x - w / 2, mid.y - h / 2, mid.x - w / 2 + w, mid.y - h / 2 + h);
        MoveLabelTowardCenter(centre, label);
        // Numbers on side 1 run backwards and carry a star: with five rays, i = 0 gives "5*" and i
        // = 4 gives "1*", where the other side shows 1 and 5.
        CString text = side == 1 ? std::to_string(n - i) + "*" : std::to_string(i + 1);
        labels.push_back({label, text, MakeTextStyle(style, marks.m_starNumbers.m_signPercent)});
    }
}

void DrawStarMarkers(CDC* dc, const CRect& designRect, const CPattern& design) {
    for (const CStarMarkLabel& label : CollectStarMarks(design, designRect)) {
        DrawCellText(dc, label.rect, label.text, label.style);
    }
}

void DrawCenterCross(CDC* dc, const CRect& designRect, const CPattern& design, const CRect& lastBead) {
    const CCenterCrossSettings& cross = design.m_centerCross;
    if (cross.shown == 0) {
        return;
    }
    // The colour value -1 asks for an inverting cross, visible on any bead colour. R2_NOT flips
    // the pixels below and ignores the pen's colour, so 0 serves there; the old drawing mode is
    // restored at the end.
    const bool invert = cross.color == static_cast<COLORREF>(-1);
    CPen pen(PS_SOLID, cross.width, invert ? 0 : cross.color);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = invert ? dc->SetROP2(R2_NOT) : dc->GetROP2();
    // The lines stop short of the edge by a third of the last bead's smaller side, at least one
    // pixel: a 12 x 9 bead gives 3.
    const int inset = std::max(1, std::min(lastBead.Width(), lastBead.Height()) / 3);
    const CPoint c = designRect.CenterPoint();
    dc->MoveTo(c.x, designRect.top + inset);
    dc->LineTo(c.x, designRect.bottom - inset);
    dc->MoveTo(designRect.left + inset, c.y);
    dc->LineTo(designRect.right - inset, c.y);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

// Draws an arc around the middle of the first four beads and an arrowhead at one end of it. The
// radius is half the height between beads 0 and 2, so the beads' order in the part matters.
void DrawTwistedSquareArrow(CDC* dc, const CPattern& design, const CRect& designRect, int direction, COLORREF color) {
    if (!design.HasParts() || design.GetPart(0).GetBeadCount() < 4) {
        return;
    }
    const CDesignPart& part = design.GetPart(0);
    CPoint centres[4];
    CPoint sum;
    for (int i = 0; i < 4; ++i) {
        centres[i] = design.GetBeadRect(part.GetBead(i), designRect, 0).CenterPoint();
        sum.x += centres[i].x;
        sum.y += centres[i].y;
    }
    const CPoint c(sum.x / 4, sum.y / 4);
    const int radius = std::abs(centres[0].y - centres[2].y) / 2;
    const int w = design.GetBeadRect(part.GetBead(3), designRect, 0).Width();
    const CStarMarkData& marks = design.m_starMarks;
    {
        CPen pen(PS_SOLID, marks.m_arcThickness, color);
        CPen* old = dc->SelectObject(&pen);
        // Arc runs counterclockwise by default. Direction 1 goes from bead 3 to bead 0 and has its
        // tip at that end; any other direction spans beads 1 to 2 with the tip at the start, so
        // the arrow reads clockwise.
        const CPoint from = direction == 1 ? centres[3] : centres[1];
        const CPoint to = direction == 1 ? centres[0] : centres[2];
        dc->Arc(c.x - radius, c.y - radius, c.x + radius, c.y + radius, from.x, from.y, to.x, to.y);
        dc->SelectObject(old);
    }
    CPen pen(PS_SOLID, marks.m_arrowThickness, color);
    CPen* old = dc->SelectObject(&pen);
    const CPoint tip = direction == 1 ? centres[0] : centres[1];
    // Each head is two strokes from the tip, scaled by the width of bead 3. With w = 20 the first
    // pair ends 20 above and 10 to either side, pointing down; the second ends at (+20, -6) and
    // (+15, +20), pointing left.
    const CPoint heads[2][2] = {{CPoint(tip.x + w / 2, tip.y - w), CPoint(tip.x - w / 2, tip.y - w)},
                                {CPoint(tip.x + w, tip.y - w / 3), CPoint(tip.x + 3 * w / 4, tip.y + w)}};
    for (const CPoint& end : heads[direction == 1 ? 1 : 0]) {
        dc->MoveTo(tip);
        dc->LineTo(end);
    }
    dc->SelectObject(old);
}
