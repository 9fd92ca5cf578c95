#pragma once
// The colour picker's palette as a person sees it: a colour button found by its control id under a window, and
// the colour its face shows.

#include "controls/ui/ColorSelector.h"
#include "controls/ui/PaintedWindow.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"

namespace controls_uitest {

// The palette's colour button of the index (0..127), found by its control id under `root`; null when none is.
inline CAsButton* PaletteButton(wxWindow* root, int index) {
    for (CAsButton* button : platform::uitest::ChildrenOf<CAsButton>(root))
        if (button->GetControlId() == CBtnContainer::kFirstButtonId + index)
            return button;
    return nullptr;
}

// The colour a shown palette button paints inside its raised edge (white for an empty slot), once it has
// repainted itself whole.
inline COLORREF ShownButtonColor(CAsButton* button) {
    InvalidateWindow(button);
    platform::WindowBacking& backing = platform::WindowBacking::Of(button);
    for (int round = 0; round < 200 && !backing.InvalidRegion().IsEmpty(); ++round) {
        button->Update();
        platform::uitest::PumpEvents();
    }
    const wxSize size = button->GetClientSize();
    return platform::uitest::WindowPixel(button, size.x / 2, size.y / 2);
}

} // namespace controls_uitest
