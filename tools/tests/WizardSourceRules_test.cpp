/*
 * Checks how the wizard gathers its sources: project type, palette, existing designs, pictures and
 * the folders of downloaded authors. The list functions return paths, the find functions return an
 * index into such a list or a fallback, and the accepted choice ends up in the CWizardData record.
 * A new project type or a different picture resets that record, so choices made for the old one do
 * not carry over. File tests work on real files in a temporary folder made for each test.
 */
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "tools/WizardData.h"
#include "tools/WizardSourceRules.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using design_test::Cp;

// A private folder removed with the test.
class WizardSources : public design_test::WithStore {
protected:
    // The base is set up first and taken down last, so the folder exists only while the store
    // does.
    void SetUp() override {
        WithStore::SetUp();
        // Must be a writable array, because mkdtemp replaces the X characters in place with the
        // name it has chosen.
        char pattern[] = "/tmp/wizard-sources-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(m_folder);
        WithStore::TearDown();
    }
    CString Touch(const CString& relative) const {
        const std::filesystem::path path = std::filesystem::path(m_folder) / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement and can be listed straight away.
        std::ofstream(path) << "x";
        return path.string();
    }
    CString m_folder;
};

TEST_F(WizardSources, ProjectTypeChangeResetsTheRecord) {
    CWizardData record;
    record.m_projectType = 1;
    record.m_palettePath = "/p.bpl";
    // Choosing the type already set changes nothing, and the palette path survives. A real change
    // clears it and keeps the new type.
    ChangeProjectType(record, 1);
    EXPECT_EQ(record.m_palettePath, "/p.bpl");
    ChangeProjectType(record, 0);
    EXPECT_EQ(record.m_projectType, 0);
    EXPECT_EQ(record.m_palettePath, "");
    // Radios outside the two special ones mean type 1, and in the other direction an unknown type
    // such as 5 selects radio 1367.
    const struct {
        UINT radio;
        int type;
    } radios[] = {{1368, 0}, {1369, 2}, {1367, 1}, {1363, 1}};
    for (const auto& r : radios)
        EXPECT_EQ(GetProjectTypeOfRadio(r.radio), r.type);
    EXPECT_EQ(GetRadioOfProjectType(0), 1368u);
    EXPECT_EQ(GetRadioOfProjectType(2), 1369u);
    EXPECT_EQ(GetRadioOfProjectType(5), 1367u);
}

TEST_F(WizardSources, PalettePreselectionAndOpening) {
    std::vector<CString> paths{"/a/Czech.bpl", "/a/PRECIOSA.bpl", "/a/Toho.bpl"};
    CPattern design;
    EXPECT_EQ(GetPalettePreselectName(design), "Preciosa");
    // Names are compared without folder, extension or case. An unknown name selects the first
    // palette, and an empty list gives -1.
    EXPECT_EQ(FindPaletteItem(paths, "preciosa"), 1);
    EXPECT_EQ(FindPaletteItem(paths, "toho"), 2);
    EXPECT_EQ(FindPaletteItem(paths, "Miyuki"), 0);
    EXPECT_EQ(FindPaletteItem({}, "Miyuki"), -1);
    bool listed = false;
    EXPECT_EQ(AddPalettePath(paths, "/a/Toho.bpl", listed), 2);
    EXPECT_TRUE(listed);
    EXPECT_EQ(paths.size(), 3u);
    // Unlike the name search, adding compares the exact path: toho.bpl is another file than
    // Toho.bpl, so it is appended as item 3.
    EXPECT_EQ(AddPalettePath(paths, "/a/toho.bpl", listed), 3);
    EXPECT_FALSE(listed);
}

TEST_F(WizardSources, PaletteNext) {
    CColorSet written = tools_test::Palette();
    // The file carries shape 3 and the record starts with 9, so the result shows which of them
    // won.
    written.SetAllBeadShapes(3);
    const CString path = m_folder + "/Test.bpl";
    ASSERT_TRUE(written.SaveFile(path));
    const std::vector<CString> paths{path, m_folder + "/Missing.bpl"};
    for (const int type : {0, 1}) {
        CWizardData record;
        record.m_projectType = type;
        record.m_beadShape = 9;
        CColorSet palette;
        // The result is a message id, with 0 for success: 620 when nothing is selected, 314 when
        // the file cannot be read. The good palette comes last, so the later checks see its data.
        EXPECT_EQ(AcceptPalette(paths, -1, palette, record), 620u);
        EXPECT_EQ(AcceptPalette(paths, 1, palette, record), 314u);
        EXPECT_EQ(AcceptPalette(paths, 0, palette, record), 0u);
        EXPECT_EQ(record.m_palettePath, path);
        // The geometric design keeps its own bead shape.
        EXPECT_EQ(record.m_beadShape, type == 1 ? 9 : 3);
        EXPECT_EQ(palette.GetColorCount(), 4);
    }
}

