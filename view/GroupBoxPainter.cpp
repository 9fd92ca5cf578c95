/*
 * Fills a caption bar from the dc's origin, then lays an optional icon and the caption over it.
 * The font is selected before the caption is measured, since centre and right alignment depend on
 * that width, and the dc's font, text colour and background mode are put back before returning.
 */
#include "view/GroupBoxPainter.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"

#include <climits>

int DrawGroupBox(CDC* dc, const CRect& inner, const CString& caption, CFont* font, HICON icon,
                 const CGroupBoxLooks& looks) {
    const CString text = " " + caption + " ";
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const CSize extent = dc->GetTextExtent(text);
    const CRect bar(0, 0, inner.right - 1, 16);
    dc->FillSolidRect(&bar, looks.captionColor);
    const COLORREF oldColor = dc->SetTextColor(0xFFFFFF);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    int x = looks.alignment == GROUP_ALIGN_RIGHT    ? inner.right - 8 - extent.cx
            : looks.alignment == GROUP_ALIGN_CENTER ? (inner.Width() - extent.cx) / 2
                                                    : inner.left + 8;
    if (icon != nullptr) {
        DrawIconEx(dc->GetSafeHdc(), 1, 1, icon, 16, 16, 0, nullptr, DI_NORMAL);
        x += 5;
    }
    // Stays INT_MIN for an empty or suppressed caption; a wide one aligned right can start at a
    // negative x.
    int drawnAt = INT_MIN;
    if (!caption.empty() && !looks.noCaptionText) {
        const int y = inner.top + extent.cy / 2 - 1;
        if (looks.enabled) {
            dc->TextOut(x, y, text);
        } else {
            // oldColor was taken before the white was set, so the one restore below undoes this
            // change too.
            dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
            dc->TextOut(x, y, text);
        }
        drawnAt = x;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    return drawnAt;
}
