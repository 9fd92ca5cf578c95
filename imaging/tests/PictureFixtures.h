#pragma once
// Pictures the imaging tests make: images painted by a function, files in a private folder, and byte images of
// formats written with the libraries themselves (PNG of any colour type, CMYK JPEG, multi-page TIFF, TIFF of any
// depth, layout and orientation).

#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "platform/imagekit/KitImage.h"
#include "platform/tests/TestSupport.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace imaging_test {

using platform::testing::TempFolder;

// Little-endian byte writer for hand-built files.
struct ByteImage {
    std::vector<BYTE> v;
    ByteImage& u8(int x) {
        v.push_back(static_cast<BYTE>(x));
        return *this;
    }
    ByteImage& le16(int x) { return u8(x).u8(x >> 8); }
    ByteImage& le32(int64_t x) { return le16(static_cast<int>(x & 0xFFFF)).le16(static_cast<int>((x >> 16) & 0xFFFF)); }
    ByteImage& bytes(std::initializer_list<int> list) {
        for (int b : list) {
            u8(b);
        }
        return *this;
    }
    ByteImage& text(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    ByteImage& fill(size_t n, int x = 0) {
        v.insert(v.end(), n, static_cast<BYTE>(x));
        return *this;
    }
    ByteImage& append(const std::vector<BYTE>& o) {
        v.insert(v.end(), o.begin(), o.end());
        return *this;
    }
};

// A 24-bit picture whose pixel (x, y counted from the top) is colour(x, y).
inline CImage Painted(int width, int height, const std::function<COLORREF(int, int)>& colour) {
    bool ok = false;
    CImage image(width, height, &ok);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetPixelColorTopDown(x, y, colour(x, y));
        }
    }
    return image;
}

inline CImage Solid(int width, int height, COLORREF colour) {
    return Painted(width, height, [colour](int, int) { return colour; });
}

// A pixel of a kit image, rows counted from the top.
inline COLORREF KitPixel(const platform::KitImage& image, int x, int yTop) {
    const RGBQUAD q = image.GetPixelColor(x, image.GetHeight() - 1 - yTop);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

inline COLORREF PixelTopDown(const CImage& image, int x, int y) {
    COLORREF c = 0xFFFFFFFF;
    image.GetPixelColorTopDown(x, y, c);
    return c;
}

inline std::set<COLORREF> DistinctColours(const CImage& image) {
    std::set<COLORREF> colours;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            COLORREF c = 0;
            image.GetPixelColor(x, y, c);
            colours.insert(c);
        }
    }
    return colours;
}

inline bool WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<BYTE> ReadBytes(const std::string& path) {
    const std::string s = platform::testing::ReadAll(path);
    return std::vector<BYTE>(s.begin(), s.end());
}

// A PNG of the given colour type and depth; rows are already packed as PNG stores them.
struct PngLayout {
    int width, height, colourType, depth;
    std::vector<std::vector<BYTE>> rows;
    std::vector<png_color> palette = {};
    std::vector<BYTE> transparency = {}; // palette alpha values
    bool interlaced = false;
};

