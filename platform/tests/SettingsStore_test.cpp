/*
 * Checks a settings store that offers registry-style keys and typed values and keeps them in an
 * SQLite file. SettingsTest puts a store of its own in place and exercises the key calls: name
 * matching, order, rights, deletion and handles. SettingsFileTest works on real files in a
 * temporary folder and mostly runs its steps in separate processes, because a process opens its
 * store at the first key it uses, from the environment as it is then. So the folder is set first,
 * one run writes and ends, and the file or another run is looked at afterwards. The last tests
 * read the tables directly from child processes.
 */
#include "platform/SettingsStore.h"

#include "platform/CodePage.h"
#include "platform/testing/EarlierRun.h"
#include "platform/testing/FileRights.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/HeldDatabase.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using platform::testing::Cp;
using platform::testing::ModeOf;
using platform::testing::ReadAll;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WithoutOverridingRights;

namespace {

// Three levels deep and in mixed case, so that creating it also has to make parents, and
// lower-case and upper-case spellings both differ from it.
const char kProgramKey[] = "SoftWare\\Emil Vardomirski\\Stitchora RU";

// Makes data that can be computed again when it is checked. With seed 1, byte 0 is 7, byte 1 is
// 138 (131 + 7) and byte 512 is 8. As 131 is odd, the first 256 bytes hold each byte value once.
// The i >> 9 term makes neighbouring 512-byte blocks differ, so data put together from the wrong
// blocks does not compare equal.
std::string Bytes(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    }
    return data;
}

// The length comes from the string and not from a terminator, so zeros inside the data are stored
// too. An empty string still passes a pointer that is not null, unlike the call with null data
// that is expected to be refused.
LONG Set(SettingsKey& key, std::string_view name, const std::string& data, DWORD type = REG_BINARY) {
    return key.SetValue(name, type, data.data(), static_cast<DWORD>(data.size()));
}

