// Loading a CImage from a picture file by its extension, with every fallback, and saving by type code.

#include "foundation/MainFrameInterfaces.h"
#include "imaging/Collage.h"
#include "imaging/Image.h"

#include "imaging/EmfReader.h"
#include "imaging/ImageBMP.h"
#include "imaging/KitPictures.h"
#include "imaging/PsdReader.h"
#include "imaging/TiffLoader.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitImage.h"

#include <cstring>
#include <new>
#include <stdexcept>

CImage::CImage(const CString& path, bool* ok, int typeHint, IProgress* progress) {
    LoadByPath(path, ok, typeHint, progress);
}

void CImage::LoadByPath(const CString& path, bool* ok, int typeHint, IProgress* progress) {
    ClearEmfTooComplex();
    m_path = path;
    // A stop requested beforehand skips all reading, though the path has already been taken over.
    if (progress != nullptr && progress->IsStopRequested()) {
        if (ok != nullptr) {
            *ok = false;
        }
        return;
    }
    const PictureFormat* format = FindPictureFormat(platform::GetDottedExtension(path));
    // A collage reports its layers itself; any other picture is read as one step.
    const bool collage = format != nullptr && format->type == ImageTypeCode::Collage;
    platform::ScopedProgress report(collage ? nullptr : progress, 1, CString());
    bool result = false;
    // Every reader checks its sizes first; should memory still run out, the picture is refused, not the program.
    try {
        if (format == nullptr || format->loader == PictureLoader::ByType) {
            // The type hint matters on this branch alone. If the reader for the type fails, the
            // file is tried by its signature, so a picture with a wrong or unknown extension can
            // still load.
            result = LoadFile(path, typeHint) || LoadOlePicture(path);
        } else {
            result = LoadByLoader(path, format->loader, progress);
        }
    } catch (const std::bad_alloc&) {
        // The exception may have come in the middle of loading, so the implementation is dropped
        // and not left half filled.
        m_impl.reset();
        result = false;
    } catch (const std::length_error&) {
        m_impl.reset();
        result = false;
    }
    // On the other branch LoadFile has already set the type from the hint or the extension.
    if (format != nullptr && format->loader != PictureLoader::ByType) {
        m_type = format->type; // whether or not the file could be read
    }
    report.SetPos(1);
    if (ok != nullptr) {
        *ok = result;
    }
}

bool CImage::LoadByLoader(const CString& path, PictureLoader loader, IProgress* progress) {
    switch (loader) {
    case PictureLoader::Kit:
        return LoadWithKit(path);
    case PictureLoader::Tiff:
        return LoadTiff(path);
    case PictureLoader::Psd:
        return LoadPsd(path);
    case PictureLoader::Collage: {
        CCollageBase collage(progress);
        return collage.RenderCollage(*this, path);
    }
    // LoadByPath handles this value itself, so here it just falls through to the failure result.
    case PictureLoader::ByType:
        break;
    }
    return false;
}

bool CImage::LoadFile(const CString& path, int type) {
    // Taken before m_type is overwritten; the comparison below decides whether the existing
    // implementation can be reused.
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

// The new raster is built aside and moved in at the end, so a failure keeps the old picture.
bool CImage::InstallKitImage(const platform::KitImage& kit) {
    auto impl = std::make_unique<CImageBMP>();
    impl->Create(kit.GetWidth(), kit.GetHeight(), 24);
    // The pixels are copied as one block, which is right only if both sides have rows of the same
    // length.
    if (!impl->HasRaster() || impl->GetRowBytes() != kit.GetRowBytes()) {
        return false;
    }
    std::memcpy(impl->GetBits(), kit.GetBits(), kit.GetBitsSize());
    m_impl = std::move(impl);
    return true;
}

// True when the raster's memory can stand in for the kit's byte for byte. The comparison with
// biHeight also rules out a DIB whose header gives a negative, top-down height or a size other
// than the picture's.
bool CImage::HasKitLayout() const {
    if (!IsValid() || m_impl->GetBitsPerPixel() != 24 || m_impl->GetPalette() != nullptr) {
        return false;
    }
    const BITMAPINFOHEADER h = m_impl->GetDibHeader();
    return h.biWidth == GetWidth() && h.biHeight == GetHeight() && h.biCompression == BI_RGB &&
           GetRowBytes() == platform::KitImage::RowBytesFor(GetWidth());
}

// Writes a processed copy back, in one block if the layouts agree and otherwise pixel by pixel
// through SetPixelRGB. In the second case only the area common to both pictures is written.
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
    std::vector<BYTE> bytes;
    platform::KitImage kit;
    // The links run in order and stop at the first failure, so the current picture is replaced
    // only by a fully decoded one.
    return platform::ReadFileBytes(path, bytes) &&
           DecodeKitFile(bytes, FindPictureFormat(platform::GetDottedExtension(path)), kit) && kit.IsValid() &&
           InstallKitImage(kit);
}

