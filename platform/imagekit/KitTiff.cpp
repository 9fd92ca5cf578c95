/*
 * Decodes the first image of a TIFF, from a file or from memory, into a 32-bit raster, and encodes
 * kit pixels as a TIFF held in memory. An open reader hands its own address to libtiff, as the
 * error data and, for memory, as the I/O handle, so it has to stay where it is until Close.
 * ReadRGBA accepts just the size that GetSize reports. It tries libtiff's RGBA interface first and
 * ReadByScanlines second, clearing m_error before each attempt and testing it after, then turns
 * the stored rows into shown ones through StoredIndex. EncodeTiff takes the opposite way, with a
 * local TiffSink as libtiff's output.
 */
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
    // Eight bytes a pixel: the default 2^28 pixels give a cap of 2^31 bytes. When the limits are
    // narrowed the cap stays at 1 MiB or more, so that small pictures can still get libtiff's
    // working buffers.
    const int64_t bytes = Limits::Current().maxPixels * 8;
    return static_cast<tmsize_t>(std::min<int64_t>(std::max<int64_t>(bytes, 1 << 20), INT64_MAX / 2));
}

void SilenceGlobalHandlers() {
    // The handlers are process-wide, so they are set once; a function-local static is initialised
    // by one thread even when several open their first TIFF together.
    static const bool silenced = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

// A nonzero result tells libtiff that the message was dealt with, so it is not passed on to the
// global handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Options owned for one open.
class OpenOptions {
public:
    OpenOptions(TIFFErrorHandlerExtR onError, void* errorData, TIFFErrorHandlerExtR onWarning)
        : m_options(TIFFOpenOptionsAlloc()) {
        // The allocation can fail and leaves a null pointer here; callers have to test Get()
        // before they open with it.
        if (m_options != nullptr) {
            TIFFOpenOptionsSetMaxSingleMemAlloc(m_options, MaxSingleAllocation());
            TIFFOpenOptionsSetErrorHandlerExtR(m_options, onError, errorData);
            TIFFOpenOptionsSetWarningHandlerExtR(m_options, onWarning, nullptr);
        }
    }
    // Freeing the options while the TIFF is still open is allowed, since libtiff takes what it
    // needs from them during the open call. Open relies on this: its options end with the
    // function, its m_tiff does not.
    ~OpenOptions() {
        if (m_options != nullptr) {
            TIFFOpenOptionsFree(m_options);
        }
    }
    // A copy would free the same options twice.
    OpenOptions(const OpenOptions&) = delete;
    OpenOptions& operator=(const OpenOptions&) = delete;
    TIFFOpenOptions* Get() const { return m_options; }

private:
    TIFFOpenOptions* m_options;
};

// A growing byte buffer that libtiff writes into through its client procedures.
struct TiffSink {
    std::vector<BYTE> bytes;
    // May lie past the end of bytes after a seek; reads there give nothing and the next write
    // fills the gap.
    uint64_t pos = 0;
    // Once set it stays set, so that a write lost for want of memory is still known after libtiff
    // has closed.
    bool failed = false;
};

tmsize_t SinkRead(thandle_t handle, void* buffer, tmsize_t size) {
    auto* sink = static_cast<TiffSink*>(handle);
    if (size < 0 || sink->pos >= sink->bytes.size()) {
        return 0;
    }
    // Cut to what is left: with 10 bytes held, position 8 and a request for 4, two bytes are
    // copied and 2 is returned.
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
    // The buffer grows only when the write passes its end: with 10 bytes held, 6 bytes at position
    // 8 grow it to 14, while 2 bytes at position 0 just overwrite. resize fills any gap left by a
    // seek past the end with zeros.
    const uint64_t end = sink->pos + static_cast<uint64_t>(size);
    try {
        if (end > sink->bytes.size()) {
            sink->bytes.resize(end);
        }
    } catch (const std::bad_alloc&) {
        // The bad_alloc is caught here and turned into libtiff's own failure value, so that it
        // does not unwind through the library's C code.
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
    // toff_t is unsigned, so a backward step arrives as a huge number and the sum wraps round to
    // the right place. Nothing is allocated until a write follows.
    sink->pos = base + offset;
    return sink->pos;
}

// Used by both directions. Nothing is released here: the sink is a local of EncodeTiff, and the
// reader only borrows its bytes.
int SinkClose(thandle_t) {
    return 0;
}

toff_t SinkSize(thandle_t handle) {
    return static_cast<TiffSink*>(handle)->bytes.size();
}

// Zero means that no mapping is available, which makes libtiff fetch its data through the read
// procedure.
int NoMap(thandle_t, void**, toff_t*) {
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

} // namespace

// Reading from the bytes handed to OpenMemory.
struct TiffMemoryIo {
    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
        auto* reader = static_cast<TiffReader*>(handle);
        // The position may lie anywhere after a seek, so it is compared with the total before the
        // subtraction below, which would otherwise wrap.
        const uint64_t total = reader->m_bytes.size();
        if (size < 0 || reader->m_pos >= total) {
            return 0;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), total - reader->m_pos));
        std::memcpy(buffer, reader->m_bytes.data() + reader->m_pos, n);
        reader->m_pos += n;
        return static_cast<tmsize_t>(n);
    }
    // The source is read-only, so a write is answered with an error.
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
        // libtiff is closed first, while the bytes and position its callbacks use are still in
        // place. With m_tiff null a second Close does nothing to libtiff, so the destructor may
        // follow an explicit call.
        TIFFClose(m_tiff);
        m_tiff = nullptr;
    }
    m_bytes = {};
    m_pos = 0;
}

