#include "platform/ui/WindowDC.h"

#include <cairo.h>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace platform {
namespace {

std::unordered_map<wxWindow*, std::unique_ptr<WindowBacking>>& Backings() {
    static std::unordered_map<wxWindow*, std::unique_ptr<WindowBacking>> map;
    return map;
}

CRect ToRect(const wxRect& r) {
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

constexpr int kBlock = 32;
// Past this many pieces (one-colour blocks scattered among pictures, a request each) the box goes as one
// picture, as a busy picture always did.
constexpr size_t kMostPresentPieces = 64;

} // namespace

std::vector<PresentPiece> SplitForPresent(const Surface& pixels, const CRect& box) {
    std::vector<PresentPiece> done;
    // The pieces of the band above, which a band with the same run at the same place lengthens.
    std::vector<size_t> open, next;
    std::vector<PresentPiece> runs;
    for (int top = box.top; top < box.bottom; top += kBlock) {
        const int bottom = std::min(top + kBlock, box.bottom);
        runs.clear();
        for (int left = box.left; left < box.right; left += kBlock) {
            const int right = std::min(left + kBlock, box.right);
            const uint32_t colour = pixels.Row(top)[left] & 0xFFFFFFu;
            bool solid = true;
            for (int y = top; y < bottom && solid; ++y) {
                const uint32_t* row = pixels.Row(y);
                for (int x = left; x < right; ++x)
                    if ((row[x] & 0xFFFFFFu) != colour) {
                        solid = false;
                        break;
                    }
            }
            PresentPiece piece{CRect(left, top, right, bottom), solid, solid ? colour : 0};
            if (!runs.empty() && runs.back().solid == piece.solid && runs.back().colour == piece.colour)
                runs.back().rect.right = right;
            else
                runs.push_back(piece);
        }
        next.clear();
        for (const PresentPiece& run : runs) {
            size_t at = done.size();
            for (size_t i : open) {
                PresentPiece& above = done[i];
                if (above.rect.left == run.rect.left && above.rect.right == run.rect.right &&
                    above.solid == run.solid && above.colour == run.colour) {
                    above.rect.bottom = bottom;
                    at = i;
                    break;
                }
            }
            if (at == done.size()) {
                if (done.size() == kMostPresentPieces)
                    return {PresentPiece{box, false, 0}};
                done.push_back(run);
            }
            next.push_back(at);
        }
        open.swap(next);
    }
    return done;
}

WindowBacking& WindowBacking::Of(wxWindow* window) {
    auto& map = Backings();
    auto it = map.find(window);
    if (it != map.end())
        return *it->second;
    auto backing = std::unique_ptr<WindowBacking>(new WindowBacking(window));
    WindowBacking& ref = *backing;
    map.emplace(window, std::move(backing));
    return ref;
}

WindowBacking* WindowBacking::Find(wxWindow* window) {
    auto& map = Backings();
    auto it = map.find(window);
    return it == map.end() ? nullptr : it->second.get();
}

WindowBacking::WindowBacking(wxWindow* window) : m_window(window) {
    FitClientSize();
    m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    m_window->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        FitClientSize();
        e.Skip();
    });
    m_window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == window)
            Backings().erase(window);
        e.Skip();
    });
}

// The pixels follow the client size when they are next used: the sizes a window passes through while its frame is
// laid out cost no pictures.
void WindowBacking::FitClientSize() {
    const wxSize client = m_window->GetClientSize();
    const wxSize size(std::max(1, client.x), std::max(1, client.y));
    if (size == m_size)
        return;
    m_size = size;
    m_resized = true;
    InvalidateAll();
}

Surface& WindowBacking::Pixels() {
    if (m_resized)
        Reallocate();
    return m_pixels;
}

void WindowBacking::Reallocate() {
    m_resized = false;
    const int w = m_size.x, h = m_size.y;
    if (m_pixels.IsValid() && m_pixels.Width() == w && m_pixels.Height() == h)
        return;
    // A large picture comes on huge pages of its own: a fault or two for a window's first paint rather than one
    // for each 4 KB.
    const size_t bytes = size_t(w) * size_t(h) * 4;
    PageBlock memory;
    Surface fresh;
    if (bytes >= PageBlock::kHugeBlockFrom && memory.Allocate(bytes))
        fresh.Attach(static_cast<uint32_t*>(memory.Data()), w, h, w);
    else if (!fresh.Allocate(w, h))
        return;
    const wxColour bg = m_window->GetBackgroundColour();
    const uint32_t fill = (uint32_t(bg.Red()) << 16) | (uint32_t(bg.Green()) << 8) | bg.Blue();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fresh.Row(y)[x] = fill;
    // What was drawn stays; the window paints itself over again.
    if (m_pixels.IsValid())
        for (int y = 0; y < std::min(h, m_pixels.Height()); ++y)
            std::memcpy(fresh.Row(y), m_pixels.Row(y), size_t(std::min(w, m_pixels.Width())) * 4);
    m_pixels = std::move(fresh);
    m_memory = std::move(memory);
}

