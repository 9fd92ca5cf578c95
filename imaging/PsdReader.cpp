/*
 * Parses a Photoshop document held in memory and paints its merged image into a 24-bit raster.
 * LoadPsdBytes runs the sections in file order, because each one starts where the previous one
 * left m_position. The header fields, colour table and colour count gathered on the way steer
 * ReadImageData, which unpacks the samples into a buffer and has PaintPixels convert them. The
 * raster stays in m_bitmap until DetachBitmap hands it over. The colour conversions are free
 * functions that keep no state.
 */
#include "imaging/PsdReader.h"

#include "imaging/ImageBMP.h"
#include "platform/Files.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kModeGrey = 1;
constexpr int kModeIndexed = 2;
constexpr int kModeRgb = 3;
constexpr int kModeCmyk = 4;
constexpr int kModeMultichannel = 7;
constexpr int kModeDuotone = 8;
constexpr int kModeLab = 9;

constexpr int kMaxChannels = 56;
// The fixed fields taken for resources 1033 and 1036 add up to this: six of 4 bytes and two of 2
// bytes.
constexpr uint32_t kThumbnailHeader = 28;

BYTE ClampToByte(double value) {
    // Written as a negated comparison so that NaN also becomes 0 and never reaches the cast.
    if (!(value > 0)) {
        return 0;
    }
    return value >= 255 ? 255 : static_cast<BYTE>(value);
}

// The ink fraction of a sample: PSD keeps CMYK inverted, the full-scale sample meaning no ink.
double InkFraction(uint32_t sample, double fullScale) {
    return 1.0 - sample / fullScale;
}

} // namespace

COLORREF CmykToRgb(double c, double m, double y, double k) {
    const auto channel = [k](double ink) { return ClampToByte(std::trunc((1 - (k + (1 - k) * ink)) * 255)); };
    return RGB(channel(c), channel(m), channel(y));
}

// Takes XYZ on the scale where white has y = 100, applies the linear sRGB matrix and then the sRGB
// transfer curve.
COLORREF XyzToRgb(double x, double y, double z) {
    x *= 0.01;
    y *= 0.01;
    z *= 0.01;
    double rgb[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                     0.0557 * x - 0.2040 * y + 1.0570 * z};
    BYTE bytes[3];
    for (int i = 0; i < 3; ++i) {
        double v = rgb[i];
        v = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
        // Scaling by 256 and cutting gives the byte values equal shares of the range; 1.0 becomes
        // 256 and relies on the clamp to end at 255.
        bytes[i] = ClampToByte(std::trunc(v * 256));
    }
    return RGB(bytes[0], bytes[1], bytes[2]);
}

// Inverts the CIE formulas, with 0.002 and 0.005 standing for 1/500 and 1/200. For l = 100 and a =
// b = 0 the three terms are 1, which yields the reference white 95.047, 100, 108.883.
COLORREF LabToRgb(double l, double a, double b) {
    const double fy = (l + 16) / 116;
    const double fx = fy + a * 0.002;
    const double fz = fy - b * 0.005;
    const auto term = [](double f) {
        const double cube = f * f * f;
        // Below the threshold the inverse is the straight segment of the CIE curve instead of the
        // cube.
        return cube > 0.008856 ? cube : (f - 16.0 / 116) / 7.787;
    };
    return XyzToRgb(95.047 * term(fx), 100 * term(fy), 108.883 * term(fz));
}

CPsdReader::CPsdReader() = default;
CPsdReader::~CPsdReader() = default;

std::unique_ptr<CImageBMP> CPsdReader::DetachBitmap() {
    // The flag has to be worked out before the move, which leaves m_bitmap null. A second call
    // therefore returns null.
    m_detached = m_bitmap != nullptr;
    return std::move(m_bitmap);
}

// Checks the room for the whole value first, so a failure moves neither the position nor value. n
// may be at most 4, or the leading bytes would be shifted out; 0x12 0x34 gives 0x1234.
bool CPsdReader::BigEndianValue(int n, uint32_t& value) {
    if (Remaining() < static_cast<size_t>(n)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < n; ++i) {
        value = (value << 8) | m_data[m_position++];
    }
    return true;
}

bool CPsdReader::Skip(size_t n) {
    if (Remaining() < n) {
        return false;
    }
    m_position += n;
    return true;
}

int CPsdReader::LoadPsd(const CString& path) {
    std::vector<BYTE> bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return -1;
    }
    // The vector only has to outlive this call, because LoadPsdBytes drops its pointer before
    // returning.
    return LoadPsdBytes(bytes.data(), bytes.size());
}

