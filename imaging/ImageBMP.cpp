/*
 * Reads BMP files and packed DIBs into one memory layout and writes that layout back out.
 * ReadDibHeader checks a header and rebuilds it with its table or masks, leaving the source at the
 * first row; ReadDib calls it and appends the rows bottom-up, expanding run-length data through
 * DecodeRle. CImageBMP::Load hands the finished block to the raster and takes a palette from its
 * colours, whereas the CBitmap constructor has GetDIBits fill a block made by Create. Saving runs
 * from the raster through both EncodeDib overloads to a file writer. Refusals travel up as empty
 * vectors, which Load and SaveFile turn into false.
 */
#include "imaging/ImageBMP.h"

#include "platform/ByteOrder.h"
#include "platform/Files.h"
#include "platform/dc/Dib.h"
#include "platform/dc/GdiObjects.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr WORD kBmpType = 0x4D42; // "BM"
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER);

// OS/2 1.x (12), Windows (40 to 124) and OS/2 2.x, whose 64-byte header may be cut anywhere after its 16th byte;
// its first 40 bytes are laid out as Windows's.
bool IsHeaderSize(DWORD size) {
    return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124;
}

// Relies on IsHeaderSize having passed the size. The 64-byte OS/2 header is left out on purpose:
// it is longer than 52 bytes, but what follows its first 40 bytes is not colour masks.
bool HasMasks(DWORD size) {
    return size == 52 || size == 56 || size >= 108;
}

// True when the set bits form one unbroken run, or there are none. 0x07E0 shifts down to 0x3F, and
// 0x3F & 0x40 is 0, so it passes; 0x05 & 0x06 is 4, so a mask with a gap fails.
bool IsContiguous(DWORD mask) {
    if (mask == 0) {
        return true;
    }
    const DWORD m = mask >> std::countr_zero(mask);
    return (m & (m + 1)) == 0;
}

// Compression the depth allows: RLE8 at 8 bits, RLE4 at 4, bit fields at 16 and 32.
bool IsCompressionFor(DWORD compression, int bits) {
    switch (compression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return bits == 8;
    case BI_RLE4:
        return bits == 4;
    case BI_BITFIELDS:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// The header fields the reader takes, from whichever header the file has.
struct FileHeader {
    DWORD size = 0;
    // Kept in 64 bits so that the most negative 32-bit height can be negated without overflow.
    int64_t width = 0;
    int64_t height = 0;
    WORD planes = 0;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    DWORD clrUsed = 0;
    DWORD clrImportant = 0;
    DWORD masks[3] = {0, 0, 0};
    // False means that a bit-field picture has its three masks in the 12 bytes after the header,
    // which ReadDibHeader then reads itself.
    bool masksInHeader = false;
};

bool ReadFileHeader(CByteSource& source, FileHeader& h) {
    BYTE buf[124] = {}; // fields a short header leaves out read as 0
    if (!source.ReadExact(buf, 4)) {
        return false;
    }
    h.size = platform::ReadLe32(buf);
    // The size has to be accepted before the second read: it caps the rest at 120 bytes, which is
    // what buf still has room for.
    if (!IsHeaderSize(h.size) || !source.ReadExact(buf + 4, h.size - 4)) {
        return false;
    }
    // The 12-byte header holds unsigned 16-bit sizes, so such a picture is never top-down, and its
    // remaining fields keep their defaults: uncompressed, with no colour count given.
    if (h.size == 12) {
        h.width = platform::ReadLe16(buf + 4);
        h.height = platform::ReadLe16(buf + 6);
        h.planes = platform::ReadLe16(buf + 8);
        h.bitCount = platform::ReadLe16(buf + 10);
        return true;
    }
    h.width = static_cast<LONG>(platform::ReadLe32(buf + 4));
    h.height = static_cast<LONG>(platform::ReadLe32(buf + 8));
    h.planes = platform::ReadLe16(buf + 12);
    h.bitCount = platform::ReadLe16(buf + 14);
    h.compression = platform::ReadLe32(buf + 16);
    h.sizeImage = platform::ReadLe32(buf + 20);
    h.xPelsPerMeter = static_cast<LONG>(platform::ReadLe32(buf + 24));
    h.yPelsPerMeter = static_cast<LONG>(platform::ReadLe32(buf + 28));
    h.clrUsed = platform::ReadLe32(buf + 32);
    h.clrImportant = platform::ReadLe32(buf + 36);
    if (HasMasks(h.size)) {
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = platform::ReadLe32(buf + 40 + 4 * i);
        }
        h.masksInHeader = true;
    }
    return true;
}

// Stores one index in a 4 or 8-bit row; the caller keeps x and y inside the raster. At 4 bits two
// pixels share a byte with the left one in the high half: x = 5 gives byte 5 * 4 / 8 = 2 and,
// being odd, its low half. The other half must survive, hence the masking.
void PutPixelIndex(BYTE* rows, int rowBytes, int bits, int64_t x, int64_t y, BYTE index) {
    BYTE* p = rows + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x * bits / 8);
    if (bits == 8) {
        *p = index;
    } else if (x & 1) {
        *p = static_cast<BYTE>((*p & 0xF0) | (index & 0x0F));
    } else {
        *p = static_cast<BYTE>((*p & 0x0F) | (index << 4));
    }
}

