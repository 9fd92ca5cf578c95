/*
 * Keeps six texts as one stream record whose size, writing and reading all run through the single
 * field list in Fields, so the three agree on order and length.
 */
#include "design/PatternAttr.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

namespace {
constexpr uint32_t kAttrReservedBytes = 64;
}

void CPatternAttr::Clear() {
    for (CString* text : {&m_author, &m_company, &m_copyright, &m_email, &m_webSite, &m_comments})
        text->clear();
}

template <class Self, class Pass> bool CPatternAttr::Fields(Self& self, Pass& pass) {
    return pass.String(self.m_author) && pass.String(self.m_company) && pass.String(self.m_copyright) &&
           pass.String(self.m_email) && pass.String(self.m_webSite) && pass.String(self.m_comments) &&
           pass.Zeros(kAttrReservedBytes);
}

uint32_t CPatternAttr::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPatternAttr::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CPatternAttr::Read(CMemoryStream& stream) {
    if (ReadFields(*this, stream))
        return true;
    // Fields ahead of the failing one may already be filled, so a half-read record is dropped
    // whole.
    Clear();
    return false;
}
