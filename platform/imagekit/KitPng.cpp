// PNG through libpng. libpng reports errors by longjmp, so the functions that call setjmp keep no C++ object
// with a destructor alive between the setjmp and the libpng calls that may jump back.

#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {
namespace {

constexpr size_t kChunkMemoryFloor = 1 << 20;
// Ancillary chunks kept at most; a file of many small chunks stays bounded too.
constexpr png_uint_32 kChunkCacheMax = 128;

struct PngSource {
    const BYTE* data;
    size_t size;
    size_t pos;
};

[[noreturn]] void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) {
        png_error(png, "read past the end");
    }
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// Where the reader puts a picture: 3 bytes a pixel without alpha or 4 with it, in either byte order. Told the size
// once the header is read, it answers false to refuse it, else gives the place of each line, top line first.
class PngTarget {
public:
    PngTarget(bool alpha, bool bgr) : m_alpha(alpha), m_bgr(bgr) {}
    virtual ~PngTarget() = default;
    virtual bool Begin(png_uint_32 width, png_uint_32 height) = 0;
    virtual BYTE* Line(png_uint_32 y) = 0;

    bool Alpha() const { return m_alpha; }
    bool Bgr() const { return m_bgr; }

private:
    bool m_alpha;
    bool m_bgr;
};

// 16-bit samples cut to 8, grey and palette pictures made RGB; alpha and transparency become the target's alpha
// or are dropped. Gamma is not applied.
void SetTransforms(png_structp png, png_infop info, const PngTarget& target) {
    const int colourType = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    if (depth == 16) {
        png_set_strip_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (!target.Alpha()) {
        png_set_strip_alpha(png);
    } else if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    } else if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (target.Bgr()) {
        png_set_bgr(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Rows receives one pointer per picture line, top line first; filled once the size is known.
bool ReadPng(png_structp png, png_infop info, const Limits& limits, PngTarget& target, png_bytep* volatile& rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!limits.Allows(width, height)) {
        return false;
    }
    SetTransforms(png, info, target);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * (target.Alpha() ? 4 : 3) ||
        !target.Begin(width, height)) {
        return false;
    }
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (rows == nullptr) {
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = target.Line(y);
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool DecodePngInto(std::span<const BYTE> bytes, const Limits& limits, PngTarget& target) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &source, PngRead);
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    // A chunk may claim more than the file holds, and libpng would allocate (and clear) that much before finding
    // its end missing: no chunk may need more memory than the file's size (with a floor for small files), and
    // text chunks, which libpng allocates at their stated length whatever that limit, are skipped unread like every
    // other ancillary chunk but the transparency, which is all we use.
    png_set_chunk_malloc_max(png, std::max<size_t>(bytes.size(), kChunkMemoryFloor));
    png_set_chunk_cache_max(png, kChunkCacheMax);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_bytep* volatile rows = nullptr;
    const bool ok = info != nullptr && ReadPng(png, info, limits, target, rows);
    std::free(rows);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return ok;
}

// A kit image: blue, green, red, rows bottom-up.
class KitTarget : public PngTarget {
public:
    KitTarget() : PngTarget(false, true) {}
    bool Begin(png_uint_32 width, png_uint_32 height) override {
        return image.Create(static_cast<int>(width), static_cast<int>(height));
    }
    BYTE* Line(png_uint_32 y) override {
        return image.GetBits() + static_cast<size_t>(image.GetHeight() - 1 - static_cast<int>(y)) * image.GetRowBytes();
    }
    KitImage image;
};

// Red, green, blue, alpha, rows top-down.
class RgbaTarget : public PngTarget {
public:
    RgbaTarget() : PngTarget(true, false) {}
    bool Begin(png_uint_32 w, png_uint_32 h) override {
        try {
            pixels.resize(static_cast<size_t>(w) * h * 4);
        } catch (const std::bad_alloc&) {
            return false;
        }
        width = w;
        height = h;
        return true;
    }
    BYTE* Line(png_uint_32 y) override { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    std::vector<BYTE> pixels;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

struct PngSink {
    std::vector<BYTE>* out;
    bool failed;
};

void PngWrite(png_structp png, png_bytep data, size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->failed) {
        return;
    }
    try {
        sink->out->insert(sink->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        sink->failed = true; // the rest is dropped; the encoder answers false at the end
    }
}

void PngFlush(png_structp) {}

bool WritePng(png_structp png, png_infop info, const KitPixels& image, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int width = image.width, height = image.height;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, DpiToDotsPerMetre(image.xDpi), DpiToDotsPerMetre(image.yDpi), PNG_RESOLUTION_METER);
    // Level 3 writes files a few per cent larger than zlib's default, in a third of the time.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < height; ++y) {
        rows[y] = const_cast<png_bytep>(image.bits) + static_cast<size_t>(height - 1 - y) * image.rowBytes;
    }
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

bool DecodePng(std::span<const BYTE> bytes, KitImage& image) {
    KitTarget target;
    if (!DecodePngInto(bytes, Limits::Current(), target)) {
        return false;
    }
    image = std::move(target.image);
    return true;
}

bool DecodePngRgba(std::span<const BYTE> bytes, const Limits& limits, int& width, int& height,
                   std::vector<BYTE>& rgba) {
    RgbaTarget target;
    if (!DecodePngInto(bytes, limits, target)) {
        return false;
    }
    width = static_cast<int>(target.width);
    height = static_cast<int>(target.height);
    rgba = std::move(target.pixels);
    return true;
}

bool EncodePng(const KitPixels& image, std::vector<BYTE>& out) {
    out.clear();
    if (!image.IsValid()) {
        return false;
    }
    std::vector<png_bytep> rows;
    try {
        rows.resize(static_cast<size_t>(image.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSink sink{&out, false};
    png_set_write_fn(png, &sink, PngWrite, PngFlush);
    const bool ok = info != nullptr && WritePng(png, info, image, rows.data()) && !sink.failed;
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!ok) {
        out.clear();
    }
    return ok;
}

} // namespace platform
