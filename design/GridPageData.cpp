/*
 * Passes grid settings and the stored default record through one field list each, used for both
 * reading and writing. A single grid record is checked for its full size before it moves.
 * CGridPageDefaults nests two such records and a centre cross, and Load fetches them from a named
 * stored value into a temporary.
 */
#include "design/GridPageData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

namespace {
constexpr uint32_t kGridPageReservedBytes = 10;
constexpr uint32_t kDefaultsReservedBytes = 64;
constexpr char kWithoutOriginalValue[] = "GridPageAllDataWithoutOriginal_29_May_2015";
constexpr char kWithOriginalValue[] = "GridPageAllDataWithOriginal_29_May_2015";
} // namespace

// Members not set here keep their in-class defaults. A step of -1 gives a hidden grid with step 1.
CGridPageData::CGridPageData(int step) {
    m_flag3 = 1;
    m_shown = step > 0 ? 1 : 0;
    m_step = step > 0 ? step : 1;
    m_color = 0xFFFFFFFF;
    m_enable1 = 1;
    m_value1 = 2;
    m_flag4 = 1;
    m_value4 = 2;
}

// The order is the stored layout. A new field must take its bytes from the reserved zeros, or the
// 47 of GetStreamSize no longer holds.
template <class Self, class Pass> bool CGridPageData::Fields(Self& self, Pass& pass) {
    return pass.Byte(self.m_shown) && pass.Dword(self.m_step) && pass.Dword(self.m_color) &&
           pass.Dword(self.m_enable1) && pass.Dword(self.m_enable2) && pass.Byte(self.m_flag2) &&
           pass.Dword(self.m_color2) && pass.Dword(self.m_value1) && pass.Dword(self.m_value2) &&
           pass.Byte(self.m_flag3) && pass.Dword(self.m_value3) && pass.Flag(self.m_flag4) &&
           pass.Byte(self.m_value4) && pass.Zeros(kGridPageReservedBytes);
}

// Nothing is written or read unless the whole record fits.
bool CGridPageData::Write(CMemoryStream& stream) const {
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool CGridPageData::Read(CMemoryStream& stream) {
    return stream.GetRemaining() >= GetStreamSize() && ReadFields(*this, stream);
}

template <class Self, class Pass> bool CGridPageDefaults::Fields(Self& self, Pass& pass) {
    auto& cross = self.m_centerCross;
    return pass.Record(self.m_main) && pass.Record(self.m_additional) && pass.Byte(cross.shown) &&
           pass.Byte(cross.width) && pass.Byte(cross.flag) && pass.Dword(cross.color) &&
           pass.Zeros(kDefaultsReservedBytes);
}

bool CGridPageDefaults::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CGridPageDefaults::Load(bool withoutOriginal) {
    // Reading into a temporary keeps the present grids and cross when the load fails; only
    // m_loaded changes then.
    CGridPageDefaults read;
    m_loaded = LoadRecordBlob(
        withoutOriginal ? kWithoutOriginalValue : kWithOriginalValue, EBlobForm::Plain,
        [&read](CMemoryStream& stream) { return read.Read(stream); }, [] {});
    if (m_loaded) {
        // Set before the copy, which would otherwise put the temporary's false back into m_loaded.
        read.m_loaded = true;
        *this = read;
    }
    return m_loaded;
}
