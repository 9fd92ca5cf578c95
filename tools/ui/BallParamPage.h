#pragma once
// The triangle sides page of a 3D ball: which edge beads of each side of each triangle are shown.

#include "platform/ui/PropertySheet.h"
#include "tools/BallTools.h"

#include <functional>

class C3dBallParam : public CPropertyPage {
public:
    enum : UINT {
        IDD = 1119,
        IDC_TRIANGLE = 1123,
        IDC_HORIZONTAL = 1120,
        IDC_LEFT = 1121,
        IDC_RIGHT = 1122,
        IDC_USE_FOR_NEW_BALL = 2031,
    };

    explicit C3dBallParam(CPattern& ball);
    ~C3dBallParam() override;

    // The sheet's right click on a bead of the view while this page is active.
    void SelectSizeFromRecord(int beadIndex);
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The view redraws the design keeping zoom and scroll.
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void UpdateSideCombos();
    void OnSideChanged(int side, UINT comboId);
    void Redraw();

    C3dBallSides m_sides;
};
