/*
 * Turns tool commands and mouse events of the design view into marked or unmarked beads. The
 * pencil acts on the bead under the mouse at once, while the rectangle and circle run a drag of
 * StartDrag, MoveDrag and EndDrag, and the beads inside are collected when the button is released.
 * Both ways end in ApplyToBead, where the current tab decides whether a bead's mark flips. The
 * current tool and tab are static, so they outlast a single selector.
 */
#include "tools/BeadSelector.h"

#include "design/Pattern.h"
#include "foundation/Texts.h"

namespace {

constexpr UINT kPencilButton = 1339;
constexpr UINT kNoToolCommand = 1340;
constexpr UINT kRectangleButton = 1341;
constexpr UINT kIgnoredCommand = 1342;
constexpr UINT kCircleButton = 1343;

constexpr CSelectorToolButton kToolButtons[] = {
    {kPencilButton, SELECTOR_TOOL_PENCIL, 579, 421},
    {kRectangleButton, SELECTOR_TOOL_RECTANGLE, 584, 425},
    {kCircleButton, SELECTOR_TOOL_CIRCLE, 588, 427},
};

} // namespace

std::vector<CSelectorToolButton> GetSelectorToolButtons(int toolCount) {
    std::vector<CSelectorToolButton> buttons;
    for (int i = 0; i < toolCount && i < 3; ++i)
        buttons.push_back(kToolButtons[i]);
    return buttons;
}

bool GetToolOfCommand(UINT id, int& tool) {
    switch (id) {
    case kPencilButton:
        tool = SELECTOR_TOOL_PENCIL;
        return true;
    case kNoToolCommand:
        tool = SELECTOR_TOOL_NONE;
        return true;
    case kRectangleButton:
        tool = SELECTOR_TOOL_RECTANGLE;
        return true;
    case kCircleButton:
        tool = SELECTOR_TOOL_CIRCLE;
        return true;
    case kIgnoredCommand:
    default:
        return false;
    }
}

UINT GetButtonOfTool(int tool) {
    for (const CSelectorToolButton& button : kToolButtons)
        if (button.tool == tool)
            return button.id;
    return 0;
}

int CBeadSelector::s_currentTool = SELECTOR_TOOL_PENCIL;

CBeadSelector::CBeadSelector(IBeadSelectorView& view) : m_view(view) {}

bool CBeadSelector::OnToolCommand(UINT id) {
    int tool = 0;
    if (!GetToolOfCommand(id, tool))
        return false;
    s_currentTool = tool;
    // ResetDrag only forgets the figure and does not erase it, so a visible one needs a redraw of
    // the design. DrawFigure could not erase it here, because it picks the shape from
    // s_currentTool, which has already changed.
    if (m_rubberShown) {
        ResetDrag();
        m_view.RedrawDesign();
    } else {
        ResetDrag();
    }
    return true;
}

void CBeadSelector::ResetDrag() {
    m_rubberShown = false;
    // A negative x in the start point is what IsDragStarted reads as no drag.
    m_dragStart = m_dragEnd = CPoint(-1, -1);
}

void CBeadSelector::StartDrag(const CPoint& point) {
    m_rubberShown = false;
    m_dragStart = point;
}

void CBeadSelector::DrawFigure() {
    if (s_currentTool == SELECTOR_TOOL_RECTANGLE)
        m_view.DrawRubberLine(m_dragStart, m_dragEnd);
    else if (s_currentTool == SELECTOR_TOOL_CIRCLE)
        m_view.DrawRubberCircle(m_dragStart, m_dragEnd);
}

void CBeadSelector::MoveDrag(const CPoint& point) {
    if (!IsDragStarted())
        return;
    // The old figure must be drawn again at the old end point, which erases it, before m_dragEnd
    // moves on; otherwise it would stay on the screen.
    if (m_rubberShown)
        DrawFigure();
    m_dragEnd = point;
    m_rubberShown = true;
    DrawFigure();
}

bool CBeadSelector::EndDrag(const CPoint& point) {
    if (!IsDragStarted())
        return false;
    if (m_rubberShown)
        DrawFigure();
    m_rubberShown = false;
    // Set here too, so a click without any movement still has a valid end point, equal to its
    // start.
    m_dragEnd = point;
    return true;
}

int CForbiddenZoneSelector::s_currentTab = ZONE_TAB_MARK;

