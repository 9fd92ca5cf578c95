/*
 * Gives pictures of several formats one interface by forwarding to the implementation in m_impl,
 * which may be missing: size and pixel queries then answer 0, false or null. Copies, blank
 * pictures and pasted ones all go through CreateBlank, which builds a new 24-bit BMP raster and
 * swaps it in only when it exists. Pixel rows count from the bottom; the top-down accessors turn
 * the row round and use the ordinary ones. For the clipboard the pixels pass through a kit image
 * into a packed DIB.
 */
#include "imaging/Image.h"

#include "foundation/Numbers.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "platform/Clipboard.h"
#include "platform/imagekit/KitImage.h"

#include <cstring>
#include <new>

CImage::CImage() = default;

CImage::CImage(CBitmap* bitmap) : m_type(ImageTypeCode::Bmp), m_impl(std::make_unique<CImageBMP>(bitmap)) {}

// The copy is a 24-bit BMP picture whatever format the other one has, so palette indices are not
// carried over. An empty source gives an empty copy.
CImage::CImage(const CImage& other) : m_type(ImageTypeCode::Bmp) {
    if (CreateBlank(other.GetWidth(), other.GetHeight())) {
        CopyPixelsFrom(other);
    }
}

CImage::CImage(const CImage& other, bool* ok) : m_type(ImageTypeCode::Bmp) {
    // CreateBlank also returns true for an empty size, without making a raster; IsValid rules that
    // out before m_impl is used.
    bool written = CreateBlank(other.GetWidth(), other.GetHeight()) && IsValid();
    for (int x = 0; written && x < GetWidth(); ++x) {
        for (int y = 0; y < GetHeight(); ++y) {
            COLORREF c = 0;
            // A failed read leaves c at 0, so the pixel is copied as black; only a failed write
            // makes the copy fail.
            other.GetPixelColor(x, y, c);
            if (!m_impl->SetPixelColor(x, y, c)) {
                written = false;
                break;
            }
        }
    }
    if (ok != nullptr) {
        *ok = written;
    }
}

CImage::CImage(int width, int height, bool* ok, COLORREF fill) : m_type(ImageTypeCode::Bmp) {
    const bool made = CreateBlank(width, height, fill) && IsValid();
    if (ok != nullptr) {
        *ok = made;
    }
}

// The clipboard's DIB is first loaded into a picture of its own and then copied into a new 24-bit
// raster, so its depth and palette do not matter afterwards. Without a picture on the clipboard,
// or with one that does not load, this image stays empty.
CImage::CImage(bool* ok) : m_type(ImageTypeCode::Bmp) {
    bool pasted = false;
    std::vector<BYTE> dib;
    CImageBMP picture;
    if (platform::Clipboard().GetPicture(dib)) {
        CMemoryByteSource source(dib);
        if (picture.Load(source) && CreateBlank(picture.GetWidth(), picture.GetHeight()) && IsValid()) {
            pasted = true;
            for (int x = 0; pasted && x < GetWidth(); ++x) {
                for (int y = 0; y < GetHeight(); ++y) {
                    BYTE r = 0, g = 0, b = 0;
                    picture.GetPixelRGB(x, y, r, g, b);
                    if (!m_impl->SetPixelRGB(x, y, r, g, b)) {
                        pasted = false;
                        break;
                    }
                }
            }
        }
    }
    if (ok != nullptr) {
        *ok = pasted;
    }
}

CImage::~CImage() = default;

// A source without a raster empties this picture, but if the new raster cannot be made the old
// picture stays. The path and the type are not taken over.
CImage& CImage::operator=(const CImage& other) {
    // Without this test CreateBlank would replace the raster before its pixels were read.
    if (&other == this) {
        return *this;
    }
    if (other.GetWidth() <= 0 || other.GetHeight() <= 0 || !other.IsValid()) {
        m_impl.reset();
    } else if (CreateBlank(other.GetWidth(), other.GetHeight())) {
        CopyPixelsFrom(other);
    }
    return *this;
}

