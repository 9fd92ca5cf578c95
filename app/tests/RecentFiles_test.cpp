// The recent-designs list with thumbnails and the recent original-pictures list: order, limits, their stored
// values and the popup's placement and texts.
#include "app/RecentFiles.h"
#include "foundation/MemoryStream.h"
#include "foundation/RegistryKey.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a picture of one plain colour. The check is an EXPECT because gtest's ASSERT macros
// return without a value and can't be used in a function that returns an image.
CImage Picture(int width, int height, COLORREF color) {
    bool ok = false;
    CImage image(width, height, &ok, color);
    EXPECT_TRUE(ok);
    return image;
}

// Each test installs its own settings store before it runs, so tests can reuse the value name
// "Recent" without reading one another's lists. The hook set keeps the store in place for the
// test's life.
class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override { m_hooks.Add(platform::testing::OwnSettingsStore()); }
    platform::HookSet m_hooks;
    CImage m_picture = Picture(400, 300, RGB(200, 40, 40));
};

// A path that differs only in case counts as the same design. The new entry takes over entirely:
// its spelling, text and picture replace the old ones, and the other entries move back.
TEST_F(RecentFiles, AddingMovesTheSamePathInAnyCaseToTheFront) {
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    const CString a = "/d/a.wvd", b = "/d/b.wvd";
    const CString t1 = "first", t2 = "second";
    ASSERT_TRUE(list.Add(a, m_picture, &t1));
    ASSERT_TRUE(list.Add(b, m_picture, nullptr));
    ASSERT_TRUE(list.Add("/D/A.WVD", Picture(90, 90, RGB(0, 0, 255)), &t2));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetEntry(0).m_path, "/D/A.WVD");
    EXPECT_EQ(list.GetEntry(0).m_text, "second");
    // The replacing picture is only 90 pixels wide, yet the thumbnail is 150: small pictures are
    // enlarged too.
    EXPECT_EQ(list.GetEntry(0).m_thumbnail->GetWidth(), 150);
    EXPECT_EQ(list.GetEntry(1).m_path, b);
    // Cyrillic letters compare without case too.
    const CString cyrillic = platform::Utf8ToCp1251("/d/Роза.wvd");
    ASSERT_TRUE(list.Add(cyrillic, m_picture, nullptr));
    ASSERT_TRUE(list.Add(platform::Utf8ToCp1251("/d/РОЗА.wvd"), m_picture, nullptr));
    // The first spelling raised the count from 2 to 3, and the second replaced it.
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(RecentFiles, KeepsAtMostTheMaximumAndCutsAReadListOnTheNextAddition) {
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(list.AddFile("/d/" + std::to_string(i) + ".wvd", m_picture));
    // Twenty additions, 0 to 19, into sixteen places: 0 to 3 drop off the end, which leaves 19 at
    // the front and 4 at index 15.
    ASSERT_EQ(list.GetCount(), 16);
    EXPECT_EQ(list.GetEntry(0).m_path, "/d/19.wvd");
    // AddFile is given no text and takes the file name without folder and extension.
    EXPECT_EQ(list.GetEntry(0).m_text, "19");
    EXPECT_EQ(list.GetEntry(15).m_path, "/d/4.wvd");
    // Lowering the maximum cuts the list at once, unlike loading a longer one, which is checked
    // below.
    list.SetMaxCount(5);
    EXPECT_EQ(list.GetCount(), 5);

    // A stored list longer than the current maximum is read whole and cut by the next addition.
    CRecentFiles many("Recent", ID_RECENT_DESIGN_FIRST, 16);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(many.AddFile("/d/" + std::to_string(i) + ".wvd", m_picture));
    ASSERT_TRUE(many.Save());
    CRecentFiles few("Recent", ID_RECENT_DESIGN_FIRST, 4);
    ASSERT_TRUE(few.Load());
    EXPECT_EQ(few.GetCount(), 16);
    // The addition makes seventeen entries for a moment, and the cut then goes down to the maximum
    // of 4, not just by one.
    ASSERT_TRUE(few.AddFile("/d/new.wvd", m_picture));
    EXPECT_EQ(few.GetCount(), 4);
}

