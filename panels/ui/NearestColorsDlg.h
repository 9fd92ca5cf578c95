#pragma once
// CNearestColors: "Похожие цвета", the small window a Ctrl + click on a bead opens: the bead's colour, the ten
// nearest colours of its part's palette by a metric, and putting one of them (or the initial colour) back into
// the bead. Modeless; a new Ctrl + click retargets it.

#include "panels/NearestColorsModel.h"
#include "panels/TabViewPanelsHost.h"
#include "platform/ui/Dialog.h"
#include "panels/ui/ToolWindowSlot.h"
#include "view/ToolWindows.h"

#include <functional>
#include <memory>

class CColorStatic;
class CShowPaletteListCtrl;
class CStAsColor;

class CNearestColors : public CDialog, public CToolWindow {
public:
    static constexpr UINT IDD = 1272;
    static constexpr UINT IDC_LIST = 1273;
    static constexpr UINT IDC_SWATCH = 1979;
    static constexpr UINT IDC_PART = 1477;
    static constexpr UINT IDC_CAPTION = 1306;
    static constexpr UINT IDC_METRIC = 1912;
    static constexpr UINT IDC_METRIC_LABEL = 1913;
    static constexpr UINT IDC_REPLACE = 18;
    static constexpr UINT IDC_BACK = 1379;
    static constexpr UINT IDC_ADD = 1552;
    static constexpr UINT IDC_MARK = 1615;
    static constexpr UINT IDC_DIM = 984;

    // `slot`, when given, holds the window while it is open and is cleared when it closes.
    CNearestColors(IPanelsHost& host, const CBeadHit& hit, const CPoint& click, CToolWindow** slot = nullptr);
    ~CNearestColors() override;

    // Creates and shows the window; false (and the object deleted) when it cannot be made.
    bool Open(wxWindow* parent);
    // Another bead: the window follows it and takes the focus.
    void SetSource(const CBeadHit& hit);
    // The host the window owns for its life (the view's, made by the caller).
    void OwnHost(std::unique_ptr<CTabViewPanelsHost> host) { m_ownedHost = std::move(host); }
    // Button 1552 hands the chosen colour to the control pane.
    std::function<void(int part, const CPaletteColor& color, int index)> m_addToColorList;

    // CToolWindow
    void CloseToolWindow() override { CloseWindow(); }
    void ShowToolWindow(bool show) override { Show(show); }

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override {}
    void OnCancel() override { CloseWindow(); }

private:
    void ShowSource();
    void FillList();
    void CloseWindow();

    std::unique_ptr<CTabViewPanelsHost> m_ownedHost;
    CNearestColorsModel m_model;
    CPoint m_click;
    CToolWindowSlot m_slot;
    CString m_captionPrefix;
    CShowPaletteListCtrl* m_list = nullptr;
    CStAsColor* m_swatch = nullptr;
    std::unique_ptr<CColorStatic> m_partStatic;
    bool m_closing = false;
};
