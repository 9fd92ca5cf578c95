// Opening, saving and reopening designs through the real start-up and frame, with the user's folders in a
// temporary place, message boxes recorded and modal windows run by a script.
#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/RecentFileDlg.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "design/DesignFile.h"
#include "design/DesignPasswordGate.h"
#include "design/Pattern.h"
#include "design/PrevDesign.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FileRights.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignFilePreview.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include <atomic>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/display.h>

// The bytes the process reads from one watched file through read and pread (the calls the program's file
// layer makes), counted by wrapping them.
namespace {
std::atomic<dev_t> g_watchedDevice{0};
std::atomic<ino_t> g_watchedInode{0};
std::atomic<long long> g_watchedBytes{0};

void CountRead(int fd, ssize_t got) {
    if (got <= 0 || g_watchedInode.load() == 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_ino == g_watchedInode.load() && st.st_dev == g_watchedDevice.load())
        g_watchedBytes += got;
}

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t got = next(fd, buffer, count);
    const int error = errno;
    CountRead(fd, got);
    errno = error;
    return got;
}

// Both names of the positioned read: the headers give one or the other by the file offset size.
extern "C" ssize_t WrappedPread(int fd, void* buffer, size_t count, long offset) __asm__("pread");
extern "C" ssize_t WrappedPread64(int fd, void* buffer, size_t count, long offset) __asm__("pread64");

namespace {
ssize_t CountedPread(const char* name, int fd, void* buffer, size_t count, long offset) {
    const auto next = Next<ssize_t (*)(int, void*, size_t, long)>(name);
    const ssize_t got = next(fd, buffer, count, offset);
    const int error = errno;
    CountRead(fd, got);
    errno = error;
    return got;
}
} // namespace

extern "C" ssize_t WrappedPread(int fd, void* buffer, size_t count, long offset) {
    return CountedPread("pread", fd, buffer, count, offset);
}

extern "C" ssize_t WrappedPread64(int fd, void* buffer, size_t count, long offset) {
    return CountedPread("pread64", fd, buffer, count, offset);
}

namespace fs = std::filesystem;
using platform::uitest::CDialogScript;
using platform::uitest::CScriptedCommonDialogs;
using platform::uitest::PumpEvents;

namespace {

// A 3 x 2 loom of flat squares, one colour per bead.
CPattern MakeIrisLoom() {
    CColorSet palette;
    for (int i = 0; i < 6; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(40 * i, 200 - 30 * i, 90)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Iris";
    d.m_physicalWidth = 0.3;
    d.m_physicalHeight = 0.2;
    d.m_renderPixelBudget = 300 * 200;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            CBeadCell bead((column + 0.5) / 3, (row + 0.5) / 2);
            CBeadSubCell s;
            s.m_colorIndex = row * 3 + column;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    return d;
}

// Every bead record of part 0: position, colour index, shown flag and effect of its first sub-cell.
using BeadTable = std::vector<std::tuple<double, double, int, int, int>>;
BeadTable Beads(const CPattern& design) {
    BeadTable beads;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        beads.emplace_back(bead.m_x, bead.m_y, bead.m_subCells[0].m_colorIndex, bead.m_subCells[0].m_shown,
                           bead.m_subCells[0].m_effect);
    return beads;
}

// A side x side loom of flat squares in 8 colours: a file of some hundreds of kilobytes.
CPattern MakeSquareLoom(int side) {
    CColorSet palette;
    for (int i = 0; i < 8; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(30 * i, 220 - 25 * i, 60)), "S" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Field";
    d.m_physicalWidth = d.m_physicalHeight = 0.1 * side;
    d.m_renderPixelBudget = side * side * 16;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            CBeadCell bead((column + 0.5) / side, (row + 0.5) / side);
            CBeadSubCell s;
            s.m_colorIndex = (row + column) % 8;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    return d;
}

// Counts the bytes read from the file while it lives.
class CReadCount {
public:
    explicit CReadCount(const fs::path& path) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            g_watchedBytes = 0;
            g_watchedDevice = st.st_dev;
            g_watchedInode = st.st_ino;
        }
    }
    ~CReadCount() { g_watchedInode = 0; }
    long long Bytes() const { return g_watchedBytes.load(); }
    // How many times the file of `size` bytes was read whole (its trailer is not always read with the rest).
    long long Passes(long long size) const { return (Bytes() + size / 2) / size; }
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteZip(const fs::path& path, const std::string& name, const std::string& data) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The first window of the type among the window's descendants.
template <class T> T* FindChild(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = FindChild<T>(child))
            return found;
    }
    return nullptr;
}