int CPsdReader::LoadPsdBytes(const BYTE* data, size_t size) {
    // The bytes are borrowed, not copied. A null pointer counts as size 0, so the header check
    // fails with -2.
    m_data = data;
    m_size = data != nullptr ? size : 0;
    m_position = 0;
    int result = 0;
    if (!ReadHeader()) {
        result = -2;
    } else if (!ReadColourModeData()) {
        result = -3;
    } else if (!ReadImageResources()) {
        result = -4;
    } else {
        // Cannot fail: a section length beyond the end moves to the end, and ReadImageData then
        // returns 0 without a raster.
        SkipLayerAndMask();
        result = ReadImageData();
    }
    // Nothing may point into the caller's bytes after the call; with both size and position 0,
    // Remaining() is 0 again.
    m_data = nullptr;
    m_size = m_position = 0;
    return result;
}

bool CPsdReader::ReadHeader() {
    // 26 bytes are the whole header (4 + 2 + 6 + 2 + 4 + 4 + 2 + 2), so the reads below cannot run
    // short and their results need no test.
    if (Remaining() < 26 || std::memcmp(m_data + m_position, "8BPS", 4) != 0) {
        return false;
    }
    m_position += 4;
    uint32_t version = 0, channels = 0, height = 0, width = 0, depth = 0, mode = 0;
    BigEndianValue(2, version);
    const BYTE* reserved = m_data + m_position;
    m_position += 6;
    BigEndianValue(2, channels);
    BigEndianValue(4, height);
    BigEndianValue(4, width);
    BigEndianValue(2, depth);
    BigEndianValue(2, mode);
    if (version != 1 || std::any_of(reserved, reserved + 6, [](BYTE b) { return b != 0; })) {
        return false;
    }
    // A channel count above 32767 turns negative here and is caught by the range test below. Size,
    // depth and mode are only stored; ReadImageData and the functions it calls judge them.
    m_channels = static_cast<int16_t>(channels);
    m_height = static_cast<int32_t>(height);
    m_width = static_cast<int32_t>(width);
    m_depth = static_cast<int16_t>(depth);
    m_mode = static_cast<int16_t>(mode);
    return m_channels >= 1 && m_channels <= kMaxChannels;
}

bool CPsdReader::ReadColourModeData() {
    uint32_t length = 0;
    if (!BigEndianValue(4, length)) {
        return false;
    }
    m_colourDataLength = static_cast<int32_t>(length);
    if (m_colourDataLength <= 0) {
        return true;
    }
    if (Remaining() < length) {
        return false;
    }
    // For indexed pictures this is the palette: 256 reds, then 256 greens, then 256 blues.
    m_colourData.assign(m_data + m_position, m_data + m_position + length);
    m_position += length;
    return true;
}

bool CPsdReader::ReadImageResources() {
    uint32_t length = 0;
    if (!BigEndianValue(4, length) || length > Remaining()) {
        return false;
    }
    uint32_t consumed = 0;
    // Each successful block consumes at least its four signature bytes, so the loop ends. The
    // blocks must fill the section exactly; one that runs past its end makes the result false.
    while (Remaining() > 0 && consumed < length) {
        if (!ReadResourceBlock(consumed)) {
            return false;
        }
    }
    return consumed == length;
}

