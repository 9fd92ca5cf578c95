/*
 * Stores the wires of a design and measures them. One Fields template per class names the stored
 * fields in order, and size, write and read all run over it, so the three cannot disagree about
 * the layout. Lengths are computed from relative segments and the physical size of the design;
 * FormatLengthText prints the length held in m_length, which the caller has to set beforehand.
 */
#include "design/Wire.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "platform/CodePage.h"
#include "resources/ids/Stitchora_RU.h"

#include <cmath>

namespace {

constexpr uint32_t kWireReservedBytes = 16;
// Four doubles of 8 bytes: x and y of both corners.
constexpr uint32_t kSegmentBytes = 32;
// Colour, the name's NUL, thickness, segment count and the reserved bytes.
constexpr uint32_t kSmallestItemBytes = 4 + 1 + 4 + 4 + kWireReservedBytes;

} // namespace

template <class Self, class Pass> bool CWireItem::Fields(Self& self, Pass& pass) {
    const auto segment = [&pass](auto& s) {
        return pass.Double(s.first.x) && pass.Double(s.first.y) && pass.Double(s.second.x) && pass.Double(s.second.y);
    };
    // The order is the stored format. An item with an empty name and no segments takes 29 bytes,
    // the kSmallestItemBytes that CWire passes for its list.
    return pass.Dword(self.m_color) && pass.String(self.m_name) && pass.Dword(self.m_thickness) &&
           pass.Items(self.m_segments, kSegmentBytes, false, segment) && pass.Zeros(kWireReservedBytes);
}

uint32_t CWireItem::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CWireItem::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CWireItem::ReadStream(CMemoryStream& stream) {
    m_segments.clear();
    // The length is not in the stream, and an old value would not belong to the segments about to
    // be read.
    m_length = 0;
    return ReadFields(*this, stream);
}

double CWireItem::GetSegmentLength(double width, double height, const CDoubleRect& segment) {
    // Relative coordinates become inches by the design's size. On a design 10 by 5 inches, a
    // segment from (0, 0) to (0.3, 0.8) spans 3 and 4 inches, so it is 5 inches or 12.7 cm long,
    // and 0.127 is returned.
    const double dx = (segment.first.x - segment.second.x) * width;
    const double dy = (segment.first.y - segment.second.y) * height;
    double length = std::sqrt(dx * dx + dy * dy);
    InchesToUnits(length, UNIT_CENTIMETRE);
    return length / 100;
}

double CWireItem::GetLength(double width, double height) const {
    // The sum is returned and m_length stays as it is. A wire without segments gives 0.
    double length = 0;
    for (const CDoubleRect& segment : m_segments)
        length += GetSegmentLength(width, height, segment);
    return length;
}

CString CWireItem::FormatLengthText() const {
    // Converted once, at the first call. The thickness is rounded to whole millimetres and padded
    // to two places, so 3 and 1.234 print as " 3" and "1.23".
    static const CString format = platform::Utf8ToCp1251("%s, %2.f мм, %.2f м");
    return FormatString(format.c_str(), m_name.c_str(), double{m_thickness}, m_length);
}

template <class Self, class Pass> bool CWire::Fields(Self& self, Pass& pass) {
    return pass.Items(self.m_items, kSmallestItemBytes, false) && pass.Zeros(kWireReservedBytes);
}

uint32_t CWire::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CWire::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CWire::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

CString CWire::GetTitle() {
    return LoadResString(IDS_WIRE);
}