bool CImage::LoadPsd(const CString& path) {
    CPsdReader reader;
    // The reader reports success as 0, unlike the bool results around it.
    if (reader.LoadPsd(path) != 0) {
        return false;
    }
    std::unique_ptr<CImageBMP> bitmap = reader.DetachBitmap();
    if (bitmap == nullptr) {
        return false;
    }
    m_impl = std::move(bitmap);
    return true;
}

bool CImage::LoadTiff(const CString& path) {
    CTiffLoader loader;
    platform::KitImage kit;
    return loader.Load(path) && loader.CopyTo(kit) && InstallKitImage(kit);
}

// Judges the file by its content and ignores the extension, which makes it the fallback for
// LoadByPath.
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
    // Path and type are taken over before anything is written and stay changed if saving fails
    // later.
    m_path = path;
    if (type == ImageTypeCode::None) {
        type = TypeFromExtension(GetFileExtension(path));
    }
    m_type = type;
    // The types without a writer are refused, raster kept. BMP goes through the raster's own writer, which keeps
    // its depth; the others are encoded from a 24-bit copy, TIFF from any raster.
    const PictureFormat* format = FindPictureFormatOfType(type);
    if (format == nullptr || format->writer == PictureCodec::None) {
        return false;
    }
    const bool byKit = type != ImageTypeCode::Bmp;
    if (type != previous && type != ImageTypeCode::Tiff) {
        // The old implementation is moved out first because CreateImplementation sets up m_impl.
        // It is put back on failure, and otherwise it hands its raster to the new one.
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
    platform::KitPixels pixels;
    // Rows already laid out as the kit's are encoded where they lie: no copy of a picture of tens of megabytes.
    if (format->writer == PictureCodec::Kit && HasKitLayout()) {
        // These fields refer to the raster's own memory, which must not change until the encoding
        // below is done.
        pixels.width = GetWidth();
        pixels.height = GetHeight();
        pixels.rowBytes = GetRowBytes();
        pixels.bits = GetBits();
    } else if (MakeKitImage(kit, platform::KitImage::kDefaultDpi)) {
        pixels = kit->Pixels();
    } else {
        return false;
    }
    if (type == ImageTypeCode::Jpeg && quality != nullptr) {
        pixels.jpegQuality = *quality;
    }
    if (dpi != nullptr) {
        // dpi points to two values, horizontal then vertical; each one that is zero or negative
        // falls back to the default by itself.
        pixels.xDpi = dpi[0] > 0 ? dpi[0] : platform::KitImage::kDefaultDpi;
        pixels.yDpi = dpi[1] > 0 ? dpi[1] : platform::KitImage::kDefaultDpi;
    }
    std::vector<BYTE> bytes;
    // kit can be null only after the in-place branch, which requires the Kit writer, so the
    // dereference for the other writers has a picture behind it.
    const bool encoded = format->writer == PictureCodec::Kit ? platform::EncodeKitImage(pixels, format->kit, bytes)
                                                             : EncodePicture(*kit, *format, bytes);
    // The file is written only from a complete encoding, so a failed one does not touch an
    // existing file.
    return encoded && platform::WriteFileBytes(path, bytes.data(), bytes.size());
}
