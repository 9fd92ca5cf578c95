#pragma once
// What the owner-drawn push buttons paint: flat grey faces with a bevel of graded grey rings, an icon at the
// left and a caption, with hover, checked, disabled and arrow-part looks. The button windows (controls/ui)
// hold these faces and only forward events to them.

#include "controls/ColorFilterData.h"
#include "controls/OwnerDraw.h"
#include "platform/dc/DC.h"

#include <functional>

// Knows whether the mouse is over a button; the owner is repainted (without erasing) on every change.
class CHoverTracker {
public:
    static constexpr WORD kInvalidateOwner = 1;

    void Reset();
    void Attach(std::function<void()> invalidateOwner, WORD flags);
    // The mouse moved over the button: true when it has just entered.
    bool OnMouseMove();
    // The mouse left: always true.
    bool OnMouseLeave();
    bool IsHovering() const { return m_hovering; }

private:
    void Changed() const;

    std::function<void()> m_owner;
    WORD m_flags = 0;
    bool m_hovering = false;
};

// The two frame painters, on a rectangle that shrinks by one pixel per ring.
void DrawBevel(CDC* dc, CRect rect, bool up, int rings);
void DrawFlatFrame(CDC* dc, CRect rect);

// The members and painting the three button classes share.
class CButtonFaceBase {
public:
    CButtonFaceBase();
    virtual ~CButtonFaceBase();
    CButtonFaceBase(const CButtonFaceBase&) = delete;
    CButtonFaceBase& operator=(const CButtonFaceBase&) = delete;

    // Icon of the resource library, loaded at cx x cy; true when it loaded.
    bool SetIcon(UINT iconId, int cx, int cy, int leftOffset, int gap);
    // Takes the icon (owned from then on).
    void SetIconHandle(HICON icon, int cx, int cy, int leftOffset, int gap);
    void DestroyIcon();
    HICON GetIcon() const { return m_icon; }

    virtual int DrawImage(CDC* dc, const CRect& rect, bool up, bool enabled);
    virtual COLORREF GetBkColor() const { return m_bkColor; }
    // The whole face of the item rectangle for a state of ODS_ flags.
    virtual void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) = 0;

    COLORREF m_bkColor;
    int m_captionShift = 0;

protected:
    void DrawCaption(CDC* dc, const CRect& rect, const CString& text, int x, bool up, bool enabled,
                     COLORREF textColor) const;

    LOGFONT m_font{};
    HICON m_icon = nullptr;
    CSize m_iconSize;
    int m_leftOffset = 0;
    int m_gap = 0;
};

class CSoftButtonFace : public CButtonFaceBase {
public:
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
};

class CColorSoftButtonFace : public CSoftButtonFace {
public:
    CColorSoftButtonFace();
    void SetColor(COLORREF color) { m_bkColor = color; }
};

class CColorFilterButtonFace : public CColorSoftButtonFace {
public:
    void SetFilter(const CColorFilterData& filter);
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;

    CColorFilterData m_filter;
};

class CTbBtnFace : public CButtonFaceBase {
public:
    // True when the state changed (the window repaints only then).
    bool SetCheck(bool checked);
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;

    COLORREF m_textColor = 0;

protected:
    bool m_checked = false;
};

class CToolbarButtonFace : public CButtonFaceBase {
public:
    CToolbarButtonFace();
    void SetChecked(bool checked) { m_checked = checked; }
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;

    COLORREF m_textColor = 0;

private:
    bool m_checked = false;
};

// The arrow part of a button: its rectangle, the divider and the small triangle.
class CArrowPart {
public:
    CArrowPart(int width, bool dividerOnlyWhileHovering, int triangleLift)
        : m_width(width), m_dividerOnHover(dividerOnlyWhileHovering), m_lift(triangleLift) {}
    CRect GetRect(const CRect& client) const {
        return CRect(client.right - m_width, client.top, client.right, client.bottom);
    }
    void Draw(CDC* dc, const CRect& client, bool up, bool enabled, bool hovering) const;
    // A left-button release at the point.
    void OnButtonUp(const CRect& client, CPoint point) { m_clicked = GetRect(client).PtInRect(point); }
    bool TakeArrowClicked() {
        const bool clicked = m_clicked;
        m_clicked = false;
        return clicked;
    }

private:
    int m_width;
    bool m_dividerOnHover;
    int m_lift;
    bool m_clicked = false;
};

class CSoftButtonWithArrowFace : public CSoftButtonFace {
public:
    CSoftButtonWithArrowFace(int arrowWidth, int captionShift);
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
    CArrowPart m_arrow;
};

class CTbBtnWithArrowFace : public CTbBtnFace {
public:
    CTbBtnWithArrowFace(int arrowWidth, int captionShift);
    void DrawItem(CDC* dc, const CRect& rect, UINT state, const CString& text, bool hovering) override;
    CArrowPart m_arrow;
};
