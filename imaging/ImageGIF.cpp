/*
 * Reads the first image of a GIF into an 8-bit raster and writes an 8-bit raster as a GIF. Load
 * parses the blocks, creates raster and palette, and then lets GifImageDecoder take LZW codes from
 * the same byte source, which must stand exactly at the code size byte by then. The decoder places
 * its lines through a CImageRowCursor, which maps the top-down image to bottom-up rows. For
 * saving, EncodeGif builds the whole file in memory with GifLzwEncoder before SaveFile opens the
 * target.
 */
#include "imaging/ImageGIF.h"

#include "foundation/StringResources.h"
#include "platform/ByteOrder.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/Shared.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeSize = 12;
constexpr int kStatusBadCodeSize = -20;
constexpr int kStatusOutOfMemory = -10;
// Entry n keeps the lowest n bits, so the table is indexed by the code size.
constexpr WORD kCodeMask[kMaxCodeSize + 1] = {0,     0x001, 0x003, 0x007, 0x00F, 0x01F, 0x03F,
                                              0x07F, 0x0FF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};

void ShowGifMessage(const char* text) {
    MessageBox(nullptr, text, LoadResString(IDS_APP_TITLE), MB_OK | MB_ICONEXCLAMATION);
}

// The LZW decoder of one image and the placement of its lines in the raster.
class GifImageDecoder {
public:
    // The raster must have its final size by now, since height and start row are taken here. Pass
    // and row are not reset later, so one decoder serves one image.
    GifImageDecoder(CByteSource& source, CImageImpl& impl, bool interlaced)
        : m_source(source), m_cursor(impl), m_height(impl.GetHeight()), m_interlaced(interlaced) {
        m_cursor.MoveToTop();
    }

    // 0 when done, -20 for a bad code size, -10 without memory, -1 when the raster was full.
    int Decode(int lineWidth, int& badCodes);

private:
    bool NextDataByte(BYTE& b);
    int NextCode();
    int OutputLine(const BYTE* bytes, int count);

    CByteSource& m_source;
    CImageRowCursor m_cursor;
    int m_height;
    bool m_interlaced;
    // Runs from 0 to 3 for the interlace passes; 4 means that every row has been delivered.
    int m_pass = 0;
    // Counts image rows from the top, unlike the raster's row indexes.
    int m_row = 0;

    // A data block announces its length in one byte, so 255 bytes hold the longest.
    std::array<BYTE, 255> m_block{};
    int m_blockSize = 0;
    int m_blockPos = 0;
    // Once set, it keeps the decoder from reading on into whatever follows the image data.
    bool m_dataEnded = false;
    // Number of high bits of m_currentByte that no code has used yet.
    int m_bitsLeft = 0;
    BYTE m_currentByte = 0;
    int m_codeSize = 0;

    // A code from firstFree on stands for the string of its prefix code followed by its suffix
    // byte. Lower codes are single pixels and need no entry.
    std::array<WORD, kMaxCodes> m_prefix{};
    std::array<BYTE, kMaxCodes> m_suffix{};
    // Walking the prefixes yields a string backwards; the stack turns it round.
    std::array<BYTE, kMaxCodes + 1> m_stack{};
};

bool GifImageDecoder::NextDataByte(BYTE& b) {
    if (m_blockPos >= m_blockSize) {
        // A block size of 0 is the terminator: the image data end there.
        const int size = m_dataEnded ? -1 : m_source.ReadByte();
        // A short read simply gives a shorter block; an empty one is treated like the terminator.
        m_blockSize = size > 0 ? static_cast<int>(m_source.Read(m_block.data(), static_cast<size_t>(size))) : 0;
        m_blockPos = 0;
        if (m_blockSize == 0) {
            m_dataEnded = true;
            return false;
        }
    }
    b = m_block[m_blockPos++];
    return true;
}

