/*
 * Tests how a path is split into a title and a dotted extension, and how an extension is matched
 * in any letter case. The tables hold UTF-8 literals, which Cp turns into the Cp1251 strings the
 * functions take. Both kinds of slash end a folder name here.
 */
#include "platform/FileNames.h"

#include "platform/CodePage.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::testing::Cp;

TEST(FileExtensions, ExtensionOfTheLastComponent) {
    struct Case {
        const char* path; // UTF-8
        const char* extension;
        const char* title;
    };
    // Title and extension together make up the last component, split at its last dot:
    // "archive.tar.gz" gives "archive.tar" and ".gz". A dot that opens the name counts here,
    // unlike in AddDefaultExtension, so ".hidden" is all extension and has an empty title.
    const Case cases[] = {
        {"photo.jpg", ".jpg", "photo"},
        {"PHOTO.JPG", ".JPG", "PHOTO"},
        {"/home/u/Фото.ЖПГ", ".ЖПГ", "Фото"},
        {"noext", "", "noext"},
        {"/a.b/c", "", "c"},
        {"a.b\\c", "", "c"},
        {"C:\\dir.d/x.y\\name", "", "name"},
        {"name.", ".", "name"},
        {"/a/.hidden", ".hidden", ""},
        {"archive.tar.gz", ".gz", "archive.tar"},
        {"/a.b/archive.tar.gz", ".gz", "archive.tar"},
        {"/folder/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const CString path = Cp(c.path);
        EXPECT_EQ(GetDottedExtension(path), Cp(c.extension)) << c.path;
        EXPECT_EQ(GetFileTitle(path), Cp(c.title)) << c.path;
        // The index counts from the start of the whole path, not of the last component. No
        // extension gives npos, which is turned into an empty string before substr is reached.
        const size_t dot = FindExtensionDot(path);
        EXPECT_EQ(dot == CString::npos ? CString() : path.substr(dot), Cp(c.extension)) << c.path;
    }
}

TEST(FileExtensions, ExtensionsCompareInAnyLetterCase) {
    struct Case {
        const char* path; // UTF-8
        const char* extension;
        bool has;
    };
    // Letter case has to be folded for Cyrillic too, including ё, whose Cp1251 codes lie apart
    // from the run of the other letters. The whole last extension must match, so ".tar.gz" does
    // not fit "a.tar.gz".
    const Case cases[] = {
        {"a.bpl", ".bpl", true},
        {"A.BPL", ".bpl", true},
        {"c:\\x.Bpl", ".bpl", true},
        {"узор.ФОТО", ".фото", true},
        {"узор.фото", ".ФОТО", true},
        {"узор.ёж", ".ЁЖ", true},
        {"узор.фото", ".фото2", false},
        {"/d.bpl/name", ".bpl", false},
        {"d.bpl\\name", ".bpl", false},
        {"bpl", ".bpl", false},
        {"a.bpl.bak", ".bpl", false},
        {"a.tar.gz", ".gz", true},
        {"a.tar.gz", ".tar.gz", false},
        {"name.", ".", true},
        {"name.", ".bpl", false},
        {".bpl", ".bpl", true},
        {"", ".bpl", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasExtension(Cp(c.path), Cp(c.extension)), c.has) << c.path << " " << c.extension;
    }
}

} // namespace
