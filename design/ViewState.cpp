#include "design/ViewState.h"

#include "foundation/MemoryStream.h"

namespace {
constexpr uint32_t kViewStateReservedBytes = 4;
}

void CViewState::Reset() {
    m_zoom = 100;
    m_fit = 1;
    m_scroll = CPoint(0, 0);
}

bool CViewState::Write(CMemoryStream& stream) const {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    return stream.WriteDword(m_zoom) && stream.WriteByte(m_fit) && stream.WriteIntPair(m_scroll) &&
           stream.WriteZeros(kViewStateReservedBytes);
}

bool CViewState::Read(CMemoryStream& stream) {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    return stream.ReadDword(m_zoom) && stream.ReadByte(m_fit) && stream.ReadIntPair(m_scroll) &&
           stream.Skip(kViewStateReservedBytes);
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
    view.SetLayerFit(m_fit != 0);
    if (m_fit == 0)
        view.SetLayerZoom(m_zoom);
    view.ScrollTo(m_scroll);
}
