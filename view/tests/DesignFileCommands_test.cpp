// The design view's open and save commands on a headless view: zip archives, the trailer check, the crash guard,
// backups, Save and Save As, failures and the recent-designs list they feed.
#include "view/DesignFileHost.h"
#include "view/DesignZip.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/DesignFile.h"
#include "design/tests/DesignFileTestSupport.h"
#include "design/tests/OldDesignFiles.h"
#include "foundation/AppData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/RegistryKey.h"
#include "palette/SymbolSet.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/testing/FileRights.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the view's file commands against real files in a private folder, with dialogs, message
// boxes, the settings store and the recent list replaced by recorders. The fixture writes one
// small design as d.wvd before each test. A test then damages, packs or copies that file, queues
// the dialog answers, runs a command and compares the beads, the folder's listing, the recorded
// texts and the recent entries. The recorders accumulate over a test, so a step that wants only
// its own entries clears them first or looks at the last one. Expected texts are converted to code
// page 1251, the form in which the program's strings are compared.
const CString kLoadError = platform::Utf8ToCp1251("Ошибка загрузки дизайна");
const CString kSaveError = platform::Utf8ToCp1251("Ошибка сохранения дизайна");
const CString kBadChecksum = platform::Utf8ToCp1251("Дизайн-файл поврежден.\nНе верная контрольная сумма.");

// A view whose file dialogs answer from a queue and whose reads can be watched.
class TestView : public CTabViewCore {
public:
    explicit TestView(IDesignViewWindow* window) : CTabViewCore(window) {}
    bool ChooseDesignFile(CString& path, bool open, const CString&) override {
        // The request is recorded before the queue is looked at, so a cancelled dialog still
        // leaves its trace.
        asked.push_back(open ? "open" : "save");
        // An empty queue plays the user who cancels: path stays untouched and the answer is false.
        if (answers.empty())
            return false;
        path = answers.front();
        answers.pop_front();
        return true;
    }
    bool ChooseSiblingDesignFile(int kind, CString& path) override {
        asked.push_back("sibling " + std::to_string(kind));
        if (answers.empty())
            return false;
        path = answers.front();
        answers.pop_front();
        return true;
    }
    bool LoadDesignFromFile(const CString& path, CString& detail) override {
        CString marker;
        time_t when = 0;
        // The marker is sampled before the base class reads, so it shows what a crash during the
        // read would leave behind. "(none)" means the read was reached without a marker; an empty
        // string means that this method was not reached at all.
        markerDuringRead = CAppRegistryKey().GetLatestNonLoadedDesign(marker, when) ? marker : CString("(none)");
        return CTabViewCore::LoadDesignFromFile(path, detail);
    }
    std::deque<CString> answers;
    std::vector<CString> asked;
    CString markerDuringRead;
};

class RecentRecorder : public IDesignFileHost {
public:
    void AddRecentDesign(const CString& path, const CString& text, CBitmap& picture) override {
        added.push_back(path);
        texts.push_back(text);
        BITMAP bm{};
        // Checked on every addition, so each test that gets a design into the recent list also
        // proves that it came with a real, non-empty picture.
        EXPECT_TRUE(picture.GetBitmap(&bm));
        EXPECT_GT(bm.bmWidth, 0);
    }
    void RemoveRecentDesign(const CString& path) override { removed.push_back(path); }
    void RegisterTempFile(const CString& path) override { temporary.push_back(path); }
    std::vector<CString> added, texts, removed, temporary;
};

struct ZipItem {
    std::string name;
    std::string data;
    // Sets bit 11 of the entry's flags, by which the zip format marks a name as UTF-8.
    bool utf8 = false;
};