int TiffReader::OnError(TIFF*, void* self, const char*, const char*, va_list) {
    // self is the pointer given with the options in Open. The flag is the one trace of errors
    // after which libtiff carries on and still reports success.
    static_cast<TiffReader*>(self)->m_error = true;
    return 1;
}

// Warnings are swallowed and leave m_error alone, so a picture that only draws warnings still
// counts as read.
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
    // A reader can be opened again: the previous TIFF goes first, and the error flag starts clean
    // before libtiff can call back.
    Close();
    SilenceGlobalHandlers();
    m_error = false;
    OpenOptions options(OnError, this, OnWarning);
    if (options.Get() == nullptr) {
        return false;
    }
    // The path alone picks the source, so an empty file name is read as zero bytes and the open
    // fails.
    if (path.empty()) {
        // Set before the open call, because libtiff reads the header through TiffMemoryIo while it
        // is opening.
        m_bytes = bytes;
        // The "m" in the mode turns memory mapping off, in keeping with NoMap.
        m_tiff = TIFFClientOpenExt("memory", "rm", this, TiffMemoryIo::Read, TiffMemoryIo::Write, TiffMemoryIo::Seek,
                                   SinkClose, TiffMemoryIo::Size, NoMap, NoUnmap, options.Get());
    } else {
        m_tiff = TIFFOpenExt(ToOsPath(path).c_str(), "r", options.Get());
    }
    return m_tiff != nullptr;
}

