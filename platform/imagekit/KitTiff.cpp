#include "platform/imagekit/KitTiff.h"

#include "platform/Files.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace platform {
namespace {

// libtiff allocates strip and tile buffers of its own; none may be larger than the largest picture at 16 bits
// per channel and 4 channels.
tmsize_t MaxSingleAllocation() {
    const int64_t bytes = Limits::Current().maxPixels * 8;
    return static_cast<tmsize_t>(std::min<int64_t>(std::max<int64_t>(bytes, 1 << 20), INT64_MAX / 2));
}

void SilenceGlobalHandlers() {
    static const bool silenced = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Options owned for one open.
class OpenOptions {
public:
    OpenOptions(TIFFErrorHandlerExtR onError, void* errorData, TIFFErrorHandlerExtR onWarning)
        : m_options(TIFFOpenOptionsAlloc()) {
        if (m_options != nullptr) {
            TIFFOpenOptionsSetMaxSingleMemAlloc(m_options, MaxSingleAllocation());
            TIFFOpenOptionsSetErrorHandlerExtR(m_options, onError, errorData);
            TIFFOpenOptionsSetWarningHandlerExtR(m_options, onWarning, nullptr);
        }
    }
    ~OpenOptions() {
        if (m_options != nullptr) {
            TIFFOpenOptionsFree(m_options);
        }
    }
    OpenOptions(const OpenOptions&) = delete;
    OpenOptions& operator=(const OpenOptions&) = delete;
    TIFFOpenOptions* Get() const { return m_options; }

private:
    TIFFOpenOptions* m_options;
};

// A growing byte buffer that libtiff writes into through its client procedures.
struct TiffSink {
    std::vector<BYTE> bytes;
    uint64_t pos = 0;
    bool failed = false;
};

tmsize_t SinkRead(thandle_t handle, void* buffer, tmsize_t size) {
    auto* sink = static_cast<TiffSink*>(handle);
    if (size < 0 || sink->pos >= sink->bytes.size()) {
        return 0;
    }
    const size_t n = std::min<size_t>(static_cast<size_t>(size), sink->bytes.size() - sink->pos);
    std::memcpy(buffer, sink->bytes.data() + sink->pos, n);
    sink->pos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t SinkWrite(thandle_t handle, void* buffer, tmsize_t size) {
    auto* sink = static_cast<TiffSink*>(handle);
    if (size < 0 || sink->failed) {
        return -1;
    }
    const uint64_t end = sink->pos + static_cast<uint64_t>(size);
    try {
        if (end > sink->bytes.size()) {
            sink->bytes.resize(end);
        }
    } catch (const std::bad_alloc&) {
        sink->failed = true;
        return -1;
    }
    std::memcpy(sink->bytes.data() + sink->pos, buffer, static_cast<size_t>(size));
    sink->pos = end;
    return size;
}

toff_t SinkSeek(thandle_t handle, toff_t offset, int whence) {
    auto* sink = static_cast<TiffSink*>(handle);
    const uint64_t base = whence == SEEK_CUR ? sink->pos : whence == SEEK_END ? sink->bytes.size() : 0;
    sink->pos = base + offset;
    return sink->pos;
}

int SinkClose(thandle_t) {
    return 0;
}

toff_t SinkSize(thandle_t handle) {
    return static_cast<TiffSink*>(handle)->bytes.size();
}

int NoMap(thandle_t, void**, toff_t*) {
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

} // namespace

// Reading from the bytes handed to OpenMemory.
struct TiffMemoryIo {
    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
        auto* reader = static_cast<TiffReader*>(handle);
        const uint64_t total = reader->m_bytes.size();
        if (size < 0 || reader->m_pos >= total) {
            return 0;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), total - reader->m_pos));
        std::memcpy(buffer, reader->m_bytes.data() + reader->m_pos, n);
        reader->m_pos += n;
        return static_cast<tmsize_t>(n);
    }
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        auto* reader = static_cast<TiffReader*>(handle);
        const uint64_t base = whence == SEEK_CUR ? reader->m_pos : whence == SEEK_END ? reader->m_bytes.size() : 0;
        reader->m_pos = base + offset;
        return reader->m_pos;
    }
    static toff_t Size(thandle_t handle) { return static_cast<TiffReader*>(handle)->m_bytes.size(); }
};

