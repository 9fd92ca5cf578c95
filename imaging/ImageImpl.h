#pragma once
// The raster of a CImage: a device-independent bitmap in one zero-filled block (40-byte header, colour table or
// bit masks, pixel rows bottom-up), its palette, transparent index and the rectangle it was last drawn into.
// While a palette is attached the colour table holds the 16-bit indices 0, 1, 2, ... and the colours are the
// palette's; without one the table holds the colours.

#include "imaging/ImagePalette.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CDC;
class CFileByteSource;
struct CZoomMapping;

// Colour count of a DIB: biClrUsed when it is not 0, else 2 to the power of the depth up to 8 bits, else 0.
int DibColourCount(const BITMAPINFOHEADER& header);
// Bytes between the header and the rows: the colour table, or the three bit masks of biCompression 3.
size_t DibTableBytes(const BITMAPINFOHEADER& header);
constexpr int DibRowBytes(int bitsPerPixel, int width) {
    return ((bitsPerPixel * width + 31) / 32) * 4;
}
// The 16 standard colours as (blue, green, red, 0).
extern const RGBQUAD kStandardColours[16];

class CImageImpl {
public:
    // Bit 0: writing by colour stores the nearest palette index. Bit 1: deeper than 8 bits without explicit flags.
    static constexpr DWORD kFlagNearestIndex = 1;
    static constexpr DWORD kFlagDeep = 2;
    static constexpr DWORD kFlagsPalette = kFlagNearestIndex | kFlagDeep;

    CImageImpl() = default;
    virtual ~CImageImpl();
    CImageImpl(const CImageImpl&) = delete;
    CImageImpl& operator=(const CImageImpl&) = delete;

    virtual bool IsInside(int x, int y) const;
    // A new zero raster (sides within Limits, depth 1, 4, 8, 16, 24 or 32); flags -1 = 0 up to 8 bits, else 2.
    // Without memory, or for a size or depth it cannot hold, the implementation is left without raster.
    virtual void Create(int width, int height, int bitsPerPixel, int flags = -1);
    // The pixel's palette index (its own bits at 1 and 4 bits per pixel); -1 outside or deeper than 8 bits.
    virtual int GetPixelIndex(int x, int y) const;
    virtual bool GetPixelRGB(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const;
    virtual bool SetPixelIndex(int x, int y, BYTE index);
    virtual bool SetPixelColor(int x, int y, COLORREF color);
    virtual bool SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue);
    virtual bool LoadFile(const CString& path);
    virtual bool SaveFile(const CString& path);

    bool HasRaster() const { return !m_dib.empty(); }
    BYTE* GetBits() { return m_dib.empty() ? nullptr : m_dib.data() + m_bitsOffset; }
    const BYTE* GetBits() const { return m_dib.empty() ? nullptr : m_dib.data() + m_bitsOffset; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    DWORD GetFlags() const { return m_flags; }
    int GetRowBytes() const { return m_rowBytes; }
    // The whole block: header, colour table or masks, rows. Empty without raster.
    const std::vector<BYTE>& GetDibBlock() const { return m_dib; }
    BITMAPINFOHEADER GetDibHeader() const;
    CImagePalette* GetPalette() const { return m_palette.get(); }
    CRect GetDrawRect() const { return m_drawRect; }
    void SetDrawRect(const CRect& rect) { m_drawRect = rect; }

    // The colour of colour-table entry i as drawing and the writers see it: the palette's entry while a palette
    // is attached, else the table's own; zero past the table.
    RGBQUAD GetTableColour(int index) const;

    // Drawing on a device context (the CImage entry points call these). False without raster; true without
    // drawing for a null device context. Width and height -1 mean the image's; source width and height -1 reach
    // the image's right and top edge. Source rows count from the bottom line; source rectangles are clipped to
    // the raster, the destination shrinking with them.
    bool Draw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY);
    bool StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight);
    // The header and colours as the device context takes them: colours from the palette where one is attached,
    // the masks of bit-field rasters.
    std::vector<BYTE> GetDrawingInfo() const;

    // Installs a finished block (a 40-byte header with biHeight > 0 and biSizeImage = row bytes x height, then
    // DibTableBytes of table or masks, then the rows). Flags: 0 up to 8 bits, else 2. False, leaving no raster,
    // when the block does not hold what its header says.
    bool AttachDib(std::vector<BYTE>&& dib);
    void FreeRaster();

protected:
    // Reads or writes a pixel of more than 8 bits as colour, through its masks where it has them.
    bool ReadDeepPixel(const BYTE* p, BYTE& red, BYTE& green, BYTE& blue) const;
    void WriteDeepPixel(BYTE* p, BYTE red, BYTE green, BYTE blue) const;
    bool InRaster(int x, int y) const;
    bool DrawPart(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  bool stretch);
    BYTE* PixelAddress(int x, int y);
    const BYTE* PixelAddress(int x, int y) const;
    int NearestTableIndex(BYTE red, BYTE green, BYTE blue) const;
    void ComputeMasks();

    struct MaskChannel {
        DWORD mask = 0;
        int shift = 0;
        DWORD max = 0;
        int bits = 0;
    };

    std::vector<BYTE> m_dib;
    size_t m_bitsOffset = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    DWORD m_flags = 0;
    int m_rowBytes = 0;
    int m_transparentIndex = -1;
    std::unique_ptr<CImagePalette> m_palette;
    CRect m_drawRect;
    // The raster actually held, which SetWidth and SetHeight do not change.
    int m_dibWidth = 0;
    int m_dibHeight = 0;
    bool m_useMasks = false;
    MaskChannel m_masks[3]; // red, green, blue

    friend class CFileImageImpl;
};

class CFileImageImpl : public CImageImpl {
public:
    explicit CFileImageImpl(const CString& path = CString()) : m_path(path) {}
    ~CFileImageImpl() override = default;

    // Attaches the palette (owned from then on), sets flags bits 0 and 1 and turns the colour table into indices.
    bool SetPalette(std::unique_ptr<CImagePalette> palette);
    bool SetPaletteFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues);
    // count triples of red, green, blue; the first 256 when there are more.
    bool SetPaletteFromTriples(int count, const BYTE* triples);
    // Moves the other's raster (block, palette, transparent index, sizes, flags) into this one; the draw rectangle
    // stays.
    void TakeRaster(CImageImpl& other);

protected:
    // Takes a non-empty path as the picture's path, then opens the picture's path for reading.
    bool OpenPath(const CString& path, CFileByteSource& file);

    CString m_path;
};

class CImageJPG : public CFileImageImpl {
public:
    explicit CImageJPG(const CString& path = CString()) : CFileImageImpl(path) {}
};

class CImagePNG : public CFileImageImpl {
public:
    explicit CImagePNG(const CString& path = CString()) : CFileImageImpl(path) {}
};

// A palette of the block's colour table (one entry per colour), or null for rasters deeper than 8 bits.
std::unique_ptr<CImagePalette> PaletteFromDibColours(const std::vector<BYTE>& dib);
// Mode 1 writes the 16-bit indices 0..count-1 into the colour table; mode 0 writes the palette's colours back
// (zero past its entries; nothing without palette). False only without block.
bool MapDibColourTable(std::vector<BYTE>& dib, const CImagePalette* palette, int mode);