// A command id is the list's first id plus the entry's index, and index 0 is the newest entry. Ids
// outside that range have to be refused, because the menu's other commands use ids too.
TEST_F(RecentFiles, CommandIdsAnswerOnlyInsideTheList) {
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    ASSERT_TRUE(list.AddFile("/d/a.wvd", m_picture));
    ASSERT_TRUE(list.AddFile("/d/b.wvd", m_picture));
    CString path;
    EXPECT_FALSE(list.GetByCommandId(19999, path));
    // With two entries the valid offsets are 0 and 1, so this is the first id past the end.
    EXPECT_FALSE(list.GetByCommandId(ID_RECENT_DESIGN_FIRST + 2, path));
    ASSERT_TRUE(list.GetByCommandId(ID_RECENT_DESIGN_FIRST, path));
    EXPECT_EQ(path, "/d/b.wvd");
    ASSERT_TRUE(list.GetByCommandId(ID_RECENT_DESIGN_FIRST + 1, path));
    EXPECT_EQ(path, "/d/a.wvd");
    // Subtracting a positive first id from the smallest int would overflow, so this probes the far
    // end of the range.
    EXPECT_FALSE(list.GetByCommandId(INT32_MIN, path));
}

TEST_F(RecentFiles, AnEmptyPictureMakesNoEntry) {
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    CImage none;
    EXPECT_FALSE(list.AddFile("/d/a.wvd", none));
    EXPECT_TRUE(list.IsEmpty());
}

// Adding a bitmap directly must give exactly what adding a CImage copy of it gives: the same
// success, the same thumbnail pixels and the same stored bytes. The sizes cover wide, tall,
// smaller than the thumbnail, and almost flat pictures.
TEST_F(RecentFiles, ABitmapGetsTheThumbnailAndStoredValueOfItsFullSizeCopy) {
    // The view's rendered picture is a screen bitmap; its thumbnail is scaled from its pixels in place.
    for (const auto& [width, height] : {std::pair{921, 603}, {1280, 2000}, {60, 45}, {333, 2}, {333, 1}}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, width, height));
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // The multiplier scatters the values so that neighbouring pixels differ strongly. On a
        // smooth picture, a scaler that sampled the wrong pixel could still pass. The mask leaves
        // the top byte of each pixel zero.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>((i * 2654435761u) >> 8) & 0xFFFFFF;
        // Copied row by row, four bytes a pixel, because the surface gives out its memory by row
        // and the source is packed without gaps.
        for (int y = 0; y < height; ++y)
            std::memcpy(bitmap.GetSurface()->Row(y), &pixels[static_cast<size_t>(y) * width], size_t(width) * 4);
        const CString text = "design";
        CRecentFiles direct("RecentDirect", ID_RECENT_DESIGN_FIRST, 16);
        CRecentFiles viaCopy("RecentViaCopy", ID_RECENT_DESIGN_FIRST, 16);
        // A picture too thin to give a thumbnail row makes no entry either way.
        const bool made = direct.Add("/d/a.wvd", bitmap, &text);
        ASSERT_EQ(made, viaCopy.Add("/d/a.wvd", CImage(&bitmap), &text)) << width << " x " << height;
        // The two-row picture still makes an entry and the one-row picture doesn't. Without this
        // check, both ways could fail alike on every size and still agree.
        ASSERT_EQ(made, height > 1) << width << " x " << height;
        // A refused picture leaves both lists empty, so there is no entry 0 to compare.
        if (!made)
            continue;
        const CImage &got = *direct.GetEntry(0).m_thumbnail, &want = *viaCopy.GetEntry(0).m_thumbnail;
        ASSERT_EQ(got.GetWidth(), want.GetWidth()) << width << " x " << height;
        ASSERT_EQ(got.GetHeight(), want.GetHeight()) << width << " x " << height;
        // An ASSERT here ends the test at the first differing pixel instead of reporting thousands
        // of them.
        for (int y = 0; y < want.GetHeight(); ++y)
            for (int x = 0; x < want.GetWidth(); ++x) {
                COLORREF a = 0, b = 0;
                ASSERT_TRUE(got.GetPixelColor(x, y, a));
                ASSERT_TRUE(want.GetPixelColor(x, y, b));
                ASSERT_EQ(a, b) << width << " x " << height << " at " << x << "," << y;
            }
        // The stored values, thumbnails encoded, are the same bytes.
        ASSERT_EQ(direct.SizeOf(), viaCopy.SizeOf());
        // Write fills a buffer of a fixed size, so SizeOf has to be asked first and must be exact.
        std::vector<BYTE> bytesA(direct.SizeOf()), bytesB(viaCopy.SizeOf());
        CMemoryStream a(bytesA.data(), direct.SizeOf()), b(bytesB.data(), viaCopy.SizeOf());
        ASSERT_TRUE(direct.Write(a));
        ASSERT_TRUE(viaCopy.Write(b));
        // The two lists have different value names and still write equal bytes, so the name is no
        // part of the payload.
        EXPECT_EQ(bytesA, bytesB) << width << " x " << height;
    }
    // A bitmap with nothing in it makes no entry.
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    CBitmap none;
    EXPECT_FALSE(list.Add("/d/a.wvd", none, nullptr));
    EXPECT_TRUE(list.IsEmpty());
}

