/*
 * Runs the hand pick as a modal dialog and switches the eye dropper between open and closed,
 * behind the registered IColorPanels interface.
 */
#include "panels/ui/ColorPanelsImpl.h"

#include "panels/ui/EyeDropperAreaDlg.h"
#include "panels/ui/HandPickColorDlg.h"
#include "view/ui/CtrlPane.h"

// Without a control pane the dialog gets part 0; unless it ends with OK, chosen stays untouched.
bool CColorPanelsImpl::RunHandPick(CPattern& design, wxWindow* parent, std::vector<int>& chosen) {
    CCtrlPane* pane = GetControlPaneWindow();
    CHandPickColorDlg dialog(design, pane != nullptr ? pane->GetCurPartIndex() : 0, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetResult();
    return true;
}

void CColorPanelsImpl::ToggleEyeDropper(wxWindow* frame) {
    if (GetOpenEyeDropper() != nullptr)
        CloseOpenEyeDropper();
    else
        OpenEyeDropper(frame);
}

platform::ScopedHook<IColorPanels*> InstallColorPanels() {
    static CColorPanelsImpl panels;
    return RegisterColorPanels(&panels);
}
