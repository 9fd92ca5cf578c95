#include "design/3dBallBlock.h"

#include "foundation/LogFont.h"
#include "foundation/MemoryStream.h"

#include <algorithm>
#include <string>

namespace {
constexpr char kTag[] = "30AABCD6-BCB3-491a-B293-51400D05527A";
constexpr uint32_t kEntryReservedBytes = 16;
constexpr uint32_t kBallBlockReservedBytes = 27;
// After the triangles: flag, colour, font, height, size code, resolution, symbols and the reserved bytes.
constexpr uint32_t kTailBytes = 1 + 4 + sizeof(LOGFONT) + 4 + 4 + 4 + 1 + kBallBlockReservedBytes;
} // namespace

void C3dBallBlock::Reset() {
    for (int f = 0; f < kFaces; ++f) {
        m_triangles[f].id = std::to_string(f + 1);
        m_triangles[f].selected = 1;
    }
    m_idAsText = 1;
    m_idColor = 16581;
    m_idFont = CLogFont("Arial", 14);
    m_idHeight = 300;
    m_pictureSizeCode = 1;
    m_resolution = 300;
    m_colorSymbols = 1;
}

int C3dBallBlock::CountSelected() const {
    return static_cast<int>(
        std::count_if(m_triangles.begin(), m_triangles.end(), [](const Triangle& t) { return t.selected != 0; }));
}

uint32_t C3dBallBlock::GetStreamSize() const {
    uint32_t size = CMemoryStream::SizeOfString(kTag) + kTailBytes;
    for (const Triangle& t : m_triangles)
        size += CMemoryStream::SizeOfString(t.id) + 1 + kEntryReservedBytes;
    return size;
}

bool C3dBallBlock::WriteStream(CMemoryStream& stream) const {
    if (!stream.WriteString(kTag))
        return false;
    for (const Triangle& t : m_triangles) {
        if (!stream.WriteString(t.id) || !stream.WriteByte(t.selected) || !stream.WriteZeros(kEntryReservedBytes))
            return false;
    }
    return stream.WriteByte(m_idAsText) && stream.WriteDword(m_idColor) && stream.WriteLogFont(m_idFont) &&
           stream.WriteDword(m_idHeight) && stream.WriteDword(m_pictureSizeCode) && stream.WriteDword(m_resolution) &&
           stream.WriteByte(static_cast<BYTE>(m_colorSymbols ? 0 : 1)) && stream.WriteZeros(kBallBlockReservedBytes);
}

bool C3dBallBlock::ReadStream(CMemoryStream& stream) {
    CString tag;
    if (!stream.ReadString(tag) || tag != kTag)
        return false;
    for (Triangle& t : m_triangles) {
        if (!stream.ReadString(t.id) || !stream.ReadByte(t.selected) || !stream.Skip(kEntryReservedBytes))
            return false;
    }
    BYTE colorSymbols = 0;
    if (!stream.ReadByte(m_idAsText) || !stream.ReadDword(m_idColor) || !stream.ReadLogFont(m_idFont) ||
        !stream.ReadDword(m_idHeight) || !stream.ReadDword(m_pictureSizeCode) || !stream.ReadDword(m_resolution) ||
        !stream.ReadByte(colorSymbols) || !stream.Skip(kBallBlockReservedBytes))
        return false;
    m_colorSymbols = colorSymbols == 0 ? 1 : 0;
    if (m_resolution == 0)
        m_resolution = 256;
    return true;
}