// The value's bytes, read the way the programs do: size first, then a buffer of that size.
std::optional<std::string> Get(const SettingsKey& key, std::string_view name, DWORD* type = nullptr) {
    DWORD size = 0;
    // A missing value, a closed handle and a deleted key all come back as nullopt. A test that
    // needs to tell them apart calls GetValueSize or QueryValue itself.
    if (key.GetValueSize(name, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    // The size goes in as the room in the buffer and comes back as the value's length. A length
    // that differs from the first answer counts as a failure, so a half-filled string is not
    // handed back.
    if (key.QueryValue(name, type, data.data(), &size) != ERROR_SUCCESS || size != data.size()) {
        return std::nullopt;
    }
    return data;
}

// Asks for index 0, 1, 2 and so on until the call gives something other than ERROR_SUCCESS. An
// error therefore ends the list just as ERROR_NO_MORE_ITEMS does, and a deleted key looks like an
// empty one here.
template <class Next> std::vector<std::string> Names(Next next) {
    std::vector<std::string> names;
    std::string name;
    for (DWORD i = 0; next(i, name) == ERROR_SUCCESS; ++i) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> SubKeys(const SettingsKey& key) {
    return Names([&](DWORD i, std::string& name) { return key.EnumKey(i, name); });
}

std::vector<std::string> ValueNames(const SettingsKey& key) {
    return Names([&](DWORD i, std::string& name) { return key.EnumValue(i, name); });
}

// Keeps the tests apart: the store added in SetUp is let go in TearDown. Several tests create the
// same program key, while the first one expects it to be missing, so a store shared between them
// would break it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }

    HookSet m_store;
};

} // namespace

TEST_F(SettingsTest, ReadOpenFailsOnMissingKeyAndWriteOpenCreatesItWithParents) {
    SettingsKey key;
    // Opening must not create anything: if it did, the disposition checked below would be that of
    // an existing key.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key.IsOpen());
    DWORD size = 0;
    // A handle whose opening failed answers ERROR_INVALID_HANDLE, which differs from the
    // ERROR_FILE_NOT_FOUND of an open key without that value.
    EXPECT_EQ(key.GetValueSize("InstallPath", &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Set(key, "InstallPath", "x"), ERROR_INVALID_HANDLE);

    DWORD disposition = 0;
    // One call makes four levels. The disposition speaks of the last part of the path; the parent
    // made along the way is then reported as existing by the next Create.
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium", KEY_ALL_ACCESS, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey, KEY_ALL_ACCESS, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // Every level of the path exists now, and a key without values stays.
    SettingsKey read;
    // The program key comes last on purpose of the checks after the loop: `read` is still open on
    // it when its default value and its sub-keys are asked for.
    for (const char* path : {"SoftWare", "SoftWare\\Emil Vardomirski", kProgramKey}) {
        EXPECT_EQ(read.Open(HKEY_CURRENT_USER, path), ERROR_SUCCESS) << path;
    }
    // The empty name is the default value. A key made without values has none, and that is a
    // missing value, not an empty one.
    EXPECT_EQ(read.GetValueSize("", &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SubKeys(read), std::vector<std::string>{"Tintarium"});
    SettingsKey sub;
    EXPECT_EQ(sub.Open(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\tintarium"), ERROR_SUCCESS);
    EXPECT_EQ(sub.Open(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium\\Missing"), ERROR_FILE_NOT_FOUND);
}

// Two keys are told apart by their value: "1" lies in the Cyrillic key and "2" in the program key,
// so a path that opened the wrong one would show. The value is set as "v" and read as "V", which
// covers the folding of value names along the way.
TEST_F(SettingsTest, KeyPathsMatchWhateverTheCase) {
    SettingsKey made;
    const std::string cyrillic = Cp("Настройки\\Ёлка и ель::тест()");
    ASSERT_EQ(made.Create(HKEY_CURRENT_USER, cyrillic), ERROR_SUCCESS);
    ASSERT_EQ(Set(made, "v", "1"), ERROR_SUCCESS);
    ASSERT_EQ(made.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    ASSERT_EQ(Set(made, "v", "2"), ERROR_SUCCESS);

    const struct {
        std::string path;
        const char* value;
    } cases[] = {
        {"software\\emil vardomirski\\stitchora ru", "2"},
        {"SOFTWARE\\EMIL VARDOMIRSKI\\STITCHORA RU", "2"},
        {"\\SoftWare\\\\Emil Vardomirski\\Stitchora RU\\", "2"}, // empty parts are skipped
        {Cp("НАСТРОЙКИ\\ёлка И ЕЛЬ::ТЕСТ()"), "1"},
        {Cp("настройки\\ЁЛКА и Ель::Тест()"), "1"},
    };
    for (const auto& c : cases) {
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, c.path), ERROR_SUCCESS) << Cp1251ToUtf8(c.path);
        EXPECT_EQ(Get(key, "V"), c.value) << Cp1251ToUtf8(c.path);
    }

    // Near spellings that are other names.
    for (const std::string& path : {Cp("Настройки\\Елка и ель::тест()"), Cp("Настройки\\Ёлка и ель:тест()"),
                                    Cp("Настройки\\Ёлка и ель::тест"), Cp("Настройки\\Ёлкаиель::тест()")}) {
        // Folding touches case and nothing else. Е in place of Ё, one colon for two, missing
        // brackets and missing spaces each give another name, so a comparison that ignores accents
        // or punctuation would fail here.
        SettingsKey key;
        EXPECT_EQ(key.Open(HKEY_CURRENT_USER, path), ERROR_FILE_NOT_FOUND) << Cp1251ToUtf8(path);
    }

    // The first spelling is the one kept.
    SettingsKey again, parent;
    // Creating with another spelling must find the key that is there. A second key would show up
    // as a second entry in the list below, and a renamed one in capitals.
    ASSERT_EQ(again.Create(HKEY_CURRENT_USER, Cp("НАСТРОЙКИ\\ЁЛКА И ЕЛЬ::ТЕСТ()")), ERROR_SUCCESS);
    ASSERT_EQ(parent.Open(HKEY_CURRENT_USER, Cp("настройки")), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(parent), std::vector<std::string>{Cp("Ёлка и ель::тест()")});
}

TEST_F(SettingsTest, ValueNamesMatchWhateverTheCaseAndKeepTheirFirstSpelling) {
    const struct {
        std::string first, second;
    } cases[] = {
        {"LatestNonLoadedDesign", "latestnonloadeddesign"},
        {"", ""}, // the default value
        {"SerializeValue_FindBeadDlg_LatestID", "SERIALIZEVALUE_FINDBEADDLG_LATESTID"},
        {"MsgPaintSoldering ", "msgpaintsoldering "},
        {"CSymPaint3DPodDlg::bHorz()", "csympaint3dpoddlg::BHORZ()"},
        {Cp("Путь к папке"), Cp("ПУТЬ К ПАПКЕ")},
        {Cp("ёжик Ї"), Cp("ЁЖИК ї")},
    };
    // The cases share the key "Names", and each one deletes its value at the end. Without that,
    // the list expected to hold one name would also hold those of the earlier cases.
    for (const auto& c : cases) {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Names"), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, c.first, "old"), ERROR_SUCCESS);
        // The second spelling replaces data, length and type together: three bytes of REG_BINARY
        // become four of REG_SZ. The name in the list stays as it was first written.
        ASSERT_EQ(Set(key, c.second, "new!", REG_SZ), ERROR_SUCCESS);
        DWORD type = 0;
        EXPECT_EQ(Get(key, c.first, &type), "new!") << Cp1251ToUtf8(c.first);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(ValueNames(key), std::vector<std::string>{c.first});
        // Deleting by the second spelling removes the value for the first as well, so the next
        // delete finds nothing.
        ASSERT_EQ(key.DeleteValue(c.second), ERROR_SUCCESS);
        EXPECT_EQ(key.DeleteValue(c.first), ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(SettingsTest, NearNamesStaySeparate) {
    // Neighbours in the list differ by one space, colon, pair of brackets or accent. The empty
    // name and a single space are two names as well, so names must not be trimmed.
    const std::vector<std::string> names = {"a b", "ab",    "x::y",  "x:y",   "f()",   "f",
                                            "",    Cp("е"), Cp("ё"), Cp("и"), Cp("й"), " "};
    SettingsKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Near"), ERROR_SUCCESS);
    for (size_t i = 0; i < names.size(); ++i) {
        // The value is the name's index in the list, so two names that fell together would show
        // the later index when the earlier is read: had "a b" and "ab" been one name, "a b" would
        // read "1" and not "0".
        ASSERT_EQ(Set(key, names[i], std::to_string(i)), ERROR_SUCCESS);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Get(key, names[i]), std::to_string(i)) << Cp1251ToUtf8(names[i]);
    }
    EXPECT_EQ(ValueNames(key), names); // in the order they were first set
}

TEST_F(SettingsTest, ValuesAreStoredExactlyWithTheirType) {
    // The data is taken as bytes whatever the type says: text keeps no added terminator and a type
    // number without a name here comes back unchanged. The text with zeros is built with its
    // length, 13: two bytes, two zeros, the eight characters of the path and a zero. Built from
    // the literal alone it would stop at the first zero and hold two bytes.
    const struct {
        const char* what;
        DWORD type;
        std::string data;
    } cases[] = {
        {"empty", REG_SZ, ""},
        {"text without terminator", REG_SZ, "C:\\Stitchora"},
        {"text with zeros", REG_SZ, std::string("\x10\x20\0\0c:\\a.wvd\0", 13)},
        {"every byte", REG_BINARY, Bytes(256, 0)},
        {"dword", REG_DWORD, std::string("\x01\x00\x00\x80", 4)},
        {"another type", 7, "x"},
        {"16 MiB", REG_BINARY, Bytes(SettingsStore::kMaxValueSize, 3)},
    };
    SettingsKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    for (const auto& c : cases) {
        ASSERT_EQ(Set(key, c.what, c.data, c.type), ERROR_SUCCESS) << c.what;
    }
    // Values are read through a second handle, so what is checked is what the store kept and not
    // something remembered in the writing handle.
    SettingsKey read;
    ASSERT_EQ(read.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    for (const auto& c : cases) {
        // The size starts at 1 and not at 0, so the empty value shows that the call really writes
        // the length. A null buffer asks for size and type alone and succeeds whatever the size
        // says.
        DWORD size = 1, type = 0;
        EXPECT_EQ(read.QueryValue(c.what, &type, nullptr, &size), ERROR_SUCCESS) << c.what;
        EXPECT_EQ(size, c.data.size()) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch prints the case's name and not 16 MiB of
        // bytes.
        EXPECT_TRUE(Get(read, c.what) == c.data) << c.what;
    }

    // One byte over the limit is refused, while the last case above stored a value of exactly the
    // limit. A null pointer with a length above zero is refused too, and neither attempt may leave
    // a value behind.
    const std::string tooBig = Bytes(SettingsStore::kMaxValueSize + 1, 0);
    EXPECT_EQ(Set(key, "too big", tooBig), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.SetValue("no data", REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(read.GetValueSize("too big", &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read.GetValueSize("no data", &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(SettingsTest, QueryIntoASmallerBufferFailsAndCopiesNothing) {
    SettingsKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Data", "0123456789"), ERROR_SUCCESS);
    // `room` is what the caller claims to have and `size` is what comes back. With room for 9 of
    // the 10 bytes the call reports 10 and copies nothing, so the caller can take a larger buffer
    // and ask again. With room for 16 it copies 10 and adds no terminator.
    const struct {
        DWORD room;
        LONG result;
        DWORD size;
        std::string buffer;
    } cases[] = {
        {0, ERROR_MORE_DATA, 10, "################"},
        {9, ERROR_MORE_DATA, 10, "################"},
        {10, ERROR_SUCCESS, 10, "0123456789######"},
        {16, ERROR_SUCCESS, 10, "0123456789######"},
    };
    for (const auto& c : cases) {
        // The buffer really has 16 bytes in all the cases, so a write beyond the claimed room
        // shows as a changed '#' and does not spoil other memory.
        std::string buffer(16, '#');
        DWORD size = c.room;
        EXPECT_EQ(key.QueryValue("DATA", nullptr, buffer.data(), &size), c.result) << c.room;
        EXPECT_EQ(size, c.size) << c.room;
        EXPECT_EQ(buffer, c.buffer) << c.room;
    }
    std::string buffer(4, '#');
    // A buffer without a size cannot be filled, as its room is unknown, so this is a wrong
    // parameter even though the value exists.
    EXPECT_EQ(key.QueryValue("Data", nullptr, buffer.data(), nullptr), ERROR_INVALID_PARAMETER);
    DWORD size = 4;
    EXPECT_EQ(key.QueryValue("Missing", nullptr, buffer.data(), &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(buffer, "####");
}

TEST_F(SettingsTest, ReadHandleRefusesWrites) {
    SettingsKey writable;
    ASSERT_EQ(writable.Create(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium"), ERROR_SUCCESS);
    ASSERT_EQ(Set(writable, "Accel_02_Oct_2012", "x"), ERROR_SUCCESS);
    SettingsKey key, sub;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey, KEY_READ), ERROR_SUCCESS);
    // The right is checked before the value is looked for: "v" was not set on this key, yet
    // deleting it answers ERROR_ACCESS_DENIED and not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Set(key, "v", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.DeleteValue("v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.DeleteTree("Tintarium"), ERROR_ACCESS_DENIED);
    ASSERT_EQ(sub.Open(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium"), ERROR_SUCCESS);
    // Shows that the refused DeleteTree left the sub-key and its value in place.
    EXPECT_EQ(Get(sub, "accel_02_oct_2012"), "x");
}

TEST_F(SettingsTest, DeletingKeys) {
    const std::string tintarium = std::string(kProgramKey) + "\\Tintarium";
    // `key` moves from path to path while the tree is built. `program` and `held` stay open on the
    // program key and on Tintarium through the deletions, to show what becomes of handles whose
    // key goes away.
    SettingsKey key, program, root, held;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, tintarium + "\\Deeper"), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "deep", "1"), ERROR_SUCCESS);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, tintarium), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "RecentPalette", "2"), ERROR_SUCCESS);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "SoftWare\\Emil Vardomirski\\Other"), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "keep", "3"), ERROR_SUCCESS);
    ASSERT_EQ(program.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    ASSERT_EQ(Set(program, "AppData_09_April_2025", "4"), ERROR_SUCCESS);
    ASSERT_EQ(held.Open(HKEY_CURRENT_USER, tintarium), ERROR_SUCCESS);

    // A key with sub-keys is deleted only as a whole tree.
    EXPECT_EQ(program.DeleteKey("TINTARIUM"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Get(held, "RecentPalette"), "2");
    // The name may be a path of several parts below the handle's key. The second attempt finds
    // nothing, which shows that the key itself went and not just its value.
    EXPECT_EQ(program.DeleteKey("Tintarium\\Deeper"), ERROR_SUCCESS);
    EXPECT_EQ(program.DeleteKey("Tintarium\\Deeper"), ERROR_FILE_NOT_FOUND);

    // An empty path opens the root itself. From there the tree is deleted by a path in another
    // case; the sibling "Other" below the same parent has to survive.
    ASSERT_EQ(root.Open(HKEY_CURRENT_USER, "", KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(root.DeleteTree("software\\emil vardomirski\\stitchora ru"), ERROR_SUCCESS);
    SettingsKey gone;
    EXPECT_EQ(gone.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gone.Open(HKEY_CURRENT_USER, tintarium), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gone.Open(HKEY_CURRENT_USER, "SoftWare\\Emil Vardomirski\\Other"), ERROR_SUCCESS);
    EXPECT_EQ(Get(gone, "keep"), "3");

    // Handles to deleted keys fail, also after the same path is made again.
    DWORD size = 0;
    std::string name;
    EXPECT_EQ(held.GetValueSize("RecentPalette", &size), ERROR_KEY_DELETED);
    EXPECT_EQ(Set(program, "AppData_09_April_2025", "5"), ERROR_KEY_DELETED);
    EXPECT_EQ(held.EnumValue(0, name), ERROR_KEY_DELETED);
    // A handle belongs to the key it opened and not to the path. The new key at the same path
    // starts empty, so the old value is missing from it, while the old handle goes on answering
    // ERROR_KEY_DELETED.
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, tintarium), ERROR_SUCCESS);
    EXPECT_EQ(held.GetValueSize("RecentPalette", &size), ERROR_KEY_DELETED);
    EXPECT_EQ(key.GetValueSize("RecentPalette", &size), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(root.DeleteTree(""), ERROR_ACCESS_DENIED); // a root stays
    // An empty name means the handle's own key, which may go, unlike a root.
    EXPECT_EQ(key.DeleteTree(""), ERROR_SUCCESS);
    EXPECT_EQ(gone.Open(HKEY_CURRENT_USER, tintarium), ERROR_FILE_NOT_FOUND);
}

// The same path is made below one root and looked for below two others. The handle is reused, and
// its last opening, in another case, must reach the key below HKEY_CLASSES_ROOT again.
TEST_F(SettingsTest, RootsAreSeparateTrees) {
    SettingsKey key;
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, ".wvd"), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "", "Stitchora.Document", REG_SZ), ERROR_SUCCESS);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, ".wvd"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.Open(HKEY_USERS, ".wvd"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(key.Open(HKEY_CLASSES_ROOT, ".WVD"), ERROR_SUCCESS);
    EXPECT_EQ(Get(key, ""), "Stitchora.Document");
}

TEST_F(SettingsTest, EnumerationOrder) {
    SettingsKey key, sub;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Order"), ERROR_SUCCESS);
    // The same four names become both sub-keys and values, because the two lists follow different
    // orders. Sub-keys are sorted without regard to case: "Alpha" stands before "ALPHA2", whereas
    // a comparison of bytes would put "ALPHA2" first, as 'L' is less than 'l'. Values stay in the
    // order they were first set.
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"}) {
        ASSERT_EQ(sub.Create(HKEY_CURRENT_USER, std::string("Order\\") + name), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, name, "x"), ERROR_SUCCESS);
    }
    ASSERT_EQ(Set(key, "BETA", "again"), ERROR_SUCCESS); // keeps its place
    EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"beta", "Alpha", "gamma", "ALPHA2"}));
    std::string name;
    DWORD type = 0;
    // Four items have the indexes 0 to 3, so 4 is the first index past the end. Names relies on
    // this result to stop.
    EXPECT_EQ(key.EnumValue(4, name, &type), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.EnumKey(4, name), ERROR_NO_MORE_ITEMS);
}

TEST_F(SettingsTest, MovedHandleKeepsTheKey) {
    SettingsKey first;
    ASSERT_EQ(first.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    // Moving hands the open key over and leaves the source closed. The handle moved from can take
    // a key again by assignment, and Close then makes it answer like one that was never opened.
    SettingsKey second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(Set(second, "v", "1"), ERROR_SUCCESS);
    first = std::move(second);
    EXPECT_EQ(Get(first, "v"), "1");
    first.Close();
    EXPECT_EQ(Set(first, "v", "1"), ERROR_INVALID_HANDLE);
}

// --- the database file

namespace {

// Lays files out as the store expects them: the temporary "config" folder takes the place of
// XDG_CONFIG_HOME, and DbPath is where the store looks below it. The tests decide themselves which
// of these folders exist beforehand.
class SettingsFileTest : public ::testing::Test {
protected:
    std::string DbPath() const { return m_folder / "config/Stitchora/settings.db"; }
    // The user's database can be neither opened nor made: a folder stands where the file should be.
    void BlockUsersDatabase() const {
        // mkdir does not make parents, so the levels are made from the top down. A failed ASSERT
        // leaves this function alone and not the test that called it.
        ASSERT_EQ(mkdir((m_folder / "config").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((m_folder / "config/Stitchora").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(DbPath().c_str(), 0700), 0);
    }

    TempFolder m_folder;
};

// A start of the programs whose store is the database at `path` (".../Stitchora/settings.db"): the steps run in a
// process of their own whose configuration folder is the one above the database's, so that their keys use it,
// opened the programs' way at the first of them.
bool AsAStartOn(const std::string& path, const std::function<void()>& steps) {
    // Goes up two levels, from the file past "Stitchora": "/t/full/Stitchora/settings.db" gives
    // "/t/full". A path with another folder name in the middle would make the store open a
    // different file from the one the test looks at.
    const std::string config = std::filesystem::path(path).parent_path().parent_path().string();
    return platform::testing::InAnEarlierRun([&] {
        // Must come before the first key is used in that process, because the store is opened then
        // and later changes of the variable would come too late for it.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        steps();
    });
}

// Writes a few values into a new file database, the way the programs do, and closes it.
void MakeDatabase(const std::string& path, int values) {
    AsAStartOn(path, [&] {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        // Names and seeds go together: "v7" holds Bytes(1000, 7), which readers compute again to
        // compare. Sixty values make about 60000 bytes of data, enough to fill the many pages that
        // the damage cases need.
        for (int i = 0; i < values; ++i) {
            ASSERT_EQ(Set(key, "v" + std::to_string(i), Bytes(1000, i)), ERROR_SUCCESS);
        }
    });
}

// Through the current store: the three values MakeDatabase(..., 3) stored are read; writing is refused, told
// once, and changes nothing.
void ExpectReadButNotWritten(const int& told) {
    // `told` is taken by reference because it is compared after the refused writes; passed by
    // value it would still hold the count from before them.
    SettingsKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
    EXPECT_EQ(Get(key, "v0"), Bytes(1000, 0));
    EXPECT_EQ(Get(key, "v2"), Bytes(1000, 2));
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"v0", "v1", "v2"}));
    SettingsKey writing;
    ASSERT_EQ(writing.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS); // there: nothing to write
    // One refused write adds a new name and the other changes a stored one, so both ways of losing
    // a setting are covered. The count stays at 1 although two writes failed.
    EXPECT_EQ(Set(writing, "v3", "now"), ERROR_CANTWRITE);
    EXPECT_EQ(Set(writing, "v0", "changed"), ERROR_CANTWRITE);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Get(key, "v0"), Bytes(1000, 0));
}

} // namespace

TEST_F(SettingsFileTest, KeepsValuesInAPrivateFile) {
    AsAStartOn(DbPath(), [&] {
        // With a mask of 0 nothing is taken from the modes the store asks for, so a private file
        // can only come from the store's own doing. The mask matters while the store is opened and
        // is put back straight after.
        const mode_t oldMask = umask(0);
        const auto store = SettingsStore::Current();
        umask(oldMask);
        ASSERT_TRUE(store);
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, "InstallPath", "/opt/stitchora", REG_SZ), ERROR_SUCCESS);
        EXPECT_EQ(ModeOf(m_folder / "config/Stitchora"), 0700u);
        EXPECT_EQ(ModeOf(DbPath()), 0600u);
        // The write-ahead log holds the same settings as the file and exists while the store is
        // open, so its rights are checked here and not after the run.
        EXPECT_EQ(ModeOf(DbPath() + "-wal"), 0600u);
        EXPECT_TRUE(store->SetAsidePath().empty());
    });

    AsAStartOn(DbPath(), [] {
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        EXPECT_EQ(Get(key, "installpath"), "/opt/stitchora");
    });
}

TEST_F(SettingsFileTest, DefaultPathFollowsXdgConfigHome) {
    ScopedEnv home("HOME", "/home/someone");
    // An empty or a relative value counts as no value at all, so three of the four cases end below
    // HOME.
    const struct {
        const char* config;
        const char* path;
    } cases[] = {
        {"/x/cfg", "/x/cfg/Stitchora/settings.db"},
        {nullptr, "/home/someone/.config/Stitchora/settings.db"},
        {"", "/home/someone/.config/Stitchora/settings.db"},
        {"relative/cfg", "/home/someone/.config/Stitchora/settings.db"},
    };
    for (const auto& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(SettingsStore::DefaultPath(), c.path) << (c.config ? c.config : "(unset)");
    }
}

TEST_F(SettingsFileTest, CurrentStoreIsTheUsersDatabaseInAPrivateFolder) {
    ScopedEnv config("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    // Both folders are there beforehand and open to others. The store narrows its own folder to
    // 0700 but leaves the one above, which other programs share, at 0755.
    ASSERT_EQ(mkdir((m_folder / "config").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_folder / "config/Stitchora").c_str(), 0755), 0);
    platform::testing::InAnEarlierRun([] {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, "v", "1"), ERROR_SUCCESS);
    });
    EXPECT_EQ(ModeOf(m_folder / "config/Stitchora"), 0700u);
    EXPECT_EQ(ModeOf(DbPath()), 0600u);
    EXPECT_EQ(ModeOf(m_folder / "config"), 0755u); // not ours to change
}

TEST_F(SettingsFileTest, DamagedDatabaseIsSetAsideAndANewOneStarted) {
    const struct {
        // The function leaves a spoiled file at the path it is given. It is a plain function
        // pointer, so the cases cannot capture anything, and a failed ASSERT inside returns from
        // the case's function alone.
        const char* what;
        void (*damage)(const std::string& path);
    } cases[] = {
        {"not a database", [](const std::string& path) { platform::testing::WriteAll(path, Bytes(9000, 1)); }},
        {"damaged pages",
         [](const std::string& path) {
             MakeDatabase(path, 60);
             std::string bytes = ReadAll(path);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             // Starts at the third page, offset 8192, and spoils the first 64 bytes of each page
             // from there on. The first page, with the file's header, stays whole, so SQLite still
             // takes the file for a database and the damage shows only when the pages are read.
             for (size_t i = 2 * 4096; i < bytes.size(); i += 4096) {
                 std::fill_n(bytes.begin() + i, 64, '\xA5');
             }
             platform::testing::WriteAll(path, bytes);
         }},
        {"cut short",
         [](const std::string& path) {
             MakeDatabase(path, 60);
             // Leaves the first page and 100 bytes of the second, so the file is far shorter than
             // its own header says.
             ASSERT_EQ(truncate(path.c_str(), 4096 + 100), 0);
         }},
        {"another program's database",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // A table name the store uses too, but with another column and another version
             // number. A file is not taken as ours because it is valid SQLite and has a table
             // called keys.
             sqlite3_exec(db, "CREATE TABLE keys(a); PRAGMA user_version = 7;", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "Stitchora/settings.db";
        ASSERT_EQ(mkdir((folder / "Stitchora").c_str(), 0700), 0);
        c.damage(path);
        // Taken before the start, so that the file set aside can be compared byte for byte with
        // what was found: it must be kept as it was, not repaired or cut.
        const std::string damaged = ReadAll(path);

        AsAStartOn(path, [&] {
            const auto store = SettingsStore::Current();
            ASSERT_TRUE(store);
            ASSERT_FALSE(store->SetAsidePath().empty());
            EXPECT_TRUE(ReadAll(store->SetAsidePath()) == damaged);
            EXPECT_EQ(ModeOf(path), 0600u);
            SettingsKey key;
            ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
            ASSERT_EQ(Set(key, "v", "fresh"), ERROR_SUCCESS);
        });

        AsAStartOn(path, [] {
            // The second start finds the new database whole. Were something still wrong with it,
            // it would be set aside as well and the value "fresh" would be gone.
            const auto reopened = SettingsStore::Current();
            ASSERT_TRUE(reopened);
            EXPECT_TRUE(reopened->SetAsidePath().empty());
            SettingsKey key;
            ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
            EXPECT_EQ(Get(key, "v"), "fresh");
        });
    }
}

TEST_F(SettingsFileTest, EmptyFileIsANewDatabase) {
    ASSERT_TRUE(platform::testing::TempFolder::List(m_folder.Path()).empty());
    platform::testing::WriteAll(m_folder / "settings.db", "");
    // Opened directly by path, without the environment. Zero bytes are not damage: nothing is set
    // aside, since there is nothing to keep.
    auto store = SettingsStore::OpenFile(m_folder / "settings.db");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetAsidePath().empty());
}

// A new database (no file, or an empty one) is made in the log's mode from the start: it must come out the same
// as any other, our version in the write-ahead log's mode, and keep what is written to it.
TEST_F(SettingsFileTest, NewDatabaseIsWholeInTheLogsMode) {
    // Opens the file's store, found whole, and hands `use` the program's key.
    const auto onProgramKey = [](const std::string& path, const std::function<void(SettingsKey&)>& use) {
        AsAStartOn(path, [&] {
            const auto store = SettingsStore::Current();
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->SetAsidePath().empty());
            SettingsKey key;
            ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
            use(key);
        });
    };
    for (const bool fileFirst : {false, true}) {
        SCOPED_TRACE(fileFirst ? "empty file" : "no file");
        TempFolder folder;
        const std::string path = folder / "Stitchora/settings.db";
        if (fileFirst) {
            // With the empty file the test has to make the folder first; in the other round the
            // folder is missing as well and the store makes it.
            ASSERT_EQ(mkdir((folder / "Stitchora").c_str(), 0700), 0);
            platform::testing::WriteAll(path, "");
        }
        onProgramKey(path, [](SettingsKey& key) { ASSERT_EQ(Set(key, "v", "kept"), ERROR_SUCCESS); });

        sqlite3* db = nullptr;
        // Opened for reading, so the check cannot itself turn the file into what it looks for. The
        // run that wrote it has ended by now.
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT (SELECT journal_mode FROM pragma_journal_mode), "
                                     "(SELECT user_version FROM pragma_user_version)",
                                     -1, &q, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        // Copied into a string at once, because SQLite frees the text when the statement is
        // finalized below.
        const std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const int64_t version = sqlite3_column_int64(q, 1);
        sqlite3_finalize(q);
        sqlite3_close(db);
        EXPECT_EQ(mode, "wal");
        EXPECT_EQ(version, 1);

        // A third opening, after another connection has read the file, still finds the database
        // whole and the value in it.
        onProgramKey(path, [](SettingsKey& key) { EXPECT_EQ(Get(key, "v"), "kept"); });
    }
}

TEST_F(SettingsFileTest, UnusableDatabaseLeavesEveryKeyClosed) {
    // A folder where the file should be: nothing to set aside, nothing to open.
    ASSERT_EQ(mkdir((m_folder / "settings.db").c_str(), 0700), 0);
    std::string error;
    // The direct opening gives no store and fills in a reason. Through the keys the same trouble
    // shows as ERROR_CANTREAD or ERROR_CANTWRITE, which a caller can tell from the
    // ERROR_FILE_NOT_FOUND of a key that does not exist.
    EXPECT_FALSE(SettingsStore::OpenFile(m_folder / "settings.db", &error));
    EXPECT_FALSE(error.empty());

    ScopedEnv config("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    BlockUsersDatabase();
    platform::testing::InAnEarlierRun([] {
        SettingsKey key;
        EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_CANTREAD);
        EXPECT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_CANTWRITE);
        EXPECT_FALSE(key.IsOpen());
    });
}