namespace {

uint16_t Orientation(TIFF* tiff) {
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // A value outside 1 to 8 is treated as top-left. The other functions count on this: Transposed
    // would take a 9 for a swapped picture.
    return orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT ? orientation : ORIENTATION_TOPLEFT;
}

bool Transposed(uint16_t orientation) {
    // The values 5 to 8 are the four that store columns as rows, so one comparison covers them.
    return orientation >= ORIENTATION_LEFTTOP;
}

uint32_t Pack(BYTE red, BYTE green, BYTE blue) {
    // Red is the lowest byte, as in libtiff's own RGBA rasters, so both ways of reading give the
    // same layout: Pack(1, 2, 3) is 0xFF030201.
    return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

// Samples of any depth up to 16 bits, cut to their top 8 bits. libtiff gives 16-bit samples in the machine's
// order and packs other depths from the high bit down.
class SampleLine {
public:
    // Keeps the pointer, not a copy, and checks no index; the buffer must outlive the object and
    // be long enough for the samples asked for.
    SampleLine(const BYTE* line, int bits) : m_line(line), m_bits(bits) {}
    BYTE operator[](size_t index) const {
        if (m_bits == 8) {
            return m_line[index];
        }
        if (m_bits == 16) {
            uint16_t v = 0;
            std::memcpy(&v, m_line + 2 * index, 2);
            return static_cast<BYTE>(v >> 8);
        }
        // Walks the sample bit by bit, as it may cross bytes. With 12 bits and the bytes 12 34 56
        // in hex, sample 1 starts at bit 12, comes out as 0x456 and is cut to 0x45.
        const size_t bit = index * static_cast<size_t>(m_bits);
        uint32_t v = 0;
        for (int b = 0; b < m_bits; ++b) {
            const size_t at = bit + static_cast<size_t>(b);
            v = (v << 1) | ((m_line[at / 8] >> (7 - at % 8)) & 1);
        }
        return static_cast<BYTE>(m_bits >= 8 ? v >> (m_bits - 8) : v * 255 / ((1u << m_bits) - 1));
    }

private:
    const BYTE* m_line;
    int m_bits;
};

// Grey, RGB and CMYK pictures in strips, of 8 to 16 bits a sample, which the RGBA interface cannot read (12 bits,
// 16-bit inks): line by line into stored rows, top line first. False at once for any other kind.
bool ReadByScanlines(TIFF* tiff, uint32_t width, uint32_t height, uint32_t* stored) {
    uint16_t photometric = 0, bits = 0, samples = 1, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT,
             inkSet = INKSET_CMYK;
    if (TIFFIsTiled(tiff) || TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1) {
        return false;
    }
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    int channels = 0;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        channels = 1;
        break;
    case PHOTOMETRIC_RGB:
        channels = 3;
        break;
    case PHOTOMETRIC_SEPARATED:
        // With another ink set the meaning of the four samples is not known, so zero channels
        // makes the test below refuse the picture.
        channels = inkSet == INKSET_CMYK ? 4 : 0;
        break;
    default:
        break;
    }
    // More samples than channels are accepted; the extra ones, such as alpha, are stepped over
    // when the line is taken apart.
    if (channels == 0 || samples < channels || bits < 8 || bits > 16 || format != SAMPLEFORMAT_UINT ||
        (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)) {
        return false;
    }
    const bool contig = planar == PLANARCONFIG_CONTIG;
    // Samples in one scanline: with separate planes a line carries one sample a pixel, otherwise
    // all of them, extras included.
    const uint64_t perLine = static_cast<uint64_t>(width) * (contig ? samples : 1);
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // SampleLine checks no bounds, so the line must be proved long enough first: 100 pixels of 3
    // samples at 12 bits are 3600 bits and need at least 450 bytes.
    if (lineBytes <= 0 || lineBytes > MaxSingleAllocation() || static_cast<uint64_t>(lineBytes) * 8 < perLine * bits) {
        return false;
    }
    std::vector<BYTE> line;
    std::vector<BYTE> values; // the channels of one line, pixel by pixel
    try {
        line.resize(static_cast<size_t>(lineBytes));
        // One line is enough when samples are interleaved; separate planes need room for the whole
        // picture, one byte for each channel of each pixel.
        values.resize(static_cast<size_t>(width) * channels * (contig ? 1 : height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A separated picture is stored plane by plane, so all its lines are gathered before any pixel is made.
    const int planes = contig ? 1 : channels;
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, line.data(), y, static_cast<uint16_t>(plane)) != 1) {
                return false;
            }
            const SampleLine in(line.data(), bits);
            if (contig) {
                for (uint32_t x = 0; x < width; ++x) {
                    for (int c = 0; c < channels; ++c) {
                        // Reads in steps of samples and writes in steps of channels: for RGB with
                        // alpha, pixel 2 is read from samples 8 to 10 and kept at 6 to 8.
                        values[static_cast<size_t>(x) * channels + c] = in[static_cast<size_t>(x) * samples + c];
                    }
                }
            } else {
                // Starts at the plane's own offset and moves a whole pixel at a time, so the
                // planes end up interleaved like a contiguous line.
                BYTE* out = values.data() + static_cast<size_t>(y) * width * channels + plane;
                for (uint32_t x = 0; x < width; ++x) {
                    out[static_cast<size_t>(x) * channels] = in[x];
                }
            }
            // Until the last plane is read a pixel still lacks channels; during that last pass
            // each row is complete as soon as its line is in.
            if (!contig && plane + 1 < planes) {
                continue;
            }
            const BYTE* v = values.data() + (contig ? 0 : static_cast<size_t>(y) * width * channels);
            uint32_t* row = stored + static_cast<size_t>(y) * width;
            for (uint32_t x = 0; x < width; ++x, v += channels) {
                if (channels == 1) {
                    const BYTE g = photometric == PHOTOMETRIC_MINISWHITE ? static_cast<BYTE>(255 - v[0]) : v[0];
                    row[x] = Pack(g, g, g);
                } else if (channels == 3) {
                    row[x] = Pack(v[0], v[1], v[2]);
                } else {
                    // Zero means no ink, so both the ink and the black are inverted and
                    // multiplied. Cyan 51 with black 0 gives red 204; with black 127 it gives 204
                    // * 128 / 255 = 102.
                    const int k = 255 - v[3];
                    auto ink = [k](BYTE c) { return static_cast<BYTE>((255 - c) * k / 255); };
                    row[x] = Pack(ink(v[0]), ink(v[1]), ink(v[2]));
                }
            }
        }
    }
    return true;
}

