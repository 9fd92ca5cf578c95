/*
 * Holds the symmetric painting options, sets their defaults and moves them between memory and the
 * settings. Load and Save wrap ReadStream and WriteStream in a plain record blob, and both
 * directions follow the single field list in Fields.
 */
#include "design/SymPaintData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

namespace {

constexpr uint32_t kSymPaintReservedBytes = 12;

} // namespace

void CSymPaintData::SetDefaults() {
    m_mirror = 1;
    m_repeat = 1;
    m_rayTopBottom = 1;
    m_bothSides = 1;
    m_otherSideMirrored = 0;
    m_showAxes = 1;
    m_axisColorType = 0;
    m_axisColor = 192;
    m_axisWidth = 1;
}

template <class Self, class Pass> bool CSymPaintData::Fields(Self& self, Pass& pass) {
    // The stored order differs from the member order. Its items must add up to GetStreamSize: 3 +
    // 3 * 4 + 3 + 12 = 30.
    return pass.Byte(self.m_mirror) && pass.Byte(self.m_repeat) && pass.Byte(self.m_showAxes) &&
           pass.Dword(self.m_axisColorType) && pass.Dword(self.m_axisColor) && pass.Dword(self.m_axisWidth) &&
           pass.Byte(self.m_rayTopBottom) && pass.Byte(self.m_bothSides) && pass.Byte(self.m_otherSideMirrored) &&
           pass.Zeros(kSymPaintReservedBytes);
}

bool CSymPaintData::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CSymPaintData::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CSymPaintData::Load() {
    // Reads straight into this object, so a read that stops halfway leaves mixed values until
    // SetDefaults is called.
    return LoadRecordBlob(
        kValueName, EBlobForm::Plain, [this](CMemoryStream& s) { return ReadStream(s); }, [] {});
}

bool CSymPaintData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Plain, GetStreamSize(),
                          [this](CMemoryStream& s) { return WriteStream(s); });
}
