#pragma once
// The layout trace: what the windows draw wrong as a person sees it (texts cut or drawn over each other, pictures past
// their room or missing from the resources), told per top-level window as it paints. A maintainer asks the programs
// for it with STITCHORA_TRACE=layout; the layout check reads the same faults. Nothing is measured while no trace runs.

#include "platform/Hook.h"

#include <string>

class wxWindow;

namespace platform {

class ILayoutFaults {
public:
    virtual ~ILayoutFaults() = default;
    // A fault drawn while the top-level window `top` painted; told at each paint that draws it.
    virtual void Drawn(wxWindow* top, const std::string& fault) = 0;
    // A picture the resources lack, whichever window asked for it.
    virtual void Missing(const std::string& fault) = 0;
    // `top` is gone: another window may come at its address.
    virtual void Gone(wxWindow* top) = 0;
};

// Tells `faults` of every paint while the set lives.
HookSet InstallLayoutTrace(ILayoutFaults* faults);

// The programs' trace: with STITCHORA_TRACE naming "layout" (a list split by commas or spaces), each fault goes to
// stderr once per window, as "layout: <window title>: <fault>"; an empty set otherwise.
HookSet InstallLayoutTraceIfAsked();

} // namespace platform
