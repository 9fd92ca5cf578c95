#pragma once
// The colour panels the control pane reaches: the hand-pick dialog and the screen eyedropper. The pane's own
// list keeps coming from the panels services.

#include "platform/Hook.h"
#include "view/ui/ColorPanels.h"

class CColorPanelsImpl : public IColorPanels {
public:
    bool RunHandPick(CPattern& design, wxWindow* parent, std::vector<int>& chosen) override;
    bool HasEyeDropper() const override { return true; }
    void ToggleEyeDropper(wxWindow* frame) override;
};

// Registers the colour panels for the program's run.
platform::ScopedHook<IColorPanels*> InstallColorPanels();
