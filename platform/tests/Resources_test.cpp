/*
 * Checks CResourceLibrary by loading real shared objects and comparing what each look-up by
 * numeric id returns with values written out here. The fixture loads the test library once, and
 * its tests then share that one object. Expected Russian text is written in UTF-8 and passed
 * through Utf8ToCp1251 before it is compared with what the library holds. The remaining tests need
 * no fixture: they cover failed loads, the path of a library, picture scaling and decoding, and
 * the titles in the programs' own libraries.
 */
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/tests/ids/TestRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// Built from platform/tests/data/TestRes by the same generator as the programs' libraries.
const std::string kTestLibrary = std::string(STITCHORA_BIN_DIR) + "/../tests/libTestRes.so";

// Returns the four channels of one pixel, alpha last. Rows follow each other without padding, so
// (2, 1) in a picture 3 wide starts at byte (1 * 3 + 2) * 4 = 20. Nothing checks the range here: x
// and y must lie inside the picture.
std::array<int, 4> Pixel(const ResourceImage& image, int x, int y) {
    const BYTE* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class ResourceLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_library = CResourceLibrary::Load(kTestLibrary, &error);
        ASSERT_TRUE(s_library) << error;
    }
    // Drops the suite's reference while the program is still running, rather than leaving it to
    // the destruction of statics.
    static void TearDownTestSuite() { s_library.reset(); }
    static std::shared_ptr<CResourceLibrary> s_library;
};
std::shared_ptr<CResourceLibrary> ResourceLibrary::s_library;

} // namespace

TEST_F(ResourceLibrary, StringsComeBackAsCp1251) {
    struct Case {
        UINT id;
        const char* text; // UTF-8
    } cases[] = {
        {1, "one"},
        {0xE000, "Бисероплетение с Kelvra 3.34"},
        {57643, "Отменить последнее изменение дизайна\nОтмена"},
        {65535, "tab\there, backslash \\ end "},
    };
    // The last case mixes a tab, a backslash and a trailing space, so trimming or a wrong escape
    // in the generator would show.
    for (const auto& c : cases) {
        EXPECT_EQ(s_library->String(c.id), Utf8ToCp1251(c.text)) << c.id;
    }
    // 2 and 57345 directly follow ids that are held (1 and 0xE000 = 57344), so a neighbour's text
    // must not be returned for them.
    for (UINT missing : {0u, 2u, 57345u, 100u})
        EXPECT_FALSE(s_library->String(missing)) << missing;
}

TEST_F(ResourceLibrary, ProgramWideStringLoading) {
    // The result is kept in a local until the test ends. With a null library installed, loading
    // gives an empty string instead of failing.
    const auto none = InstallResourceLibrary(nullptr);
    EXPECT_EQ(LoadResourceString(1), "");

    const auto installed = InstallResourceLibrary(s_library);
    EXPECT_EQ(GetResourceLibrary(), s_library.get());
    EXPECT_EQ(LoadResourceString(1), "one");
    // Here a missing id reads as empty text, whereas String() lets the caller tell that the id is
    // absent.
    EXPECT_EQ(LoadResourceString(2), "");
    // Longer than 256 characters, so a fixed buffer of that size would cut it.
    EXPECT_EQ(LoadResourceString(300), std::string(300, 'x'));
}