template <class Boxes>
std::vector<CString> Texts(const Boxes& boxes) {
    std::vector<CString> texts;
    for (const auto& box : boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

class DesignFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-files-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        // As the program's start-up does: the open dialog previews through the design view's loader.
        m_hooks.Add(InstallDesignFilePreview());
        m_design = platform::FromOsPath((m_dir / "Iris.wvd").string());
        CPattern design = MakeIrisLoom();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }

    CApp::Options Options(std::vector<CString> arguments = {}) {
        return program_test::ProgramOptions(std::move(arguments));
    }
    static void Close(CMainFrame* frame) {
        frame->Close();
        PumpEvents();
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
};

TEST_F(DesignFiles, WithoutThePasswordPromptAProtectedDesignRefusesItsCommands) {
    // The design tools' prompt is not installed here: an unprotected design lets every command through, a
    // protected one refuses without asking, and nothing is remembered as accepted.
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CPattern& design = frame->GetTabView()->m_pattern;
    CDialogScript script;
    EXPECT_TRUE(CheckDesignPassword(kEditPassword));
    EXPECT_TRUE(CheckDesignPassword(kExportPassword));
    design.m_editPassword = "Rose1";
    EXPECT_FALSE(CheckDesignPassword(kEditPassword));
    EXPECT_TRUE(CheckDesignPassword(kExportPassword)) << "only the protected kind is refused";
    EXPECT_FALSE(CheckDesignPassword(kEditPassword)) << "a refusal is not remembered as accepted";
    EXPECT_TRUE(script.Recorder().Boxes().empty());
    design.m_editPassword.clear();
    design.SetModified(false);
    Close(frame);
    shell.ExitInstance();
    // The frame is gone and with it the gate.
    EXPECT_TRUE(CheckDesignPassword(kEditPassword));
}

TEST_F(DesignFiles, SavesReopensFromTheRecentCommandAndOpensTheSameDesignFromAZip) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view->HasDesign());

    // An edit, then Save: the file is written in place with its trailer and leads the recent list.
    view->m_pattern.GetPart(0).m_beads[1].m_subCells[0].m_colorIndex = 5;
    view->m_pattern.GetPart(0).m_beads[4].m_subCells[0].m_shown = 0;
    view->m_pattern.SetModified(true);
    const BeadTable expected = Beads(view->m_pattern);
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    PumpEvents();
    EXPECT_FALSE(view->m_pattern.IsModified());
    EXPECT_EQ(CFileCrcStamp(GetDesignFileMarker()).Verify(m_design), 0);
    CString first;
    ASSERT_TRUE(frame->GetRecentDesignList().GetByCommandId(20000, first));
    EXPECT_EQ(first, m_design);

    // An unsaved change is dropped through the save question; recent command 20000 reads the file again.
    view->m_pattern.GetPart(0).m_beads[1].m_subCells[0].m_colorIndex = 0;
    view->m_pattern.SetModified(true);
    {
        CDialogScript script;
        script.Answers({IDNO});
        ASSERT_TRUE(frame->ExecuteCommand(20000));
        PumpEvents();
        EXPECT_EQ(Texts(script.Recorder()),
                  std::vector<CString>{platform::Utf8ToCp1251("Текущий дизайн был изменен.\nСохранить изменения?")});
    }
    EXPECT_EQ(Beads(view->m_pattern), expected);
    EXPECT_FALSE(view->m_pattern.IsModified());

    // Cancel in the question keeps the design, its change and the recent entry.
    view->m_pattern.GetPart(0).m_beads[2].m_subCells[0].m_colorIndex = 1;
    view->m_pattern.SetModified(true);
    {
        CDialogScript script;
        script.Answers({IDCANCEL});
        ASSERT_TRUE(frame->ExecuteCommand(20000));
        PumpEvents();
        EXPECT_EQ(script.Recorder().Boxes().size(), 1u);
    }
    EXPECT_TRUE(view->m_pattern.IsModified());
    EXPECT_EQ(std::get<2>(Beads(view->m_pattern)[2]), 1);
    ASSERT_EQ(frame->GetRecentDesignList().GetCount(), 1);

    // Save As writes a copy under a chosen name, which the design carries from then on.
    const fs::path copy = m_dir / "Copy.wvd";
    {
        CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(copy.string());
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE_AS));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
        ASSERT_EQ(dialogs.FileRequests().size(), 1u);
        EXPECT_FALSE(dialogs.FileRequests()[0].open);
        EXPECT_EQ(dialogs.FileRequests()[0].title, LoadResString(IDS_SAVE_DESIGN_AS_TITLE));
    }
    EXPECT_EQ(view->m_pattern.m_filePath, platform::FromOsPath(copy.string()));
    EXPECT_FALSE(view->m_pattern.IsModified());
    EXPECT_EQ(CFileCrcStamp(GetDesignFileMarker()).Verify(platform::FromOsPath(copy.string())), 0);
    fs::remove(copy);
    frame->GetRecentDesignList().Remove(platform::FromOsPath(copy.string()));
    ASSERT_TRUE(frame->ExecuteCommand(20000));
    PumpEvents();
    ASSERT_EQ(view->m_pattern.m_filePath, m_design);
    EXPECT_EQ(Beads(view->m_pattern), expected);

    // A zip of the file opens the same design through the open dialog and leaves nothing new beside it.
    const fs::path archive = m_dir / "Iris.zip";
    WriteZip(archive, "Iris.wvd", ReadBytes(platform::ToOsPath(m_design)));
    const std::set<std::string> before = Listing(m_dir);
    {
        CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(archive.string());
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_OPEN));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
    }
    EXPECT_EQ(Beads(view->m_pattern), expected);
    EXPECT_EQ(Listing(m_dir), before);
    const CString archivePath = platform::FromOsPath(archive.string());
    EXPECT_EQ(view->m_pattern.m_filePath, archivePath);
    ASSERT_TRUE(frame->GetRecentDesignList().GetByCommandId(20000, first));
    EXPECT_EQ(first, archivePath);

    // Save of a design from an archive asks for a path; cancelling it saves nothing.
    {
        CScriptedCommonDialogs dialogs;
        dialogs.CancelFileDialog();
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
        PumpEvents();
        ASSERT_EQ(dialogs.FileRequests().size(), 1u);
        EXPECT_FALSE(dialogs.FileRequests()[0].open);
    }
    EXPECT_EQ(Listing(m_dir), before);

    // Reopen the design file (entry 20001), change it, and have the save in the question fail: the question
    // answers false, so the archive is not opened and the design keeps its change.
    ASSERT_TRUE(frame->ExecuteCommand(20001));
    PumpEvents();
    ASSERT_EQ(view->m_pattern.m_filePath, m_design);
    const std::string saved = ReadBytes(platform::ToOsPath(m_design));
    view->m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 3;
    view->m_pattern.SetModified(true);
    {
        // The design's folder takes no new file, and the save writes one beside the design first.
        const platform::testing::ScopedReadOnlyFolder closed(m_dir.string());
        ASSERT_TRUE(closed.Holds());
        CDialogScript script;
        script.Answers({IDYES});
        ASSERT_TRUE(frame->ExecuteCommand(20001));
        PumpEvents();
        EXPECT_EQ(Texts(script.Recorder()),
                  (std::vector<CString>{platform::Utf8ToCp1251("Текущий дизайн был изменен.\nСохранить изменения?"),
                                        platform::Utf8ToCp1251("Ошибка сохранения дизайна\nНет прав доступа к файлу или папке")}));
    }
    EXPECT_EQ(view->m_pattern.m_filePath, m_design);
    EXPECT_TRUE(view->m_pattern.IsModified());
    EXPECT_EQ(ReadBytes(platform::ToOsPath(m_design)), saved);

    // The failed save took the design's entry out of the list; the archive leads it. Its file is gone now: the
    // command reports it and the entry leaves the list.
    ASSERT_EQ(frame->GetRecentDesignList().GetCount(), 1);
    fs::remove(archive);
    {
        CDialogScript script;
        ASSERT_TRUE(frame->ExecuteCommand(20000));
        PumpEvents();
        EXPECT_EQ(Texts(script.Recorder()),
                  std::vector<CString>{platform::Utf8ToCp1251("Дизайн не существует\n") + archivePath});
    }
    EXPECT_TRUE(frame->GetRecentDesignList().IsEmpty());
    view->m_pattern.SetModified(false);
    ASSERT_TRUE(view->OpenDesignFile(m_design));
    Close(frame);
    shell.ExitInstance();

    // The list was stored when the frame closed.
    CRecentFiles stored("RecentDesignMenu_11_Jan_2013", 20000, 16);
    ASSERT_TRUE(stored.Load());
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.GetEntry(0).m_path, m_design);
}