// The pixel shown at (x, y), top line first, of stored rows of the given width and height.
size_t StoredIndex(uint16_t orientation, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // Shown size: the stored one, swapped when rows are stored as columns.
    const bool t = Transposed(orientation);
    // width and height describe the stored rows, while x and y are shown coordinates, so mirroring
    // has to use the shown size.
    const uint32_t shownW = t ? height : width, shownH = t ? width : height;
    uint32_t row = y, column = x;
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        column = shownW - 1 - x;
        break;
    case ORIENTATION_BOTRIGHT:
        row = shownH - 1 - y;
        column = shownW - 1 - x;
        break;
    case ORIENTATION_BOTLEFT:
        row = shownH - 1 - y;
        break;
    case ORIENTATION_LEFTTOP: // stored rows are the columns from the left, each from the top
        row = x;
        column = y;
        break;
    case ORIENTATION_RIGHTTOP:
        // For example, 4 x 3 stored pixels are shown 3 wide and 4 high; shown (0, 0) is row 2,
        // column 0, which is index 8, the start of the last stored row.
        row = shownW - 1 - x;
        column = y;
        break;
    case ORIENTATION_RIGHTBOT:
        row = shownW - 1 - x;
        column = shownH - 1 - y;
        break;
    case ORIENTATION_LEFTBOT:
        row = x;
        column = shownH - 1 - y;
        break;
    default:
        break;
    }
    return static_cast<size_t>(row) * width + column;
}

} // namespace

bool TiffReader::GetSize(uint32_t& width, uint32_t& height) const {
    // Both outputs are zero whenever the result is false.
    width = height = 0;
    uint32_t w = 0, h = 0;
    if (m_tiff == nullptr || TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &w) != 1 ||
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &h) != 1) {
        return false;
    }
    const bool t = Transposed(Orientation(m_tiff));
    width = t ? h : w;
    height = t ? w : h;
    return true;
}

