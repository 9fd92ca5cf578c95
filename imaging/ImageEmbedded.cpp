// The embedded image block: a picture encoded in a standard format inside a binary record.

#include "foundation/MemoryStream.h"
#include "imaging/EmbeddedBlock.h"
#include "imaging/Image.h"
#include "imaging/ImageMemBlock.h"
#include "imaging/KitPictures.h"
#include "platform/imagekit/KitImage.h"

#include <climits>
#include <cstring>

namespace {

constexpr char kMarker[] = "ADDF938B-0BB5-4aef-8636-9006FE6036EE";
// The array's terminating zero is not counted, since this length serves to compare characters in
// the stream.
constexpr uint32_t kMarkerLength = sizeof kMarker - 1;
constexpr uint32_t kReservedBytes = 128;

// The name must be shorter than the buffer because its terminating zero is copied too. A longer
// name is refused and not truncated.
bool SetName(CImageMemBlock& block, const CString& name) {
    if (name.size() >= sizeof block.m_name) {
        return false;
    }
    std::memcpy(block.m_name, name.c_str(), name.size() + 1);
    return true;
}

} // namespace

// Accepts two layouts: one opens with marker, path and reserved bytes, the other starts directly
// with the format name.
bool ReadEmbeddedBlock(CMemoryStream& stream, CEmbeddedBlockParts& parts) {
    // The comparison only peeks at the buffer. The position stays put, so without a marker the
    // same bytes are read as the format, and with one the marker is consumed by ReadString below.
    parts.hasHead = stream.GetRemaining() > kMarkerLength && stream.Ensure(kMarkerLength) &&
                    std::memcmp(stream.GetBuffer() + stream.GetPosition(), kMarker, kMarkerLength) == 0;
    if (parts.hasHead) {
        CString marker;
        if (!stream.ReadString(marker) || !stream.ReadString(parts.path) || !stream.Skip(kReservedBytes)) {
            return false;
        }
    }
    int length = 0;
    parts.data.clear();
    return stream.ReadString(parts.format) && stream.ReadBlock(parts.data, length);
}

// The order of the fields must match ReadEmbeddedBlock, and GetEmbeddedBlockSize must count the
// same fields.
bool WriteEmbeddedBlock(CMemoryStream& stream, const CString& path, const CString& format, const BYTE* data,
                        uint32_t size) {
    return size <= INT_MAX && stream.WriteString(kMarker) && stream.WriteString(path) &&
           stream.WriteZeros(kReservedBytes) && stream.WriteString(format) &&
           stream.WriteBlock(data, static_cast<int>(size));
}

uint64_t GetEmbeddedBlockSize(const CString& path, const CString& format, uint64_t size) {
    // A path of 5 characters, a format of 3 and 1000 bytes of data give 37 + 6 + 128 + 4 + 4 +
    // 1000 = 1179. The sum is 64-bit, so callers can test it against INT_MAX.
    return uint64_t{kMarkerLength} + 1 + path.size() + 1 + kReservedBytes + format.size() + 1 + 4 + size;
}

CImage::CImage(CMemoryStream* stream, bool* ok) : m_type(ImageTypeCode::Bmp) {
    const bool read = stream != nullptr && ReadEmbedded(*stream);
    if (ok != nullptr) {
        *ok = read;
    }
}

// The block's name selects the format, so SetName has to come before this call.
bool CImage::EncodeToMemory(CImageMemBlock& block) const {
    std::unique_ptr<platform::KitImage> kit;
    std::vector<BYTE> bytes;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi) || !EncodePicture(*kit, block.m_name, bytes) ||
        bytes.size() > INT_MAX) {
        return false;
    }
    // The old data are released only after the encoding has succeeded.
    block.FreeData();
    block.m_kind = CImageMemBlock::kMalloc;
    // malloc(0) may return null, which would be mistaken for lack of memory, so at least one byte
    // is requested.
    block.m_data = static_cast<BYTE*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (block.m_data == nullptr) {
        return false;
    }
    std::memcpy(block.m_data, bytes.data(), bytes.size());
    block.m_size = static_cast<int>(bytes.size());
    return true;
}

// Encodes the whole picture to learn its size, so it costs about as much as the encoding in
// WriteEmbedded. The result is 0 on failure or beyond INT_MAX.
int CImage::GetEmbeddedSize(const CString& format) const {
    CImageMemBlock block(CImageMemBlock::kMalloc);
    if (!SetName(block, format) || !EncodeToMemory(block)) {
        return 0;
    }
    const uint64_t size = GetEmbeddedBlockSize(m_path, format, static_cast<uint64_t>(block.m_size));
    return size > INT_MAX ? 0 : static_cast<int>(size);
}

bool CImage::WriteEmbedded(CMemoryStream& stream, const CString& format) const {
    CImageMemBlock block(CImageMemBlock::kMalloc);
    if (!SetName(block, format) || !EncodeToMemory(block)) {
        return false;
    }
    // Encoding is complete before the first byte is written, so a refused format leaves the stream
    // untouched.
    return WriteEmbeddedBlock(stream, m_path, format, block.m_data, static_cast<uint32_t>(block.m_size));
}

bool CImage::ReadEmbedded(CMemoryStream& stream) {
    CEmbeddedBlockParts parts;
    return ReadEmbeddedBlock(stream, parts) && ReadEmbeddedParts(parts);
}

bool CImage::ReadEmbeddedParts(CEmbeddedBlockParts& parts) {
    // The block merely points into parts.data, so parts must outlive the decoding.
    CImageMemBlock block(CImageMemBlock::kBorrowed);
    if (!SetName(block, parts.format)) {
        return false;
    }
    if (parts.hasHead) {
        m_path = parts.path;
    }
    if (!parts.data.empty()) {
        block.m_data = parts.data.data();
        block.m_size = static_cast<int>(parts.data.size());
        return LoadFromMemory(block);
    }
    // Empty data remove the present picture; with no picture to remove the result is false.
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
    // An implementation of the same type is kept, so the previous type has to be saved before
    // m_type changes.
    if (!m_impl || type != previous) {
        if (!CreateImplementation(CString(), type)) {
            return false;
        }
    }
    // The whole name is the format's extension; the block's own reader decides what can be read.
    const PictureFormat* format = FindPictureFormat(block.m_name);
    if (format == nullptr) {
        return false;
    }
    m_type = format->type;
    return DecodeWithKit(block);
}

bool CImage::DecodeWithKit(const CImageMemBlock& block) {
    if (block.m_data == nullptr || block.m_size <= 0) {
        return false;
    }
    platform::KitImage kit;
    // The picture is replaced by the last link of this chain, so undecodable data do not disturb
    // the raster.
    return DecodePicture(std::span<const BYTE>(block.m_data, static_cast<size_t>(block.m_size)), block.m_name, kit) &&
           kit.IsValid() && InstallKitImage(kit);
}
