/*
 * Works out the gaps between the faces of a 3D-ball sheet and keeps the last ones used as a
 * settings blob. Load tries the stored blob first and falls back to computed defaults. The blob's
 * name contains the ring count, so triangles of different ring counts have separate values while
 * those of equal count share one.
 */
#include "design/3dBallGaps.h"

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"
#include "foundation/Texts.h"

namespace {

// The size factor of a triangle of R rings, single-precision as the defaults were always computed.
double SizeFactor(int rings) {
    // The bounds are inclusive and tested in rising order: 8 rings give 0.67, 9 give 0.9 and 17
    // give 1.43.
    if (rings <= 4)
        return 0.53f;
    if (rings <= 8)
        return 0.67f;
    if (rings <= 10)
        return 0.9f;
    if (rings <= 16)
        return 1.25;
    return 1.43f;
}

} // namespace

void C3dBallGaps::SetDefaults(const CPattern& triangle) {
    const int ringCount = triangle.m_ringCount;
    const double factor = SizeFactor(ringCount);
    // The middle gap of small balls has always used the exact 0.53.
    const double middleFactor = ringCount <= 4 ? 0.53 : factor;
    // Both row gaps shrink as the ring count grows, and the count must not be 0 because it divides
    // them. For 10 rings the factor is 0.9, so the edge gap is about 0.005 / 10 * 0.9 = 0.00045
    // and the middle gap about 0.0423.
    m_edgeRowGap = static_cast<double>(0.005f) / ringCount * factor;
    m_middleRowGap = static_cast<double>(0.47f) / ringCount * middleFactor;
    m_columnGap = 0.015f;
}

CString C3dBallGaps::GetValueName(const CPattern& triangle) {
    return FormatString("LatestValuesCompensation3dBall %d", triangle.m_ringCount);
}

bool C3dBallGaps::LoadStored(const CPattern& triangle) {
    // Reading goes into a temporary, so a blob that breaks off halfway leaves this object's gaps
    // as they were.
    C3dBallGaps stored;
    auto read = [&stored](CMemoryStream& stream) { return stored.ReadStream(stream); };
    if (!LoadRecordBlob(GetValueName(triangle), EBlobForm::Offset, read, [] {}))
        return false;
    *this = stored;
    return true;
}

void C3dBallGaps::Load(const CPattern& triangle) {
    if (!LoadStored(triangle))
        SetDefaults(triangle);
}

bool C3dBallGaps::Save(const CPattern& triangle) const {
    return SaveRecordBlob(GetValueName(triangle), EBlobForm::Offset, GetStreamSize(),
                          [this](CMemoryStream& stream) { return WriteStream(stream); });
}

template <class Self, class Pass> bool C3dBallGaps::Fields(Self& self, Pass& pass) {
    return pass.Double(self.m_edgeRowGap) && pass.Double(self.m_middleRowGap) && pass.Double(self.m_columnGap);
}

bool C3dBallGaps::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool C3dBallGaps::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}
