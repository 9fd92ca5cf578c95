/*
 * Finds a picture's width and height by parsing just enough of its head. ReadPictureSize reads up
 * to 16 bytes, lets FindPicturesReader choose the format from them and the file name, rewinds, and
 * passes the source to the parser of that format. Fixed-offset heads go through HeadSize with a
 * small lambda, while GIF and JPEG are walked block by block. The results go out through Answer,
 * which refuses sizes below 1 and leaves the caller's variables untouched then.
 */
#include "imaging/PictureSize.h"

#include "imaging/ByteSource.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageType.h"
#include "platform/ByteOrder.h"
#include "platform/FileNames.h"
#include "platform/imagekit/KitTiff.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace {

uint32_t Be16(const BYTE* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

// Be16 returns an unsigned 32-bit value, so shifting the upper half by 16 cannot run into a sign
// bit.
uint32_t Be32(const BYTE* p) {
    return (Be16(p) << 16) | Be16(p + 2);
}

bool Answer(int64_t w, int64_t h, int64_t& width, int64_t& height) {
    if (w < 1 || h < 1) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool BmpSize(CByteSource& source, int64_t& width, int64_t& height) {
    DibRowsInfo info;
    const std::vector<BYTE> block = ReadDibHeader(source, info);
    if (block.size() < sizeof(BITMAPINFOHEADER)) {
        return false;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.data(), sizeof h);
    // A negative height marks rows stored top line first, so its magnitude is the answer. Widening
    // to 64 bits before abs keeps the lowest 32-bit value representable.
    return Answer(h.biWidth, std::abs(int64_t{h.biHeight}), width, height);
}

// The first image descriptor after the extensions, as the reader takes it.
bool GifSize(CByteSource& source, int64_t& width, int64_t& height) {
    BYTE head[13];
    if (!source.ReadExact(head, sizeof head)) {
        return false;
    }
    // The top bit of the flags announces a global colour table of 3 * 2^(n+1) bytes, n being the
    // low three bits: n = 7 gives 3 << 8 = 768 bytes to step over.
    if ((head[10] & 0x80) != 0 && !source.Skip(uint64_t{3} << ((head[10] & 7) + 1))) {
        return false;
    }
    for (;;) {
        const int introducer = source.ReadByte();
        if (introducer == ',') {
            BYTE descriptor[9];
            // The descriptor holds left, top, width and height as 16-bit little-endian values, so
            // the size starts at offset 4.
            return source.ReadExact(descriptor, sizeof descriptor) &&
                   Answer(platform::ReadLe16(descriptor + 4), platform::ReadLe16(descriptor + 6), width, height);
        }
        // Besides an image only an extension is accepted here: '!', a label byte, then sub-blocks.
        // The GIF trailer or the end of the data means there is no image to measure.
        if (introducer != '!' || source.ReadByte() < 0) {
            return false;
        }
        // Each sub-block starts with its size and a zero ends the chain. A negative result at the
        // end of the data also leaves this loop, and the next introducer read then fails.
        for (int size; (size = source.ReadByte()) > 0;) {
            if (!source.Skip(static_cast<uint64_t>(size))) {
                return false;
            }
        }
    }
}

// The frame header's lines and samples; the segments before it are stepped over by their lengths.
bool JpegSize(CByteSource& source, int64_t& width, int64_t& height) {
    if (!source.Skip(2)) {
        return false;
    }
    for (;;) {
        int marker = source.ReadByte();
        if (marker != 0xFF) {
            return false;
        }
        // Any number of 0xFF fill bytes may stand before the marker code.
        while (marker == 0xFF) {
            marker = source.ReadByte();
        }
        // Once the image ends (0xD9) or a scan starts (0xDA) without a frame header, there is no
        // size to find.
        if (marker < 0 || marker == 0xD9 || marker == 0xDA) {
            return false;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // no length
        }
        BYTE length[2];
        // The length counts its own two bytes. Less than 2 is refused because the skip below
        // subtracts 2 and would wrap; a length of 16 leaves 14 bytes to skip.
        if (!source.ReadExact(length, 2) || Be16(length) < 2) {
            return false;
        }
        // C4, C8 and CC lie in the frame header range but are not frame headers: they stand for
        // Huffman tables, a reserved code and arithmetic conditioning.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            BYTE f[5];
            // One byte of sample precision comes first, then the height, then the width.
            return source.ReadExact(f, sizeof f) && Answer(Be16(f + 3), Be16(f + 1), width, height);
        }
        if (!source.Skip(Be16(length) - 2)) {
            return false;
        }
    }
}

// The callback may read only the first bytes of head that were asked for; the rest of the array is
// not initialised.
bool HeadSize(CByteSource& source, size_t bytes, int64_t& width, int64_t& height,
              void (*read)(const BYTE*, int64_t&, int64_t&)) {
    BYTE head[32];
    int64_t w = 0, h = 0;
    if (bytes > sizeof head || !source.ReadExact(head, bytes)) {
        return false;
    }
    read(head, w, h);
    return Answer(w, h, width, height);
}

// The format whose reader the loader hands the file to: the image kit goes by its own formats' first bytes, then
// by a name without first bytes of its own; TIFF and PSD files by their names; the others by their first bytes.
const PictureFormat* FindPicturesReader(const CString& path, std::span<const BYTE> first) {
    const PictureFormat* named = FindPictureFormat(platform::GetDottedExtension(path));
    const PictureLoader loader = named != nullptr ? named->loader : PictureLoader::ByType;
    if (loader == PictureLoader::Tiff || loader == PictureLoader::Psd) {
        return named;
    }
    // From here on the first bytes decide, unless the name belongs to the image kit.
    const PictureFormat* told = FindPictureFormatOfBytes(first);
    if (loader != PictureLoader::Kit) {
        return told;
    }
    if (told != nullptr && told->reader == PictureCodec::Kit) {
        return told;
    }
    // The loader can be Kit only when named was found, so it is not null here. A format that has a
    // signature the bytes did not show is refused.
    return named->HasSignature() ? nullptr : named;
}

} // namespace

