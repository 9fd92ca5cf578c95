#pragma once
// The colour dialogs' host over the design view and the control pane the view's tools use.

#include "panels/PanelsHost.h"

class CTabViewCore;
class IViewToolHost;

class CTabViewPanelsHost : public IPanelsHost {
public:
    // The pane may be null (no pane: part 0, nothing to refill).
    CTabViewPanelsHost(CTabViewCore& view, IViewToolHost* pane) : m_view(view), m_pane(pane) {}
    virtual ~CTabViewPanelsHost() = default;

    CPattern& GetDesign() override;
    void RedrawDesign() override;
    void InvalidateView() override;
    void RenderChangedCells(const std::vector<CIntPair>& cells) override;
    void RedrawCellsOfColor(const CString& mfgCode, int part) override;
    void ResetUndo() override;
    void AddUndoStepByDiff(const CPattern& before) override;
    void SetModifiedAndRefresh() override;
    int GetCurPartIndex() const override;
    void SetCurPartIndex(int part) override;
    void UpdatePaletteList(bool keepPosition, int part) override;
    void FillColorList() override;
    void DimColors() override;

private:
    CTabViewCore& m_view;
    IViewToolHost* m_pane;
};
