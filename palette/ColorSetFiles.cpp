// Binary palette files: the head, the enciphered palette image and its checksum; the floss palettes of format
// 200; the choice of reader by extension.

#include "palette/ColorSet.h"

#include "foundation/FormatKeys.h"
#include "foundation/MemoryStream.h"
#include "foundation/MemoryZip.h"
#include "foundation/ProgramFolders.h"
#include "palette/BlowfishCipher.h"
#include "palette/TextPieceReader.h"
#include "platform/ByteOrder.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

#include <array>
#include <cstring>
#include <new>

namespace {

// Turns palette bytes into a CColorSet and back. On reading, the head text picks the key and the
// layout; the checksum is tested on the enciphered body, and only then is the body deciphered and
// passed to ReadBinary or, for format 200, to ReadFormat200Body. WriteBinaryFile goes the other
// way: image, enciphering, checksum. ReadPaletteFile and LoadFromBuffer sit on top and can turn to
// the text reader when the bytes do not parse as binary. m_loaded and m_modified record how a load
// ended.
constexpr size_t kHeadSize = 64;
// The format-200 head text is 40 characters and two line ends, 40 + 4 = 44 bytes. The body is
// found by this constant, so it must follow the text in Heads().
constexpr size_t kHead200Size = 44;
constexpr size_t kChecksumSize = 4;
constexpr size_t kFlagsSize = 4;
// A format-200 zip entry is a few hundred bytes a colour; anything near this is not a palette.
constexpr uint64_t kMaxZipEntrySize = 64ull << 20;
constexpr int kFormat200 = 200;

// Heads with format code 100 use the first key, 101 to 105 the second and 200 the third.
enum class PaletteKey { First, Second, Third };

struct PaletteHead {
    CString text;
    int32_t formatCode;
    PaletteKey key;
};

const CString kCrLf = "\r\n";

CString Blanks(size_t n) {
    return CString(n, ' ');
}

// The heads in the order they are tried; the first is the one written.
const std::array<PaletteHead, 9>& Heads() {
    // Each head but the last must be exactly kHeadSize long, since the reader finds the body at
    // that offset; the runs of blanks fill the gap. The first one: 44 characters + 2 + 14 blanks +
    // 2 + 2 = 64. The table lives until the program ends, so pointers to its entries stay valid.
    static const std::array<PaletteHead, 9> heads{{
        {"Mireli and spool palette. 5.01. 22 Jule 2012" + kCrLf + Blanks(14) + kCrLf + kCrLf, 100, PaletteKey::First},
        {"Mireli and spool palette. 5.01. 12 June 2012" + kCrLf + Blanks(14) + kCrLf + kCrLf, 100, PaletteKey::First},
        {"Mireli and spool palette. 5.00. 22 Dec 2012." + kCrLf + Blanks(14) + kCrLf + kCrLf, 100, PaletteKey::First},
        {"BiserKelvra Palette File 0001," + kCrLf + Blanks(24) + "Inc." + kCrLf + kCrLf, 101, PaletteKey::Second},
        {"BiserXW Palette File V.1," + kCrLf + Blanks(29) + "Inc." + kCrLf + kCrLf, 102, PaletteKey::Second},
        {"Palette File V.6," + kCrLf + Blanks(37) + "Inc." + kCrLf + kCrLf, 103, PaletteKey::Second},
        {"Palette File V.5," + kCrLf + "Stitchora suite palette file, format 104." + kCrLf + kCrLf, 104,
         PaletteKey::Second},
        {"Palette File Version 3," + kCrLf + "Stitchora palette file, format 105." + kCrLf + kCrLf, 105,
         PaletteKey::Second},
        {"Spindlewife Palette File, version 01.10." + kCrLf + kCrLf, kFormat200, PaletteKey::Third},
    }};
    return heads;
}

const CString& KeyText(PaletteKey key) {
    const CFormatKeys& keys = GetFormatKeys();
    switch (key) {
    case PaletteKey::First:
        return keys.paletteKey1;
    case PaletteKey::Second:
        return keys.paletteKey2;
    default:
        return keys.paletteKey3;
    }
}

bool StartsWith(const BYTE* bytes, size_t size, const CString& head) {
    // The length is compared first, so that memcmp never reads past the end of a short buffer.
    return size >= head.size() && std::memcmp(bytes, head.data(), head.size()) == 0;
}

// The binary head among heads 1..8 that the bytes start with; null for none.
const PaletteHead* FindFileHead(const BYTE* bytes, size_t size) {
    const auto& heads = Heads();
    // The bound leaves out the last entry, format 200, whose shorter head and flags word need a
    // path of their own.
    for (size_t i = 0; i + 1 < heads.size(); ++i) {
        if (StartsWith(bytes, size, heads[i].text))
            return &heads[i];
    }
    return nullptr;
}

// Deciphers the body when the word after it is its checksum. The body must be whole blocks.
bool DecipherCheckedBody(const BYTE* body, size_t size, PaletteKey key, std::vector<BYTE>& plain) {
    // The caller must leave 4 readable bytes after the body, as the checksum is read from body +
    // size. The 32-bit limit comes first because the cipher takes its length as a uint32_t.
    if (size % 8 != 0 || size > UINT32_MAX || ComputePaletteChecksum(body, size) != platform::ReadLe32(body + size))
        return false;
    try {
        plain.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    CBlowfishCipher(KeyText(key)).Decipher(body, plain.data(), static_cast<uint32_t>(size));
    return true;
}

// The header record of a format-200 body: read and dropped but for the colour record version.
struct CFormat200Header {
    // From 2 on, each colour record also holds a symbol code and one more byte.
    int32_t m_recordVersion = 0;

    bool Read(CMemoryStream& s) {
        int32_t word = 0;
        CString text;
        if (!(s.ReadDword(m_recordVersion) && s.ReadDword(word) && s.ReadDword(word)))
            return false;
        for (int i = 0; i < 7; ++i) {
            if (!s.ReadString(text))
                return false;
        }
        return true;
    }
};

} // namespace

bool CColorSet::ParseBinaryPalette(const BYTE* bytes, size_t size) {
    if (size <= kHeadSize)
        return false;
    const PaletteHead* head = FindFileHead(bytes, size);
    if (!head) {
        const PaletteHead& head200 = Heads().back();
        if (!StartsWith(bytes, size, head200.text))
            return false;
        m_headText = head200.text;
        m_formatCode = head200.formatCode;
        return ParseFormat200Palette(bytes + kHead200Size, size - kHead200Size);
    }
    m_headText = head->text;
    m_formatCode = head->formatCode;
    // The body holds whole cipher blocks, at least one.
    if (size < kHeadSize + kChecksumSize + 8)
        return false;
    // A file of 92 bytes has a body of 92 - 64 - 4 = 24 bytes, three cipher blocks.
    const size_t bodySize = size - kHeadSize - kChecksumSize;
    std::vector<BYTE> plain;
    if (!DecipherCheckedBody(bytes + kHeadSize, bodySize, head->key, plain))
        return false;
    // Images below version 7 carry no kind and ReadBinary then leaves the member alone, so it is
    // set to beads beforehand.
    m_kind = 0;
    CMemoryStream stream(plain.data(), static_cast<uint32_t>(plain.size()));
    return ReadBinary(stream);
}

bool CColorSet::ParseFormat200Palette(const BYTE* bytes, size_t size) {
    if (size < kFlagsSize + kChecksumSize)
        return false;
    const uint32_t flags = platform::ReadLe32(bytes);
    std::vector<BYTE> plain;
    if (!DecipherCheckedBody(bytes + kFlagsSize, size - kFlagsSize - kChecksumSize, PaletteKey::Third, plain))
        return false;
    if (flags & 1) {
        CMemoryZip zip(plain.data(), plain.size());
        // Flag bit 0 alone does not decide: when the deciphered bytes do not open as a zip they
        // are read as the plain body.
        if (zip.IsOpen()) {
            std::vector<BYTE> unpacked;
            if (!zip.ReadFirstEntry(unpacked, kMaxZipEntrySize))
                return false;
            plain.swap(unpacked);
        }
    }
    if (plain.size() > UINT32_MAX)
        return false;
    CMemoryStream stream(plain.data(), static_cast<uint32_t>(plain.size()));
    return ReadFormat200Body(stream);
}

bool CColorSet::ReadFormat200Body(CMemoryStream& s) {
    // The old palette goes before the first read, so a body that fails in its header leaves no
    // colours behind.
    Clear();
    CFormat200Header header;
    int32_t count = 0;
    if (!(header.Read(s) && s.ReadDword(count)))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CPaletteColor color(CRgbColor(0, 0, 0), CString());
        // The record has no kind, bead shape or enabled mark; every floss colour gets the same
        // ones here.
        color.m_kind = 1;
        color.m_beadShape = kFlossBeadShape;
        color.m_enabled = 1;
        if (!ReadFormat200Color(s, header.m_recordVersion, color)) {
            Clear();
            return false;
        }
        m_colors.push_back(std::move(color));
    }
    m_kind = 1;
    return true;
}

