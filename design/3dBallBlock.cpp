/*
 * Sets the defaults of a ball's triangle settings, counts the selected triangles and moves the
 * record to and from a stream. Size, writing and reading all run the one field list in Fields, so
 * they share its order. A tag opens the record, then come the triangles in array order, the common
 * settings and a reserved tail.
 */
#include "design/3dBallBlock.h"

#include "foundation/LogFont.h"
#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

#include <algorithm>
#include <string>

namespace {
constexpr char kTag[] = "30AABCD6-BCB3-491a-B293-51400D05527A";
constexpr uint32_t kEntryReservedBytes = 16;
constexpr uint32_t kBallBlockReservedBytes = 27;
} // namespace

void C3dBallBlock::Reset() {
    for (int f = 0; f < kFaces; ++f) {
        // Ids count from 1 while the array counts from 0: index 0 gets "1" and index 19 gets "20".
        m_triangles[f].id = std::to_string(f + 1);
        m_triangles[f].selected = 1;
    }
    m_idAsText = 1;
    m_idColor = 16581;
    m_idFont = CLogFont("Arial", 14);
    m_idHeight = 300;
    m_pictureSizeCode = 1;
    m_resolution = 300;
    m_colorSymbols = 1;
}

int C3dBallBlock::CountSelected() const {
    return static_cast<int>(
        std::count_if(m_triangles.begin(), m_triangles.end(), [](const Triangle& t) { return t.selected != 0; }));
}

template <class Self, class Pass> bool C3dBallBlock::Fields(Self& self, Pass& pass) {
    if (!pass.Tag(kTag))
        return false;
    for (auto& t : self.m_triangles) {
        // The first pass call that fails ends the walk, so no later field is visited.
        if (!(pass.String(t.id) && pass.Byte(t.selected) && pass.Zeros(kEntryReservedBytes)))
            return false;
    }
    return pass.Byte(self.m_idAsText) && pass.Dword(self.m_idColor) && pass.LogFont(self.m_idFont) &&
           pass.Dword(self.m_idHeight) && pass.Dword(self.m_pictureSizeCode) && pass.Dword(self.m_resolution) &&
           pass.InvertedFlag(self.m_colorSymbols) && pass.Zeros(kBallBlockReservedBytes);
}

uint32_t C3dBallBlock::GetStreamSize() const {
    return FieldsSize(*this);
}

bool C3dBallBlock::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool C3dBallBlock::ReadStream(CMemoryStream& stream) {
    if (!ReadFields(*this, stream))
        return false;
    // A stored 0 is replaced only after the whole record has been read; the result is then 256,
    // not the 300 that Reset sets.
    if (m_resolution == 0)
        m_resolution = 256;
    return true;
}
