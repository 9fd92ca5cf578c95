#pragma once
// The colour panels' windows as the view and the frame reach them.

#include "platform/Hook.h"
#include "view/PanelsServices.h"

class CPanelsServices : public IPanelsServices {
public:
    bool CanReplacePalette() const override { return true; }
    bool ReplacePalette(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    bool CanEditPackageData() const override { return true; }
    bool EditPackageData(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    IColorPanels* GetPaneListPanels() override;
};

// Registers the colour panels' windows for the program's run.
platform::ScopedHook<IPanelsServices*> InstallPanelsServices();
