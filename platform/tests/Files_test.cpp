/*
 * Tests writing, reading, permissions and folders against real files in temporary folders. A safe
 * write puts its data into a temporary beside the target, which takes the target's name only at
 * Commit, so a failed or killed write leaves the old file whole. Several tests run saves in child
 * processes, where a size limit or a kill can end them without ending the test program. Others
 * change state of the whole process, such as the umask and the environment variables that decide
 * where user data goes.
 */
#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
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

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and so on, repeating after 256 bytes. A shorter
// pattern is the beginning of a longer one, so where the old and the fresh content both come from
// here, their length tells them apart.
std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * 7 + 3);
    }
    return data;
}

// TempOsPath gives a full path and TempFolder::List bare names, so the folder is cut off before
// the two are compared. A path without a slash comes back whole, as npos + 1 is 0.
std::string NameOfTemp(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

TEST(Files, SafeWriteReplacesTheFileAndKeepsItsMode) {
    TempFolder folder;
    const std::string path = folder / "design.wvd";
    platform::testing::WriteAll(path, "old content");
    // 0640 is not the 0644 that a new file gets under the common umask of 022, so finding it after
    // the write shows that it was taken over from the replaced file.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    const std::string content = Pattern(100000);
    EXPECT_TRUE(WriteFileBytes(FromOsPath(path), content.data(), content.size()));
    EXPECT_TRUE(ReadAll(path) == content);
    EXPECT_EQ(ModeOf(path), 0640u);
    // One entry in the folder means that the temporary is gone after the commit.
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"design.wvd"});

    // A new file gets the usual mode of new files.
    const mode_t oldMask = umask(022);
    // The umask of 022 turns the usual 0666 of a new file into 0644, whatever mask the tests were
    // started with. Zero bytes are a valid content and still make a file.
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
    // The write has to replace the file the link points to. A rename onto the link's own path
    // would put a plain file in place of the link and leave the target with its old bytes.
    EXPECT_TRUE(WriteFileBytes(FromOsPath(folder / "link.wvd"), "new", 3));
    EXPECT_EQ(ReadAll(osPath), "new");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a plain file.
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
             // The child answers through its exit code, 0 when the write failed as wanted. It
             // leaves with _exit so that the exit handlers and unflushed output copied from the
             // parent do not run a second time.
             if (child == 0) {
                 const platform::testing::ScopedFileSizeLimit limit(65536);
                 _exit(WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size()) ? 1 : 0);
             }
             int status = 0;
             waitpid(child, &status, 0);
             // A child ended by a signal also gives true, so a crash is not taken for a write
             // error that was handled.
             return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }},
        {"read-only file", true,
         [](const std::string&, const std::string& path, const std::string& fresh) {
             // The file's mode alone would not stop a replacement by rename, which needs write
             // permission on the folder only. The refusal has to come from the writer looking at
             // the target, and it holds for root as well.
             chmod(path.c_str(), 0444);
             const bool written = WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size());
             chmod(path.c_str(), 0644);
             return written;
         }},
        {"read-only folder", false,
         [](const std::string& folder, const std::string& path, const std::string& fresh) {
             // With the folder at 0555 no temporary can be made in it. The mode is put back
             // afterwards so that the folder's files can be removed again.
             chmod(folder.c_str(), 0555);
             const bool written = WriteFileBytes(FromOsPath(path), fresh.data(), fresh.size());
             chmod(folder.c_str(), 0755);
             return written;
         }},
        {"abandoned before commit", true,
         [](const std::string&, const std::string& path, const std::string& fresh) {
             // The writer goes out of scope without Commit, so its destructor has to remove the
             // temporary and leave the target alone.
             SafeFileWriter writer(FromOsPath(path));
             return !writer.IsOpen() || !writer.Write(fresh.data(), fresh.size());
         }},
        {"rename refused", true,
         [](const std::string& folder, const std::string& path, const std::string& fresh) {
             // The target turns into a folder with content between writing and committing.
             const std::string moved = folder + "/moved";
             SafeFileWriter writer(FromOsPath(path));
             const bool wrote = writer.Write(fresh.data(), fresh.size());
             // A file cannot be renamed over a folder that has content, so Commit must fail and
             // clear its temporary away. The old file waits under "moved" and gets its name back
             // before the loop compares the content and the listing.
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
        // False means that the write failed as it had to. True means that it went through or, in
        // the last two cases, also that the steps before the expected failure did not work.
        EXPECT_FALSE(c.attempt(folder.Path(), path, fresh));
        EXPECT_TRUE(ReadAll(path) == old);
        EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"palette.bpl"});
    }

    TempFolder folder;
    // A missing parent folder makes the write fail, and the writer does not create it, as the
    // empty listing shows.
    EXPECT_FALSE(WriteFileBytes(FromOsPath(folder / "missing/file.bin"), "x", 1));
    EXPECT_TRUE(TempFolder::List(folder.Path()).empty());
}