// Returns void because the ASSERT macros leave the function with a plain return. Such a failure
// ends this helper, not the test that called it. An existing archive of the same name is replaced,
// and an item whose name ends in a slash and has no data becomes a folder entry.
void WriteZip(const fs::path& path, const std::vector<ZipItem>& items) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        // The negative window size asks zlib for raw deflate data without its own header, which is
        // what zip entries hold.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6,
                                          0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                          item.utf8 ? (1u << 11) : 0u, 0),
                  ZIP_OK);
        if (!item.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller goes on. An existing file is truncated first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names the direct children only, folders included. As a set it compares without regard to the
// order in which the file system lists them, and a stray temporary or backup file shows up as a
// difference.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Sets every central-directory entry's uncompressed size (the one the reader trusts).
void SetDeclaredSizes(const fs::path& path, uint32_t size) {
    std::string bytes = ReadBytes(path);
    // Each central-directory record starts with this signature and holds its uncompressed size as
    // four little-endian bytes at offset 24. The local headers and the packed data keep their true
    // values, so only the declaration changes.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4))
        std::memcpy(bytes.data() + at + 24, &size, 4);
    WriteBytes(path, bytes);
}

class DesignFileCommands : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        // The private settings store comes before the commands run, so the last design and the
        // crash marker do not land in the user's own settings.
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_hooks.Add(InstallDesignFileHost(&m_recent));
        SetAppData(&m_settings);
        // The process id keeps test processes running side by side apart; the folder is emptied
        // first in case an earlier process with the same id left one.
        m_dir = fs::temp_directory_path() / ("stitchora-view-files-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = Path("d.wvd");
        WriteDesign(m_file, m_design);
    }
    void TearDown() override {
        // The global pointers to the settings and to the recent recorder are taken back while
        // those members still exist, and the base class is torn down last, the reverse of the
        // set-up.
        SetAppData(nullptr);
        m_hooks.Clear();
        fs::remove_all(m_dir);
        WithProgramStrings::TearDown();
    }
    // Paths go through the platform conversion because a CString holds the program's form of a
    // path, not the operating system's bytes.
    CString Path(const std::string& name) const { return platform::FromOsPath((m_dir / name).string()); }
    // Takes the design by value, so whatever writing does to it, the caller's copy stays usable as
    // the reference for later comparisons.
    static void WriteDesign(const CString& path, CPattern design) {
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, path, nullptr, result));
    }
    // The bead records of part 0: position and colour index.
    static std::vector<std::tuple<double, double, int>> Beads(const CPattern& design) {
        // The positions are compared as exact doubles, so a design must come back from the file
        // without any rounding. Only the first sub-cell's colour is looked at.
        std::vector<std::tuple<double, double, int>> beads;
        for (const CBeadCell& bead : design.GetPart(0).m_beads)
            beads.emplace_back(bead.m_x, bead.m_y, bead.m_subCells[0].m_colorIndex);
        return beads;
    }
    std::vector<CString> Texts() const {
        std::vector<CString> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    platform::HookSet m_hooks;
    RecentRecorder m_recent;
    CAppData m_settings;
    platform::CMessageBoxRecorder m_boxes;
    RecordingWindow m_window;
    // Declared after the window whose address it keeps, so it is constructed later and destroyed
    // earlier.
    TestView m_view{&m_window};
    fs::path m_dir;
    CString m_file;
    CPattern m_design = view_test::MakeLoom(5, 4, 8);
};

TEST_F(DesignFileCommands, OpensADesignAndPutsItFirstInTheRecentList) {
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    EXPECT_TRUE(m_view.HasDesign());
    EXPECT_EQ(Beads(m_view.m_pattern), Beads(m_design));
    EXPECT_EQ(m_view.m_pattern.m_filePath, m_file);
    EXPECT_EQ(m_settings.strLastDesign, m_file);
    EXPECT_EQ(m_recent.added, std::vector<CString>{m_file});
    EXPECT_EQ(m_recent.texts, std::vector<CString>{"d"}) << "listed by its file's name";
    EXPECT_EQ(m_view.m_designTitle, "d") << "the name a picture export proposes";
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The crash guard named the file while it was read and is cleared now.
    EXPECT_EQ(m_view.markerDuringRead, m_file);
    CString marker;
    time_t when = 0;
    // Both forms count as cleared: no marker at all, or a marker with an empty path.
    EXPECT_FALSE(CAppRegistryKey().GetLatestNonLoadedDesign(marker, when) && !marker.empty());
}

