#include "imaging/EmfReader.h"

#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr uint32_t kEmrHeader = 1, kEmrEof = 14;
// Metafiles are drawn at the screen's 96 dots per inch; their frame is in hundredths of a millimetre.
constexpr double kEmfScreenDpi = 96.0, kHundredthsMmPerInch = 2540.0;
// The bounds of the work one metafile may make, checked before it is done: a drawing of at most this many pixels
// (a larger frame is drawn scaled down to it: about an A0 sheet at 96 dots per inch, 110 MB of raster in all), and a
// converted drawing of at most this many bytes (some 70,000 shapes, several seconds for librsvg; a longer one is
// refused as a damaged file would be).
constexpr int64_t kMaxEmfPixels = int64_t{1} << 24;
constexpr size_t kMaxSvgBytes = size_t{16} << 20;

thread_local bool t_tooComplex = false;

uint32_t ReadDword(std::span<const BYTE> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
int32_t ReadLong(std::span<const BYTE> bytes, size_t at) { return static_cast<int32_t>(ReadDword(bytes, at)); }

struct EmfSvgFree {
    void operator()(char* svg) const { std::free(svg); }
};
struct EmfHandleUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct EmfSurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// The records of the file up to and with its end record: the header first, each record whole, of a size in whole
// double words; empty for anything else, so that a damaged file never reaches the converter.
std::span<const BYTE> EmfRecords(std::span<const BYTE> bytes) {
    // Records of the header type with the " EMF" signature.
    static constexpr BYTE kSignature[] = {0x20, 0x45, 0x4D, 0x46};
    if (bytes.size() < kEmfHeaderBytes || ReadDword(bytes, 0) != kEmrHeader ||
        std::memcmp(bytes.data() + 40, kSignature, sizeof kSignature) != 0)
        return {};
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t type = ReadDword(bytes, at), size = ReadDword(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || (at == 0 && size < kEmfHeaderBytes))
            return {};
        at += size;
        if (type == kEmrEof)
            return bytes.first(at);
    }
    return {};
}

// The picture's size in pixels at 96 dots per inch: from the frame, or where the frame is empty from the bounds in
// the reference device's pixels. Zero for a header that gives neither.
CSize EmfScreenSize(std::span<const BYTE> header) {
    const auto side = [](double hundredthsMm) {
        const double pixels = hundredthsMm * kEmfScreenDpi / kHundredthsMmPerInch;
        return pixels >= 0.5 && pixels < 1e9 ? static_cast<LONG>(std::lround(pixels)) : 0;
    };
    const double frameWidth = static_cast<double>(ReadLong(header, 32)) - ReadLong(header, 24);
    const double frameHeight = static_cast<double>(ReadLong(header, 36)) - ReadLong(header, 28);
    CSize size(side(frameWidth), side(frameHeight));
    if (size.cx > 0 && size.cy > 0)
        return size;
    // Bounds are inclusive device pixels; the device's pixels per millimetre come from its two sizes.
    const double devicePx = ReadLong(header, 72), devicePy = ReadLong(header, 76);
    const double deviceMmX = ReadLong(header, 80), deviceMmY = ReadLong(header, 84);
    if (!(devicePx > 0 && devicePy > 0 && deviceMmX > 0 && deviceMmY > 0))
        return CSize(0, 0);
    const double boundsWidth = static_cast<double>(ReadLong(header, 16)) - ReadLong(header, 8) + 1;
    const double boundsHeight = static_cast<double>(ReadLong(header, 20)) - ReadLong(header, 12) + 1;
    size = CSize(side(boundsWidth * deviceMmX / devicePx * 100), side(boundsHeight * deviceMmY / devicePy * 100));
    return size.cx > 0 && size.cy > 0 ? size : CSize(0, 0);
}

// The size scaled down, keeping its proportions, until the limits allow it; zero when nothing can.
CSize FitEmfToLimits(CSize size, const platform::Limits& limits) {
    if (size.cx <= 0 || size.cy <= 0)
        return CSize(0, 0);
    double scale = std::min({1.0, static_cast<double>(limits.maxSide) / size.cx,
                             static_cast<double>(limits.maxSide) / size.cy,
                             std::sqrt(static_cast<double>(limits.maxPixels) / (static_cast<double>(size.cx) * size.cy))});
    for (int tries = 0; tries < 4; ++tries) {
        const CSize fitted(std::max<LONG>(1, static_cast<LONG>(size.cx * scale)),
                           std::max<LONG>(1, static_cast<LONG>(size.cy * scale)));
        if (limits.Allows(fitted.cx, fitted.cy))
            return fitted;
        scale *= 0.99;
    }
    return CSize(0, 0);
}

