// The design picture by row bands into a BMP file, and the picture export and clipboard copy around it.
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
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramStrings.h"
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

constexpr COLORREF kLegendInk = RGB(1, 2, 3);

// The BMP's size and resolution from its header, and its pixels bottom row first.
struct Bmp {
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
    if (bmp.bytes.size() < 54)
        return bmp;
    auto i32 = [&](size_t at) {
        return int32_t(bmp.bytes[at] | bmp.bytes[at + 1] << 8 | bmp.bytes[at + 2] << 16 |
                       uint32_t(bmp.bytes[at + 3]) << 24);
    };
    bmp.width = i32(18);
    bmp.height = i32(22);
    bmp.xDpi = static_cast<int>(i32(38) * 0.0254 + 0.5);
    bmp.yDpi = static_cast<int>(i32(42) * 0.0254 + 0.5);
    return bmp;
}

// A colour map of 40 x 30 pixels that paints its place in one colour.
class FakeOutput : public IOutputServices {
public:
    bool HasOutput(UINT) const override { return true; }
    bool LayoutColorMap(CPattern&, int, int, int, CSize& size) override {
        size = CSize(40, 30);
        return true;
    }
    bool DrawColorMapToBmp(CPattern&, CBmpByRows& file, int width, int height, int position) override {
        const int left = position == 1 ? width : 0;
        const int rows = position == 0 ? 30 : height;
        for (int y = 0; y < rows; ++y) {
            file.ReadRow(y, 0);
            for (int x = left; x < file.GetWidth(); ++x)
                file.SetPixel(x, kLegendInk);
            file.WriteRow();
        }
        return true;
    }
    bool ChooseExportFile(CPattern&, UINT, const CString& proposed, const CString&, CString& path,
                          platform::WindowHandle) override {
        ++dialogs;
        proposals.push_back(proposed);
        if (!answers.empty()) {
            typed = answers.front();
            answers.erase(answers.begin());
        }
        path = typed;
        return !typed.empty();
    }
    bool ExportSheets(const CString& picture, const CSize& count, double widthInches, double heightInches,
                      const CBeadAreaInfo& area, const CImageExportParam&, bool mirror,
                      const CString& target) override {
        sheets.push_back({ReadBmp(picture).width, count, widthInches, heightInches, area.m_width, area.m_beadWidth,
                          area.m_valid, mirror, target});
        return sheetsWritten;
    }
    struct SheetCall {
        int pictureWidth;
        CSize count;
        double widthInches, heightInches;
        int areaWidth, beadWidth;
        BYTE valid;
        bool mirror;
        CString target;
    };
    std::vector<SheetCall> sheets;
    bool sheetsWritten = true;
    CString typed;
    std::vector<CString> answers; // taken first, one a dialog
    std::vector<CString> proposals;
    int dialogs = 0;
};

class RangeRecorder : public platform::IProgressSink {
public:
    void Begin(int range, const CString&) override { ranges.push_back(range); }
    void SetPos(int position) override { last = position; }
    void End() override {}
    std::vector<int> ranges;
    int last = 0;
};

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
        m_hooks.Add(RegisterOutputServices(&output));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
        WithStore::TearDown();
    }
    CString Path(const char* name) const { return (m_dir / name).string(); }

    CPattern design;
    FakeOutput output;
    fs::path m_dir;
    platform::HookSet m_hooks;
};

TEST_F(BandExport, FileSizeAndLegendPlaceByPosition) {
    struct Case {
        int position;
        int width, height;
        CPoint legend, designPixel; // file columns, rows from the bottom
    } cases[] = {
        {0, 40, 60, CPoint(5, 5), CPoint(5, 35)},
        {1, 80, 30, CPoint(60, 5), CPoint(5, 5)},
        {2, 40, 30, CPoint(-1, -1), CPoint(5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        design.m_imageExportParam.m_colorMapPosition = c.position;
        CSize resolution;
        CExportSizeRecord size;
        ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam, 1,
                                                             resolution, &size, false, nullptr));
        const Bmp bmp = ReadBmp(Path("x.bmp"));
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
        EXPECT_NEAR(bmp.xDpi, 100, 1);
        EXPECT_NEAR(bmp.yDpi, 100, 1);
        EXPECT_EQ(resolution, CSize(100, 100));
        EXPECT_EQ(size.width, 40);
        EXPECT_EQ(size.height, 30);
        EXPECT_EQ(size.beadWidth, 10);
        EXPECT_EQ(size.valid, 1);
        EXPECT_EQ(design.m_imageExportParam.m_requestedSize, CSize(40, 30));
        if (c.legend.x >= 0) {
            EXPECT_EQ(bmp.Pixel(c.legend.x, c.legend.y), kLegendInk);
        }
        EXPECT_NE(bmp.Pixel(c.designPixel.x, c.designPixel.y), kLegendInk);
        EXPECT_NE(bmp.Pixel(c.designPixel.x, c.designPixel.y), RGB(255, 255, 255));
    }
}

