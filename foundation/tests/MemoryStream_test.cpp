/*
 * Puts values into a caller's buffer through CMemoryStream and compares the bytes, the values read
 * back and the cursor. A read must ask for the same forms in the same order as the write did,
 * because the images hold no type marks; lengths and counts stand in front of blocks and vectors,
 * and a zero byte ends a string. Two kinds of failure are kept apart: those that move nothing, and
 * those of composite forms that stop part-way. Reading is then repeated over a CStreamSource,
 * which fetches its bytes through a callback, and the last test splits text into lines with
 * CLineReader.
 */
#include "foundation/LineReader.h"
#include "foundation/MemoryStream.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A colour triple as the palettes keep one: red, green, blue.
struct Rgb {
    BYTE red, green, blue;
};

// Checks the position together with the rule that the bytes passed and the bytes remaining add up
// to the size, so a cursor and a remainder that drift apart are caught too.
void ExpectCursor(const CMemoryStream& s, uint32_t position) {
    EXPECT_EQ(s.GetPosition(), position);
    EXPECT_EQ(s.GetPosition() + s.GetRemaining(), s.GetSize());
}

// Every failing fixed-width put and get leaves cursor and buffer as they were.
TEST(MemoryStream, FailedPutsAndGetsMoveNothing) {
    // The size is one byte less than the operation needs, for example 59 for a LOGFONT image of 60
    // bytes. Keep it so when adding a row: a much smaller buffer would not catch a limit that is
    // off by one.
    struct Case {
        const char* name;
        uint32_t size;
        std::function<bool(CMemoryStream&)> op;
    };
    // In the WriteBlock row the block needs 4 + 2 = 6 bytes and has 5. The length alone would fit,
    // so the whole size must be checked before the first byte is written. WriteString("abc")
    // likewise needs a fourth byte for its zero.
    const Case cases[] = {
        {"WriteByte", 0, [](CMemoryStream& s) { return s.WriteByte(BYTE{1}); }},
        {"ReadByte", 0,
         [](CMemoryStream& s) {
             BYTE b;
             return s.ReadByte(b);
         }},
        {"WriteWord", 1, [](CMemoryStream& s) { return s.WriteWord(WORD{1}); }},
        {"ReadWord", 1,
         [](CMemoryStream& s) {
             short v;
             return s.ReadWord(v);
         }},
        {"WriteColor", 2, [](CMemoryStream& s) { return s.WriteColor(Rgb{1, 2, 3}); }},
        {"ReadColor", 2,
         [](CMemoryStream& s) {
             Rgb rgb;
             return s.ReadColor(rgb);
         }},
        {"WriteDword", 3, [](CMemoryStream& s) { return s.WriteDword(7); }},
        {"ReadDword", 3,
         [](CMemoryStream& s) {
             DWORD v;
             return s.ReadDword(v);
         }},
        {"WriteAccel", 5,
         [](CMemoryStream& s) {
             return s.WriteAccel(ACCEL{1, 2, 3});
         }},
        {"ReadAccel", 5,
         [](CMemoryStream& s) {
             ACCEL a;
             return s.ReadAccel(a);
         }},
        {"WriteDouble", 7, [](CMemoryStream& s) { return s.WriteDouble(1.5); }},
        {"ReadDouble", 7,
         [](CMemoryStream& s) {
             double d;
             return s.ReadDouble(d);
         }},
        {"WriteRect", 15, [](CMemoryStream& s) { return s.WriteRect(CRect(1, 2, 3, 4)); }},
        {"ReadRect", 15,
         [](CMemoryStream& s) {
             CRect r;
             return s.ReadRect(r);
         }},
        {"WriteLogFont", 59, [](CMemoryStream& s) { return s.WriteLogFont(LOGFONT{}); }},
        {"ReadLogFont", 59,
         [](CMemoryStream& s) {
             LOGFONT f;
             return s.ReadLogFont(f);
         }},
        {"WriteString", 3, [](CMemoryStream& s) { return s.WriteString("abc"); }},
        {"WriteBlock", 5, [](CMemoryStream& s) { return s.WriteBlock("xy", 2); }},
        {"WriteZeros", 3, [](CMemoryStream& s) { return s.WriteZeros(4); }},
        {"Skip", 3, [](CMemoryStream& s) { return s.Skip(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The additional byte lies in front of the stream. It keeps the vector from being empty in
        // the rows of size 0, starts the stream at an odd address, and shows a write that lands
        // before the beginning.
        Bytes buffer(c.size + 1, 0xAA);
        CMemoryStream s(buffer.data() + 1, c.size);
        EXPECT_FALSE(c.op(s));
        ExpectCursor(s, 0);
        // The fill value must survive everywhere; a put that wrote some bytes and then took back
        // only its cursor would fail here.
        EXPECT_EQ(buffer, Bytes(c.size + 1, 0xAA));
    }
}

TEST(MemoryStream, ThreeByteBufferTakesThreeBytesButNoDword) {
    Bytes buffer(3);
    CMemoryStream s(buffer.data(), 3);
    // The refused dword must not use up the three bytes, which the single-byte writes below then
    // fill.
    EXPECT_FALSE(s.WriteDword(1));
    ExpectCursor(s, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s.WriteByte(BYTE(i + 1)));
    EXPECT_FALSE(s.WriteByte(BYTE{4}));
    ExpectCursor(s, 3);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3}));
}