TEST_F(DesignFiles, TheOpenDialogPreviewsAndOpensOnlyWhatPreviewed) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();

    CPattern design = MakeIrisLoom();
    design.m_attr.m_author = "Ann";
    design.m_attr.m_email = "ann@example.org";
    const fs::path good = m_dir / "Rose.wvd";
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(design, platform::FromOsPath(good.string()), nullptr, result));
    std::string bytes = ReadBytes(good);
    bytes[bytes.size() / 2] ^= 0x5A;
    const fs::path damaged = m_dir / "Damaged.wvd";
    std::ofstream(damaged, std::ios::binary) << bytes;

    std::vector<std::string> seen;
    auto look = [&](wxWindow* panel, const std::string& selection) {
        CPreViewDesign* preview = FindChild<CPreViewDesign>(panel);
        COwnerDrawList* list = FindChild<COwnerDrawList>(panel);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(list, nullptr);
        if (selection == damaged.string()) {
            EXPECT_TRUE(controls_uitest::ShowsPreviewFrameWithText(preview)) << "the frame tells why";
            EXPECT_EQ(list->GetItemCount(), 0);
            seen.push_back("message");
            return;
        }
        EXPECT_FALSE(controls_uitest::ShowsPreviewFrameWithText(preview));
        EXPECT_FALSE(controls_uitest::ShownPreviewFrame(preview).has_value());
        // 3 x 2 beads across the square preview, centred vertically: each bead's colour at its centre.
        const CRect client = preview->GetClientCRect();
        const int side = client.Width() / 3;
        const int top = (client.Height() - 2 * side) / 2;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int i = r * 3 + c;
                EXPECT_EQ(platform::uitest::WindowPixel(preview, side * c + side / 2, top + side * r + side / 2),
                          RGB(40 * i, 200 - 30 * i, 90))
                    << r << "," << c;
            }
        }
        ASSERT_GE(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), platform::Utf8ToCp1251("Автор"));
        EXPECT_EQ(list->GetItemText(0, 1), CString("Ann, ann@example.org"));
        seen.push_back("beads");
    };
    {
        // OK on the damaged file is refused: the dialog comes back, and the good file opens.
        CScriptedCommonDialogs dialogs;
        dialogs.ChooseFiles({damaged.string()}, 0, {damaged.string()}, look);
        dialogs.ChooseFiles({good.string()}, 0, {good.string()}, look);
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_OPEN));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
        ASSERT_EQ(dialogs.FileRequests().size(), 2u);
        EXPECT_TRUE(dialogs.FileRequests()[0].open);
        EXPECT_EQ(dialogs.FileRequests()[0].title, LoadResString(IDS_OPEN_DESIGN_TITLE));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"message", "beads"}));
    EXPECT_EQ(view->m_pattern.m_filePath, platform::FromOsPath(good.string()));
    EXPECT_EQ(Beads(view->m_pattern), Beads(design));
    view->m_pattern.SetModified(false);
    Close(frame);
    shell.ExitInstance();
}