TEST_F(ResourceLibrary, IconsAreExactElseTheNearestLargerScaled) {
    EXPECT_EQ(s_library->IconSizes(100), (std::vector<int>{16, 32}));
    // 16 is all green; 32 is red on the left half and blue on the right.
    struct Case {
        int size;
        int x;
        std::array<int, 4> rgba;
    } cases[] = {
        {16, 0, {0, 255, 0, 255}},  {16, 15, {0, 255, 0, 255}}, {8, 7, {0, 255, 0, 255}},   {32, 15, {255, 0, 0, 255}},
        {32, 16, {0, 0, 255, 255}}, {24, 11, {255, 0, 0, 255}}, {24, 12, {0, 0, 255, 255}}, {20, 9, {255, 0, 0, 255}},
        {48, 23, {255, 0, 0, 255}}, {48, 24, {0, 0, 255, 255}},
    };
    // Size 20 is nearer to 16 but must come out red, which proves it was reduced from 32. Size 48
    // exceeds both and is enlarged from 32. The samples sit on either side of the middle: at 24,
    // pixel 11 covers source columns 14.7 to 16 and is pure red, pixel 12 starts at 16 and is pure
    // blue.
    for (const auto& c : cases) {
        const auto icon = s_library->Icon(100, c.size);
        ASSERT_TRUE(icon) << c.size;
        EXPECT_EQ(icon->width, c.size);
        EXPECT_EQ(icon->height, c.size);
        EXPECT_EQ(Pixel(*icon, c.x, c.size / 2), c.rgba) << c.size << " at " << c.x;
    }
    EXPECT_FALSE(s_library->Icon(101, 16));
    // The id is held, but a size of zero still yields no icon.
    EXPECT_FALSE(s_library->Icon(100, 0));
}

TEST_F(ResourceLibrary, OtherKinds) {
    const auto bitmap = s_library->Bitmap(200);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    // The last pixel of the last row, with three different colour values, so swapped channels
    // would not pass.
    EXPECT_EQ(Pixel(*bitmap, 2, 1), (std::array<int, 4>{200, 100, 7, 255}));

    const auto cursor = s_library->Cursor(300);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot, CPoint(2, 1));
    EXPECT_EQ(Pixel(*cursor, 1, 1)[3], 255);
    EXPECT_EQ(Pixel(*cursor, 1, 2)[3], 0);

    const auto data = s_library->RcData(400);
    ASSERT_TRUE(data);
    // The leading 0 and the 255 show that the data is taken by length, not as text ending at a
    // zero.
    EXPECT_EQ(std::vector<BYTE>(data->begin(), data->end()), (std::vector<BYTE>{0, 1, 2, 255}));

    // Ids of another kind, and kinds the library has none of, are missing.
    EXPECT_FALSE(s_library->Bitmap(100));
    EXPECT_FALSE(s_library->Cursor(200));
    EXPECT_FALSE(s_library->RcData(1));
    // 127 is a toolbar and 128 a menu in this library, so each number is asked for here as the
    // other kind.
    EXPECT_FALSE(s_library->Menu(127));
    EXPECT_FALSE(s_library->Toolbar(128));
    EXPECT_FALSE(s_library->Accelerators(6));
    EXPECT_FALSE(s_library->Dialog(146));
}

// A picture asked for and not held is told to the installed reporter, once per look-up and with its kind; pictures
// held, probes of sizes and other kinds are not, nor anything once the reporter is gone.
TEST_F(ResourceLibrary, MissingPicturesAreReported) {
    // Declared outside the block because the reporter's lambda holds a reference to it.
    std::vector<std::pair<ResourceKind, UINT>> missing;
    {
        const auto reporter = InstallMissingPictureReporter(
            [&missing](ResourceKind kind, UINT id) { missing.emplace_back(kind, id); });
        // An icon scaled from another size counts as held, so 24 must not be reported.
        EXPECT_TRUE(s_library->Icon(100, 24));
        EXPECT_TRUE(s_library->Bitmap(200));
        EXPECT_TRUE(s_library->Cursor(300));
        EXPECT_TRUE(s_library->IconSizes(101).empty());
        EXPECT_FALSE(s_library->RcData(1));
        EXPECT_TRUE(missing.empty());
        EXPECT_FALSE(s_library->Icon(101, 16));
        EXPECT_FALSE(s_library->Bitmap(100));
        EXPECT_FALSE(s_library->Cursor(200));
    }
    // The reporter ended with the block above. 102 is therefore absent from the expected list,
    // which is compared in order of the look-ups.
    EXPECT_FALSE(s_library->Icon(102, 16));
    const std::vector<std::pair<ResourceKind, UINT>> expected = {
        {ResourceKind::Icon, 101}, {ResourceKind::Bitmap, 100}, {ResourceKind::Cursor, 200}};
    EXPECT_EQ(missing, expected);
}