TEST_F(SettingsFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValues = 500;
    // The pipe is the starting signal. Nothing is written to it: a child's read returns 0 once no
    // process has the write end open, which happens for both children when the parent closes its
    // copy.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // Both start together, on a database neither has made yet.
            close(go[1]);
            char byte;
            if (read(go[0], &byte, 1) != 0) {
                _exit(10);
            }
            setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
            // The first thing done after the signal, so both children may be making the folder,
            // the file and the tables at the same moment. The exit codes 10, 11 and 12 tell which
            // step failed.
            if (!SettingsStore::Current()) {
                _exit(11);
            }
            for (int i = 0; i < kValues; ++i) {
                SettingsKey key;
                const std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
                // Even numbers go to the program key and odd ones to its sub-key: "p1-7" lies in
                // Tintarium and holds Bytes(107, 1). The path is created again in each round, so
                // the two processes also meet while making the same keys.
                if (key.Create(HKEY_CURRENT_USER, std::string(kProgramKey) + (i % 2 ? "\\Tintarium" : "")) !=
                        ERROR_SUCCESS ||
                    Set(key, name, Bytes(100 + i, p)) != ERROR_SUCCESS) {
                    _exit(12);
                }
            }
            // Ends the child here, without the exit handlers copied from the test process. Falling
            // through would let it go on with the loop and the rest of the test.
            _exit(0);
        }
    }
    // Closing the read end as well keeps nothing open in the parent; closing the write end after
    // it is what lets the children go.
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    AsAStartOn(DbPath(), [] {
        SettingsKey program, tintarium;
        ASSERT_EQ(program.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        ASSERT_EQ(tintarium.Open(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium"), ERROR_SUCCESS);
        // The sum, 2 × 500, shows missing and surplus names; the loop below also finds values with
        // the wrong bytes. A missing value is nullopt, which is unequal to any string and so
        // counts as lost.
        EXPECT_EQ(ValueNames(program).size() + ValueNames(tintarium).size(), 2u * kValues);
        int lost = 0;
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < kValues; ++i) {
                const std::string name = "p" + std::to_string(p) + "-" + std::to_string(i);
                lost += Get(i % 2 ? tintarium : program, name) != Bytes(100 + i, p);
            }
        }
        EXPECT_EQ(lost, 0);
    });
}

