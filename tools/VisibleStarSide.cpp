#include "tools/VisibleStarSide.h"

#include "design/Pattern.h"

UINT GetStarSideRadio(const CPattern& design) {
    return design.m_visibleSide != 0 ? IDC_STAR_BACK_SIDE : IDC_STAR_FRONT_SIDE;
}

bool ChooseStarSide(CPattern& design, UINT radio, IStarSideView& view) {
    const int side = radio == IDC_STAR_BACK_SIDE ? 1 : 0;
    if (design.m_visibleSide == side)
        return false;
    // Showing the other side changes nothing to save: the modified state stays what it was (a forced "not
    // modified" let earlier edits close without the save question).
    const bool modified = design.IsModified();
    design.SetVisibleStarSide(side);
    view.RedrawAndRefresh();
    design.SetModified(modified);
    view.PostToMainWindow(kStarSideChangedMessageName);
    return true;
}
