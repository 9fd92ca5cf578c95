#pragma once
// The screen eyedropper's rules apart from its window: the hot key's name, the colour value texts, the two
// stored records, the status line, the sampling on each timer tick and the swatch pair it paints.

#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class CDC;
class CColorSet;
class CPaletteColor;

// Hot-key modifier flags in the hot-key field's form.
constexpr int HOTKEY_FLAG_SHIFT = 1;
constexpr int HOTKEY_FLAG_CTRL = 2;
constexpr int HOTKEY_FLAG_ALT = 4;
constexpr int HOTKEY_FLAG_WIN = 8;

// "Shift+", "Alt+", "Ctrl+", "Win+" as flagged, then the key's name.
CString GetHotKeyName(int modifiers, int keyCode);

// Percentages as the swatch shows them; black is 0, 0, 0, 100.
void ComputeCmyk(COLORREF color, int& cyan, int& magenta, int& yellow, int& black);
// Hue in degrees, saturation and value in per cent.
void ComputeHsv(COLORREF color, int& hue, int& saturation, int& value);
// The four value lines under a swatch: RGB, HTML, CMYK, HSV.
std::vector<CString> FormatColorValues(COLORREF color);

// "CaptureBetterColor_31_March_2025": 89 bytes.
struct CCaptureSettings {
    int32_t m_zone = 2; // 0..15
    BYTE m_showValues = 1;

    // A missing or short value keeps the defaults; a zone outside 0..15 reads as 2.
    void Read();
    void Write() const;
};

// "CEyeDropperAreaDlg::CHotKeyItem_31_March_2025": 40 bytes.
struct CHotKeyItem {
    static constexpr int kId = 256;
    int32_t m_modifiers = 0;
    int32_t m_keyCode = 0x70; // F1

    // A missing or short value keeps the defaults; a key code outside 1..254 reads as F1 and the modifiers keep
    // their four flags.
    void Read();
    void Write() const;
    CString GetName() const { return GetHotKeyName(m_modifiers, m_keyCode); }
};

// Status line states of the hand-pick mode.
enum EN_CAPTURE_STATUS { CAPTURE_STATUS_NONE = 0, CAPTURE_STATUS_CAN = 1, CAPTURE_STATUS_THERE = 2 };
void GetCaptureStatusText(int state, const CString& hotKeyName, CString& text, COLORREF& color);
// The instructions for the pane's mode or the hand-pick mode, with the hot key's name.
CString GetEyeDropperInstructions(bool handPick, const CString& hotKeyName);

// The hand-pick dialog the eyedropper serves.
class IEyeDropperOwner {
public:
    // 0 in the used list, 1 in the other list, 2 in neither.
    virtual int ClassifyColor(const CPaletteColor& color) = 0;
    // 7 when the colour was taken.
    virtual int OnNeedCaptureColor() = 0;

protected:
    ~IEyeDropperOwner() = default;
};

// The control pane's palette control in the pane's mode.
class IEyeDropperPane {
public:
    // Selects and focuses the entry nearest to the colour; false (nothing selected) when the list is empty.
    virtual bool SelectNearestColor(COLORREF color, CPaletteColor& nearest) = 0;

protected:
    ~IEyeDropperPane() = default;
};

// What the swatch pair shows.
struct CCapturingColor {
    COLORREF m_captured = static_cast<COLORREF>(-1);
    COLORREF m_nearest = static_cast<COLORREF>(-1);
    CString m_nearestName;
    bool m_showValues = true;
};

// The sampling of the timer ticks.
class CEyeDropperTracker {
public:
    // Reads the pixel under a screen point.
    using CaptureFn = std::function<COLORREF(const CPoint&)>;

    void SetOwner(IEyeDropperOwner* owner) { m_owner = owner; }
    IEyeDropperOwner* GetOwner() const { return m_owner; }
    bool IsHandPick() const { return m_owner != nullptr; }
    bool IsPaused() const { return m_paused; }

    // One tick with the pointer's screen position. The screen is read only when the pointer moved outside the
    // eyedropper (and, in hand-pick mode, outside the owner); answers whether it was. `palette` is the design's
    // first part's palette (hand-pick mode), `pane` the pane's palette control (pane mode); either may be null.
    bool Tick(const CPoint& pointer, bool insideSelf, bool insideOwner, const CaptureFn& capture, IEyeDropperPane* pane,
              const CColorSet* palette);
    // The hot key: pauses or resumes in the pane's mode, captures into the owner in hand-pick mode.
    void OnHotKey();

    const CCapturingColor& GetShown() const { return m_shown; }
    void SetShowValues(bool show) { m_shown.m_showValues = show; }
    int GetStatus() const { return m_status; }
    // True once after the status changed.
    bool TakeStatusChange();

private:
    void SetStatus(int status);

    IEyeDropperOwner* m_owner = nullptr;
    bool m_paused = false;
    CPoint m_last{-7, -7};
    CCapturingColor m_shown;
    int m_status = CAPTURE_STATUS_NONE;
    bool m_statusChanged = false;
};

// The swatch pair: the captured colour on the left half, the nearest palette colour on the right, each with its
// caption and values when asked for.
void PaintCapturingColor(CDC& dc, const CRect& client, const CCapturingColor& shown);