// The byte images of the fixed-width forms, little-endian and packed.
TEST(MemoryStream, FixedWidthByteImages) {
    // The expected bytes also set the size of the buffer, so a row passes only if the write fills
    // it exactly.
    struct Case {
        const char* name;
        std::function<bool(CMemoryStream&)> write;
        Bytes expected;
    };
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfCharSet = RUSSIAN_CHARSET;
    std::strcpy(font.lfFaceName, "Arial");
    Bytes fontBytes(60, 0);
    // The height -12 is 0xFFFFFFF4 and gives F4 FF FF FF. Twelve zero bytes follow for width,
    // escapement and orientation, then the weight 700, which is 0x02BC, as BC 02 00 00.
    const BYTE fontHead[] = {0xF4, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xBC, 0x02, 0, 0};
    std::memcpy(fontBytes.data(), fontHead, sizeof fontHead);
    // The charset is the fourth of the eight single-byte fields that begin at offset 20, hence 23.
    // The face name follows them at 28, and its 32 bytes bring the image to 60.
    fontBytes[23] = 0xCC;
    std::memcpy(fontBytes.data() + 28, "Arial", 5);
    // The argument's type picks the bytes: 1.0f goes through WriteDword as its bit pattern
    // 0x3F800000, not as the integer 1, while RGB(1, 2, 3) is 0x00030201 and so comes out as 1, 2,
    // 3, 0.
    const Case cases[] = {
        {"byte", [](CMemoryStream& s) { return s.WriteByte(true) && s.WriteByte(char(-1)); }, {1, 0xFF}},
        {"word", [](CMemoryStream& s) { return s.WriteWord(short(-2)); }, {0xFE, 0xFF}},
        {"colour", [](CMemoryStream& s) { return s.WriteColor(Rgb{0x10, 0x20, 0x30}); }, {0x10, 0x20, 0x30}},
        {"dword", [](CMemoryStream& s) { return s.WriteDword(RGB(1, 2, 3)); }, {1, 2, 3, 0}},
        {"float", [](CMemoryStream& s) { return s.WriteDword(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"double", [](CMemoryStream& s) { return s.WriteDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"accel",
         [](CMemoryStream& s) {
             // The image takes six bytes: the flags byte is followed by a zero byte, so that key
             // and command each start at an even offset.
             return s.WriteAccel(ACCEL{0x0B, 'A', ID_FILE_OPEN});
         },
         {0x0B, 0x00, 0x41, 0x00, 0x01, 0x7D}},
        {"rect",
         [](CMemoryStream& s) { return s.WriteRect(CRect(1, -1, 256, 2)); },
         {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 2, 0, 0, 0}},
        {"int pair",
         [](CMemoryStream& s) { return s.WriteIntPair(CPoint(3, -3)); },
         {3, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}},
        {"logfont", [&](CMemoryStream& s) { return s.WriteLogFont(font); }, fontBytes},
        {"empty string", [](CMemoryStream& s) { return s.WriteString(""); }, {0}},
        {"string", [](CMemoryStream& s) { return s.WriteString("\xC1x"); }, {0xC1, 'x', 0}},
        {"empty block", [](CMemoryStream& s) { return s.WriteBlock(nullptr, 0); }, {0, 0, 0, 0}},
        {"block", [](CMemoryStream& s) { return s.WriteBlock("ab", 2); }, {2, 0, 0, 0, 'a', 'b'}},
        {"int vector",
         [](CMemoryStream& s) {
             return s.WriteIntVector(std::vector<int>{5, -1});
         },
         {2, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"zeros", [](CMemoryStream& s) { return s.WriteByte(BYTE{9}) && s.WriteZeros(3); }, {9, 0, 0, 0}},
        // A whole record's fields, at odd places as bead records put them.
        {"record fields",
         [](CMemoryStream& s) {
             // Reserve hands out the place for 1 + 8 + 4 + 2 + 1 = 16 bytes in one step, with one
             // check for all of them. The Store calls after it take no size, so the sum must be
             // kept in step with the fields.
             BYTE* at = s.Reserve(16);
             if (at == nullptr)
                 return false;
             *at++ = 7;
             // Store returns the address behind the value it wrote. The value's type sets the
             // width, which is why the integers below are spelled int32_t and uint16_t.
             at = CMemoryStream::Store(at, -2.0);
             at = CMemoryStream::Store(at, int32_t{-3});
             at = CMemoryStream::Store(at, uint16_t{0x1234});
             *at = 9;
             return true;
         },
         {7, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFD, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buffer(c.expected.size(), 0xAA);
        CMemoryStream s(buffer.data(), static_cast<uint32_t>(buffer.size()));
        ASSERT_TRUE(c.write(s));
        // Nothing may remain: the cursor has moved over the whole image, also when the bytes were
        // filled in through the pointer from Reserve.
        EXPECT_EQ(s.GetRemaining(), 0u);
        EXPECT_EQ(buffer, c.expected);
    }
    // The record's fields read back from those bytes.
    Bytes record = cases[std::size(cases) - 1].expected;
    // The record is taken from the table's last row, so a new row has to go in before it.
    CMemoryStream s(record.data(), static_cast<uint32_t>(record.size()));
    const BYTE* at = s.Take(16);
    ASSERT_NE(at, nullptr);
    double d = 0;
    int32_t i = 0;
    uint16_t w = 0;
    // The first byte, 7, is skipped by hand. From there each Load returns the address of the next
    // field, and the target's type decides whether 8, 4 or 2 bytes are read.
    at = CMemoryStream::Load(at + 1, d);
    at = CMemoryStream::Load(at, i);
    CMemoryStream::Load(at, w);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(w, 0x1234);
}

TEST(MemoryStream, RecordsReadBackAsWritten) {
    // Zeroed as a whole, because the structures are later compared with memcmp and the unused end
    // of the face name counts there too.
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfItalic = 1;
    font.lfCharSet = RUSSIAN_CHARSET;
    std::strcpy(font.lfFaceName, "Arial");
    // Any plain 16-byte value can travel through the rect form. This one is written from its own
    // type and read into a CRect, and only the bytes are compared.
    struct Uuid {
        BYTE b[16];
    } id{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    Bytes buffer(400);
    CMemoryStream w(buffer.data(), 400);
    // The chain of && keeps the order of the writes, which is the layout of the data. They come to
    // 148 bytes, so the 400 provided leave room.
    ASSERT_TRUE(w.WriteByte(true) && w.WriteWord(WORD{0xBEEF}) && w.WriteColor(Rgb{7, 8, 9}) && w.WriteDword(-5) &&
                w.WriteDword(2.5f) && w.WriteAccel(ACCEL{3, 'Z', 40000}) && w.WriteDouble(0.1) &&
                w.WriteRect(CRect(-1, 2, -3, 4)) && w.WriteRect(id) && w.WriteLogFont(font) &&
                w.WriteString("\xC0\xC1\xC2") && w.WriteString("") &&
                w.WriteIntVector(std::vector<COLORREF>{RGB(1, 2, 3)}) && w.WriteIntPair(CSize(-7, 8)) &&
                w.WriteBlock("\0\1\2", 3));
    const uint32_t written = w.GetPosition();

    // The reader gets only the bytes written, not the whole buffer, so that a remainder of 0 at
    // the end proves that reads and writes consumed the same number.
    CMemoryStream r(buffer.data(), written);
    bool flag = false;
    WORD word = 0;
    Rgb rgb{};
    int dword = 0;
    float f = 0;
    ACCEL accel{};
    double d = 0;
    CRect rect;
    CRect id2;
    LOGFONT font2{};
    // The string and the vector below start with old contents, to show that a read replaces them
    // instead of appending or leaving them when the stored text is empty.
    CString text, empty = "junk";
    std::vector<COLORREF> colours{9, 9};
    CSize size;
    Bytes block;
    int n = -1;
    ASSERT_TRUE(r.ReadByte(flag) && r.ReadWord(word) && r.ReadColor(rgb) && r.ReadDword(dword) &&
                r.ReadDword(f) && r.ReadAccel(accel) && r.ReadDouble(d) && r.ReadRect(rect) && r.ReadRect(id2) &&
                r.ReadLogFont(font2) && r.ReadString(text) && r.ReadString(empty) && r.ReadIntVector(colours) &&
                r.ReadIntPair(size) && r.ReadBlock(block, n));
    EXPECT_EQ(r.GetRemaining(), 0u);
    EXPECT_TRUE(flag);
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(RGB(rgb.red, rgb.green, rgb.blue), RGB(7, 8, 9));
    EXPECT_EQ(dword, -5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(accel.fVirt, 3);
    EXPECT_EQ(accel.key, 'Z');
    EXPECT_EQ(accel.cmd, 40000);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(rect, CRect(-1, 2, -3, 4));
    EXPECT_EQ(std::memcmp(id.b, &id2, 16), 0);
    EXPECT_EQ(std::memcmp(&font, &font2, sizeof font), 0);
    EXPECT_EQ(text, "\xC0\xC1\xC2");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(colours, std::vector<COLORREF>{RGB(1, 2, 3)});
    EXPECT_EQ(size, CSize(-7, 8));
    EXPECT_EQ(n, 3);
    // The block begins with a zero byte, which would end a string at once; its length in front
    // carries it through.
    EXPECT_EQ(block, (Bytes{0, 1, 2}));
    EXPECT_EQ(CMemoryStream::SizeOfString("abc"), 4u);
    // Four bytes for the count and three times four for the items make 16, as the string above
    // needs its three characters and the zero.
    EXPECT_EQ(CMemoryStream::SizeOfIntVector(std::vector<int>(3)), 16u);
}

TEST(MemoryStream, StringReads) {
    // The bytes consumed include the terminator: "ab" takes 3 and leaves 'c' unread. Without a
    // terminator the read fails, the caller's text stays "keep" and the cursor stays at 0.
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        CString text;
        uint32_t consumed;
    };
    const Case cases[] = {
        {"empty", {0, 'x'}, true, "", 1},
        {"text", {'a', 'b', 0, 'c'}, true, "ab", 3},
        {"no terminator", {'a', 'b', 'c'}, false, "keep", 0},
        {"nothing left", {}, false, "keep", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buffer = c.bytes;
        CMemoryStream s(buffer.data(), static_cast<uint32_t>(buffer.size()));
        CString text = "keep";
        EXPECT_EQ(s.ReadString(text), c.ok);
        EXPECT_EQ(text, c.text);
        ExpectCursor(s, c.consumed);
    }
}

TEST(MemoryStream, BlockReads) {
    // Once the four bytes of the length are read, they stay consumed even if the length is then
    // refused, so those rows end at 4. Only when the length itself is cut short does the cursor
    // stay at 0. An empty block succeeds but leaves the caller's old bytes in place, so success
    // alone does not mean that the vector was replaced.
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        Bytes block;
        uint32_t consumed;
    };
    // 0x7FFFFFFF is still positive as an int, so a test of the sign does not stop it; it has to be
    // compared with the one byte that remains.
    const Case cases[] = {
        {"empty block keeps the caller's", {0, 0, 0, 0}, true, {7}, 4},
        {"two bytes", {2, 0, 0, 0, 5, 6, 9}, true, {5, 6}, 6},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1}, false, {7}, 4},
        {"longer than what remains", {3, 0, 0, 0, 1, 2}, false, {7}, 4},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 1}, false, {7}, 4},
        {"no length", {1, 0}, false, {7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buffer = c.bytes;
        CMemoryStream s(buffer.data(), static_cast<uint32_t>(buffer.size()));
        Bytes block{7};
        int n = -1;
        EXPECT_EQ(s.ReadBlock(block, n), c.ok);
        EXPECT_EQ(block, c.block);
        ExpectCursor(s, c.consumed);
    }
    Bytes buffer(8);
    CMemoryStream s(buffer.data(), 8);
    // The negative length is refused before its four bytes are written, although they would fit.
    EXPECT_FALSE(s.WriteBlock("x", -1));
    ExpectCursor(s, 0);
}

TEST(MemoryStream, CompositeReadsStopWhereTheyFail) {
    Bytes six(6, 1);
    CMemoryStream pair(six.data(), 6);
    int x = 0, y = 0;
    // The first int takes four of the six bytes and the second finds two. Unlike the fixed-width
    // forms, the pair does not go back, so the cursor stays at 4.
    EXPECT_FALSE(pair.ReadIntPair(x, y));
    ExpectCursor(pair, 4);

    // A count of 0xFFFFFFFF over 8 bytes: two items, then failure, and nothing large reserved.
    Bytes ints = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0};
    CMemoryStream iv(ints.data(), static_cast<uint32_t>(ints.size()));
    std::vector<int> items{9, 9, 9};
    EXPECT_FALSE(iv.ReadIntVector(items));
    EXPECT_EQ(items, (std::vector<int>{1, 2}));
    // The vector came with room for three items, so a capacity of at most 3 shows that the count
    // in the data was not used to reserve memory.
    EXPECT_LE(items.capacity(), 3u);

    Bytes none = {1, 0};
    CMemoryStream nv(none.data(), 2);
    items = {9};
    // The two bytes do not even make a count, yet the old item is gone: the vector is emptied on
    // failure as well.
    EXPECT_FALSE(nv.ReadIntVector(items));
    EXPECT_TRUE(items.empty());
}

// A stream over a source sees the bytes through a small window; what straddles the window's end reads whole.
TEST(MemoryStream, ReadsThroughASourceWindow) {
    std::vector<BYTE> bytes;
    {
        std::vector<BYTE> buffer(64);
        CMemoryStream out(buffer.data(), 64);
        ASSERT_TRUE(out.WriteDword(0x01020304) && out.WriteString("a longer text") && out.WriteZeros(9) &&
                    out.WriteBlock("xyz12", 5) && out.WriteDouble(2.5));
        // Only the written part is kept, 4 + 14 + 9 + 9 + 8 = 44 bytes, so the source ends exactly
        // behind the double.
        bytes.assign(buffer.begin(), buffer.begin() + out.GetPosition());
    }
    // With windows of 1 and 2 even the dword is split, with 5 the double still is, and 100 holds
    // all 44 bytes at once.
    for (uint32_t window : {1u, 2u, 5u, 100u}) {
        SCOPED_TRACE(window);
        size_t at = 0;
        int reads = 0;
        // The callback copies the next n bytes without a check of its own, so it relies on being
        // asked for no more than the size given to the source.
        CStreamSource source(static_cast<uint32_t>(bytes.size()), window, [&](BYTE* target, size_t n) {
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, target);
            at += n;
            ++reads;
            return true;
        });
        CMemoryStream in(source);
        // What remains is counted over the whole source, not over the bytes in the window.
        EXPECT_EQ(in.GetRemaining(), bytes.size());
        int32_t v = 0;
        CString text;
        std::vector<BYTE> block;
        int n = 0;
        double d = 0;
        ASSERT_TRUE(in.ReadDword(v) && in.ReadString(text) && in.Skip(9) && in.ReadBlock(block, n) && in.ReadDouble(d));
        EXPECT_EQ(v, 0x01020304);
        EXPECT_EQ(text, "a longer text");
        EXPECT_EQ(std::string(block.begin(), block.end()), "xyz12");
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_FALSE(in.Skip(1));
        // A window shorter than the data needs at least two fetches, which shows that it really
        // was refilled.
        EXPECT_GE(reads, window < bytes.size() ? 2 : 1);
    }
    // A source that fails gives nothing more, and the stream stays safe to use.
    CStreamSource failing(100, 8, [](BYTE*, size_t) { return false; });
    CMemoryStream in(failing);
    int32_t v = 0;
    EXPECT_FALSE(in.ReadDword(v));
    EXPECT_FALSE(in.ReadDword(v));
    // The source announced 100 bytes, but after the failed fetch the stream counts none as
    // remaining.
    EXPECT_EQ(in.GetRemaining(), 0u);
    // A text without its zero byte fails at the source's end.
    const std::string open = "no end";
    // Six bytes through a window of two make the search for the zero byte pass several refills.
    // The offset belongs to the lambda itself, so it has to be mutable to advance from call to
    // call.
    CStreamSource unterminated(static_cast<uint32_t>(open.size()), 2,
                               [&, at = size_t{0}](BYTE* target, size_t n) mutable {
                                   std::copy_n(open.begin() + static_cast<std::ptrdiff_t>(at), n, target);
                                   at += n;
                                   return true;
                               });
    CMemoryStream text(unterminated);
    CString read;
    EXPECT_FALSE(text.ReadString(read));
}

TEST(LineReader, YieldsNonEmptyLines) {
    // CR and LF both end a line, and a run of them after a line counts as one break, so
    // "a\r\n\r\nb\n" gives "a" and "b". A text that starts with a break gives no lines at all,
    // even with "abc" behind it.
    struct Case {
        const char* name;
        CString text;
        std::vector<CString> lines;
    };
    const Case cases[] = {
        {"blank lines between", "a\r\n\r\nb\n", {"a", "b"}},
        {"leading line break", "\r\nabc", {}},
        {"lone CR", "x\ry", {"x", "y"}},
        {"no break", "one", {"one"}},
        {"only breaks", "\n\r\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLineReader reader(c.text);
        std::vector<CString> lines;
        CString line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        // The end is lasting: asking again after the first false gives false again.
        EXPECT_FALSE(reader.ReadLine(line));
    }
}

} // namespace
