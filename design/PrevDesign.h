#pragma once
// The design file as a sequence of blocks: a 34-character head naming the format version, length-prefixed
// blocks whose set depends on the version, fixed fields of the oldest versions, and the integrity trailer.
// A CPrevDesign lives for one save or one load and only moves forward through the file.
//
// Writing goes to a temporary file beside the target; Finish appends the trailer and puts the file in place
// of the old one, which stays untouched until then. Reading checks every length against the bytes left in
// the file before it allocates anything.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdint>
#include <memory>
#include <vector>

class CColorSet;
class CImage;
class CPattern;
class CPdfData;
class CRecentUserData;
class IPaletteDesign;
namespace platform {
class SafeFileWriter;
}

constexpr size_t kDesignFileHeadLength = 34;
// The version every save writes.
constexpr int kDesignFileVersion = 22;
// Size of a path field of the oldest versions.
constexpr size_t kDesignPathFieldLength = 260;
// The newest version whose user state and palette place are fixed records.
constexpr int kLastRecordFormVersion = 5;
// The newest version that keeps the palette and the texts in the old layout.
constexpr int kLastOldLayoutVersion = 18;

// The head of the newest version, the one every save writes.
CString GetDesignFileHead();
// The format version that a head names, -1 for none. Heads compare exactly, the two heads of another
// program's version 15 by their first 19 characters.
int GetDesignFileVersion(const CString& head);
// The marker of the integrity trailer, shared with bell templates.
CString GetDesignFileMarker();

class CPrevDesign {
public:
    static constexpr int modeWrite = 0;
    static constexpr int modeRead = 1;

    // No file is opened yet.
    CPrevDesign(int mode, const CString& path);
    virtual ~CPrevDesign();
    CPrevDesign(const CPrevDesign&) = delete;
    CPrevDesign& operator=(const CPrevDesign&) = delete;

    // Write mode: starts the temporary file and writes the newest head. Read mode: opens the file and
    // recognises its head; an unknown head puts string 487 with the 34 bytes read into the message when one
    // is asked for (a file that cannot be opened or is shorter than a head leaves it empty).
    bool OpenDesignStream(CString* message = nullptr);
    // How much of the design's block a read holds at a time (more only for one record that is larger).
    static constexpr uint32_t kDefaultReadWindow = 4u << 20;
    const CString& GetHeadText() const { return m_headText; }
    int GetVersion() const { return m_version; }

    // Write mode. The pattern stream of the design as one block, built in a buffer of its exact size first.
    bool WritePatternStream(CPattern& design);
    // A block: u32 length, then the bytes.
    bool WriteBlock(const void* data, size_t size);
    // The trailer after everything written, then the file in place of the target. Without it nothing of the
    // write reaches the target.
    bool Finish();

    // Read mode. Blocks are a u32 length and that many bytes; a length beyond the bytes left fails before
    // anything is allocated.
    bool ReadPatternStream(CPattern& design);
    bool ReadBlock(std::vector<BYTE>& data);
    bool SkipBlock();
    // The original picture in its embedded form.
    bool ReadImageBlock(std::unique_ptr<CImage>& image);
    // The binary palette image; for versions up to 8 the source palettes are then rebuilt from the design
    // being loaded. True when the palette holds at least one colour, whatever its reader answered.
    bool ReadPaletteBlock(int version, CColorSet& palette, const IPaletteDesign& design);
    // The block's bytes up to the first zero byte, if any.
    bool ReadTextBlock(CString& text);
    // A 260-byte path field; a field without a zero byte ends at the field. Read mode only.
    bool ExchangePath(CString& text);
    // A file block written to a file at the path (replacing one there). Read mode only.
    bool ExchangeFileBlock(const CString& filePath);
    // The 49-byte user-state record: read and applied, or only read into the record.
    bool ExchangeUserData();
    bool ReadUserData(CRecentUserData& record);
    // The old PDF settings record: tag, u32 length and the stream of that length.
    bool ReadPdfRecord(CPdfData& pdf);
    // The record form of versions 0 to 5 into the design, which takes the path.
    bool ExchangePattern(const CString& path, CPattern& design);
    bool GetPosition(int64_t& position) const;
    uint64_t GetRemaining() const { return m_size - m_position; }

    // Fields of the record form, straight from the file.
    bool ReadBytes(void* target, size_t n);
    bool SkipBytes(uint64_t n);
    bool ReadByte(BYTE& v) { return ReadBytes(&v, 1); }
    bool ReadInt(int32_t& v);
    bool ReadDouble(double& v);
    // i32 length n, then n bytes; a length below 1 is an empty text. Texts end at a zero byte.
    bool ReadLText(CString& text);
    // A zero-terminated text in a field of n bytes; without a zero byte it ends at the field.
    bool ReadFixedText(CString& text, size_t n);
    // u32 length n, then n bytes.
    bool ReadBlob(std::vector<BYTE>& data);

private:
    bool OpenForWriting();
    bool OpenForReading(CString* message);
    bool Put(const void* data, size_t size);
    bool PutLength(uint32_t size);
    bool ReadLength(uint32_t& n);
    // Sections of the record form.
    bool ReadRecordBeadSection(CPattern& design);
    bool ReadRecordHeader(CPattern& design);
    bool ReadRecordAttributes(CPattern& design);
    bool ReadRecordSymbols();
    bool ReadRecordPdf(CPattern& design);

    CString m_headText;
    int m_version = 0;
    int m_mode;
    CString m_path;
    // Writing.
    std::unique_ptr<platform::SafeFileWriter> m_writer;
    uint32_t m_crc = 0;
    // Reading.
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
};
