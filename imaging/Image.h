#pragma once
// CImage: the system's picture in memory. The raster lives in a format implementation (CImageBMP, CImageGIF,
// CImageJPG, CImagePNG); the image adds the type code and path of its file and forwards every size, pixel,
// palette and drawing operation, answering 0, false or null without implementation.

#include "imaging/ImageImpl.h"
#include "imaging/ImageType.h"
#include "imaging/ZoomMapping.h"
#include "platform/WinTypes.h"
#include "platform/dc/GdiObjects.h"

#include <memory>
#include <vector>

namespace platform {
class KitImage;
}
class CDC;

// A device bitmap made from an image; it deletes its bitmap with itself.
class CSafeBitmap : public CBitmap {};

// The largest size of the picture's aspect within the rectangle; (0, 0) when any side is 0 or less.
void CalcFitSize(const CRect& rect, int imageWidth, int imageHeight, int& width, int& height);
class CMemoryStream;
struct CEmbeddedBlockParts;
class IProgress;
struct CImageMemBlock;

class CImage {
public:
    static constexpr COLORREF kNoFill = static_cast<COLORREF>(-1);

    CImage();
    // A copy of a device bitmap at its own depth; type 0.
    explicit CImage(CBitmap* bitmap);
    // The pixels of other in a new 24-bit raster; type 0.
    CImage(const CImage& other);
    // The same as a 24-bit raster; ok receives whether it was made and every pixel written.
    CImage(const CImage& other, bool* ok);
    // A 24-bit width x height raster, filled unless fill is kNoFill (then black); ok: whether it was made and
    // filled.
    CImage(int width, int height, bool* ok, COLORREF fill = kNoFill);
    // The picture on the clipboard as a 24-bit raster; ok: whether there was one and every pixel was written.
    explicit CImage(bool* ok);
    // Loads the picture at path by its extension, with every fallback; ok receives the result. The type hint
    // goes to LoadFile. The progress, when given, follows the reading (a collage's layers, else one step for the
    // picture); when it asks to stop before reading begins, nothing is read and ok is false.
    CImage(const CString& path, bool* ok, int typeHint = -1, IProgress* progress = nullptr);
    // Type 0, then ReadEmbedded from the stream; ok receives its result.
    CImage(CMemoryStream* stream, bool* ok);
    virtual ~CImage();
    CImage& operator=(const CImage& other);

