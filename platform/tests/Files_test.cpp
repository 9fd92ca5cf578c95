#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using platform::testing::ModeOf;
using platform::testing::ReadAll;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;

namespace {

std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * 7 + 3);
    }
    return data;
}

} // namespace

TEST(Files, SafeWriteReplacesTheFileAndKeepsItsMode) {
    TempFolder folder;
    const std::string path = folder / "design.wvd";
    platform::testing::WriteAll(path, "old content");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    const std::string content = Pattern(100000);
    EXPECT_TRUE(WriteFileBytes(FromOsPath(path), content.data(), content.size()));
    EXPECT_TRUE(ReadAll(path) == content);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"design.wvd"});

    // A new file gets the usual mode of new files.
    const mode_t oldMask = umask(022);
    EXPECT_TRUE(WriteFileBytes(FromOsPath(folder / "new.pdf"), "", 0));
    umask(oldMask);
    EXPECT_EQ(ModeOf(folder / "new.pdf"), 0644u);
    EXPECT_EQ(ReadAll(folder / "new.pdf"), "");
}

TEST(Files, SafeWriteThroughACyrillicNameAndASymbolicLink) {
    TempFolder folder;
    const CString name = Utf8ToCp1251("Узор ёлочка.wvd");
    const std::string osPath = folder / "Узор ёлочка.wvd";
    EXPECT_TRUE(WriteFileBytes(FromOsPath(folder.Path()) + "/" + name, "abc", 3));
    EXPECT_EQ(ReadAll(osPath), "abc");

    ASSERT_EQ(symlink(osPath.c_str(), (folder / "link.wvd").c_str()), 0);
    EXPECT_TRUE(WriteFileBytes(FromOsPath(folder / "link.wvd"), "new", 3));
    EXPECT_EQ(ReadAll(osPath), "new");
    struct stat st;
    ASSERT_EQ(lstat((folder / "link.wvd").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(Files, FailedSafeWriteLeavesTheOldFileAndNoTemporary) {
    const std::string old = Pattern(5000);
    const std::string fresh = Pattern(200000);
    const struct {
        const char* what;
        bool asRootToo;
        // Writes fresh over path (in folder) in a way that must fail; false when it did not fail.
        bool (*attempt)(const std::string& folder, const std::string& path, const std::string& fresh);
    } cases[] = {
        {"write error part way", true,
         [](const std::string&, const std::string& path, const std::string& fresh) {
             // A file size limit makes the writes fail with EFBIG after 64 KiB; in a child, so the limit ends
             // there.
             const pid_t child = fork();
             if (child == 0) {
                 signal(SIGXFSZ, SIG_IGN);
                 const rlimit limit{65536, 65536};
                 setrlimit(RLIMIT_FSIZE, &limit);
                 _exit(WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size()) ? 1 : 0);
             }
             int status = 0;
             waitpid(child, &status, 0);
             return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }},
        {"read-only file", true,
         [](const std::string&, const std::string& path, const std::string& fresh) {
             chmod(path.c_str(), 0444);
             const bool written = WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size());
             chmod(path.c_str(), 0644);
             return written;
         }},
        {"read-only folder", false,
         [](const std::string& folder, const std::string& path, const std::string& fresh) {
             chmod(folder.c_str(), 0555);
             const bool written = WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size());
             chmod(folder.c_str(), 0755);
             return written;
         }},
        {"abandoned before commit", true,
         [](const std::string&, const std::string& path, const std::string& fresh) {
             SafeFileWriter writer(FromOsPath(path));
             return !writer.IsOpen() || !writer.Write(fresh.data(), fresh.size());
         }},
        {"rename refused", true,
         [](const std::string& folder, const std::string& path, const std::string& fresh) {
             // The target turns into a folder with content between writing and committing.
             const std::string moved = folder + "/moved";
             SafeFileWriter writer(FromOsPath(path));
             const bool wrote = writer.Write(fresh.data(), fresh.size());
             rename(path.c_str(), moved.c_str());
             mkdir(path.c_str(), 0755);
             platform::testing::WriteAll(path + "/inside", "x");
             const bool committed = writer.Commit();
             unlink((path + "/inside").c_str());
             rmdir(path.c_str());
             rename(moved.c_str(), path.c_str());
             return !wrote || committed;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.asRootToo && geteuid() == 0) {
            continue; // permissions do not stop root
        }
        TempFolder folder;
        const std::string path = folder / "palette.bpl";
        platform::testing::WriteAll(path, old);
        EXPECT_FALSE(c.attempt(folder.Path(), path, fresh));
        EXPECT_TRUE(ReadAll(path) == old);
        EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"palette.bpl"});
    }

    TempFolder folder;
    EXPECT_FALSE(WriteFileBytes(FromOsPath(folder / "missing/file.bin"), "x", 1));
    EXPECT_TRUE(TempFolder::List(folder.Path()).empty());
}

bool ReplaceReadOnly(const std::string& path, const std::string& content) {
    SafeFileWriter writer(FromOsPath(path), SafeFileWriter::ReadOnlyTarget::Replace);
    return writer.Write(content.data(), content.size()) && writer.Commit();
}