TiffReader::~TiffReader() {
    Close();
}

void TiffReader::Close() {
    if (m_tiff != nullptr) {
        TIFFClose(m_tiff);
        m_tiff = nullptr;
    }
    m_bytes = {};
    m_pos = 0;
}

int TiffReader::OnError(TIFF*, void* self, const char*, const char*, va_list) {
    static_cast<TiffReader*>(self)->m_error = true;
    return 1;
}

int TiffReader::OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

bool TiffReader::OpenFile(const CString& path) {
    return Open(path, {});
}

bool TiffReader::OpenMemory(std::span<const BYTE> bytes) {
    return Open(CString(), bytes);
}

bool TiffReader::Open(const CString& path, std::span<const BYTE> bytes) {
    Close();
    SilenceGlobalHandlers();
    m_error = false;
    OpenOptions options(OnError, this, OnWarning);
    if (options.Get() == nullptr) {
        return false;
    }
    if (path.empty()) {
        m_bytes = bytes;
        m_tiff = TIFFClientOpenExt("memory", "rm", this, TiffMemoryIo::Read, TiffMemoryIo::Write, TiffMemoryIo::Seek,
                                   SinkClose, TiffMemoryIo::Size, NoMap, NoUnmap, options.Get());
    } else {
        m_tiff = TIFFOpenExt(ToOsPath(path).c_str(), "r", options.Get());
    }
    return m_tiff != nullptr;
}

bool TiffReader::GetSize(uint32_t& width, uint32_t& height) const {
    width = height = 0;
    return m_tiff != nullptr && TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
           TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
}

bool TiffReader::ReadRGBA(uint32_t* raster, uint32_t width, uint32_t height) {
    if (m_tiff == nullptr || raster == nullptr) {
        return false;
    }
    uint32_t w = 0, h = 0;
    if (!GetSize(w, h) || w != width || h != height) {
        return false;
    }
    m_error = false;
    const int ok = TIFFReadRGBAImage(m_tiff, width, height, raster, 0);
    return ok == 1 && !m_error;
}

bool EncodeTiff(const KitImage& image, std::vector<BYTE>& out) {
    out.clear();
    if (!image.IsValid()) {
        return false;
    }
    SilenceGlobalHandlers();
    OpenOptions options(Quiet, nullptr, Quiet);
    TiffSink sink;
    TIFF* tiff = options.Get() == nullptr ? nullptr
                                          : TIFFClientOpenExt("memory", "w", &sink, SinkRead, SinkWrite, SinkSeek,
                                                              SinkClose, SinkSize, NoMap, NoUnmap, options.Get());
    if (tiff == nullptr) {
        return false;
    }
    const int width = image.GetWidth(), height = image.GetHeight();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.GetXDPI()));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.GetYDPI()));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    std::vector<BYTE> line;
    try {
        line.resize(static_cast<size_t>(width) * 3);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    for (int y = 0; ok && y < height; ++y) {
        const BYTE* p = image.GetBits() + static_cast<size_t>(height - 1 - y) * image.GetRowBytes();
        for (int x = 0; x < width; ++x, p += 3) {
            line[3 * x] = p[2];
            line[3 * x + 1] = p[1];
            line[3 * x + 2] = p[0];
        }
        ok = TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    ok = TIFFFlush(tiff) == 1 && ok;
    TIFFClose(tiff);
    if (!ok || sink.failed) {
        return false;
    }
    out = std::move(sink.bytes);
    return true;
}

} // namespace platform
