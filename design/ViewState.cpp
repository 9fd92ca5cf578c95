/*
 * Stores and restores zoom, fit flag and scroll position. Capture takes them from a view, Write
 * and Read pass them through a stream in the order given by Fields, and Apply sets them on a view
 * again.
 */
#include "design/ViewState.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

namespace {
constexpr uint32_t kViewStateReservedBytes = 4;
}

void CViewState::Reset() {
    m_zoom = 100;
    m_fit = 1;
    m_scroll = CPoint(0, 0);
}

template <class Self, class Pass> bool CViewState::Fields(Self& self, Pass& pass) {
    // 4 bytes of zoom, 1 of fit, 8 of scroll and 4 reserved make the 17 of GetStreamSize; a change
    // here must change that number too.
    return pass.Dword(self.m_zoom) && pass.Byte(self.m_fit) && pass.IntPair(self.m_scroll) &&
           pass.Zeros(kViewStateReservedBytes);
}

bool CViewState::Write(CMemoryStream& stream) const {
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool CViewState::Read(CMemoryStream& stream) {
    // The size is tested first, so a stream that is too short leaves the current values untouched.
    return stream.GetRemaining() >= GetStreamSize() && ReadFields(*this, stream);
}

void CViewState::Capture(const IViewStateView& view) {
    if (!view.HasDesignImageLayer())
        return;
    m_zoom = view.GetLayerZoom();
    m_fit = view.GetLayerFit() ? 1 : 0;
    m_scroll = view.GetScrollPosition();
}

void CViewState::Apply(IViewStateView& view) const {
    if (!view.HasDesignImageLayer())
        return;
    // Any nonzero byte counts as fit, and the stored zoom is then not used. Scrolling comes last,
    // after the layer has been given its size.
    view.SetLayerFit(m_fit != 0);
    if (m_fit == 0)
        view.SetLayerZoom(m_zoom);
    view.ScrollTo(m_scroll);
}
