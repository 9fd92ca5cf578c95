#include "design/DesignParams.h"

#include "foundation/MemoryStream.h"

namespace {

constexpr uint32_t kParamsReservedBytes = 24;

} // namespace

bool CDesignParams::WriteStream(CMemoryStream& s) const {
    return s.WriteDouble(m_areaWidth) && s.WriteDouble(m_areaHeight) && s.WriteDouble(m_beadWidth) &&
           s.WriteDouble(m_beadHeight) && s.WriteDouble(m_spacing) && s.WriteDword(m_ringCount) &&
           s.WriteByte(m_withoutOriginal) && s.WriteByte(m_clearFirst) && s.WriteDword(m_kind) &&
           s.WriteDword(m_hiddenRowCount) && s.WriteZeros(kParamsReservedBytes);
}

bool CDesignParams::ReadStream(CMemoryStream& s) {
    return s.ReadDouble(m_areaWidth) && s.ReadDouble(m_areaHeight) && s.ReadDouble(m_beadWidth) &&
           s.ReadDouble(m_beadHeight) && s.ReadDouble(m_spacing) && s.ReadDword(m_ringCount) &&
           s.ReadByte(m_withoutOriginal) && s.ReadByte(m_clearFirst) && s.ReadDword(m_kind) &&
           s.ReadDword(m_hiddenRowCount) && s.Skip(kParamsReservedBytes);
}