void CImage::CopyPixelsFrom(const CImage& other) {
    // Only the area common to both pictures is copied.
    const int width = std::min(GetWidth(), other.GetWidth()), height = std::min(GetHeight(), other.GetHeight());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            other.GetPixelRGB(x, y, r, g, b);
            SetPixelRGB(x, y, r, g, b);
        }
    }
}

int CImage::GetRowBytes() const {
    return m_impl ? m_impl->GetRowBytes() : 0;
}
int CImage::GetWidth() const {
    return m_impl ? m_impl->GetWidth() : 0;
}
int CImage::GetHeight() const {
    return m_impl ? m_impl->GetHeight() : 0;
}
int CImage::GetBitsPerPixel() const {
    return m_impl ? m_impl->GetBitsPerPixel() : 0;
}
bool CImage::IsInside(int x, int y) const {
    return m_impl && m_impl->IsInside(x, y);
}

// An existing implementation keeps its format and gets a new raster; only a picture without one
// becomes a BMP and loses its path.
void CImage::Create(int width, int height, int bitsPerPixel, int flags) {
    if (!m_impl) {
        CreateImplementation(CString(), ImageTypeCode::Bmp);
        m_type = ImageTypeCode::Bmp;
        m_path.clear();
    }
    m_impl->Create(width, height, bitsPerPixel, flags);
}

// The old implementation goes first, so an unknown type returns false and leaves the picture
// empty. m_type is not set here; the caller has to do it.
bool CImage::CreateImplementation(const CString& path, int type) {
    m_impl.reset();
    switch (type) {
    case ImageTypeCode::Bmp:
        m_impl = std::make_unique<CImageBMP>(path);
        return true;
    case ImageTypeCode::Jpeg:
        m_impl = std::make_unique<CImageJPG>(path);
        return true;
    case ImageTypeCode::Gif:
        m_impl = std::make_unique<CImageGIF>(path);
        return true;
    case ImageTypeCode::Png:
        m_impl = std::make_unique<CImagePNG>(path);
        return true;
    default:
        return false;
    }
}

// 0 is also a valid index, so the result alone does not tell a missing picture from the first
// colour.
int CImage::GetPixelIndex(int x, int y) const {
    return m_impl ? m_impl->GetPixelIndex(x, y) : 0;
}

bool CImage::GetPixelRGB(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const {
    return m_impl && m_impl->GetPixelRGB(x, y, red, green, blue);
}

bool CImage::SetPixelIndex(int x, int y, BYTE index) {
    return m_impl && m_impl->SetPixelIndex(x, y, index);
}

bool CImage::SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue) {
    return m_impl && m_impl->SetPixelRGB(x, y, red, green, blue);
}

bool CImage::SetPaletteFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues) {
    return m_impl && m_impl->SetPaletteFromArrays(count, reds, greens, blues);
}

bool CImage::SetPaletteFromTriples(int count, const BYTE* triples) {
    return m_impl && m_impl->SetPaletteFromTriples(count, triples);
}

// The palette is owned by this call from the start: without an implementation it is freed on
// return.
bool CImage::SetPalette(std::unique_ptr<CImagePalette> palette) {
    return m_impl && m_impl->SetPalette(std::move(palette));
}

CImagePalette* CImage::GetPalette() const {
    return m_impl ? m_impl->GetPalette() : nullptr;
}
// An implementation may exist without a raster, so having m_impl is not enough.
bool CImage::IsValid() const {
    return m_impl && m_impl->HasRaster();
}
BYTE* CImage::GetBits() const {
    return m_impl ? m_impl->GetBits() : nullptr;
}