TEST(Files, ReplacingAReadOnlyFileKeepsItsMarkThroughAKilledWrite) {
    TempFolder folder;
    const std::string path = folder / "design.wvd", old = Pattern(3000), fresh = Pattern(300000);
    platform::testing::WriteAll(path, old);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    // Killed part way: the old file, its bytes and its mark stay; only the partial temporary is left.
    EXPECT_TRUE(platform::testing::SaveKilledMidWrite([&] { return ReplaceReadOnly(path, fresh); }, 65536));
    EXPECT_TRUE(ReadAll(path) == old);
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(TempFolder::List(folder.Path()).size(), 2u);

    // The next run's save replaces the file, marked as it was, and takes the stale temporary away.
    EXPECT_TRUE(platform::testing::SaveInNewProcess([&] { return ReplaceReadOnly(path, fresh); }));
    EXPECT_TRUE(ReadAll(path) == fresh);
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"design.wvd"});

    // Without asking, a read-only file is still refused.
    SafeFileWriter refused(FromOsPath(path));
    EXPECT_FALSE(refused.IsOpen());
}

// What killed saves left is cleared away the next time anything is saved into the folder, or when a program
// starts (its sweep of the folders it saves into); a temporary newer than this process, or one a running save
// holds however old, may be another's save.
TEST(Files, StaleTemporariesOfTheFolderAreRemoved) {
    const struct {
        const char* name;
        bool old;
        bool removed;
        bool held = false;
    } cases[] = {
        {".p.bpl.0a1b2c3d.tmp", true, true},   {".q.bpl.0a1b2c3d.tmp", true, true}, // another file's
        {".a.wvd.0a1b2c3d.tmp", true, true},   {".B.WVD.00000000.tmp", true, true},
        {".p.bpl.0a1b2c3e.tmp", false, false}, // another process may be writing it now
        {".p.bpl.0a1b2c3f.tmp", true, false, true}, // a save that began before this process and still runs
        {".p.bpl.0A1B2C3D.tmp", true, false},  // not a name we give
        {".p.bpl.0a1b2c3.tmp", true, false},   {"p.bpl.0a1b2c3d.tmp", true, false},
        {".p.bpl.0a1b2c3d.tmp~", true, false}, {"a.wvd", true, false},
    };
    for (const bool bySave : {true, false}) {
        SCOPED_TRACE(bySave ? "a save into the folder" : "the sweep at the start");
        TempFolder folder;
        const std::string path = folder / "p.bpl";
        std::vector<int> holders;
        for (const auto& c : cases) {
            platform::testing::WriteAll(folder / c.name, "partial");
            if (c.old) {
                const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
                ASSERT_EQ(utimensat(AT_FDCWD, (folder / c.name).c_str(), hourAgo, 0), 0);
            }
            if (c.held) {
                const int fd = open((folder / c.name).c_str(), O_WRONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(flock(fd, LOCK_EX), 0);
                holders.push_back(fd);
            }
        }
        if (bySave) {
            EXPECT_TRUE(WriteFileBytes(FromOsPath(path), "new", 3));
            EXPECT_EQ(ReadAll(path), "new");
        } else {
            RemoveStaleTemporaries(FromOsPath(folder.Path()));
        }
        const std::vector<std::string> left = TempFolder::List(folder.Path());
        for (const auto& c : cases)
            EXPECT_EQ(std::count(left.begin(), left.end(), c.name), c.removed ? 0 : 1) << c.name;
        for (const int fd : holders)
            close(fd);
    }
}

// A save that began before another program started, and has written nothing since, is not swept away under it.
TEST(Files, ARunningSaveKeepsItsTemporaryFromAnotherSweep) {
    TempFolder folder;
    const std::string path = folder / "chart.pdf";
    SafeFileWriter writer(FromOsPath(path));
    ASSERT_TRUE(writer.IsOpen());
    const std::vector<std::string> temps = TempFolder::List(folder.Path());
    ASSERT_EQ(temps.size(), 1u);
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / temps[0]).c_str(), hourAgo, 0), 0);
    RemoveStaleTemporaries(FromOsPath(folder.Path()));
    EXPECT_EQ(TempFolder::List(folder.Path()), temps);
    EXPECT_TRUE(writer.Write("%PDF", 4));
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(ReadAll(path), "%PDF");
}

TEST(Files, ReadWholeFile) {
    TempFolder folder;
    platform::testing::WriteAll(folder / "empty", "");
    platform::testing::WriteAll(folder / "data", Pattern(70000));
    const struct {
        std::string path;
        bool ok;
        std::string content;
    } cases[] = {
        {folder / "empty", true, ""},
        {folder / "data", true, Pattern(70000)},
        {folder / "missing", false, ""},
        {folder.Path(), false, ""},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> data{1, 2, 3};
        EXPECT_EQ(ReadFileBytes(FromOsPath(c.path), data), c.ok) << c.path;
        EXPECT_TRUE(std::string(data.begin(), data.end()) == c.content) << c.path;
    }
}