// Saves over the target even when it is marked read-only, which a writer made without the second
// argument refuses. Commit is not tried after a failed Write; the writer then ends uncommitted and
// the target stays as it was.
bool ReplaceReadOnly(const std::string& path, const std::string& content) {
    SafeFileWriter writer(FromOsPath(path), SafeFileWriter::ReadOnlyTarget::Replace);
    return writer.Write(content.data(), content.size()) && writer.Commit();
}

TEST(Files, ReplacingAReadOnlyFileKeepsItsMarkThroughAKilledWrite) {
    ASSERT_FALSE(GetUserDataFolder().empty()); // as each program's start makes it
    TempFolder folder;
    const std::string path = folder / "design.wvd", old = Pattern(3000), fresh = Pattern(300000);
    platform::testing::WriteAll(path, old);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    // Killed part way: the old file, its bytes and its mark stay; only the partial temporary is left.
    EXPECT_TRUE(platform::testing::SaveKilledMidWrite([&] { return ReplaceReadOnly(path, fresh); }, 65536));
    EXPECT_TRUE(ReadAll(path) == old);
    EXPECT_EQ(ModeOf(path), 0444u);
    // The two entries are design.wvd and the partial temporary: a killed process runs no
    // destructor that could remove it.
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

// The temporaries of a write ended by a kill, wherever it wrote, and what another write holds: a kill leaves the
// partial temporary private and noted; a sweep (the next start, or the next write) takes away what no running write
// holds, and never a file of the user's, however much it looks like one of ours.
TEST(Files, KilledWritesAreSweptAndNothingElse) {
    ASSERT_FALSE(GetUserDataFolder().empty()); // as each program's start makes it
    TempFolder folder;
    const std::string old = Pattern(3000);
    platform::testing::WriteAll(folder / "private.wvd", old);
    // The old file gets 0600 so that the last checks can tell a mode taken over from it from the
    // 0644 of a new file.
    ASSERT_EQ(chmod((folder / "private.wvd").c_str(), 0600), 0);
    const std::vector<std::string> users = {".notes.0badf00d.tmp", ".Мой узор.wvd.0123abcd.tmp",
                                            ".a.wvd.0123456789abcdef.stitchora-tmp"};
    for (const std::string& name : users) {
        platform::testing::WriteAll(folder / name, "the user's");
        // The names look like temporaries, with a leading dot, hex digits and a tmp ending, and
        // here they are made a day old too. A sweep that went by name and age alone would delete
        // them.
        const timespec dayAgo[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), dayAgo, 0), 0);
    }
    const auto save = [&](const std::string& name, size_t size) {
        // The string made by Pattern lives until the end of the full expression, so its bytes stay
        // valid for the whole write.
        return WriteFileBytes(FromOsPath(folder / name), Pattern(size).data(), size);
    };
    const mode_t oldMask = umask(022);
    // Each kill leaves its partial temporary, readable by its owner only; the next write takes the last one away.
    for (const char* name : {"private.wvd", "new.wvd"}) {
        EXPECT_TRUE(platform::testing::SaveKilledMidWrite([&] { return save(name, 300000); }, 65536));
        // Without the user's files and private.wvd, one entry must be left in each round. In the
        // second round it belongs to new.wvd, which shows that this write removed the temporary
        // left by the first.
        std::vector<std::string> left;
        for (const std::string& entry : TempFolder::List(folder.Path()))
            if (std::count(users.begin(), users.end(), entry) == 0 && entry != "private.wvd")
                left.push_back(entry);
        ASSERT_EQ(left.size(), 1u) << name;
        // rfind from position 0 can match only at the start, so the name must begin with a dot,
        // the target's name and another dot, as in ".new.wvd.".
        EXPECT_EQ(left[0].rfind("." + std::string(name) + ".", 0), 0u) << left[0];
        EXPECT_EQ(ModeOf(folder / left[0]), 0600u) << left[0] << ": readable by others";
    }

    // A write that runs meanwhile, begun before the sweep's process, keeps its temporary.
    SafeFileWriter running(FromOsPath(folder / "running.pdf"));
    ASSERT_TRUE(running.IsOpen());
    // The finished running.pdf will have 0644, but its temporary stays at 0600 until Commit, so
    // nobody else can read a file that is still being written.
    EXPECT_EQ(ModeOf(running.TempOsPath()), 0600u);
    EXPECT_TRUE(platform::testing::SaveInNewProcess([] {
        RemoveKilledWrites();
        return true;
    }));
    // No temporary of new.wvd is expected any more: by now either the start of the running writer
    // or the sweep has taken it away. The one temporary left is the one this process holds open.
    std::vector<std::string> expected = users;
    expected.insert(expected.end(), {NameOfTemp(running.TempOsPath()), "private.wvd"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TempFolder::List(folder.Path()), expected);
    EXPECT_TRUE(ReadAll(folder / "private.wvd") == old);

    // Put in place, the files have the old one's mode and a new file's.
    EXPECT_TRUE(running.Write("%PDF", 4));
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(ModeOf(folder / "running.pdf"), 0644u);
    // This save is not interrupted. It replaces an existing file and keeps its 0600, while
    // running.pdf had no old file and got its mode from the umask.
    EXPECT_TRUE(save("private.wvd", 10));
    EXPECT_EQ(ModeOf(folder / "private.wvd"), 0600u);
    expected = users;
    expected.insert(expected.end(), {"private.wvd", "running.pdf"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TempFolder::List(folder.Path()), expected);
    // The journal is left only while writes run.
    EXPECT_FALSE(std::filesystem::exists(ToOsPath(GetUserDataFolder()) + "/.writes"));
    umask(oldMask);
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
        // The buffer starts with three bytes to show that a read replaces the old content instead
        // of adding to it, and that a failed read leaves the buffer empty. A folder has its own
        // case because opening one for reading can succeed on Linux, with only the read failing.
        std::vector<BYTE> data{1, 2, 3};
        EXPECT_EQ(ReadFileBytes(FromOsPath(c.path), data), c.ok) << c.path;
        EXPECT_TRUE(std::string(data.begin(), data.end()) == c.content) << c.path;
    }
}

