/*
 * Decodes one picture of an icon file into a 24-bit kit image. DecodeIco checks the directory,
 * picks the best entry whose bytes lie inside the file, and sends them either to the kit's PNG
 * decoder or to DecodeDibEntry. The latter loads a patched copy of the entry as a BMP, after which
 * ApplyTransparency goes back to the same bytes for the alpha or the mask, which the 24-bit raster
 * cannot hold. The caller's image is replaced only once everything has succeeded.
 */
#include "imaging/IcoReader.h"

#include "imaging/ImageBMP.h"
#include "imaging/KitPictures.h"
#include "platform/ByteOrder.h"
#include "platform/imagekit/KitCodecs.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kEntryBytes = 16;

struct IcoEntry {
    uint32_t width, height, bits, size, offset;
};

// Pixels of the DIB whose AND mask bit is set become black; 32-bit pixels with alpha are blended over black.
void ApplyTransparency(std::span<const BYTE> dib, const CImageBMP& bmp, platform::KitImage& kit) {
    const BITMAPINFOHEADER h = bmp.GetDibHeader();
    const int width = bmp.GetWidth(), height = bmp.GetHeight();
    const size_t headerBytes = platform::ReadLe32(dib.data());
    const size_t xorBytes = static_cast<size_t>(DibRowBytes(h.biBitCount, width)) * height;
    // Masks follow only the first header; the later ones hold them.
    const bool masksAfterHeader =
        headerBytes == sizeof(BITMAPINFOHEADER) && platform::ReadLe32(dib.data() + 16) == BI_BITFIELDS;
    // The colour rows start after the header and whatever follows it: four bytes for each palette
    // colour, or three 4-byte masks.
    const size_t tableBytes = h.biBitCount <= 8  ? 4 * static_cast<size_t>(DibColourCount(h))
                              : masksAfterHeader ? 12
                                                 : 0;
    const BYTE* xorRows = dib.data() + headerBytes + tableBytes;
    bool alpha = false;
    if (h.biBitCount == 32 && headerBytes + tableBytes + xorBytes <= dib.size()) {
        // Every fourth byte is an alpha value. If all are zero the entry carries no alpha, and the
        // mask decides instead; blending would turn the whole picture black.
        for (size_t i = 3; i < xorBytes && !alpha; i += 4) {
            alpha = xorRows[i] != 0;
        }
    }
    const size_t maskRowBytes = static_cast<size_t>(DibRowBytes(1, width));
    const size_t maskOffset = headerBytes + tableBytes + xorBytes;
    // A mask that is cut short is ignored as a whole, which leaves the picture opaque.
    const bool hasMask = maskOffset + maskRowBytes * height <= dib.size();
    for (int y = 0; y < height; ++y) {
        BYTE* p = kit.GetBits() + static_cast<size_t>(y) * kit.GetRowBytes();
        for (int x = 0; x < width; ++x, p += 3) {
            if (alpha) {
                const int a = xorRows[static_cast<size_t>(y) * width * 4 + 4 * x + 3];
                for (int c = 0; c < 3; ++c) {
                    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
                    // 100, and alpha 255 leaves the colour as it is.
                    p[c] = static_cast<BYTE>((p[c] * a + 127) / 255);
                }
            } else if (hasMask && ((dib[maskOffset + y * maskRowBytes + x / 8] >> (7 - x % 8)) & 1)) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

bool DecodeDibEntry(std::span<const BYTE> entry, platform::KitImage& kit) {
    // Any Windows header: the later ones (v4, v5) keep the first one's fields in their first 40 bytes.
    const uint32_t headerSize = entry.size() < 4 ? 0 : platform::ReadLe32(entry.data());
    if (entry.size() < sizeof(BITMAPINFOHEADER) || headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 124 ||
        entry.size() < headerSize) {
        return false;
    }
    // The height counts the colour rows and the mask rows together.
    std::vector<BYTE> dib(entry.begin(), entry.end());
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    // A 32 x 32 icon stores the height 64, halved below to 32. An odd height cannot be split, and
    // a negative one would mean top-down rows, while ApplyTransparency counts rows from the
    // bottom.
    if (h.biHeight <= 0 || h.biHeight % 2 != 0) {
        return false;
    }
    h.biHeight /= 2;
    // The stored size may count the mask rows too, so it is cleared along with the halved height.
    h.biSizeImage = 0;
    std::memcpy(dib.data(), &h, sizeof h);
    CMemoryByteSource source(dib);
    CImageBMP bmp;
    if (!bmp.Load(source) || !RasterToKit(bmp, kit)) {
        return false;
    }
    ApplyTransparency(dib, bmp, kit);
    return true;
}

} // namespace

bool DecodeIco(std::span<const BYTE> bytes, platform::KitImage& kit) {
    if (bytes.size() < kDirectoryHeader || platform::ReadLe16(bytes.data()) != 0 ||
        platform::ReadLe16(bytes.data() + 2) != 1) {
        return false;
    }
    const size_t count = platform::ReadLe16(bytes.data() + 4);
    // The directory must be whole: two entries need 6 + 2 * 16 = 38 bytes.
    if (count == 0 || (bytes.size() - kDirectoryHeader) / kEntryBytes < count) {
        return false;
    }
    bool found = false;
    IcoEntry best{};
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = bytes.data() + kDirectoryHeader + i * kEntryBytes;
        // The sides are stored in one byte each, where 0 means 256.
        const IcoEntry entry{e[0] == 0 ? 256u : e[0], e[1] == 0 ? 256u : e[1], platform::ReadLe16(e + 6),
                             platform::ReadLe32(e + 8), platform::ReadLe32(e + 12)};
        // The offset is tested first so that the subtraction cannot wrap. A bad entry is skipped
        // and the others still count.
        if (entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset) {
            continue;
        }
        const uint64_t pixels = uint64_t{entry.width} * entry.height, bestPixels = uint64_t{best.width} * best.height;
        // Of equal entries the first one stays.
        if (!found || pixels > bestPixels || (pixels == bestPixels && entry.bits > best.bits)) {
            best = entry;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const std::span<const BYTE> data = bytes.subspan(best.offset, best.size);
    platform::KitImage decoded;
    // A DIB starting with these two bytes would claim a header of at least 0x5089 bytes, which
    // DecodeDibEntry refuses, so the test takes no usable DIB for a PNG.
    const bool ok = data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' ? platform::DecodePng(data, decoded)
                                                                          : DecodeDibEntry(data, decoded);
    if (!ok) {
        return false;
    }
    kit = std::move(decoded);
    return true;
}