// The same pixels in both thumbnails.
void ExpectSameThumbnail(const CRecentFileEntry& entry, const CRecentFileEntry& expected, int line) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(entry.m_thumbnail && expected.m_thumbnail);
    const CImage& a = *entry.m_thumbnail;
    const CImage& b = *expected.m_thumbnail;
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            COLORREF p = 0, q = 0;
            differing += !a.GetPixelColorTopDown(x, y, p) || !b.GetPixelColorTopDown(x, y, q) || p != q;
        }
    EXPECT_EQ(differing, 0);
}

// The thumbnail the list would take from the view's picture now.
CRecentFiles ThumbnailNow(CTabView* view, const CString& path) {
    CRecentFiles list("ThumbnailNow", 20000, 16);
    const CString title = platform::GetFileTitle(path);
    EXPECT_TRUE(list.Add(path, *view->GetPatternImageView()->GetBitmap(), &title));
    return list;
}

// An opened design's thumbnail is made once the program is idle, or sooner where it is needed (the list read,
// another design opened, user input, the program closed), always of the picture drawn for the design.
TEST_F(DesignFiles, TheThumbnailOfAnOpenedDesignIsTheOneItsPictureGaveWhenEverItIsMade) {
    const CString other = platform::FromOsPath((m_dir / "Other.wvd").string());
    CPattern design = MakeIrisLoom();
    for (int bead = 0; bead < 6; ++bead)
        design.GetPart(0).m_beads[bead].m_subCells[0].m_colorIndex = 2;
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(design, other, nullptr, result));
    {
        // Closed before it was ever idle: the stored list has the thumbnail.
        CApp shell;
        ASSERT_TRUE(shell.InitInstance(Options({m_design})));
        CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
        CRecentFiles expected = ThumbnailNow(frame->GetTabView(), m_design);
        Close(frame);
        shell.ExitInstance();
        // Through the settings store and back, as the list is.
        expected.Save();
        ASSERT_TRUE(expected.Load());
        CRecentFiles stored("RecentDesignMenu_11_Jan_2013", 20000, 16);
        ASSERT_TRUE(stored.Load());
        ASSERT_EQ(stored.GetCount(), 1);
        EXPECT_EQ(stored.GetEntry(0).m_path, m_design);
        ExpectSameThumbnail(stored.GetEntry(0), expected.GetEntry(0), __LINE__);
    }
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    const CRecentFiles first = ThumbnailNow(view, m_design);
    PumpEvents();
    ExpectSameThumbnail(frame->GetRecentDesignList().GetEntry(0), first.GetEntry(0), __LINE__);

    // Two designs opened one after the other with no pause between: each has its own picture's thumbnail.
    ASSERT_TRUE(view->OpenDesignFile(other));
    const CRecentFiles second = ThumbnailNow(view, other);
    ASSERT_TRUE(view->OpenDesignFile(m_design));
    const CRecentFiles third = ThumbnailNow(view, m_design);
    // A click, and a bead repainted in the picture after it, before the window settled.
    platform::uitest::SendMouse(view, wxEVT_LEFT_DOWN, CPoint(1, 1));
    platform::uitest::SendMouse(view, wxEVT_LEFT_UP, CPoint(1, 1));
    view->m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 3;
    view->RerenderKeepingView();
    ASSERT_EQ(frame->GetRecentDesignList().GetCount(), 2);
    EXPECT_EQ(frame->GetRecentDesignList().GetEntry(0).m_path, m_design);
    ExpectSameThumbnail(frame->GetRecentDesignList().GetEntry(0), third.GetEntry(0), __LINE__);
    ExpectSameThumbnail(frame->GetRecentDesignList().GetEntry(1), second.GetEntry(0), __LINE__);
    view->m_pattern.SetModified(false);
    Close(frame);
    shell.ExitInstance();
}

