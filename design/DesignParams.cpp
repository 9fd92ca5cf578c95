/*
 * Writes and reads the design geometry through the single list in Fields, so that both directions
 * share one layout.
 */
#include "design/DesignParams.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

namespace {

constexpr uint32_t kParamsReservedBytes = 24;

} // namespace

// The sizes add up to 40 bytes of doubles, 12 of dwords, 2 of flags and 24 of reserve, the 78 that
// GetStreamSize returns; changing a field means keeping that sum in step.
template <class Self, class Pass> bool CDesignParams::Fields(Self& self, Pass& pass) {
    return pass.Double(self.m_areaWidth) && pass.Double(self.m_areaHeight) && pass.Double(self.m_beadWidth) &&
           pass.Double(self.m_beadHeight) && pass.Double(self.m_spacing) && pass.Dword(self.m_ringCount) &&
           pass.Byte(self.m_withoutOriginal) && pass.Byte(self.m_clearFirst) && pass.Dword(self.m_kind) &&
           pass.Dword(self.m_hiddenRowCount) && pass.Zeros(kParamsReservedBytes);
}

bool CDesignParams::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CDesignParams::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}