TEST_F(DesignFileCommands, ADamagedByteIsRefusedAndACutTrailerIsRead) {
    std::string bytes = ReadBytes(platform::ToOsPath(m_file));
    std::string damaged = bytes;
    // The exclusive or with a non-zero value is certain to change the byte, whatever it was; the
    // untouched copy is kept for the second half.
    damaged[100] ^= 0x55;
    WriteBytes(platform::ToOsPath(m_file), damaged);
    EXPECT_FALSE(m_view.OpenDesignFile(m_file));
    EXPECT_EQ(Texts(), std::vector<CString>{kBadChecksum});
    // Empty and not "(none)": the file was refused by its checksum before the view's read began,
    // so no crash guard was set either.
    EXPECT_EQ(m_view.markerDuringRead, "");
    EXPECT_TRUE(m_recent.added.empty());
    // A bad checksum leaves the recent entry in place, unlike a failed read, which drops it.
    EXPECT_TRUE(m_recent.removed.empty());

    // The cut is made from the undamaged bytes. Without its last 36 bytes the file still opens,
    // and with all its beads.
    WriteBytes(platform::ToOsPath(m_file), bytes.substr(0, bytes.size() - 36));
    EXPECT_TRUE(m_view.OpenDesignFile(m_file));
    EXPECT_EQ(Beads(m_view.m_pattern), Beads(m_design));
}

TEST_F(DesignFileCommands, AFailedReadEmptiesTheViewAndDropsTheRecentEntry) {
    const CString bad = Path("bad.wvd");
    WriteBytes(platform::ToOsPath(bad), std::string(100, 'x'));
    // A good design is opened first, so that there is something for the failed read to empty.
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    // The setting must name the bad file beforehand, otherwise its clearing could not be seen: the
    // successful open had just put the good path there.
    m_settings.strLastDesign = bad;
    EXPECT_FALSE(m_view.OpenDesignFile(bad));
    EXPECT_FALSE(m_view.HasDesign());
    EXPECT_EQ(m_recent.removed, std::vector<CString>{bad});
    EXPECT_EQ(m_settings.strLastDesign, "");
    // 59001, the path, then the unknown head in 487 once.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    // Of the 100 characters in the file, the message quotes the first 34.
    EXPECT_EQ(m_boxes.Boxes()[0].text, kLoadError + "\n" + bad + "\n" +
                                           platform::Utf8ToCp1251("Не поддерживаемая версия файла\n<") +
                                           std::string(34, 'x') + ">");
}

TEST_F(DesignFileCommands, KeepsTheConfiguredNumberOfBackups) {
    m_settings.nBackupCopies = 3;
    // One more open than the limit, so a fourth backup would appear here if the number were not
    // capped.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    const std::set<std::string> expected = {"d.wvd", "d.wvd1", "d.wvd2", "d.wvd3"};
    EXPECT_EQ(Listing(m_dir), expected);
}

TEST_F(DesignFileCommands, AnArchiveOpensThroughAFreeNameThatIsDeletedAfterwards) {
    const std::string design = ReadBytes(platform::ToOsPath(m_file));
    // With d.wvd and d1.wvd both taken, the first free name for the item is d2.wvd.
    WriteBytes(m_dir / "d1.wvd", "other");
    // The first item with the design extension is used and its folder is dropped from the name;
    // the text file before it is skipped and the one after it is not read.
    WriteZip(m_dir / "x.zip", {{"notes.txt", "hello"}, {"folder/d.wvd", design}, {"e.wvd", "never looked at"}});
    const std::set<std::string> before = Listing(m_dir);
    // Backups are switched on so that the unchanged listing further down also proves that opening
    // an archive makes none.
    m_settings.nBackupCopies = 2;
    const CString archive = Path("x.zip");

    CString extracted;
    ASSERT_TRUE(ExtractDesignFromZip(archive, extracted));
    EXPECT_EQ(extracted, Path("d2.wvd"));
    EXPECT_EQ(ReadBytes(platform::ToOsPath(extracted)), design);
    // Removing the file frees the name again, so the open that follows must settle on d2.wvd too.
    ASSERT_TRUE(ForceDeleteFile(extracted));

    ASSERT_TRUE(m_view.OpenDesignFile(archive));
    EXPECT_EQ(Beads(m_view.m_pattern), Beads(m_design));
    // The crash guard names the extracted file, since that is what is being read; the archive's
    // path replaces it afterwards.
    EXPECT_EQ(m_view.markerDuringRead, Path("d2.wvd"));
    // The design carries the archive's path, and so do the recent list and the last design.
    EXPECT_EQ(m_view.m_pattern.m_filePath, archive);
    EXPECT_EQ(m_settings.strLastDesign, archive);
    EXPECT_EQ(m_recent.added, std::vector<CString>{archive});
    // Nothing new beside the archive, and what was there is untouched.
    EXPECT_EQ(Listing(m_dir), before);
    EXPECT_EQ(ReadBytes(m_dir / "d1.wvd"), "other");
    EXPECT_EQ(ReadBytes(platform::ToOsPath(m_file)), design);

    // Save leads to Save As: the archive is not a design file.
    m_view.answers.push_back(Path("saved.wvd"));
    EXPECT_TRUE(m_view.SaveDesign());
    EXPECT_EQ(m_view.asked, std::vector<CString>{"save"});
    EXPECT_EQ(m_view.m_pattern.m_filePath, Path("saved.wvd"));
}

