#pragma once
// The rules of the bead selector dialogs, in which the user picks beads in the design view with a pencil, a
// filled rectangle or a filled circle while the dialog stays open: the tool buttons, the tool shared by every
// selector of the run, the rubber drag, and the forbidden-zone selection that marks, unmarks or toggles the
// picked beads.

#include "design/BeadHit.h"
#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

#include <vector>

class CPattern;
class CColorGroups;

// What a selector asks of the design view.
class IBeadSelectorView {
public:
    // Inverted figures: drawn twice they erase.
    virtual void DrawRubberLine(const CPoint& a, const CPoint& b) = 0;
    virtual void DrawRubberCircle(const CPoint& centre, const CPoint& point) = 0;
    // The design drawn again keeping zoom and scroll position.
    virtual void RedrawDesign() = 0;
    // A client point as a relative design point; false outside the picture.
    virtual bool CellFromPoint(const CPoint& point, CDoublePoint& cell) = 0;
    // Toggles the mark of one sub-cell and shows the bead again.
    virtual void RepaintCell(int part, int bead, int subCell) = 0;

protected:
    ~IBeadSelectorView() = default;
};

// How a derived dialog builds its selector.
struct CBeadSelectorSetup {
    int templateId = 0;
    BYTE undoButtons = 0;    // the template has undo (267) and redo (268) and the selector drives them
    BYTE clearAllButton = 0; // button 271 is an icon button
    int toolCount = 3;       // tool buttons, 1 to 3
};

enum { SELECTOR_TOOL_PENCIL = 0, SELECTOR_TOOL_NONE = 1, SELECTOR_TOOL_RECTANGLE = 2, SELECTOR_TOOL_CIRCLE = 3 };

struct CSelectorToolButton {
    UINT id;
    int tool;
    UINT icon;
    UINT tip;
};

// The buttons a tool count creates, in order: pencil, rectangle, circle.
std::vector<CSelectorToolButton> GetSelectorToolButtons(int toolCount);
// The tool of a tool command (1339..1343); false for 1342 and other ids.
bool GetToolOfCommand(UINT id, int& tool);
// The button of a tool; 0 for the tool without a button.
UINT GetButtonOfTool(int tool);

// The current tool (shared by every selector until the program ends) and the drag of a rectangle or circle.
class CBeadSelector {
public:
    explicit CBeadSelector(IBeadSelectorView& view);
    virtual ~CBeadSelector() = default;

    static int GetCurrentTool() { return s_currentTool; }
    static void SetCurrentTool(int tool) { s_currentTool = tool; }

    // A tool command: false when it is none. A figure being dragged is taken away.
    bool OnToolCommand(UINT id);

    bool IsDragStarted() const { return m_dragStart.x >= 0; }
    void ResetDrag();
    CPoint GetDragStart() const { return m_dragStart; }
    CPoint GetDragEnd() const { return m_dragEnd; }

    // The drag protocol of the rectangle and circle tools.
    void StartDrag(const CPoint& point);
    void MoveDrag(const CPoint& point);
    // The figure is taken away and the end point kept; false when no drag was started.
    bool EndDrag(const CPoint& point);

protected:
    void DrawFigure();
    IBeadSelectorView& m_view;

private:
    static int s_currentTool;
    CPoint m_dragStart{-1, -1};
    CPoint m_dragEnd{-1, -1};
    bool m_rubberShown = false;
};

// The tabs of the forbidden-zone selection: what a picked bead undergoes.
enum { ZONE_TAB_MARK = 0, ZONE_TAB_UNMARK = 1, ZONE_TAB_TOGGLE = 2 };

// Marking the beads of the forbidden zone.
class CForbiddenZoneSelector : public CBeadSelector {
public:
    static constexpr CBeadSelectorSetup kSetup{983, 0, 0, 3};

    CForbiddenZoneSelector(CPattern& design, IBeadSelectorView& view);

    static int GetCurrentTab() { return s_currentTab; }
    static void SetCurrentTab(int tab) { s_currentTab = tab; }

    // The view's mouse events.
    void OnViewLButtonDown(bool found, const CBeadHit& hit, UINT flags, const CPoint& point);
    void OnViewMouseMove(bool found, const CBeadHit& hit, UINT flags, const CPoint& point);
    void OnViewLButtonUp(const CPoint& point);

    // The current tab applied to one sub-cell.
    void ApplyToBead(int part, int bead, int subCell);
    // "Погасить все": false when there was nothing to remove.
    bool SwitchOffAll();
    // The number of marked beads with a blank between thousands.
    CString GetCountText() const;

private:
    void ApplyRectangle();
    void ApplyCircle();

    static int s_currentTab;
    CPattern& m_design;
    CBeadHit m_lastHit;
};
