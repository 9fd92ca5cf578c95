// The design picture by row bands into a BMP file without the colour map, the clipboard copy and the opening of
// an exported file (the export through the output's chooser, colour map and sheets is in output/ui/tests).
#include "view/BigImageExport.h"
#include "view/OutputServices.h"
#include "view/RenderProgress.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include "design/ImageExportParam.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "imaging/BmpByRows.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramStrings.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ExportRenderer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace view_test;

// The BMP's size and resolution from its header, and its pixels bottom row first.
struct Bmp {
    // These stay zero when the file is missing or shorter than its headers, so a failed export
    // shows up as a width of 0.
    int width = 0, height = 0, xDpi = 0, yDpi = 0;
    std::vector<BYTE> bytes;
    COLORREF Pixel(int x, int rowFromBottom) const {
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
        const BYTE* p = &bytes[54 + stride * rowFromBottom + 3 * x];
        return RGB(p[2], p[1], p[0]);
    }
};

Bmp ReadBmp(const CString& path) {
    Bmp bmp;
    std::ifstream in(path, std::ios::binary);
    bmp.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The reads below go up
    // to byte 45, so they need this check first.
    if (bmp.bytes.size() < 54)
        return bmp;
    // Puts a little-endian 32-bit number together byte by byte. The top byte is widened to
    // unsigned before its shift, because shifting it as an int could run into the sign bit.
    auto i32 = [&](size_t at) {
        return int32_t(bmp.bytes[at] | bmp.bytes[at + 1] << 8 | bmp.bytes[at + 2] << 16 |
                       uint32_t(bmp.bytes[at + 3]) << 24);
    };
    bmp.width = i32(18);
    bmp.height = i32(22);
    // The header holds pixels per metre, and a metre has 1/0.0254 inches. Adding 0.5 rounds to the
    // nearest: a stored 3937 gives 99.9998, then 100.4998, and is cut to 100.
    bmp.xDpi = static_cast<int>(i32(38) * 0.0254 + 0.5);
    bmp.yDpi = static_cast<int>(i32(42) * 0.0254 + 0.5);
    return bmp;
}

// Gives each test a small design of known pixel size and an empty folder of its own, so that a
// test can count what an export leaves there.
class BandExport : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        m_dir = fs::temp_directory_path() / ("stitchora-bands-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        // A 4 x 3 loom of 0.1-inch beads at 100 dpi: 40 x 30 pixels.
        design = MakeLoom(4, 3, 10);
        design.RebuildTopologyMaps();
        design.m_imageExportParam.SetResolution(100);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        WithStore::TearDown();
    }
    CString Path(const char* name) const { return (m_dir / name).string(); }

    CPattern design;
    fs::path m_dir;
};

TEST_F(BandExport, LargerBandCountsCureFailedRendersAndEveryFailureIsExplained) {
    design.m_imageExportParam.m_colorMapPosition = 2;
    // Bands of more than 10 rows fail to render: one and two bands fail, three work.
    std::vector<int> heights;
    // The height is noted before the decision, so refused bands appear in the list too. Heights of
    // 10 or less go on to the real renderer.
    const BandRenderer limited = [&](CPattern& band, const CRenderRequest& request, CBitmap& bitmap, CSize* bead) {
        heights.push_back(request.m_height);
        return request.m_height <= 10 && CreateBitmapForImage(nullptr, bitmap, band, request, 1, bead);
    };
    CSize resolution;
    EXPECT_TRUE(RenderBigImageByBands(design, Path("x.bmp"), design.m_imageExportParam, resolution, nullptr, limited));
    // The 30 rows are first tried as one band and refused. Two bands of 15 come next, and the
    // refusal of the first ends that attempt without trying the second. Three bands of 10 then all
    // succeed, which makes five calls in all.
    EXPECT_EQ(heights, (std::vector<int>{30, 15, 10, 10, 10}));

    // A renderer that refuses every height shows that the search for a workable band count ends,
    // and that the error text then names the step that failed.
    const BandRenderer never = [](CPattern&, const CRenderRequest&, CBitmap&, CSize*) { return false; };
    EXPECT_FALSE(RenderBigImageByBands(design, Path("x.bmp"), design.m_imageExportParam, resolution, nullptr, never));
    EXPECT_NE(design.m_imageExportParam.GetErrorText().find("CreateBitmapForImage"), CString::npos);

    // A picture a BMP file cannot hold is refused before any band.
    heights.clear();
    // The huge size and resolution put the picture beyond what the format can hold. The list of
    // heights was emptied just before, so any entry in it afterwards would come from this call.
    design.m_physicalWidth = design.m_physicalHeight = 10000;
    design.m_imageExportParam.SetResolution(60000);
    EXPECT_FALSE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam, 1,
                                                          resolution, nullptr, false, nullptr, limited));
    EXPECT_TRUE(heights.empty());
    const CString message = design.m_imageExportParam.GetErrorText();
    // A reverse search limited to position 0 tests whether the message starts with this text. The
    // literal is UTF-8 in the source while the program's strings are in code page 1251, hence the
    // conversion.
    EXPECT_EQ(message.rfind(platform::Utf8ToCp1251("Запрошено очень большое разрешение"), 0), 0u) << message;
    EXPECT_NE(message.find(LoadResString(IDS_BMP_CREATE_ERROR)), CString::npos) << message;
}

