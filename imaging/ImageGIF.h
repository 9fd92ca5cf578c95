#pragma once
// GIF pictures: the reader makes an 8-bit raster with the file's palette and transparent index from the first
// image of a GIF87a or GIF89a file; the writer encodes an 8-bit palette raster as GIF87a.

#include "imaging/ByteSource.h"
#include "imaging/ImageImpl.h"

#include <vector>

class CImageGIF : public CFileImageImpl {
public:
    explicit CImageGIF(const CString& path = CString()) : CFileImageImpl(path) {}

    bool LoadFile(const CString& path) override;
    bool SaveFile(const CString& path) override;
    // False for a source that is no GIF, a picture outside Limits and a bad LZW code size; data that ends early
    // or holds bad codes keeps the rows decoded so far (the rest stay 0) and answers true.
    bool Load(CByteSource& source);
};

enum class GifEncodeResult {
    Ok,
    TooDeep,    // more than 8 bits per pixel
    Unsupported // no raster, fewer than 8 bits per pixel, or no palette
};
// The GIF87a bytes of an 8-bit palette raster: 256-entry global table (zero past the palette), LZW from 8-bit codes.
GifEncodeResult EncodeGif(const CImageImpl& impl, std::vector<BYTE>& out);

// Writes decoded lines into a raster, from its top line down.
class CImageRowCursor {
public:
    explicit CImageRowCursor(CImageImpl& impl) : m_impl(impl) {}
    void MoveToTop();
    bool PrevRow();
    void SetRowIndex(int row);
    // count bytes, the raster's width when -1; never past the row.
    void WriteRow(const BYTE* bytes, int count = -1);
    bool IsOk() const;

private:
    CImageImpl& m_impl;
    int m_column = 0;
    int m_row = 0;
};