bool ReadPictureSize(const CString& path, int64_t& width, int64_t& height) {
    CFileByteSource source;
    BYTE first[16] = {};
    if (!source.Open(path)) {
        return false;
    }
    const size_t got = source.Read(first, sizeof first);
    // The parsers count offsets from the start of the file, so the bytes read for detection must
    // be given back.
    if (!source.Seek(0)) {
        return false;
    }
    const PictureFormat* format = FindPicturesReader(path, std::span<const BYTE>(first, got));
    if (format == nullptr) {
        return false;
    }
    switch (format->type) {
    case ImageTypeCode::Bmp:
        return BmpSize(source, width, height);
    case ImageTypeCode::Gif:
        return GifSize(source, width, height);
    case ImageTypeCode::Jpeg:
        return JpegSize(source, width, height);
    case ImageTypeCode::Png:
        // Signature, chunk length and chunk type take 16 bytes; width and height follow up to byte
        // 24.
        return HeadSize(source, 24, width, height, [](const BYTE* p, int64_t& w, int64_t& h) {
            w = Be32(p + 16);
            h = Be32(p + 20);
        });
    case ImageTypeCode::Psd:
        return HeadSize(source, 22, width, height, [](const BYTE* p, int64_t& w, int64_t& h) {
            h = Be32(p + 14);
            w = Be32(p + 18);
        });
    case ImageTypeCode::Tga:
        return HeadSize(source, 18, width, height, [](const BYTE* p, int64_t& w, int64_t& h) {
            w = platform::ReadLe16(p + 12);
            h = platform::ReadLe16(p + 14);
        });
    case ImageTypeCode::Pcx:
        return HeadSize(source, 12, width, height, [](const BYTE* p, int64_t& w, int64_t& h) {
            // The head stores inclusive corners: 0 to 639 is 640 pixels wide. The 64-bit
            // subtraction lets reversed corners turn negative, which Answer refuses.
            w = int64_t{platform::ReadLe16(p + 8)} - platform::ReadLe16(p + 4) + 1;
            h = int64_t{platform::ReadLe16(p + 10)} - platform::ReadLe16(p + 6) + 1;
        });
    case ImageTypeCode::Tiff: {
        // The TIFF reader opens the file by path itself, so this handle is released first.
        source.Close();
        platform::TiffReader reader;
        uint32_t w = 0, h = 0;
        return reader.OpenFile(path) && reader.GetSize(w, h) && Answer(w, h, width, height);
    }
    default:
        return false;
    }
}
