/*
 * Handles the outer structure of a design file; the design's own content is parsed by other
 * methods of the class. OpenDesignStream comes first, because it settles the direction and sets
 * m_version, which later readers use to choose a layout. Written bytes pass through Put, which
 * extends the running CRC, until Finish closes the file with the trailer. Reads go through
 * ReadBytes and SkipBytes, which alone move m_position after opening, so every length can be
 * checked against m_size.
 */
#include "design/PrevDesign.h"

#include "design/PdfData.h"
#include "design/RecentUserData.h"
#include "foundation/Crc32.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/FormatKeys.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "palette/ColorSet.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "resources/ids/Stitchora_RU.h"

#include <array>
#include <bit>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The maker's mark that ends another program's two version-15 heads; they are recognised by what comes
// before it, so any mark reads.
#define STITCHORA_MAKER_MARK "Stitchora weave"
// Both marked heads have 19 characters before the 15-character mark, which makes up the 34 of a
// full head.
constexpr size_t kMarkedHeadPrefixLength = 19;

// A row without its own compared value must match over the whole head; only the two marked rows
// shorten it.
struct CHeadRow {
    const char* head;
    int version;
    size_t compared = kDesignFileHeadLength; // leading characters that must be equal
};

// In the order they are compared.
constexpr std::array<CHeadRow, 28> kHeads{{
    {"Sarvelin weft 7.1.7  14 Decem 2019", 22},
    {"Pearl-N-Floss 7.1.4  10 Julel 2018", 21},
    {"Pearl-N-Floss 7.1.1  07 April 2018", 20},
    {"Pearl-N-Floss 7.1.1  31 March 2018", 19},
    {"Sarvelin weft  6.3.2  30 Oct  2016", 18},
    {"Sarvelin weft  6.1.0  18 Feb  2016", 17},
    {"Sarvelin weft  6.1.0  01 Jan  2016", 16},
    {"Dravik & lorne 5.3.1  28 Nov  2014", 15},
    {"KVT 5.5.1,14Aug16, " STITCHORA_MAKER_MARK, 15, kMarkedHeadPrefixLength},
    {"KVT 5.4.22,Jule2018" STITCHORA_MAKER_MARK, 15, kMarkedHeadPrefixLength},
    {"Dravik & lorne 5.1.31 24 Jun  2014", 14},
    {"Glass & Spool 5.1.00  10 Jun  2014", 13},
    {"Glass & Spool 5.0.00  18 Aug  2013", 12},
    {"Glass & Spool 5.0.00  30 Jule 2013", 11},
    {"Glass & Spool 5.0.00  22 Jule 2013", 10},
    {"Glass & Spool 5.0.00 ::30 Dec 2012", 9},
    {"OmniGlassMotifs 3.3.00 25 Sep 2012", 8},
    {"OmniGlassMotifs 3.3.00 21 Aug 2012", 7},
    {"OmniGlassMotifs 3.1.00 26 Jul 2012", 6},
    {"OmniGlass Motifs:      26 May 2012", 5},
    {"Glassy Motifs:         20 May 2012", 4},
    {"Glassy Motifs:         12 Feb 2012", 4},
    {"GlasswrightPro Design: 21 Jan 2010", 4},
    {"GlasswrightPro Design: 26 Jul 2011", 4},
    {"GlasswrightPro Design: 12 Jan 2010", 3},
    {"GlasswrightPro Design: 12 Nov 2007", 2},
    {"GlasswrightPro Design 1 March 2006", 1},
    {"GlasswrightPro Design 23 June 2004", 0},
}};
#undef STITCHORA_MAKER_MARK

// Indices 8 and 9 are the two marked heads. Rows added above them shift these positions, so the
// indices have to move along.
static_assert(std::string_view(kHeads[8].head).size() == kDesignFileHeadLength &&
              std::string_view(kHeads[9].head).size() == kDesignFileHeadLength);

} // namespace

// Row 0 has to stay the newest head, and its version has to equal kDesignFileVersion, because
// OpenForWriting stores the two side by side.
CString GetDesignFileHead() {
    return kHeads[0].head;
}

// The length test comes first, so a longer text that merely begins with a known head is refused. A
// 34-character head that begins with "KVT 5.5.1,14Aug16, " yields 15 whatever its last 15
// characters are.
int GetDesignFileVersion(const CString& head) {
    if (head.size() != kDesignFileHeadLength)
        return -1;
    for (const CHeadRow& row : kHeads) {
        if (head.compare(0, row.compared, row.head, row.compared) == 0)
            return row.version;
    }
    return -1;
}

CString GetDesignFileMarker() {
    return GetFormatKeys().trailerMarker;
}

CPrevDesign::CPrevDesign(int mode, const CString& path) : m_mode(mode), m_path(path) {}