// Saves two entries, loads them into a second list, then damages the stored value. The
// newest-first order has to survive the trip.
TEST_F(RecentFiles, SealedValueRoundTripsWithThumbnails) {
    CRecentFiles list("RecentDesignMenu_11_Jan_2013", ID_RECENT_DESIGN_FIRST, 16);
    const CString text = platform::Utf8ToCp1251("Роза");
    ASSERT_TRUE(list.Add("/d/a.wvd", Picture(300, 300, RGB(10, 200, 30)), &text));
    ASSERT_TRUE(list.Add("/d/b.wvd", m_picture, nullptr));
    ASSERT_TRUE(list.Save());
    CRecentFiles loaded("RecentDesignMenu_11_Jan_2013", ID_RECENT_DESIGN_FIRST, 16);
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetEntry(0).m_path, "/d/b.wvd");
    // The entry was added with a null text, which comes back as an empty one.
    EXPECT_EQ(loaded.GetEntry(0).m_text, "");
    EXPECT_EQ(loaded.GetEntry(1).m_text, text);
    const CImage& thumbnail = *loaded.GetEntry(1).m_thumbnail;
    EXPECT_EQ(thumbnail.GetWidth(), 150);
    EXPECT_EQ(thumbnail.GetHeight(), 150);
    COLORREF color = 0;
    // The centre of a plain picture stays clear of edge effects. The colour may be off by 6
    // because the thumbnail has been scaled, encoded and decoded.
    ASSERT_TRUE(thumbnail.GetPixelColor(75, 75, color));
    EXPECT_NEAR(GetRValue(color), 10, 6);
    EXPECT_NEAR(GetGValue(color), 200, 6);

    // The stored value is the payload plus the seal; a changed byte empties the list.
    CAppRegistryKey key;
    DWORD size = 0;
    ASSERT_TRUE(key.GetValueSize("RecentDesignMenu_11_Jan_2013", size));
    EXPECT_EQ(size, list.SizeOf() + 36);
    std::vector<BYTE> bytes(size);
    ASSERT_TRUE(key.QueryValue("RecentDesignMenu_11_Jan_2013", bytes.data(), size));
    // Flipping a bit changes the byte whatever it held, where writing a constant might happen to
    // store the same value.
    bytes[200] ^= 1;
    ASSERT_TRUE(key.SetBinary("RecentDesignMenu_11_Jan_2013", bytes.data(), size));
    // `loaded` still holds two entries from the first load, so a refused value must clear them and
    // not just report failure.
    EXPECT_FALSE(loaded.Load());
    EXPECT_TRUE(loaded.IsEmpty());
}

