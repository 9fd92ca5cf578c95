#pragma once
// How the design was shown when it was saved (zoom, fit to window, scroll position), so that reopening the file
// shows it the same way.

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

// What the view state needs of the design view: its design image layer and its scroll position.
class IViewStateView {
public:
    virtual ~IViewStateView() = default;
    virtual bool HasDesignImageLayer() const = 0;
    virtual int GetLayerZoom() const = 0;
    virtual bool GetLayerFit() const = 0;
    // Sets the layer's fit-to-window flag and redraws it.
    virtual void SetLayerFit(bool fit) = 0;
    // Sets the layer's zoom percent, redraws and updates it.
    virtual void SetLayerZoom(int zoom) = 0;
    virtual CPoint GetScrollPosition() const = 0;
    virtual void ScrollTo(const CPoint& position) = 0;
};

class CViewState {
public:
    CViewState() { Reset(); }

    void Reset();

    static constexpr uint32_t GetStreamSize() { return 17; }
    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Both do nothing when the view has no design image layer.
    void Capture(const IViewStateView& view);
    void Apply(IViewStateView& view) const;

    int m_zoom = 100;
    BYTE m_fit = 1;
    CPoint m_scroll;
};
