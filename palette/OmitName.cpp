#include "palette/OmitName.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"

COmitName::COmitName() {
    if (!LoadFromRegistry())
        Clear();
}

CString COmitName::Apply(const CString& code) const {
    const size_t n = code.size();
    if (m_count <= 0 || static_cast<size_t>(m_count) >= n)
        return code;
    const size_t count = static_cast<size_t>(m_count);
    if (m_mode == 0 && m_side == 0)
        return code.substr(0, count);
    if (m_mode == 0 && m_side == 1)
        return code.substr(n - count);
    if (m_mode == 1 && m_side == 0)
        return code.substr(count);
    if (m_mode == 1 && m_side == 1)
        return code.substr(0, n - count);
    return code;
}

bool COmitName::Write(CMemoryStream& stream) const {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    return stream.WriteByte(static_cast<BYTE>(m_mode)) && stream.WriteByte(static_cast<BYTE>(m_count)) &&
           stream.WriteByte(static_cast<BYTE>(m_side)) && stream.WriteByte(BYTE{0});
}

bool COmitName::Read(CMemoryStream& stream) {
    BYTE mode = 0, count = 0, side = 0;
    if (!stream.ReadByte(mode))
        return false;
    m_mode = mode <= 1 ? mode : 0;
    if (!stream.ReadByte(count))
        return false;
    m_count = count;
    if (!stream.ReadByte(side))
        return false;
    m_side = side <= 1 ? side : 0;
    return stream.Skip(1);
}

bool COmitName::LoadFromRegistry() {
    COmitName read(0, 0, 0);
    if (!LoadRecordBlob(
            kValueName, EBlobForm::Plain, [&](CMemoryStream& s) { return read.Read(s); }, [] {}))
        return false;
    *this = read;
    return true;
}

bool COmitName::SaveToRegistry() const {
    return SaveRecordBlob(kValueName, EBlobForm::Plain, GetStreamSize(), [this](CMemoryStream& s) { return Write(s); });
}
