#include "design/StarRecord.h"

#include "foundation/MemoryStream.h"

#include <algorithm>

namespace {
constexpr uint32_t kStarRecordFixedBytes = 76;
constexpr uint32_t kStarRecordReservedBytes = 57;
constexpr int32_t kDefaultResolution = 300;
} // namespace

CStarRecord::CStarRecord() {
    Reset();
}

void CStarRecord::Reset() {
    m_rayFlags.assign(static_cast<size_t>(std::max(m_rayCount, 0)), 1);
    m_pictureSizeCode = 1;
    m_resolution = kDefaultResolution;
    m_arrow = 1;
    m_arrowColor = 232;
    m_colorSymbols = 1;
    m_orientation = 0;
}

void CStarRecord::SetRayCount(int n) {
    m_rayCount = n;
    m_rayFlags.assign(static_cast<size_t>(std::max(n, 0)), 1);
}

uint32_t CStarRecord::GetStreamSize() const {
    return kStarRecordFixedBytes + 4 + static_cast<uint32_t>(m_rayFlags.size());
}

bool CStarRecord::WriteStream(CMemoryStream& stream) const {
    if (!stream.WriteDword(static_cast<int32_t>(m_rayFlags.size())) ||
        !stream.PutRaw(m_rayFlags.data(), static_cast<uint32_t>(m_rayFlags.size())))
        return false;
    return stream.WriteDword(m_pictureSizeCode) && stream.WriteDword(m_resolution) && stream.WriteByte(m_arrow) &&
           stream.WriteDword(m_arrowColor) && stream.WriteByte(static_cast<BYTE>(m_colorSymbols ? 0 : 1)) &&
           stream.WriteByte(m_orientation) && stream.WriteZeros(kStarRecordReservedBytes);
}

bool CStarRecord::ReadStream(CMemoryStream& stream) {
    int32_t rays = 0;
    if (!stream.ReadDword(rays))
        return false;
    // The count comes from the file: the flags and the fixed fields must all be there.
    if (rays < 0 || static_cast<uint32_t>(rays) > stream.GetRemaining() ||
        stream.GetRemaining() - static_cast<uint32_t>(rays) < kStarRecordFixedBytes - 4)
        return false;
    std::vector<BYTE> flags(static_cast<size_t>(rays));
    stream.GetRaw(flags.data(), static_cast<uint32_t>(rays));
    BYTE colorSymbols = 0;
    stream.ReadDword(m_pictureSizeCode);
    stream.ReadDword(m_resolution);
    stream.ReadByte(m_arrow);
    stream.ReadDword(m_arrowColor);
    stream.ReadByte(colorSymbols);
    stream.ReadByte(m_orientation);
    stream.Skip(kStarRecordReservedBytes);
    m_rayCount = rays;
    m_rayFlags.swap(flags);
    m_colorSymbols = colorSymbols == 0 ? 1 : 0;
    if (m_resolution == 0)
        m_resolution = kDefaultResolution;
    return true;
}

int CStarRecord::CountSelectedRays(int rays) const {
    const size_t stored = std::min(m_rayFlags.size(), static_cast<size_t>(std::max(rays, 0)));
    return static_cast<int>(
        std::count_if(m_rayFlags.begin(), m_rayFlags.begin() + stored, [](BYTE flag) { return flag != 0; }));
}
