#pragma once
// CEditColorGroup: "Замена выбранного цвета", every bead of the colours chosen in the upper list replaced by the
// colour chosen in the lower list, with the window's own undo and redo, marking of the chosen colours' beads and
// the lower list sorted by distance. Modeless; OK keeps the design, Cancel puts it back as it was.

#include "panels/EditColorGroupModel.h"
#include "panels/TabViewPanelsHost.h"
#include "platform/ui/Dialog.h"
#include "panels/ui/ToolWindowSlot.h"
#include "view/ToolWindows.h"

#include <memory>

class CBeadHit;
class CColorStatic;
class CMultiColorList;
class CPaletteCtrl;
class CStAsColor;
class wxFont;

class CEditColorGroup : public CDialog, public CToolWindow {
public:
    static constexpr UINT IDD = 264;
    static constexpr UINT IDD_SMALL = 265;
    static constexpr UINT IDC_UPPER = 1500;
    static constexpr UINT IDC_LOWER = 1509;
    static constexpr UINT IDC_UPPER_GROUP = 1499;
    static constexpr UINT IDC_LOWER_GROUP = 1508;
    static constexpr UINT IDC_HINT_SORT = 1511;
    static constexpr UINT IDC_HINT_RCLICK = 1501;
    static constexpr UINT IDC_HINT_MULTI = 1503;
    static constexpr UINT IDC_UNDO = 1512;
    static constexpr UINT IDC_REDO = 1514;
    static constexpr UINT IDC_APPLY = 1513;
    static constexpr UINT IDC_VIEW_MODE = 914;
    static constexpr UINT IDC_METRIC = 916;
    static constexpr UINT IDC_SWATCH = 1979;
    static constexpr UINT IDC_AUTO_SORT = 1980;
    static constexpr UINT IDC_SHOW_SELECTED = 1778;
    static constexpr UINT IDC_BOTH_SIDES = 2050;
    static constexpr UINT IDC_UPPER_COLUMNS = 1505;
    static constexpr UINT IDC_LOWER_COLUMNS = 1510;
    static constexpr UINT IDC_UPPER_FIND = 1506;
    static constexpr UINT IDC_LOWER_FIND = 1507;
    static constexpr UINT kMarkTimer = 10;

    CEditColorGroup(IPanelsHost& host, CToolWindow** slot = nullptr);
    ~CEditColorGroup() override;

    // Creates and shows the window; false (and the object deleted) when it cannot be made.
    bool Open(wxWindow* parent, bool small);
    void OwnHost(std::unique_ptr<CTabViewPanelsHost> host) { m_ownedHost = std::move(host); }

    // The view's right click on a bead: its colour selected in the upper list.
    void OnBeadRightClick(const CBeadHit& hit);
    // The star's visible side changed: the counts follow unless both sides are edited.
    void OnVisibleSideChanged();

    // The palette index of the lower list's selected row; -1 without one.
    int GetTargetIndex() const;
    // Selects the lower list's row of a palette index; false without one.
    bool SelectTarget(int index);

    // CToolWindow
    void CloseToolWindow() override { OnCancel(); }
    void ShowToolWindow(bool show) override { Show(show); }
    // Whatever changed the design, the lists' counts follow.
    void OnDesignChanged() override;

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT id) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FitBelowMenus(wxWindow* reference);
    void FillLists();
    void UpdateUndoButtons();
    void SortLowerList();
    void OnUpperItemChanged(int item);
    void MarkSelected();
    void StoreColumnWidths();
    void Close(int result);

    std::unique_ptr<CTabViewPanelsHost> m_ownedHost;
    IPanelsHost& m_host;
    CEditColorGroupModel m_model;
    CToolWindowSlot m_slot;
    CMultiColorList* m_upper = nullptr;
    std::unique_ptr<CPaletteCtrl> m_lower;
    CStAsColor* m_swatch = nullptr;
    std::unique_ptr<CColorStatic> m_hints[3];
    std::unique_ptr<wxFont> m_bothFont;
    bool m_ready = false;
    bool m_closing = false;
};