// The payload is cut short at several points, and each cut must make Read fail and leave nothing
// behind, not even entries read before the cut.
TEST_F(RecentFiles, ReadingStopsAtTheFirstFieldThatDoesNotFit) {
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    ASSERT_TRUE(list.AddFile("/d/a.wvd", m_picture));
    std::vector<BYTE> payload(list.SizeOf());
    CMemoryStream out(payload.data(), static_cast<uint32_t>(payload.size()));
    ASSERT_TRUE(list.Write(out));
    // Nothing remains in the stream, so SizeOf equals what Write puts out, to the byte.
    ASSERT_EQ(out.GetRemaining(), 0u);
    // The entry count sits at offset 128 and ends at 132. The cuts at 0, 100 and 131 therefore
    // fall before or inside it, and the last two fall inside the single entry.
    for (size_t cut : {size_t(0), size_t(100), size_t(131), payload.size() / 2, payload.size() - 1}) {
        CRecentFiles read("Recent", ID_RECENT_DESIGN_FIRST, 16);
        // The buffer stays whole and only the length given to the stream shrinks, so a read past
        // the cut would find plausible bytes and wrongly succeed.
        CMemoryStream in(payload.data(), static_cast<uint32_t>(cut));
        EXPECT_FALSE(read.Read(in)) << cut;
        EXPECT_TRUE(read.IsEmpty()) << cut;
    }
    // A count far beyond the bytes fails without reserving for it.
    std::vector<BYTE> huge(132, 0);
    const int32_t count = INT32_MAX;
    // The count goes in at offset 128, and the 132 bytes end right after it, so not even one entry
    // follows.
    std::memcpy(huge.data() + 128, &count, 4);
    CRecentFiles read("Recent", ID_RECENT_DESIGN_FIRST, 16);
    CMemoryStream in(huge.data(), 132);
    EXPECT_FALSE(read.Read(in));
}

// The list stands as gone2, kept, gone, with a missing file on either side of the existing one.
// Removal must therefore cope with both the first and the last place.
TEST_F(RecentFiles, MissingFilesAreRemovedAndNotListed) {
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("stitchora-recent-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The list holds paths in the program's own text form, so the system path is converted here
    // and converted back to create the file.
    const CString kept = platform::FromOsPath((dir / "kept.wvd").string());
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // list looks for it.
    std::ofstream(platform::ToOsPath(kept)) << "x";
    CRecentFiles list("Recent", ID_RECENT_DESIGN_FIRST, 16);
    ASSERT_TRUE(list.AddFile("/nowhere/gone.wvd", m_picture));
    ASSERT_TRUE(list.AddFile(kept, m_picture));
    ASSERT_TRUE(list.AddFile("/nowhere/gone2.wvd", m_picture));
    EXPECT_EQ(list.GetExistingPaths(), std::vector<CString>{kept});
    list.RemoveMissing();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntry(0).m_path, kept);
    fs::remove_all(dir);
}

// The brackets mark a name taken from the path, and an entry's own text is shown as it is.
TEST(RecentPopup, ItemTextIsTheNameOrTheBaseNameInAngleBrackets) {
    CRecentFileEntry entry;
    entry.m_path = "/a/b/flower.wvd";
    EXPECT_EQ(GetRecentItemText(entry), "<flower>");
    entry.m_text = "Rose";
    EXPECT_EQ(GetRecentItemText(entry), "Rose");
}

// The popup measures 372 x 264. At (1200, 1000) it would reach 1572 x 1264, so it moves to left
// 1280 - 372 = 908 and top 1024 - 264 = 760. It is shifted, never shrunk.
TEST(RecentPopup, IsMovedFullyOntoTheScreen) {
    const CSize screen(1280, 1024);
    EXPECT_EQ(PlaceRecentPopup(CPoint(0, 0), screen), CRect(0, 0, 372, 264));
    EXPECT_EQ(PlaceRecentPopup(CPoint(100, 50), screen), CRect(100, 50, 472, 314));
    EXPECT_EQ(PlaceRecentPopup(CPoint(1200, 1000), screen), CRect(1280 - 372, 1024 - 264, 1280, 1024));
}

