/*
 * Tests picture colours against a filter colour and keeps the filter's settings in a named record.
 * Fields lists the stored fields once, and both Write and Read run through it, so the two cannot
 * drift apart.
 */
#include "controls/ColorFilterData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

#include <cstdlib>

namespace {
const CString kValueName = "ColorFilterData 29 February 2024";
constexpr uint32_t kReserved = 16;
} // namespace

CColorFilterData::CColorFilterData() {
    Load();
}

CColorFilterData::~CColorFilterData() {
    // Copies save too when they are destroyed, so the last one to go decides what stays stored.
    Save();
}

void CColorFilterData::SetDefaults() {
    m_color = 0xFFFFFF;
    m_tolerance = 3;
    m_on = false;
}

bool CColorFilterData::Accepts(COLORREF c) const {
    if (!m_on)
        return true;
    const auto near = [this](int a, int b) { return std::abs(a - b) <= m_tolerance; };
    // With white and tolerance 3, a grey of 252 is refused and one of 251 is accepted.
    return !(near(GetRValue(c), GetRValue(m_color)) && near(GetGValue(c), GetGValue(m_color)) &&
             near(GetBValue(c), GetBValue(m_color)));
}

template <class Self, class Pass> bool CColorFilterData::Fields(Self& self, Pass& pass) {
    // The order is the stored format: 4 + 4 + 1 + 16 bytes make the 25 of GetStreamSize.
    return pass.Dword(self.m_color) && pass.Dword(self.m_tolerance) && pass.Byte(self.m_on) && pass.Zeros(kReserved);
}

bool CColorFilterData::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CColorFilterData::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CColorFilterData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Plain, [this](CMemoryStream& stream) { return Read(stream); },
        [this] { SetDefaults(); });
}

bool CColorFilterData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Plain, GetStreamSize(),
                          [this](CMemoryStream& stream) { return Write(stream); });
}
