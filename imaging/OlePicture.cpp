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

int PixelsToHimetric(int pixels) {
    return RoundToInt(pixels * kHimetricPerInch / kScreenDpi);
}

} // namespace

void COlePicture::Init() {
    Release();
}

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
    h.biHeight = m_picture.GetHeight();
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(m_picture.GetBitsSize());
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

bool COlePicture::RenderPart(CDC* dc, const CRect& rect, float left, float top, float width, float height, bool mirrorX,
                             bool mirrorY) const {
    if (!m_loaded || left < 0 || top < 0 || width < 0 || height < 0) {
        return false;
    }
    // The part in HIMETRIC as the picture object measures it (origin at the bottom-left corner), then in
    // pixels of the raster.
    int himetricWidth = 0, himetricHeight = 0;
    GetHimetricSize(himetricWidth, himetricHeight);
    const int sx = static_cast<int>(left * himetricWidth), sw = static_cast<int>(width * himetricWidth);
    const int syTop = static_cast<int>((1 - top) * himetricHeight), sh = static_cast<int>(height * himetricHeight);
    const int pw = m_picture.GetWidth(), ph = m_picture.GetHeight();
    auto toPixelsX = [&](int v) { return RoundToInt(static_cast<double>(v) * pw / himetricWidth); };
    auto toPixelsY = [&](int v) { return RoundToInt(static_cast<double>(v) * ph / himetricHeight); };
    const int srcX = toPixelsX(sx), srcWidth = toPixelsX(sw);
    const int srcTop = toPixelsY(syTop), srcHeight = toPixelsY(sh);
    const int x = mirrorX ? rect.left + rect.Width() : rect.left;
    const int destWidth = mirrorX ? -rect.Width() : rect.Width();
    const int y = mirrorY ? rect.top + rect.Height() : rect.top;
    const int destHeight = mirrorY ? -rect.Height() : rect.Height();
    return Stretch(dc, x, y, destWidth, destHeight, srcX, srcTop - srcHeight, srcWidth, srcHeight);
}
