#include "design/SymPaintData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"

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

bool CSymPaintData::WriteStream(CMemoryStream& s) const {
    return s.WriteByte(m_mirror) && s.WriteByte(m_repeat) && s.WriteByte(m_showAxes) && s.WriteDword(m_axisColorType) &&
           s.WriteDword(m_axisColor) && s.WriteDword(m_axisWidth) && s.WriteByte(m_rayTopBottom) &&
           s.WriteByte(m_bothSides) && s.WriteByte(m_otherSideMirrored) && s.WriteZeros(kSymPaintReservedBytes);
}

bool CSymPaintData::ReadStream(CMemoryStream& s) {
    return s.ReadByte(m_mirror) && s.ReadByte(m_repeat) && s.ReadByte(m_showAxes) && s.ReadDword(m_axisColorType) &&
           s.ReadDword(m_axisColor) && s.ReadDword(m_axisWidth) && s.ReadByte(m_rayTopBottom) &&
           s.ReadByte(m_bothSides) && s.ReadByte(m_otherSideMirrored) && s.Skip(kSymPaintReservedBytes);
}

bool CSymPaintData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Plain, [this](CMemoryStream& s) { return ReadStream(s); }, [] {});
}

bool CSymPaintData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Plain, GetStreamSize(),
                          [this](CMemoryStream& s) { return WriteStream(s); });
}
