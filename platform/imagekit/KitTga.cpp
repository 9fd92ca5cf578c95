// Targa reader: colour-mapped (1, 9), true-colour (2, 10) and grey (3, 11) pictures, plain or run-length coded,
// stored from the bottom line up or, with bit 5 of the descriptor, from the top line down; with bit 4, each line
// from right to left.

#include "platform/ByteOrder.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {
namespace {

struct TgaHeader {
    int idLength, mapType, imageType;
    int mapFirst, mapLength, mapEntryBits;
    int width, height, pixelBits, descriptor;
};

// Bytes 8 to 11, the picture's origin, are not read.
TgaHeader ParseHeader(const BYTE* p) {
    return TgaHeader{p[0],  p[1], p[2], ReadLe16(p + 3), ReadLe16(p + 5), p[7], ReadLe16(p + 12), ReadLe16(p + 14),
                     p[16], p[17]};
}

// A colour of 15 to 32 bits as stored (little-endian, blue first), as blue, green, red.
RGBQUAD ColourFromBytes(const BYTE* p, int bits) {
    if (bits == 15 || bits == 16) {
        const int v = ReadLe16(p);
        // Repeats the top bits at the bottom so that the full range is reached: 31 becomes 248 | 7
        // = 255, and 16 becomes 128 | 4 = 132. The sixteenth bit is ignored.
        auto expand = [](int five) { return static_cast<BYTE>((five << 3) | (five >> 2)); };
        return RGBQUAD{expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 0};
    }
    return RGBQUAD{p[0], p[1], p[2], 0};
}

// Turns one stored pixel into a colour. It keeps a pointer into the file's bytes for the colour
// map, so those bytes must outlive it.
class TgaPixels {
public:
    TgaPixels(const TgaHeader& h, const BYTE* map) : m_header(h), m_map(map) {}

    // Rounds up, so 15-bit pixels take 2 bytes.
    int Bytes() const { return (m_header.pixelBits + 7) / 8; }

    RGBQUAD Colour(const BYTE* p) const {
        // The mask folds the run-length types onto the plain ones: 9, 10 and 11 become 1, 2 and 3.
        switch (m_header.imageType & 7) {
        case 1: {
            // Stored indices count from mapFirst: with mapFirst 16, index 20 is entry 4. An index
            // outside the map gives black instead of a read beyond it.
            const int index = (Bytes() == 1 ? p[0] : ReadLe16(p)) - m_header.mapFirst;
            if (index < 0 || index >= m_header.mapLength) {
                return RGBQUAD{0, 0, 0, 0};
            }
            const int entryBytes = (m_header.mapEntryBits + 7) / 8;
            return ColourFromBytes(m_map + static_cast<size_t>(index) * entryBytes, m_header.mapEntryBits);
        }
        case 3:
            // A 16-bit grey pixel uses its first byte only; the caller still steps over both.
            return RGBQUAD{p[0], p[0], p[0], 0};
        default:
            return ColourFromBytes(p, m_header.pixelBits);
        }
    }

private:
    TgaHeader m_header;
    const BYTE* m_map;
};

// Admits just the depths that Colour can read, and for colour-mapped pictures insists that a map
// is present.
bool DepthsFit(const TgaHeader& h) {
    const int bits = h.pixelBits;
    switch (h.imageType & 7) {
    case 1:
        return h.mapType == 1 && (bits == 8 || bits == 16) &&
               (h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32);
    case 2:
        return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case 3:
        return bits == 8 || bits == 16;
    default:
        return false;
    }
}

} // namespace

bool DecodeTga(std::span<const BYTE> bytes, KitImage& image) {
    if (bytes.size() < 18) {
        return false;
    }
    const TgaHeader h = ParseHeader(bytes.data());
    const int type = h.imageType;
    // The types are listed one by one because DepthsFit masks them: type 17, for example, would
    // pass there as 1.
    if ((type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) || h.mapType > 1 ||
        !DepthsFit(h) || !Limits::Current().Allows(h.width, h.height)) {
        return false;
    }
    size_t pos = 18 + static_cast<size_t>(h.idLength);
    // A true-colour or grey file may carry a map too, and it has to be stepped over to reach the
    // pixels. 256 entries of 24 bits take 768 bytes.
    const size_t mapBytes = h.mapType == 1 ? static_cast<size_t>(h.mapLength) * ((h.mapEntryBits + 7) / 8) : 0;
    if (pos + mapBytes > bytes.size()) {
        return false;
    }
    const BYTE* map = bytes.data() + pos;
    pos += mapBytes;

    const TgaPixels pixels(h, map);
    const size_t pixelBytes = static_cast<size_t>(pixels.Bytes());
    const uint64_t count = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
    // Cannot wrap, since pos was checked against the size above.
    const uint64_t left = bytes.size() - pos;
    const bool rle = type >= 9;
    // A plain picture needs every pixel; a run-length packet of 1 + pixel bytes covers at most 128 pixels.
    if ((!rle && left / pixelBytes < count) || (rle && left * 128 < count)) {
        return false;
    }
    KitImage decoded;
    if (!decoded.Create(h.width, h.height)) {
        return false;
    }
    const bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
    const BYTE* p = bytes.data() + pos;
    const BYTE* end = bytes.data() + bytes.size();
    // The packet state is declared outside the line loop, so a packet may run on into the next
    // line.
    int runLeft = 0;     // pixels left in the current packet
    bool repeat = false; // the packet repeats one pixel
    RGBQUAD runColour{0, 0, 0, 0};
    for (int line = 0; line < h.height; ++line) {
        const int y = topDown ? h.height - 1 - line : line;
        // Pixels are stored in reading order; a right-to-left picture fills its lines from the right end.
        BYTE* out = decoded.GetBits() + static_cast<size_t>(y) * decoded.GetRowBytes() +
                    (rightToLeft ? static_cast<size_t>(h.width - 1) * 3 : 0);
        const std::ptrdiff_t step = rightToLeft ? -3 : 3;
        for (int x = 0; x < h.width; ++x, out += step) {
            if (rle && runLeft == 0) {
                if (p >= end) {
                    return false;
                }
                const BYTE packet = *p++;
                // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03
                // announces 4 pixels stored singly.
                runLeft = (packet & 0x7F) + 1;
                repeat = (packet & 0x80) != 0;
                if (repeat) {
                    // Compares the bytes that remain, so p never moves past end.
                    if (static_cast<size_t>(end - p) < pixelBytes) {
                        return false;
                    }
                    runColour = pixels.Colour(p);
                    p += pixelBytes;
                }
            }
            RGBQUAD c = runColour;
            // Plain files and packets of single pixels read a fresh pixel each time; a repeating
            // packet reuses runColour and consumes nothing.
            if (!rle || !repeat) {
                if (static_cast<size_t>(end - p) < pixelBytes) {
                    return false;
                }
                c = pixels.Colour(p);
                p += pixelBytes;
            }
            if (rle) {
                --runLeft;
            }
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
        }
    }
    // Reached only with every pixel filled; on failure the caller's image is left as it was.
    image = std::move(decoded);
    return true;
}

} // namespace platform
