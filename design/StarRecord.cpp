/*
 * Keeps one flag per ray beside a fixed group of output settings and stores them as a count, the
 * flags and then the 72 bytes that Fields walks. Reading checks the announced count against the
 * bytes left before it allocates or changes anything.
 */
#include "design/StarRecord.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

#include <algorithm>

namespace {
constexpr uint32_t kStarRecordReservedBytes = 57;
constexpr int32_t kDefaultResolution = 300;
} // namespace

CStarRecord::CStarRecord() {
    Reset();
}

void CStarRecord::Reset() {
    // The ray count itself survives a reset; only its flags return to 1. The clamp keeps a
    // negative count from turning into a huge size.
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

template <class Self, class Pass> bool CStarRecord::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_pictureSizeCode) && pass.Dword(self.m_resolution) && pass.Byte(self.m_arrow) &&
           pass.Dword(self.m_arrowColor) && pass.InvertedFlag(self.m_colorSymbols) && pass.Byte(self.m_orientation) &&
           pass.Zeros(kStarRecordReservedBytes);
}

uint32_t CStarRecord::GetStreamSize() const {
    // The ray count, the flags, the fields, and the 4 bytes more that the design stream has always counted.
    return 4 + static_cast<uint32_t>(m_rayFlags.size()) + FieldsSize(*this) + 4;
}

bool CStarRecord::WriteStream(CMemoryStream& stream) const {
    // The count written is the length of the flag list, not m_rayCount, so it always matches the
    // bytes that follow.
    return stream.WriteDword(static_cast<int32_t>(m_rayFlags.size())) &&
           stream.PutRaw(m_rayFlags.data(), static_cast<uint32_t>(m_rayFlags.size())) && WriteFields(*this, stream);
}

bool CStarRecord::ReadStream(CMemoryStream& stream) {
    int32_t rays = 0;
    if (!stream.ReadDword(rays))
        return false;
    // The count comes from the file: the flags and the fields must all be there.
    if (rays < 0 || static_cast<uint32_t>(rays) > stream.GetRemaining() ||
        stream.GetRemaining() - static_cast<uint32_t>(rays) < FieldsSize(*this))
        return false;
    // The size check above covers both reads. The subtraction there cannot wrap, because the count
    // was first compared with the remaining bytes.
    std::vector<BYTE> flags(static_cast<size_t>(rays));
    stream.GetRaw(flags.data(), static_cast<uint32_t>(rays));
    ReadFields(*this, stream);
    m_rayCount = rays;
    m_rayFlags.swap(flags);
    if (m_resolution == 0)
        m_resolution = kDefaultResolution;
    return true;
}

int CStarRecord::CountSelectedRays(int rays) const {
    // With 5 stored flags, asking for 8 rays counts among 5, and a negative number gives 0.
    const size_t stored = std::min(m_rayFlags.size(), static_cast<size_t>(std::max(rays, 0)));
    return static_cast<int>(
        std::count_if(m_rayFlags.begin(), m_rayFlags.begin() + stored, [](BYTE flag) { return flag != 0; }));
}
