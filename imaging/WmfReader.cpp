#include "imaging/WmfReader.h"

#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// libwmf's headers define GDI names (PS_NULL, BS_SOLID...) as macros; this file is compiled on its own.
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

namespace {

constexpr double kWmfScreenDpi = 96.0;

struct WmfApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// libwmf's gd device hands the played picture over as PNG bytes; they are gathered here.
int GatherWmfPng(void* context, char* buffer, int length) {
    if (length <= 0)
        return length;
    auto* png = static_cast<std::vector<BYTE>*>(context);
    png->insert(png->end(), reinterpret_cast<const BYTE*>(buffer), reinterpret_cast<const BYTE*>(buffer) + length);
    return length;
}

// libwmf's gd device draws an ellipse's outline only, whatever the brush; its polygons are filled and outlined as
// GDI does. An ellipse is handed to the polygon drawing as the polygon of its outline instead.
void DrawEllipseAsPolygon(wmfAPI* api, wmfDrawArc_t* arc) {
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    const double cx = (arc->TL.x + arc->BR.x) / 2.0, cy = (arc->TL.y + arc->BR.y) / 2.0;
    const double rx = std::fabs(arc->BR.x - arc->TL.x) / 2.0, ry = std::fabs(arc->BR.y - arc->TL.y) / 2.0;
    // Points a few units apart along the outline, never more than a polygon record could hold.
    const int count = std::clamp(static_cast<int>(std::ceil((rx + ry) * 1.6)), 8, 2048);
    std::vector<wmfD_Coord> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        points[static_cast<size_t>(i)] = {static_cast<float>(cx + rx * std::cos(angle)),
                                          static_cast<float>(cy + ry * std::sin(angle))};
    }
    wmfPolyLine_t polygon{arc->dc, points.data(), static_cast<U16>(count)};
    functions->draw_polygon(api, &polygon);
}

// The placeable header, when there is one, and the metafile header after it: the largest record (in 16-bit words)
// must fit in the file. libwmf reserves a buffer of that size before it reads a record, so a header claiming
// gigabytes would cost that much memory for a file of a few bytes.
bool WmfHeaderFits(std::span<const BYTE> bytes) {
    constexpr size_t kPlaceableBytes = 22, kHeaderBytes = 18, kMaxRecordAt = 12;
    const auto dword = [&bytes](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    const size_t header = bytes.size() >= 4 && dword(0) == 0x9AC6CDD7u ? kPlaceableBytes : 0;
    if (bytes.size() < header + kHeaderBytes)
        return false;
    const uint64_t maxRecordBytes = uint64_t{dword(header + kMaxRecordAt)} * 2;
    return maxRecordBytes <= bytes.size() - header;
}

} // namespace

bool DecodeWmf(std::span<const BYTE> bytes, platform::KitImage& kit) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(LONG_MAX) || !WmfHeaderFits(bytes))
        return false;
    // libwmf reads from a buffer it is given as writable; it must outlive the player.
    std::vector<unsigned char> input(bytes.begin(), bytes.end());
    std::vector<BYTE> png;

    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    wmfAPI* raw = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    const wmf_error_t created = wmf_api_create(&raw, flags, &options);
    std::unique_ptr<wmfAPI, WmfApiDeleter> api(raw);
    if (created != wmf_E_None || api == nullptr)
        return false;
    static_cast<wmfFunctionReference*>(api->function_reference)->draw_ellipse = DrawEllipseAsPolygon;
    if (wmf_mem_open(api.get(), input.data(), static_cast<long>(input.size())) != wmf_E_None)
        return false;
    wmfD_Rect box{};
    if (wmf_scan(api.get(), 0, &box) != wmf_E_None)
        return false;
    unsigned int width = 0, height = 0;
    if (wmf_display_size(api.get(), &width, &height, kWmfScreenDpi, kWmfScreenDpi) != wmf_E_None ||
        !platform::Limits::Current().Allows(width, height))
        return false;

    wmf_gd_t* device = WMF_GD_GetData(api.get());
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = GatherWmfPng;
    device->width = width;
    device->height = height;
    device->bbox = box;
    if (wmf_play(api.get(), 0, &box) != wmf_E_None)
        return false;
    wmf_mem_close(api.get());
    platform::KitImage played;
    if (!platform::DecodePng(png, played) || played.GetWidth() != static_cast<int>(width) ||
        played.GetHeight() != static_cast<int>(height))
        return false;
    kit = std::move(played);
    return true;
}