TEST_F(BandExport, OneAndThreeBandsAgreeAtTheBeadCentresAndTheProgressCountsEveryRow) {
    design.m_imageExportParam.m_colorMapPosition = 0;
    RangeRecorder progress;
    const auto installed = InstallRenderProgress(&progress);
    CSize resolution;
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("one.bmp"), design.m_imageExportParam, 1,
                                                         resolution, nullptr, true, nullptr));
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("three.bmp"), design.m_imageExportParam, 3,
                                                         resolution, nullptr, true, nullptr));
    EXPECT_EQ(progress.ranges, (std::vector<int>{30 + 2 * 30, 30 + 2 * 30}));
    const Bmp one = ReadBmp(Path("one.bmp")), three = ReadBmp(Path("three.bmp"));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const int x = column * 10 + 5, y = 30 + (2 - row) * 10 + 5;
            EXPECT_EQ(one.Pixel(x, y), three.Pixel(x, y)) << row << "," << column;
            EXPECT_EQ(one.Pixel(x, y), kPaletteColors[(row * 4 + column) % kPaletteSize]) << row << "," << column;
        }
}

TEST_F(BandExport, LargerBandCountsCureFailedRendersAndEveryFailureIsExplained) {
    design.m_imageExportParam.m_colorMapPosition = 2;
    // Bands of more than 10 rows fail to render: one and two bands fail, three work.
    std::vector<int> heights;
    const BandRenderer limited = [&](CPattern& band, const CRenderRequest& request, CBitmap& bitmap, CSize* bead) {
        heights.push_back(request.m_height);
        return request.m_height <= 10 && CreateBitmapForImage(nullptr, bitmap, band, request, 1, bead);
    };
    CSize resolution;
    EXPECT_TRUE(RenderBigImageByBands(design, Path("x.bmp"), design.m_imageExportParam, resolution, nullptr, limited));
    EXPECT_EQ(heights, (std::vector<int>{30, 15, 10, 10, 10}));

    const BandRenderer never = [](CPattern&, const CRenderRequest&, CBitmap&, CSize*) { return false; };
    EXPECT_FALSE(RenderBigImageByBands(design, Path("x.bmp"), design.m_imageExportParam, resolution, nullptr, never));
    EXPECT_NE(design.m_imageExportParam.GetErrorText().find("CreateBitmapForImage"), CString::npos);

    // A picture a BMP file cannot hold is refused before any band.
    heights.clear();
    design.m_physicalWidth = design.m_physicalHeight = 10000;
    design.m_imageExportParam.SetResolution(60000);
    EXPECT_FALSE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam, 1,
                                                          resolution, nullptr, false, nullptr, limited));
    EXPECT_TRUE(heights.empty());
    const CString message = design.m_imageExportParam.GetErrorText();
    EXPECT_EQ(message.rfind(platform::Utf8ToCp1251("Запрошено очень большое разрешение"), 0), 0u) << message;
    EXPECT_NE(message.find(LoadResString(1092)), CString::npos) << message;
}

// A big picture that fails, on a full disk (the picture's 400 x 300 pixels need 360,054 bytes) or in its render,
// leaves the earlier picture of that name byte for byte and nothing beside it; one that succeeds replaces it.
TEST_F(BandExport, AFailedBigPictureLeavesTheEarlierOneAsItWas) {
    design.m_imageExportParam.m_colorMapPosition = 2;
    const std::string earlier(5000, 'e');
    const auto writeEarlier = [&] { std::ofstream(m_dir / "x.bmp", std::ios::binary) << earlier; };
    const auto readBack = [&] {
        std::ifstream in(m_dir / "x.bmp", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const BandRenderer never = [](CPattern&, const CRenderRequest&, CBitmap&, CSize*) { return false; };
    CSize resolution;
    for (const bool diskFull : {true, false}) {
        SCOPED_TRACE(diskFull ? "a full disk" : "a render that fails");
        writeEarlier();
        design.m_imageExportParam.SetResolution(diskFull ? 1000 : 100);
        {
            const platform::testing::ScopedFileSizeLimit full(diskFull ? 200 << 10 : RLIM_INFINITY);
            EXPECT_FALSE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam,
                                                                  1, resolution, nullptr, false, nullptr,
                                                                  diskFull ? BandRenderer() : never));
        }
        EXPECT_TRUE(readBack() == earlier);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    }
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("x.bmp"), design.m_imageExportParam, 1,
                                                         resolution, nullptr, false, nullptr));
    EXPECT_EQ(ReadBmp(Path("x.bmp")).width, 40);
}

