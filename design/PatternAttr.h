#pragma once
// Six descriptive texts about a design's author and origin.

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

class CPatternAttr {
public:
    CPatternAttr() = default;
    virtual ~CPatternAttr() = default;
    CPatternAttr(const CPatternAttr&) = default;
    CPatternAttr& operator=(const CPatternAttr&) = default;

    void Clear();

    uint32_t GetStreamSize() const;
    bool Write(CMemoryStream& stream) const;
    // A failed read leaves all six texts empty.
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    CString m_author;
    CString m_company;
    CString m_copyright;
    CString m_email;
    CString m_webSite;
    CString m_comments;
};
