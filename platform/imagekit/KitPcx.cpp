// PCX reader: 1 bit per pixel in 1 to 4 planes (black and white, or the 16 colours of the header), 8 bits with
// the 256-colour table behind the marker byte 0x0C at the end of the file, and 8 bits in 3 planes (red, green,
// blue). Lines are run-length coded (encoding 1) or stored plainly (0); a run may reach into the next line.

#include "platform/ByteOrder.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <cstdint>
#include <new>

namespace platform {
namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kTableBytes = 769; // 0x0C and 256 red, green, blue triples

// The planes of every line, one after the other, as the file codes them.
class PcxLines {
public:
    PcxLines(const BYTE* data, const BYTE* end, bool rle) : m_p(data), m_end(end), m_rle(rle) {}

    // Fills count bytes; false when the data ends first.
    bool Next(BYTE* out, size_t count) {
        size_t i = 0;
        while (i < count) {
            if (m_run == 0) {
                if (m_p >= m_end) {
                    return false;
                }
                BYTE b = *m_p++;
                m_run = 1;
                if (m_rle && (b & 0xC0) == 0xC0) {
                    if (m_p >= m_end) {
                        return false;
                    }
                    m_run = b & 0x3F; // an empty run codes nothing
                    b = *m_p++;
                }
                m_value = b;
                continue;
            }
            out[i++] = m_value;
            --m_run;
        }
        return true;
    }

private:
    const BYTE* m_p;
    const BYTE* m_end;
    bool m_rle;
    int m_run = 0;
    BYTE m_value = 0;
};

} // namespace

bool DecodePcx(std::span<const BYTE> bytes, KitImage& image) {
    if (bytes.size() < kHeaderBytes) {
        return false;
    }
    const BYTE* h = bytes.data();
    const int encoding = h[2], bits = h[3], planes = h[65], lineBytes = ReadLe16(h + 66);
    const int width = ReadLe16(h + 8) - ReadLe16(h + 4) + 1, height = ReadLe16(h + 10) - ReadLe16(h + 6) + 1;
    const bool onePlaneSet = bits == 1 && planes >= 1 && planes <= 4;
    const bool eightBits = bits == 8 && (planes == 1 || planes == 3);
    if (h[0] != 0x0A || encoding > 1 || (!onePlaneSet && !eightBits) ||
        lineBytes < (static_cast<int64_t>(width) * bits + 7) / 8 || !Limits::Current().Allows(width, height)) {
        return false;
    }
    const BYTE* dataEnd = bytes.data() + bytes.size();
    RGBQUAD table[256] = {};
    if (bits == 8 && planes == 1) {
        if (bytes.size() < kHeaderBytes + kTableBytes || dataEnd[-static_cast<ptrdiff_t>(kTableBytes)] != 0x0C) {
            return false;
        }
        dataEnd -= kTableBytes;
        for (int i = 0; i < 256; ++i) {
            const BYTE* t = dataEnd + 1 + 3 * i;
            table[i] = RGBQUAD{t[2], t[1], t[0], 0};
        }
    } else if (planes == 1) {
        table[1] = RGBQUAD{255, 255, 255, 0};
    } else if (bits == 1) {
        for (int i = 0; i < 16; ++i) {
            const BYTE* t = h + 16 + 3 * i;
            table[i] = RGBQUAD{t[2], t[1], t[0], 0};
        }
    }
    // Each coded byte gives at most 63 bytes of lines.
    const uint64_t scanBytes = static_cast<uint64_t>(lineBytes) * planes;
    const uint64_t coded = static_cast<uint64_t>(dataEnd - (bytes.data() + kHeaderBytes));
    if (coded * (encoding == 1 ? 63 : 1) < scanBytes * static_cast<uint64_t>(height)) {
        return false;
    }
    KitImage decoded;
    std::vector<BYTE> scan;
    try {
        scan.resize(static_cast<size_t>(scanBytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!decoded.Create(width, height)) {
        return false;
    }
    PcxLines lines(bytes.data() + kHeaderBytes, dataEnd, encoding == 1);
    for (int line = 0; line < height; ++line) {
        if (!lines.Next(scan.data(), scan.size())) {
            return false;
        }
        BYTE* out = decoded.GetBits() + static_cast<size_t>(height - 1 - line) * decoded.GetRowBytes();
        for (int x = 0; x < width; ++x, out += 3) {
            RGBQUAD c;
            if (bits == 8 && planes == 3) {
                c = RGBQUAD{scan[2 * lineBytes + x], scan[lineBytes + x], scan[x], 0};
            } else if (bits == 8) {
                c = table[scan[x]];
            } else {
                int index = 0;
                for (int plane = 0; plane < planes; ++plane) {
                    const int bit = (scan[plane * lineBytes + x / 8] >> (7 - x % 8)) & 1;
                    index |= bit << plane;
                }
                c = table[index];
            }
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
        }
    }
    image = std::move(decoded);
    return true;
}

} // namespace platform
