#include "design/EffectRecord.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"

void CEffectRecord::Reset() {
    m_first = 180;
    m_second = 50;
    m_third = 50;
}

bool CEffectRecord::IsDefault() const {
    return m_first == 180 && m_second == 50 && m_third == 50;
}

bool CEffectRecord::WriteStream(CMemoryStream& stream) const {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    return stream.WriteDword(m_first) && stream.WriteDword(m_second) && stream.WriteDword(m_third);
}

bool CEffectRecord::ReadStream(CMemoryStream& stream) {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    return stream.ReadDword(m_first) && stream.ReadDword(m_second) && stream.ReadDword(m_third);
}

bool CEffectRecord::ReadFile(int fd) {
    for (int32_t* value : {&m_first, &m_second, &m_third}) {
        BYTE bytes[4];
        if (!ReadFileExact(fd, bytes, sizeof bytes))
            return false;
        CMemoryStream stream(bytes, sizeof bytes);
        stream.ReadDword(*value);
    }
    return true;
}
