/*
 * Resets, saves and loads three 32-bit values. Both stream calls first compare the remaining bytes
 * with the record's 12, so a short stream is refused before any field is passed.
 */
#include "design/EffectRecord.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

void CEffectRecord::Reset() {
    m_first = 180;
    m_second = 50;
    m_third = 50;
}

template <class Self, class Pass> bool CEffectRecord::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_first) && pass.Dword(self.m_second) && pass.Dword(self.m_third);
}

bool CEffectRecord::WriteStream(CMemoryStream& stream) const {
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool CEffectRecord::ReadStream(CMemoryStream& stream) {
    return stream.GetRemaining() >= GetStreamSize() && ReadFields(*this, stream);
}