bool CColorSet::ReadFormat200Color(CMemoryStream& s, int recordVersion, CPaletteColor& color) {
    COLORREF value = 0;
    int32_t word = 0;
    BYTE byte = 0;
    CString text;
    // Fields are found only by their order, so the unwanted ones are still read, into word, byte
    // and text, to reach the next.
    if (!(s.ReadDword(value) && s.ReadString(color.m_mfgCode) && s.ReadString(color.m_nick) && s.ReadString(text) &&
          s.ReadDword(word) && s.ReadDword(word) && s.ReadDword(color.m_index)))
        return false;
    color.m_color.SetColorRef(value);
    if (recordVersion >= 2 && !(s.ReadDword(color.m_symbolCode) && s.ReadByte(byte)))
        return false;
    return s.ReadByte(byte) && s.ReadDword(word) && s.ReadDword(word) && s.ReadString(text);
}

bool CColorSet::WriteBinaryFile(std::vector<BYTE>& file) {
    file.clear();
    m_sourceFormat = 1;
    // The flags are part of the image, so the bit must be cleared before WriteBinary runs.
    m_versionBlock.SetVariantFlag(false);
    const uint32_t imageSize = GetBinarySize();
    const uint32_t padded = GetBlowfishPaddedSize(imageSize);
    const CString& head = Heads().front().text;
    // Rounding a size close to UINT32_MAX up to whole blocks can wrap round in 32 bits; a padded
    // size below the image size shows that.
    if (padded < imageSize)
        return false;
    try {
        // The zero fill also supplies the padding: an image of 300 bytes takes 304, and the last 4
        // stay zero until enciphered.
        file.assign(head.size() + padded + kChecksumSize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BYTE* const body = file.data() + head.size();
    std::memcpy(file.data(), head.data(), head.size());
    CMemoryStream stream(body, imageSize);
    // The stream spans exactly GetBinarySize() bytes, so any left over mean that the size and the
    // writer disagree about the layout.
    if (!WriteBinary(stream) || stream.GetRemaining() != 0) {
        file.clear();
        return false;
    }
    CBlowfishCipher(KeyText(PaletteKey::First)).Encipher(body, body, imageSize);
    // Taken over the enciphered bytes, padding included, because the reader checks before it
    // deciphers. It is stored low byte first, to match ReadLe32.
    uint32_t checksum = ComputePaletteChecksum(body, padded);
    for (size_t i = 0; i < kChecksumSize; ++i, checksum >>= 8)
        body[padded + i] = static_cast<BYTE>(checksum);
    return true;
}

bool CColorSet::CreateBinaryFile(const CString& path) {
    std::vector<BYTE> file;
    if (!WriteBinaryFile(file))
        return false;
    // A read-only palette is replaced all the same, by a file that carries the mark too.
    platform::SafeFileWriter writer(path, platform::SafeFileWriter::ReadOnlyTarget::Replace);
    return writer.Write(file.data(), file.size()) && writer.Commit();
}

bool CColorSet::SaveFile(const CString& path) {
    if (!CreateBinaryFile(path))
        return false;
    // Reached only after the file is in place, so a failed save leaves the palette marked as
    // modified.
    SetModified(false);
    return true;
}

bool CColorSet::ParseBinaryFileBytes(const CString& path, const std::vector<BYTE>& data) {
    if (!ParseBinaryPalette(data.data(), data.size()))
        return false;
    // Only after parsing are there colours to name and count. The path and source list from the
    // image give way to the file actually opened.
    FillEmptyPaletteNames(GetFileTitle(path));
    m_path = path;
    m_sources.assign(1, CSourcePalette(path, m_kind, GetColorCount()));
    return true;
}

bool CColorSet::ReadPaletteFile(const CString& path, CString& error, int) {
    if (platform::HasExtension(path, ".btc")) {
        // Read into a separate list, so that a failed read leaves the present colours alone.
        std::vector<CPaletteColor> colors;
        const bool ok = ReadBtcFile(path, colors);
        if (ok) {
            Clear();
            m_colors = std::move(colors);
        }
        m_loaded = ok ? 1 : 0;
        return ok;
    }
    if (platform::HasExtension(path, ".xml"))
        return false;
    std::vector<BYTE> data;
    const bool readable = platform::ReadFileBytes(path, data);
    if (readable && ParseBinaryFileBytes(path, data)) {
        m_modified = 0;
        m_loaded = 1;
        return true;
    }
    m_loaded = 0;
    if (readable) {
        m_path = path;
        // The same bytes get a second try as text, so a binary file that fails its checksum also
        // comes through here.
        CTextPieceReader reader(data.data(), data.size());
        m_loaded = ReadTextPaletteFile(reader, error) ? 1 : 0;
    } else {
        error = "Cannot to read the palette file " + path + "\n";
    }
    m_modified = 0;
    return m_loaded != 0;
}

bool CColorSet::LoadFromBuffer(const BYTE* bytes, size_t size) {
    // A block with one of these heads is binary for certain: if its body fails, the load fails
    // without a try as text. This path leaves m_loaded and m_modified as they were.
    if (size > kHeadSize && FindFileHead(bytes, size))
        return ParseBinaryPalette(bytes, size);
    // Any other block takes the road of a palette file read from disk, but stays in memory: the path, the
    // sources and the palette names name no file.
    bool ok = ParseBinaryPalette(bytes, size);
    if (!ok) {
        CString error;
        CTextPieceReader reader(bytes, size);
        ok = ReadTextPaletteFile(reader, error);
    }
    m_loaded = ok ? 1 : 0;
    m_modified = 0;
    return ok;
}
