#pragma once
// CSSGroupBox: the control pane's section header, a coloured caption bar with an icon and the caption, owning up
// to three corner buttons whose clicks reach its parent as commands 935, 777 and the close command.

#include "controls/ui/PaintedWindow.h"
#include "platform/dc/GdiObjects.h"
#include "view/GroupBoxPainter.h"

#include <memory>

class CExpandButton;
class CCloseButton;

class CSSGroupBox : public CPaintedWindow {
public:
    CSSGroupBox(wxWindow* parent, UINT controlId, COLORREF captionColor, const CString& caption = CString());
    ~CSSGroupBox() override;

    void SetIcon(UINT iconId);
    // Null restores "MS Sans Serif" 8 points.
    void SetCaptionFont(const LOGFONT* font);
    void SetColors(COLORREF first, COLORREF second, bool repaint);
    // The inner rectangle after a move.
    void UpdateLayout();

    // Corner buttons (16 x 15) at a rectangle inside the box.
    CExpandButton* CreateExpandButton(const CRect& rect);
    CExpandButton* CreateExpandButton2(const CRect& rect);
    CCloseButton* CreateCloseButton(const CRect& rect, UINT command);
    CExpandButton* GetExpandButton() const { return m_expand; }
    CExpandButton* GetExpandButton2() const { return m_expand2; }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    // The click goes to the parent as the command.
    void ForwardClicks(wxWindow* button, UINT command);

    CGroupBoxLooks m_looks;
    CString m_caption;
    CFont m_font;
    HICON m_icon = nullptr;
    CRect m_innerRect;
    COLORREF m_frameColors[2] = {0x800000, 0xF0F0DC};
    CExpandButton* m_expand = nullptr;
    CExpandButton* m_expand2 = nullptr;
    CCloseButton* m_close = nullptr;
};
