/*
 * Holds its own copy of a bitmap, selected into a memory DC.
 */
#include "view/PatternRenderDC.h"

#include "platform/dc/Surface.h"

#include <cstring>

// m_screen is constructed after m_pRefDC, so only its address may be taken here.
CPatternRenderDC::CPatternRenderDC(CDC* refDC) : m_pRefDC(refDC != nullptr ? refDC : &m_screen) {}

CPatternRenderDC::~CPatternRenderDC() {
    // Deleted while the bitmap selected into it and the screen DC still exist.
    m_memDC.DeleteDC();
}

bool CPatternRenderDC::CopyBitmap(CBitmap* source) {
    const platform::Surface* from = source != nullptr ? source->GetSurface() : nullptr;
    if (from == nullptr || !from->IsValid()) {
        return false;
    }
    if (m_memDC.GetSafeHdc() == nullptr && !m_memDC.CreateCompatibleDC(m_pRefDC)) {
        return false;
    }
    // Built apart, so a failed creation leaves the kept bitmap as it was.
    CBitmap copy;
    if (!copy.CreateCompatibleBitmap(m_pRefDC, from->Width(), from->Height())) {
        return false;
    }
    const platform::Surface* to = copy.GetSurface();
    for (int y = 0; y < from->Height(); ++y) {
        std::memcpy(to->Row(y), from->Row(y), sizeof(uint32_t) * static_cast<size_t>(from->Width()));
    }
    m_bitmap.DeleteObject();
    m_bitmap.Attach(copy.Detach());
    m_memDC.SelectObject(&m_bitmap);
    return true;
}