TEST_F(DesignFileCommands, ArchiveItemsAreTakenByTheirBaseNameOnly) {
    const std::string design = ReadBytes(platform::ToOsPath(m_file));
    // The archive sits one folder below the test folder, so an item that climbed out through ".."
    // would land in the test folder and be seen in its listing.
    const fs::path inner = m_dir / "in";
    fs::create_directories(inner);
    struct Case {
        std::vector<ZipItem> items;
        const char* extracted;
    };
    // The cases cover a folder entry that looks like a design, parent and absolute paths,
    // backslashes as separators, a base name of a single dot that becomes "design", and forbidden
    // characters that are replaced one by one: "q:?" turns into "q~!". The extension is matched
    // without regard to case and written in lower case.
    const Case cases[] = {
        {{{"a.wvd/", ""}, {"b.wvd", design}}, "b.wvd"},
        {{{"../x.wvd", design}}, "x.wvd"},
        {{{"/tmp/abs.WVD", design}}, "abs.wvd"},
        {{{"..\\..\\win.wvd", design}}, "win.wvd"},
        {{{"a/..wvd", design}}, "design.wvd"},
        {{{"q:?.wvd", design}}, "q~!.wvd"},
        {{{"\xD0\xA0\xD0\xBE\xD0\xB7\xD0\xB0.wvd", design, true}}, "\xD0\xA0\xD0\xBE\xD0\xB7\xD0\xB0.wvd"},
    };
    for (const Case& c : cases) {
        WriteZip(inner / "a.zip", c.items);
        CString extracted;
        ASSERT_TRUE(ExtractDesignFromZip(platform::FromOsPath((inner / "a.zip").string()), extracted)) << c.extracted;
        EXPECT_EQ(platform::ToOsPath(extracted), (inner / c.extracted).string());
        EXPECT_EQ(ReadBytes(platform::ToOsPath(extracted)), design);
        fs::remove(platform::ToOsPath(extracted));
        EXPECT_EQ(Listing(inner), std::set<std::string>{"a.zip"});
        EXPECT_EQ(Listing(m_dir), (std::set<std::string>{"d.wvd", "in"}));
    }
    // Another program may own a file of this name, so its mere existence is no failure; it has to
    // hold this design's bytes.
    EXPECT_FALSE(fs::exists("/tmp/abs.WVD") && ReadBytes("/tmp/abs.WVD") == design);
}

TEST_F(DesignFileCommands, OversizedOrLyingItemsAndArchivesWithoutDesignAreRefused) {
    const std::string design = ReadBytes(platform::ToOsPath(m_file));
    const fs::path zip = m_dir / "z.zip";
    CString extracted;
    // No design item, or not an archive at all.
    WriteZip(zip, {{"a.txt", "x"}});
    EXPECT_FALSE(ExtractDesignFromZip(platform::FromOsPath(zip.string()), extracted));
    // The file is a valid design but no archive, and this function refuses it all the same.
    EXPECT_FALSE(ExtractDesignFromZip(m_file, extracted));
    // Declared above the limit.
    WriteZip(zip, {{"big.wvd", design}});
    // 0x50000000 is 1342177280 bytes. The real data is small, so the refusal rests on the declared
    // size alone.
    SetDeclaredSizes(zip, 0x50000000u);
    EXPECT_FALSE(ExtractDesignFromZip(platform::FromOsPath(zip.string()), extracted));
    // Inflating past the declared size.
    WriteZip(zip, {{"big.wvd", design}});
    // One byte less than the truth is enough: the data inflates past its declaration and the
    // extraction fails.
    SetDeclaredSizes(zip, static_cast<uint32_t>(design.size() - 1));
    EXPECT_FALSE(ExtractDesignFromZip(platform::FromOsPath(zip.string()), extracted));
    // The failure came while data was being unpacked, so the listing also shows that no partly
    // written file remains.
    EXPECT_EQ(Listing(m_dir), (std::set<std::string>{"d.wvd", "z.zip"}));

    // The archive itself is then read as a design file and fails.
    EXPECT_FALSE(m_view.OpenDesignFile(platform::FromOsPath(zip.string())));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    // rfind with position 0 tests whether the text starts with the load error; the rest of the
    // message is left open.
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(kLoadError, 0), 0u);
}

