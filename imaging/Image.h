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
    virtual ~CImage();
    CImage& operator=(const CImage& other);

    virtual int GetRowBytes() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetBitsPerPixel() const;
    virtual DWORD GetImplFlags() const;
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
    virtual CFileImageImpl* GetImplementation() const;
    virtual BYTE* GetBits() const;
    virtual void SetImplWidth(int width);
    virtual void SetImplHeight(int height);

    // An empty width or height changes nothing and answers true. Otherwise a new 24-bit raster (black unless
    // filled) replaces the old one; on failure the old one stays and the answer is false.
    bool CreateBlank(int width, int height, COLORREF fill = kNoFill);
    // Puts a packed 24-bit DIB of the picture at dpi on the clipboard; dib, when given, receives its bytes.
    bool CopyToClipboard(std::vector<BYTE>* dib, int dpi) const;
    // A 24-bit kit copy at dpi (0 or less: 96), replacing what kit held; false when it cannot be made.
    bool MakeKitImage(std::unique_ptr<platform::KitImage>& kit, int dpi) const;

    // At a zoom percentage; the rectangle is not used.
    bool DrawAtPercent(CDC* dc, int x, int y, const CRect* rect, int percent);
    bool DrawAtScale(CDC* dc, int x, int y, const CRect* rect, double percent);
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
    BYTE GetPixelRed(int x, int y) const;
    BYTE GetPixelGreen(int x, int y) const;
    BYTE GetPixelBlue(int x, int y) const;

    // Values kept for the image's owners; copied with the image, not interpreted by it.
    int GetSetting(int i) const { return m_settings[i]; }
    void SetSetting(int i, int value) { m_settings[i] = value; }
    bool IsMirrored() const { return m_mirrored != 0; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored ? 1 : 0; }

protected:
    bool DrawFittedAligned(CDC* dc, const CRect& rect, float* scale, bool centred);
    void CopySettings(const CImage& other, bool withFlags);
    void CopyPixelsFrom(const CImage& other);

    int m_type = ImageTypeCode::None;
    CString m_path;
    std::unique_ptr<CFileImageImpl> m_impl;
    BYTE m_mirrored = 0;
    BYTE m_flag2 = 0;
    int m_settings[3] = {0, 0, 0};
};
