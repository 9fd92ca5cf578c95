#pragma once
// CCustomizeViewByMfgCodeDlg: "Настройка отображения бусинок по кодам цветов", bead shapes given to the colours
// selected in the palette list and applied as the design's display by colour code or as each bead's own shape.
// Modeless; a right click on a bead selects its colour.

#include "panels/TabViewPanelsHost.h"
#include "panels/ViewByMfgCodeModel.h"
#include "platform/ui/Dialog.h"
#include "panels/ui/ToolWindowSlot.h"
#include "view/ToolWindows.h"

#include <memory>

class CBeadHit;
class CColorStatic;
class wxImageList;
class CMultiColorList;
class wxListCtrl;

class CCustomizeViewByMfgCodeDlg : public CDialog, public CToolWindow {
public:
    static constexpr UINT IDD = 1033;
    static constexpr UINT IDC_COLORS = 1338;
    static constexpr UINT IDC_SHAPES = 1035;
    static constexpr UINT IDC_HINT = 1362;
    static constexpr UINT IDC_ADD_TO_SELECTION = 1818;
    static constexpr UINT IDC_TRY = 1037;
    static constexpr UINT IDC_APPLY_BY_CODE = 22;
    static constexpr UINT IDC_APPLY_INDIVIDUALLY = 28;
    static constexpr UINT IDC_COLUMNS = 1348;
    static constexpr UINT IDC_FIND = 1385;

    CCustomizeViewByMfgCodeDlg(IPanelsHost& host, CToolWindow** slot = nullptr);
    ~CCustomizeViewByMfgCodeDlg() override;

    bool Open(wxWindow* parent);
    void OwnHost(std::unique_ptr<CTabViewPanelsHost> host) { m_ownedHost = std::move(host); }

    // The view's right click on a shown bead.
    void OnViewRButtonDown(const CBeadHit& hit);
    // A shape chosen in list 1035 (its item data).
    void ChooseShape(int shape);

    // CToolWindow
    void CloseToolWindow() override { OnCancel(); }
    void ShowToolWindow(bool show) override { Show(show); }

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowColors();
    void Close(int result);

    std::unique_ptr<CTabViewPanelsHost> m_ownedHost;
    IPanelsHost& m_host;
    CViewByMfgCodeModel m_model;
    CToolWindowSlot m_slot;
    CMultiColorList* m_colors = nullptr;
    wxListCtrl* m_shapes = nullptr;
    std::unique_ptr<wxImageList> m_shapePictures;
    std::unique_ptr<CColorStatic> m_hint;
    bool m_ready = false;
    bool m_closing = false;
};
