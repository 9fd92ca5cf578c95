// The view's picture export over the output's own windows and writers, as the program installs them: the colour
// map laid out below or beside the picture, the export's file chooser (answered by a script) and the sheets cut
// from the whole picture.
#include "output/ui/OutputServicesImpl.h"

#include "design/ImageExportParam.h"
#include "foundation/AppData.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "view/BigImageExport.h"
#include "view/OutputServices.h"
#include "view/RenderProgress.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using namespace view_test;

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
        m_dir = fs::temp_directory_path() / ("stitchora-view-export-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        // A 4 x 3 loom of 0.1-inch beads at 100 dpi: 40 x 30 pixels.
        design = view_test::MakeLoom(4, 3, 10);
        design.RebuildTopologyMaps();
        // The map lists the colours the beads use.
        design.UpdateColorCounts(0);
        design.m_imageExportParam.SetResolution(100);
        m_hooks.Add(InstallOutputServices());
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
        WithStore::TearDown();
    }
    CString Path(const char* name) const { return (m_dir / name).string(); }
    // The colour map's size as the output lays it out for the 40 x 30 picture.
    CSize Legend(int position) {
        CPattern copy = design;
        copy.m_imageExportParam.m_colorMapPosition = position;
        CSize size;
        EXPECT_TRUE(GetOutputServices()->LayoutColorMap(copy, 40, 30, position, size));
        return size;
    }

    CPattern design;
    fs::path m_dir;
    platform::HookSet m_hooks;
};

TEST_F(BandExport, TheColourMapGoesBelowOrBesideThePicture) {
    const CSize below = Legend(0), beside = Legend(1);
    ASSERT_GT(below.cy, 0);
    ASSERT_GT(beside.cx, 0);
    struct Case {
        int position;
        int width, height;
        CRect legend, picture; // file columns, rows from the bottom
    } cases[] = {
        {0, 40, 30 + below.cy, CRect(0, 0, 40, below.cy), CRect(0, below.cy, 40, below.cy + 30)},
        {1, 40 + beside.cx, 30, CRect(40, 0, 40 + beside.cx, 30), CRect(0, 0, 40, 30)},
        {2, 40, 30, CRect(), CRect(0, 0, 40, 30)},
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
        EXPECT_EQ(design.m_imageExportParam.m_requestedSize, CSize(40, 30));
        // The beads' centres in their colours (row 0 of the design at the picture's top).
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(bmp.Pixel(c.picture.left + column * 10 + 5, c.picture.top + (2 - row) * 10 + 5),
                          kPaletteColors[(row * 4 + column) % kPaletteSize])
                    << row << "," << column;
        // The map draws something other than paper where it lies.
        int inked = 0;
        for (int y = c.legend.top; y < c.legend.bottom; ++y)
            for (int x = c.legend.left; x < c.legend.right; ++x)
                inked += bmp.Pixel(x, y) != RGB(255, 255, 255);
        EXPECT_EQ(inked > 0, !c.legend.IsRectEmpty());
    }
}

TEST_F(BandExport, OneAndThreeBandsAgreeAtTheBeadCentresAndTheProgressCountsEveryRow) {
    design.m_imageExportParam.m_colorMapPosition = 0;
    const int legend = Legend(0).cy;
    RangeRecorder progress;
    const auto installed = InstallRenderProgress(&progress);
    CSize resolution;
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("one.bmp"), design.m_imageExportParam, 1,
                                                         resolution, nullptr, true, nullptr));
    ASSERT_TRUE(SaveHugePatternImageWithColorTableByRows(design, Path("three.bmp"), design.m_imageExportParam, 3,
                                                         resolution, nullptr, true, nullptr));
    // The picture's rows, and the map's rows twice: made, then written (the map's drawing counts on its own).
    EXPECT_EQ(std::count(progress.ranges.begin(), progress.ranges.end(), 30 + 2 * legend), 2) << progress.ranges.size();
    const Bmp one = ReadBmp(Path("one.bmp")), three = ReadBmp(Path("three.bmp"));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const int x = column * 10 + 5, y = legend + (2 - row) * 10 + 5;
            EXPECT_EQ(one.Pixel(x, y), three.Pixel(x, y)) << row << "," << column;
            EXPECT_EQ(one.Pixel(x, y), kPaletteColors[(row * 4 + column) % kPaletteSize]) << row << "," << column;
        }
}

