/*
 * Opens the new-design wizard and, when it finishes with a star design, the star-side window. Both
 * windows are modeless and are found again through pointers in CTabViewToolWindows, so whatever
 * still stands in a slot is closed before a new window takes it. The star-side window is wrapped
 * in a local class that is dialog, tool window and view callback in one: it passes redraws to the
 * view and posts a registered message to the top-level window.
 */
#include "tools/ui/WizardToolsServices.h"

#include "platform/ui/Messages.h"
#include "tools/ui/VisibleStarSideDlg.h"
#include "tools/ui/WizardSheet.h"
#include "view/TabViewCore.h"
#include "view/ToolWindows.h"

#include <string>

#include <wx/utils.h>

#include <memory>

namespace {

// The star-side window as the view's tool-window pointer knows it.
class CStarSideWindow : public CVisibleStarSide, public CToolWindow, public IStarSideView {
public:
    CStarSideWindow(CTabViewCore& view, CTabViewToolWindows& windows, wxWindow* parent)
        : CVisibleStarSide(&view.m_pattern, *this, parent), m_view(view), m_windows(windows), m_parent(parent) {}
    // Clears the slot only while it still names this window: CloseToolWindow may have emptied it
    // already, and after a failed Create it was never set.
    ~CStarSideWindow() override {
        if (m_windows.m_pVisibleStarSideDlg == this)
            m_windows.m_pVisibleStarSideDlg = nullptr;
    }
    void CloseToolWindow() override {
        // The pointer goes first, so nothing that runs during the destruction can reach the
        // closing window through it.
        m_windows.m_pVisibleStarSideDlg = nullptr;
        DestroyWindow();
    }
    void RedrawAndRefresh() override {
        m_view.RedrawDesign(true, CString());
        m_view.SetModifiedAndRefresh();
    }
    void PostToMainWindow(const char* name) override {
        wxWindow* top = m_parent != nullptr ? wxGetTopLevelParent(m_parent) : nullptr;
        // The text is compared, not the pointer; a message with another name is dropped, as is one
        // without a top-level window to take it.
        if (top != nullptr && std::string(name) == kStarSideChangedMessageName)
            kStarSideChanged.Post(top);
    }

private:
    static constexpr platform::RegisteredMessage kStarSideChanged{kStarSideChangedMessageName};
    CTabViewCore& m_view;
    CTabViewToolWindows& m_windows;
    wxWindow* m_parent;
};

} // namespace

bool CWizardToolsServices::RunNewDesignWizard(CTabViewCore& view, CTabViewToolWindows& windows,
                                              const CNewDesignWizardFrame& frame) {
    if (windows.m_pWizardSheet != nullptr)
        windows.m_pWizardSheet->CloseToolWindow();
    // Not owned here: the sheet deletes itself when it ends.
    auto* sheet = new CWizardSheet(view, windows, frame);
    sheet->Show();
    return true;
}

void CWizardToolsServices::OnNewDesignWizardFinished(CTabViewCore& view, CTabViewToolWindows& windows,
                                                     wxWindow* viewWindow) {
    if (windows.m_pVisibleStarSideDlg != nullptr)
        windows.m_pVisibleStarSideDlg->CloseToolWindow();
    // Tested only after the old window is closed, so a star-side window never outlives the star it
    // was opened for when the new design is of another kind.
    if (!view.m_pattern.HasParts() || !view.m_pattern.IsAnyStar())
        return;
    wxBusyCursor wait;
    auto* dialog = new CStarSideWindow(view, windows, viewWindow);
    if (!dialog->Create(CVisibleStarSide::IDD, viewWindow)) {
        // The slot is not set yet at this point, so a plain delete leaves no stale pointer behind.
        delete dialog;
        return;
    }
    // Shown by its creation, after the main window when that is still coming up.
    windows.m_pVisibleStarSideDlg = dialog;
}

void CWizardToolsServices::UpdateWizardImagePage(CTabViewToolWindows& windows) {
    // The cast gives null for an empty slot as well as for another type of window, so without an
    // open wizard the call does nothing.
    if (auto* sheet = dynamic_cast<CWizardSheet*>(windows.m_pWizardSheet))
        sheet->UpdateImagePage();
}
