#pragma once
// Device contexts of windows. Each window drawn through them keeps a client-sized backing surface: paint
// and window DCs draw into it, and what they touched is put on the screen when they close. So inverting
// figures (R2_NOT lines, InvertRgn, DrawFocusRect) erase themselves on windows too, and an exposed window
// is shown again from its backing without repainting.

#include "platform/LargeBlocks.h"
#include "platform/dc/DC.h"

#include <functional>
#include <vector>

#include <wx/region.h>

class wxWindow;
class wxDC;

namespace platform {

// A part of a kept picture on its way to the screen: one colour (solid) the X server fills, or pixels sent as
// they are.
struct PresentPiece {
    CRect rect;
    bool solid = false;
    uint32_t colour = 0; // 0xRRGGBB, when solid
};
// The box of the picture cut into pieces that cover it once: blocks of one colour merged into solid rectangles,
// the rest into picture rectangles. A window's first paint sends most of its pixels through fresh shared
// memory, each page of which costs a fault; a fill sends one colour. A picture that would take more than a few
// dozen pieces is one piece.
std::vector<PresentPiece> SplitForPresent(const Surface& pixels, const CRect& box);

class WindowBacking {
public:
    // The window's backing, made on first use; it owns the window's paint events and lives as long as it.
    static WindowBacking& Of(wxWindow* window);
    // The window's backing if it has one; makes none.
    static WindowBacking* Find(wxWindow* window);

    // Client-sized; made again when the client size has changed since.
    Surface& Pixels();
    // Called by the paint event for the areas the window's own painting must draw (the invalid region).
    void SetPainter(std::function<void()> painter) { m_painter = std::move(painter); }
    void Invalidate(const CRect& rect);
    void InvalidateAll();
    const wxRegion& InvalidRegion() const { return m_invalid; }
    void Validate() { m_invalid.Clear(); }
    // Puts the backing's pixels in the device rectangle on the screen, without repainting the window.
    void Show(const CRect& rect);
    // Copies the backing into a paint DC over the update region.
    void Present(wxDC& dc, const wxRegion& update);

private:
    explicit WindowBacking(wxWindow* window);
    void FitClientSize();
    void Reallocate();
    void OnPaint();

    wxWindow* m_window;
    PageBlock m_memory; // m_pixels' own
    Surface m_pixels;
    wxSize m_size;
    bool m_resized = false; // the pixels wait to be made at m_size
    wxRegion m_invalid;
    std::function<void()> m_painter;
    bool m_inPaint = false;
    std::vector<CRect> m_showLater;
};

} // namespace platform

// Draws into the window's backing; what it drew appears when it is destroyed.
class CWindowBackedDC : public CDC {
public:
    explicit CWindowBackedDC(wxWindow* window);
    ~CWindowBackedDC() override;

protected:
    platform::WindowBacking* m_backing = nullptr;
};

class CClientDC : public CWindowBackedDC {
public:
    explicit CClientDC(wxWindow* window) : CWindowBackedDC(window) {}
};

// Clipped to the window's invalid region, which it validates.
class CPaintDC : public CWindowBackedDC {
public:
    explicit CPaintDC(wxWindow* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};
};
