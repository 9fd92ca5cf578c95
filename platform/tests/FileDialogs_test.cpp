/*
 * Tests the helpers behind the file dialogs: splitting a filter string into descriptions with
 * their patterns, adding a default extension, taking the last component of a path and turning a
 * UTF-8 path into Cp1251. The tests are tables or direct calls and share no state.
 */
#include "platform/FileDialogs.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(FileFilter, ParsesTheProgramsFilterStrings) {
    // The filter is a Cp1251 string, so the Cyrillic description is converted before it is joined
    // with its pattern.
    const CString bpl = Utf8ToCp1251("Палитра бисера (*.bpl)");
    struct Case {
        CString filter;
        std::vector<FileFilter> expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"||", {}},
        {"Text (*.txt)|*.txt", {{"Text (*.txt)", {"*.txt"}}}},
        {"Text (*.txt)|*.txt||", {{"Text (*.txt)", {"*.txt"}}}},
        {"Text (*.txt)|*.txt|", {{"Text (*.txt)", {"*.txt"}}}},
        {"Text (*.a;*.b)|*.a;*.b|All (*.*)|*.*||", {{"Text (*.a;*.b)", {"*.a", "*.b"}}, {"All (*.*)", {"*.*"}}}},
        // Patterns as the programs write them: a missing dot stays, blanks and empty items go.
        {"All (bpl;npl)|*bpl; *.npl ;;*.pal||", {{"All (bpl;npl)", {"*bpl", "*.npl", "*.pal"}}}},
        {bpl + "|*.bpl||", {{bpl, {"*.bpl"}}}},
        // Nothing after "||" counts; a description without patterns is left out.
        {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},
        {"A||", {}},
        {"A|*.a|B", {{"A", {"*.a"}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFileFilter(c.filter), c.expected) << c.filter;
}

TEST(FileFilter, DefaultExtensionOnlyForNamesWithoutOne) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // Only a dot after the last slash counts, and not one that opens the name: ".hidden" still
    // gets ".wvd", while the closing dot of "design." passes for an extension already there. The
    // extension may come with or without its own dot. An empty one, or a path that ends in a
    // slash, leaves the path as it is.
    const Case cases[] = {
        {"/home/u/design", "wvd", "/home/u/design.wvd"},
        {"/home/u/design", ".jpg", "/home/u/design.jpg"},
        {"/home/u/design.wvd", "jpg", "/home/u/design.wvd"},
        {"/home/u/design.", "wvd", "/home/u/design."},
        {"/home/u/.hidden", "wvd", "/home/u/.hidden.wvd"},
        {"/home/u.d/design", "wvd", "/home/u.d/design.wvd"},
        {"/home/u/design", "", "/home/u/design"},
        {"/home/u/", "wvd", "/home/u/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddDefaultExtension(c.path, c.extension), c.expected) << c.path << " " << c.extension;

    EXPECT_EQ(PathFileName("/a.b/c.txt"), "c.txt");
    EXPECT_EQ(PathFileName("c.txt"), "c.txt");
}

TEST(FileFilter, PathsOutsideCp1251AreRefusedNotChanged) {
    EXPECT_EQ(ProgramPath("/home/u/Дизайн №1.wvd"), Utf8ToCp1251("/home/u/Дизайн №1.wvd"));
    // Japanese letters have no Cp1251 code and the byte 0xFF never occurs in valid UTF-8. Both
    // give nullopt, since a path with replaced characters could name another file.
    EXPECT_EQ(ProgramPath("/home/u/日本.wvd"), std::nullopt);
    EXPECT_EQ(ProgramPath("/home/u/\xff.wvd"), std::nullopt);
}
