#pragma once
// Windows BMP files and packed DIBs: the reader keeps the file's own depth and hands on a block in the raster's
// layout (40-byte header, colour table or bit masks, uncompressed rows bottom-up); the writer writes a raster's
// block with its colours.

#include "imaging/ByteSource.h"
#include "imaging/ImageImpl.h"

class CBitmap;

#include <span>
#include <vector>

class CImageBMP : public CFileImageImpl {
public:
    explicit CImageBMP(const CString& path = CString()) : CFileImageImpl(path) {}
    // A copy of the device bitmap at its depth; up to 8 bits with a palette of the colours it gives.
    explicit CImageBMP(CBitmap* bitmap);

    bool LoadFile(const CString& path) override;
    bool SaveFile(const CString& path) override;
    // Reads a BMP file or a packed DIB (a DIB without file header) from the source. False, with no raster, for
    // anything the reader refuses.
    bool Load(CByteSource& source);
};

// The header of a BMP file or packed DIB at the source's position, as the raster keeps it, with its colour table
// or masks behind, and where its rows are: the source is left at the first row. Empty when refused.
struct DibRowsInfo {
    bool topDown = false;
    DWORD compression = BI_RGB; // as in the file: BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS
    DWORD fileSizeImage = 0;    // the file's biSizeImage
};
std::vector<BYTE> ReadDibHeader(CByteSource& source, DibRowsInfo& info);
// The whole DIB: ReadDibHeader, then the rows, decoded and turned bottom-up. Empty when refused.
std::vector<BYTE> ReadDib(CByteSource& source);

// The bytes of a DIB: optionally the 14-byte file header, then the header, the table (colours) or the masks and
// the rows. header.biSize must be 40 and rows hold biSizeImage bytes.
std::vector<BYTE> EncodeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> table, std::span<const BYTE> masks,
                            std::span<const BYTE> rows, bool withFileHeader);
// A raster's DIB with the colours of its palette (or of its own table without palette). Empty without raster.
std::vector<BYTE> EncodeDib(const CImageImpl& impl, bool withFileHeader);
