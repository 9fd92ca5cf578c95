#pragma once
// CEyeDropperAreaDlg: "Захватить цвет палитры ближайший для точки монитора под мышью", the top-most window that
// follows the pointer over the whole screen: the loupe, the colour under the pointer beside the nearest palette
// colour, and a global hot key. Serving the control pane it selects the nearest colour in the pane's list and
// the hot key pauses; serving the hand-pick dialog the hot key captures the colour into its used list.

#include "controls/ui/PaintedWindow.h"
#include "panels/EyeDropperRules.h"
#include "platform/ui/Dialog.h"
#include "view/ToolWindows.h"

#include <functional>
#include <memory>

#include <wx/weakref.h>

class CColorStatic;
class CMirrorImage;
class CPattern;
class CZoneSpin;

namespace platform {
class GlobalHotKey;
}

// The swatch pair under the loupe.
class CShowCapturingColor : public CPaintedWindow {
public:
    CShowCapturingColor(wxWindow* parent, int controlId, const wxSize& size);
    void SetShown(const CCapturingColor& shown);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CCapturingColor m_shown;
};

class CEyeDropperAreaDlg : public CDialog, public CToolWindow {
public:
    static constexpr UINT IDD = 2164;
    static constexpr UINT IDC_INSTRUCTIONS = 1362;
    static constexpr UINT IDC_MIRROR = 1952;
    static constexpr UINT IDC_ZONE_EDIT = 901;
    static constexpr UINT IDC_ZONE = 902;
    static constexpr UINT IDC_ZONE_LABEL = 2166;
    static constexpr UINT IDC_HOT_KEY_LABEL = 2167;
    static constexpr UINT IDC_HOT_KEY = 2168;
    static constexpr UINT IDC_SHOW_VALUES = 2169;
    static constexpr UINT IDC_SWATCHES = 2170;
    static constexpr UINT IDC_STATUS = 2176;
    static constexpr UINT kTimerId = 20;
    static constexpr UINT kTimerPeriod = 50;

    // `slot`, when given, holds the window while it is open: the design view's pointer (`slotOwner` the view's
    // window, which may go first when the program closes) or the program's own.
    explicit CEyeDropperAreaDlg(CToolWindow** slot = nullptr, wxWindow* slotOwner = nullptr);
    ~CEyeDropperAreaDlg() override;

    // Creates the window beside the main window and shows it; false (and the object deleted) when it cannot.
    bool Open(wxWindow* mainWindow);
    // Hand-pick mode while an owner is set: `window` is the owner's (its area only clears the status) and
    // `design` gives the first part's palette the nearest colour comes from. Null returns to the pane's mode.
    void SetOwner(IEyeDropperOwner* owner, wxWindow* window, const CPattern* design);
    IEyeDropperOwner* GetOwner() const { return m_tracker.GetOwner(); }

    // One timer tick at a pointer position; false when nothing was sampled.
    bool Sample(const CPoint& pointer);
    void OnHotKey();
    bool IsPaused() const { return m_tracker.IsPaused(); }

    // CToolWindow
    void CloseToolWindow() override { OnCancel(); }
    void ShowToolWindow(bool show) override { Show(show); }

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT id) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    class CPaneList;
    void RegisterHotKey();
    void ChooseHotKey();
    void ShowInstructions();
    void ShowStatus();
    bool InsideClient(wxWindow* window, const CPoint& screen) const;
    void ClearSlot();

    CToolWindow** m_slot;
    bool m_slotHasOwner;
    wxWeakRef<wxWindow> m_slotOwner;
    CCaptureSettings m_settings;
    CHotKeyItem m_hotKey;
    CEyeDropperTracker m_tracker;
    std::unique_ptr<CPaneList> m_pane;
    wxWindow* m_ownerWindow = nullptr;
    const CPattern* m_design = nullptr;
    wxWindow* m_mainWindow = nullptr;
    CMirrorImage* m_mirror = nullptr;
    std::unique_ptr<CZoneSpin> m_zone;
    CShowCapturingColor* m_swatches = nullptr;
    std::unique_ptr<CColorStatic> m_instructions;
    std::unique_ptr<CColorStatic> m_status;
    std::unique_ptr<platform::GlobalHotKey> m_grab;
    std::function<COLORREF(const CPoint&)> m_reader;
    bool m_closing = false;
};

// The one eyedropper, kept in the design view's pointer (or the program's own while no view exists).
CEyeDropperAreaDlg* GetOpenEyeDropper();
// Opens it beside the main window; the open one when there is one already.
CEyeDropperAreaDlg* OpenEyeDropper(wxWindow* mainWindow);
void CloseOpenEyeDropper();