TEST(Files, ReadOnlyMeansNoWriteBit) {
    TempFolder folder;
    const std::string path = folder / "f";
    platform::testing::WriteAll(path, "x");
    // Marking clears all three write bits, so 0666 becomes 0444. Clearing the mark gives back the
    // owner's bit only, so the same file ends as 0644 and not as 0666. One write bit of anybody's
    // is enough for a file not to be read-only: 0464 counts as writable through its group,
    // although its owner cannot write.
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
        // The variable starts as the opposite of the expected answer, so a query that never sets
        // it fails the check.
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
        // insert reports false for a value already in the set, so one repeat among the 1000 fails
        // here.
        EXPECT_TRUE(seen.insert(uuid).second);
        const CString text = UuidToString(uuid);
        ASSERT_EQ(text.size(), 36u);
        for (size_t k = 0; k < text.size(); ++k) {
            // 32 hex digits and four hyphens make the 36 characters, in groups of 8, 4, 4, 4 and
            // 12.
            const bool hyphen = k == 8 || k == 13 || k == 18 || k == 23;
            EXPECT_TRUE(hyphen ? text[k] == '-'
                               : std::isxdigit(static_cast<unsigned char>(text[k])) != 0 &&
                                     !std::isupper(static_cast<unsigned char>(text[k])))
                << text;
        }
        EXPECT_EQ(text[14], '4') << text;                                 // random
        // The top two bits of byte 8 are 10, which leaves 8, 9, a or b for this digit.
        EXPECT_NE(CString("89ab").find(text[19]), CString::npos) << text; // standard variant
    }

    // All bytes differ, so the result pins down their order: they are written first to last as
    // stored, without swapping those of the leading groups.
    const Uuid known = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(UuidToString(known), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(Files, ProgramFolderIsWhereTheExecutableIs) {
    const CString folder = GetProgramFolder();
    const CString file = GetProgramFile();
    ASSERT_FALSE(folder.empty());
    // The expected name is that of the test executable, so this check has to change along with it.
    EXPECT_EQ(file, folder + "/platform_tests");
    // 0100 is the owner's execute bit.
    EXPECT_EQ(ModeOf(ToOsPath(file)) & 0100, 0100u);
}

TEST(Files, UserDataFolderFollowsXdgDataHome) {
    TempFolder folder;
    // HOME points into the temporary folder, so the cases that fall back to it do not touch the
    // real user's data.
    ScopedEnv home("HOME", (folder / "home").c_str());
    const std::string dataHome = folder / "data";
    // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty and relative values
    // all lead to .local/share below HOME.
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
        // Asking for the folder also makes it, or there would be no mode to read here, and it is
        // open to its owner only.
        EXPECT_EQ(ModeOf(c.expected), 0700u);
    }
}