// Codes are packed from the low bits up. With 9-bit codes the bytes 0x34, 0x03 give 0x334, masked
// to 0x134; the 7 bits left of 0x03 start the next code. The result is -1 when the data end, even
// within a code.
int GifImageDecoder::NextCode() {
    if (m_bitsLeft == 0) {
        if (!NextDataByte(m_currentByte)) {
            return -1;
        }
        m_bitsLeft = 8;
    }
    int code = m_currentByte >> (8 - m_bitsLeft);
    while (m_codeSize > m_bitsLeft) {
        if (!NextDataByte(m_currentByte)) {
            return -1;
        }
        code |= m_currentByte << m_bitsLeft;
        m_bitsLeft += 8;
    }
    m_bitsLeft -= m_codeSize;
    return code & kCodeMask[m_codeSize];
}

int GifImageDecoder::OutputLine(const BYTE* bytes, int count) {
    if (!m_interlaced) {
        if (!m_cursor.IsOk()) {
            return -1;
        }
        // The cursor starts at the top row and moves one row down the picture per line; once it
        // leaves the raster, the next line is refused.
        m_cursor.WriteRow(bytes, count);
        m_cursor.PrevRow();
        return 0;
    }
    // The four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    if (m_pass >= 4) {
        return -1;
    }
    // Raster rows count from the bottom: in an image of 10 rows, image row 0 goes to raster row 9.
    m_cursor.SetRowIndex(m_height - m_row - 1);
    m_cursor.WriteRow(bytes, count);
    m_row += kStep[m_pass];
    // A low image can have no rows in some passes, hence a loop. With height 3, row 8 ends pass 0,
    // pass 1 would start at row 4 and is skipped, and the rows arrive as 0, 2, 1.
    while (m_pass < 4 && m_row >= m_height) {
        if (++m_pass < 4) {
            m_row = kStart[m_pass];
        }
    }
    return 0;
}

// badCodes counts codes beyond the next free one; they do not stop the decoding. If the source
// ends before the code size, the negative result of ReadByte is passed on.
int GifImageDecoder::Decode(int lineWidth, int& badCodes) {
    badCodes = 0;
    const int minSize = m_source.ReadByte();
    if (minSize < 0) {
        return minSize;
    }
    // Size 1 is outside the format but written by some encoders for two-colour pictures; its codes work as any.
    if (minSize < 1 || minSize > 9) {
        return kStatusBadCodeSize;
    }
    // For minSize 8 the codes start at 9 bits, clear is 256, end is 257, the first free code is
    // 258 and top is 512.
    m_codeSize = minSize + 1;
    const int clearCode = 1 << minSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    int nextFree = firstFree;
    int top = 1 << m_codeSize;

    std::vector<BYTE> line;
    try {
        line.resize(static_cast<size_t>(lineWidth) + 1);
    } catch (const std::bad_alloc&) {
        return kStatusOutOfMemory;
    }
    int filled = 0;
    size_t sp = 0;
    int oldCode = 0, firstChar = 0;

    // Puts one pixel into the line; a full line goes to the raster.
    auto put = [&](BYTE pixel) -> int {
        line[filled++] = pixel;
        if (filled == lineWidth) {
            filled = 0;
            return OutputLine(line.data(), lineWidth);
        }
        return 0;
    };

    int status = 0;
    int c;
    // Besides the end code, missing data and a full raster end the loop.
    while (status >= 0 && (c = NextCode()) != endCode) {
        if (c < 0) {
            break;
        }
        if (c == clearCode) {
            m_codeSize = minSize + 1;
            nextFree = firstFree;
            top = 1 << m_codeSize;
            // Several clear codes in a row act as one.
            while ((c = NextCode()) == clearCode) {
            }
            if (c == endCode || c < 0) {
                break;
            }
            // Right after a clear the table is empty, so only a single pixel can follow; a larger
            // code is replaced by 0.
            if (c >= nextFree) {
                c = 0;
            }
            // The first code adds no table entry, because there is no earlier string to extend.
            oldCode = firstChar = c;
            status = put(static_cast<BYTE>(c));
            // Codes widen once the next free code no longer fits; at size 1 that is already so after the clear.
            if (nextFree >= top && m_codeSize < kMaxCodeSize) {
                top <<= 1;
                ++m_codeSize;
            }
            continue;
        }
        int code = c;
        // The code about to be defined may already be used: it means the previous string plus that
        // string's first pixel. The codes 65, 258 after a clear give 65, then 65, 65. The extra
        // pixel is pushed first because it comes out last.
        if (code >= nextFree) {
            if (code > nextFree) {
                ++badCodes;
            }
            code = oldCode;
            m_stack[sp++] = static_cast<BYTE>(firstChar);
        }
        // Chains longer than the stack come only from damaged data; they end the decoding.
        while (code >= firstFree && sp < m_stack.size()) {
            m_stack[sp++] = m_suffix[code];
            code = m_prefix[code];
        }
        if (sp >= m_stack.size()) {
            break;
        }
        // The chain ends in a plain pixel, the first of the string, so it is pushed last and comes
        // out first.
        m_stack[sp++] = static_cast<BYTE>(code);
        // The new entry is the previous string plus the first pixel of this one. At 4096 entries
        // the table is full and nothing is added until the next clear.
        if (nextFree < top) {
            m_suffix[nextFree] = static_cast<BYTE>(firstChar = code);
            m_prefix[nextFree++] = static_cast<WORD>(oldCode);
            // c is stored and not code, which the walk along the prefixes has changed.
            oldCode = c;
        }
        // When entry 511 has been added, nextFree reaches 512 and the next code is read with 10
        // bits. At 12 bits the size stays.
        if (nextFree >= top && m_codeSize < kMaxCodeSize) {
            top <<= 1;
            ++m_codeSize;
        }
        while (sp > 0 && status >= 0) {
            status = put(m_stack[--sp]);
        }
        sp = 0;
    }
    if (status < 0) {
        return status;
    }
    // Data that stop within a line still deliver the pixels decoded so far.
    return filled > 0 ? OutputLine(line.data(), filled) : 0;
}