TEST_F(SettingsFileTest, AStoreThatCannotBeWrittenIsToldOncePerRun) {
    int told = 0;
    // Held in an optional so that the first notice can be taken away in the middle of the test and
    // another installed for the second part.
    std::optional<ScopedSettingsFailureNotice> notice(InstallSettingsFailureNotice([&told] { ++told; }));
    // No database at all.
    {
        ScopedEnv config("XDG_CONFIG_HOME", (m_folder / "config").c_str());
        BlockUsersDatabase();
        platform::testing::InAnEarlierRun([&told] {
            SettingsKey key;
            EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_CANTREAD);
            EXPECT_EQ(told, 0); // reading gives the defaults and says nothing
            EXPECT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_CANTWRITE);
            // Another path fails for the same reason. The notice belongs to the run and not to the
            // key, so the count stays at 1.
            EXPECT_EQ(key.Create(HKEY_CURRENT_USER, "Other"), ERROR_CANTWRITE);
            EXPECT_EQ(told, 1);
        });
    }
    // A database on a full disk: the file may not grow past a few bytes while the value is written.
    notice.reset();
    notice.emplace(InstallSettingsFailureNotice([&told] { ++told; }));
    told = 0;
    const std::string path = m_folder / "full/Stitchora/settings.db";
    MakeDatabase(path, 1);
    AsAStartOn(path, [&told] {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        {
            // The limit lasts until the end of this block. The database is opened above it, so
            // here the failure meets a store that is already working, and the write below it has
            // room again.
            platform::testing::ScopedFileSizeLimit limit(64);
            EXPECT_EQ(Set(key, "big", Bytes(100000, 1)), ERROR_CANTWRITE);
            EXPECT_EQ(Set(key, "bigger", Bytes(200000, 2)), ERROR_CANTWRITE);
        }
        EXPECT_EQ(told, 1);
        // A refused value must not be read back either, or the program would believe in a setting
        // that is gone at the next start.
        EXPECT_FALSE(Get(key, "big"));
        // Written again once there is room; the values kept before are all there.
        EXPECT_EQ(Set(key, "small", "1"), ERROR_SUCCESS);
        EXPECT_TRUE(Get(key, "v0"));
    });
}

