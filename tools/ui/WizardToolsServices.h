#pragma once
// The new-design wizard as the view and the frame reach it: opening the sheet, the star-side window after a new
// star, and the picture page's refresh.

#include "tools/ui/SymPaintServices.h"

// Over symmetric drawing and bead selection; the frame's tool windows build on both.
class CWizardToolsServices : public CSymPaintToolsServices {
public:
    bool RunNewDesignWizard(CTabViewCore& view, CTabViewToolWindows& windows,
                            const CNewDesignWizardFrame& frame) override;
    bool HasNewDesignWizard() const override { return true; }
    void OnNewDesignWizardFinished(CTabViewCore& view, CTabViewToolWindows& windows, wxWindow* viewWindow) override;
    void UpdateWizardImagePage(CTabViewToolWindows& windows) override;
};