// One block, counting every byte it consumes; false when the file ends inside it or a size cannot be right.
bool CPsdReader::ReadResourceBlock(uint32_t& consumed) {
    if (Remaining() < 4) {
        return false;
    }
    const bool ours = std::memcmp(m_data + m_position, "8BIM", 4) == 0;
    m_position += 4;
    consumed += 4;
    // Four bytes that are no signature are stepped over and counted, and the caller tries again
    // right after them.
    if (!ours) {
        return true;
    }
    uint32_t id = 0, nameLength = 0, size = 0;
    if (!BigEndianValue(2, id) || !BigEndianValue(1, nameLength) || Remaining() < nameLength) {
        return false;
    }
    m_position += nameLength;
    // The length byte and the name together take an even number of bytes: an empty name needs one
    // pad byte, a name of 3 none.
    const uint32_t pad = (nameLength + 1) % 2;
    if (!Skip(pad) || !BigEndianValue(4, size)) {
        return false;
    }
    consumed += 2 + 1 + nameLength + pad + 4;
    // Data of odd size is followed by a pad byte, so 5 becomes 6. The largest value is left alone
    // because adding 1 would wrap it to 0.
    if (size % 2 != 0) {
        size = size == UINT32_MAX ? size : size + 1;
    }
    // The bytes each known resource takes, whatever its declared size says.
    const auto take = [this, &consumed](std::initializer_list<int> fields) {
        uint32_t value = 0;
        for (int n : fields) {
            if (!BigEndianValue(n, value)) {
                return false;
            }
            consumed += static_cast<uint32_t>(n);
        }
        return true;
    };
    uint32_t value = 0;
    switch (id) {
    case 1000:
        return take({2, 2, 2, 2, 2});
    case 1005:
        return take({2, 4, 2, 2, 4, 2});
    case 1007:
        return take({2, 2, 2, 2, 2, 2, 1, 1});
    case 1033:
    case 1036:
        // The size is tested before 28 is subtracted from it, since the unsigned difference would
        // wrap. take counts its own 28 bytes, which leaves only the thumbnail data to add to
        // consumed.
        if (size < kThumbnailHeader || !take({4, 4, 4, 4, 4, 4, 2, 2}) || !Skip(size - kThumbnailHeader)) {
            return false;
        }
        consumed += size - kThumbnailHeader;
        return true;
    case 1034:
        return take({2});
    case 1037:
        if (!BigEndianValue(4, value)) {
            return false;
        }
        // Four bytes are consumed but only the low 16 bits are kept.
        m_globalAngle = static_cast<int16_t>(value);
        consumed += 4;
        return true;
    case 1046:
        if (!BigEndianValue(2, value)) {
            return false;
        }
        // PaintPixels paints an indexed picture only when this count is above 0.
        m_colourCount = static_cast<int16_t>(value);
        consumed += 2;
        return true;
    case 1047:
        if (!BigEndianValue(2, value)) {
            return false;
        }
        m_transparencyIndex = static_cast<int16_t>(value);
        consumed += 2;
        return true;
    default:
        if (!Skip(size)) {
            return false;
        }
        consumed += size;
        return true;
    }
}

void CPsdReader::SkipLayerAndMask() {
    uint32_t length = 0;
    if (BigEndianValue(4, length)) {
        // The clamp keeps m_position within m_size, which Remaining() needs because it subtracts
        // without a check.
        m_position += std::min<size_t>(length, Remaining());
    }
}

// The compression code is judged before depth and size, so an unsupported compression is reported
// even when the size is bad too. A result of 0 does not promise a raster.
int CPsdReader::ReadImageData() {
    uint32_t compression = 0;
    if (!BigEndianValue(2, compression)) {
        return 0;
    }
    if (compression == 2) {
        return -10;
    }
    if (compression == 3) {
        return -11;
    }
    if (compression > 3) {
        return -12;
    }
    // This must precede the unpacking: the readers take depth / 8 as bytes per sample and multiply
    // width by height to size their buffers.
    if ((m_depth != 8 && m_depth != 16) || !platform::Limits::Current().Allows(m_width, m_height)) {
        return -9;
    }
    std::vector<BYTE> buffer;
    bool rgbBytes = false;
    const int read = compression == 0 ? ReadRawData(buffer, rgbBytes) : ReadPackBitsData(buffer);
    // An empty buffer with result 0 means the data could not be used. Returning here keeps a blank
    // raster from being made for it.
    if (read != 0 || buffer.empty()) {
        return read;
    }
    if (!CreateBitmap(m_width, m_height)) {
        return -9;
    }
    PaintPixels(buffer, rgbBytes, compression == 1);
    return 0;
}

