#pragma once
// A drawing context over an off-screen copy of the target's clip box, in the target's logical coordinates;
// the picture goes to the target in one copy when it is destroyed, so a window repaints without flicker.

#include "platform/dc/DC.h"

class CMemDC : public CDC {
public:
    // fill 0xFFFFFFFF: no fill (the caller paints every pixel of the clip box).
    explicit CMemDC(CDC* target, COLORREF fill = 0xFFFFFFFF);
    ~CMemDC() override;


private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_target;
    CRect m_rect;
    bool m_memory = false;
};