// Boxes recorded and answered; once the next box is answered the disk changes, as another program changes it
// between the user's choice and the write (a chooser cannot choose what the change leaves behind).
class BoxesThen : public platform::uitest::CBoxesOnScreen {
public:
    void Then(std::function<void()> change) { m_change = std::move(change); }
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override {
        const int result = platform::uitest::CBoxesOnScreen::Show(owner, text, caption, flags);
        if (auto change = std::exchange(m_change, {}))
            change();
        return result;
    }

private:
    std::function<void()> m_change;
};

// The view's export with the file chosen in the output's chooser, in the test folder, and its data folder there
// too.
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
    // The chooser's next answer: the file typed, the PNG filter kept.
    void Choose(const char* name) { m_files.ChooseFile((m_dir / name).string()); }

    CAppData m_app;
    std::string m_previousData;
    platform::uitest::CScriptedCommonDialogs m_files;
    BoxesThen m_boxes;
    View view{nullptr};
};

TEST_F(ViewExport, TheTypeChoosesTheExtensionAndMirroringTurnsThePicture) {
    // A name typed for another type: the chooser says which file is written, and Yes writes it.
    Choose("x.jpg");
    m_boxes.Answer(IDYES);
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text).find("\"x.png\""), std::string::npos);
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
    Choose("m.png");
    EXPECT_EQ(view.ExportImage(), Path("m.png"));
    CImage mirrored;
    ASSERT_TRUE(mirrored.LoadWithKit(Path("m.png")));
    for (const CPoint p : {CPoint(3, 4), CPoint(17, 25), CPoint(38, 12)}) {
        COLORREF a = 0, b = 0;
        ASSERT_TRUE(plain.GetPixelColor(39 - p.x, p.y, a));
        ASSERT_TRUE(mirrored.GetPixelColor(p.x, p.y, b));
        EXPECT_EQ(a, b) << p.x << "," << p.y;
    }
    EXPECT_TRUE(m_files.Done());
    EXPECT_EQ(TemporaryBitmaps(), 0);
}

// The files under a folder by their inode numbers, taken at every step of the export's own bar (the picture's
// bands, magenta to navy): the files the writer was writing, not what the view's repaint after it finds.
class WrittenFiles : public platform::IProgressSink {
public:
    explicit WrittenFiles(fs::path folder) : m_folder(std::move(folder)) {}
    void SetColors(COLORREF start, COLORREF end) override { m_bands = start == 0xFF00FF && end == 0x800000; }
    void Begin(int, const CString&) override {}
    void SetPos(int) override {
        if (!m_bands)
            return;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            if (struct stat st; entry.is_regular_file() && stat(entry.path().c_str(), &st) == 0)
                inodes.insert(st.st_ino);
    }
    void End() override {}
    std::set<ino_t> inodes;

private:
    fs::path m_folder;
    bool m_bands = false;
};

