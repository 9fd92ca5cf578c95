/*
 * Runs the folder and file name functions against a real but temporary file system. The fixture
 * points XDG_DATA_HOME into a fresh folder, so what the functions create under "Stitchora" never
 * reaches the user's own data. Each test prepares the disk first, with names already taken, a file
 * in a folder's place or the remains of a killed save, then calls the function and compares both
 * the returned path and what lies on disk. Paths cross between the system's form and the program's
 * code page through Os and Cp.
 */
#include "foundation/ProgramFolders.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The user's data folder inside a fresh temporary folder.
class UserFolders : public ::testing::Test {
protected:
    UserFolders() : m_data("XDG_DATA_HOME", m_root.Path().c_str()) {}
    std::string Os(const std::string& relative) const { return m_root / ("Stitchora/" + relative); }
    // The same path in the form the program's functions return, so that results can be compared
    // directly.
    CString Cp(const std::string& relative) const { return platform::FromOsPath(Os(relative)); }

    // The order of these two members matters: the variable's value is taken from the folder's
    // path, so the folder must be constructed first. On the way out the variable is restored
    // before the folder goes.
    TempFolder m_root;
    ScopedEnv m_data;
};

TEST(FileNameParts, SplitAtEitherSeparator) {
    // Only the last dot of the name starts the extension, so "x.tar.gz" gives "x.tar" and ".gz". A
    // dot in a folder, as in "/a.b/noext", does not count, and a path that ends in a separator has
    // no name at all.
    const struct {
        const char* path;
        const char* name;
        const char* title;
        const char* extension;
    } cases[] = {
        {"/a/b/photo.jpg", "photo.jpg", "photo", ".jpg"},
        {"C:\\Pictures\\photo.jpg", "photo.jpg", "photo", ".jpg"},
        {"C:\\a/b\\x.tar.gz", "x.tar.gz", "x.tar", ".gz"},
        {"/a.b/noext", "noext", "noext", ""},
        {"plain", "plain", "plain", ""},
        {"/a/", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(GetDottedExtension(c.path), c.extension) << c.path;
    }
}

TEST_F(UserFolders, OriginalImageFolder) {
    CString folder;
    ASSERT_TRUE(GetOriginalImageFolder(folder));
    // The returned folder ends in a slash, ready for a name to be appended, and the call itself
    // has created it.
    EXPECT_EQ(folder, Cp("OriginalImage/"));
    EXPECT_TRUE(std::filesystem::is_directory(Os("OriginalImage")));
}

TEST_F(UserFolders, OriginalImageFolderThatIsAFile) {
    std::filesystem::create_directories(Os(""));
    // A plain file occupies the folder's name, so the folder can be neither found nor created.
    WriteAll(Os("OriginalImage"), "not a folder");
    CString folder = "untouched";
    EXPECT_FALSE(GetOriginalImageFolder(folder));
    CString path = "untouched";
    EXPECT_FALSE(MakeOriginalImageFileName(".png", path));
    EXPECT_EQ(path, "untouched");
}

TEST_F(UserFolders, OriginalImageNames) {
    const CString source = "C:\\Pictures\\photo.jpg";
    // The number is hexadecimal and starts at 1: after 9 names comes "a", after 15 comes "10", and
    // after 255 comes "100". With a source picture, its title goes in front and its own extension,
    // ".jpg", is used instead of the ".png" passed in.
    const struct {
        const CString* source;
        int taken; // names already there
        const char* name;
    } cases[] = {
        {nullptr, 0, "1.png"},      {nullptr, 1, "2.png"},          {nullptr, 15, "10.png"},
        {nullptr, 9, "a.png"},      {&source, 0, "photo1.jpg"},     {&source, 8, "photo9.jpg"},
        {&source, 9, "photoa.jpg"}, {&source, 255, "photo100.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous row would otherwise still hold their numbers.
        std::filesystem::remove_all(Os("OriginalImage"));
        for (int i = 0; i < c.taken; ++i) {
            CString path;
            ASSERT_TRUE(MakeOriginalImageFileName(".png", path, c.source));
            // A file under each name makes it taken, so the next call has to move on to the next
            // number.
            WriteAll(platform::ToOsPath(path), "taken");
        }
        CString path;
        ASSERT_TRUE(MakeOriginalImageFileName(".png", path, c.source));
        EXPECT_EQ(path, Cp(std::string("OriginalImage/") + c.name));
    }
}

TEST_F(UserFolders, FreeDesignNames) {
    const CString source = "C:\\Загрузки\\Узор.wvd";
    // Cp builds its result from a system path, so the title is turned into UTF-8 before it is
    // joined to one.
    const std::string title = platform::Cp1251ToUtf8("Узор");
    CString path;
    // Unlike the original images, a design keeps its plain title while that is free, and numbers
    // begin only with the second file.
    ASSERT_TRUE(MakeFreeDesignFileName(source, path));
    EXPECT_EQ(path, Cp("Design/" + title + ".wvd"));
    for (const char* next : {"1", "2", "3"}) {
        WriteAll(platform::ToOsPath(path), "taken");
        ASSERT_TRUE(MakeFreeDesignFileName(source, path));
        EXPECT_EQ(path, Cp("Design/" + title + next + ".wvd"));
    }
    // A folder of that name is taken too.
    std::filesystem::create_directories(Os("Design/x.wvd"));
    ASSERT_TRUE(MakeFreeDesignFileName("x.wvd", path));
    EXPECT_EQ(path, Cp("Design/x1.wvd"));
}

TEST_F(UserFolders, NoDesignFolderNoName) {
    std::filesystem::create_directories(Os(""));
    WriteAll(Os("Design"), "not a folder");
    CString path = "untouched";
    EXPECT_FALSE(MakeFreeDesignFileName("x.wvd", path));
    // On failure the caller's path is left as it was.
    EXPECT_EQ(path, "untouched");
}

// What saves killed in an earlier run left is cleared away at the start, in the user's folders and wherever else
// they wrote; a file of the user's stays, however much its name looks like a temporary's.
TEST_F(UserFolders, KilledSavesClearedAwayAndTheUsersFilesKept) {
    TempFolder elsewhere;
    std::filesystem::create_directories(Os("Design"));
    const std::vector<std::string> users = {Os("Design/.notes.0badf00d.tmp"), Os("Design/.Мой узор.wvd.0123abcd.tmp"),
                                            elsewhere / ".last.wvd.abcdef01.tmp", elsewhere / ".notes.tmp"};
    for (const std::string& path : users) {
        WriteAll(path, "the user's");
        // Both times are set a day back, so that it cannot be their recent date that protects the
        // user's files.
        const timespec dayAgo[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), dayAgo, 0), 0);
    }
    RemoveKilledSaves(); // the run before
    // Far more than the 65536 given to SaveKilledMidWrite, so the save cannot be complete when it
    // is stopped.
    const std::string big(300000, 'x');
    for (const std::string& path : {Os("Design/a.wvd"), elsewhere / "last.wvd"}) {
        const CString cp = platform::FromOsPath(path);
        EXPECT_TRUE(platform::testing::SaveKilledMidWrite(
            [&] {
                platform::SafeFileWriter writer(cp);
                return writer.Write(big.data(), big.size()) && writer.Commit();
            },
            65536));
    }
    // Two files of the user's and one left by the killed save. Without this check the test would
    // also pass if the save had left nothing to clear.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.Path()), {}), 3);

    RemoveKilledSaves(); // the next start
    for (const std::string& path : users)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // The loop above shows that nothing of the user's is missing; this one shows the converse,
    // that nothing else is left in either folder.
    for (const std::string& folder : {Os("Design"), elsewhere.Path()})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(std::count(users.begin(), users.end(), entry.path().string()), 0) << entry.path();
}