// On a full disk the stored settings are read as they stand (no room even for the log's index beside the file);
// writing is refused, told once, and nothing stored is lost.
TEST_F(SettingsFileTest, AFullDiskStillReadsTheStoredSettings) {
    int told = 0;
    const ScopedSettingsFailureNotice notice(InstallSettingsFailureNotice([&told] { ++told; }));
    const std::string path = m_folder / "kept/Stitchora/settings.db";
    MakeDatabase(path, 3);
    const std::string before = ReadAll(path);
    AsAStartOn(path, [&told] {
        // In force before the store is opened, unlike the limit in the test above, so the opening
        // itself has to manage without writing a byte.
        platform::testing::ScopedFileSizeLimit full(0);
        const auto store = SettingsStore::Current();
        ASSERT_TRUE(store);
        ExpectReadButNotWritten(told);
        // Writing out at the end must stay quiet about the refused values and leave the file
        // alone; the comparison of its bytes after the run would show a change.
        store->WriteWaitingBeforeExit(); // the run's end, while the disk is still full
    });
    EXPECT_EQ(ReadAll(path), before);
    AsAStartOn(path, [] {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        // With room again the same file takes a write, so the full disk left no lasting refusal
        // behind.
        EXPECT_EQ(Set(key, "v3", "later"), ERROR_SUCCESS);
        EXPECT_EQ(Get(key, "v1"), Bytes(1000, 1));
    });
}

