#include "imaging/EmfReader.h"

#include "platform/imagekit/Limits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// librsvg brings glib's macros along; this file is compiled on its own.
#include <cairo.h>
#include <emf2svg.h>
#include <librsvg/rsvg.h>

namespace {

// The smallest record an enhanced metafile starts with: its header.
constexpr size_t kEmfHeaderBytes = 88;

struct EmfSvgFree {
    void operator()(char* svg) const { std::free(svg); }
};
struct EmfHandleUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct EmfSurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// The SVG text of the metafile's records; empty when libemf2svg cannot read them.
std::unique_ptr<char, EmfSvgFree> ConvertEmfToSvg(std::span<const BYTE> bytes, size_t& length) {
    // Records of the header type with the " EMF" signature; libemf2svg trusts its input further than that.
    static constexpr BYTE kSignature[] = {0x20, 0x45, 0x4D, 0x46};
    length = 0;
    if (bytes.size() < kEmfHeaderBytes || bytes[0] != 1 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0 ||
        std::memcmp(bytes.data() + 40, kSignature, sizeof kSignature) != 0)
        return nullptr;
    std::vector<char> input(bytes.begin(), bytes.end());
    char emptyNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = emptyNamespace;
    options.svgDelimiter = true;
    char* svg = nullptr;
    const int converted = emf2svg(input.data(), input.size(), &svg, &length, &options);
    std::unique_ptr<char, EmfSvgFree> owned(svg);
    if (converted == 0 || owned == nullptr || length == 0)
        return nullptr;
    return owned;
}

} // namespace

bool DecodeEmf(std::span<const BYTE> bytes, platform::KitImage& kit) {
    size_t length = 0;
    const std::unique_ptr<char, EmfSvgFree> svg = ConvertEmfToSvg(bytes, length);
    if (svg == nullptr)
        return false;
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, EmfHandleUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.get()), length, &error));
    g_clear_error(&error);
    gdouble w = 0, h = 0;
    if (handle == nullptr || !rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || !(w < 1e6) ||
        !(h < 1e6))
        return false;
    const auto width = static_cast<int64_t>(std::ceil(w)), height = static_cast<int64_t>(std::ceil(h));
    if (!platform::Limits::Current().Allows(width, height))
        return false;

    const std::unique_ptr<cairo_surface_t, EmfSurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    g_clear_error(&error);
    cairo_destroy(cr);
    if (!drawn)
        return false;
    cairo_surface_flush(surface.get());

    platform::KitImage drawing;
    if (!drawing.Create(static_cast<int>(width), static_cast<int>(height)))
        return false;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < drawing.GetHeight(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // The kit's rows go bottom-up, blue, green, red.
        BYTE* to = drawing.GetBits() + static_cast<size_t>(drawing.GetHeight() - 1 - y) * drawing.GetRowBytes();
        for (int x = 0; x < drawing.GetWidth(); ++x, to += 3) {
            to[0] = static_cast<BYTE>(from[x]);
            to[1] = static_cast<BYTE>(from[x] >> 8);
            to[2] = static_cast<BYTE>(from[x] >> 16);
        }
    }
    kit = std::move(drawing);
    return true;
}