// The view's export with a chosen file in the test folder and its data folder there too.
class ViewExport : public BandExport {
protected:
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
        m_previousData = previous != nullptr ? previous : "";
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        fs::create_directories(m_dir / "data");
        SetAppData(&m_app);
        view.m_pattern = design;
        view.m_pattern.m_imageExportParam.m_colorMapPosition = 2;
        view.m_pattern.m_imageExportParam.m_imageType = ImageTypeCode::Png;
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    }
    void TearDown() override {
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

TEST_F(ViewExport, TheTypeChoosesTheExtensionAndMirroringTurnsThePicture) {
    output.typed = Path("x.jpg");
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    EXPECT_EQ(view.opened, std::vector<CString>{Path("x.png")});
    CImage plain;
    ASSERT_TRUE(plain.LoadWithKit(Path("x.png")));
    EXPECT_EQ(plain.GetWidth(), 40);
    EXPECT_EQ(plain.GetHeight(), 30);
    EXPECT_FALSE(fs::exists(m_dir / "x.jpg"));
    EXPECT_EQ(TemporaryBitmaps(), 0);
    // The view shows its picture again.
    EXPECT_NE(view.GetPatternImageView(), nullptr);

    m_app.bMirrorBigImage = true;
    output.typed = Path("m.png");
    EXPECT_EQ(view.ExportImage(), Path("m.png"));
    CImage mirrored;
    ASSERT_TRUE(mirrored.LoadWithKit(Path("m.png")));
    for (const CPoint p : {CPoint(3, 4), CPoint(17, 25), CPoint(38, 12)}) {
        COLORREF a = 0, b = 0;
        ASSERT_TRUE(plain.GetPixelColor(39 - p.x, p.y, a));
        ASSERT_TRUE(mirrored.GetPixelColor(p.x, p.y, b));
        EXPECT_EQ(a, b) << p.x << "," << p.y;
    }
    EXPECT_EQ(TemporaryBitmaps(), 0);
}

TEST_F(ViewExport, ACorrectedNameOfAnotherFileIsAskedForAgain) {
    { std::ofstream(m_dir / "x.png") << "the user's own"; }
    output.answers = {Path("x.jpg"), CString()};
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(output.dialogs, 2);
    EXPECT_EQ(output.proposals[1], Path("x.png"));
    std::ifstream kept(m_dir / "x.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
}

TEST_F(ViewExport, AFailedConversionKeepsTheBitmapBesideAnotherOne) {
    // A folder where the PNG should go makes the conversion fail; "x.bmp" is another file of the user's.
    fs::create_directories(m_dir / "x.png");
    { std::ofstream(m_dir / "x.bmp") << "the user's own"; }
    output.typed = Path("x.png");
    EXPECT_EQ(view.ExportImage(), Path("x1.bmp"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find(Path("x1.bmp")), CString::npos);
    EXPECT_EQ(ReadBmp(Path("x1.bmp")).width, 40);
    std::ifstream kept(m_dir / "x.bmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
    EXPECT_EQ(TemporaryBitmaps(), 0);
}

// A folder that is not there: the error names the write's own reason, not one left from before the export.
TEST_F(ViewExport, AFailedWriteShowsItsOwnReason) {
    CImageExportParam& settings = view.m_pattern.m_imageExportParam;
    errno = EAGAIN;
    settings.SetError("earlier");
    output.typed = Path("gone/x.png");
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(view.errors, 1);
    EXPECT_EQ(settings.GetSystemErrorText(), platform::Utf8ToCp1251("Нет такого файла или папки"));
    EXPECT_NE(settings.GetErrorText(), "earlier");
    EXPECT_EQ(TemporaryBitmaps(), 0);
}

TEST_F(ViewExport, AFailedExportLeavesTheOlderFileAndTheCancelledDialogNothing) {
    { std::ofstream(m_dir / "x.png") << "older picture"; }
    // A disk with room for 64 KiB and a picture of 400 x 300 pixels, which needs 360,000 bytes.
    view.m_pattern.m_imageExportParam.SetResolution(1000);
    output.typed = Path("x.png");
    {
        const platform::testing::ScopedFileSizeLimit full(64 << 10);
        EXPECT_EQ(view.ExportImage(), CString());
    }
    EXPECT_EQ(view.errors, 1);
    std::ifstream older(m_dir / "x.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older picture");
    EXPECT_EQ(TemporaryBitmaps(), 0);
    EXPECT_NE(view.GetPatternImageView(), nullptr);

    output.typed.clear();
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(view.errors, 1);
}

TEST_F(ViewExport, SheetsAreCutFromTheWholePictureBeforeItIsConverted) {
    CImageExportParam& settings = view.m_pattern.m_imageExportParam;
    settings.m_sheetCount = CSize(2, 0);
    output.typed = Path("x.png");
    settings.m_splitIntoSheets = 0;
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    EXPECT_TRUE(output.sheets.empty()) << "not asked for";

    settings.m_splitIntoSheets = 1;
    m_app.bMirrorBigImage = true;
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    ASSERT_EQ(output.sheets.size(), 1u);
    const FakeOutput::SheetCall& call = output.sheets[0];
    EXPECT_EQ(call.pictureWidth, 40);
    EXPECT_EQ(call.count, CSize(2, 0));
    EXPECT_DOUBLE_EQ(call.widthInches, 0.4);
    EXPECT_DOUBLE_EQ(call.heightInches, 0.3);
    EXPECT_EQ(call.areaWidth, 40);
    EXPECT_EQ(call.beadWidth, 10);
    EXPECT_EQ(call.valid, 1);
    EXPECT_TRUE(call.mirror);
    EXPECT_EQ(call.target, Path("x.png"));

    // Sheets that fail fail the export: the error names the step and the picture is not written.
    output.sheetsWritten = false;
    output.typed = Path("y.png");
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(view.errors, 1);
    EXPECT_EQ(settings.GetErrorText(), "CImageSheetsExport::Export");
    EXPECT_FALSE(fs::exists(m_dir / "y.png"));
    EXPECT_EQ(TemporaryBitmaps(), 0);
}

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
        const auto installed = platform::InstallClipboard(&clipboard);
        EXPECT_TRUE(view.CopyPatternImageToClipboard(CSize(80, 60)));
        EXPECT_TRUE(clipboard.HasPicture());
    }
    EXPECT_EQ(pane.texts, std::vector<CString>{LoadResString(591)});
    // Without a clipboard that takes it.
    EXPECT_FALSE(view.CopyPatternImageToClipboard(CSize(80, 60)));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(593));
}

} // namespace

