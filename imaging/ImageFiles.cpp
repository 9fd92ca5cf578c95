// Loading a CImage from a picture file by its extension, with every fallback, and saving by type code.

#include "foundation/MainFrameInterfaces.h"
#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "imaging/KitPictures.h"
#include "imaging/TiffLoader.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitImage.h"

#include <cstring>

namespace {

// The extension of the path's last component with its dot ("." for a name ending in a dot); empty without one.
CString PathExtension(const CString& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == CString::npos || (slash != CString::npos && dot < slash)) {
        return CString();
    }
    return path.substr(dot);
}

bool IsExtension(const CString& extension, const char* wanted) {
    return platform::Cp1251CompareNoCase(extension, wanted) == 0;
}

} // namespace

CImage::CImage(const CString& path, bool* ok, int typeHint, IProgress* progress) {
    LoadByPath(path, ok, typeHint, progress);
}

CImage::CImage(const char* path, bool* ok, int typeHint, IProgress* progress) {
    LoadByPath(path != nullptr ? CString(path) : CString(), ok, typeHint, progress);
}

void CImage::LoadByPath(const CString& path, bool* ok, int typeHint, IProgress* progress) {
    m_path = path;
    const CString extension = PathExtension(path);
    if (progress != nullptr && progress->IsStopRequested()) {
        if (ok != nullptr) {
            *ok = false;
        }
        return;
    }
    // A collage reports its layers itself; any other picture is read as one step.
    const bool collage = IsExtension(extension, ".clc");
    platform::ScopedProgress report(collage ? nullptr : progress, 1, CString());
    bool result = false;
    if (IsExtension(extension, ".png")) {
        result = LoadWithKit(path);
        m_type = ImageTypeCode::Png;
    } else if (IsExtension(extension, ".jpg") || IsExtension(extension, ".jpeg")) {
        result = LoadWithKit(path);
        m_type = ImageTypeCode::Jpeg;
    } else if (IsExtension(extension, ".tif") || IsExtension(extension, ".tiff")) {
        result = LoadTiff(path);
        m_type = ImageTypeCode::Tiff;
    } else if (IsExtension(extension, ".psd")) {
        result = LoadPsd(path);
        m_type = ImageTypeCode::Psd;
    } else if (IsExtension(extension, ".tga")) {
        result = LoadWithKit(path);
        m_type = ImageTypeCode::Tga;
    } else if (IsExtension(extension, ".pcx")) {
        result = LoadWithKit(path);
        m_type = ImageTypeCode::Pcx;
    } else if (IsExtension(extension, ".emf")) {
        result = LoadWithKit(path);
        m_type = ImageTypeCode::Emf;
    } else if (collage) {
        result = false; // collages are not read yet
        m_type = ImageTypeCode::Collage;
    } else {
        result = LoadFile(path, typeHint);
        if (!result) {
            result = LoadOlePicture(path);
        }
    }
    report.SetPos(1);
    if (ok != nullptr) {
        *ok = result;
    }
}

bool CImage::LoadFile(const CString& path, int type) {
    m_settings[0] = m_settings[1] = m_settings[2] = 0;
    const int previous = m_type;
    m_path = path;
    if (type == ImageTypeCode::None) {
        type = TypeFromExtension(GetFileExtension(path));
    }
    m_type = type;
    if (!m_impl || type != previous) {
        if (!CreateImplementation(path, type)) {
            return false;
        }
    }
    return m_impl->LoadFile(path);
}

bool CImage::InstallKitImage(const platform::KitImage& kit) {
    auto impl = std::make_unique<CImageBMP>();
    impl->Create(kit.GetWidth(), kit.GetHeight(), 24);
    if (!impl->HasRaster() || impl->GetRowBytes() != kit.GetRowBytes()) {
        return false;
    }
    std::memcpy(impl->GetBits(), kit.GetBits(), kit.GetBitsSize());
    m_impl = std::move(impl);
    return true;
}