// A big picture that fails, on a full disk (the picture's 400 x 300 pixels need 360,054 bytes) or in its render,
// leaves the earlier picture of that name byte for byte and nothing beside it; one that succeeds replaces it.
TEST_F(BandExport, AFailedBigPictureLeavesTheEarlierOneAsItWas) {
    design.m_imageExportParam.m_colorMapPosition = 2;
    const std::string earlier(5000, 'e');
    // The stream is a temporary, so the file is flushed and closed before the export starts.
    const auto writeEarlier = [&] { std::ofstream(m_dir / "x.bmp", std::ios::binary) << earlier; };
    const auto readBack = [&] {
        std::ifstream in(m_dir / "x.bmp", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const BandRenderer never = [](CPattern&, const CRenderRequest&, CBitmap&, CSize*) { return false; };
    CSize resolution;
    // The order matters: the second pass leaves the resolution at 100, and the successful export
    // after the loop relies on that for its width.
    for (const bool diskFull : {true, false}) {
        SCOPED_TRACE(diskFull ? "a full disk" : "a render that fails");
        writeEarlier();
        // At 1000 dpi the 0.4 x 0.3 inch design becomes 400 x 300 pixels, each row 1200 bytes,
        // which is more than the limit below lets through. The failing render needs no large
        // picture and stays at 100 dpi.
        design.m_imageExportParam.SetResolution(diskFull ? 1000 : 100);
        {
            // 200 << 10 is 204,800 bytes, so the 360,054-byte file cannot be completed. The limit
            // ends with this block, before the earlier file is read back and written again. The
            // other pass sets no limit, so there only the renderer can cause the failure.
            const platform::testing::ScopedFileSizeLimit full(diskFull ? 200 << 10 : RLIM_INFINITY);
            EXPECT_FALSE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam,
                                                                  1, resolution, nullptr, false, nullptr,
                                                                  diskFull ? BandRenderer() : never));
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing both 5000-byte strings.
        EXPECT_TRUE(readBack() == earlier);
        // The folder must hold just the earlier picture: a partly written file left under another
        // name would raise the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    }
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam, 1,
                                                         resolution, nullptr, false, nullptr));
    // 0.4 inch at 100 dpi is 40 pixels, so the new picture has taken the place of the 5000 filler
    // bytes.
    EXPECT_EQ(ReadBmp(Path("x.bmp")).width, 40);
}

// The view over the loom, its data folder in the test folder.
class ViewExport : public BandExport {
protected:
    // Replaces the two steps that would reach the user, opening the file and showing the error,
    // with records a test can check.
    class View : public CTabViewCore {
    public:
        using CTabViewCore::CTabViewCore;
        void OpenExportedFile(const CString& path) override { opened.push_back(path); }
        void ShowExportError() override { ++errors; }
        std::vector<CString> opened;
        int errors = 0;
    };

    void SetUp() override {
        BandExport::SetUp();
        const char* previous = getenv("XDG_DATA_HOME");
        // An unset variable and an empty one are both kept as an empty string, and TearDown unsets
        // the variable in either case.
        m_previousData = previous != nullptr ? previous : "";
        // Points the user data folder into the test folder, so whatever the program stores there
        // is deleted along with it.
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        fs::create_directories(m_dir / "data");
        SetAppData(&m_app);
        view.m_pattern = design;
        view.m_pattern.m_imageExportParam.m_colorMapPosition = 2;
        view.m_pattern.m_imageExportParam.m_imageType = ImageTypeCode::Png;
        // A fatal failure here keeps the test body from running, so a test can count on a view
        // that has already rendered the design.
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        SetAppData(nullptr);
        if (m_previousData.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_previousData.c_str(), 1);
        BandExport::TearDown();
    }
    int TemporaryBitmaps() const {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir / "data"))
            n += entry.path().extension() == ".bmp";
        return n;
    }

    CAppData m_app;
    std::string m_previousData;
    View view{nullptr};
};