namespace {

// The desktop's opener on PATH replaced by a script of the test's (none at all when `script` is null).
class OpenerOnPath {
public:
    OpenerOnPath(const fs::path& folder, const char* script) {
        fs::create_directories(folder);
        if (script != nullptr) {
            std::ofstream(folder / "xdg-open") << "#!/bin/sh\n" << script << "\n";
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
    const fs::path document = folder / "Дизайн.pdf";
    std::ofstream(document) << "%PDF-1.4\n";
    struct Case {
        const char* name;
        const char* opener;
        bool told;
    };
    const Case cases[] = {
        {"a viewer opened it", "exit 0", false},
        {"no program for its type", "exit 3", true},
        {"a viewer showed it and ended with an error", "exit 4", false},
        {"no opener installed", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bin = folder / (std::string("bin-") + (c.opener != nullptr ? c.opener + 5 : "none"));
        OpenerOnPath opener(bin, c.opener);
        platform::CMessageBoxRecorder boxes;
        OpenExportedDocument(platform::FromOsPath(document.string()));
        ASSERT_EQ(boxes.Boxes().size(), c.told ? 1u : 0u);
        if (c.told) {
            const std::string text = platform::Cp1251ToUtf8(boxes.Boxes()[0].text);
            EXPECT_NE(text.find(document.string()), std::string::npos) << text;
            EXPECT_NE(text.find("нет программы для просмотра"), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(fs::exists(document)) << "the written file stays";
    fs::remove_all(folder);
}

} // namespace