// The GIF LZW encoder: variable-length codes from 9 to 12 bits, open-addressing string table of 5003 slots.
class GifLzwEncoder {
public:
    explicit GifLzwEncoder(std::vector<BYTE>& out) : m_out(out) {}
    void Compress(const CImageImpl& impl);

private:
    static constexpr int kInitBits = 9;
    // Codes 258 to 4095 make at most 3838 strings, so the table has free slots left. The size is
    // prime, so a probe with a fixed step can reach every slot.
    static constexpr int kHashSize = 5003;
    static constexpr int kMaxMaxCode = 1 << kMaxCodeSize;
    static constexpr int kClearCode = 256;
    static constexpr int kEndCode = 257;

    static int MaxCode(int bits) { return (1 << bits) - 1; }
    void ClearHash() { m_hash.fill(-1); }
    void ClearBlock();
    void Output(int code);
    void PutByte(BYTE b);
    void FlushPacket();

    std::vector<BYTE>& m_out;
    // Holds -1 for a free slot, otherwise the pixel shifted left by 12 bits plus the prefix code;
    // m_codes holds the matching code at the same index.
    std::array<int32_t, kHashSize> m_hash{};
    std::array<WORD, kHashSize> m_codes{};
    int m_bits = kInitBits;
    int m_maxCode = MaxCode(kInitBits);
    int m_freeCode = kClearCode + 2;
    // Tells Output to return to 9 bits after the clear code itself has gone out at the old width.
    bool m_clearFlag = false;
    // Bits waiting for a full byte, lowest first; between calls fewer than 8 are pending.
    uint32_t m_accum = 0;
    int m_accumBits = 0;
    std::array<BYTE, 256> m_packet{};
    int m_packetSize = 0;
};

void GifLzwEncoder::PutByte(BYTE b) {
    m_packet[m_packetSize++] = b;
    // The packet is flushed early enough for its length to fit the single byte written in front of
    // it.
    if (m_packetSize >= 254) {
        FlushPacket();
    }
}

void GifLzwEncoder::FlushPacket() {
    if (m_packetSize > 0) {
        m_out.push_back(static_cast<BYTE>(m_packetSize));
        m_out.insert(m_out.end(), m_packet.begin(), m_packet.begin() + m_packetSize);
        m_packetSize = 0;
    }
}

