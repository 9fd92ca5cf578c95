/*
 * Decides where a wizard button leads and carries out the closing steps against an IWizardHost, so
 * no window is needed here. The routing functions take the page, the button and the project type
 * and return a value without changing anything. RouteWizardCommand in the header runs the palette
 * check when it matters and hands the result to RouteWizardCommandChecked. FinishWizard and
 * CancelWizard change the view's design and drive the host in a fixed order.
 */
#include "tools/WizardSheetRules.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "tools/WizardData.h"

namespace {

CWizardRoute Go(int page) {
    return {CWizardRoute::GoTo, page};
}

// The framework's neighbour in page order.
CWizardRoute Neighbour(int page, UINT id) {
    // Back from page 0 gives -1 and Next from page 5 gives 6; both lie outside the pages and come
    // back as -1.
    const int next = id == IDC_WIZ_BACK ? page - 1 : page + 1;
    return {CWizardRoute::Default, next >= 0 && next < WIZ_PAGE_COUNT ? next : -1};
}

} // namespace

CWizardRoute RouteWizardCommandChecked(int page, UINT id, int projectType, bool paletteCheckPassed) {
    if (id == static_cast<UINT>(IDCANCEL))
        return {CWizardRoute::Cancel, page};
    if (id != IDC_WIZ_BACK && id != IDC_WIZ_NEXT)
        return {CWizardRoute::Default, -1};
    const bool next = id == IDC_WIZ_NEXT;
    switch (page) {
    case WIZ_PAGE_PROJECT_TYPE:
        if (next)
            return projectType == 2 ? Go(WIZ_PAGE_EXISTING_DESIGN) : Go(WIZ_PAGE_PALETTE);
        break;
    case WIZ_PAGE_EXISTING_DESIGN:
        break;
    case WIZ_PAGE_ORIGINAL_IMAGE:
        if (!next)
            return Go(WIZ_PAGE_PROJECT_TYPE);
        break;
    case WIZ_PAGE_GEOMETRIC:
        // Back names the palette page outright because the neighbour, 5 - 1 = 4, is the classic
        // page, which a geometric project skips.
        return next ? CWizardRoute{CWizardRoute::Finish, page} : Go(WIZ_PAGE_PALETTE);
    case WIZ_PAGE_CLASSIC:
        if (next)
            return {CWizardRoute::Finish, page};
        break;
    case WIZ_PAGE_PALETTE:
        if (!next)
            return Go(WIZ_PAGE_PROJECT_TYPE);
        // An existing design leaves before the check result is looked at and gets the neighbour, 3
        // + 1 = 4.
        if (projectType == 2)
            break;
        if (!paletteCheckPassed)
            return {CWizardRoute::Stay, page};
        return Go(projectType == 0 ? WIZ_PAGE_CLASSIC : WIZ_PAGE_GEOMETRIC);
    default:
        return {CWizardRoute::Default, -1};
    }
    return Neighbour(page, id);
}

UINT GetWizardPageIcon(int page, int projectType, bool firstProjectTypeActivation) {
    if (page == WIZ_PAGE_PROJECT_TYPE)
        return firstProjectTypeActivation ? 0u : static_cast<UINT>(IDI_WIZARD);
    switch (projectType) {
    case 0:
        return IDI_WIZARD_CLASSIC;
    case 2:
        return IDI_WIZARD_EXISTING;
    default:
        return IDI_WIZARD_GEOMETRIC;
    }
}

bool IsWizardBackShown(int page) {
    return page != WIZ_PAGE_PROJECT_TYPE;
}

void FinishWizard(int page, bool applied, const std::vector<int32_t>& copyEffects, const CWizardData& record,
                  IWizardHost& host) {
    CPattern& design = host.GetViewDesign();
    if (applied && design.IsEffectListChanged(copyEffects))
        host.RebuildMainMenu();
    if (design.m_withoutOriginal == 0) {
        design.m_pictureBehind = 1;
        design.m_pictureBehindHidden = 1;
        design.ShowContour(true);
    }
    if (page == WIZ_PAGE_CLASSIC)
        host.RenderAndFitZoom();
    record.Save();
    host.ClearWizardPointer();
    design.SetModified(true);
    if (page == WIZ_PAGE_GEOMETRIC)
        host.RefreshBeadShapes();
    host.PostViewMessage(kWizardFinishedMessageName);
    // A bell takes precedence: for it the symmetric-paint setting is not even asked.
    if (record.m_designParams.m_kind == KIND_BELL)
        host.PostViewMessage(kBellStartMessageName);
    else if (host.IsSymmetricPaintAfterCreate())
        host.PostFrameCommand(ID_SYMMETRIC_DRAWING);
    host.UpdateToolbarForKind();
}

void CancelWizard(bool applied, const CPattern& designCopy, const CImage* imageCopy, const CWizardData& record,
                  IWizardHost& host) {
    // The copy goes back whenever something was applied: keeping the applied design dropped the user's own.
    if (applied) {
        // The design has to be back before either host call below, since both draw it again.
        host.GetViewDesign() = designCopy;
        if (imageCopy != nullptr)
            host.RestoreOriginalImage(*imageCopy);
        else
            host.RenderAsOpened();
    }
    record.Save();
    host.ClearWizardPointer();
}
