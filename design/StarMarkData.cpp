#include "design/StarMarkData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char kDefaultValue[] = "StarLegendDataRegValForDefault_23June2022";
constexpr uint32_t kSizeReservedBytes = 12;
constexpr uint32_t kStyleReservedBytes = 8;
constexpr uint32_t kStarMarkReservedBytes = 58;
constexpr COLORREF kArcColor = 0x0000C0;
constexpr BYTE kArrowThickness = 4;
constexpr BYTE kArcThickness = 6;

bool WriteSize(CMemoryStream& stream, const CStarMarkSize& size) {
    return stream.WriteDword(size.m_framePercent) && stream.WriteDword(size.m_signPercent) &&
           stream.WriteZeros(kSizeReservedBytes);
}

bool ReadSize(CMemoryStream& stream, CStarMarkSize& size) {
    return stream.ReadDword(size.m_framePercent) && stream.ReadDword(size.m_signPercent) &&
           stream.Skip(kSizeReservedBytes);
}

bool WriteStyle(CMemoryStream& stream, const CStarMarkStyle& style) {
    return stream.WriteDword(style.m_color) && stream.WriteByte(static_cast<BYTE>(style.m_shape)) &&
           stream.WriteByte(style.m_thickness) && stream.WriteZeros(kStyleReservedBytes);
}

bool ReadStyle(CMemoryStream& stream, CStarMarkStyle& style) {
    BYTE shape = 0;
    if (!stream.ReadDword(style.m_color) || !stream.ReadByte(shape) || !stream.ReadByte(style.m_thickness) ||
        !stream.Skip(kStyleReservedBytes))
        return false;
    style.m_shape = shape;
    return true;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// One direction of the mark rectangle: [low, high] of the bead becomes the mark's span within [boundLow,
// boundHigh] less the margin.
void PlaceSpan(int& low, int& high, int boundLow, int boundHigh, int64_t percent, int64_t margin) {
    const int64_t centre = (int64_t{low} + high) / 2;
    const int64_t half = (int64_t{high} - low) / 2 * percent / 100;
    int64_t first = centre - half;
    int64_t last = centre + half;
    if (first - margin < boundLow) {
        last += boundLow + margin - first;
        first = boundLow + margin;
    }
    if (last + margin > boundHigh) {
        first -= last + margin - boundHigh;
        last = boundHigh - margin;
    }
    low = ClampToInt(first);
    high = ClampToInt(last);
}

} // namespace

void CStarMarkData::Reset() {
    m_showLetters = 1;
    m_showNumbers = 1;
    m_showFoldLines = 1;
    for (CStarMarkSize* size : {&m_starLetters, &m_starNumbers, &m_squareLetters, &m_squareNumbers})
        size->Reset();
    for (CStarMarkStyle* style : {&m_front, &m_back, &m_both, &m_foldLine})
        style->Reset();
    m_back.m_color = 0x55AA00;
    m_both.m_color = 0x0000FF;
    m_arcColor = kArcColor;
    m_arrowThickness = kArrowThickness;
    m_arcThickness = kArcThickness;
}

bool CStarMarkData::WriteStream(CMemoryStream& stream) const {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    stream.WriteByte(m_showLetters);
    stream.WriteByte(m_showNumbers);
    stream.WriteByte(m_showFoldLines);
    for (const CStarMarkSize* size : {&m_starLetters, &m_squareLetters, &m_starNumbers, &m_squareNumbers})
        WriteSize(stream, *size);
    for (const CStarMarkStyle* style : {&m_front, &m_back, &m_both, &m_foldLine})
        WriteStyle(stream, *style);
    stream.WriteDword(m_arcColor);
    stream.WriteByte(m_arrowThickness);
    stream.WriteByte(m_arcThickness);
    return stream.WriteZeros(kStarMarkReservedBytes);
}

bool CStarMarkData::ReadStream(CMemoryStream& stream) {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    stream.ReadByte(m_showLetters);
    stream.ReadByte(m_showNumbers);
    stream.ReadByte(m_showFoldLines);
    for (CStarMarkSize* size : {&m_starLetters, &m_squareLetters, &m_starNumbers, &m_squareNumbers})
        ReadSize(stream, *size);
    for (CStarMarkStyle* style : {&m_front, &m_back, &m_both, &m_foldLine})
        ReadStyle(stream, *style);
    stream.ReadDword(m_arcColor);
    stream.ReadByte(m_arrowThickness);
    stream.ReadByte(m_arcThickness);
    if (m_arrowThickness == 0 || m_arcThickness == 0) {
        m_arcColor = kArcColor;
        m_arrowThickness = kArrowThickness;
        m_arcThickness = kArcThickness;
    }
    return stream.Skip(kStarMarkReservedBytes);
}

bool CStarMarkData::SaveAsDefault() const {
    return SaveRecordBlob(kDefaultValue, EBlobForm::Plain, GetStreamSize(),
                          [this](CMemoryStream& stream) { return WriteStream(stream); });
}

bool CStarMarkData::LoadDefault() {
    CStarMarkData read(*this);
    if (!LoadRecordBlob(
            kDefaultValue, EBlobForm::Plain, [&read](CMemoryStream& stream) { return read.ReadStream(stream); }, [] {}))
        return false;
    *this = read;
    return true;
}

void CStarMarkData::GetMarkRect(const CStarMarkSize& size, CRect& rect, const CRect& bound,
                                const CStarMarkStyle* style) {
    const int64_t margin = style != nullptr && style->m_shape != CStarMarkStyle::kNone ? style->m_thickness : 0;
    PlaceSpan(rect.left, rect.right, bound.left, bound.right, size.m_framePercent, margin);
    PlaceSpan(rect.top, rect.bottom, bound.top, bound.bottom, size.m_framePercent, margin);
}