TEST_F(ResourceLibrary, MenusKeepTheirTree) {
    const auto menu = s_library->Menu(128);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    // A reference into the menu, valid only while the local above lives. The size is asserted
    // first, as indexing an empty menu would be undefined.
    const ResourceMenuItem& file = (*menu)[0];
    EXPECT_EQ(file.type, MenuItemType::Popup);
    EXPECT_EQ(file.text, Utf8ToCp1251("&Файл"));
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].id, 32001u);
    EXPECT_EQ(file.items[0].text, Utf8ToCp1251("&Открыть...\tCtrl+O"));
    EXPECT_EQ(file.items[1].type, MenuItemType::Separator);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].id, 32002u);
    EXPECT_EQ(file.items[2].items[0].flags, UINT(kMenuChecked | kMenuGrayed));
    EXPECT_EQ(file.items[3].id, 57665u) << "back one level after the sub-menu";
    EXPECT_EQ(file.items[3].flags, 0u);
    EXPECT_EQ((*menu)[1].type, MenuItemType::Item);
    EXPECT_EQ((*menu)[1].id, 57664u);

    const auto ray = s_library->Menu(1281);
    ASSERT_TRUE(ray);
    ASSERT_EQ(ray->size(), 1u);
    EXPECT_TRUE((*ray)[0].items.empty());
}

TEST_F(ResourceLibrary, AcceleratorToolbarAndDialogTables) {
    const auto keys = s_library->Accelerators(5);
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 3u);
    EXPECT_EQ((*keys)[0].fVirt, kAccelVirtKey | kAccelControl);
    EXPECT_EQ((*keys)[0].key, 'O');
    EXPECT_EQ((*keys)[0].cmd, 32001);
    EXPECT_EQ((*keys)[1].fVirt, kAccelVirtKey | kAccelControl | kAccelShift);
    EXPECT_EQ((*keys)[1].key, 0x74); // F5
    EXPECT_EQ((*keys)[2].key, 0x2E); // Del
    EXPECT_EQ((*keys)[2].cmd, 22775);

    const auto toolbar = s_library->Toolbar(127);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    // Zero entries keep their places, the trailing one included.
    EXPECT_EQ(toolbar->commands, (std::vector<UINT>{22777, 22772, 0, 57643, 57644, 0}));

    const auto dialog = s_library->Dialog(144);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, Utf8ToCp1251("Настройка горячих клавиш"));
    EXPECT_EQ(dialog->controls,
              (std::map<UINT, CString>{{2, Utf8ToCp1251("Отмена")}, {1001, Utf8ToCp1251("Клавиша:")}}));
    EXPECT_EQ(dialog->controls.count(1002), 0u) << "a control the table does not name has no text";
    const auto noCaption = s_library->Dialog(145);
    ASSERT_TRUE(noCaption);
    // A dialog without a caption is still found, and its caption reads as empty.
    EXPECT_EQ(noCaption->caption, "");
    EXPECT_EQ(noCaption->controls.size(), 1u);
}