// Writes the code at the current width and only then adjusts the width, so a change applies to the
// next code.
void GifLzwEncoder::Output(int code) {
    m_accum &= (1u << m_accumBits) - 1;
    m_accum |= static_cast<uint32_t>(code) << m_accumBits;
    m_accumBits += m_bits;
    while (m_accumBits >= 8) {
        PutByte(static_cast<BYTE>(m_accum));
        m_accum >>= 8;
        m_accumBits -= 8;
    }
    if (m_clearFlag) {
        m_bits = kInitBits;
        m_maxCode = MaxCode(m_bits);
        m_clearFlag = false;
    } else if (m_freeCode > m_maxCode) {
        // When m_freeCode reaches 512 it exceeds 511 and the width becomes 10. At 12 bits the
        // limit is 4096, which m_freeCode does not exceed, so a 13th bit is never added.
        ++m_bits;
        m_maxCode = m_bits == kMaxCodeSize ? kMaxMaxCode : MaxCode(m_bits);
    }
    if (code == kEndCode) {
        // The last byte is filled up with zero bits; the count may fall below zero here, as
        // nothing follows the end code.
        while (m_accumBits > 0) {
            PutByte(static_cast<BYTE>(m_accum));
            m_accum >>= 8;
            m_accumBits -= 8;
        }
        FlushPacket();
    }
}

void GifLzwEncoder::ClearBlock() {
    ClearHash();
    m_freeCode = kClearCode + 2;
    // The flag must be set before Output, which acts on it in the same call.
    m_clearFlag = true;
    Output(kClearCode);
}

// Reads one byte per pixel, so the raster must be 8-bit; EncodeGif checks this beforehand.
void GifLzwEncoder::Compress(const CImageImpl& impl) {
    const int width = impl.GetWidth(), height = impl.GetHeight(), rowBytes = impl.GetRowBytes();
    const BYTE* bits = impl.GetBits();
    int hashShift = 0;
    // 5003 doubles four times before it passes 65536, so the shift becomes 8 - 4 = 4. The first
    // slot, (pixel << 4) ^ current, then stays below 4096 and inside the table.
    for (int f = kHashSize; f < 65536; f *= 2) {
        ++hashShift;
    }
    hashShift = 8 - hashShift;

    ClearHash();
    Output(kClearCode);
    int current = -1;
    // The top of the picture is the last row in memory, so rows are taken from the end.
    for (int row = height - 1; row >= 0; --row) {
        const BYTE* line = bits + static_cast<size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const int pixel = line[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            // The prefix code fits in 12 bits, so each pair has its own key: pixel 2 after code
            // 300 gives 8192 + 300 = 8492 and starts at slot 32 ^ 300 = 268.
            const int32_t key = (pixel << kMaxCodeSize) + current;
            int i = (pixel << hashShift) ^ current;
            if (m_hash[i] == key) {
                current = m_codes[i];
                continue;
            }
            bool found = false;
            if (m_hash[i] >= 0) {
                // On a collision the step depends on the first slot: from 268 it is 4735, which
                // leads to slot 536 after wrapping. Slot 0 needs a step of 1, since 5003 would
                // lead back to itself.
                const int displacement = i == 0 ? 1 : kHashSize - i;
                do {
                    if ((i -= displacement) < 0) {
                        i += kHashSize;
                    }
                    if (m_hash[i] == key) {
                        current = m_codes[i];
                        found = true;
                        break;
                    }
                } while (m_hash[i] > 0);
            }
            if (found) {
                continue;
            }
            // The longest known string goes out before its extension is stored. Output thus sees
            // m_freeCode before it grows and widens in step with the decoder, whose table lags by
            // one entry.
            Output(current);
            if (m_freeCode < kMaxMaxCode) {
                m_codes[i] = static_cast<WORD>(m_freeCode++);
                m_hash[i] = key;
            } else {
                // With all codes used up the new string is not stored; the clear code makes the
                // reader start afresh as well.
                ClearBlock();
            }
            current = pixel;
        }
    }
    if (current >= 0) {
        // The string still being matched at the last pixel has not been written yet.
        Output(current);
    }
    Output(kEndCode);
}

