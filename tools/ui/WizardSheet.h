#pragma once
// CWizardSheet: the modeless new-design wizard over the design view, with its page base CWizardPage. The sheet
// routes Back, Next and Cancel itself, keeps a copy of the view's design (and picture) for Cancel and deletes
// itself when it ends.

#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "platform/ui/PropertySheet.h"
#include "tools/WizardData.h"
#include "tools/ui/WizardPages.h"
#include "view/ToolWindows.h"
#include "view/ToolsServices.h"

#include <wx/gdicmn.h>

#include <memory>
#include <utility>

class CImage;
class CTabViewCore;
class wxStaticText;

class CWizardSheet : public CPropertySheet, public CToolWindow {
public:
    // How the view showed its design when the wizard opened: Cancel shows the design put back the same way.
    struct CViewLook {
        bool shown = false;
        bool fitted = true;
        int zoom = 0;
        CRect drawRect;
    };

    // Builds and shows the sheet; the view's wizard pointer names it until it ends.
    CWizardSheet(CTabViewCore& view, CTabViewToolWindows& windows, const CNewDesignWizardFrame& frame,
                 UINT captionId = IDS_WIZARD_CAPTION);

    void SetApplied() { m_applied = true; }
    void EnableNext(bool enable);
    void SetStatusText(const CString& text);
    CColorSet& GetPalettePageColorSet() { return m_palettePage.GetColorSet(); }
    CWizardData& GetWizardData() { return m_record; }
    CTabViewCore& GetView() { return m_view; }
    const CNewDesignWizardFrame& GetFrame() const { return m_frame; }
    const CPattern& GetDesignCopy() const { return m_designCopy; }
    void UpdateImagePage() { m_imagePage.Refresh(); }
    // Next pressed once the current event is done (the bell finishes the wizard from its Apply).
    void PostNext();
    // The page's first activation in a run keeps the header's icon.
    bool TakeFirstTypeActivation() { return std::exchange(m_firstTypeActivation, false); }

    // Closed by the program (the main window closing, another wizard opening): the design goes back as at
    // Cancel, the frame's windows stay closed.
    void CloseToolWindow() override { DoCancel(false); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnCancel() override { DoCancel(true); }

private:
    void DoFinish(int page);
    // `byUser`: the user cancelled, and the frame gets its windows back.
    void DoCancel(bool byUser);
    void End();
    // A page that made the sheet grow may have pushed it off the display; it moves back onto it.
    wxRect DisplayArea() const;
    void KeepOnDisplay();
    void KeepButtonRowWhole();
    // Where the sheet opens: again once shown, as the window manager may have put it elsewhere.
    void PlaceBesidePane();
    void KeepRoomForControls();

    CTabViewCore& m_view;
    CTabViewToolWindows& m_windows;
    CNewDesignWizardFrame m_frame;
    CPattern m_designCopy;
    std::unique_ptr<CImage> m_imageCopy;
    CViewLook m_openedLook;
    CWiz_1_ProjectTypePage m_typePage;
    CWiz_2C_SelectExistedProjectPage m_existingPage;
    CWiz_2A_SelectOriginalImage m_imagePage;
    CWiz_2B_SelectPalette m_palettePage;
    CWiz_3_SelectPatternParameters m_classicPage;
    CWiz_3_SelectCGBParameters m_geometricPage;
    bool m_applied = false;
    bool m_firstTypeActivation = true;
    bool m_ending = false;
    wxStaticText* m_status = nullptr;
    wxSize m_grownTo;
    CWizardData m_record;
};
