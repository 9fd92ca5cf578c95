/*
 * Turns picture bytes into a raster and draws it stretched on a device context. The resource and
 * file loaders only fetch bytes and hand them to LoadFromMemory, which replaces the held picture
 * and sets m_loaded. The size methods and Render go by that flag. A load that fails leaves the
 * object empty, so an earlier picture does not survive it.
 */
#include "imaging/OlePicture.h"

#include "foundation/Numbers.h"
#include "imaging/KitPictures.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/dc/DC.h"

#include <vector>

namespace {

constexpr int kScreenDpi = 96;
constexpr double kHimetricPerInch = 2540.0;

// 96 pixels are one inch and give 2540; 100 pixels give 2645.8, rounded to 2646.
int PixelsToHimetric(int pixels) {
    return RoundToInt(pixels * kHimetricPerInch / kScreenDpi);
}

} // namespace

void COlePicture::Release() {
    m_picture.Destroy();
    m_loaded = false;
}

bool COlePicture::LoadFromRcDataResource(UINT id) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto bytes = library != nullptr ? library->RcData(id) : std::nullopt;
    if (!bytes) {
        Release();
        return false;
    }
    return LoadFromMemory(*bytes);
}

bool COlePicture::LoadFromFile(const CString& path) {
    std::vector<BYTE> bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        Release();
        return false;
    }
    return LoadFromMemory(bytes);
}

bool COlePicture::LoadFromMemory(std::span<const BYTE> bytes) {
    Release();
    // Both the decoder's result and the image's own validity are required, since Render and the
    // size methods look at m_loaded alone.
    m_loaded = DecodePictureBySignature(bytes, m_picture) && m_picture.IsValid();
    if (!m_loaded) {
        m_picture.Destroy();
    }
    return m_loaded;
}

void COlePicture::GetHimetricSize(int& width, int& height) const {
    width = m_loaded ? PixelsToHimetric(m_picture.GetWidth()) : 0;
    height = m_loaded ? PixelsToHimetric(m_picture.GetHeight()) : 0;
}

CSize COlePicture::GetSizeInPixels(CDC* dc) const {
    if (!m_loaded) {
        return CSize(0, 0);
    }
    const int dpiX = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : kScreenDpi;
    const int dpiY = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
    int width = 0, height = 0;
    GetHimetricSize(width, height);
    // Goes through the rounded HIMETRIC size: 100 pixels are 2646 units, which at 144 dpi make
    // 150.01 and so 150 pixels.
    return CSize(RoundToInt(width * dpiX / kHimetricPerInch), RoundToInt(height * dpiY / kHimetricPerInch));
}

bool COlePicture::Stretch(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                          int srcHeight) const {
    if (dc == nullptr) {
        return true;
    }
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = m_picture.GetWidth();
    // A positive height declares the rows bottom line first, which is why srcY counts from the
    // bottom.
    h.biHeight = m_picture.GetHeight();
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(m_picture.GetBitsSize());
    // COLORONCOLOR drops surplus lines when shrinking; the default mode would combine them bit by
    // bit and spoil the colours.
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchDIBits(x, y, width, height, srcX, srcY, srcWidth, srcHeight, m_picture.GetBits(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
    return true;
}

bool COlePicture::Render(CDC* dc, const CRect& rect, const CRect*) const {
    if (!m_loaded) {
        return false;
    }
    return Stretch(dc, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, m_picture.GetWidth(),
                   m_picture.GetHeight());
}