bool TiffReader::ReadRGBA(uint32_t* raster, uint32_t width, uint32_t height) {
    if (m_tiff == nullptr || raster == nullptr) {
        return false;
    }
    uint32_t w = 0, h = 0;
    // The caller's raster was sized from these numbers, so a mismatch is refused before anything
    // is written to it.
    if (!GetSize(w, h) || w != width || h != height) {
        return false;
    }
    m_error = false;
    const uint16_t orientation = Orientation(m_tiff);
    // libtiff writes its reason into this array and expects 1024 characters; the text itself is
    // not used.
    char message[1024] = {};
    // The RGBA interface takes some kinds it then has no routine for (16-bit inks); those go line by line too.
    const bool rgba = TIFFRGBAImageOK(m_tiff, message) == 1;
    // The quick way: libtiff's raster is bottom line first already, so it goes straight to the
    // caller. The last argument 0 lets libtiff go on after bad data, which is why m_error is
    // tested as well.
    if (orientation == ORIENTATION_TOPLEFT && rgba && TIFFReadRGBAImage(m_tiff, width, height, raster, 0) == 1 &&
        !m_error) {
        return true;
    }
    // Read as stored, then placed the way the orientation shows it.
    const bool t = Transposed(orientation);
    const uint32_t storedW = t ? height : width, storedH = t ? width : height;
    std::vector<uint32_t> stored;
    try {
        stored.assign(static_cast<size_t>(storedW) * storedH, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool ok = false;
    if (rgba && orientation != ORIENTATION_TOPLEFT) {
        m_error = false;
        // Declared top-left for the length of this read, so that libtiff does no turning of its
        // own and StoredIndex is the only place that applies the orientation.
        TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        ok =
            TIFFReadRGBAImageOriented(m_tiff, storedW, storedH, stored.data(), ORIENTATION_TOPLEFT, 0) == 1 && !m_error;
        // Put back whether the read worked or not: GetSize and a later ReadRGBA look at this tag
        // again.
        TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, orientation);
    }
    if (!ok) {
        // Errors of the refused RGBA attempt must not spoil the result of this one.
        m_error = false;
        ok = ReadByScanlines(m_tiff, storedW, storedH, stored.data()) && !m_error;
    }
    if (!ok) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* out = raster + static_cast<size_t>(height - 1 - y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            out[x] = stored[StoredIndex(orientation, x, y, storedW, storedH)];
        }
    }
    return true;
}

bool EncodeTiff(const KitPixels& image, std::vector<BYTE>& out) {
    // Cleared first and filled only at the very end, so a failed call leaves it empty.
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
    const int width = image.width, height = image.height;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.xDpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.yDpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Comes after the size, depth and sample count, because libtiff works out the default strip
    // from the length of a line.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    std::vector<BYTE> line;
    try {
        line.resize(static_cast<size_t>(width) * 3);
    } catch (const std::bad_alloc&) {
        // No early return here: the open TIFF still has to be closed below.
        ok = false;
    }
    for (int y = 0; ok && y < height; ++y) {
        // Kit rows run bottom-up in blue, green, red order; TIFF wants the top line first and red
        // first, so both are reversed.
        const BYTE* p = image.bits + static_cast<size_t>(height - 1 - y) * image.rowBytes;
        for (int x = 0; x < width; ++x, p += 3) {
            line[3 * x] = p[2];
            line[3 * x + 1] = p[1];
            line[3 * x + 2] = p[0];
        }
        ok = TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    // The flush stands before "&& ok" so that it runs even after a failed line.
    ok = TIFFFlush(tiff) == 1 && ok;
    TIFFClose(tiff);
    // TIFFClose returns nothing, so a write that runs out of memory while closing shows only in
    // sink.failed; the bytes are therefore taken after it.
    if (!ok || sink.failed) {
        return false;
    }
    out = std::move(sink.bytes);
    return true;
}

} // namespace platform