CPrevDesign::~CPrevDesign() {
    if (m_fd >= 0)
        ::close(m_fd);
    // An unfinished write leaves the old file as it was, its read-only mark included.
    m_writer.reset();
}

bool CPrevDesign::OpenDesignStream(CString* message) {
    if (message != nullptr)
        message->clear();
    // An object is opened once. The descriptor kept after an unrecognised head counts as open too,
    // so another attempt needs a new object.
    if (m_writer != nullptr || m_fd >= 0)
        return false;
    return m_mode == modeWrite ? OpenForWriting() : OpenForReading(message);
}

bool CPrevDesign::OpenForWriting() {
    // A read-only design is replaced all the same, by a file that carries the mark too.
    m_writer = std::make_unique<platform::SafeFileWriter>(m_path, platform::SafeFileWriter::ReadOnlyTarget::Replace);
    // The head goes through Put like everything else, so the CRC starts at the first byte of the
    // file.
    const CString head = GetDesignFileHead();
    if (!m_writer->IsOpen() || !Put(head.data(), head.size()))
        return false;
    m_headText = head;
    m_version = kDesignFileVersion;
    return true;
}

bool CPrevDesign::OpenForReading(CString* message) {
    m_version = 0;
    m_fd = ::open(platform::ToOsPath(m_path).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // Only a regular file has a size that can serve as the bound for all later length checks.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    m_size = static_cast<uint64_t>(st.st_size);
    m_position = 0;
    CString head(kDesignFileHeadLength, '\0');
    if (!ReadBytes(head.data(), head.size()))
        return false;
    const int version = GetDesignFileVersion(head);
    // Version 0 is a real version, the head of 2004, so only a negative result means an unknown
    // head.
    if (version < 0) {
        if (message != nullptr)
            *message = FormatString(LoadResString(IDS_UNSUPPORTED_FILE_VERSION).c_str(), head.c_str());
        return false;
    }
    m_version = version;
    m_headText = head;
    return true;
}

// The CRC advances only after the writer took the bytes, so it describes exactly what was written.
bool CPrevDesign::Put(const void* data, size_t size) {
    if (m_writer == nullptr || !m_writer->Write(data, size))
        return false;
    m_crc = Crc32(m_crc, data, size);
    return true;
}

bool CPrevDesign::WriteBlock(const void* data, size_t size) {
    // The length field has 32 bits; a larger block is refused before any byte of it goes out.
    if (size > UINT32_MAX)
        return false;
    return PutLength(static_cast<uint32_t>(size)) && Put(data, size);
}

bool CPrevDesign::PutLength(uint32_t size) {
    BYTE length[4];
    platform::WriteLe32(length, size);
    return Put(length, sizeof(length));
}

// Marker and CRC go to the writer directly, not through Put, which would add them to the sum.
// After the commit the writer is gone, so further writes fail; after a failure it stays until the
// destructor drops it.
bool CPrevDesign::Finish() {
    if (m_writer == nullptr)
        return false;
    const CString marker = GetDesignFileMarker();
    BYTE crc[4];
    platform::WriteLe32(crc, m_crc);
    // The trailer's CRC covers every byte before the marker.
    if (!m_writer->Write(marker.data(), marker.size()) || !m_writer->Write(crc, sizeof(crc)) || !m_writer->Commit()) {
        return false;
    }
    m_writer.reset();
    return true;
}

// The bound is checked before the read, and the position moves only when all n bytes arrived.
bool CPrevDesign::ReadBytes(void* target, size_t n) {
    if (m_fd < 0 || n > GetRemaining() || !ReadFileExact(m_fd, target, n))
        return false;
    m_position += n;
    return true;
}

bool CPrevDesign::SkipBytes(uint64_t n) {
    // lseek would accept a target past the end of the file without an error, so the bound has to
    // be checked here.
    if (m_fd < 0 || n > GetRemaining())
        return false;
    const off_t target = static_cast<off_t>(m_position + n);
    if (::lseek(m_fd, target, SEEK_SET) != target)
        return false;
    m_position += n;
    return true;
}

bool CPrevDesign::ReadInt(int32_t& v) {
    BYTE bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    v = static_cast<int32_t>(platform::ReadLe32(bytes));
    return true;
}

bool CPrevDesign::ReadDouble(double& v) {
    BYTE bytes[8];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    // The low half comes first. The high half is widened before the shift, since shifting a 32-bit
    // value by 32 is undefined. For 1.0 the halves are 0 and 0x3FF00000.
    const uint64_t bits = uint64_t{platform::ReadLe32(bytes)} | uint64_t{platform::ReadLe32(bytes + 4)} << 32;
    v = std::bit_cast<double>(bits);
    return true;
}

bool CPrevDesign::ReadLText(CString& text) {
    int32_t n = 0;
    if (!ReadInt(n))
        return false;
    text.clear();
    // Negative lengths leave here, before the cast below would turn them into huge unsigned
    // values.
    if (n < 1)
        return true;
    if (static_cast<uint64_t>(n) > GetRemaining())
        return false;
    text.resize(static_cast<size_t>(n));
    if (!ReadBytes(text.data(), text.size()))
        return false;
    // A text ends at a zero byte: one kept inside would end it early in every stream it is written to.
    text.resize(strnlen(text.data(), text.size()));
    return true;
}

// The field takes n bytes of the file however short its text is, and the target text stays
// unchanged when the read fails.
bool CPrevDesign::ReadFixedText(CString& text, size_t n) {
    CString field(n, '\0');
    if (!ReadBytes(field.data(), n))
        return false;
    text.assign(field.c_str(), strnlen(field.data(), n));
    return true;
}

// The four length bytes are consumed even when the answer is false, so a caller cannot retry from
// the same place.
bool CPrevDesign::ReadLength(uint32_t& n) {
    BYTE bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    n = platform::ReadLe32(bytes);
    return n <= GetRemaining();
}

bool CPrevDesign::ReadBlob(std::vector<BYTE>& data) {
    uint32_t n = 0;
    if (!ReadLength(n))
        return false;
    data.resize(n);
    return ReadBytes(data.data(), n);
}

bool CPrevDesign::ReadBlock(std::vector<BYTE>& data) {
    return ReadBlob(data);
}

bool CPrevDesign::SkipBlock() {
    uint32_t n = 0;
    return ReadLength(n) && SkipBytes(n);
}

// The whole block is taken from the file before decoding, so a picture that fails to decode still
// leaves the position at the next block. The image pointer is replaced either way; only the result
// tells whether it is usable.
bool CPrevDesign::ReadImageBlock(std::unique_ptr<CImage>& image) {
    std::vector<BYTE> data;
    if (!ReadBlock(data))
        return false;
    CMemoryStream stream(data.data(), static_cast<uint32_t>(data.size()));
    bool ok = false;
    image = std::make_unique<CImage>(&stream, &ok);
    return ok;
}

bool CPrevDesign::ReadPaletteBlock(int version, CColorSet& palette, const IPaletteDesign& design) {
    std::vector<BYTE> data;
    if (!ReadBlock(data))
        return false;
    CMemoryStream stream(data.data(), static_cast<uint32_t>(data.size()));
    palette.ReadBinary(stream);
    // The rebuild works on the palette just read, so it has to follow ReadBinary; the colours are
    // counted last.
    if (version <= 8)
        palette.RebuildSourcePalettes(design);
    return palette.GetColorCount() > 0;
}

bool CPrevDesign::ReadTextBlock(CString& text) {
    std::vector<BYTE> data;
    if (!ReadBlock(data))
        return false;
    text.assign(data.begin(), data.end());
    text.resize(strnlen(text.data(), text.size()));
    return true;
}

bool CPrevDesign::ExchangePath(CString& text) {
    return m_mode != modeWrite && ReadFixedText(text, kDesignPathFieldLength);
}

bool CPrevDesign::ExchangeFileBlock(const CString& filePath) {
    std::vector<BYTE> data;
    // The block is complete in memory before the target path is touched, so a truncated block
    // leaves a file already there alone.
    return m_mode != modeWrite && ReadBlock(data) && platform::WriteFileBytes(filePath, data.data(), data.size());
}

bool CPrevDesign::ReadUserData(CRecentUserData& record) {
    BYTE bytes[CRecentUserData::GetSize()];
    return ReadBytes(bytes, sizeof(bytes)) && record.FromBytes(bytes, sizeof(bytes));
}

bool CPrevDesign::ExchangeUserData() {
    CRecentUserData record;
    // The record is consumed although applying it has no effect, because the fields after it are
    // found only by reading past it.
    if (m_mode == modeWrite || !ReadUserData(record))
        return false;
    record.Apply();
    return true;
}

bool CPrevDesign::ReadPdfRecord(CPdfData& pdf) {
    // The record reads from memory: its tag and length first, then as many bytes as the length says.
    std::vector<BYTE> bytes(CPdfData::kFileTagLength + 4);
    uint32_t n = 0;
    if (!ReadBytes(bytes.data(), bytes.size()))
        return false;
    // The tag and length stay at the front of the buffer, since the record's reader expects them
    // there. The length is checked before the buffer grows by it.
    n = platform::ReadLe32(bytes.data() + CPdfData::kFileTagLength);
    if (n > GetRemaining())
        return false;
    bytes.resize(bytes.size() + n);
    if (!ReadBytes(bytes.data() + CPdfData::kFileTagLength + 4, n))
        return false;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return pdf.ReadFromFile(stream);
}

bool CPrevDesign::GetPosition(int64_t& position) const {
    // In write mode there is no descriptor, so the call fails and leaves the argument as it was.
    if (m_fd < 0)
        return false;
    position = static_cast<int64_t>(m_position);
    return true;
}
