/*
 * Gives star marks their factory values, carries them through a fixed 203-byte record and turns a
 * bead rectangle into its mark's rectangle. Fields holds the stored order once for both
 * directions, so reading and writing stay in step. The default for new designs takes the same
 * route through WriteStream and ReadStream, wrapped in a record blob.
 */
#include "design/StarMarkData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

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

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// One direction of the mark rectangle: [low, high] of the bead becomes the mark's span within [boundLow,
// boundHigh] less the margin.
void PlaceSpan(int& low, int& high, int boundLow, int boundHigh, int64_t percent, int64_t margin) {
    // The percent is a stored 32-bit value, so the product needs 64 bits before the division by
    // 100. A bead from 0 to 10 at 200 percent has centre 5 and half 10, which gives -5 to 15.
    const int64_t centre = (int64_t{low} + high) / 2;
    const int64_t half = (int64_t{high} - low) / 2 * percent / 100;
    int64_t first = centre - half;
    int64_t last = centre + half;
    // The span is shifted, not cut, and keeps its length: with bound 0 and margin 1, -5 to 15
    // becomes 1 to 21. `last` has to change first because the shift is taken from the old `first`.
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
    // Has to follow the loop, which gives each style 0xFF0000; front and fold line keep that
    // colour.
    m_back.m_color = 0x55AA00;
    m_both.m_color = 0x0000FF;
    m_arcColor = kArcColor;
    m_arrowThickness = kArrowThickness;
    m_arcThickness = kArcThickness;
}

template <class Self, class Pass> bool CStarMarkData::Fields(Self& self, Pass& pass) {
    const auto size = [&pass](auto& s) {
        return pass.Dword(s.m_framePercent) && pass.Dword(s.m_signPercent) && pass.Zeros(kSizeReservedBytes);
    };
    const auto style = [&pass](auto& s) {
        return pass.Dword(s.m_color) && pass.ByteOf(s.m_shape) && pass.Byte(s.m_thickness) &&
               pass.Zeros(kStyleReservedBytes);
    };
    // This order is the stored format and is not the order of the members. The items must add up
    // to GetStreamSize: 3 + 4 * 20 + 4 * 14 + 6 + 58 = 203.
    return pass.Byte(self.m_showLetters) && pass.Byte(self.m_showNumbers) && pass.Byte(self.m_showFoldLines) &&
           size(self.m_starLetters) && size(self.m_squareLetters) && size(self.m_starNumbers) &&
           size(self.m_squareNumbers) && style(self.m_front) && style(self.m_back) && style(self.m_both) &&
           style(self.m_foldLine) && pass.Dword(self.m_arcColor) && pass.Byte(self.m_arrowThickness) &&
           pass.Byte(self.m_arcThickness) && pass.Zeros(kStarMarkReservedBytes);
}

// Nothing is written or read unless the whole record fits.
bool CStarMarkData::WriteStream(CMemoryStream& stream) const {
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool CStarMarkData::ReadStream(CMemoryStream& stream) {
    if (stream.GetRemaining() < GetStreamSize() || !ReadFields(*this, stream))
        return false;
    // A zero in either thickness makes the whole arc group fall back, its colour included.
    if (m_arrowThickness == 0 || m_arcThickness == 0) {
        m_arcColor = kArcColor;
        m_arrowThickness = kArrowThickness;
        m_arcThickness = kArcThickness;
    }
    return true;
}

bool CStarMarkData::SaveAsDefault() const {
    return SaveRecordBlob(kDefaultValue, EBlobForm::Plain, GetStreamSize(),
                          [this](CMemoryStream& stream) { return WriteStream(stream); });
}

bool CStarMarkData::LoadDefault() {
    // Reading into a copy leaves this object alone on failure, and starting from the current
    // values keeps the control ids, which are not stored.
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