void WindowBacking::Invalidate(const CRect& rect) {
    if (rect.IsRectEmpty())
        return;
    const wxRect area(rect.left, rect.top, rect.Width(), rect.Height());
    m_invalid.Union(area);
    m_window->RefreshRect(area, false);
}

void WindowBacking::InvalidateAll() {
    Invalidate(CRect(0, 0, m_size.x, m_size.y));
}

void WindowBacking::Show(const CRect& rect) {
    if (rect.IsRectEmpty())
        return;
    if (m_inPaint) {
        m_showLater.push_back(rect);
        return;
    }
    m_window->RefreshRect(wxRect(rect.left, rect.top, rect.Width(), rect.Height()), false);
}

void WindowBacking::Present(wxDC& dc, const wxRegion& update) {
    const CRect box = ToRect(update.GetBox()) & Pixels().Bounds();
    if (box.IsRectEmpty())
        return;
    // The pixels are cairo's own 24-bit layout: the DC's cairo context takes them as they are, with no copy.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr != nullptr && m_pixels.Stride() > 0) {
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(m_pixels.Bits()), CAIRO_FORMAT_RGB24, m_pixels.Width(), m_pixels.Height(),
            static_cast<int>(m_pixels.Stride() * 4));
        cairo_save(cr);
        for (const PresentPiece& piece : SplitForPresent(m_pixels, box)) {
            if (piece.solid)
                cairo_set_source_rgb(cr, ((piece.colour >> 16) & 0xFF) / 255.0, ((piece.colour >> 8) & 0xFF) / 255.0,
                                     (piece.colour & 0xFF) / 255.0);
            else
                cairo_set_source_surface(cr, pixels, 0, 0);
            // One rectangle at a time: the pixels sent are the rectangle's, not those of all the pieces' bounds.
            cairo_rectangle(cr, piece.rect.left, piece.rect.top, piece.rect.Width(), piece.rect.Height());
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_surface_destroy(pixels);
        return;
    }
    wxImage image(box.Width(), box.Height(), false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < box.Height(); ++y) {
        const uint32_t* row = m_pixels.Row(box.top + y) + box.left;
        for (int x = 0; x < box.Width(); ++x) {
            *rgb++ = static_cast<unsigned char>(row[x] >> 16);
            *rgb++ = static_cast<unsigned char>(row[x] >> 8);
            *rgb++ = static_cast<unsigned char>(row[x]);
        }
    }
    dc.DrawBitmap(wxBitmap(image), box.left, box.top);
}

void WindowBacking::OnPaint() {
    // A scroll bar shown or hidden changes the client size without a size event: the pixels follow it here, so
    // the strip the bar leaves or covers is painted afresh rather than kept from an earlier look.
    FitClientSize();
    wxPaintDC dc(m_window);
    m_inPaint = true;
    if (!m_invalid.IsEmpty() && m_painter)
        m_painter();
    m_invalid.Clear();
    const wxRegion& update = m_window->GetUpdateRegion();
    Present(dc, update);
    m_inPaint = false;
    // What the painting drew inside the update region is on the screen already; asking for it again would
    // paint every window a second time.
    std::vector<CRect> later;
    later.swap(m_showLater);
    for (const CRect& r : later) {
        wxRegion rest(wxRect(r.left, r.top, r.Width(), r.Height()));
        rest.Subtract(update);
        for (wxRegionIterator it(rest); it; ++it)
            Show(CRect(it.GetX(), it.GetY(), it.GetX() + it.GetW(), it.GetY() + it.GetH()));
    }
}

} // namespace platform

CWindowBackedDC::CWindowBackedDC(wxWindow* window) {
    if (window == nullptr)
        return;
    m_backing = &platform::WindowBacking::Of(window);
    AttachSurface(&m_backing->Pixels());
}

CWindowBackedDC::~CWindowBackedDC() {
    if (m_backing)
        m_backing->Show(TakeDirtyRect());
}

CPaintDC::CPaintDC(wxWindow* window) : CWindowBackedDC(window) {
    m_ps.hdc = this;
    if (m_backing == nullptr)
        return;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    for (wxRegionIterator it(m_backing->InvalidRegion()); it; ++it) {
        CRgn piece;
        piece.CreateRectRgn(it.GetX(), it.GetY(), it.GetX() + it.GetW(), it.GetY() + it.GetH());
        clip.CombineRgn(&clip, &piece, RGN_OR);
    }
    clip.GetRgnBox(&m_ps.rcPaint);
    SelectClipRgn(&clip);
}

CPaintDC::~CPaintDC() {
    if (m_backing)
        m_backing->Validate();
}
