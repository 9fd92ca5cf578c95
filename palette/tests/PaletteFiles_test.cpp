/*
 * Checks where palettes of a kind are looked for: the user's folder, the folder an open dialog
 * starts in, and the list made from the user's and the installed folders. The fixture points
 * XDG_DATA_HOME into a temporary folder, while installed palettes are made beside the running
 * program. ListPaletteFiles goes by the global PaletteKind, so cases set it first.
 */
#include "palette/PaletteFiles.h"

#include "platform/Files.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The user's data folder in a temporary folder; the installed palettes beside the test program, removed after.
class PaletteFolders : public ::testing::Test {
protected:
    PaletteFolders() : m_data("XDG_DATA_HOME", m_root.Path().c_str()) {}
    // The global and the folder beside the program outlive a case, so both are reset here. The
    // error_code form of remove_all keeps the destructor from throwing if the removal fails.
    ~PaletteFolders() override {
        PaletteKind = 0;
        std::error_code ec;
        std::filesystem::remove_all(Installed(""), ec);
    }
    std::string User(const std::string& relative) const { return m_root / ("Stitchora/Palettes/" + relative); }
    static std::string Installed(const std::string& relative) {
        return platform::ToOsPath(platform::GetProgramFolder()) + "/Palettes/" + relative;
    }
    // The content is no real palette, which is enough because the functions checked here go by the
    // name.
    static void Touch(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteAll(path, "palette");
    }

    // Has to be declared before m_data, whose initializer takes the path of this folder.
    TempFolder m_root;
    ScopedEnv m_data;
};

// Kinds 2 and -1 are treated as beads, and asking for a folder also creates it.
TEST_F(PaletteFolders, KindFolders) {
    const struct {
        int kind;
        const char* folder;
        const char* extension;
    } cases[] = {{0, "Bead", ".bpl"}, {1, "Needle", ".npl"}, {2, "Bead", ".bpl"}, {-1, "Bead", ".bpl"}};
    for (const auto& c : cases) {
        CString folder = "untouched";
        ASSERT_TRUE(GetPaletteKindFolder(folder, c.kind));
        EXPECT_EQ(folder, platform::FromOsPath(User(c.folder)));
        EXPECT_TRUE(std::filesystem::is_directory(User(c.folder)));
        EXPECT_EQ(GetPaletteExtension(c.kind), c.extension);
    }
    EXPECT_EQ(PaletteKind, 0);
}

TEST_F(PaletteFolders, KindFolderThatCannotBeMade) {
    // The parent exists and a plain file has the name Needle, so making the last folder fails. The
    // caller's string then stays as it was, but the list is emptied.
    std::filesystem::create_directories(User(""));
    WriteAll(User("Needle"), "a file");
    CString folder = "untouched";
    EXPECT_FALSE(GetPaletteKindFolder(folder, 1));
    EXPECT_EQ(folder, "untouched");
    std::vector<CString> files = {"old"};
    PaletteKind = 1;
    ListPaletteFiles(files);
    EXPECT_TRUE(files.empty());
}

// On a fresh install the open dialogs start among the shipped palettes; once the user has a palette of the kind,
// in the user's folder; with nothing installed, in the user's folder.
TEST_F(PaletteFolders, OpenDialogsStartWhereThereArePalettes) {
    const CString user = platform::FromOsPath(User("Bead")), installed = platform::FromOsPath(Installed("Bead"));
    CString folder;
    ASSERT_TRUE(GetPaletteOpenFolder(folder, 0));
    EXPECT_EQ(folder, user) << "nothing installed";

    Touch(Installed("Bead/Delica.bpl"));
    Touch(User("Bead/notes.txt"));
    Touch(User("Bead/floss.npl"));
    ASSERT_TRUE(GetPaletteOpenFolder(folder, 0));
    // The user's folder holds files by now, but .txt and .npl are no bead palettes; the upper-case
    // .BPL below is one.
    EXPECT_EQ(folder, installed) << "no bead palette of the user's";

    Touch(User("Bead/Mine.BPL"));
    ASSERT_TRUE(GetPaletteOpenFolder(folder, 0));
    EXPECT_EQ(folder, user) << "the user's own palette";

    // Floss palettes: none installed, the user's folder though it is empty.
    ASSERT_TRUE(GetPaletteOpenFolder(folder, 1));
    EXPECT_EQ(folder, platform::FromOsPath(User("Needle")));
}

// The user's files come first, then the installed ones, each group in byte order of the names, so
// Toho stands before a. A folder named like a palette is left out, and so is an .npl file among
// the beads.
TEST_F(PaletteFolders, ListsUserAndInstalledPalettes) {
    Touch(User("Bead/Czech.bpl"));
    Touch(User("Bead/B.BPL"));
    Touch(User("Bead/notes.txt"));
    Touch(User("Bead/floss.npl"));
    std::filesystem::create_directories(User("Bead/folder.bpl"));
    Touch(User("Needle/DMC.npl"));
    Touch(Installed("Bead/Czech.bpl")); // hidden by the user's own
    Touch(Installed("Bead/Toho.bpl"));
    Touch(Installed("Bead/a.Bpl"));
    const CString user = platform::FromOsPath(User(""));
    const CString installed = platform::FromOsPath(Installed(""));
    const struct {
        int kind;
        std::vector<CString> files;
    } cases[] = {
        {0, {user + "Bead/B.BPL", user + "Bead/Czech.bpl", installed + "Bead/Toho.bpl", installed + "Bead/a.Bpl"}},
        {1, {user + "Needle/DMC.npl"}},
    };
    for (const auto& c : cases) {
        PaletteKind = c.kind;
        std::vector<CString> files = {"old"};
        ListPaletteFiles(files);
        EXPECT_EQ(files, c.files) << c.kind;
    }
}

} // namespace
