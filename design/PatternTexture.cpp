#include "design/PatternTexture.h"

#include "foundation/MemoryStream.h"
#include "imaging/EmbeddedBlock.h"

#include <algorithm>
#include <climits>

namespace {
constexpr uint32_t kTextureReservedBytes = 27;
constexpr char kOwnPictureFormat[] = ".jpg";
// The fields around the own picture and the name.
constexpr uint32_t kTextureFixedBytes = 1 + 5 * 4 + 8 + 1 + 1 + 1 + 4 + kTextureReservedBytes;
} // namespace

void CPatternTexture::Reset() {
    m_firstFlag = 0;
    m_reserved = 0;
    m_source = 0;
    m_scaleMode = 1;
    m_fitByHeight = 0;
    m_sizeInMm = 0;
    m_tileSize = 46.0;
    m_hasOwnPicture = 0;
    m_ownPicture = CImage();
    m_ownFormat.clear();
    m_ownBytes.clear();
    m_name.clear();
    m_strength = 255;
    m_tint = 0;
    m_tintColor = 0xFFFFFF;
}

void CPatternTexture::SetOwnPicture(const CImage& picture) {
    m_ownPicture = picture;
    m_ownFormat.clear();
    m_ownBytes.clear();
    m_hasOwnPicture = 1;
}

uint32_t CPatternTexture::GetStreamSize() const {
    uint64_t size = kTextureFixedBytes + CMemoryStream::SizeOfString(m_name);
    if (m_hasOwnPicture != 0) {
        size += m_ownFormat.empty()
                    ? static_cast<uint64_t>(std::max(m_ownPicture.GetEmbeddedSize(kOwnPictureFormat), 0))
                    : GetEmbeddedBlockSize(m_ownPicture.GetFilePath(), m_ownFormat, m_ownBytes.size());
    }
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

bool CPatternTexture::WriteStream(CMemoryStream& stream) const {
    if (!stream.WriteByte(m_firstFlag) || !stream.WriteDword(m_reserved) || !stream.WriteDword(m_source) ||
        !stream.WriteDword(m_scaleMode) || !stream.WriteDword(m_fitByHeight) || !stream.WriteDword(m_sizeInMm) ||
        !stream.WriteDouble(m_tileSize) || !stream.WriteByte(m_hasOwnPicture))
        return false;
    if (m_hasOwnPicture != 0) {
        const bool written = m_ownFormat.empty()
                                 ? m_ownPicture.WriteEmbedded(stream, kOwnPictureFormat)
                                 : WriteEmbeddedBlock(stream, m_ownPicture.GetFilePath(), m_ownFormat,
                                                      m_ownBytes.data(), static_cast<uint32_t>(m_ownBytes.size()));
        if (!written)
            return false;
    }
    return stream.WriteString(m_name) && stream.WriteByte(m_strength) && stream.WriteByte(m_tint) &&
           stream.WriteDword(m_tintColor) && stream.WriteZeros(kTextureReservedBytes);
}

bool CPatternTexture::ReadStream(CMemoryStream& stream) {
    if (!stream.ReadByte(m_firstFlag) || !stream.ReadDword(m_reserved) || !stream.ReadDword(m_source) ||
        !stream.ReadDword(m_scaleMode) || !stream.ReadDword(m_fitByHeight) || !stream.ReadDword(m_sizeInMm) ||
        !stream.ReadDouble(m_tileSize) || !stream.ReadByte(m_hasOwnPicture))
        return false;
    m_ownFormat.clear();
    m_ownBytes.clear();
    if (m_hasOwnPicture == 0) {
        m_ownPicture = CImage();
    } else {
        // The block is taken apart to keep its bytes and decoded once to check them.
        CEmbeddedBlockParts parts;
        if (!ReadEmbeddedBlock(stream, parts) || !m_ownPicture.ReadEmbeddedParts(parts))
            return false;
        m_ownFormat = parts.format;
        m_ownBytes = std::move(parts.data);
    }
    return stream.ReadString(m_name) && stream.ReadByte(m_strength) && stream.ReadByte(m_tint) &&
           stream.ReadDword(m_tintColor) && stream.Skip(kTextureReservedBytes);
}
