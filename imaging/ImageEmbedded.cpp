// The embedded image block: a picture encoded in a standard format inside a binary record.

#include "foundation/MemoryStream.h"
#include "imaging/Image.h"
#include "imaging/ImageMemBlock.h"
#include "imaging/KitPictures.h"
#include "platform/CodePage.h"
#include "platform/imagekit/KitImage.h"

#include <climits>
#include <cstring>

namespace {

constexpr char kMarker[] = "ADDF938B-0BB5-4aef-8636-9006FE6036EE";
constexpr uint32_t kMarkerLength = sizeof kMarker - 1;
constexpr uint32_t kReservedBytes = 128;

bool SetName(CImageMemBlock& block, const CString& name) {
    if (name.size() >= sizeof block.m_name) {
        return false;
    }
    std::memcpy(block.m_name, name.c_str(), name.size() + 1);
    return true;
}

bool IsName(const char* name, const char* wanted) {
    return platform::Cp1251CompareNoCase(name, wanted) == 0;
}

} // namespace

CImage::CImage(CMemoryStream* stream, bool* ok) : m_type(ImageTypeCode::Bmp) {
    const bool read = stream != nullptr && ReadEmbedded(*stream);
    if (ok != nullptr) {
        *ok = read;
    }
}

bool CImage::EncodeToMemory(CImageMemBlock& block) const {
    std::unique_ptr<platform::KitImage> kit;
    std::vector<BYTE> bytes;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi) || !EncodePicture(*kit, block.m_name, bytes) ||
        bytes.size() > INT_MAX) {
        return false;
    }
    block.FreeData();
    block.m_kind = CImageMemBlock::kMalloc;
    block.m_data = static_cast<BYTE*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (block.m_data == nullptr) {
        return false;
    }
    std::memcpy(block.m_data, bytes.data(), bytes.size());
    block.m_size = static_cast<int>(bytes.size());
    return true;
}

int CImage::GetEmbeddedSize(const CString& format) const {
    CImageMemBlock block(CImageMemBlock::kMalloc);
    if (!SetName(block, format) || !EncodeToMemory(block)) {
        return 0;
    }
    const int64_t size = int64_t{kMarkerLength} + 1 + int64_t(m_path.size()) + 1 + int64_t(format.size()) + 1 +
                         block.m_size + kReservedBytes + 4;
    return size > INT_MAX ? 0 : static_cast<int>(size);
}

bool CImage::WriteEmbedded(CMemoryStream& stream, const CString& format) const {
    CImageMemBlock block(CImageMemBlock::kMalloc);
    if (!SetName(block, format) || !EncodeToMemory(block)) {
        return false;
    }
    return stream.WriteString(kMarker) && stream.WriteString(m_path) && stream.WriteZeros(kReservedBytes) &&
           stream.WriteString(format) && stream.WriteBlock(block.m_data, block.m_size);
}

bool CImage::ReadEmbedded(CMemoryStream& stream) {
    if (stream.GetRemaining() > kMarkerLength &&
        std::memcmp(stream.GetBuffer() + stream.GetPosition(), kMarker, kMarkerLength) == 0) {
        CString marker, path;
        if (!stream.ReadString(marker) || !stream.ReadString(path)) {
            return false;
        }
        m_path = path;
        if (!stream.Skip(kReservedBytes)) {
            return false;
        }
    }
    CString format;
    CImageMemBlock block(CImageMemBlock::kBorrowed);
    if (!stream.ReadString(format) || !SetName(block, format)) {
        return false;
    }
    std::vector<BYTE> data;
    int length = 0;
    if (!stream.ReadBlock(data, length)) {
        return false;
    }
    if (length != 0) {
        block.m_data = data.data();
        block.m_size = length;
        return LoadFromMemory(block);
    }
    if (!m_impl) {
        return false;
    }
    m_impl.reset();
    return true;
}

bool CImage::LoadFromMemory(const CImageMemBlock& block) {
    const int previous = m_type;
    m_path.clear();
    const int type = TypeFromExtension(GetFileExtension(block.m_name));
    m_type = type;
    if (!m_impl || type != previous) {
        if (!CreateImplementation(CString(), type)) {
            return false;
        }
    }
    const char* name = block.m_name;
    if (IsName(name, ".tif") || IsName(name, ".tiff")) {
        m_type = ImageTypeCode::Tiff;
        return false;
    }
    if (IsName(name, ".psd")) {
        m_type = ImageTypeCode::Psd;
        return false;
    }
    static const struct {
        const char* name;
        int type;
    } kReadable[] = {{".bmp", ImageTypeCode::Bmp},   {".png", ImageTypeCode::Png}, {".jpg", ImageTypeCode::Jpeg},
                     {".jpeg", ImageTypeCode::Jpeg}, {".tga", ImageTypeCode::Tga}, {".pcx", ImageTypeCode::Pcx},
                     {".emf", ImageTypeCode::Emf},   {".gif", ImageTypeCode::Gif}};
    for (const auto& row : kReadable) {
        if (IsName(name, row.name)) {
            m_type = row.type;
            return DecodeWithKit(block);
        }
    }
    return false;
}

bool CImage::DecodeWithKit(const CImageMemBlock& block) {
    if (block.m_data == nullptr || block.m_size <= 0) {
        return false;
    }
    platform::KitImage kit;
    return DecodePicture(std::span<const BYTE>(block.m_data, static_cast<size_t>(block.m_size)), block.m_name, kit) &&
           kit.IsValid() && InstallKitImage(kit);
}
