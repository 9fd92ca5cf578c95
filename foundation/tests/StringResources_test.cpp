/*
 * Checks the texts loaded by string id and the texts given for system errors. The string tests run
 * on a fixture that supplies the program's strings and compare in CP1251, the code page the
 * loaders answer in. The error tests use no fixture: they set errno or pass an error number, then
 * compare the wording.
 */
#include "foundation/StringResources.h"

#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/testing/ProgramStrings.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class StringResources : public WithProgramStrings {};

TEST_F(StringResources, UndoAndRedoTips) {
    EXPECT_EQ(GetUndoTipText(), platform::Utf8ToCp1251("Отмена"));
    EXPECT_EQ(GetRedoTipText(), platform::Utf8ToCp1251("Повтор"));
    // The result is held in a named local so that the null library stays in force for the check
    // below, where a tip loads as an empty text.
    const auto none = platform::InstallResourceLibrary(nullptr);
    EXPECT_EQ(GetUndoTipText(), "");
}

TEST_F(StringResources, LoadsWholeTextsAndNothingForMissingIds) {
    // The %s is expected back untouched: loading does no formatting.
    const CString message = platform::Utf8ToCp1251(
        "Ранее произошла ошибка при загрузке файла\n%s\n\nИмя файла скопировано в буфер обмена.");
    struct Case {
        UINT id;
        CString text;
    } cases[] = {
        {IDS_DOWNLOAD_FOLDER, "Download"},
        {1148, message},
        {IDS_APP_TITLE, platform::Utf8ToCp1251("Бисероплетение с Kelvra 3.34")},
        {1, ""},
        {65000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadResString(c.id), c.text) << c.id;
        // The old content shows that a missing id, such as 1 or 65000, empties the text as well as
        // returning 0.
        std::string text = "stale";
        // The result is the length in CP1251 bytes, one to a character: "Download" gives 8.
        EXPECT_EQ(LoadStringStd(c.id, text), static_cast<int>(c.text.size())) << c.id;
        EXPECT_EQ(text, c.text) << c.id;
    }
    EXPECT_EQ(ProductTitle(), platform::Utf8ToCp1251("Бисероплетение с Kelvra 3.34"));
}

TEST(LastErrorText, TellsErrnoAndNothingWithoutError) {
    CString text = "old";
    // With errno at 0 the call returns false and must leave the caller's text alone.
    errno = 0;
    EXPECT_FALSE(GetLastErrorText(text));
    EXPECT_EQ(text, "old");
    errno = ENOENT;
    EXPECT_TRUE(GetLastErrorText(text));
    EXPECT_EQ(platform::Cp1251ToUtf8(text), "Нет такого файла или папки");
}

// The failures a file or a folder meets are told in Russian; any other keeps the system's own words.
TEST(LastErrorText, FileFailuresInRussian) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {EACCES, "Нет прав доступа к файлу или папке"},
        {EROFS, "Папка находится на носителе только для чтения"},
        {ENOSPC, "На диске нет свободного места"},
        {ENOTEMPTY, "Папка не пуста"},
        {EISDIR, "Это папка, а не файл"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Cp1251ToUtf8(GetFileErrorText(c.error)), c.text) << c.error;
    EXPECT_EQ(GetFileErrorText(EPROTO), platform::Utf8ToCp1251(std::strerror(EPROTO)));
}

} // namespace
