#pragma once
// The options of symmetric painting on round designs and stars that outlive one dialog: which images are added
// while painting and how the symmetry axes are drawn. Kept as plain bytes in the settings.

#include "platform/WinTypes.h"

class CMemoryStream;

class CSymPaintData {
public:
    static constexpr char kValueName[] = "SymmetricPaintData_3_Feb_22";

    CSymPaintData() { SetDefaults(); }
    void SetDefaults();

    static constexpr uint32_t GetStreamSize() { return 30; }
    bool WriteStream(CMemoryStream& stream) const;
    // False at the first missing item (what was read stays).
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // False when the value is missing or too short; the caller then takes the defaults.
    bool Load();
    bool Save() const;

    BYTE m_mirror;
    BYTE m_repeat;
    BYTE m_rayTopBottom;
    BYTE m_bothSides;
    BYTE m_otherSideMirrored;
    BYTE m_showAxes;
    int32_t m_axisColorType; // 0 inverse colour, 1 the given colour
    COLORREF m_axisColor;
    int32_t m_axisWidth; // pixels, 1..3
};
