#pragma once
// The 3D-ball output record: the word-chart settings of the separate triangles of a ball of 20 faces.

#include "platform/WinTypes.h"

#include <array>
#include <cstdint>

class CMemoryStream;

class C3dBallBlock {
public:
    static constexpr int kFaces = 20;

    struct Triangle {
        CString id;
        BYTE selected = 1;
    };

    C3dBallBlock() { Reset(); }
    void Reset();
    int CountSelected() const;

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // False when a field is short or the tag differs.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    std::array<Triangle, kFaces> m_triangles;
    BYTE m_idAsText = 1;
    COLORREF m_idColor = 16581;
    LOGFONT m_idFont{};
    int32_t m_idHeight = 300; // percent of the bead height
    int32_t m_pictureSizeCode = 1;
    int32_t m_resolution = 300;
    BYTE m_colorSymbols = 1;
};
