#pragma once
// The modeless 3D bell window: a bell template made, loaded, shortened column by column and saved, then turned
// into the bell.

#include "design/BellTemplate.h"
#include "foundation/SerializeValue.h"
#include "palette/ColorSet.h"
#include "platform/ui/Dialog.h"
#include "tools/BellTemplateDesign.h"

#include <functional>
#include <memory>
#include <vector>

class CPattern;

class C3DJungleBellDlg : public CDialog {
public:
    enum : UINT {
        IDD = 2097,
        IDC_TEMPLATES = 2101,
        IDC_INTRO = 2099,
        IDC_HELP = 1362,
        IDC_COMMENT = 1525,
        IDC_CREATE_TEMPLATE = 2103,
        IDC_DELETE_TEMPLATE = 1554,
        IDC_SAVE_TEMPLATE = 2111,
        IDC_CREATE_BELL = 2106,
    };
    static constexpr char kIndexValueName[] = "SerializeValueLatestShablonSimpleFileNameIndex";

    C3DJungleBellDlg(CPattern& design, wxWindow* parent = nullptr);

    // The view's left click on a bead of the template design.
    void OnViewLButtonDown(int beadIndex);

    // The view shows the design again: fitted to the window, or only the listed beads.
    std::function<void()> m_showFitted;
    // The control pane paints shapes and selects the template's bead shape (its code).
    std::function<void(int)> m_selectPaneShape;
    std::function<void()> m_redrawKeepingZoom;
    std::function<void(const std::vector<int>&)> m_redrawCells;
    // "Завершить": the wizard is finished (the view is told).
    std::function<void()> m_finished;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void FillTemplateList();
    bool GetSelectedTemplatePath(CString& path) const;
    void OnTemplateChanged();
    void ShowTemplateFields();
    bool ReadFields();
    bool CreateTemplateDesign(bool resetColumns, bool showFitted);
    void ShowNewTemplateDesign();
    void OnDeleteTemplate();
    void OnSaveTemplate();
    void OnCreateBell();
    void SetState(int state);

    CPattern& m_design;
    CBellTemplate m_bell;
    CColorSet m_samplePalette;
    CString m_palettePath;
    UINT m_templateIndex = 0;
    std::unique_ptr<CSerializeValue<UINT>> m_indexValue;
    bool m_templateMade = false;
    int m_state = 0;
};
