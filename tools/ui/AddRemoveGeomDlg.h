#pragma once
// The modeless rows window of stars, double stars, triangles and squares over CAddRemoveRows.

#include "platform/ui/Dialog.h"
#include "tools/AddRemoveRows.h"

#include <functional>
#include <utility>

class CAddRemoveGeomDlg : public CDialog {
public:
    enum : UINT {
        IDD = 2095,
        IDC_START_ROWS = 1576,
        IDC_START_HOLE = 1578,
        IDC_ROWS = 1601,
        IDC_HOLE = 1603,
        IDC_ROWS_LABEL = 861,
        IDC_HOLE_LABEL = 863,
        IDC_NOTE = 1306,
        IDC_APPLY = 1378,
        IDC_BACK_TO_ORIGINAL = 1379,
    };

    CAddRemoveGeomDlg(CPattern& design, wxWindow* parent = nullptr);

    // The colour new beads take (the colour chosen in the control pane); black, index 0 without one.
    std::function<std::pair<COLORREF, int>()> m_newBeadColor;
    // The design view shows the design again, fitted.
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnApply();
    void Refresh();

    CAddRemoveRows m_rows;
    CPattern& m_design;
};
