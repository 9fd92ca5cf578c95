// The palette page's list written from the view as a palette file or as XML, with the file dialog answered by
// the test.
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include "foundation/StringResources.h"
#include "palette/PaletteColor.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace view_test;

// Stands in for the file dialog and for the program that opens an exported file. Each dialog
// request is kept for the test to inspect. The reply comes from the queue while it has entries and
// from the single stored answer after that. Exported files are only noted by path, so no viewer
// starts.
class DialogView : public CTabViewCore {
public:
    using CTabViewCore::CTabViewCore;
    bool ChooseSaveFile(const CSaveFileRequest& request, CString& path) override {
        requests.push_back(request);
        // The entry taken from the queue also becomes the stored answer, so once the queue runs
        // out the last reply repeats for every later dialog.
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        path = answer;
        // An empty path counts as a cancelled dialog.
        return !answer.empty();
    }
    std::vector<CString> answers; // taken first, one a dialog
    void OpenExportedFile(const CString& path) override { opened.push_back(path); }
    CString answer;
    std::vector<CSaveFileRequest> requests;
    std::vector<CString> opened;
};

class PaletteExport : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        m_dir = fs::temp_directory_path() / ("stitchora-palette-export-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        view.m_pattern = MakeLoom(4, 3, 10);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        WithStore::TearDown();
    }
    CString Path(const char* name) const { return (m_dir / name).string(); }
    // The list as the page shows it: colours 4, 1 and 3 of the part's palette, in that order.
    std::vector<CPaletteColor> List() const {
        // The order 4, 1, 3 differs from the palette's own, so a file written in palette order
        // instead of list order fails the comparison.
        std::vector<CPaletteColor> items;
        for (int i : {4, 1, 3})
            items.push_back(*view.m_pattern.GetPart(0).m_palette.GetColor(i));
        return items;
    }

    fs::path m_dir;
    DialogView view{nullptr};
};

TEST_F(PaletteExport, TheKindChoosesTheExtensionAndTheListItsColours) {
    // The typed extension does not fit the kind chosen for these three colours: the dialog is
    // asked for .bpl, and the file is then written as x.bpl, with nothing under the typed name.
    view.answer = Path("x.npl");
    ASSERT_TRUE(view.SavePaletteFile(List()));
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].extension, ".bpl");
    EXPECT_EQ(view.requests[0].filterIndex, 1);
    EXPECT_EQ(view.requests[0].title, LoadResString(IDS_SAVE_PALETTE_AS));
    EXPECT_FALSE(fs::exists(m_dir / "x.npl"));
    CColorSet read;
    CString error;
    ASSERT_TRUE(read.ReadPaletteFile(Path("x.bpl"), error));
    ASSERT_EQ(read.GetColorCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.GetColor(i)->m_mfgCode, List()[i].m_mfgCode) << i;
}

TEST_F(PaletteExport, ACorrectedNameOfAnotherFileIsAskedForAgain) {
    { std::ofstream(m_dir / "x.bpl") << "another palette"; }
    // The first reply is corrected to x.bpl, which already exists, so a second dialog comes up
    // with the corrected name filled in. The empty second reply cancels it, and the existing file
    // must keep its text.
    view.answers = {Path("x.npl"), CString()};
    EXPECT_FALSE(view.SavePaletteFile(List()));
    ASSERT_EQ(view.requests.size(), 2u);
    EXPECT_EQ(view.requests[1].fileName, Path("x.bpl"));
    std::ifstream kept(m_dir / "x.bpl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another palette");
}

TEST_F(PaletteExport, AnEmptyPaletteIsANeedlePalette) {
    // Both the part's palette and the list handed over are empty here. The request then has .npl
    // and the second filter, and the typed y.bpl is written as y.npl.
    view.m_pattern.GetPart(0).m_palette = CColorSet();
    view.answer = Path("y.bpl");
    ASSERT_TRUE(view.SavePaletteFile({}));
    EXPECT_EQ(view.requests[0].extension, ".npl");
    EXPECT_EQ(view.requests[0].filterIndex, 2);
    EXPECT_TRUE(fs::exists(m_dir / "y.npl"));
}

TEST_F(PaletteExport, AFolderThatCannotBeWrittenIsReported) {
    // A file stands where the folder should be, which stops root too.
    { std::ofstream(m_dir / "blocked") << "a file"; }
    // The parent of this path is a regular file, so the file cannot be created. The message must
    // give the error text and, on a line of its own, the full path.
    view.answer = Path("blocked/z.bpl");
    EXPECT_FALSE(view.SavePaletteFile(List()));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(IDS_PALETTE_SAVE_ERROR) + "\n" + Path("blocked/z.bpl"));
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONHAND, UINT(MB_ICONHAND));
}

TEST_F(PaletteExport, XmlIsOpenedAfterItWasWrittenAndCancelWritesNothing) {
    view.answer = Path("p.xml");
    ASSERT_TRUE(view.SavePaletteAsXml(List()));
    EXPECT_EQ(view.requests[0].extension, ".xml");
    EXPECT_EQ(view.opened, std::vector<CString>{Path("p.xml")});
    std::ifstream xml(m_dir / "p.xml");
    const std::string text(std::istreambuf_iterator<char>(xml), {});
    EXPECT_NE(text.find(std::string(List()[0].m_mfgCode)), std::string::npos);

    // From here on the dialog is cancelled. Both exports return false, and the count of opened
    // files stays at the one from the successful export.
    view.answer.clear();
    EXPECT_FALSE(view.SavePaletteAsXml(List()));
    EXPECT_FALSE(view.SavePaletteFile(List()));
    EXPECT_EQ(view.opened.size(), 1u);

    // The same obstacle as for the palette file. No message box came from the cancelled dialogs,
    // so the one counted below belongs to this failure, and its text carries no path.
    view.answer = Path("blocked.xml/q.xml");
    { std::ofstream(m_dir / "blocked.xml") << "a file"; }
    EXPECT_FALSE(view.SavePaletteAsXml(List()));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(IDS_CANNOT_SAVE_FILE));
}

} // namespace