TEST_F(DesignFileCommands, AllExtractionNamesTakenFailsAndOverwritesNothing) {
    const fs::path dir = m_dir / "full";
    fs::create_directories(dir);
    // Takes each candidate name, from the plain d.wvd for 0 to d999.wvd, which leaves the
    // extraction nothing to choose.
    for (int i = 0; i < 1000; ++i)
        WriteBytes(dir / ("d" + (i == 0 ? std::string() : std::to_string(i)) + ".wvd"), "keep");
    WriteZip(dir / "x.zip", {{"d.wvd", ReadBytes(platform::ToOsPath(m_file))}});
    CString extracted;
    EXPECT_FALSE(ExtractDesignFromZip(platform::FromOsPath((dir / "x.zip").string()), extracted));
    // 1000 taken names and the archive itself.
    EXPECT_EQ(Listing(dir).size(), 1001u);
    for (const char* name : {"d.wvd", "d1.wvd", "d500.wvd", "d999.wvd"})
        EXPECT_EQ(ReadBytes(dir / name), "keep") << name;
    EXPECT_EQ(MakeFreeExtractName("/f", "d", 0), "/f/d.wvd");
    // The folder may come with or without its closing slash; the result has a single one either
    // way.
    EXPECT_EQ(MakeFreeExtractName("/f/", "d", 999), "/f/d999.wvd");
}

TEST_F(DesignFileCommands, SaveWritesTheOpenedFileAndSaveAsAsksForAPath) {
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    // Opening has already made an entry, which would hide whether the save adds its own.
    m_recent.added.clear();
    m_recent.texts.clear();
    m_view.m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 5;
    m_view.m_pattern.SetModified(true);
    m_view.m_designTitle = "Tulip";
    ASSERT_TRUE(m_view.SaveDesign());
    EXPECT_TRUE(m_view.asked.empty());
    EXPECT_FALSE(m_view.m_pattern.IsModified());
    // Saving takes the path out of the recent list as well as adding it, so the file does not stay
    // listed with its old picture and text.
    EXPECT_EQ(m_recent.removed.back(), m_file);
    EXPECT_EQ(m_recent.added, std::vector<CString>{m_file});
    EXPECT_EQ(m_recent.texts, std::vector<CString>{"Tulip"});
    EXPECT_EQ(m_settings.strLastDesign, m_file);
    CPattern read;
    CDesignLoadResult result;
    // The design is read back from the disk with the file function and not through the view, so
    // the check cannot be satisfied by what the view still has in memory.
    ASSERT_TRUE(LoadDesignFromFile(m_file, read, CSymbolSet(), result));
    EXPECT_EQ(std::get<2>(Beads(read)[0]), 5);

    // Save As: a cancelled choice saves nothing and answers false; another extension becomes ".wvd".
    EXPECT_FALSE(m_view.SaveDesignAs());
    m_view.answers.push_back(Path("copy.txt"));
    ASSERT_TRUE(m_view.SaveDesignAs());
    EXPECT_EQ(m_view.m_pattern.m_filePath, Path("copy.wvd"));
    EXPECT_TRUE(fs::exists(m_dir / "copy.wvd"));
    EXPECT_FALSE(fs::exists(m_dir / "copy.txt"));
    EXPECT_EQ(m_recent.texts.back(), "copy") << "the design goes by its new file";
}

TEST_F(DesignFileCommands, ANewDesignRunsSaveAsEvenWhenTheDefaultFileExists) {
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    // The flag outweighs the path: the design still carries the name of an existing file, yet the
    // save asks for a new one. As the dialog is cancelled, the answer is false.
    m_view.m_bNewDesign = true;
    EXPECT_FALSE(m_view.SaveDesign());
    EXPECT_EQ(m_view.asked, std::vector<CString>{"save"});
    // Without any path the default name is not saved over either.
    m_view.m_bNewDesign = false;
    m_view.m_pattern.ClearFilePath();
    EXPECT_FALSE(m_view.SaveDesign());
    EXPECT_EQ(m_view.asked.size(), 2u);
}

