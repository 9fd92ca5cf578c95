/*
 * Checks the packed bitmap format and the in-memory clipboard that stands in for the desktop's.
 * The bitmap tests build a DIB from RGB bytes, compare it byte by byte, read it back, then spoil
 * it one way at a time to see the reader refuse it. The clipboard tests create a CMemoryClipboard
 * and talk to it through the global Clipboard() call, which reaches that object while it lives.
 * They share one small picture, kRgb3x2, and each test makes its own clipboard.
 */
#include "platform/testing/MemoryClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace platform;

namespace {

// Two rows of three RGB pixels, top row first and unpadded, the form MakePackedDib takes and
// ReadPackedDib gives back. The eighteen values all differ, so a swapped channel, pixel or row
// shows up.
const std::vector<BYTE> kRgb3x2 = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  // top row
    10, 11, 12, 13, 14, 15, 16, 17, 18, // bottom row
};

BITMAPINFOHEADER HeaderOf(const std::vector<BYTE>& dib) {
    // Copied out with memcpy because the bytes of a vector are not header objects. The caller must
    // pass at least 40 bytes, since nothing here checks the size.
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    return h;
}

} // namespace

TEST(PackedDib, LayoutIsBottomUpBgrWithPaddedRows) {
    const auto dib = MakePackedDib(3, 2, kRgb3x2);
    // A row of 3 pixels takes 9 bytes and is padded to 12, the next multiple of four, so two rows
    // add 24 bytes to the 40-byte header.
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    const auto h = HeaderOf(dib);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 24u);
    EXPECT_EQ(h.biClrUsed, 0u);
    const std::vector<BYTE> pixels(dib.begin() + 40, dib.end());
    // The bottom row comes first and each pixel is turned to blue, green, red: 10, 11, 12 is
    // stored as 12, 11, 10. Three zero bytes fill each row up to 12.
    EXPECT_EQ(pixels, (std::vector<BYTE>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, //
                                         3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0}));

    int w = 0, hgt = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(ReadPackedDib(dib, w, hgt, rgb));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(hgt, 2);
    EXPECT_EQ(rgb, kRgb3x2);
}

TEST(PackedDib, OtherFormsAndDamageAreRefused) {
    const auto good = MakePackedDib(3, 2, kRgb3x2);
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&, BITMAPINFOHEADER&)> spoil;
    } cases[] = {
        {"short header", [](auto& d, auto&) { d.resize(39); }},
        {"short pixels", [](auto& d, auto&) { d.resize(d.size() - 1); }},
        {"header size", [](auto&, auto& h) { h.biSize = 108; }},
        {"32 bits", [](auto&, auto& h) { h.biBitCount = 32; }},
        {"compressed", [](auto&, auto& h) { h.biCompression = BI_RLE8; }},
        {"colour table", [](auto&, auto& h) { h.biClrUsed = 2; }},
        {"two planes", [](auto&, auto& h) { h.biPlanes = 2; }},
        {"top-down", [](auto&, auto& h) { h.biHeight = -2; }},
        {"no width", [](auto&, auto& h) { h.biWidth = 0; }},
        {"huge", [](auto&, auto& h) { h.biWidth = h.biHeight = 0x7FFFFFFF; }},
    };
    // Each case starts from a fresh copy of the good bitmap, so just one thing is wrong at a time.
    for (const auto& c : cases) {
        std::vector<BYTE> dib = good;
        BITMAPINFOHEADER h = HeaderOf(dib);
        c.spoil(dib, h);
        // The cases that change header fields work on the copy h, which has to be written back.
        // The 39-byte case has no room for a header and is left cut short.
        if (dib.size() >= sizeof h)
            std::memcpy(dib.data(), &h, sizeof h);
        int w = 0, hgt = 0;
        std::vector<BYTE> rgb;
        EXPECT_FALSE(ReadPackedDib(dib, w, hgt, rgb)) << c.what;
    }
    // One byte short of the 18 that 3 by 2 pixels need.
    EXPECT_TRUE(MakePackedDib(3, 2, std::vector<BYTE>(17)).empty());
    EXPECT_TRUE(MakePackedDib(0, 2, {}).empty());
    // The buffer has the right size for this width, so the edge limit alone can be the reason for
    // the empty answer.
    EXPECT_TRUE(MakePackedDib(kMaxDibEdge + 1, 1, std::vector<BYTE>(size_t(kMaxDibEdge + 1) * 3)).empty());
}

TEST(MemoryClipboard, HoldsOneTextOrOnePicture) {
    CMemoryClipboard clipboard;
    const auto dib = MakePackedDib(3, 2, kRgb3x2);
    CString text;
    std::vector<BYTE> picture;

    EXPECT_FALSE(Clipboard().HasText());
    EXPECT_FALSE(Clipboard().GetText(text));
    EXPECT_TRUE(Clipboard().SetText("\xCF\xF0\xE8\xE2\xE5\xF2"));
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_FALSE(Clipboard().HasPicture());
    EXPECT_TRUE(Clipboard().GetText(text));
    EXPECT_EQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2");

    EXPECT_TRUE(Clipboard().SetPicture(dib));
    EXPECT_FALSE(Clipboard().HasText()) << "the picture replaced the text";
    EXPECT_FALSE(Clipboard().GetText(text));
    EXPECT_TRUE(Clipboard().GetPicture(picture));
    EXPECT_EQ(picture, dib);

    // The last pixel byte is cut off. The picture must be checked before the old content is
    // dropped, or a failed call would empty the clipboard.
    EXPECT_FALSE(Clipboard().SetPicture(std::vector<BYTE>(dib.begin(), dib.end() - 1)));
    EXPECT_TRUE(Clipboard().HasPicture()) << "a refused picture leaves the clipboard as it was";

    // An empty text still counts as text: it replaces the picture, and HasText answers true.
    EXPECT_TRUE(Clipboard().SetText(""));
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_FALSE(Clipboard().HasPicture());
}

TEST(MemoryClipboard, BusyOrMissingAnswersFalse) {
    {
        // The inner block ends this clipboard's life, so the calls after it find none in place.
        CMemoryClipboard clipboard;
        ASSERT_TRUE(Clipboard().SetText("kept"));
        clipboard.SetBusy(true);
        CString text;
        std::vector<BYTE> picture;
        EXPECT_FALSE(Clipboard().SetText("new"));
        EXPECT_FALSE(Clipboard().GetText(text));
        EXPECT_FALSE(Clipboard().HasText());
        EXPECT_FALSE(Clipboard().SetPicture(MakePackedDib(3, 2, kRgb3x2)));
        EXPECT_FALSE(Clipboard().GetPicture(picture));
        EXPECT_FALSE(Clipboard().HasPicture());
        clipboard.SetBusy(false);
        // Busy refuses the calls but does not touch the content: the refused "new" and the refused
        // picture left "kept" in place.
        EXPECT_TRUE(Clipboard().GetText(text));
        EXPECT_EQ(text, "kept");
    }
    CString text;
    EXPECT_FALSE(Clipboard().SetText("nobody"));
    EXPECT_FALSE(Clipboard().GetText(text));
}
