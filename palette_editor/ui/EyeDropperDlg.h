#pragma once
// "Захватить цвет": a small top-most window that samples the screen under the pointer: a magnified view, the
// colour under the pointer and the nearest palette colour, and a global hot key that adds the colour.

#include "controls/ui/PaintedWindow.h"
#include "palette_editor/CaptureRules.h"
#include "palette_editor/EditorSettings.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <memory>
#include <optional>

class CZoneSpin;

namespace platform {
class GlobalHotKey;
}

namespace tintarium {

class CColorSet;

// The screen's pixels round a point, (2 radius + 1) squared; CLR_INVALID off the screen.
CMirrorBlock GrabScreenBlock(const POINT& centre, int radius);

// The magnifier: the block round the sampled point drawn large, with the cross and the zone's square.
class CMirrorImage : public CPaintedWindow {
public:
    CMirrorImage(wxWindow* parent, int controlId, const wxSize& size);
    // Samples the point, redraws; the colour of the pixel under it.
    COLORREF CapturePoint(const POINT& point);
    int m_zone = 1;
    // Told the average colour of the centre square at every drawing.
    std::function<void(COLORREF)> m_onAverage;

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CMirrorParams m_params;
    POINT m_point{-1, -1};
    CMirrorBlock m_block;
};

// The readout: the colour under the pointer on the left, the palette's nearest colour with its code on the right.
class CCaptureReadout : public CPaintedWindow {
public:
    CCaptureReadout(wxWindow* parent, int controlId, const wxSize& size);
    void SetPointerColor(COLORREF color) { m_pointer = color; }
    void SetPaletteColor(COLORREF color, const CString& text);
    void SetShowValues(bool show);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    COLORREF m_pointer = CLR_INVALID;
    COLORREF m_palette = CLR_INVALID;
    CString m_paletteText;
    bool m_showValues = true;
};

class CEyeDropperAreaDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 343;
    static constexpr int kHotKeyId = 256;
    enum : UINT {
        IDC_MIRROR = 1052,
        IDC_ZONE_TEXT = 220,
        IDC_ZONE = 221,
        IDC_HOT_KEY = 1053,
        IDC_SEARCH = 1055,
        IDC_SHOW_VALUES = 1057,
        IDC_READOUT = 1094,
        IDC_ADD_AT_ONCE = 1061,
        IDC_CLIPBOARD_CODE = 1059,
    };

    // What the window needs of the frame.
    struct Host {
        std::function<const ::CColorSet&()> palette;
        // The average colour under the pointer (button-held flag 0).
        std::function<void(COLORREF)> colorUnderPointer;
        // The hot key: add the remembered colour.
        std::function<void()> addColor;
        // The palette view the window opens beside.
        wxWindow* view = nullptr;
    };

    CEyeDropperAreaDlg(CEditorSettings& settings, Host host, wxWindow* parent);
    ~CEyeDropperAreaDlg() override;

    // One timer tick at a pointer position; false when nothing was sampled.
    bool Sample(const POINT& pointer);
    void OnHotKey();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT id) override;
    void OnOK() override {}
    void OnCancel() override;
    long GetDialogStyle() const override;

private:
    void RegisterHotKey();
    void ChangeHotKey();

    CEditorSettings& m_settings;
    Host m_host;
    CMirrorImage* m_mirror = nullptr;
    CCaptureReadout* m_readout = nullptr;
    std::unique_ptr<CZoneSpin> m_zone;
    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    UINT m_timer = 0;
    bool m_sampling = true;
    CCaptureTick m_tick;
};

} // namespace tintarium