TEST_F(DesignFiles, TheRecentPopupOpensTheClickedEntryAndEscClosesIt) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    const CString other = platform::FromOsPath((m_dir / "flower.wvd").string());
    CPattern design = MakeIrisLoom();
    design.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 2;
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(design, other, nullptr, result));
    ASSERT_TRUE(view->OpenDesignFile(other));
    ASSERT_TRUE(view->OpenDesignFile(m_design));
    ASSERT_EQ(frame->GetRecentDesignList().GetCount(), 2);

    {
        CDialogScript script;
        CString shown;
        script.When(CRecentFileDlg::IDD).Then([&shown, &other](platform::uitest::IModalWindow& window) {
            auto* popup = dynamic_cast<CRecentFileDlg*>(window.GetModalWindow());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetSelectedIndex(), 0);
            shown = popup->GetDlgItemText(CRecentFileDlg::IDC_PATH);
            // The row under the mouse is selected and its path shown.
            auto* list = dynamic_cast<CListCtrlMenu*>(popup->GetDlgItem(CRecentFileDlg::IDC_LIST));
            ASSERT_NE(list, nullptr);
            const int h = list->GetRowHeight();
            platform::uitest::SendMouse(list, wxEVT_MOTION, CPoint(20, h + h / 2));
            EXPECT_EQ(popup->GetSelectedIndex(), 1);
            EXPECT_EQ(popup->GetDlgItemText(CRecentFileDlg::IDC_PATH), other);
            platform::uitest::SendMouse(list, wxEVT_MOTION, CPoint(20, h / 2));
            EXPECT_EQ(popup->GetSelectedIndex(), 0);
            EXPECT_EQ(popup->GetDlgItemText(CRecentFileDlg::IDC_PATH), shown);
            popup->SelectIndex(1);
            popup->ChooseSelected();
        });
        CRecentFileDlg popup(frame->GetRecentDesignList(), CPoint(1200, 1000), frame);
        EXPECT_EQ(popup.DoModal(), IDOK);
        EXPECT_EQ(shown, m_design);
        // The popup was moved fully onto the screen.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_LE(popup.GetScreenRect().GetRight(), screen.GetRight());
        EXPECT_LE(popup.GetScreenRect().GetBottom(), screen.GetBottom());
        PumpEvents();
    }
    EXPECT_EQ(view->m_pattern.m_filePath, other);
    EXPECT_EQ(Beads(view->m_pattern), Beads(design));
    {
        CDialogScript script;
        script.When(CRecentFileDlg::IDD).Key(WXK_ESCAPE);
        CRecentFileDlg popup(frame->GetRecentDesignList(), CPoint(0, 0), frame);
        EXPECT_EQ(popup.DoModal(), IDCANCEL);
        PumpEvents();
    }
    EXPECT_EQ(view->m_pattern.m_filePath, other);

    // The drop-down arrow of the toolbar's Open button shows the popup under the button.
    wxWindow* open = platform::uitest::ByCommand(frame->GetToolbar(), ID_FILE_OPEN);
    ASSERT_NE(open, nullptr);
    {
        CDialogScript script;
        wxRect shownAt;
        script.When(CRecentFileDlg::IDD).Then([&shownAt](platform::uitest::IModalWindow& window) {
            auto* popup = dynamic_cast<CRecentFileDlg*>(window.GetModalWindow());
            ASSERT_NE(popup, nullptr);
            shownAt = popup->GetScreenRect();
            popup->SelectIndex(1);
            popup->ChooseSelected();
        });
        const wxSize size = open->GetClientSize();
        platform::uitest::SendMouse(open, wxEVT_LEFT_DOWN, CPoint(size.x - 4, size.y / 2));
        platform::uitest::SendMouse(open, wxEVT_LEFT_UP, CPoint(size.x - 4, size.y / 2));
        PumpEvents();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(shownAt.GetLeft(), open->GetScreenRect().GetLeft());
    }
    EXPECT_EQ(view->m_pattern.m_filePath, m_design);
    Close(frame);
    shell.ExitInstance();
}

} // namespace