TEST_F(DesignFileCommands, AFailedSaveKeepsTheOldFileTheDesignModifiedAndSaysWhy) {
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    const std::string before = ReadBytes(platform::ToOsPath(m_file));
    m_view.m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 4;
    m_view.m_pattern.SetModified(true);
    m_recent.added.clear();
    // The design's folder, where the save writes first, closed to new files; then a disk with room for the
    // file's head only.
    const std::function<std::shared_ptr<void>()> failures[] = {
        [this] {
            auto folder = std::make_shared<platform::testing::ScopedReadOnlyFolder>(m_dir.string());
            // Confirms that the folder really refuses writing; without that the save could succeed
            // and the case would prove nothing.
            EXPECT_TRUE(folder->Holds());
            return folder;
        },
        [] { return std::make_shared<platform::testing::ScopedFileSizeLimit>(100); },
    };
    for (const auto& failure : failures) {
        {
            // The inner block ends the condition before the checks run, so they read the folder
            // under normal rights and the next failure starts from a clean state.
            const std::shared_ptr<void> condition = failure();
            EXPECT_FALSE(m_view.SaveDesign());
        }
        EXPECT_EQ(ReadBytes(platform::ToOsPath(m_file)), before);
        // The design must stay modified, or the user could close it without being warned, and the
        // second round would have no change left to save.
        EXPECT_TRUE(m_view.m_pattern.IsModified());
        EXPECT_EQ(m_view.m_pattern.m_filePath, m_file);
    }
    // Each message names its cause, in the user's words.
    EXPECT_EQ(Texts(), (std::vector<CString>{kSaveError + platform::Utf8ToCp1251("\nНет прав доступа к файлу или папке"),
                                             kSaveError + platform::Utf8ToCp1251("\nФайл слишком велик")}));
    EXPECT_TRUE(m_recent.added.empty());
    // Neither failure may leave the temporary or half-written file of its attempt beside the
    // design.
    EXPECT_EQ(Listing(m_dir), std::set<std::string>{"d.wvd"});
}

TEST_F(DesignFileCommands, ARepairedDesignStaysModifiedAndIsNotSavedBehindTheUsersBack) {
    CPattern outside = m_design;
    // Two beads are moved outside the canvas before writing, so the file itself carries the defect
    // and passes its checksum.
    outside.GetPart(0).m_beads[0].m_x = 1.2;
    outside.GetPart(0).m_beads[1].m_x = 1.5;
    WriteDesign(m_file, outside);
    const std::string before = ReadBytes(platform::ToOsPath(m_file));
    ASSERT_TRUE(m_view.OpenDesignFile(m_file));
    EXPECT_TRUE(m_view.m_pattern.IsModified());
    EXPECT_EQ(m_view.m_pattern.GetPart(0).m_beads.size(), m_design.GetPart(0).m_beads.size() - 2);
    EXPECT_EQ(Texts(), std::vector<CString>{platform::Utf8ToCp1251("Удалено 2 бусин за пределами канвы")});
    // The repair exists in memory only: the modified flag tells the user about it, and the file
    // keeps its old bytes until they save.
    EXPECT_EQ(ReadBytes(platform::ToOsPath(m_file)), before);
}

TEST_F(DesignFileCommands, SiblingDesignsAreImportedByTheirExtension) {
    struct Case {
        int sibling;
        const char* name;
        int kind;
    };
    for (const Case& c : {Case{0, "s.sw", 101}, Case{1, "s.dl", 0}, Case{2, "s.pw", 999}}) {
        // Each copy has the same bytes, so the kind expected below cannot come from the file's
        // content.
        fs::copy_file(platform::ToOsPath(m_file), m_dir / c.name);
        m_view.answers.push_back(Path(c.name));
        ASSERT_TRUE(m_view.ImportSiblingDesign(c.sibling)) << c.name;
        EXPECT_EQ(m_view.asked.back(), "sibling " + std::to_string(c.sibling));
        EXPECT_EQ(m_view.m_pattern.m_kind, c.kind) << c.name;
        EXPECT_EQ(Beads(m_view.m_pattern), Beads(m_design));
    }
    // The three queued answers are used up, so this import is cancelled and answers false.
    EXPECT_FALSE(m_view.ImportSiblingDesign(1));
}

