#include "design/Wire.h"

#include "foundation/MemoryStream.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "platform/CodePage.h"
#include "resources/ids/Stitchora_RU.h"

#include <cmath>

namespace {

constexpr uint32_t kWireReservedBytes = 16;
constexpr uint32_t kSegmentBytes = 32;
// Colour, the name's NUL, thickness, segment count and the reserved bytes.
constexpr uint32_t kSmallestItemBytes = 4 + 1 + 4 + 4 + kWireReservedBytes;

// A count read from the stream that cannot be negative and whose records, each at least `smallest` bytes, must
// fit in what is left.
bool ReadCount(CMemoryStream& stream, uint32_t smallest, uint32_t& count) {
    int32_t value = 0;
    if (!stream.ReadDword(value) || value < 0)
        return false;
    count = static_cast<uint32_t>(value);
    return count <= stream.GetRemaining() / smallest;
}

} // namespace

uint32_t CWireItem::GetStreamSize() const {
    return 4 + CMemoryStream::SizeOfString(m_name) + 4 + 4 + kSegmentBytes * static_cast<uint32_t>(m_segments.size()) +
           kWireReservedBytes;
}

bool CWireItem::WriteStream(CMemoryStream& stream) const {
    if (!stream.WriteDword(m_color) || !stream.WriteString(m_name) || !stream.WriteDword(m_thickness) ||
        !stream.WriteDword(static_cast<uint32_t>(m_segments.size())))
        return false;
    for (const CDoubleRect& segment : m_segments) {
        if (!stream.WriteDouble(segment.first.x) || !stream.WriteDouble(segment.first.y) ||
            !stream.WriteDouble(segment.second.x) || !stream.WriteDouble(segment.second.y))
            return false;
    }
    return stream.WriteZeros(kWireReservedBytes);
}

bool CWireItem::ReadStream(CMemoryStream& stream) {
    m_segments.clear();
    uint32_t count = 0;
    if (!stream.ReadDword(m_color) || !stream.ReadString(m_name) || !stream.ReadDword(m_thickness) ||
        !ReadCount(stream, kSegmentBytes, count))
        return false;
    m_segments.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        CDoubleRect segment;
        stream.ReadDouble(segment.first.x);
        stream.ReadDouble(segment.first.y);
        stream.ReadDouble(segment.second.x);
        stream.ReadDouble(segment.second.y);
        m_segments.push_back(segment);
    }
    m_length = 0;
    return stream.Skip(kWireReservedBytes);
}

double CWireItem::GetSegmentLength(double width, double height, const CDoubleRect& segment) {
    const double dx = (segment.first.x - segment.second.x) * width;
    const double dy = (segment.first.y - segment.second.y) * height;
    double length = std::sqrt(dx * dx + dy * dy);
    InchesToUnits(length, UNIT_CENTIMETRE);
    return length / 100;
}

double CWireItem::GetLength(double width, double height) const {
    double length = 0;
    for (const CDoubleRect& segment : m_segments)
        length += GetSegmentLength(width, height, segment);
    return length;
}

CString CWireItem::FormatLengthText() const {
    static const CString format = platform::Utf8ToCp1251("%s, %2.f мм, %.2f м");
    return FormatString(format.c_str(), m_name.c_str(), double{m_thickness}, m_length);
}

uint32_t CWire::GetStreamSize() const {
    uint32_t size = 4 + kWireReservedBytes;
    for (const CWireItem& item : m_items)
        size += item.GetStreamSize();
    return size;
}

bool CWire::WriteStream(CMemoryStream& stream) const {
    if (!stream.WriteDword(static_cast<uint32_t>(m_items.size())))
        return false;
    for (const CWireItem& item : m_items) {
        if (!item.WriteStream(stream))
            return false;
    }
    return stream.WriteZeros(kWireReservedBytes);
}

bool CWire::ReadStream(CMemoryStream& stream) {
    m_items.clear();
    uint32_t count = 0;
    if (!ReadCount(stream, kSmallestItemBytes, count))
        return false;
    CWireItem item;
    for (uint32_t i = 0; i < count; ++i) {
        item.Reset();
        if (!item.ReadStream(stream))
            return false;
        m_items.push_back(item);
    }
    return stream.Skip(kWireReservedBytes);
}

CString CWire::GetTitle() {
    return LoadResString(IDS_WIRE);
}