// Low byte first: 300 becomes 44, 1.
void PutLe16(std::vector<BYTE>& out, int v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

} // namespace

void CImageRowCursor::MoveToTop() {
    m_column = 0;
    m_row = m_impl.GetHeight() - 1;
}

// Moves towards the bottom of the picture. From row 0 it goes to -1, which marks the raster as
// used up.
bool CImageRowCursor::PrevRow() {
    if (m_row < 0) {
        return false;
    }
    --m_row;
    return m_row >= 0;
}

void CImageRowCursor::SetRowIndex(int row) {
    // An index outside the raster is ignored and the cursor keeps its row.
    if (row >= 0 && row < m_impl.GetHeight()) {
        m_row = row;
    }
}

bool CImageRowCursor::IsOk() const {
    return m_impl.HasRaster() && m_impl.IsInside(m_column, m_row);
}

void CImageRowCursor::WriteRow(const BYTE* bytes, int count) {
    if (!IsOk()) {
        return;
    }
    const int width = m_impl.GetWidth();
    // A negative count stands for a full row. Longer input is cut to the width and to the row's
    // bytes, so a row cannot spill into the next.
    count = std::min(count < 0 ? width : std::min(count, width), m_impl.GetRowBytes());
    std::memcpy(m_impl.GetBits() + static_cast<size_t>(m_row) * m_impl.GetRowBytes(), bytes,
                static_cast<size_t>(count));
}

bool CImageGIF::Load(CByteSource& source) {
    m_transparentIndex = -1;
    BYTE header[13];
    // Four characters are compared, so both GIF87a and GIF89a pass.
    if (!source.ReadExact(header, sizeof header) || std::memcmp(header, "GIF8", 4) != 0) {
        return false;
    }
    BYTE table[768] = {};
    int tableSize = 0;
    if (header[10] & 0x80) {
        // The low three bits give the table size: 7 means 1 << 8 = 256 entries of three bytes.
        tableSize = 1 << ((header[10] & 7) + 1);
        source.Read(table, static_cast<size_t>(tableSize) * 3);
    }

    for (int introducer; (introducer = source.ReadByte()) >= 0;) {
        if (introducer == '!') {
            const int label = source.ReadByte();
            if (label < 0) {
                break;
            }
            if (label == 0xF9) {
                const int size = source.ReadByte();
                BYTE control[4];
                // At most four bytes are read, so a control block announcing any other length ends
                // the parsing.
                if (static_cast<int>(source.Read(control, sizeof control)) != size) {
                    break;
                }
                if (control[0] & 1) {
                    m_transparentIndex = control[3];
                }
            }
            // Skips the remaining sub-blocks up to the zero length; after a control block that is
            // normally just the terminator.
            for (int size; (size = source.ReadByte()) > 0;) {
                if (!source.Skip(static_cast<uint64_t>(size))) {
                    break;
                }
            }
            continue;
        }
        if (introducer != ',') {
            break;
        }
        BYTE descriptor[9];
        if (!source.ReadExact(descriptor, sizeof descriptor)) {
            break;
        }
        const BYTE packed = descriptor[8];
        if (packed & 0x80) {
            tableSize = 1 << ((packed & 7) + 1);
            // A local table overwrites the global one from the start, and tableSize now limits
            // what is used.
            source.Read(table, static_cast<size_t>(tableSize) * 3);
        }
        // The raster takes the size of this image from its descriptor; its position on the logical
        // screen is not used.
        Create(platform::ReadLe16(descriptor + 4), platform::ReadLe16(descriptor + 6), 8, -1);
        if (!HasRaster()) {
            return false;
        }
        if (tableSize > 0) {
            BYTE r[256] = {}, g[256] = {}, b[256] = {};
            bool hasWhite = false;
            for (int i = 0; i < tableSize; ++i) {
                r[i] = table[3 * i];
                g[i] = table[3 * i + 1];
                b[i] = table[3 * i + 2];
                hasWhite = hasWhite || (r[i] == 255 && g[i] == 255 && b[i] == 255);
            }
            int count = tableSize;
            if (m_transparentIndex >= 0) {
                const int t = m_transparentIndex;
                // CImageImpl::DrawPart looks up black and white in this palette for its masks. The
                // transparent entry is blackened first, then a shorter table is filled up with
                // white: with 16 colours, entries 16 to 255. A full table without white gives up
                // its last entry.
                r[t] = g[t] = b[t] = 0;
                if (tableSize < 256) {
                    std::fill(r + tableSize, r + 256, 255);
                    std::fill(g + tableSize, g + 256, 255);
                    std::fill(b + tableSize, b + 256, 255);
                } else if (!hasWhite) {
                    r[255] = g[255] = b[255] = 255;
                }
                count = 256;
            }
            SetPaletteFromArrays(count, r, g, b);
        }
        GifImageDecoder decoder(source, *this, (packed & 0x40) != 0);
        int badCodes = 0;
        const int status = decoder.Decode(GetWidth(), badCodes);
        // Other failures, such as data that break off, keep the lines decoded so far.
        if (status == kStatusBadCodeSize || status == kStatusOutOfMemory) {
            return false;
        }
        // Only the first image is read.
        break;
    }
    return true;
}