void PutDword(std::vector<char>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// The records as libemf2svg is given them. It knows no SMALLTEXTOUT, which printers' recordings use for short
// texts, and gives up on the whole drawing at the first one: each is handed over as the EXTTEXTOUTW it stands for,
// without advances, which the converter then takes from the font. The header's byte count follows.
std::vector<char> ConverterInput(std::span<const BYTE> records) {
    constexpr uint32_t kEmrExtTextOutW = 84, kEmrSmallTextOut = 108;
    constexpr uint32_t kEtoNoRect = 0x100, kEtoSmallChars = 0x200;
    constexpr size_t kSmallTextFixed = 36, kExtTextFixed = 76;
    std::vector<char> out;
    out.reserve(records.size());
    for (size_t at = 0; at < records.size();) {
        const uint32_t type = ReadDword(records, at), size = ReadDword(records, at + 4);
        const std::span<const BYTE> record = records.subspan(at, size);
        at += size;
        const uint32_t chars = type == kEmrSmallTextOut && size >= kSmallTextFixed ? ReadDword(record, 16) : 0;
        const uint32_t options = chars > 0 ? ReadDword(record, 20) : 0;
        const size_t textAt = kSmallTextFixed + ((options & kEtoNoRect) != 0 ? 0 : 16);
        const size_t charBytes = (options & kEtoSmallChars) != 0 ? 1 : 2;
        if (chars == 0 || chars > size || textAt + chars * charBytes > size) {
            out.insert(out.end(), record.begin(), record.end());
            continue;
        }
        const uint32_t textBytes = (chars * 2 + 3) / 4 * 4;
        PutDword(out, kEmrExtTextOutW);
        PutDword(out, static_cast<uint32_t>(kExtTextFixed + textBytes));
        for (uint32_t v : {0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu}) // bounds: not given
            PutDword(out, v);
        for (size_t field : {24u, 28u, 32u}) // graphics mode, scales
            PutDword(out, ReadDword(record, field));
        PutDword(out, ReadDword(record, 8)); // reference point
        PutDword(out, ReadDword(record, 12));
        PutDword(out, chars);
        PutDword(out, static_cast<uint32_t>(kExtTextFixed));
        PutDword(out, options & ~(kEtoNoRect | kEtoSmallChars));
        for (size_t k = 0; k < 4; ++k) // the clipping rectangle, or none
            PutDword(out, (options & kEtoNoRect) != 0 ? 0 : ReadDword(record, kSmallTextFixed + 4 * k));
        PutDword(out, 0); // no advances
        for (uint32_t i = 0; i < chars; ++i) {
            const size_t c = textAt + i * charBytes;
            out.push_back(static_cast<char>(record[c]));
            out.push_back(static_cast<char>(charBytes == 2 ? record[c + 1] : 0));
        }
        out.resize(out.size() + textBytes - chars * 2);
    }
    if (out.size() >= kEmfHeaderBytes && out.size() <= UINT32_MAX) {
        std::vector<char> total;
        PutDword(total, static_cast<uint32_t>(out.size()));
        std::copy(total.begin(), total.end(), out.begin() + 48);
    }
    return out;
}

// The SVG text of the metafile's records; empty when libemf2svg cannot read them or makes too long a drawing.
std::unique_ptr<char, EmfSvgFree> ConvertEmfToSvg(std::span<const BYTE> records, size_t& length) {
    length = 0;
    std::vector<char> input = ConverterInput(records);
    char emptyNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = emptyNamespace;
    options.svgDelimiter = true;
    char* svg = nullptr;
    const int converted = emf2svg(input.data(), input.size(), &svg, &length, &options);
    std::unique_ptr<char, EmfSvgFree> owned(svg);
    t_tooComplex = converted != 0 && owned != nullptr && length > kMaxSvgBytes;
    if (converted == 0 || owned == nullptr || length == 0 || length > kMaxSvgBytes)
        return nullptr;
    return owned;
}

} // namespace

bool LastEmfWasTooComplex() {
    return t_tooComplex;
}

void ClearEmfTooComplex() {
    t_tooComplex = false;
}

bool DecodeEmf(std::span<const BYTE> bytes, platform::KitImage& kit) {
    t_tooComplex = false;
    const std::span<const BYTE> records = EmfRecords(bytes);
    if (records.empty())
        return false;
    platform::Limits limits = platform::Limits::Current();
    limits.maxPixels = std::min(limits.maxPixels, kMaxEmfPixels);
    const CSize size = FitEmfToLimits(EmfScreenSize(records), limits);
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    size_t length = 0;
    const std::unique_ptr<char, EmfSvgFree> svg = ConvertEmfToSvg(records, length);
    if (svg == nullptr)
        return false;
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, EmfHandleUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.get()), length, &error));
    g_clear_error(&error);
    // The drawing's own size is the bounds in the reference device's pixels; it is scaled onto the picture.
    gdouble w = 0, h = 0;
    if (handle == nullptr || !rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || !(w > 0) ||
        !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return false;

    const std::unique_ptr<cairo_surface_t, EmfSurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(size.cx), static_cast<int>(size.cy)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, size.cx / w, size.cy / h);
    const RsvgRectangle viewport{0, 0, w, h};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    g_clear_error(&error);
    cairo_destroy(cr);
    if (!drawn)
        return false;
    cairo_surface_flush(surface.get());

    platform::KitImage drawing;
    if (!drawing.Create(static_cast<int>(size.cx), static_cast<int>(size.cy)))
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
