#pragma once
// What the colour and symbol dialogs ask of the design view and the control pane while they edit the working
// design. The window library passes the real view and pane; tests pass a recording fake.

#include "design/BeadHit.h"
#include "platform/WinTypes.h"

#include <vector>

class CPattern;

class IPanelsHost {
public:
    // The view's working design.
    virtual CPattern& GetDesign() = 0;
    // Full render keeping zoom and scroll position.
    virtual void RedrawDesign() = 0;
    // Repaint without a render (marks changed).
    virtual void InvalidateView() = 0;
    // Repaint the given (part, bead) cells into the shown picture.
    virtual void RenderChangedCells(const std::vector<CIntPair>& cells) = 0;
    virtual void RedrawCellsOfColor(const CString& mfgCode, int part) = 0;
    // The view's undo history.
    virtual void ResetUndo() = 0;
    virtual void AddUndoStepByDiff(const CPattern& before) = 0;
    // Modified, colour use recounted and the pane's list refreshed.
    virtual void SetModifiedAndRefresh() = 0;

    // The control pane.
    virtual int GetCurPartIndex() const = 0;
    virtual void SetCurPartIndex(int part) = 0;
    virtual void UpdatePaletteList(bool keepPosition, int part) = 0;
    virtual void FillColorList() = 0;
    // Its "Погасить" button: the design's colour groups cleared and the view repainted.
    virtual void DimColors() = 0;

protected:
    ~IPanelsHost() = default;
};