CForbiddenZoneSelector::CForbiddenZoneSelector(CPattern& design, IBeadSelectorView& view)
    : CBeadSelector(view), m_design(design) {}

void CForbiddenZoneSelector::OnViewLButtonDown(bool found, const CBeadHit& hit, UINT, const CPoint& point) {
    const int tool = GetCurrentTool();
    if (tool == SELECTOR_TOOL_RECTANGLE || tool == SELECTOR_TOOL_CIRCLE) {
        StartDrag(point);
    } else if (tool == SELECTOR_TOOL_PENCIL && found) {
        m_lastHit = hit;
        ApplyToBead(hit.m_part, hit.m_beadIndex, hit.m_subCellIndex);
    }
}

void CForbiddenZoneSelector::OnViewMouseMove(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) {
    const int tool = GetCurrentTool();
    if (tool == SELECTOR_TOOL_RECTANGLE || tool == SELECTOR_TOOL_CIRCLE) {
        // Needs no button test: MoveDrag ignores movement until StartDrag has run.
        MoveDrag(point);
    } else if (tool == SELECTOR_TOOL_PENCIL && (flags & 0x0001) != 0 && found && hit.IsDifferent(m_lastHit)) {
        // Remembering the last hit makes a held pencil act once per bead entered. Without it, the
        // toggle tab would flip the same bead with every small movement.
        m_lastHit = hit;
        ApplyToBead(hit.m_part, hit.m_beadIndex, hit.m_subCellIndex);
    }
}

void CForbiddenZoneSelector::OnViewLButtonUp(const CPoint& point) {
    const int tool = GetCurrentTool();
    if (tool != SELECTOR_TOOL_RECTANGLE && tool != SELECTOR_TOOL_CIRCLE)
        return;
    if (EndDrag(point)) {
        if (tool == SELECTOR_TOOL_RECTANGLE)
            ApplyRectangle();
        else
            ApplyCircle();
    }
    // Comes after the figure is applied, since ApplyRectangle and ApplyCircle read the drag points
    // that this clears.
    ResetDrag();
}

void CForbiddenZoneSelector::ApplyToBead(int part, int bead, int subCell) {
    if (part < 0 || bead < 0 || subCell < 0)
        return;
    const bool marked = m_design.IsColorInGroup(part, bead, subCell);
    const int tab = s_currentTab;
    // RepaintCell toggles the mark, so it is called only when a flip gives the wanted state: with
    // ZONE_TAB_MARK an already marked bead is left alone, as a call would unmark it.
    if ((tab == ZONE_TAB_MARK && !marked) || (tab == ZONE_TAB_UNMARK && marked) || tab == ZONE_TAB_TOGGLE)
        m_view.RepaintCell(part, bead, subCell);
}

void CForbiddenZoneSelector::ApplyRectangle() {
    CDoublePoint a, b;
    // Both corners must lie in the picture; a drag that ends outside it changes nothing.
    if (!m_view.CellFromPoint(GetDragStart(), a) || !m_view.CellFromPoint(GetDragEnd(), b))
        return;
    std::vector<CIntPair> beads;
    m_design.CollectBeadsInRect(a, b, beads, true, CString());
    for (const CIntPair& bead : beads)
        ApplyToBead(bead.m_first, bead.m_second, 0);
}

void CForbiddenZoneSelector::ApplyCircle() {
    CDoublePoint centre, edge;
    if (!m_view.CellFromPoint(GetDragStart(), centre) || !m_view.CellFromPoint(GetDragEnd(), edge))
        return;
    std::vector<CIntPair> beads;
    // The drag starts at the centre, and its length in design coordinates, not screen pixels, is
    // the radius.
    m_design.CollectBeadsInCircle(centre, centre.DistanceTo(edge, 1.0), beads, true, CString());
    for (const CIntPair& bead : beads)
        ApplyToBead(bead.m_first, bead.m_second, 0);
}

bool CForbiddenZoneSelector::SwitchOffAll() {
    if (!m_design.HasColorGroups())
        return false;
    m_design.ClearColorGroups();
    return true;
}

CString CForbiddenZoneSelector::GetCountText() const {
    CString text;
    FormatGroupedNumberTo(text, static_cast<DWORD>(m_design.m_colorGroups.size()), ' ');
    return text;
}