TEST(Files, UserFoldersAreMadeBelowTheDataFolder) {
    TempFolder folder;
    // The Cyrillic name sends the path through both conversions: the result comes back in the
    // program's code page, and ToOsPath has to restore the UTF-8 name before stat can find the
    // folder.
    ScopedEnv data("XDG_DATA_HOME", (folder / "Данные").c_str());
    const CString user = FromOsPath(folder / "Данные/Stitchora");

    // The last entry has two levels, which a single call has to make.
    for (const char* sub :
         {kDesignFolder, kOriginalImageFolder, kPdfExportFolder, kBellTemplateFolder, "Palettes/Bead"}) {
        CString made;
        EXPECT_TRUE(GetUserFolder(sub, made)) << sub;
        EXPECT_EQ(made, user + "/" + sub);
        struct stat st;
        EXPECT_EQ(stat(ToOsPath(made).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << sub;
    }
}

TEST(Files, CreateFoldersMakesEveryMissingLevel) {
    TempFolder folder;
    EXPECT_TRUE(CreateFolders(FromOsPath(folder / "a/b/c")));
    EXPECT_TRUE(CreateFolders(FromOsPath(folder / "a/b/c/"))); // already there
    platform::testing::WriteAll(folder / "file", "x");
    // A plain file in the way makes the call fail, both as the last level and as a parent of it.
    // Only a folder counts as already there.
    EXPECT_FALSE(CreateFolders(FromOsPath(folder / "file")));
    EXPECT_FALSE(CreateFolders(FromOsPath(folder / "file/sub")));
    EXPECT_FALSE(CreateFolders(""));
}