inline void PngAppend(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

inline std::vector<BYTE> MakePng(const PngLayout& layout) {
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    }
    if (!layout.transparency.empty()) {
        png_set_tRNS(png, info, layout.transparency.data(), static_cast<int>(layout.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& row : layout.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of samples (top line first) in the given colour space, stored as `stored`: CMYK samples stored as
// CMYK or YCCK are what Adobe writes (inverted inks).
struct JpegLayout {
    int width, height, components;
    J_COLOR_SPACE colourSpace, stored;
    std::vector<BYTE> samples;
    bool progressive = false;
};

inline std::vector<BYTE> MakeJpeg(const JpegLayout& layout) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = layout.width;
    cinfo.image_height = layout.height;
    cinfo.input_components = layout.components;
    cinfo.in_color_space = layout.colourSpace;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, layout.stored);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (layout.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t offset = static_cast<size_t>(cinfo.next_scanline) * layout.width * layout.components;
        JSAMPROW row = const_cast<JSAMPROW>(layout.samples.data() + offset);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<BYTE> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A TIFF file with one RGB page per (width, height, colour).
struct TiffPage {
    int width, height;
    COLORREF colour;
};

inline bool WriteTiffPages(const std::string& path, const std::vector<TiffPage>& pages) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) {
        return false;
    }
    for (const TiffPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        std::vector<BYTE> line;
        for (int x = 0; x < page.width; ++x) {
            line.insert(line.end(), {GetRValue(page.colour), GetGValue(page.colour), GetBValue(page.colour)});
        }
        for (int y = 0; y < page.height; ++y) {
            TIFFWriteScanline(tiff, line.data(), y, 0);
        }
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return true;
}

// A one-page TIFF in strips of one line: samples are given line by line, pixel by pixel, channel by channel,
// each at most 16 bits; a separated layout stores them plane by plane.
struct TiffLayout {
    int width, height;
    uint16_t photometric, bits, samples;
    std::vector<uint16_t> values;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
};

// Samples of one line (or one plane of it) packed as libtiff takes them: 8 bits as bytes, 16 in the machine's
// order, other depths from the high bit down.
inline std::vector<BYTE> PackTiffLine(const std::vector<uint16_t>& samples, int bits) {
    std::vector<BYTE> out;
    if (bits == 16) {
        out.resize(samples.size() * 2);
        std::memcpy(out.data(), samples.data(), out.size());
        return out;
    }
    out.assign((samples.size() * bits + 7) / 8, 0);
    size_t at = 0;
    for (uint16_t v : samples) {
        for (int b = bits - 1; b >= 0; --b, ++at) {
            if ((v >> b) & 1) {
                out[at / 8] |= static_cast<BYTE>(0x80 >> (at % 8));
            }
        }
    }
    return out;
}

// The file's bytes; empty when libtiff cannot write this kind.
inline std::vector<BYTE> MakeTiff(const TiffLayout& t) {
    TempFolder folder;
    const std::string path = folder / "picture.tif";
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) {
        return {};
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, t.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, t.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, t.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, t.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, t.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, t.planar);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, t.orientation);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, t.compression == COMPRESSION_JPEG ? 8 : 1);
    bool ok = TIFFSetField(tiff, TIFFTAG_COMPRESSION, t.compression) == 1;
    if (ok && t.compression == COMPRESSION_JPEG) {
        ok = TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 100) == 1;
    }
    const bool contig = t.planar == PLANARCONFIG_CONTIG;
    for (int plane = 0; ok && plane < (contig ? 1 : t.samples); ++plane) {
        for (int y = 0; ok && y < t.height; ++y) {
            std::vector<uint16_t> line;
            for (int x = 0; x < t.width; ++x) {
                for (int s = 0; s < t.samples; ++s) {
                    if (contig || s == plane) {
                        line.push_back(t.values[(static_cast<size_t>(y) * t.width + x) * t.samples + s]);
                    }
                }
            }
            std::vector<BYTE> packed = PackTiffLine(line, t.bits);
            ok = TIFFWriteScanline(tiff, packed.data(), static_cast<uint32_t>(y), static_cast<uint16_t>(plane)) == 1;
        }
    }
    ok = TIFFWriteDirectory(tiff) == 1 && ok;
    TIFFClose(tiff);
    return ok ? ReadBytes(path) : std::vector<BYTE>{};
}

// The 18-byte Targa header; a colour map is present when mapLength is not 0.
inline std::vector<BYTE> TgaHeader(int imageType, int mapLength, int mapBits, int width, int height, int bits,
                                   int descriptor) {
    ByteImage b;
    b.u8(0).u8(mapLength > 0 ? 1 : 0).u8(imageType).le16(0).le16(mapLength).u8(mapBits);
    b.le16(0).le16(0).le16(width).le16(height).u8(bits).u8(descriptor);
    return b.v;
}

// The 128-byte PCX header of a picture at (0, 0) with the given 16-colour header palette.
inline std::vector<BYTE> PcxHeader(int bits, int planes, int width, int height, int lineBytes, int encoding = 1,
                                   const std::vector<BYTE>& egaPalette = {}) {
    ByteImage b;
    b.u8(0x0A).u8(5).u8(encoding).u8(bits).le16(0).le16(0).le16(width - 1).le16(height - 1).le16(72).le16(72);
    std::vector<BYTE> ega = egaPalette;
    ega.resize(48, 0);
    b.append(ega).u8(0).u8(planes).le16(lineBytes).le16(1).le16(0).le16(0).fill(54);
    return b.v;
}

// An icon file with one 24-bit DIB entry per size, each filled with its own colour.
inline std::vector<BYTE> IconFile(const std::vector<std::pair<int, COLORREF>>& entries) {
    std::vector<std::vector<BYTE>> images;
    for (const auto& [size, colour] : entries) {
        CImageBMP bmp;
        bmp.Create(size, size, 24);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                bmp.SetPixelColor(x, y, colour);
            }
        }
        std::vector<BYTE> dib = EncodeDib(bmp, false);
        BITMAPINFOHEADER h;
        std::memcpy(&h, dib.data(), sizeof h);
        h.biHeight *= 2; // colour rows and mask rows
        std::memcpy(dib.data(), &h, sizeof h);
        dib.insert(dib.end(), static_cast<size_t>(DibRowBytes(1, size)) * size, 0); // mask: all opaque
        images.push_back(dib);
    }
    ByteImage file;
    file.le16(0).le16(1).le16(static_cast<int>(entries.size()));
    size_t offset = 6 + 16 * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        file.u8(entries[i].first).u8(entries[i].first).u8(0).u8(0).le16(1).le16(24);
        file.le32(static_cast<int64_t>(images[i].size())).le32(static_cast<int64_t>(offset));
        offset += images[i].size();
    }
    for (const auto& image : images) {
        file.append(image);
    }
    return file.v;
}

} // namespace imaging_test