TEST(Files, ReadOnlyMeansNoWriteBit) {
    TempFolder folder;
    const std::string path = folder / "f";
    platform::testing::WriteAll(path, "x");
    const struct {
        mode_t before;
        bool readOnly;   // as queried before the change
        mode_t afterSet; // after marking it read-only
        mode_t afterClear;
    } cases[] = {
        {0644, false, 0444, 0644}, {0666, false, 0444, 0644}, {0600, false, 0400, 0600},
        {0444, true, 0444, 0644},  {0400, true, 0400, 0600},  {0464, false, 0444, 0644},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(path.c_str(), c.before), 0);
        bool readOnly = !c.readOnly;
        EXPECT_TRUE(QueryReadOnly(FromOsPath(path), readOnly));
        EXPECT_EQ(readOnly, c.readOnly) << std::oct << c.before;
        EXPECT_TRUE(ChangeReadOnly(FromOsPath(path), true));
        EXPECT_EQ(ModeOf(path), c.afterSet) << std::oct << c.before;
        EXPECT_TRUE(QueryReadOnly(FromOsPath(path), readOnly));
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(ChangeReadOnly(FromOsPath(path), false));
        EXPECT_EQ(ModeOf(path), c.afterClear) << std::oct << c.before;
    }
    bool readOnly = false;
    EXPECT_FALSE(QueryReadOnly(FromOsPath(folder / "missing"), readOnly));
    EXPECT_FALSE(ChangeReadOnly(FromOsPath(folder / "missing"), true));
}

TEST(Files, UuidsAreNewEachTimeAndWrittenInTheStandardForm) {
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid uuid = NewUuid();
        EXPECT_TRUE(seen.insert(uuid).second);
        const CString text = UuidToString(uuid);
        ASSERT_EQ(text.size(), 36u);
        for (size_t k = 0; k < text.size(); ++k) {
            const bool hyphen = k == 8 || k == 13 || k == 18 || k == 23;
            EXPECT_TRUE(hyphen ? text[k] == '-'
                               : std::isxdigit(static_cast<unsigned char>(text[k])) != 0 &&
                                     !std::isupper(static_cast<unsigned char>(text[k])))
                << text;
        }
        EXPECT_EQ(text[14], '4') << text;                                 // random
        EXPECT_NE(CString("89ab").find(text[19]), CString::npos) << text; // standard variant
    }

    const Uuid known = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(UuidToString(known), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(Files, ProgramFolderIsWhereTheExecutableIs) {
    const CString folder = GetProgramFolder();
    const CString file = GetProgramFile();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(file, folder + "/platform_tests");
    EXPECT_EQ(ModeOf(ToOsPath(file)) & 0100, 0100u);
}

TEST(Files, UserDataFolderFollowsXdgDataHome) {
    TempFolder folder;
    ScopedEnv home("HOME", (folder / "home").c_str());
    const std::string dataHome = folder / "data";
    const struct {
        const char* dataHome;
        std::string expected;
    } cases[] = {
        {nullptr, folder / "home/.local/share/Stitchora"},
        {"", folder / "home/.local/share/Stitchora"},
        {"relative", folder / "home/.local/share/Stitchora"},
        {dataHome.c_str(), folder / "data/Stitchora"},
    };
    for (const auto& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(GetUserDataFolder(), FromOsPath(c.expected)) << (c.dataHome ? c.dataHome : "(unset)");
        EXPECT_EQ(ModeOf(c.expected), 0700u);
    }
}

TEST(Files, UserFoldersAreReadBeforeTheProgramFolder) {
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", (folder / "Данные").c_str());
    const CString user = FromOsPath(folder / "Данные/Stitchora");

    for (const char* sub :
         {kDesignFolder, kOriginalImageFolder, kPdfExportFolder, kBellTemplateFolder, "Palettes/Bead"}) {
        CString made;
        EXPECT_TRUE(GetUserFolder(sub, made)) << sub;
        EXPECT_EQ(made, user + "/" + sub);
        struct stat st;
        EXPECT_EQ(stat(ToOsPath(made).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << sub;
    }

    // The test program itself stands in for an installed file.
    CString path;
    EXPECT_TRUE(FindReadPath("platform_tests", path));
    EXPECT_EQ(path, GetProgramFolder() + "/platform_tests");
    platform::testing::WriteAll(ToOsPath(user + "/platform_tests"), "the user's copy");
    EXPECT_TRUE(FindReadPath("platform_tests", path));
    EXPECT_EQ(path, user + "/platform_tests");
    EXPECT_FALSE(FindReadPath("Doc/missing.doc", path));
    EXPECT_EQ(path, user + "/Doc/missing.doc");
}

TEST(Files, CreateFoldersMakesEveryMissingLevel) {
    TempFolder folder;
    EXPECT_TRUE(CreateFolders(FromOsPath(folder / "a/b/c")));
    EXPECT_TRUE(CreateFolders(FromOsPath(folder / "a/b/c/"))); // already there
    platform::testing::WriteAll(folder / "file", "x");
    EXPECT_FALSE(CreateFolders(FromOsPath(folder / "file")));
    EXPECT_FALSE(CreateFolders(FromOsPath(folder / "file/sub")));
    EXPECT_FALSE(CreateFolders(""));
}