bool CImageGIF::LoadFile(const CString& path) {
    CFileByteSource file;
    return OpenPath(path, file) && Load(file);
}

GifEncodeResult EncodeGif(const CImageImpl& impl, std::vector<BYTE>& out) {
    out.clear();
    // Depth above 8 bits has its own result so that SaveFile can tell the user; lower depths or a
    // missing palette are just unsupported.
    if (impl.HasRaster() && impl.GetBitsPerPixel() > 8) {
        return GifEncodeResult::TooDeep;
    }
    if (!impl.HasRaster() || impl.GetBitsPerPixel() < 8 || impl.GetPalette() == nullptr) {
        return GifEncodeResult::Unsupported;
    }
    const int width = impl.GetWidth(), height = impl.GetHeight();
    try {
        // The fixed parts take just under 800 bytes; half a byte per pixel is an estimate, and the
        // vector grows if it falls short.
        out.reserve(800 + static_cast<size_t>(width) * height / 2);
        static const char kHead[] = "GIF87a";
        out.insert(out.end(), kHead, kHead + 6);
        PutLe16(out, width);
        PutLe16(out, height);
        out.push_back(0xE7); // global table of 256 entries, colour resolution 6
        out.push_back(0);
        out.push_back(0);
        const CImagePalette& palette = *impl.GetPalette();
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD q = palette.GetEntry(i);
            out.push_back(q.rgbRed);
            out.push_back(q.rgbGreen);
            out.push_back(q.rgbBlue);
        }
        out.push_back(',');
        PutLe16(out, 0);
        PutLe16(out, 0);
        PutLe16(out, width);
        PutLe16(out, height);
        // No local table and no interlacing, which matches the plain top-down order of Compress.
        out.push_back(0);
        out.push_back(8); // LZW minimum code size
        GifLzwEncoder(out).Compress(impl);
        // The empty block ends the image data; Compress has already flushed its last packet.
        out.push_back(0);
        out.push_back(';');
    } catch (const std::bad_alloc&) {
        out.clear();
        return GifEncodeResult::Unsupported;
    }
    return GifEncodeResult::Ok;
}

bool CImageGIF::SaveFile(const CString& path) {
    std::vector<BYTE> file;
    // Encoding comes before the writer is opened, so a refused raster does not touch the target
    // file.
    const GifEncodeResult encoded = EncodeGif(*this, file);
    if (encoded == GifEncodeResult::TooDeep) {
        ShowGifMessage("GIF Images must be 8 bit or less");
        return false;
    }
    if (encoded != GifEncodeResult::Ok) {
        return false;
    }
    if (!path.empty()) {
        m_path = path;
    }
    platform::SafeFileWriter writer(path);
    if (!writer.IsOpen()) {
        ShowGifMessage("Can't open GIF for writing");
        return false;
    }
    if (!writer.Write(file.data(), file.size()) || !writer.Commit()) {
        ShowGifMessage("Write Error in GIF file");
        return false;
    }
    return true;
}