// Raw planes one after another. A file too short for what the mode reads, or whose channel count does not match
// what was read, gives no buffer (no picture).
int CPsdReader::ReadRawData(std::vector<BYTE>& buffer, bool& rgbBytes) {
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    const size_t b = static_cast<size_t>(m_depth / 8);
    const size_t c = static_cast<size_t>(m_channels);
    const BYTE* source = m_data + m_position;
    switch (m_mode) {
    case kModeGrey:
    case kModeDuotone:
    case kModeIndexed:
        // Every channel is copied as stored, so the first plane comes first in the buffer.
        if (Remaining() >= pixels * c * b) {
            buffer.assign(source, source + pixels * c * b);
        }
        return 0;
    case kModeRgb:
        // One byte per sample (the high byte of a 16-bit one), three interleaved planes.
        if (c == 3 && Remaining() >= pixels * 3 * b) {
            buffer.resize(pixels * 3);
            for (size_t k = 0; k < 3; ++k) {
                const BYTE* plane = source + k * pixels * b;
                for (size_t p = 0; p < pixels; ++p) {
                    // Samples are stored high byte first, so the byte at p * b is the high one at
                    // 16 bits and the whole sample at 8.
                    buffer[3 * p + k] = plane[p * b];
                }
            }
            // Tells PaintPixels to index the buffer by bytes, even when m_depth is 16.
            rgbBytes = true;
        }
        return 0;
    case kModeCmyk:
    case kModeLab: {
        const size_t planes = m_mode == kModeCmyk ? 4 : 3;
        if (c == planes && Remaining() >= pixels * planes * b) {
            buffer.resize(pixels * planes * b);
            for (size_t k = 0; k < planes; ++k) {
                const BYTE* plane = source + k * pixels * b;
                for (size_t p = 0; p < pixels; ++p) {
                    // Gathers the planes into pixels and keeps both bytes of a 16-bit sample in
                    // file order. With 8-bit CMYK, plane 1 of pixel 2 lands at 4 * 2 + 1 = 9.
                    std::memcpy(&buffer[(planes * p + k) * b], plane + p * b, b);
                }
            }
        }
        return 0;
    }
    default:
        // Other modes, multichannel among them, get no buffer from raw data and so no picture.
        return 0;
    }
}

// PackBits: the row byte-count table, then each channel's run-length data until w x h samples of b bytes were
// produced, interleaved c samples per pixel. A stream that ends before a channel is complete gives no buffer.
int CPsdReader::ReadPackBitsData(std::vector<BYTE>& buffer) {
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    const size_t b = static_cast<size_t>(m_depth / 8);
    const size_t c = static_cast<size_t>(m_channels);
    // The table has two bytes per row and channel: 100 rows in 3 channels take 600. Its values are
    // not needed, because decoding goes on until a plane is full.
    if (!Skip(2 * c * static_cast<size_t>(m_height))) {
        return -6;
    }
    const size_t planeBytes = pixels * b;
    // Two input bytes give at most 128 output bytes: a stream this short cannot fill the channels.
    if (planeBytes * c > (Remaining() / 2 + 1) * 128) {
        return 0;
    }
    std::vector<BYTE> plane(planeBytes);
    std::vector<BYTE> out(planeBytes * c);
    for (size_t k = 0; k < c; ++k) {
        size_t produced = 0;
        while (produced < planeBytes) {
            uint32_t header = 0;
            if (!BigEndianValue(1, header)) {
                return 0;
            }
            if (header < 128) {
                // A header below 128 announces header + 1 literal bytes. The copy is cut at the
                // end of the plane, but the whole run is consumed so that the next header is found
                // in the right place.
                const size_t n = std::min<size_t>(header + 1, planeBytes - produced);
                if (Remaining() < header + 1) {
                    return 0;
                }
                std::memcpy(&plane[produced], m_data + m_position, n);
                m_position += header + 1;
                produced += n;
            } else if (header > 128) {
                uint32_t value = 0;
                if (!BigEndianValue(1, value)) {
                    return 0;
                }
                // A header above 128 repeats one byte 257 - header times: 254 gives 3 copies and
                // 129 gives 128. The value 128 itself matches neither branch and does nothing.
                const size_t n = std::min<size_t>(257 - header, planeBytes - produced);
                std::memset(&plane[produced], static_cast<int>(value), n);
                produced += n;
            }
        }
        for (size_t p = 0; p < pixels; ++p) {
            // For 8 bits and 3 channels, channel 1 of pixel 2 goes to 2 * 3 + 1 = 7.
            std::memcpy(&out[(p * c + k) * b], &plane[p * b], b);
        }
    }
    buffer = std::move(out);
    return 0;
}

bool CPsdReader::CreateBitmap(int width, int height) {
    auto bitmap = std::make_unique<CImageBMP>();
    bitmap->Create(width, height, 24);
    if (!bitmap->HasRaster()) {
        return false;
    }
    // White is what remains visible when PaintPixels finds nothing it can paint, such as an
    // indexed picture without a full palette.
    std::memset(bitmap->GetBits(), 0xFF, static_cast<size_t>(bitmap->GetRowBytes()) * static_cast<size_t>(height));
    m_bitmap = std::move(bitmap);
    m_detached = false;
    return true;
}