// A tool host that keeps the status texts and answers everything else with false, zero or nothing,
// so a test sees what the view reports without any tool windows.
class StatusPane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int&) const override { return false; }
    int GetDrawTool() const override { return 0; }
    int GetBeadViewMode() const override { return 0; }
    int GetCurEffect() const override { return 0; }
    int GetCurPartIndex() const override { return 0; }
    void UpdatePaletteList(bool, int) override {}
    void SelectPartColor(int, const CString&) override {}
    void ShowStatusText(const CString& text, int) override { texts.push_back(text); }
    void ShowBeadInfo(const CBeadHit*) override {}
    bool IsToolDialogOpen() const override { return false; }
    std::vector<CString> texts;
};

TEST_F(ViewExport, TheClipboardCopySaysHowItWent) {
    StatusPane pane;
    view.SetToolHost(&pane);
    {
        platform::CMemoryClipboard clipboard;
        // The test clipboard is in place only while this object lives. It is declared after the
        // clipboard and so is destroyed first, which means the installation ends before the
        // clipboard it points to is gone.
        const auto installed = platform::InstallClipboard(&clipboard);
        EXPECT_TRUE(view.CopyPatternImageToClipboard(CSize(80, 60)));
        EXPECT_TRUE(clipboard.HasPicture());
    }
    // Success is reported in the status pane alone. Had it also raised a message box, the count of
    // one after the failed copy would not hold.
    EXPECT_EQ(pane.texts, std::vector<CString>{LoadResString(IDS_DESIGN_PICTURE_COPIED)});
    // Without a clipboard that takes it.
    EXPECT_FALSE(view.CopyPatternImageToClipboard(CSize(80, 60)));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(IDS_DESIGN_PICTURE_COPY_ERROR));
}

} // namespace

namespace {

// The desktop's opener on PATH replaced by a script of the test's (none at all when `script` is null).
class OpenerOnPath {
public:
    // PATH is set to this folder alone, so an opener installed on the machine cannot be found. The
    // scripts still run, because their shell is named by its full path and exit is built into it.
    OpenerOnPath(const fs::path& folder, const char* script) {
        fs::create_directories(folder);
        if (script != nullptr) {
            std::ofstream(folder / "xdg-open") << "#!/bin/sh\n" << script << "\n";
            // Without execute permission the script could not be started, and the cases that
            // expect a viewer would look like a missing opener.
            fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        m_saved = path != nullptr ? path : "";
        setenv("PATH", folder.c_str(), 1);
    }
    ~OpenerOnPath() { setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

class OpeningTheExportedFile : public WithProgramStrings {};

TEST_F(OpeningTheExportedFile, WithNothingToShowItTheUserHearsWhereTheFileIs) {
    const fs::path folder = fs::temp_directory_path() / ("stitchora-open-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The Cyrillic name makes the test cover the path's conversion to the program's code page and
    // back, which a plain ASCII name would pass through unchanged.
    const fs::path document = folder / "Дизайн.pdf";
    std::ofstream(document) << "%PDF-1.4\n";
    struct Case {
        const char* name;
        const char* opener;
        bool told;
    };
    // The opener's exit status decides. Status 3, or no opener at all, means nothing could show
    // the file and the user is told. Status 4 comes from a viewer that did start, so no message
    // follows.
    const Case cases[] = {
        {"a viewer opened it", "exit 0", false},
        {"no program for its type", "exit 3", true},
        {"a viewer showed it and ended with an error", "exit 4", false},
        {"no opener installed", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipping the five characters of "exit " leaves the number, which gives bin-0, bin-3,
        // bin-4 and bin-none. With a folder for each case, the last one cannot pick up a script
        // written for an earlier one.
        const fs::path bin = folder / (std::string("bin-") + (c.opener != nullptr ? c.opener + 5 : "none"));
        OpenerOnPath opener(bin, c.opener);
        // A new recorder in each pass starts the count at zero. PATH is also restored at the end
        // of each pass, even when an assertion leaves the test early.
        platform::CMessageBoxRecorder boxes;
        OpenExportedDocument(platform::FromOsPath(document.string()));
        ASSERT_EQ(boxes.Boxes().size(), c.told ? 1u : 0u);
        if (c.told) {
            // The box text is in code page 1251, so it is converted to UTF-8 before it is compared
            // with the path and the literal.
            const std::string text = platform::Cp1251ToUtf8(boxes.Boxes()[0].text);
            EXPECT_NE(text.find(document.string()), std::string::npos) << text;
            EXPECT_NE(text.find("нет программы для просмотра"), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(fs::exists(document)) << "the written file stays";
    fs::remove_all(folder);
}

} // namespace
