/*
 * Applies the rule that shortens a code, and carries the rule to and from a byte stream and the
 * registry. Fields is the single list of what is stored, used for reading and writing alike, so
 * both keep the same order.
 */
#include "palette/OmitName.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

COmitName::COmitName() {
    if (!LoadFromRegistry())
        Clear();
}

CString COmitName::Apply(const CString& code) const {
    const size_t n = code.size();
    // A count that reaches the code's length leaves it whole: dropping 3 characters of a
    // three-character code returns all of them. Past this test 0 < count < n, so n - count cannot
    // wrap.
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

template <class Self, class Pass> bool COmitName::Fields(Self& self, Pass& pass) {
    return pass.ByteOf(self.m_mode) && pass.ByteOf(self.m_count) && pass.ByteOf(self.m_side) && pass.Zeros(1);
}

bool COmitName::Write(CMemoryStream& stream) const {
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool COmitName::Read(CMemoryStream& stream) {
    const bool read = ReadFields(*this, stream);
    // Only 0 and 1 are modes and sides; a short read keeps what it took, corrected too.
    if (m_mode > 1)
        m_mode = 0;
    if (m_side > 1)
        m_side = 0;
    return read;
}

bool COmitName::LoadFromRegistry() {
    // Reading into a separate rule leaves this one untouched when loading fails. It needs the
    // three-value constructor, because the default one calls this function and would recurse
    // without end.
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