// An empty size counts as success and leaves the present picture alone, so callers that need a
// raster also ask IsValid. On failure the present picture stays too.
bool CImage::CreateBlank(int width, int height, COLORREF fill) {
    if (width == 0 || height == 0) {
        return true;
    }
    auto impl = std::make_unique<CImageBMP>();
    impl->Create(width, height, 24, -1);
    if (!impl->HasRaster()) {
        return false;
    }
    if (fill != kNoFill) {
        BYTE* bits = impl->GetBits();
        for (int y = 0; y < height; ++y) {
            // Rows are padded to four bytes, so each one starts from the row size: 5 pixels take
            // 15 bytes but the row is 16 long.
            BYTE* p = bits + static_cast<size_t>(y) * impl->GetRowBytes();
            for (int x = 0; x < width; ++x, p += 3) {
                p[0] = GetBValue(fill);
                p[1] = GetGValue(fill);
                p[2] = GetRValue(fill);
            }
        }
    }
    m_impl = std::move(impl);
    return true;
}

// False can mean that no DIB could be made, with dib untouched, or that the clipboard refused it,
// in which case dib still receives the bytes.
bool CImage::CopyToClipboard(std::vector<BYTE>* dib, int dpi) const {
    std::unique_ptr<platform::KitImage> kit;
    if (!MakeKitImage(kit, dpi)) {
        return false;
    }
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = kit->GetWidth();
    h.biHeight = kit->GetHeight();
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(kit->GetBitsSize());
    // Dots per inch become dots per metre: 96 / 0.0254 = 3779.5, stored as 3780.
    h.biXPelsPerMeter = RoundToInt(kit->GetXDPI() / 0.0254);
    h.biYPelsPerMeter = RoundToInt(kit->GetYDPI() / 0.0254);
    std::vector<BYTE> packed = EncodeDib(h, {}, {}, std::span<const BYTE>(kit->GetBits(), kit->GetBitsSize()), false);
    if (packed.empty()) {
        return false;
    }
    const bool copied = platform::Clipboard().SetPicture(packed);
    if (dib != nullptr) {
        *dib = std::move(packed);
    }
    return copied;
}

// kit is cleared first and set only at the end, so it is null after a failure.
bool CImage::MakeKitImage(std::unique_ptr<platform::KitImage>& kit, int dpi) const {
    kit.reset();
    auto copy = std::make_unique<platform::KitImage>();
    if (!copy->Create(GetWidth(), GetHeight(), dpi)) {
        return false;
    }
    // The block copy needs both rasters to share row size and byte order; other layouts and depths
    // go pixel by pixel, unreadable pixels turning black.
    if (HasKitLayout()) {
        std::memcpy(copy->GetBits(), GetBits(), copy->GetBitsSize());
        kit = std::move(copy);
        return true;
    }
    for (int y = 0; y < GetHeight(); ++y) {
        for (int x = 0; x < GetWidth(); ++x) {
            COLORREF c = 0;
            GetPixelColor(x, y, c);
            copy->SetPixelColor(x, y, c);
        }
    }
    kit = std::move(copy);
    return true;
}

// Changes only the path and the type derived from its extension; the implementation and its pixels
// stay as they are.
void CImage::SetFilePath(const CString& path) {
    m_path = path;
    m_type = TypeFromExtension(GetFileExtension(path));
}

// On failure color keeps its value, so callers that ignore the result set it beforehand.
bool CImage::GetPixelColor(int x, int y, COLORREF& color) const {
    BYTE r = 0, g = 0, b = 0;
    if (!GetPixelRGB(x, y, r, g, b)) {
        return false;
    }
    color = RGB(r, g, b);
    return true;
}

bool CImage::SetPixelColor(int x, int y, COLORREF color) {
    return SetPixelRGB(x, y, GetRValue(color), GetGValue(color), GetBValue(color));
}

// In a picture 100 rows high, row 0 from the top is raster row 99.
bool CImage::GetPixelColorTopDown(int x, int y, COLORREF& color) const {
    return GetPixelColor(x, GetHeight() - 1 - y, color);
}

void CImage::SetPixelColorTopDown(int x, int y, COLORREF color) {
    SetPixelColor(x, GetHeight() - 1 - y, color);
}