// Run-length coded rows into plain bottom-up rows; the coded lines run from the bottom up or, in a top-down
// picture, from the top down. What falls outside is dropped.
void DecodeRle(std::span<const BYTE> data, int bits, int width, int height, bool topDown, int rowBytes, BYTE* rows) {
    int64_t x = 0, y = 0;
    size_t i = 0;
    auto put = [&](BYTE index) {
        if (x < width && y < height) {
            PutPixelIndex(rows, rowBytes, bits, x, topDown ? height - 1 - y : y, index);
        }
        // The position advances even when the pixel was dropped, so that a run crossing the right
        // edge leaves x where the coded data expects it.
        ++x;
    };
    // Codes come in pairs, so a single leftover byte ends the decoding. Data that stops early is
    // not an error; the pixels it never reached keep the index 0 of the zero-filled rows.
    while (i + 1 < data.size() && y < height) {
        const BYTE count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            // At 4 bits the value holds two indexes that alternate along the run: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1. At 8 bits both entries are the same.
            const BYTE pair[2] = {static_cast<BYTE>(bits == 8 ? value : value >> 4),
                                  static_cast<BYTE>(bits == 8 ? value : value & 0x0F)};
            // Only the part inside the row is written and the rest is added to x in one step. With
            // width 10, x = 8 and count 5, two pixels are put and x ends at 13.
            const int64_t visible = std::clamp<int64_t>(width - x, 0, count);
            for (int k = 0; k < visible; ++k) {
                put(pair[k & 1]);
            }
            x += count - visible;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            if (i + 1 >= data.size()) {
                break;
            }
            // A delta moves right and up the coded lines without writing, so the skipped pixels
            // stay at index 0. The loop condition ends the decoding if y has left the picture.
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else { // absolute run of value pixels, padded to a 16-bit boundary
            const size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            for (int k = 0; k < value; ++k) {
                const size_t at = i + (bits == 8 ? k : k / 2);
                if (at >= data.size()) {
                    break;
                }
                const BYTE b = data[at];
                put(bits == 8 ? b : (k & 1) ? (b & 0x0F) : (b >> 4));
            }
            // Skips the padding too: five 4-bit pixels take 3 bytes and advance i by 4. When the
            // run was cut short, i lands beyond the data and the loop ends.
            i += (bytes + 1) & ~size_t{1};
        }
    }
}

} // namespace

