#pragma once
// The render buffer: the bitmap a full render of the design goes into, the memory DC it is selected into and the
// reference DC both were made compatible with. The view keeps the last one; its image view shows the bitmap.

#include "platform/dc/DC.h"

class CPatternRenderDC {
public:
    // With a reference DC, else the screen's.
    explicit CPatternRenderDC(CDC* refDC);
    ~CPatternRenderDC();
    CPatternRenderDC(const CPatternRenderDC&) = delete;
    CPatternRenderDC& operator=(const CPatternRenderDC&) = delete;

    // Makes the memory DC and a bitmap holding a copy of the source's pixels, selected into it; false (nothing
    // made) without a source or memory.
    bool CopyBitmap(CBitmap* source);
    bool HasBitmap() const { return m_bitmap.GetSafeHandle() != nullptr; }
    CSize GetSize() const { return m_bitmap.GetBitmapDimension(); }

    CDC* m_pRefDC = nullptr;
    CBitmap m_bitmap;
    CDC m_memDC;

private:
    CScreenDC m_screen;
};
