#pragma once
// The new-design wizard as the view and the frame reach it: opening the sheet, the star-side window after a new
// star, and the picture page's refresh.

#include "platform/Hook.h"
#include "view/ToolsServices.h"

class CWizardToolsServices : public IToolsServices {
public:
    bool RunNewDesignWizard(CTabViewCore& view, CTabViewToolWindows& windows,
                            const CNewDesignWizardFrame& frame) override;
    bool HasNewDesignWizard() const override { return true; }
    void OnNewDesignWizardFinished(CTabViewCore& view, CTabViewToolWindows& windows, wxWindow* viewWindow) override;
    void UpdateWizardImagePage(CTabViewToolWindows& windows) override;
};

// Registers the services for the program's lifetime.
platform::HookSet InstallWizardToolsServices();
