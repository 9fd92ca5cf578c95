// The design view's hit tests, rubber bands and mouse handlers.
#include "view/TabViewCore.h"

#include "design/BeadHit.h"
#include "design/DesignAppSettings.h"
#include "design/DesignPasswordGate.h"
#include "palette/PaletteColor.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/PanelsServices.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns mouse input on the design into bead hits, a rubber band and painted beads. A client point
// is scaled to fractions of the picture's draw rectangle, and the pattern resolves those to a
// bead. For line, rectangle and circle the press stores a start point in m_pressPoint, moves
// redraw the band, and the release erases it, collects the beads and hands them to PaintCells. An
// x of -1 in m_pressPoint means no drag is under way. The band is drawn by inverting pixels, so
// the same shape has to be drawn a second time to remove it.
int RoundToPixel(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// ---- Hit tests

bool CTabViewCore::ClientToRelative(const CPoint& point, double& x, double& y) const {
    // x and y are written only on success, so a caller's values survive a false return.
    if (!m_pPatternImage)
        return false;
    const CRect rect = m_pPatternImage->GetDrawRect();
    // An empty draw rectangle would make the divisions below divide by zero.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // With rect.left 100 and a width of 400, a point at x 300 gives 200 / 400 = 0.5.
    const double rx = static_cast<double>(point.x - rect.left) / rect.Width();
    const double ry = static_cast<double>(point.y - rect.top) / rect.Height();
    // Both edges count as inside: a point exactly on rect.right gives 1 and is accepted.
    if (rx < 0 || rx > 1 || ry < 0 || ry > 1)
        return false;
    x = rx;
    y = ry;
    return true;
}

bool CTabViewCore::IsPointInImage(const CPoint& point) const {
    double x = 0, y = 0;
    return ClientToRelative(point, x, y);
}

// The cell is not a row and column: it holds the same 0 to 1 fractions that ClientToRelative
// yields.
bool CTabViewCore::CellFromPoint(const CPoint& point, CDoublePoint& cell) const {
    return ClientToRelative(point, cell.x, cell.y);
}

bool CTabViewCore::HitTestBeadAt(bool shown, const CPoint& point, CBeadHit& hit) {
    double x = 0, y = 0;
    if (!ClientToRelative(point, x, y)) {
        // A point off the picture never reaches the pattern, so the hit is cleared here lest the
        // caller read a bead from an earlier test.
        hit.Reset();
        return false;
    }
    return m_pattern.HitTestBeadByState(shown, x, y, hit);
}

bool CTabViewCore::HitTestAnyBeadAt(const CPoint& point, CBeadHit& hit) {
    double x = 0, y = 0;
    if (!ClientToRelative(point, x, y)) {
        hit.Reset();
        return false;
    }
    return m_pattern.HitTestBead(x, y, hit);
}

bool CTabViewCore::HitTestBeadCellAt(const CPoint& point, CBeadHit& hit) {
    double x = 0, y = 0;
    if (!ClientToRelative(point, x, y)) {
        hit.Reset();
        return false;
    }
    return m_pattern.HitTestVisibleSide(x, y, hit);
}

// Stars take the bead on the visible side, every other design its nearest shown bead.
bool CTabViewCore::HitForTool(const CPoint& point, CBeadHit& hit) {
    return m_pattern.IsAnyStar() ? HitTestBeadCellAt(point, hit) : HitTestBeadAt(true, point, hit);
}

// The reverse of ClientToRelative: the bead's fractional position goes back to a client pixel.
// With rect.left 10, a width of 200 and m_x 0.333 the offset 66.6 rounds to 67, giving x 77. The
// hit must carry a bead, as m_bead is dereferenced; without a picture the rectangle is empty and
// the result is (0, 0).
CPoint CTabViewCore::BeadCenter(const CBeadHit& hit) const {
    const CRect rect = m_pPatternImage ? m_pPatternImage->GetDrawRect() : CRect();
    return CPoint(rect.left + RoundToPixel(hit.m_bead->m_x * rect.Width()),
                  rect.top + RoundToPixel(hit.m_bead->m_y * rect.Height()));
}

// ---- Rubber bands

std::vector<std::pair<CPoint, CPoint>> CTabViewCore::GetRubberSegments(const CPoint& a, const CPoint& b) {
    // With symmetry painting on, the band is shown in its mirrored places too. If that yields
    // nothing, the plain segment from a to b is the whole result, so the list is never empty.
    std::vector<std::pair<CPoint, CPoint>> segments;
    if (m_symPaint != nullptr && m_pPatternImage)
        m_symPaint->GetMirroredSegments(a, b, m_pPatternImage->GetDrawRect(), segments);
    if (segments.empty())
        segments.emplace_back(a, b);
    return segments;
}

void CTabViewCore::InvertSegments(CDC* dc, const std::vector<std::pair<CPoint, CPoint>>& segments) {
    if (dc == nullptr)
        return;
    // R2_NOT inverts what is on the screen whatever the pen's colour, which is why a second pass
    // over the same segments restores the picture. The old mode is put back for the dc's other
    // users.
    const int oldRop = dc->SetROP2(R2_NOT);
    for (const auto& [from, to] : segments) {
        dc->MoveTo(from);
        dc->LineTo(to);
    }
    dc->SetROP2(oldRop);
}

// Draws on the caller's dc, or opens a view dc when given none. Only the dc opened here is ended
// here; the caller's stays open.
void CTabViewCore::DrawRubberLine(const CPoint& a, const CPoint& b, CDC* dc) {
    const auto segments = GetRubberSegments(a, b);
    CDC* own = dc == nullptr ? BeginViewDraw() : nullptr;
    InvertSegments(dc != nullptr ? dc : own, segments);
    if (own != nullptr)
        EndViewDraw(own);
}

void CTabViewCore::InvertEllipseOutline(CDC* dc, const CPoint& a, const CPoint& b) {
    if (dc == nullptr)
        return;
    CRect r(a, b);
    r.NormalizeRect();
    CRgn outer, inner, ring;
    outer.CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    // The inner ellipse is one pixel smaller on each side, so the difference of the two regions is
    // a thin outline.
    inner.CreateEllipticRgn(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    // CombineRgn needs a destination region that already exists; this empty one is overwritten by
    // the result.
    ring.CreateRectRgn(0, 0, 0, 0);
    // An empty or plain rectangular difference, as a tiny circle may give, is left undrawn. The
    // test depends only on the two corners, so drawing and erasing decide alike.
    if (ring.CombineRgn(&outer, &inner, RGN_DIFF) == COMPLEXREGION)
        dc->InvertRgn(&ring);
}

void CTabViewCore::DrawRubberCircle(const CPoint& centre, const CPoint& point, CDC* dc) {
    const double dx = point.x - centre.x, dy = point.y - centre.y;
    // The point lies on the circle: offsets of 30 and 40 pixels give a radius of 50, and the box
    // then reaches 50 pixels from the centre on each side.
    const int r = RoundToPixel(std::sqrt(dx * dx + dy * dy));
    CDC* own = dc == nullptr ? BeginViewDraw() : nullptr;
    InvertEllipseOutline(dc != nullptr ? dc : own, CPoint(centre.x - r, centre.y - r),
                         CPoint(centre.x + r, centre.y + r));
    if (own != nullptr)
        EndViewDraw(own);
}

// Serves both to draw and to erase. The circle is worked out anew from m_pressPoint and
// m_lastPoint, while lines and rectangles use the stored segments, so none of these may change
// between drawing a band and erasing it.
void CTabViewCore::InvertDragBand(CDC* dc) {
    if (dc == nullptr)
        return;
    if (m_bandKind == kBandCircle) {
        DrawRubberCircle(m_pressPoint, m_lastPoint, dc);
    } else if (m_bandKind == kBandLine || m_bandKind == kBandRect) {
        InvertSegments(dc, m_bandSegments);
    }
}

void CTabViewCore::MoveDragBand(int kind, const CPoint& point) {
    CDC* dc = BeginViewDraw();
    // The old band must go while m_lastPoint, m_bandKind and m_bandSegments still describe it;
    // only then are they replaced.
    if (m_bDragDrawn)
        InvertDragBand(dc);
    m_lastPoint = point;
    m_bandKind = kind;
    m_bandSegments.clear();
    if (kind == kBandLine) {
        // The segments are kept rather than computed again on erasing, so a symmetry setting
        // changed in the meantime cannot leave traces of the band.
        m_bandSegments = GetRubberSegments(m_pressPoint, point);
    } else if (kind == kBandRect) {
        const CPoint a = m_pressPoint, b = point;
        // The drag may run in any direction: a press at (50, 80) and a point at (20, 30) give l
        // 20, r 50, t 30 and btm 80.
        const int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
        for (const auto& [from, to] :
             {std::pair(CPoint(l, t), CPoint(r, t)), std::pair(CPoint(l, btm), CPoint(r, btm)),
              std::pair(CPoint(l, t), CPoint(l, btm)), std::pair(CPoint(r, t), CPoint(r, btm))}) {
            // Each side is mirrored by itself, so one rectangle may add more than four segments.
            const auto side = GetRubberSegments(from, to);
            m_bandSegments.insert(m_bandSegments.end(), side.begin(), side.end());
        }
    }
    InvertDragBand(dc);
    m_bDragDrawn = true;
    if (dc != nullptr)
        EndViewDraw(dc);
}

void CTabViewCore::EraseDragBand() {
    // Without this test a second call would invert the pixels again and bring the band back.
    if (!m_bDragDrawn)
        return;
    CDC* dc = BeginViewDraw();
    InvertDragBand(dc);
    if (dc != nullptr)
        EndViewDraw(dc);
    m_bDragDrawn = false;
}

// Puts the band on a surface that does not show it yet, such as a freshly painted picture, and
// leaves m_bDragDrawn as it is. On a surface that already shows the band it would erase it.
void CTabViewCore::RedrawDragBand(CDC* dc) {
    if (m_bDragDrawn)
        InvertDragBand(dc);
}

void CTabViewCore::ResetMouseToolState() {
    // Erasing comes first, because a circle is found again from the two points cleared below.
    EraseDragBand();
    m_pressPoint = m_lastPoint = CPoint(-1, -1);
    m_pressPosition = CDoublePoint(-1.0, -1.0);
    m_bDragDrawn = false;
    m_bandKind = kBandNone;
    m_bandSegments.clear();
}

// ---- Mouse handlers

bool CTabViewCore::GetToolColor(int& colorIndex) const {
    CPaletteColor color(CRgbColor(0), CString());
    colorIndex = -1;
    // Succeeds only with a host that reports a colour and a non-negative index, so callers can use
    // colorIndex without another check.
    return m_toolHost != nullptr && m_toolHost->GetCurColor(color, colorIndex) && colorIndex >= 0;
}

int CTabViewCore::GetToolBeadViewMode() const {
    return m_toolHost != nullptr ? m_toolHost->GetBeadViewMode() : BEAD_VIEW_PAINT;
}

// The press is offered to one taker after another: the bead selector, the centre picking, the bell
// window, the nearest-colours window, the symbols sheet and last the drawing tools. Each one that
// takes it returns, so the order decides who wins.
void CTabViewCore::OnLButtonDown(UINT flags, const CPoint& point) {
    if (!HasDesign() || !CheckDesignPassword(kEditPassword))
        return;
    if (m_beadSelector != nullptr) {
        CBeadHit hit;
        const bool found = HitForTool(point, hit);
        m_beadSelector->OnViewLButtonDown(found, hit, flags, point);
        return;
    }
    // The centre is picked on the release, in OnLButtonUp; the press must not start a drag
    // meanwhile.
    if (m_symPaint != nullptr && m_symPaint->IsPickingCenter())
        return;
    if (m_bellWindow != nullptr) {
        CBeadHit bellHit;
        if (HitTestAnyBeadAt(point, bellHit))
            m_bellWindow->OnViewLButtonDown(bellHit.m_beadIndex);
        return;
    }
    CBeadHit hit;
    const bool hitBead = HitForTool(point, hit);
    // Ctrl + click belongs to the nearest-colours window.
    if ((flags & MK_CONTROL) != 0) {
        if (hitBead && hit.m_subCell != nullptr)
            if (IPanelsServices* panels = GetPanelsServices())
                panels->ShowNearestColors(*this, m_toolHost, hit);
        return;
    }
    // The symbols sheet gives a clicked bead's colour its symbol.
    if (hitBead)
        if (IPanelsServices* panels = GetPanelsServices(); panels != nullptr && panels->OnViewLButtonDown(*this, hit))
            return;
    if (m_toolHost == nullptr || m_toolHost->IsToolDialogOpen())
        return;
    const int tool = m_toolHost->GetDrawTool();
    int colorIndex = -1;
    if (tool < TOOL_LINE || tool > TOOL_REGION || !GetToolColor(colorIndex) || !hitBead)
        return;
    // The drag starts from the bead's centre, not from the pixel clicked, so FinishLine finds the
    // pressed bead again from this point.
    m_pressPoint = BeadCenter(hit);
    m_lastPoint = CPoint(-1, -1);
    m_bDragDrawn = false;
    if (tool == TOOL_REGION) {
        // The fill is complete on the press. Without a press point neither the moves nor the
        // release treat it as a drag.
        m_pressPoint = CPoint(-1, -1);
        FloodFill(hit, colorIndex, false, (flags & MK_SHIFT) != 0);
    }
}

void CTabViewCore::OnMouseMove(UINT flags, const CPoint& point) {
    if (HasDesign() && m_beadSelector != nullptr) {
        CBeadHit hit;
        const bool found = HitForTool(point, hit);
        m_beadSelector->OnViewMouseMove(found, hit, flags, point);
        return;
    }
    if (!HasDesign() || m_toolHost == nullptr)
        return;
    const int mode = m_toolHost->GetBeadViewMode();
    const int tool = m_toolHost->GetDrawTool();
    const bool leftDown = (flags & MK_LBUTTON) != 0;
    if (leftDown && m_symPaint != nullptr && m_symPaint->IsPickingCenter())
        return;
    // The press point, not the button flag, tells that a drag is under way.
    if (!m_toolHost->IsToolDialogOpen() && !(leftDown && mode == BEAD_VIEW_REMOVE && tool == TOOL_PENCIL) &&
        m_pressPoint.x != -1) {
        if (tool == TOOL_LINE) {
            MoveDragBand(kBandLine, point);
        } else if (tool == TOOL_RECTANGLE) {
            // While the pointer is off the picture the rectangle stays where it was last drawn.
            if (IsPointInImage(point))
                MoveDragBand(kBandRect, point);
        } else if (tool == TOOL_CIRCLE) {
            // A move reported at the same point would only erase and redraw the same circle.
            if (point != m_lastPoint)
                MoveDragBand(kBandCircle, point);
        }
    }
    CBeadHit hit;
    // A hit is not enough: the bead's sub-cell must exist and be shown, else the pointer counts as
    // being on no bead.
    const bool onBead = HitTestBeadAt(true, point, hit) && hit.m_subCell != nullptr && hit.m_subCell->m_shown != 0;
    const int bead = onBead ? hit.m_beadIndex : -1;
    // The pointer where the message found it keeps it; going to another bead brings the bead's description.
    if (m_statusMessage && m_statusMessage->bead == CStatusMessage::kBeadNotSeen)
        m_statusMessage->bead = bead;
    else if (m_statusMessage && m_statusMessage->bead != bead)
        ClearStatusMessage();
    m_toolHost->ShowBeadInfo(onBead ? &hit : nullptr);
}

void CTabViewCore::OnLButtonUp(UINT, const CPoint& point) {
    if (HasDesign() && m_beadSelector != nullptr) {
        m_beadSelector->OnViewLButtonUp(point);
        return;
    }
    if (m_symPaint != nullptr && m_symPaint->IsPickingCenter()) {
        // The release picks the centre and paints nothing.
        CBeadHit hit;
        if (HasDesign() && HitTestBeadAt(true, point, hit))
            m_symPaint->OnViewLButtonUp(hit);
        return;
    }
    // The Finish methods dereference m_pPatternImage without a test of their own, so a release
    // without a picture stops here.
    if (m_toolHost == nullptr || m_toolHost->IsToolDialogOpen() || !m_pPatternImage)
        return;
    if (!CheckDesignPassword(kEditPassword))
        return;
    const int tool = m_toolHost->GetDrawTool();
    const int mode = m_toolHost->GetBeadViewMode();
    switch (tool) {
    case TOOL_PENCIL:
        // The pencil paints on the release and needs no press point.
        PaintAtPoint(point, mode);
        break;
    case TOOL_LINE:
        if (m_pressPoint.x != -1)
            FinishLine(point, mode);
        break;
    case TOOL_RECTANGLE:
        if (m_pressPoint.x != -1)
            FinishRectangle(point, mode);
        break;
    case TOOL_CIRCLE:
        // Called even without a press point: FinishCircle tests for one itself and resets the drag
        // state either way.
        FinishCircle(point);
        break;
    default:
        break;
    }
}

// Both ends are resolved to beads, the beads between are collected in the way the design's kind
// needs, and the result is painted in the tool's colour. The view mode is not used.
void CTabViewCore::FinishLine(const CPoint& point, int) {
    EraseDragBand();
    CBeadHit first, last;
    const bool hitFirst = HitForTool(m_pressPoint, first);
    const bool hitLast = HitForTool(point, last);
    // A release on a bead snaps the line's end to its centre, as the press did; elsewhere the raw
    // point is kept.
    m_lastPoint = hitLast ? BeadCenter(last) : point;
    const CRect drawRect = m_pPatternImage->GetDrawRect();
    std::vector<CIntPair> beads;
    const bool samePart = hitFirst && hitLast && first.m_part == last.m_part;
    // Stars try three ways in turn, each only if the one before found nothing: the ray between two
    // beads of one part, the beads on the line, then the line's cells.
    if (m_pattern.IsAnyStar()) {
        if (samePart) {
            if (first.m_beadIndex == last.m_beadIndex)
                beads.emplace_back(first.m_part, first.m_beadIndex);
            else
                m_pattern.CollectStarRayBeads(first.m_beadIndex, last.m_beadIndex, beads);
        }
        if (beads.empty())
            m_pattern.CollectBeadsOnLine(m_pressPoint, m_lastPoint, drawRect, beads);
        if (beads.empty())
            m_pattern.CollectLineCells(m_pressPoint, m_lastPoint, drawRect, beads);
    } else if (m_pattern.m_kind == KIND_POD && m_pattern.m_podCellMap.GetSideCount() > 0) {
        // A pod's line follows its cell map within one part. With ends in different parts the list
        // stays empty and the fallback below paints just the two end beads.
        if (samePart)
            m_pattern.m_podCellMap.CollectLine(first.m_beadIndex, last.m_beadIndex, beads);
    } else {
        m_pattern.CollectLineCells(m_pressPoint, m_lastPoint, drawRect, beads);
    }
    if (beads.empty() && hitFirst && hitLast) {
        beads.emplace_back(first.m_part, first.m_beadIndex);
        beads.emplace_back(last.m_part, last.m_beadIndex);
    }
    int colorIndex = -1;
    if (!beads.empty() && GetToolColor(colorIndex))
        PaintCells(beads, colorIndex);
    ResetMouseToolState();
}

void CTabViewCore::FinishRectangle(const CPoint& point, int mode) {
    EraseDragBand();
    if (!IsPointInImage(point))
        return;
    // Copied because the reset on the next line sets m_pressPoint to -1.
    const CPoint press = m_pressPoint;
    ResetMouseToolState();
    CDoublePoint a, b;
    if (!CellFromPoint(press, a) || !CellFromPoint(point, b))
        return;
    // The press was snapped to its bead's centre rounded to a pixel: the box takes in that pixel's width, so the
    // bead pressed on is inside it at any zoom.
    const CRect drawRect = m_pPatternImage->GetDrawRect();
    // One pixel as a fraction of the picture: at a width of 400 it is 0.0025, so a drag from 0.5
    // to 0.25 collects from 0.2475 to 0.5025.
    const double slackX = drawRect.Width() > 0 ? 1.0 / drawRect.Width() : 0.0;
    const double slackY = drawRect.Height() > 0 ? 1.0 / drawRect.Height() : 0.0;
    const CDoublePoint low(std::min(a.x, b.x) - slackX, std::min(a.y, b.y) - slackY);
    const CDoublePoint high(std::max(a.x, b.x) + slackX, std::max(a.y, b.y) + slackY);
    a = low;
    b = high;
    std::vector<CIntPair> beads;
    if (mode == BEAD_VIEW_RESTORE) {
        // Removed beads and shown ones alike.
        m_pattern.CollectBeadsInRect(a, b, beads, true, CString());
        m_pattern.CollectBeadsInRect(a, b, beads, false, CString());
    } else {
        m_pattern.CollectBeadsInRect(a, b, beads, true, CString());
    }
    int colorIndex = 0;
    // Only painting needs a colour. The other modes go on without one and pass 0.
    if (mode == BEAD_VIEW_PAINT && !GetToolColor(colorIndex))
        return;
    PaintCells(beads, mode == BEAD_VIEW_PAINT ? colorIndex : 0);
}

void CTabViewCore::FinishCircle(const CPoint& point) {
    // The band drawn is the one through the last move's point.
    EraseDragBand();
    m_lastPoint = point;
    if (m_pressPoint.x != -1 && m_lastPoint.x != -1) {
        CDoublePoint centre;
        const CRect drawRect = m_pPatternImage->GetDrawRect();
        int colorIndex = -1;
        if (CellFromPoint(m_pressPoint, centre) && drawRect.Width() > 0 && GetToolColor(colorIndex)) {
            const double dx = m_lastPoint.x - m_pressPoint.x, dy = m_lastPoint.y - m_pressPoint.y;
            // Both offsets are divided by the width alone, so the radius is a fraction of the
            // picture's width: 50 pixels at a width of 400 give 0.125.
            const double radius = std::sqrt(dx * dx + dy * dy) / drawRect.Width();
            std::vector<CIntPair> beads;
            m_pattern.CollectBeadsInCircle(centre, radius, beads, true, CString());
            PaintCells(beads, colorIndex);
        }
    }
    ResetMouseToolState();
}

void CTabViewCore::PaintAtPoint(const CPoint& point, int mode) {
    CBeadHit hit;
    // Restoring looks for a removed bead, the other modes for a shown one.
    const bool hitBead = HitTestBeadAt(mode != BEAD_VIEW_RESTORE, point, hit);
    if (mode == BEAD_VIEW_PAINT) {
        if (!hitBead) {
            MessageBeep(MB_ICONEXCLAMATION);
        } else {
            // This comes before GetToolColor because selecting the part can change the host's
            // current colour, and the bead gets the colour current afterwards.
            if (GetDesignAppSettings().GetBeadPaintMode() != 1)
                SelectPartOfBead(hit);
            int colorIndex = -1;
            if (GetToolColor(colorIndex) && PaintOneBead(hit, colorIndex))
                m_pattern.SetModified(true);
        }
    } else if ((mode == BEAD_VIEW_REMOVE || mode == BEAD_VIEW_RESTORE) && hitBead) {
        PaintCells({CIntPair(hit.m_part, hit.m_beadIndex)}, 0);
    }
    UpdatePaletteCounts(true);
}

bool CTabViewCore::PaintOneBead(const CBeadHit& hit, int colorIndex) {
    // The part index is checked before GetPart uses it and the bead index before GetBead does, so
    // the order of these tests matters. A bead that is not shown is refused.
    if (!CheckDesignPassword(kEditPassword) || hit.m_part < 0 || hit.m_beadIndex < 0 ||
        hit.m_part >= m_pattern.GetPartCount() || hit.m_beadIndex >= m_pattern.GetPart(hit.m_part).GetBeadCount() ||
        !m_pattern.GetPart(hit.m_part).GetBead(hit.m_beadIndex).IsShown())
        return false;
    return PaintCells({CIntPair(hit.m_part, hit.m_beadIndex)}, colorIndex);
}

bool CTabViewCore::SelectPartOfBead(const CBeadHit& hit) {
    // False also means that the bead's part is already current, in which case the host's colour
    // choice is left alone.
    if (m_toolHost == nullptr || m_window == nullptr || hit.m_part < 0 || hit.m_part >= m_pattern.GetPartCount() ||
        hit.m_part == m_window->GetCurPartIndex() || hit.m_subCell == nullptr)
        return false;
    const CColorSet& palette = m_pattern.GetPart(hit.m_part).m_palette;
    const int color = hit.m_subCell->m_colorIndex;
    // A colour index outside the part's palette gives an empty code; the host is still told to go
    // to the part.
    const CString mfg = color >= 0 && color < palette.GetColorCount() ? palette.GetColor(color)->m_mfgCode : CString();
    m_toolHost->SelectPartColor(hit.m_part, mfg);
    return true;
}
