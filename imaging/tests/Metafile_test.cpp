// Metafiles: Windows metafiles read where the system's picture service would read them (by path, whatever the
// extension, and for previews), enhanced metafiles by their extension as the kit reads them.
#include "imaging/KitPictures.h"
#include "imaging/OlePicture.h"
#include "imaging/tests/PictureFixtures.h"
#include "imaging/tests/MetafileFixtures.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace imaging_test;

constexpr COLORREF kLeft = RGB(255, 0, 0), kRight = RGB(0, 0, 255);

// Bytes read as the picture loading reads a file named ".emf".
bool DecodeEmfFile(const std::vector<BYTE>& bytes, platform::KitImage& kit) {
    return DecodeKitFile(bytes, FindPictureFormat(".emf"), kit);
}

// With the placeable header at 96 units per inch the picture has the header's size; without it libwmf takes the
// window extent at 72 units per inch. Either way the halves keep their colours and sides, on any extension.
TEST(WmfPictures, ReadByPathWithOrWithoutThePlaceableHeader) {
    TempFolder folder;
    struct Case {
        const char* name;
        bool placeable;
        int width, height;
    };
    for (const Case& c : {Case{"halves.wmf", true, 200, 100}, Case{"HALVES.WMF", false, 268, 134},
                          Case{"metafile.dat", true, 200, 100}}) {
        const std::string path = folder / c.name;
        ASSERT_TRUE(WriteBytes(path, CWmfWriter::SplitPicture(200, 100, kLeft, kRight, c.placeable)));
        bool ok = false;
        const CImage image(path, &ok);
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(image.GetWidth(), c.width) << c.name;
        EXPECT_EQ(image.GetHeight(), c.height) << c.name;
        EXPECT_EQ(image.GetTypeCode(), -1) << c.name;
        EXPECT_EQ(PixelTopDown(image, 5, 5), kLeft) << c.name;
        EXPECT_EQ(PixelTopDown(image, c.width - 6, c.height - 6), kRight) << c.name;
    }
}

// A filled ellipse is filled inside its outline, with or without a pen, like the rectangles: the picture's centre
// and the points halfway to its sides have the brush's colour, the corners keep the white ground.
TEST(WmfPictures, EllipsesAreFilled) {
    constexpr COLORREF kFill = RGB(0, 160, 0), kWhite = RGB(255, 255, 255);
    for (const int pen : {0, 1, 3}) {
        platform::KitImage kit;
        ASSERT_TRUE(DecodePictureBySignature(CWmfWriter::EllipsePicture(200, 100, kFill, pen), kit)) << pen;
        ASSERT_EQ(kit.GetWidth(), 200);
        const auto pixel = [&kit](int x, int y) {
            const BYTE* p = kit.GetBits() + static_cast<size_t>(kit.GetHeight() - 1 - y) * kit.GetRowBytes() + x * 3;
            return RGB(p[2], p[1], p[0]);
        };
        for (const auto& [x, y] : {std::pair{100, 50}, std::pair{50, 50}, std::pair{150, 50}, std::pair{100, 25},
                                   std::pair{100, 75}})
            EXPECT_EQ(pixel(x, y), kFill) << "pen " << pen << " at " << x << "," << y;
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{197, 2}, std::pair{2, 97}, std::pair{197, 97}})
            EXPECT_EQ(pixel(x, y), kWhite) << "pen " << pen << " at " << x << "," << y;
    }
}

