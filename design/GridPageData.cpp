#include "design/GridPageData.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"

namespace {
constexpr uint32_t kGridPageReservedBytes = 10;
constexpr uint32_t kDefaultsReservedBytes = 64;
constexpr char kWithoutOriginalValue[] = "GridPageAllDataWithoutOriginal_29_May_2015";
constexpr char kWithOriginalValue[] = "GridPageAllDataWithOriginal_29_May_2015";
} // namespace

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

bool CGridPageData::Write(CMemoryStream& stream) const {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    stream.WriteByte(m_shown);
    stream.WriteDword(m_step);
    stream.WriteDword(m_color);
    stream.WriteDword(m_enable1);
    stream.WriteDword(m_enable2);
    stream.WriteByte(m_flag2);
    stream.WriteDword(m_color2);
    stream.WriteDword(m_value1);
    stream.WriteDword(m_value2);
    stream.WriteByte(m_flag3);
    stream.WriteDword(m_value3);
    stream.WriteByte(static_cast<BYTE>(m_flag4 != 0 ? 1 : 0));
    stream.WriteByte(m_value4);
    return stream.WriteZeros(kGridPageReservedBytes);
}

bool CGridPageData::Read(CMemoryStream& stream) {
    if (stream.GetRemaining() < GetStreamSize())
        return false;
    BYTE flag4 = 0;
    stream.ReadByte(m_shown);
    stream.ReadDword(m_step);
    stream.ReadDword(m_color);
    stream.ReadDword(m_enable1);
    stream.ReadDword(m_enable2);
    stream.ReadByte(m_flag2);
    stream.ReadDword(m_color2);
    stream.ReadDword(m_value1);
    stream.ReadDword(m_value2);
    stream.ReadByte(m_flag3);
    stream.ReadDword(m_value3);
    stream.ReadByte(flag4);
    stream.ReadByte(m_value4);
    m_flag4 = flag4 != 0 ? 1 : 0;
    return stream.Skip(kGridPageReservedBytes);
}

bool CGridPageDefaults::Read(CMemoryStream& stream) {
    return m_main.Read(stream) && m_additional.Read(stream) && stream.ReadByte(m_centerCross.shown) &&
           stream.ReadByte(m_centerCross.width) && stream.ReadByte(m_centerCross.flag) &&
           stream.ReadDword(m_centerCross.color) && stream.Skip(kDefaultsReservedBytes);
}

bool CGridPageDefaults::Load(bool withoutOriginal) {
    CGridPageDefaults read;
    m_loaded = LoadRecordBlob(
        withoutOriginal ? kWithoutOriginalValue : kWithOriginalValue, EBlobForm::Plain,
        [&read](CMemoryStream& stream) { return read.Read(stream); }, [] {});
    if (m_loaded) {
        read.m_loaded = true;
        *this = read;
    }
    return m_loaded;
}