// A design named at start is read whole twice: once for its trailer's checksum and once for its beads. One whose
// checksum fails is read once, refused with the checksum's message, and leaves no design.
TEST_F(DesignFiles, ADesignOpenedAtStartIsReadOnceForItsChecksumAndOnceForItsBeads) {
    const fs::path field = m_dir / "Field.wvd";
    const CString fieldPath = platform::FromOsPath(field.string());
    CPattern design = MakeSquareLoom(150);
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, fieldPath, nullptr, saved));
    const auto size = static_cast<long long>(fs::file_size(field));
    // Starts the program on the design, gives how many times the file was read whole, and checks what it shows.
    const auto startAndCount = [&](const std::function<void(CMainFrame&, CDialogScript&)>& check) {
        CReadCount reads(field);
        CDialogScript script;
        CApp shell;
        if (!shell.InitInstance(Options({fieldPath}))) {
            ADD_FAILURE() << "the program did not start";
            return -1LL;
        }
        PumpEvents();
        const long long passes = reads.Passes(size);
        CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
        EXPECT_NE(frame, nullptr);
        if (frame != nullptr) {
            check(*frame, script);
            Close(frame);
        }
        shell.ExitInstance();
        return passes;
    };
    EXPECT_EQ(startAndCount([](CMainFrame& frame, CDialogScript& script) {
                  EXPECT_EQ(frame.GetTabView()->m_pattern.GetBeadCount(), 150 * 150);
                  EXPECT_TRUE(script.Recorder().Boxes().empty());
              }),
              2);

    // One byte of the beads changed: the trailer no longer matches.
    std::string bytes = ReadBytes(field);
    bytes[bytes.size() / 2] ^= 0x5A;
    std::ofstream(field, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(startAndCount([](CMainFrame& frame, CDialogScript& script) {
                  EXPECT_FALSE(frame.GetTabView()->HasDesign());
                  EXPECT_EQ(Texts(script.Recorder()), std::vector<CString>{LoadResString(IDS_BAD_DESIGN_CHECKSUM)});
              }),
              1);
}