// A damaged or truncated metafile, or one larger than the limits allow, is refused and leaves no picture.
TEST(WmfPictures, DamagedOrOversizedMetafilesAreRefused) {
    TempFolder folder;
    std::vector<BYTE> truncated = CWmfWriter::SplitPicture(200, 100, kLeft, kRight, true);
    truncated.resize(60);
    std::vector<BYTE> junk(100, 7);
    junk[0] = 0xD7, junk[1] = 0xCD, junk[2] = 0xC6, junk[3] = 0x9A;
    for (const auto& [name, bytes] : {std::pair{"truncated.wmf", truncated}, std::pair{"junk.wmf", junk}}) {
        const std::string path = folder / name;
        ASSERT_TRUE(WriteBytes(path, bytes));
        bool ok = true;
        const CImage image(path, &ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_FALSE(image.IsValid()) << name;
    }
    const auto limits = platform::InstallLimits(platform::Limits{150, 1 << 20});
    const std::vector<BYTE> wide = CWmfWriter::SplitPicture(200, 100, kLeft, kRight, true);
    platform::KitImage kit;
    EXPECT_FALSE(DecodePictureBySignature(wide, kit));
    EXPECT_FALSE(kit.IsValid());
}

// The memory the process has ever mapped, in bytes.
uint64_t PeakMapped() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// A file of a few bytes whose header claims a record of gigabytes is refused as damaged, as the open dialog reads
// it, without the memory for that record ever being reserved.
TEST(WmfPictures, AHeaderClaimingAGiantRecordIsRefusedWithoutReservingIt) {
    TempFolder folder;
    for (const bool placeable : {false, true}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        std::vector<BYTE> bytes = CWmfWriter::SplitPicture(200, 100, kLeft, kRight, placeable);
        const size_t header = placeable ? 22 : 0;
        bytes.resize(header + 20);
        for (size_t i = 0; i < 4; ++i)
            bytes[header + 12 + i] = 0x55;
        const std::string path = folder / "tiny.wmf";
        ASSERT_TRUE(WriteBytes(path, bytes));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const uint64_t before = PeakMapped();
            bool ok = true;
            const CImage image(path, &ok);
            const uint64_t grown = PeakMapped() - before;
            _exit(ok || image.IsValid() ? 1 : grown > (uint64_t{256} << 20) ? 2 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_NE(WEXITSTATUS(status), 1) << "read as a picture";
        EXPECT_NE(WEXITSTATUS(status), 2) << "gigabytes reserved";
    }
}

// An enhanced metafile is read by its name, at 96 dots per inch from its frame; one without the header record or
// cut short is refused.
TEST(EmfPictures, ReadByTheirExtensionAndRefusedWhenDamaged) {
    TempFolder folder;
    const std::vector<BYTE> emf = CEmfWriter::SplitPicture(200, 100, kLeft, kRight);
    ASSERT_TRUE(WriteBytes(folder / "halves.EMF", emf));
    bool ok = false;
    const CImage image(folder / "halves.EMF", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.GetTypeCode(), ImageTypeCode::Emf);
    EXPECT_EQ(image.GetWidth(), 200);
    EXPECT_EQ(image.GetHeight(), 100);
    EXPECT_EQ(PixelTopDown(image, 5, 50), kLeft);
    EXPECT_EQ(PixelTopDown(image, 194, 50), kRight);

    std::vector<BYTE> noHeader = emf;
    noHeader[40] = 'X';
    for (const auto& [name, bytes] : {std::pair{"short.emf", std::vector<BYTE>(emf.begin(), emf.begin() + 60)},
                                      std::pair{"headless.emf", noHeader}, std::pair{"empty.emf", std::vector<BYTE>{}}}) {
        const std::string path = folder / name;
        ASSERT_TRUE(WriteBytes(path, bytes));
        ok = true;
        const CImage refused(path, &ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_FALSE(refused.IsValid()) << name;
    }
    // An enhanced metafile is not told by its first bytes: under another name it is not read.
    ASSERT_TRUE(WriteBytes(folder / "halves.dat", emf));
    ok = true;
    const CImage unnamed(folder / "halves.dat", &ok);
    EXPECT_FALSE(ok);
}

// A page recorded for a printer opens at its screen size: records and bounds in the printer's dots, the frame
// giving 2 x 1 inches, is a picture of 192 x 96 with its halves where they were drawn.
TEST(EmfPictures, PrinterRecordingsOpenAtTheirScreenSize) {
    for (const int dpi : {96, 600, 1200}) {
        platform::KitImage kit;
        ASSERT_TRUE(DecodeEmfFile(CEmfWriter::SplitPicture(192, 96, kLeft, kRight, dpi), kit)) << dpi;
        EXPECT_EQ(kit.GetWidth(), 192) << dpi;
        EXPECT_EQ(kit.GetHeight(), 96) << dpi;
        const auto pixel = [&kit](int x, int y) {
            const BYTE* p = kit.GetBits() + static_cast<size_t>(kit.GetHeight() - 1 - y) * kit.GetRowBytes() + x * 3;
            return RGB(p[2], p[1], p[0]);
        };
        EXPECT_EQ(pixel(3, 48), kLeft) << dpi;
        EXPECT_EQ(pixel(92, 48), kLeft) << dpi;
        EXPECT_EQ(pixel(100, 48), kRight) << dpi;
        EXPECT_EQ(pixel(188, 48), kRight) << dpi;
    }
}

// The frame empty, the size comes from the bounds in the device's dots; a frame beyond the limits is drawn scaled
// down to them, halves kept; records that break the file's structure are refused before anything is drawn.
TEST(EmfPictures, SizeFromBoundsScaledToTheLimitsAndBrokenRecordsRefused) {
    std::vector<BYTE> noFrame = CEmfWriter::SplitPicture(192, 96, kLeft, kRight, 1200);
    std::fill(noFrame.begin() + 24, noFrame.begin() + 40, BYTE{0});
    platform::KitImage kit;
    ASSERT_TRUE(DecodeEmfFile(noFrame, kit));
    EXPECT_NEAR(kit.GetWidth(), 192, 1);
    EXPECT_NEAR(kit.GetHeight(), 96, 1);

    {
        const auto limits = platform::InstallLimits(platform::Limits{150, 1 << 20});
        ASSERT_TRUE(DecodeEmfFile(CEmfWriter::SplitPicture(400, 200, kLeft, kRight, 600), kit));
        EXPECT_EQ(kit.GetWidth(), 150);
        EXPECT_EQ(kit.GetHeight(), 75);
    }

    const std::vector<BYTE> whole = CEmfWriter::SplitPicture(192, 96, kLeft, kRight, 1200);
    const auto put = [](std::vector<BYTE> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
        return bytes;
    };
    std::vector<BYTE> noEnd = whole;
    noEnd.resize(noEnd.size() - 20);
    const std::pair<const char*, std::vector<BYTE>> broken[] = {
        {"a record of 3 bytes", put(whole, 88 + 4, 3)},
        {"a record past the end", put(whole, 88 + 4, 0x7FFFFFF0)},
        {"a record of an odd size", put(whole, 88 + 4, 14)},
        {"no end record", noEnd},
        {"neither frame nor bounds", put(put(put(put(noFrame, 8, 0), 12, 0), 16, 0), 20, 0)},
    };
    for (const auto& [what, bytes] : broken) {
        platform::KitImage refused;
        EXPECT_FALSE(DecodeEmfFile(bytes, refused)) << what;
        EXPECT_FALSE(refused.IsValid()) << what;
    }
}

// A page of ten thousand shapes with a line of text after every fifth, recorded for the screen or a printer, opens
// at its screen size with its shapes drawn in their colours on each side.
TEST(EmfPictures, APageOfTenThousandShapesWithTextOpens) {
    for (const int dpi : {96, 600}) {
        SCOPED_TRACE(dpi);
        platform::KitImage kit;
        ASSERT_TRUE(DecodeEmfFile(CEmfWriter::ShapesWithText(800, 600, 10000, dpi), kit));
        ASSERT_EQ(kit.GetWidth(), 800);
        ASSERT_EQ(kit.GetHeight(), 600);
        int reds = 0, blues = 0;
        for (int y = 0; y < kit.GetHeight(); y += 3) {
            const BYTE* row = kit.GetBits() + static_cast<size_t>(y) * kit.GetRowBytes();
            for (int x = 0; x < kit.GetWidth(); x += 3) {
                const BYTE* p = row + x * 3;
                const bool red = p[2] > 200 && p[1] < 60 && p[0]<60, blue = p[0]> 200 && p[1] < 60 && p[2] < 60;
                reds += red && x < 390 ? 1 : 0;
                blues += blue && x > 410 ? 1 : 0;
                EXPECT_FALSE((red && x > 410) || (blue && x < 390)) << x << "," << y;
            }
        }
        EXPECT_GT(reds, 5000);
        EXPECT_GT(blues, 5000);
    }
}

// The preview of the open dialogs shows a metafile too.
TEST(WmfPictures, PreviewsShowAMetafile) {
    COlePicture preview;
    ASSERT_TRUE(preview.LoadFromMemory(CWmfWriter::SplitPicture(200, 100, kLeft, kRight, true)));
    EXPECT_EQ(preview.GetSizeInPixels(nullptr), CSize(200, 100));
}

} // namespace
