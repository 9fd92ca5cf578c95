#pragma once
// The gaps of a 3D-ball sheet: between face rows 1-2 and 3-4, between rows 2-3, and between the columns, in units
// of the triangle's size. The last gaps used are kept per ring count of the triangle.

#include "platform/WinTypes.h"

class CMemoryStream;
class CPattern;

class C3dBallGaps {
public:

    // The stored gaps for the triangle's ring count, else the defaults.
    void Load(const CPattern& triangle);
    void SetDefaults(const CPattern& triangle);
    // True, and the gaps taken, when the stored value exists and reads completely.
    bool LoadStored(const CPattern& triangle);
    bool Save(const CPattern& triangle) const;
    static CString GetValueName(const CPattern& triangle);

    static constexpr uint32_t GetStreamSize() { return 24; }
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    double m_edgeRowGap = 0;
    double m_middleRowGap = 0;
    double m_columnGap = 0;
};