TEST(SortFiles, ByTitle) {
    const CString cyrillicA = platform::Utf8ToCp1251("/z/Аметист.bpl");
    const CString cyrillicB = platform::Utf8ToCp1251("/a/Бирюза.bpl");
    std::vector<CString> paths = {"/z/b.bpl", cyrillicB, "/a/C.bpl", "/m/a.bpl", cyrillicA, "/0/.bpl", "/y/B.npl"};
    // Only the title counts, not the folder or the extension. Capitals come before small letters,
    // so "C" precedes "a", and the Cyrillic titles come last.
    SortByFileTitle(paths);
    EXPECT_EQ(paths,
              (std::vector<CString>{"/0/.bpl", "/y/B.npl", "/a/C.bpl", "/m/a.bpl", "/z/b.bpl", cyrillicA, cyrillicB}));
    // Here the folders count: the Latin paths run from /0 to /z, and the two Cyrillic names stand
    // before them.
    SortFileNames(paths);
    EXPECT_EQ(paths,
              (std::vector<CString>{cyrillicB, cyrillicA, "/0/.bpl", "/a/C.bpl", "/m/a.bpl", "/y/B.npl", "/z/b.bpl"}));
    // CompareFileTitles puts the Cyrillic title before the Latin one, the opposite of
    // SortByFileTitle above, so the two cannot stand in for each other.
    EXPECT_TRUE(CompareFileTitles(cyrillicA, "/a/a.bpl"));
    EXPECT_FALSE(CompareFileTitles("/a/a.bpl", cyrillicA));
    // Equal titles compare as false in both directions, as a strict ordering for std::sort
    // requires.
    EXPECT_FALSE(CompareFileTitles("/a/a.bpl", "/a/a.bpl"));
}

} // namespace