    virtual int GetRowBytes() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetBitsPerPixel() const;
    virtual bool IsInside(int x, int y) const;
    // An empty raster; makes a CImageBMP first when the image has no implementation.
    virtual void Create(int width, int height, int bitsPerPixel, int flags = -1);
    virtual bool CreateImplementation(const CString& path, int type);
    // Called after every drawing; nothing here.
    virtual void OnAfterDraw(CDC* dc);
    // Unscaled: width and height -1 mean the image's; the source point counts rows from the bottom line.
    virtual bool Draw(CDC* dc, int x, int y, int width = -1, int height = -1, int srcX = 0, int srcY = 0);
    // Source width and height -1 reach the image's right and top edge.
    virtual bool StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX = 0, int srcY = 0,
                             int srcWidth = -1, int srcHeight = -1);
    virtual int GetPixelIndex(int x, int y) const;
    virtual bool GetPixelRGB(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const;
    virtual bool SetPixelIndex(int x, int y, BYTE index);
    virtual bool SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue);
    virtual bool SetPaletteFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues);
    virtual bool SetPaletteFromTriples(int count, const BYTE* triples);
    virtual bool SetPalette(std::unique_ptr<CImagePalette> palette);
    virtual CImagePalette* GetPalette() const;
    virtual bool IsValid() const;
    virtual BYTE* GetBits() const;

    // An empty width or height changes nothing and answers true. Otherwise a new 24-bit raster (black unless
    // filled) replaces the old one; on failure the old one stays and the answer is false.
    bool CreateBlank(int width, int height, COLORREF fill = kNoFill);
    // Puts a packed 24-bit DIB of the picture at dpi on the clipboard; dib, when given, receives its bytes.
    bool CopyToClipboard(std::vector<BYTE>* dib, int dpi) const;
    // A 24-bit kit copy at dpi (0 or less: 96), replacing what kit held; false when it cannot be made.
    bool MakeKitImage(std::unique_ptr<platform::KitImage>& kit, int dpi) const;

    // At a zoom percentage; the rectangle is not used.
    bool DrawAtPercent(CDC* dc, int x, int y, const CRect* rect, int percent);
    // Fitted into the rectangle with the aspect kept, centred; scale (when given) receives the drawing scale.
    bool DrawFittedCentered(CDC* dc, const CRect& rect, float* scale);
    // The same aligned left.
    bool DrawFitted(CDC* dc, const CRect& rect, float* scale);
    // A part given in fractions of the picture (y from the bottom line) stretched into the rectangle.
    bool DrawRelativePart(CDC* dc, const CRect& rect, const CZoomMapping& part);
    void CalcFitSize(const CRect& rect, int& width, int& height) const;
    // The destination rectangle of the last drawing; empty without implementation.
    CRect GetDrawRect() const;
    void SetDrawRect(const CRect& rect);
    // A device bitmap of the picture, or null.
    std::unique_ptr<CSafeBitmap> CreateSafeBitmap() const;
    // Loading and saving by type. LoadFile: the implementation's own reader (BMP, GIF) for the type code, or
    // the path's extension when type is -1. SaveAs: JPEG, GIF, PNG and TIFF through the kit, BMP and GIF
    // through the implementation; quality and dpi (a pair, x then y) may be null.
    bool LoadFile(const CString& path, int type = -1);
    bool SaveAs(const CString& path, int type = -1, const BYTE* quality = nullptr, const int* dpi = nullptr);
    bool LoadWithKit(const CString& path);
    bool LoadPsd(const CString& path);
    bool LoadTiff(const CString& path);
    // The last fallback: any picture the platform's decoders recognise by its first bytes (JPEG, PNG, GIF,
    // BMP, TIFF, ICO), as a 32-bit raster like a screen bitmap. False, and empty, for anything else.
    bool LoadOlePicture(const CString& path);

    // The embedded block: marker, path, 128 reserved bytes, format extension, int32 length, encoded picture.
    int GetEmbeddedSize(const CString& format) const;
    bool WriteEmbedded(CMemoryStream& stream, const CString& format) const;
    bool ReadEmbedded(CMemoryStream& stream);
    // The picture of a block already taken apart by ReadEmbeddedBlock.
    bool ReadEmbeddedParts(CEmbeddedBlockParts& parts);
    // Encodes into block (data allocated with malloc, kind 1) in the format its name gives.
    bool EncodeToMemory(CImageMemBlock& block) const;
    bool LoadFromMemory(const CImageMemBlock& block);
    bool DecodeWithKit(const CImageMemBlock& block);

    // Derived images, owned by the caller; null when they cannot be made.
    // Rows top to bottom - 1 and columns left to right - 1, counted from the top; right and bottom are first
    // lowered to the last column and row.
    std::unique_ptr<CImage> CreateCroppedCopy(const CRect& rect) const;
    // Exactly width x height, averaged by area; null when the size would need an enlargement of 800 or more.
    std::unique_ptr<CImage> CreateScaledCopy(int width, int height) const;
    // What CImage(bitmap).CreateScaledCopy(width, height) gives, read straight from the bitmap's pixels rather
    // than from a full-size copy of them.
    static std::unique_ptr<CImage> CreateScaledCopyOf(CBitmap* bitmap, int width, int height);
    // Rows counted from the top: destination (ox + i, oy + r) takes source pixel (i, r), mirrored on request.
    void CopyPixelsTo(CImage& destination, int ox, int oy, bool mirrorX, bool mirrorY) const;
    std::unique_ptr<CImage> CreateTiledCopy(int columns, int rows, bool alternateColumns, bool alternateRows) const;
    // Swaps every row's pixels left to right.
    void MirrorHorizontally();

    // Effects through the kit.
    bool CircleTransform(int kind, int radius, int coefficient);
    bool AdjustBrightnessContrast(int brightness, int contrast);
    bool ApplyOutline();
    bool ApplyEdgeFilter(int kernel);
    // 1: outline, 2: edge filter 2; any other kind changes nothing and succeeds.
    bool ApplyFilter(const int* kind);

    CString GetFilePath() const { return m_path; }
    // Stores the path and takes the type code from its extension; the raster stays.
    void SetFilePath(const CString& path);
    int GetTypeCode() const { return m_type; }
    void SetTypeCode(int type) { m_type = type; }

    bool GetPixelColor(int x, int y, COLORREF& color) const;
    bool SetPixelColor(int x, int y, COLORREF color);
    // y counted from the top line of the picture.
    bool GetPixelColorTopDown(int x, int y, COLORREF& color) const;
    void SetPixelColorTopDown(int x, int y, COLORREF color);


protected:
    bool DrawFittedAligned(CDC* dc, const CRect& rect, float* scale, bool centred);
    // A 24-bit CImageBMP holding the kit image's pixels replaces the implementation; false (nothing changed)
    // when it cannot be made.
    bool InstallKitImage(const platform::KitImage& kit);
    // The kit copy's pixels written back into this image's raster.
    void TakeKitPixels(const platform::KitImage& kit);
    // True when the raster is plain 24-bit rows laid out as a kit image's, so whole rows can be copied.
    bool HasKitLayout() const;
    void LoadByPath(const CString& path, bool* ok, int typeHint, IProgress* progress);
    // The loader of a format that is read by path other than by type.
    bool LoadByLoader(const CString& path, PictureLoader loader, IProgress* progress);
    void CopyPixelsFrom(const CImage& other);

    int m_type = ImageTypeCode::None;
    CString m_path;
    std::unique_ptr<CFileImageImpl> m_impl;
};
