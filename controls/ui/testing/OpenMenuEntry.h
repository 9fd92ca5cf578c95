#pragma once
// Which entry of a menu bar shows its pop-up, as a person sees it: the entry the open pop-up hangs under.

#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"

namespace controls_uitest {

// The index of the bar's entry under which the open menu's first pop-up stands, or -1 when no menu is open.
inline int OpenMenuEntry(const COfficeMenuBar& bar) {
    COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
    COfficeMenuPopup* popup = tracker != nullptr ? tracker->GetLevelWindow(0) : nullptr;
    if (popup == nullptr || !popup->IsShown())
        return -1;
    return bar.HitTest(bar.ScreenToClient(popup->GetScreenPosition()).x);
}

} // namespace controls_uitest
