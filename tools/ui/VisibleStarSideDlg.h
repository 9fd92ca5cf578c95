#pragma once
// CVisibleStarSide: the small modeless window beside the design view that switches which side of a star is
// shown. It cannot be closed by the user (Close greyed, Enter and Escape ignored); the view destroys it.

#include "platform/ui/Dialog.h"
#include "platform/ui/SettledWork.h"
#include "tools/VisibleStarSide.h"

#include <memory>

#include <wx/event.h>
#include <wx/weakref.h>

class CPattern;

class CVisibleStarSide : public CDialog {
public:
    static constexpr UINT IDD = IDD_VISIBLE_STAR_SIDE;

    CVisibleStarSide(CPattern* design, IStarSideView& view, wxWindow* parent);
    ~CVisibleStarSide() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void PlaceBesidePane();
    void OnMainWindowSize(wxSizeEvent& event);

    CPattern* m_pDesign;
    IStarSideView& m_view;
    // Placed again once the windows settle: made while the main window still comes up, the pane may not yet stand
    // where it will.
    std::unique_ptr<platform::CSettledWork> m_placeAgain;
    // The main window whose size it follows: maximised or restored, the pane moves and the window goes with it.
    wxWeakRef<wxWindow> m_mainWindow;
};
