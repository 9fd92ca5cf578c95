#pragma once
// CCustBeadShapePaneDlg: how the control pane's bead-shape panel shows its list, how high it is and which bead
// shapes the design offers. Changes show on the pane at once; Cancel puts the settings and the list back.

#include "foundation/AppData.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CNumEdit;
class CPattern;
class wxListCtrl;
class wxSpinButton;

struct CShapePanelContext {
    CPattern* design = nullptr;
    CAppData* data = nullptr;
    // The pane refills its shape list / lays itself out again for its current size.
    std::function<void()> refillShapeList;
    std::function<void()> relayoutPane;
    std::function<void()> rebuildMainMenu;
    // The design view, beside which the dialog stands; may be null.
    wxWindow* view = nullptr;
};

class CCustBeadShapePaneDlg : public CDialog {
public:
    enum : UINT {
        IDD = 1040,
        IDC_TABLE = 1820,
        IDC_LARGE = 1821,
        IDC_SMALL = 1822,
        IDC_NO_TEXT = 1823,
        IDC_HEIGHT = 1324,
        IDC_HEIGHT_SPIN = 1332,
        IDC_LIST = 1320,
        IDC_FOR_NEW = 1882,
    };
    static constexpr UINT kIconId = 811;

    CCustBeadShapePaneDlg(const CShapePanelContext& context, wxWindow* parent);
    ~CCustBeadShapePaneDlg() override;

    // Any notification of the list: the design's list follows the check boxes.
    void OnListNotify();

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnViewChoice();
    void OnHeightChanged(int height);

    CShapePanelContext m_ctx;
    CAppData m_savedSettings;
    std::vector<int32_t> m_savedShapes;
    wxListCtrl* m_list = nullptr;
    wxSpinButton* m_spin = nullptr;
    // The shape names' column as wide as the longest name needs.
    int m_nameColumnWidth = 0;
    std::unique_ptr<CNumEdit> m_height;
    bool m_settingsChanged = false;
    bool m_shapesChanged = false;
    bool m_ready = false;
};