std::vector<BYTE> ReadDibHeader(CByteSource& source, DibRowsInfo& info) {
    info = DibRowsInfo{};
    // The start is remembered because the file's pixel offset counts from its first byte, which
    // need not be the beginning of the source.
    const uint64_t start = source.GetPosition();
    BYTE fileHeader[kFileHeaderSize];
    if (!source.ReadExact(fileHeader, kFileHeaderSize)) {
        return {};
    }
    DWORD pixelOffset = 0;
    if (platform::ReadLe16(fileHeader) == kBmpType) {
        pixelOffset = platform::ReadLe32(fileHeader + 10);
    } else if (!source.Seek(start)) {
        // Without the "BM" mark the bytes just read belong to a packed DIB's header, so the source
        // goes back to read them again. pixelOffset stays 0, meaning that the rows follow the
        // table directly.
        return {};
    }

    FileHeader h;
    if (!ReadFileHeader(source, h)) {
        return {};
    }
    const int bits = h.bitCount;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const int64_t height = h.height < 0 ? -h.height : h.height;
    if (h.planes != 1 || !knownDepth || !IsCompressionFor(h.compression, bits) ||
        !platform::Limits::Current().Allows(h.width, height)) {
        return {};
    }
    info.topDown = h.height < 0;
    info.compression = h.compression;
    info.fileSizeImage = h.sizeImage;
    // These masks lie between the header and any colour table, so they have to be read before the
    // table is.
    if (h.compression == BI_BITFIELDS && !h.masksInHeader) {
        BYTE m[12];
        if (!source.ReadExact(m, sizeof m)) {
            return {};
        }
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = platform::ReadLe32(m + 4 * i);
        }
    }
    if (h.compression == BI_BITFIELDS) {
        for (DWORD mask : h.masks) {
            if (!IsContiguous(mask) || (bits == 16 && mask > 0xFFFF)) {
                return {};
            }
        }
    }

    // The file's table; only 1 to 8 bits keep one, of at most 2^depth entries.
    const uint64_t fileEntries = h.clrUsed != 0 ? h.clrUsed : bits <= 8 ? (1u << bits) : 0;
    // The 12-byte header goes with 3-byte entries, the others with 4-byte ones; an 8-bit table of
    // 256 colours therefore takes 768 or 1024 bytes in the source.
    const size_t entrySize = h.size == 12 ? 3 : 4;
    const int kept = bits <= 8 ? static_cast<int>(std::min<uint64_t>(fileEntries, 1u << bits)) : 0;
    // The count comes from the file and may be huge, so it is compared with what the source still
    // has before anything is skipped or read. The product is 64-bit and cannot overflow.
    if (fileEntries * entrySize > source.GetRemaining()) {
        return {};
    }

    BITMAPINFOHEADER out{};
    out.biSize = kInfoSize;
    out.biWidth = static_cast<LONG>(h.width);
    out.biHeight = static_cast<LONG>(height);
    out.biPlanes = 1;
    out.biBitCount = h.bitCount;
    // Run-length pictures are declared uncompressed here because ReadDib decodes their rows; the
    // file's own compression survives in info.
    out.biCompression = h.compression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
    out.biSizeImage = static_cast<DWORD>(DibRowBytes(bits, out.biWidth)) * static_cast<DWORD>(out.biHeight);
    out.biXPelsPerMeter = h.xPelsPerMeter;
    out.biYPelsPerMeter = h.yPelsPerMeter;
    out.biClrUsed = static_cast<DWORD>(kept);
    out.biClrImportant = std::min<DWORD>(h.clrImportant, static_cast<DWORD>(kept));

    std::vector<BYTE> block(kInfoSize + DibTableBytes(out), 0);
    std::memcpy(block.data(), &out, kInfoSize);
    BYTE* table = block.data() + kInfoSize;
    if (out.biCompression == BI_BITFIELDS) {
        for (int i = 0; i < 3; ++i) {
            platform::WriteLe32(table + 4 * i, h.masks[i]);
        }
    }
    for (int e = 0; e < kept; ++e) {
        BYTE q[4] = {0, 0, 0, 0};
        if (!source.ReadExact(q, entrySize)) {
            return {};
        }
        // Only blue, green and red are taken; the fourth byte stays 0 from the zero-filled block,
        // whatever the file had there.
        std::memcpy(table + 4 * e, q, 3);
    }
    // Entries beyond the kept ones still occupy the source. A 24-bit file with 256 listed colours
    // keeps none and skips 1024 bytes, without which a packed DIB's rows would be read from the
    // wrong place.
    if (!source.Skip((fileEntries - static_cast<uint64_t>(kept)) * entrySize)) {
        return {};
    }
    if (pixelOffset != 0 && !source.Seek(start + pixelOffset)) {
        return {};
    }
    return block;
}

std::vector<BYTE> ReadDib(CByteSource& source) {
    DibRowsInfo info;
    std::vector<BYTE> block = ReadDibHeader(source, info);
    if (block.empty()) {
        return {};
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.data(), kInfoSize);
    // The block holds only header and table at this point, so its size is also the offset of the
    // first row; it must be taken before the resize.
    const size_t headerBytes = block.size();
    const int rowBytes = DibRowBytes(h.biBitCount, h.biWidth);
    const bool rle = info.compression == BI_RLE8 || info.compression == BI_RLE4;
    const uint64_t remaining = source.GetRemaining();

    std::vector<BYTE> coded;
    try {
        if (rle) {
            // A file may leave the image size at 0, in which case everything left in the source
            // counts as coded data.
            const uint64_t codedBytes = info.fileSizeImage != 0 ? info.fileSizeImage : remaining;
            if (codedBytes > remaining) {
                return {};
            }
            coded.resize(static_cast<size_t>(codedBytes));
            if (!source.ReadExact(coded.data(), coded.size())) {
                return {};
            }
        } else if (h.biSizeImage > remaining) {
            return {};
        }
        // Filling with zeros matters for run-length pictures, whose codes may skip pixels.
        block.resize(headerBytes + h.biSizeImage, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }

    BYTE* rows = block.data() + headerBytes;
    if (rle) {
        DecodeRle(coded, h.biBitCount, h.biWidth, h.biHeight, info.topDown, rowBytes, rows);
    } else if (!info.topDown) {
        if (!source.ReadExact(rows, h.biSizeImage)) {
            return {};
        }
    } else {
        // The file's first row is the top one and belongs last in the block: with a height of 3,
        // the rows read go to y = 2, 1 and 0.
        for (LONG y = h.biHeight - 1; y >= 0; --y) {
            if (!source.ReadExact(rows + static_cast<size_t>(y) * rowBytes, rowBytes)) {
                return {};
            }
        }
    }
    return block;
}

CImageBMP::CImageBMP(CBitmap* bitmap) {
    BITMAP bm{};
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr || !bitmap->GetBitmap(&bm)) {
        return;
    }
    Create(bm.bmWidth, bm.bmHeight, bm.bmBitsPixel, -1);
    if (!HasRaster()) {
        return;
    }
    // The block's header and table take the bitmap's pixels and colours.
    if (GetDIBits(nullptr, static_cast<HBITMAP>(*bitmap), 0, static_cast<UINT>(m_height), GetBits(),
                  reinterpret_cast<BITMAPINFO*>(m_dib.data()), DIB_RGB_COLORS) != m_height) {
        FreeRaster();
        return;
    }
    if (auto palette = PaletteFromDibColours(m_dib)) {
        SetPalette(std::move(palette));
    }
}