// The names the sources give, from the header generated beside the library, reach the same resources.
TEST_F(ResourceLibrary, GeneratedNamesStandForTheirIds) {
    // Checked while compiling: if a generated id drifts from its number, the test program does not
    // build.
    static_assert(IDS_APP_TITLE == 0xE000 && ID_EDIT_UNDO == 57643 && IDR_MAINFRAME == 128 && ID_FILE_OPEN == 32001);
    static_assert(IDD_HOTKEYS == 144 && IDC_KEY == 1001 && IDR_KEYS == 5 && IDR_TOOLS == 127);
    static_assert(IDI_MAIN == 100 && IDC_PEN == 300);
    EXPECT_EQ(s_library->String(IDS_APP_TITLE), Utf8ToCp1251("Бисероплетение с Kelvra 3.34"));
    ASSERT_TRUE(s_library->Menu(IDR_MAINFRAME));
    EXPECT_EQ((*s_library->Menu(IDR_MAINFRAME))[0].items[0].id, ID_FILE_OPEN);
    ASSERT_TRUE(s_library->Dialog(IDD_HOTKEYS));
    EXPECT_EQ(s_library->Dialog(IDD_HOTKEYS)->controls.count(IDC_KEY), 1u);
    EXPECT_EQ(s_library->IconSizes(IDI_MAIN), (std::vector<int>{16, 32}));
    EXPECT_TRUE(s_library->Cursor(IDC_PEN));
}

TEST(ResourceLoading, FailuresSayWhy) {
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::string dir = std::filesystem::temp_directory_path() / ("res_load_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the junk is on disk before Load
    // reads it.
    std::ofstream(dir + "/libJunk.so") << "not a shared object";
    // An absent file, a file that is no library, and a bare name without a folder. Each must fail
    // and also fill in the error text.
    for (const std::string& path : {dir + "/libMissing.so", dir + "/libJunk.so", std::string("libTestRes.so")}) {
        std::string error;
        EXPECT_FALSE(CResourceLibrary::Load(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::filesystem::remove_all(dir);
}

TEST(ResourceLoading, LibrariesLieInTheProgramFolder) {
    // readlink writes no terminating zero. The zeroed buffer and the one byte held back supply it.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(ResourceLibraryPath("Stitchora_RU"),
              std::filesystem::path(exe).parent_path().string() + "/libStitchora_RU.so");
}

TEST(ResourceImages, ScalingKeepsTransparentPixelsOutOfTheColour) {
    // An opaque red pixel beside a fully transparent blue one.
    ResourceImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 0}, {}};
    const ResourceImage half = ScaleImage(image, 1, 1);
    // Alpha is the plain mean, 127.5 rounded to 128, but colour is weighted by alpha, so blue
    // counts for nothing. An unweighted mean would give a purple of about 128, 0, 128.
    EXPECT_EQ(Pixel(half, 0, 0), (std::array<int, 4>{255, 0, 0, 128}));
    const ResourceImage twice = ScaleImage(image, 4, 2);
    EXPECT_EQ(Pixel(twice, 1, 1), (std::array<int, 4>{255, 0, 0, 255}));
    // Column 2 is the first taken from the transparent pixel. Only its alpha is compared.
    EXPECT_EQ(Pixel(twice, 2, 0)[3], 0);
}

TEST(ResourceImages, DamagedPngIsRefused) {
    ResourceImage image;
    // Begins like a PNG signature but stops at seven bytes, one short of the full eight.
    const std::vector<BYTE> junk = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(DecodePng(junk, image));
    EXPECT_FALSE(DecodePng({}, image));
}

TEST(ResourceLoading, TheProgramsLibrariesCarryTheirTitles) {
    struct Case {
        const char* library;
        UINT id;
        const char* text;
    } cases[] = {
        {"Stitchora_RU", 57344, "Бисероплетение с Kelvra 3.34"},
        {"QZ_RU", 57344, "Редактор палитры 1.3.09"},
        {"QZ_RU", 127,
         "Редактор палитры 1.3.09\n\nTintarium\nTintarium (*.tn)\n.tn\nTintarium.Document\nTintarium Document"},
    };
    // Each pass loads its library anew and releases it at the end, so the text is compared while
    // the library is still held. The last text has seven fields parted by line breaks, and the
    // empty second one must survive.
    for (const auto& c : cases) {
        std::string error;
        const auto library =
            CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/lib" + c.library + ".so", &error);
        ASSERT_TRUE(library) << error;
        EXPECT_EQ(library->String(c.id), Utf8ToCp1251(c.text)) << c.library << " " << c.id;
    }
}
