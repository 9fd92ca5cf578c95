#include "design/PatternAttr.h"

#include "foundation/MemoryStream.h"

namespace {
constexpr uint32_t kAttrReservedBytes = 64;
}

void CPatternAttr::Clear() {
    for (CString* text : {&m_author, &m_company, &m_copyright, &m_email, &m_webSite, &m_comments})
        text->clear();
}

uint32_t CPatternAttr::GetStreamSize() const {
    uint32_t size = kAttrReservedBytes;
    for (const CString* text : {&m_author, &m_company, &m_copyright, &m_email, &m_webSite, &m_comments})
        size += CMemoryStream::SizeOfString(*text);
    return size;
}

bool CPatternAttr::Write(CMemoryStream& stream) const {
    for (const CString* text : {&m_author, &m_company, &m_copyright, &m_email, &m_webSite, &m_comments}) {
        if (!stream.WriteString(*text))
            return false;
    }
    return stream.WriteZeros(kAttrReservedBytes);
}

bool CPatternAttr::Read(CMemoryStream& stream) {
    for (CString* text : {&m_author, &m_company, &m_copyright, &m_email, &m_webSite, &m_comments}) {
        if (!stream.ReadString(*text)) {
            Clear();
            return false;
        }
    }
    if (!stream.Skip(kAttrReservedBytes)) {
        Clear();
        return false;
    }
    return true;
}