bool CImageBMP::Load(CByteSource& source) {
    std::vector<BYTE> dib = ReadDib(source);
    if (dib.empty() || !AttachDib(std::move(dib))) {
        // A failed load also drops the raster held before, so the object never shows an old
        // picture after answering false.
        FreeRaster();
        return false;
    }
    if (auto palette = PaletteFromDibColours(m_dib)) {
        SetPalette(std::move(palette));
    }
    return true;
}

bool CImageBMP::LoadFile(const CString& path) {
    CFileByteSource file;
    return OpenPath(path, file) && Load(file);
}

std::vector<BYTE> EncodeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> table, std::span<const BYTE> masks,
                            std::span<const BYTE> rows, bool withFileHeader) {
    const size_t tableBytes = table.size() * 4 + masks.size();
    // The rows start right after header and table, for example at 14 + 40 = 54 for a 24-bit file,
    // or at 54 + 1024 = 1078 with 256 colours.
    const size_t pixelOffset = (withFileHeader ? kFileHeaderSize : 0) + kInfoSize + tableBytes;
    std::vector<BYTE> out;
    try {
        out.resize(pixelOffset + rows.size());
    } catch (const std::bad_alloc&) {
        return {};
    }
    BYTE* p = out.data();
    if (withFileHeader) {
        platform::WriteLe16(p, kBmpType);
        platform::WriteLe32(p + 2, static_cast<DWORD>(out.size()));
        // Bytes 6 to 9, the reserved fields, are not written; they are 0 because resize cleared
        // them.
        platform::WriteLe32(p + 10, static_cast<DWORD>(pixelOffset));
        p += kFileHeaderSize;
    }
    std::memcpy(p, &header, kInfoSize);
    p += kInfoSize;
    for (const RGBQUAD& q : table) {
        std::memcpy(p, &q, 4);
        p += 4;
    }
    if (!masks.empty()) {
        std::memcpy(p, masks.data(), masks.size());
        p += masks.size();
    }
    if (!rows.empty()) {
        std::memcpy(p, rows.data(), rows.size());
    }
    return out;
}

std::vector<BYTE> EncodeDib(const CImageImpl& impl, bool withFileHeader) {
    if (!impl.HasRaster()) {
        return {};
    }
    const BITMAPINFOHEADER h = impl.GetDibHeader();
    std::vector<RGBQUAD> table;
    std::span<const BYTE> masks;
    const BYTE* afterHeader = impl.GetDibBlock().data() + kInfoSize;
    if (h.biCompression == BI_BITFIELDS) {
        // The masks are viewed inside the raster's own block, not copied, so that block must stay
        // unchanged until the bytes are encoded.
        masks = std::span<const BYTE>(afterHeader, 12);
    } else {
        table.resize(static_cast<size_t>(DibColourCount(h)));
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = impl.GetTableColour(static_cast<int>(i));
        }
    }
    return EncodeDib(h, table, masks, std::span<const BYTE>(impl.GetBits(), h.biSizeImage), withFileHeader);
}

bool CImageBMP::SaveFile(const CString& path) {
    if (!path.empty()) {
        m_path = path;
    }
    // Encoding comes before the writer is made, so an image without raster answers false without
    // the target being touched.
    const std::vector<BYTE> file = EncodeDib(*this, true);
    if (file.empty()) {
        return false;
    }
    platform::SafeFileWriter writer(path);
    return writer.Write(file.data(), file.size()) && writer.Commit();
}