TEST_F(WizardSources, ExistingDesignList) {
    const CString a = Touch("A.wvd"), b = Touch("B.wvd");
    // The file that does not exist is dropped and the others keep their order.
    const std::vector<CString> listed = ListExistingFiles({a, m_folder + "/Gone.wvd", b});
    EXPECT_EQ(listed, (std::vector<CString>{a, b}));
    CString upper = b;
    upper.back() = 'D';
    // The last argument is the index to use when nothing matches; an empty list gives -1
    // regardless.
    EXPECT_EQ(FindPathNoCase(listed, upper, 0), 1);
    EXPECT_EQ(FindPathNoCase(listed, "/x", 0), 0);
    EXPECT_EQ(FindPathNoCase({}, "/x", 0), -1);

    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // This moment is midnight in UTC. In a zone further west it would still be Friday the 5th,
    // hence the fixed time zone around the call.
    const CString date = FormatFileDate(1704499200); // 6 Jan 2024
    ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(date, Cp("суббота, январь 06, 2024")) << "the interface's language, not the process's locale";
    const CPattern design = tools_test::Geometric(21, 3);
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    EXPECT_EQ(FormatExistingDesignInfo("/d/A.wvd", design, date),
              FormatString(Cp("%s\nРазмер дизайна(дюймы): %.2f x %.2f; Число бусинок: %u x %u\nСоздан: %s").c_str(),
                           "/d/A.wvd", width, height, static_cast<unsigned>(design.GetColumnCount()),
                           static_cast<unsigned>(design.GetRowCount()), date.c_str()));
    EXPECT_EQ(FormatPictureInfo("/p.png", 30, 20, date),
              "/p.png\n" + Cp("Размер изображения в пикселах: 30 x 20; создано: ") + date);
    EXPECT_EQ(FormatBadPictureInfo("/p.png"), Cp("Ошибка загрузки графического файла\n/p.png"));
}

TEST_F(WizardSources, AuthorsAndTheirPictures) {
    // Created out of order and with mixed endings: the list must come back sorted, accept PNG in
    // capitals, and judge e.jpg.txt by its last extension.
    Touch("Download/Landscapes/b.PNG");
    Touch("Download/Landscapes/a.jpg");
    Touch("Download/Landscapes/c.bmp");
    Touch("Download/Landscapes/d.gif");
    Touch("Download/Landscapes/e.jpg.txt");
    Touch("Download/Animals/x.jpg");
    Touch("Download/readme.txt");
    const std::vector<CString> folders = ListAuthorFolders(m_folder + "/Download");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(platform::GetFileTitle(folders[0]), "Animals");
    EXPECT_EQ(platform::GetFileTitle(folders[1]), "Landscapes");
    // The typed text may be the start of a folder name or run past it, as landscapes2 does, and
    // case is ignored. An empty text finds nothing rather than the first folder.
    const struct {
        const char* typed;
        int found;
    } cases[] = {{"la", 1}, {"LAND", 1}, {"landscapes", 1}, {"landscapes2", 1}, {"x", -1}, {"", -1}, {"an", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FindAuthor(folders, c.typed), c.found) << c.typed;

    std::vector<CString> titles;
    for (const CString& path : ListAuthorPictures(folders[1]))
        titles.push_back(platform::GetFileName(path));
    EXPECT_EQ(titles, (std::vector<CString>{"a.jpg", "b.PNG", "c.bmp"}));

    const std::vector<CString> items = GetAuthorFinderItems(folders);
    ASSERT_EQ(items.size(), 3u);
    // The entry for recent files takes the first place, so folder 1 appears as item 2.
    EXPECT_EQ(items[0], Cp("[Последние использованные файлы]"));
    EXPECT_EQ(items[2], "Landscapes");
}

TEST_F(WizardSources, DownloaderStoresTheFolderFirst) {
    // The test program's folder holds no downloader.
    ASSERT_FALSE(std::filesystem::exists(std::string(platform::GetProgramFolder()) + "/Fetchwell"));
    // The start fails with message 179, yet the folder's path must already be in the registry.
    EXPECT_EQ(StartImageDownloader(), 179u);
    const CRegistryReadKey key(DownloadedImagesKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    EXPECT_TRUE(key.GetValueSize("Path", size));
    EXPECT_GT(size, 0u);
}

TEST_F(WizardSources, AnotherPictureResetsTheRecord) {
    CWizardData record;
    record.m_projectType = 0;
    record.m_picturePath = "/a.png";
    record.m_palettePath = "/p.bpl";
    TakePicturePath(record, "/a.png");
    EXPECT_EQ(record.m_palettePath, "/p.bpl");
    // A different path clears the palette but keeps the new picture and the project type; the same
    // path above left the record alone.
    TakePicturePath(record, "/b.png");
    EXPECT_EQ(record.m_picturePath, "/b.png");
    EXPECT_EQ(record.m_palettePath, "");
    EXPECT_EQ(record.m_projectType, 0);
}

} // namespace