TEST_F(DesignFileCommands, AnOldDesignsPictureFileIsHandedToTheFrameToDelete) {
    using namespace design_file_test;
    const char* previous = getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned;
    // afterwards the pointer serves only to tell an unset variable from an empty one.
    const std::string kept = previous != nullptr ? previous : "";
    // Moves the user's data folder into the test folder, so whatever the open command stores there
    // disappears with the tear-down.
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    CImage picture(5, 4, nullptr, RGB(10, 20, 30));
    ASSERT_TRUE(picture.SaveAs(Path("p.bmp")));
    RecordFormFile file;
    file.form.beads = {Bead(0.25, 0.25, 0), Bead(0.75, 0.25, 1), Bead(0.25, 0.75, 2)};
    for (CBeadCell& bead : file.form.beads)
        bead.m_alternation = 0;
    file.form.settingsVersion = 3;
    file.form.withoutOriginal = 0;
    CColorSet palette = Palette(4);
    palette.m_sources.clear();
    ASSERT_TRUE(palette.WriteBinaryFile(file.paletteFile));
    file.userData.m_int7 = 4;
    // A Windows path on purpose: of it only the file name survives, and the folder is ignored.
    file.picturePath = "C:\\pictures\\flower.bmp";
    const std::string bytes = ReadBytes(platform::ToOsPath(Path("p.bmp")));
    file.picture.assign(bytes.begin(), bytes.end());
    const std::vector<BYTE> design = file.Bytes(3);
    WriteBytes(m_dir / "old.wvd", std::string(design.begin(), design.end()));

    EXPECT_TRUE(m_view.OpenDesignFile(Path("old.wvd")));
    ASSERT_EQ(m_recent.temporary.size(), 1u);
    EXPECT_EQ(platform::GetFileName(m_recent.temporary[0]), "flower.bmp");
    // The view registers the picture file but does not delete it, so it must still be there after
    // the design has opened.
    EXPECT_TRUE(fs::exists(platform::ToOsPath(m_recent.temporary[0])));
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(DesignFileCommands, TheOpenDialogStartsInSamplesOnlyWhenTheFolderHoldsNoDesign) {
    const fs::path top = m_dir / "top";
    fs::create_directories(top / "Samples");
    // A folder with a design's extension must not count as a design file.
    fs::create_directories(top / "x.wvd");
    const CString folder = platform::FromOsPath(top.string());
    EXPECT_FALSE(FolderHasDesignFiles(folder));
    // Samples exists but is empty as well, so there is no reason to move there and the folder
    // itself is the answer.
    EXPECT_EQ(FindDesignStartFolder(folder), folder);
    WriteBytes(top / "Samples" / "a.pw", "x");
    EXPECT_EQ(FindDesignStartFolder(folder), folder + "/Samples");
    // One design in the folder itself outweighs the samples, and its upper-case extension counts.
    WriteBytes(top / "b.WVD", "x");
    EXPECT_TRUE(FolderHasDesignFiles(folder + "/"));
    EXPECT_EQ(FindDesignStartFolder(folder), folder);

    // An empty user Design folder falls back on the samples installed beside the program.
    const char* previous = getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    CString userDesign;
    ASSERT_TRUE(platform::GetUserFolder(platform::kDesignFolder, userDesign));
    const fs::path installed = fs::path(platform::ToOsPath(platform::GetProgramFolder())) / "Design" / "Samples";
    // Both states are noted before the folders are created, because this part writes beside the
    // real program and must afterwards remove only what it added.
    const bool designExisted = fs::exists(installed.parent_path());
    const bool samplesExisted = fs::exists(installed);
    fs::create_directories(installed);
    WriteBytes(installed / "stitchora-test-sample.wvd", "x");
    EXPECT_EQ(platform::ToOsPath(FindDesignStartFolder(userDesign)), installed.string());
    // A folder that holds a design of its own is returned as it is, even when it is a samples
    // folder.
    EXPECT_EQ(FindDesignStartFolder(folder + "/Samples"), folder + "/Samples");
    fs::remove(installed / "stitchora-test-sample.wvd");
    // If the Design folder is new, it goes as a whole; if only Samples is new, just that goes; if
    // both were there, the sample file was the only addition.
    if (!designExisted)
        fs::remove_all(installed.parent_path());
    else if (!samplesExisted)
        fs::remove_all(installed);
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