bool CImage::HasKitLayout() const {
    if (!IsValid() || m_impl->GetBitsPerPixel() != 24 || m_impl->GetPalette() != nullptr) {
        return false;
    }
    const BITMAPINFOHEADER h = m_impl->GetDibHeader();
    return h.biWidth == GetWidth() && h.biHeight == GetHeight() && h.biCompression == BI_RGB &&
           GetRowBytes() == platform::KitImage::RowBytesFor(GetWidth());
}

void CImage::TakeKitPixels(const platform::KitImage& kit) {
    if (HasKitLayout() && kit.GetWidth() == GetWidth() && kit.GetHeight() == GetHeight()) {
        std::memcpy(GetBits(), kit.GetBits(), kit.GetBitsSize());
        return;
    }
    for (int y = 0; y < GetHeight() && y < kit.GetHeight(); ++y) {
        for (int x = 0; x < GetWidth() && x < kit.GetWidth(); ++x) {
            const RGBQUAD q = kit.GetPixelColor(x, y);
            SetPixelRGB(x, y, q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
}

bool CImage::LoadWithKit(const CString& path) {
    platform::KitImage kit;
    return platform::LoadKitImage(path, kit) && kit.IsValid() && InstallKitImage(kit);
}

bool CImage::LoadPsd(const CString&) {
    return false; // PSD files are not read yet
}

bool CImage::LoadTiff(const CString& path) {
    CTiffLoader loader;
    platform::KitImage kit;
    return loader.Load(path) && loader.CopyTo(kit) && InstallKitImage(kit);
}

bool CImage::LoadOlePicture(const CString& path) {
    std::vector<BYTE> bytes;
    platform::KitImage kit;
    if (!platform::ReadFileBytes(path, bytes) || !DecodePictureBySignature(bytes, kit)) {
        return false;
    }
    // A bitmap of the screen's depth.
    auto impl = std::make_unique<CImageBMP>();
    impl->Create(kit.GetWidth(), kit.GetHeight(), 32);
    if (!impl->HasRaster()) {
        return false;
    }
    for (int y = 0; y < kit.GetHeight(); ++y) {
        for (int x = 0; x < kit.GetWidth(); ++x) {
            const RGBQUAD q = kit.GetPixelColor(x, y);
            impl->SetPixelRGB(x, y, q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
    m_impl = std::move(impl);
    return true;
}

bool CImage::SaveAs(const CString& path, int type, const BYTE* quality, const int* dpi) {
    if (!m_impl) {
        return false;
    }
    const int previous = m_type;
    m_path = path;
    if (type == ImageTypeCode::None) {
        type = TypeFromExtension(GetFileExtension(path));
    }
    m_type = type;
    // TIFF is written by the kit from any raster; the types without a writer are refused, raster kept.
    const bool byKit = type == ImageTypeCode::Jpeg || type == ImageTypeCode::Gif || type == ImageTypeCode::Png ||
                       type == ImageTypeCode::Tiff;
    if (!byKit && type != ImageTypeCode::Bmp) {
        return false;
    }
    if (type != previous && type != ImageTypeCode::Tiff) {
        std::unique_ptr<CFileImageImpl> old = std::move(m_impl);
        if (!CreateImplementation(path, type)) {
            m_impl = std::move(old);
            return false;
        }
        m_impl->TakeRaster(*old);
    }
    if (!byKit) {
        return m_impl->SaveFile(path);
    }
    std::unique_ptr<platform::KitImage> kit;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi)) {
        return false;
    }
    if (type == ImageTypeCode::Jpeg && quality != nullptr) {
        kit->SetJpegQuality(*quality);
    }
    if (dpi != nullptr) {
        kit->SetXDPI(dpi[0]);
        kit->SetYDPI(dpi[1]);
    }
    static const char* const kExtensions[] = {nullptr, ".jpg", ".gif", nullptr, ".png", ".tif"};
    std::vector<BYTE> bytes;
    return EncodePicture(*kit, kExtensions[type], bytes) && platform::WriteFileBytes(path, bytes.data(), bytes.size());
}
