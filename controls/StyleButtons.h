#pragma once
// What the small owner-drawn buttons paint: the view-style buttons with their list pictograms, the expand and
// close buttons, the icon button on the system push face and the flat icon button. Each face draws the whole
// item rectangle for a state of ODS_ flags; the windows (controls/ui/StyleButtonWindows) only forward events.

#include "controls/OwnerDraw.h"
#include "controls/SoftButtons.h"
#include "platform/dc/DC.h"

// Pictograms of a list's presentation: 0 columns, 1 dot grid, 2 tiles.
class CStyleButtonFace : public CButtonFaceBase {
public:
    static constexpr COLORREF kLight = 0x00C6C6;
    static constexpr COLORREF kDark = 0x0060A4;

    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
    virtual void DrawStyle(CDC* dc, const CRect& inner, COLORREF color, bool pressed) const;

    int m_style = 0;
};

// Two pictograms: columns for style 0, the dot grid otherwise.
class CAsStyleButtonFace : public CStyleButtonFace {
public:
    void DrawStyle(CDC* dc, const CRect& inner, COLORREF color, bool pressed) const override;
};

// The frame the expand and close buttons share; returns the rectangle the symbol goes in.
CRect DrawSmallButtonFrame(CDC* dc, const CRect& rect, UINT state);

class CExpandButtonFace : public CButtonFaceBase {
public:
    // kind 0 rectangles, 1 circles.
    explicit CExpandButtonFace(int kind) : m_kind(kind) {}
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;

    int m_kind;
    int m_state = 0;
};

class CCloseButtonFace : public CButtonFaceBase {
public:
    static constexpr COLORREF kCross = 0x003040;
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
};

// The icon button: the system push face with an icon or a bitmap at the left and the caption in the rest.
class CIButtonFace : public CButtonFaceBase {
public:
    CIButtonFace() = default;
    ~CIButtonFace() override;

    // Takes the icon (owned from then on); the bitmaps go.
    void TakeIcon(HICON icon, int cx, int cy);
    // The resource library's icon at cx x cy; true when it loaded.
    bool LoadIconSized(UINT id, int cx, int cy);
    // A bitmap of 32-bit rows (0x00RRGGBB, top-down), shown at cx x cy with `transparent` mapped to the button
    // face (and to white for the disabled look); the icon goes.
    bool SetBitmapPixels(const uint32_t* rows, int width, int height, int cx, int cy, COLORREF transparent);
    // The resource library's bitmap.
    bool SetBitmap(UINT id, int cx, int cy, COLORREF transparent);
    void ReleaseImages();

    int SetSpacing(int spacing);

    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
    // `action` ODA_FOCUS paints only the focus change.
    void DrawItemAction(CDC* dc, const CRect& rect, UINT state, UINT action, const CString& text);

    bool HasImage() const { return m_iconHandle != nullptr || m_faceBitmap.GetSafeHandle() != nullptr; }

    bool m_autoLayout = true;
    CPoint m_imagePos{-1, -1};
    // Unset: the caption is centred when automatic layout is off.
    CPoint m_textPos{-1, -1};
    int m_margin = 4;
    int m_spacing = 8;

private:
    HICON m_iconHandle = nullptr;
    CBitmap m_faceBitmap;
    CBitmap m_disabledBitmap;
    CSize m_imageSize;
    UINT m_lastState = 0;
};

// An icon on a light grey face, nothing else.
class CAdjustButtonFace : public CButtonFaceBase {
public:
    CAdjustButtonFace(HICON icon, int cx, int cy) : m_iconHandle(icon), m_cx(cx), m_cy(cy) {}
    ~CAdjustButtonFace() override;
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;

private:
    HICON m_iconHandle;
    int m_cx;
    int m_cy;
};