// A bitmap goes where the user chose it as the writer made it: the file written while the bar moved is the one
// the user gets, not a copy of it made afterwards. A read-only file of the name is left as it is.
TEST_F(ViewExport, ABitmapIsWrittenInItsPlaceNotCopiedThere) {
    view.m_pattern.m_imageExportParam.m_imageType = ImageTypeCode::Bmp;
    WrittenFiles written(m_dir);
    const auto progress = InstallRenderProgress(&written);
    Choose("x.bmp");
    EXPECT_EQ(view.ExportImage(), Path("x.bmp"));
    struct stat st {};
    ASSERT_EQ(stat(Path("x.bmp").c_str(), &st), 0);
    EXPECT_EQ(written.inodes.count(st.st_ino), 1u) << "the picture was copied into place after it was written";
    EXPECT_EQ(ReadBmp(Path("x.bmp")).width, 40);
    EXPECT_EQ(TemporaryBitmaps(), 0);

    { std::ofstream(m_dir / "r.bmp") << "the user's own"; }
    ASSERT_TRUE(platform::ChangeReadOnly(Path("r.bmp"), true));
    Choose("r.bmp");
    m_boxes.Answer(IDYES); // the chooser asks before a name in use is taken
    EXPECT_EQ(view.ExportImage(), Path("r1.bmp"));
    EXPECT_EQ(ReadBmp(Path("r1.bmp")).width, 40);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_NE(m_boxes.Boxes()[1].text.find(Path("r1.bmp")), CString::npos);
    std::ifstream kept(m_dir / "r.bmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
    EXPECT_TRUE(m_files.Done());
}

TEST_F(ViewExport, ACorrectedNameOfAnotherFileIsAskedForAgain) {
    { std::ofstream(m_dir / "x.png") << "the user's own"; }
    Choose("x.jpg");
    m_boxes.Answer(IDYES);
    m_files.CancelFileDialog();
    EXPECT_EQ(view.ExportImage(), CString());
    ASSERT_EQ(m_files.FileRequests().size(), 2u);
    EXPECT_EQ(m_files.FileRequests()[1].fileName, "x.png");
    EXPECT_EQ(m_files.FileRequests()[1].folder, m_dir.string());
    std::ifstream kept(m_dir / "x.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
}

TEST_F(ViewExport, AFailedConversionKeepsTheBitmapBesideAnotherOne) {
    // A folder where the PNG should go makes the conversion fail; "x.bmp" is another file of the user's.
    { std::ofstream(m_dir / "x.png") << "older picture"; }
    { std::ofstream(m_dir / "x.bmp") << "the user's own"; }
    Choose("x.png");
    m_boxes.Answer(IDYES); // the chooser asks before a name in use is taken
    m_boxes.Then([this] {
        fs::remove(m_dir / "x.png");
        fs::create_directories(m_dir / "x.png");
    });
    EXPECT_EQ(view.ExportImage(), Path("x1.bmp"));
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_NE(m_boxes.Boxes()[1].text.find(Path("x1.bmp")), CString::npos);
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
    fs::create_directories(m_dir / "gone");
    { std::ofstream(m_dir / "gone" / "x.png") << "older picture"; }
    Choose("gone/x.png");
    m_boxes.Answer(IDYES);
    m_boxes.Then([this] { fs::remove_all(m_dir / "gone"); });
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
    Choose("x.png");
    m_boxes.Answer(IDYES); // the chooser asks before a name in use is taken
    {
        const platform::testing::ScopedFileSizeLimit full(64 << 10);
        EXPECT_EQ(view.ExportImage(), CString());
    }
    EXPECT_EQ(view.errors, 1);
    std::ifstream older(m_dir / "x.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older picture");
    EXPECT_EQ(TemporaryBitmaps(), 0);
    EXPECT_NE(view.GetPatternImageView(), nullptr);

    m_files.CancelFileDialog();
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(view.errors, 1);
}

TEST_F(ViewExport, SheetsAreCutFromTheWholePictureBeforeItIsConverted) {
    CImageExportParam& settings = view.m_pattern.m_imageExportParam;
    settings.m_sheetCount = CSize(2, 0);
    settings.m_splitIntoSheets = 0;
    // Sheets of the picture alone: no margins, numbers or marks round them.
    settings.m_marginsOn = 0;
    settings.m_sheetNumbering = 0;
    settings.m_marks = 0;
    Choose("x.png");
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    EXPECT_FALSE(fs::exists(m_dir / "x_1_1.png")) << "not asked for";

    // Two sheets across, each two beads wide.
    settings.m_splitIntoSheets = 1;
    m_app.bMirrorBigImage = true;
    Choose("x.png");
    m_boxes.Answer(IDYES); // the chooser asks before a name in use is taken
    EXPECT_EQ(view.ExportImage(), Path("x.png"));
    CImage whole, left;
    ASSERT_TRUE(whole.LoadWithKit(Path("x.png")));
    ASSERT_TRUE(left.LoadWithKit(Path("x_1_1.png")));
    EXPECT_TRUE(fs::exists(m_dir / "x_2_1.png"));
    EXPECT_EQ(left.GetWidth(), 20);
    EXPECT_EQ(left.GetHeight(), 30);
    // The first sheet holds the picture's left half, mirrored in itself: its column 5 is the picture's column 14,
    // which the mirrored whole shows at column 25.
    COLORREF a = 0, b = 0;
    ASSERT_TRUE(whole.GetPixelColor(25, 15, a));
    ASSERT_TRUE(left.GetPixelColor(5, 15, b));
    EXPECT_EQ(a, b);

    // Sheets that fail fail the export: the error names the step and the picture is not written. A folder where
    // the first sheet goes makes them fail.
    fs::create_directories(m_dir / "y_1_1.png");
    Choose("y.png");
    EXPECT_EQ(view.ExportImage(), CString());
    EXPECT_EQ(view.errors, 1);
    EXPECT_EQ(settings.GetErrorText(), "CImageSheetsExport::Export");
    EXPECT_FALSE(fs::exists(m_dir / "y.png"));
    EXPECT_EQ(TemporaryBitmaps(), 0);
    EXPECT_TRUE(m_files.Done());
}

} // namespace