class RecentFileLst : public ::testing::Test {
protected:
    void SetUp() override { m_hooks.Add(platform::testing::OwnSettingsStore()); }
    // Builds a stored value by hand: the count as four bytes, lowest first, then the raw path
    // bytes. A count of 2 starts 02 00 00 00, and -3 starts FD FF FF FF.
    static std::vector<BYTE> Value(int32_t count, const std::string& rest) {
        std::vector<BYTE> bytes;
        bytes.reserve(4 + rest.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(static_cast<uint32_t>(count) >> (8 * i)));
        for (char c : rest)
            bytes.push_back(static_cast<BYTE>(c));
        return bytes;
    }
    platform::HookSet m_hooks;
};

// The bytes must match the count exactly, each path ending in a zero byte. Too few paths, a byte
// left over or a missing last terminator all fail. A negative count acts as zero, so -3 passes
// only when nothing follows, and a lone zero byte is one empty path.
TEST_F(RecentFileLst, ParseIsStrict) {
    struct Case {
        std::vector<BYTE> value;
        bool ok;
        size_t count;
    };
    // The strings are given with their lengths because they contain zero bytes, where construction
    // from a plain literal would stop.
    const Case cases[] = {
        {Value(0, ""), true, 0},
        {Value(2, std::string("/a.png\0/b.png\0", 14)), true, 2},
        {Value(2, std::string("/a.png\0", 7)), false, 0},
        {Value(1, std::string("/a.png\0x", 8)), false, 0},
        {Value(1, std::string("/a.png", 6)), false, 0},
        {Value(-3, ""), true, 0},
        {Value(-3, "x"), false, 0},
        {{0, 0, 0}, false, 0},
        {Value(1, std::string("\0", 1)), true, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CRecentFileLst list(ID_RECENT_PICTURE_FIRST, "RecentOriginalMenu_11_Jan_2013", 16);
        EXPECT_EQ(list.Parse(cases[i].value.data(), cases[i].value.size()), cases[i].ok) << i;
        EXPECT_EQ(static_cast<size_t>(list.GetCount()), cases[i].count) << i;
    }
}

// With a maximum of 3, four additions leave 4, 3, 2. Adding "/P/3.PNG" matches the middle one
// without regard to case and moves it to the front in its new spelling, giving 3, 4, 2.
TEST_F(RecentFileLst, AddsToTheFrontKeepsTheMaximumAndStoresItsValue) {
    CRecentFileLst list(ID_RECENT_PICTURE_FIRST, "RecentOriginalMenu_11_Jan_2013", 3);
    for (const char* path : {"/p/1.png", "/p/2.png", "/p/3.png", "/p/4.png"})
        list.Add(path);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0), "/p/4.png");
    EXPECT_EQ(list.GetAt(2), "/p/2.png");
    list.Add("/P/3.PNG");
    EXPECT_EQ(list.GetAt(0), "/P/3.PNG");
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_TRUE(list.Save());
    // Each path has eight characters and a terminator, so three of them make 27 bytes.
    EXPECT_EQ(list.Serialize(), Value(3, std::string("/P/3.PNG\0/p/4.png\0/p/2.png\0", 27)));

    // Remove saves at once.
    list.Remove("/p/4.PNG");
    // A second list reads the store, so finding two paths proves that Remove wrote its change
    // without a call to Save.
    CRecentFileLst loaded(ID_RECENT_PICTURE_FIRST, "RecentOriginalMenu_11_Jan_2013", 3);
    loaded.Load();
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetAt(1), "/p/2.png");

    // A damaged value leaves the list empty.
    CAppRegistryKey key;
    // The count promises two paths and the bytes hold one.
    const std::vector<BYTE> bad = Value(2, std::string("/a\0", 3));
    ASSERT_TRUE(key.SetBinary("RecentOriginalMenu_11_Jan_2013", bad.data(), static_cast<DWORD>(bad.size())));
    // `loaded` held two paths before this, so a damaged value must not leave the old ones
    // standing.
    loaded.Load();
    EXPECT_EQ(loaded.GetCount(), 0);
}

} // namespace