// On a read-only file system the program reads the settings stored there as it starts; writing is refused, told
// once, and the file stays as it was.
TEST_F(SettingsFileTest, AReadOnlyFileSystemStillReadsTheStoredSettings) {
    MakeDatabase(DbPath(), 3);
    const std::string before = ReadAll(DbPath());
    // A folder others may enter, which cannot be made private on the read-only disk, is used as it is.
    ASSERT_EQ(chmod((m_folder / "config/Stitchora").c_str(), 0755), 0);
    // The settings' folder mounted read-only, for this test process only.
    const std::string config = m_folder / "config";
    // The order matters. The process first gets mounts of its own, then makes them private so that
    // nothing spreads to the rest of the system, then binds the folder onto itself so that it
    // becomes a mount that can be changed alone. Where one of these is not permitted, the test is
    // skipped.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(config.c_str(), config.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        GTEST_SKIP() << "no private mount here";
    }
    // A separate step, because Linux ignores the read-only flag when a bind mount is first made
    // and takes it on a remount.
    ASSERT_EQ(mount(nullptr, config.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
    int told = 0;
    platform::testing::InAnEarlierRun([&] {
        const ScopedSettingsFailureNotice notice(InstallSettingsFailureNotice([&told] { ++told; }));
        ScopedEnv home("XDG_CONFIG_HOME", config.c_str());
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        EXPECT_EQ(Get(key, "v0"), Bytes(1000, 0));
        EXPECT_EQ(Get(key, "v2"), Bytes(1000, 2));
        SettingsKey writing;
        ASSERT_EQ(writing.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS); // there: nothing to write
        EXPECT_EQ(Set(writing, "v3", "now"), ERROR_CANTWRITE);
        EXPECT_EQ(Set(writing, "v4", "again"), ERROR_CANTWRITE);
        EXPECT_EQ(told, 1);
    });
    // Unmounted before the end of the test, since the temporary folder could not be removed while
    // part of it is a read-only mount.
    ASSERT_EQ(umount(config.c_str()), 0);
    EXPECT_EQ(ReadAll(DbPath()), before);
}

// A settings file that another user owns and this one may only read: the stored values are read, writing is
// refused and told once, and the file stays where and as it was, nothing set aside.
TEST_F(SettingsFileTest, AnotherUsersFileIsReadAndNeverSetAside) {
    MakeDatabase(DbPath(), 3);
    const std::string folder = m_folder / "config/Stitchora";
    const std::vector<std::string> namesBefore = TempFolder::List(folder);
    ASSERT_EQ(namesBefore, std::vector<std::string>{"settings.db"});
    // Giving a file to another user takes privilege, so owner and mode are changed before the
    // block below gives up the overriding rights. Mode 0644 leaves the others the right to read
    // and no right to write.
    ASSERT_EQ(chown(DbPath().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(DbPath().c_str(), 0644), 0);
    const std::string before = ReadAll(DbPath());
    int told = 0;
    {
        const WithoutOverridingRights asAnotherUser;
        // Tries the very thing that must be impossible. If the file opens for writing in spite of
        // owner and mode, the refusals below could not happen and the test would prove nothing, so
        // it is skipped.
        const int probe = open(DbPath().c_str(), O_RDWR | O_CLOEXEC);
        if (probe >= 0) {
            close(probe);
            GTEST_SKIP() << "this process may write any file";
        }
        platform::testing::InAnEarlierRun([&] {
            const ScopedSettingsFailureNotice notice(InstallSettingsFailureNotice([&told] { ++told; }));
            ScopedEnv config("XDG_CONFIG_HOME", (m_folder / "config").c_str());
            ExpectReadButNotWritten(told);
        });
    }
    EXPECT_EQ(ReadAll(DbPath()), before);
    struct stat st;
    ASSERT_EQ(stat(DbPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    // Other files beside the database are accepted here; what must not appear is one whose name
    // holds "damaged", the mark of a database set aside.
    for (const std::string& name : TempFolder::List(folder))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

// What the user (or another program) put where the database belongs is not ours: the program starts without
// stored settings, waits on nothing, and the thing and whatever it points to keep their rights and bytes.
TEST_F(SettingsFileTest, SomethingElseInTheFilesPlaceIsNeitherFollowedNorChanged) {
    ScopedEnv config("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    ASSERT_EQ(mkdir((m_folder / "config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((m_folder / "config/Stitchora").c_str(), 0700), 0);
    const std::string target = m_folder / "elsewhere", folder = m_folder / "a folder";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string watched; // what the thing points to, or the thing itself
    } cases[] = {
        {"a link to a file", [&](const std::string& db) { ASSERT_EQ(symlink(target.c_str(), db.c_str()), 0); }, target},
        {"a link to a folder", [&](const std::string& db) { ASSERT_EQ(symlink(folder.c_str(), db.c_str()), 0); },
         folder},
        {"a dangling link", [&](const std::string& db) { ASSERT_EQ(symlink("nothing", db.c_str()), 0); }, ""},
        {"a folder", [](const std::string& db) { ASSERT_EQ(mkdir(db.c_str(), 0755), 0); }, DbPath()},
        {"a FIFO", [](const std::string& db) { ASSERT_EQ(mkfifo(db.c_str(), 0644), 0); }, DbPath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is written afresh and the folder made anew for each case, so a case starts
        // from known bytes and rights whatever the one before did.
        platform::testing::WriteAll(target, "the user's own bytes");
        ASSERT_EQ(chmod(target.c_str(), 0644), 0);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        c.make(DbPath());
        struct stat before {};
        // lstat looks at the link itself. stat would follow it, compare the wrong thing for two of
        // the links and fail for the dangling one.
        ASSERT_EQ(lstat(DbPath().c_str(), &before), 0);

        // A program starting: the user's store is opened at its first setting.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsKey key;
            const LONG read = key.Open(HKEY_CURRENT_USER, kProgramKey);
            const LONG written = key.Create(HKEY_CURRENT_USER, kProgramKey);
            _exit(read == ERROR_CANTREAD && written == ERROR_CANTWRITE ? 0 : 1);
        }
        int status = 0;
        pid_t done = 0;
        // waitpid with WNOHANG gives 0 while the child is still running, so the loop asks every 10
        // milliseconds for up to a minute. Leaving it with `done` still 0 means the child did not
        // end in time.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             (done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end;) {
            usleep(10000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            // Collects the ended child, so that it is surely gone before its files are checked and
            // removed.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the start hangs";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        struct stat after {};
        ASSERT_EQ(lstat(DbPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The same inode shows that the thing was left standing. One removed and made again with
        // the same mode would pass the check of the mode alone.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ModeOf(target), 0644u);
        EXPECT_EQ(ReadAll(target), "the user's own bytes");
        EXPECT_EQ(ModeOf(folder), 0755u);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        // The folder holds the one entry put there: no copy set aside, no log and no new database
        // beside it.
        EXPECT_EQ(platform::testing::TempFolder::List(m_folder / "config/Stitchora"),
                  std::vector<std::string>{"settings.db"});
        // For a link this removes the link and not what it points to, so the folder is still there
        // for the next line. Both must go, or the next round's mkdir and the making of its thing
        // would fail.
        std::filesystem::remove_all(DbPath());
        std::filesystem::remove_all(folder);
    }
}

// A database set aside still gives up what can be read of it: every value of one from a newer version whose
// tables we know, and all but the damaged page's values of another. Nothing read is wrong.
TEST_F(SettingsFileTest, ASetAsideDatabaseGivesUpWhatCanBeRead) {
    constexpr int kValues = 60;
    const struct {
        const char* what;
        void (*change)(const std::string& path);
        // The bounds on the number of values saved. The newer version must give up all 60 and the
        // spoiled head none. One bad page costs at least one value and at most eight, so between
        // 52 and 59 remain.
        size_t least, most;
    } cases[] = {
        {"a newer version",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             // An added column leaves the known ones readable, and version 2 is one above the
             // version the store writes.
             EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE vals ADD COLUMN stamp INTEGER; PRAGMA user_version = 2;",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         kValues, kValues},
        {"one bad page",
         [](const std::string& path) {
             std::string bytes = ReadAll(path);
             const size_t at = bytes.find(Bytes(1000, 30).substr(0, 64));
             ASSERT_NE(at, std::string::npos);
             // Rounds the place found down to the start of its page: 10000 / 4096 * 4096 is 8192.
             // The whole page is then overwritten, so nothing stored in it can be read.
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at / 4096 * 4096), 4096, '\xA5');
             platform::testing::WriteAll(path, bytes);
         },
         kValues - 8, kValues - 1},
        {"a random head", [](const std::string& path) {
             std::string bytes = ReadAll(path);
             // The first 100 bytes are SQLite's file header. Without it the file is not recognised
             // as a database at all, hence the expected count of 0.
             std::fill_n(bytes.begin(), 100, '\x5A');
             platform::testing::WriteAll(path, bytes);
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "Stitchora/settings.db";
        MakeDatabase(path, kValues);
        c.change(path);
        const std::string found = ReadAll(path);

        AsAStartOn(path, [&] {
            const auto store = SettingsStore::Current();
            ASSERT_TRUE(store);
            ASSERT_FALSE(store->SetAsidePath().empty());
            EXPECT_TRUE(ReadAll(store->SetAsidePath()) == found);
            EXPECT_GE(store->SalvagedValues(), c.least);
            EXPECT_LE(store->SalvagedValues(), c.most);

            SettingsKey key;
            // Create and not Open, because in the case where nothing could be saved the key does
            // not exist yet.
            ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
            size_t read = 0;
            for (int i = 0; i < kValues; ++i) {
                // A value may be missing, but one that is there must be right to the last byte.
                // The number found must also equal the number the store reports, so the report
                // neither hides nor invents any.
                if (const auto value = Get(key, "v" + std::to_string(i))) {
                    EXPECT_EQ(*value, Bytes(1000, i)) << i;
                    ++read;
                }
            }
            EXPECT_EQ(read, store->SalvagedValues());
            // The ids go on past the old ones: a new key is no old key's id.
            ASSERT_EQ(Set(key, "new", "1"), ERROR_SUCCESS);
            SettingsKey child;
            EXPECT_EQ(child.Create(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Child"), ERROR_SUCCESS);
        });
    }
}

// --- a database another program holds

namespace {

// The value in the database file, found through the upper-cased (here ASCII) names its lookups compare.
std::optional<std::string> ValueInFile(sqlite3* db, const std::string& key, std::string_view name) {
    const auto fold = [](std::string_view text) {
        std::string folded(text);
        for (char& c : folded)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return folded;
    };
    // The first column of the row whose owner and folded name are given.
    const auto find = [db](const char* sql, int64_t owner, const std::string& folded) -> std::optional<std::string> {
        sqlite3_stmt* q = nullptr;
        std::optional<std::string> found;
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(q, 1, owner);
            // Bound as a blob, because SQLite does not treat a blob and a text as equal even when
            // their bytes agree. An empty name still has a pointer that is not null, so it is
            // bound as a blob of length 0 and not as NULL.
            sqlite3_bind_blob(q, 2, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q, 0));
                // SQLite gives a null pointer for a blob without bytes, so an empty value becomes
                // an empty string here and stays distinct from a missing row.
                found = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(q, 0)));
            }
        }
        // Also reached when the statement could not be prepared; finalizing a null statement does
        // nothing.
        sqlite3_finalize(q);
        return found;
    };
    // The walk starts at the root's own number, which the rows of the first level have as their
    // parent.
    int64_t owner = HKEY_CURRENT_USER;
    for (size_t start = 0; start <= key.size();) {
        // Takes one part of the path in each round. For "A\B" the first part ends at 1 and the
        // next starts at 2; its end is the length, 3, so start becomes 4 and the loop ends. Empty
        // parts are not skipped, so the path must have single separators and none at its ends.
        const size_t end = std::min(key.find('\\', start), key.size());
        const auto id = find("SELECT CAST(id AS TEXT) FROM keys WHERE parent = ?1 AND fold = ?2", owner,
                             fold(std::string_view(key).substr(start, end - start)));
        if (!id)
            return std::nullopt;
        owner = std::stoll(*id);
        start = end + 1;
    }
    return find("SELECT data FROM vals WHERE owner = ?1 AND fold = ?2", owner, fold(name));
}

// The value as another process reading the file finds it. (Closing any descriptor of the file in this process
// would drop the store's own locks on it.) The child is forked without
// exec from a process whose store runs a thread of its own, so it may inherit a lock that thread held and never
// answer: such a child is ended and another asked.
std::optional<std::string> ReadFromFileOnce(const std::string& path, const std::string& key, std::string_view name,
                                            bool& answered) {
    // False until the child is known to have spoken to the end. The caller needs this to tell "no
    // such value", which is an answer, from a child that got stuck.
    answered = false;
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 30000);
            value = ValueInFile(db, key, name);
        }
        sqlite3_close(db);
        // The mark in front keeps an empty value, "=", apart from a missing one, "-". An empty
        // message can then only mean that the child failed.
        const std::string said = value ? "=" + *value : "-";
        _exit(write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    // The parent must give up its copy of the write end, or the read below would not see the end
    // of the message after the child has finished.
    close(out[1]);
    std::string said;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ended = false;
    while (!ended) {
        // The time left is worked out anew in each round, so the 20 seconds cover the whole
        // message, however often poll is interrupted or however many pieces arrive. With nothing
        // left, poll is skipped and the loop ends as a timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is the end of the message. Longer values arrive in pieces of up to
        // 4096 bytes, taken while the child is still writing, so it does not block on a full pipe.
        if (n <= 0)
            ended = true;
        else
            said.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    // The check of the child's number matters: after a failed fork it is -1, and kill would send
    // the signal to every process it may reach.
    if (child > 0 && !ended)
        kill(child, SIGKILL);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return std::nullopt;
    answered = ended;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty() || said[0] != '=') {
        return std::nullopt;
    }
    return said.substr(1);
}

std::optional<std::string> ReadFromFile(const std::string& path, const std::string& key, std::string_view name) {
    bool answered = false;
    std::optional<std::string> value;
    // Asks again only when there was no answer; a missing value is an answer and ends the loop.
    // After five children without one the result is nullopt, the same as for a missing value.
    for (int attempt = 0; attempt < 5 && !answered; ++attempt)
        value = ReadFromFileOnce(path, key, name, answered);
    return value;
}

// True once the condition holds, false when it did not within a minute.
bool Eventually(const std::function<bool()>& condition) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (condition()) {
            return true;
        }
    }
    // One last look after the time is up, in case the condition came true during the final pause.
    return condition();
}

} // namespace

// Writes made while another process holds the database are kept in order, read back at once, and written as
// soon as it is free: set, overwritten, deleted, and in a key made meanwhile, whose handle goes on working.
TEST_F(SettingsFileTest, WritesMeetingAHeldDatabaseAreWrittenOnceItIsFree) {
    int told = 0;
    const ScopedSettingsFailureNotice notice(InstallSettingsFailureNotice([&told] { ++told; }));
    const std::string path = DbPath();
    MakeDatabase(path, 3);
    const std::string sub = std::string(kProgramKey) + "\\Tintarium";
    AsAStartOn(path, [&] {
        // The store is opened before the database is taken, so this test is about writes that meet
        // a hold and not about an opening that does.
        ASSERT_TRUE(SettingsStore::Current());
        platform::testing::HeldDatabase other(path);
        ASSERT_TRUE(other.Held());
        SettingsKey key, child;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        EXPECT_EQ(Set(key, "v0", "first"), ERROR_SUCCESS);
        EXPECT_EQ(Set(key, "v0", "second"), ERROR_SUCCESS);
        EXPECT_EQ(key.DeleteValue("v1"), ERROR_SUCCESS);
        ASSERT_EQ(child.Create(HKEY_CURRENT_USER, sub), ERROR_SUCCESS);
        EXPECT_EQ(Set(child, "Palette", "mine"), ERROR_SUCCESS);
        // Read back as written, though the file does not have them yet.
        EXPECT_EQ(Get(key, "v0"), "second");
        EXPECT_FALSE(Get(key, "v1"));
        // Stored values that were not touched still come from the file, mixed with the waiting
        // changes.
        EXPECT_EQ(Get(key, "v2"), Bytes(1000, 2));
        EXPECT_EQ(SubKeys(key), std::vector<std::string>{"Tintarium"});
        // The hold keeps writers out but not readers. Another process still sees the old bytes,
        // which shows that the changes above really are waiting and not yet in the file.
        EXPECT_EQ(ReadFromFile(path, kProgramKey, "v0"), Bytes(1000, 0));

        other.Release();
        // Palette is the last of the writes made under the hold. As they are written in order, v0
        // and v1 can be checked after it without waiting again.
        EXPECT_TRUE(Eventually([&] { return ReadFromFile(path, sub, "Palette") == "mine"; }));
        EXPECT_EQ(ReadFromFile(path, kProgramKey, "v0"), "second");
        EXPECT_FALSE(ReadFromFile(path, kProgramKey, "v1"));
        // The key made while the file was held is the file's key now.
        EXPECT_EQ(Set(child, "Palette", "later"), ERROR_SUCCESS);
        // Read without waiting, so a write made once the database is free goes straight to the
        // file.
        EXPECT_EQ(ReadFromFile(path, sub, "Palette"), "later");
        SettingsStore::Current()->WriteWaitingBeforeExit(); // the run's end
        EXPECT_EQ(told, 0);
    });
}

// Held still at the program's end: the writes are kept beside the database, which the next opening reads at once
// and writes in when the database is free; nothing is told, as nothing is lost.
TEST_F(SettingsFileTest, WritesStillHeldAtTheEndAreWrittenByTheNextStart) {
    int told = 0;
    const ScopedSettingsFailureNotice notice(InstallSettingsFailureNotice([&told] { ++told; }));
    const std::string path = DbPath();
    MakeDatabase(path, 3);
    // Held from outside the runs, so the hold lasts over both of them and over the third that only
    // reads.
    platform::testing::HeldDatabase other(path);
    ASSERT_TRUE(other.Held());
    for (const char* value : {"run one", "run two"}) {
        AsAStartOn(path, [&] {
            SettingsKey key;
            ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
            if (std::string_view(value) == "run two") {
                EXPECT_EQ(Get(key, "v0"), "run one"); // the first run's, from beside the database
            }
            EXPECT_EQ(Set(key, "v0", value), ERROR_SUCCESS);
            // Each run adds a value under its own name. Both are found at the end, so the second
            // run's file of waiting writes must carry on the first one's and not replace it.
            EXPECT_EQ(Set(key, value, "1"), ERROR_SUCCESS);
            SettingsStore::Current()->WriteWaitingBeforeExit(); // the run's end
            EXPECT_EQ(told, 0);
        });
        // The run has ended without being able to write, so its changes must now be in the file
        // beside the database.
        EXPECT_TRUE(std::filesystem::exists(path + ".unwritten"));
    }
    // What the next start reads at once, while the database is still held.
    AsAStartOn(path, [] {
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        EXPECT_EQ(Get(key, "v0"), "run two");
    });

    other.Release();
    AsAStartOn(path, [&] {
        ASSERT_TRUE(SettingsStore::Current());
        // The file beside the database is gone as soon as the store is open, before any key is
        // used: the waiting writes are taken in by the opening itself.
        EXPECT_FALSE(std::filesystem::exists(path + ".unwritten"));
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        EXPECT_EQ(Get(key, "v0"), "run two");
        EXPECT_EQ(Get(key, "run one"), "1");
        EXPECT_EQ(Get(key, "run two"), "1");
        EXPECT_EQ(Get(key, "v2"), Bytes(1000, 2));
    });
}

// --- two stores on one file in one process

namespace {

// Whether another process finds the file locked: while it is, no other program takes the database for itself
// (and, closing its own connection, folds the log into the file and deletes it under this process's feet).
std::optional<bool> LockedForOthers(const std::string& path) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    // The question has to come from another process, since F_GETLK reports locks that stand in the
    // caller's way and a process's own never do. A forked child does not inherit such locks, so it
    // sees the store's as a stranger's.
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        // F_GETLK takes no lock. It sets the type to F_UNLCK when one could be had and otherwise
        // describes the lock in the way. Start and length are 0, which means the whole file, so a
        // lock on any part of it counts.
        const char said = fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 ? (probe.l_type == F_UNLCK ? '0' : '1') : '?';
        _exit(write(out[1], &said, 1) == 1 ? 0 : 1);
    }
    close(out[1]);
    char said = '?';
    // Repeats a read that a signal interrupted. If the child ends without an answer, `said` keeps
    // its '?' and the result is nullopt, which equals neither true nor false in the checks.
    while (child > 0 && read(out[0], &said, 1) < 0 && errno == EINTR) {
    }
    close(out[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || said == '?') {
        return std::nullopt;
    }
    return said == '1';
}

// Another program opening the database, reading, and ending.
bool AnotherProgramReads(const std::string& path) {
    static const char kScript[] = "import sqlite3, sys\n"
                                  "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                  "c.execute('SELECT count(*) FROM vals').fetchall()\n"
                                  "c.close()\n";
    // The script and the path are separate arguments and pass through no shell, so spaces in the
    // path need no quoting. Needs python3 on the search path; without it the result is false.
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(kScript),
                    const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// A second store opened on the same file, and let go, leaves the first one's hold on the database as it was: what
// the first writes after another program came and went is what the next program reads.
TEST_F(SettingsFileTest, ASecondStoreOnTheFileKeepsTheFirstOnesHold) {
    const std::string path = DbPath();
    MakeDatabase(path, 1);
    AsAStartOn(path, [&] {
        const auto first = SettingsStore::Current();
        ASSERT_TRUE(first);
        // Checked before the second store exists, so that a failure further down can be put down
        // to that store.
        ASSERT_EQ(LockedForOthers(path), true);
        {
            const auto second = SettingsStore::OpenFile(path);
            ASSERT_TRUE(second);
            EXPECT_EQ(LockedForOthers(path), true) << "the second store's opening let go of the first one's hold";
        }
        EXPECT_EQ(LockedForOthers(path), true) << "the second store's end let go of the first one's hold";

        // If the first store had lost its hold, this program would fold the log into the file and
        // delete it as it closes, and the write below would go to a file nobody can find.
        ASSERT_TRUE(AnotherProgramReads(path));
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, "later", "written after"), ERROR_SUCCESS);
        EXPECT_EQ(ReadFromFile(path, kProgramKey, "later"), "written after");
    });
}