// y counted from the top, as the device context sets pixels.
void CPsdReader::SetPixel(int x, int y, BYTE red, BYTE green, BYTE blue) {
    // The raster's rows run bottom line first, so y = 0 goes to the last row. No bounds are
    // checked: x and y must lie inside the size that m_bitmap was created with.
    BYTE* pixel = m_bitmap->GetBits() + static_cast<size_t>(m_bitmap->GetRowBytes()) * (m_height - 1 - y) + 3 * x;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

void CPsdReader::PaintPixels(const std::vector<BYTE>& buffer, bool rgbBytes, bool packBits) {
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    const size_t b = static_cast<size_t>(m_depth / 8);
    const size_t c = static_cast<size_t>(m_channels);
    // The number of sample levels, 256 or 65536. The ink modes divide by max - 1 so that a full
    // sample means exactly no ink, while Lab divides by fractions of max.
    const double max = std::ldexp(1.0, m_depth);
    // The index counts samples, not bytes; a 16-bit sample is put together from its high byte
    // first.
    const auto sample = [&](size_t index) -> uint32_t {
        const BYTE* s = &buffer[index * b];
        return b == 2 ? (uint32_t{s[0]} << 8) | s[1] : s[0];
    };
    // Shifts by 8 at 16 bits and by 0 at 8 bits, so 0xABCD gives 0xAB.
    const auto high = [&](size_t index) { return static_cast<BYTE>(sample(index) >> (8 * (b - 1))); };
    const auto paint = [&](auto colourOf) {
        for (size_t p = 0; p < pixels; ++p) {
            const COLORREF colour = colourOf(p);
            // Pixels are numbered row by row from the top: with width 5, pixel 12 is x = 2, y = 2.
            SetPixel(static_cast<int>(p % m_width), static_cast<int>(p / m_width), GetRValue(colour), GetGValue(colour),
                     GetBValue(colour));
        }
    };
    // Raw CMYK and Lab hold exactly their planes per pixel, PackBits data every channel.
    const size_t step = packBits ? c : (m_mode == kModeCmyk ? 4 : 3);
    switch (m_mode) {
    case kModeGrey:
    case kModeDuotone:
        paint([&](size_t p) {
            const BYTE grey = high(p);
            return RGB(grey, grey, grey);
        });
        break;
    case kModeIndexed:
        // All three 256-entry parts must be there, because a byte index reaches up to 255 + 512 =
        // 767.
        if (m_colourData.size() == 768 && m_colourCount > 0) {
            paint([&](size_t p) {
                const BYTE u = buffer[p];
                return RGB(m_colourData[u], m_colourData[u + 256], m_colourData[u + 512]);
            });
        }
        break;
    case kModeRgb:
        if (rgbBytes) {
            paint([&](size_t p) { return RGB(buffer[3 * p], buffer[3 * p + 1], buffer[3 * p + 2]); });
        } else if (c >= 3) {
            paint([&](size_t p) { return RGB(high(p * c), high(p * c + 1), high(p * c + 2)); });
        }
        break;
    case kModeCmyk:
        // PackBits data may have fewer than four channels; reading four would then run into the
        // next pixel, so the raster stays white.
        if (step >= 4) {
            const double fullScale = max - 1;
            paint([&](size_t p) {
                const size_t i = p * step;
                return CmykToRgb(InkFraction(sample(i), fullScale), InkFraction(sample(i + 1), fullScale),
                                 InkFraction(sample(i + 2), fullScale), InkFraction(sample(i + 3), fullScale));
            });
        }
        break;
    case kModeMultichannel:
        if (c >= 3) {
            const double fullScale = max - 1;
            paint([&](size_t p) {
                const size_t i = p * c;
                // Only a picture of exactly four channels has its last one taken as black; with
                // three, or more than four, black is 0.
                const double k = c == 4 ? InkFraction(sample(i + 3), fullScale) : 0;
                return CmykToRgb(InkFraction(sample(i), fullScale), InkFraction(sample(i + 1), fullScale),
                                 InkFraction(sample(i + 2), fullScale), k);
            });
        }
        break;
    case kModeLab:
        if (step >= 3) {
            paint([&](size_t p) {
                const size_t i = p * step;
                // Brings lightness to the scale of 0 to 100: at 8 bits, 128 / 2.56 gives 50 and
                // 255 gives 99.
                const double l = std::trunc(sample(i) / (max * 0.01));
                // The colour axes are stored with an offset of 128: at 8 bits, 0 means -128, 128
                // means 0 and 255 means 127.
                const double a = std::trunc(sample(i + 1) / (max / 256) - 128);
                const double bb = std::trunc(sample(i + 2) / (max / 256) - 128);
                return LabToRgb(l, a, bb);
            });
        }
        break;
    default:
        break;
    }
}
