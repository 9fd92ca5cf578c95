/*
 * The constructor sets up the bitmap and the destructor copies it back. m_memory is set after
 * every step has succeeded; without it the destructor leaves the target alone.
 */
#include "controls/MemDC.h"

CMemDC::CMemDC(CDC* target, COLORREF fill) : m_target(target) {
    if (target == nullptr)
        return;
    target->GetClipBox(&m_rect);
    if (m_rect.IsRectEmpty() || !CreateCompatibleDC(target))
        return;
    if (!m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        return;
    }
    m_oldBitmap = SelectObject(&m_bitmap);
    // With a clip box at (100, 50), logical (100, 50) lands on the bitmap's pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
    m_memory = true;
    if (fill != 0xFFFFFFFF)
        FillSolidRect(&m_rect, fill);
}

CMemDC::~CMemDC() {
    if (!m_memory)
        return;
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // The bitmap has to be out of the DC before its member is destroyed.
    if (m_oldBitmap != nullptr)
        SelectObject(m_oldBitmap);
    DeleteDC();
}
