#pragma once
// The new-design wizard sheet without its window: which page a button leads to, the header icon of each page,
// and what Finish and Cancel do to the design view, the control pane and the main frame.

#include "platform/MessageBox.h"
#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <vector>

class CImage;
class CPattern;
class CWizardData;

enum EWizardPage : int {
    WIZ_PAGE_PROJECT_TYPE = 0,
    WIZ_PAGE_EXISTING_DESIGN = 1,
    WIZ_PAGE_ORIGINAL_IMAGE = 2,
    WIZ_PAGE_PALETTE = 3,
    WIZ_PAGE_CLASSIC = 4,
    WIZ_PAGE_GEOMETRIC = 5,
    WIZ_PAGE_COUNT = 6,
};

enum : UINT {
    IDC_WIZ_BACK = 12323,
    IDC_WIZ_NEXT = 12324,
    IDC_WIZARD_STATUS = 77,
    IDI_WIZARD = 594,
    IDI_WIZARD_CLASSIC = 601,
    IDI_WIZARD_EXISTING = 600,
    IDI_WIZARD_GEOMETRIC = 598,
};

inline constexpr char kWizardFinishedMessageName[] = "MsgNewDesignWizardFinished";
inline constexpr char kBellStartMessageName[] = "Msg3DBellDlgStart";

// What the sheet does with a button press.
struct CWizardRoute {
    enum EAction { Default, GoTo, Stay, Finish, Cancel } m_action = Default;
    int m_page = -1; // GoTo: the page; Default: the neighbour in page order the framework moves to, -1 for none
};

// `paletteCheck` runs the palette page's Next check; it is asked only when that check decides the route.
template <class Check> CWizardRoute RouteWizardCommand(int page, UINT id, int projectType, Check&& paletteCheck);
CWizardRoute RouteWizardCommandChecked(int page, UINT id, int projectType, bool paletteCheckPassed);

// The icon a page's activation sets; 0 leaves the header's (the project-type page's first activation).
UINT GetWizardPageIcon(int page, int projectType, bool firstProjectTypeActivation);
bool IsWizardBackShown(int page);

// What Finish and Cancel reach outside the sheet. Calls come in the order of the steps.
class IWizardHost {
public:
    virtual ~IWizardHost() = default;
    virtual CPattern& GetViewDesign() = 0;
    virtual void RebuildMainMenu() = 0;
    // Renders the design with no palette change, fits the zoom and repaints.
    virtual void RenderAndFitZoom() = 0;
    // Cancel: renders the design back at the zoom and place the view had when the wizard opened.
    virtual void RenderAsOpened() = 0;
    virtual void ClearWizardPointer() = 0;
    virtual void RefreshBeadShapes() = 0;
    virtual void PostViewMessage(const char* name) = 0;
    virtual void PostFrameCommand(UINT id) = 0;
    virtual bool IsSymmetricPaintAfterCreate() = 0;
    virtual void UpdateToolbarForKind() = 0;
    // Cancel: the original-image window rebuilt from the copy, the design redrawn as it was shown at the wizard's
    // opening, the pane re-synced.
    virtual void RestoreOriginalImage(const CImage& image) = 0;
};

// Finish on page 4 or 5: the menu, picture flags, rendering, the stored record and the follow-up messages.
void FinishWizard(int page, bool applied, const std::vector<int32_t>& copyEffects, const CWizardData& record,
                  IWizardHost& host);
// Cancel: with the applied flag the design copy goes back, and the picture when one was copied; the record is
// stored and the view forgets the sheet.
void CancelWizard(bool applied, const CPattern& designCopy, const CImage* imageCopy, const CWizardData& record,
                  IWizardHost& host);

template <class Check> CWizardRoute RouteWizardCommand(int page, UINT id, int projectType, Check&& paletteCheck) {
    const bool asksCheck = page == WIZ_PAGE_PALETTE && id == IDC_WIZ_NEXT && projectType != 2;
    return RouteWizardCommandChecked(page, id, projectType, asksCheck ? paletteCheck() : true);
}
