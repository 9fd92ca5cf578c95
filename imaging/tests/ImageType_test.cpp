/*
 * Checks the table of picture formats and the lookups that lead into it from an extension, a type
 * code or a file's first bytes. The tests reach the same row by different ways and compare
 * addresses, as .ico and .wmf share the code -1. For rows with a writer, a picture is encoded,
 * recognised by its signature and decoded without a name to help. File name splitting is covered
 * too, as its result feeds the extension lookup.
 */
#include "imaging/ImageType.h"
#include "imaging/KitPictures.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace imaging_test;

// Copies by the view's length, so zero bytes inside a signature are kept.
std::vector<BYTE> Bytes(std::string_view text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// Every extension and every signature leads to its format's type code, in either letter case; only the first
// extension of a format is in the type table.
TEST(PictureFormats, ExtensionsAndSignaturesGiveTheirTypeCodes) {
    using namespace std::string_view_literals;
    struct Case {
        const char* extension;
        int type;
        // False for a second spelling such as .jpeg, which FindPictureFormat knows and
        // TypeFromExtension does not. For .ico and .wmf the flag decides nothing, as -1 is
        // expected either way.
        bool inTypeTable;
    };
    const std::vector<Case> extensions = {
        {".bmp", 0, true}, {".jpg", 1, true}, {".jpeg", 1, false}, {".gif", 2, true},  {".xpm", 3, true},
        {".png", 4, true}, {".tif", 5, true}, {".tiff", 5, false}, {".psd", 6, true},  {".tga", 7, true},
        {".pcx", 8, true}, {".emf", 9, true}, {".clc", 10, true},  {".ico", -1, true},  {".wmf", -1, true},
    };
    for (const Case& c : extensions) {
        for (const std::string& spelling : {std::string(c.extension), platform::Cp1251ToUpper(c.extension)}) {
            const PictureFormat* format = FindPictureFormat(spelling);
            ASSERT_NE(format, nullptr) << spelling;
            EXPECT_EQ(format->type, c.type) << spelling;
            // FindPictureFormat wants the leading dot and TypeFromExtension goes without it, so it
            // is skipped here.
            EXPECT_EQ(TypeFromExtension(spelling.c_str() + 1), c.inTypeTable ? c.type : -1) << spelling;
        }
    }
    // Only the whole text matches: a missing dot, a trailing blank or a mere beginning such as
    // ".b" finds nothing.
    for (const char* unknown : {"", ".", ".wbmp", ".jpe", "bmp", ".bmp ", ".b"}) {
        EXPECT_EQ(FindPictureFormat(unknown), nullptr) << unknown;
    }

    // The sv suffix gives each literal its full length; as a plain char pointer it would end at
    // its first zero byte.
    const std::vector<std::pair<std::string_view, int>> signatures = {
        {"BM"sv, 0},        {"GIF87a"sv, 2},  {"GIF89a"sv, 2},        {"\xFF\xD8\xFF\xE0"sv, 1}, {"\x89PNG\r\n"sv, 4},
        {"II*\0\x08"sv, 5}, {"MM\0*\0"sv, 5}, {"\0\0\1\0\1\0"sv, -1}, {"8BPS\0\1"sv, 6},
        {"\xD7\xCD\xC6\x9A\0"sv, -1}, {"\1\0\x09\0\0\3"sv, -1}, {"\2\0\x09\0\0\3"sv, -1},
    };
    for (const auto& [start, type] : signatures) {
        const PictureFormat* format = FindPictureFormatOfBytes(Bytes(start));
        ASSERT_NE(format, nullptr) << type;
        EXPECT_EQ(format->type, type);
        // Both lookups have to hand out the same row; the type alone would not tell apart two
        // formats coded -1.
        EXPECT_EQ(format, FindPictureFormat(format->extensions[0]));
    }
    // The beginning of a signature is not enough, and the order of bytes counts: "MM*\0" fails
    // where "MM\0*" is accepted.
    for (std::string_view junk : {""sv, "B"sv, "GIF"sv, "\x89PN"sv, "II*"sv, "\0\0\2\0"sv, "MM*\0"sv}) {
        EXPECT_EQ(FindPictureFormatOfBytes(Bytes(junk)), nullptr) << junk.size();
    }
}

// The table is consistent: every row is found again by each of its extensions, by each of its signatures and,
// when it has one, by its type code.
TEST(PictureFormats, EveryRowRoundTrips) {
    // Taken by reference, because the lookups are compared with the addresses of the rows
    // themselves.
    for (const PictureFormat& format : GetPictureFormats()) {
        const std::string name(format.extensions[0]);
        for (std::string_view extension : format.extensions) {
            // Slots that a format does not use are empty and are passed over.
            if (!extension.empty()) {
                EXPECT_EQ(FindPictureFormat(extension), &format) << extension;
            }
        }
        for (std::string_view signature : format.signatures) {
            if (!signature.empty()) {
                EXPECT_EQ(FindPictureFormatOfBytes(Bytes(signature)), &format) << name;
            }
        }
        // Rows without a code cannot be found by it; asking for None gives null, not the first
        // such row.
        if (format.type != ImageTypeCode::None) {
            EXPECT_EQ(FindPictureFormatOfType(format.type), &format) << name;
        }
        // What the kit reads or writes it needs a kit codec for.
        if (format.reader == PictureCodec::Kit || format.writer == PictureCodec::Kit) {
            EXPECT_NE(format.kit, platform::KitFormat::Unknown) << name;
        }
    }
    EXPECT_EQ(FindPictureFormatOfType(ImageTypeCode::None), nullptr);
    EXPECT_EQ(FindPictureFormatOfType(11), nullptr);
}

// What a writer makes is told back as its own format by its first bytes and read again at its size.
TEST(PictureFormats, EveryWriterIsReadBackByItsSignature) {
    const CImage image = Painted(5, 3, [](int x, int y) { return RGB(x * 40, y * 80, 100); });
    std::unique_ptr<platform::KitImage> kit;
    ASSERT_TRUE(image.MakeKitImage(kit, platform::KitImage::kDefaultDpi));
    for (const PictureFormat& format : GetPictureFormats()) {
        const std::string name(format.extensions[0]);
        std::vector<BYTE> bytes;
        if (format.writer == PictureCodec::None) {
            EXPECT_FALSE(EncodePicture(*kit, format, bytes)) << name;
            EXPECT_TRUE(bytes.empty()) << name;
            continue;
        }
        ASSERT_TRUE(EncodePicture(*kit, format, bytes)) << name;
        // This also fails if a writer's format has no signature in the table or is taken for
        // another row.
        EXPECT_EQ(FindPictureFormatOfBytes(bytes), &format) << name;
        platform::KitImage back;
        // Only the size is compared, since a lossy format would not keep the pixels.
        ASSERT_TRUE(DecodePictureBySignature(bytes, back)) << name;
        EXPECT_EQ(back.GetWidth(), 5) << name;
        EXPECT_EQ(back.GetHeight(), 3) << name;
    }
}

// The last dot counts, and only behind the last slash or backslash, so a dot in a folder's name is
// ignored. A dot at the very start still begins an extension, while one at the end gives null.
TEST(PictureFormats, FileExtensionComesFromTheLastComponentOnly) {
    struct Case {
        const char* name;
        const char* extension; // null: none
    };
    for (const Case& c :
         {Case{"a.b.Png", "Png"}, Case{"dir.x/photo.JPG", "JPG"}, Case{"a.b/c", nullptr}, Case{"a.b\\c", nullptr},
          Case{"x.", nullptr}, Case{"x", nullptr}, Case{".gif", "gif"}, Case{"a.tar.gz", "gz"}}) {
        const CString name = c.name;
        const char* extension = GetFileExtension(name);
        if (c.extension == nullptr) {
            EXPECT_EQ(extension, nullptr) << c.name;
        } else {
            ASSERT_NE(extension, nullptr) << c.name;
            EXPECT_STREQ(extension, c.extension) << c.name;
        }
    }
    EXPECT_EQ(TypeFromExtension(GetFileExtension("pictures.png/readme")), -1);
}

} // namespace
