#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "platform/Link.h"
#include "platform/Resources.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/testing/ChooserSpy.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/setup/Stitchora_Setup.h"
#include "setup/tests/SetupFixture.h"
#include "setup/ui/SetupWizard.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>


extern "C" const platform::ResourceDirectory* StitchoraResources_SetupTextResources();

namespace {

namespace fs = std::filesystem;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;

class SetupWindow : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        m_hooks.Add(platform::InstallResourceLibrary(
            platform::CResourceLibrary::FromLinked(&StitchoraResources_SetupTextResources, "Stitchora_Setup")));
    }
    static CPropertySheet* SheetOf(IModalWindow& window) { return dynamic_cast<CPropertySheet*>(window.GetModalWindow()); }
};

// A click on the label with the pointer.
void ClickLabel(wxWindow* label) {
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(platform::uitest::HasXInput());
    platform::uitest::XClickAt(platform::uitest::ScreenPoint(label));
}

// Every text of the page is as tall as its lines need and lies inside the page.
void ExpectWholeTexts(CPropertyPage* page, std::initializer_list<UINT> ids) {
    ASSERT_NE(page, nullptr);
    const wxSize client = page->GetHostWindow()->GetClientSize();
    for (UINT id : ids) {
        wxWindow* label = page->GetDlgItem(id);
        ASSERT_NE(label, nullptr) << id;
        const wxRect rect = label->GetRect();
        EXPECT_GE(rect.height, label->GetBestSize().y) << "text " << id << " cut at its foot";
        EXPECT_LE(rect.GetBottom(), client.y) << "text " << id << " below the page";
        EXPECT_LE(rect.GetRight(), client.x) << "text " << id << " beside the page";
    }
}

TEST_F(SetupWindow, InstallsThroughThePages) {
    CDialogScript script;
    CString title;
    const platform::testing::RecordingOpener opener(Os("bin"));
    script.When(kSetupSheetId)
        .Then([](IModalWindow& w) {
            EXPECT_FALSE(SheetOf(w)->GetDlgItem(ID_WIZBACK)->IsShown());
            wxYield();
            CPropertyPage* welcome = SheetOf(w)->GetActivePage();
            ExpectWholeTexts(welcome, {1018, 1020, 1023, 1025, 1031, 1033});
            ClickLabel(welcome->GetDlgItem(1031));
        })
        .Press(ID_WIZNEXT)
        .Then([](IModalWindow& w) {
            EXPECT_TRUE(SheetOf(w)->GetDlgItem(ID_WIZBACK)->IsShown());
            EXPECT_FALSE(SheetOf(w)->GetDlgItem(ID_WIZNEXT)->IsEnabled());
        })
        .Tick(1001)
        .Then([](IModalWindow& w) { EXPECT_TRUE(SheetOf(w)->GetDlgItem(ID_WIZNEXT)->IsEnabled()); })
        .Press(ID_WIZNEXT)
        .Type(1006, Path("new place"))
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&title](IModalWindow& w) {
            wxYield();
            title = SheetOf(w)->GetWindowText();
            CPropertyPage* finish = SheetOf(w)->GetActivePage();
            ExpectWholeTexts(finish, {1027, 1028, 1011, 1015});
            ClickLabel(finish->GetDlgItem(1011));
        })
        .Tick(1017, BST_UNCHECKED)
        .Press(ID_WIZFINISH);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH)) << Texts();

    EXPECT_EQ(platform::Cp1251ToUtf8(title), "'Бисероплетение с Kelvra 3.34' - установка завершена");
    // Both pages' web links went to the browser.
    EXPECT_EQ(opener.Opened(), std::string(ProductWebAddress) + "\n" + std::string(ProductWebAddress) + "\n");
    struct stat st {};
    ASSERT_EQ(stat(Os("new place/Stitchora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    CString value;
    EXPECT_TRUE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(value));
    EXPECT_EQ(value, Path("new place"));
    EXPECT_TRUE(
        fs::exists(Os("home/.local/share/applications/Бисероплетение с Kelvra/1 Бисероплетение с Kelvra.desktop")));
    EXPECT_TRUE(fs::exists(Os("home/Desktop/Бисероплетение с Kelvra.desktop")));
    EXPECT_TRUE(fs::exists(Os("home/.local/share/applications/stitchora.desktop")));
    ASSERT_FALSE(script.Recorder().Boxes().empty());
    EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes().back().text), "Установка программы успешно завершена");
}

// An install into a folder that holds a palette and a design changed since they were installed names them, and
// only them, in a question after the folder's; Yes replaces them, No keeps them as the user left them.
TEST_F(SetupWindow, AReinstallAsksAboutTheChangedFilesByName) {
    const std::string changed[] = {"Palettes/Bead/Delica.bpl", "Design/Samples/Снежинки.wvd"};
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        fs::remove_all(Os("inst"));
        fs::create_directories(Os("inst/Palettes/Bead"));
        fs::create_directories(Os("inst/Design/Samples"));
        for (const std::string& file : changed)
            WriteFile(Os("inst/" + file), "the user's " + file);
        WriteFile(Os("inst/Palettes/Bead/Miyuki Delica 11.bpl"), "file 410"); // as installed
        CDialogScript script;
        script.When(kSetupSheetId)
            .Press(ID_WIZNEXT)
            .Tick(1001)
            .Press(ID_WIZNEXT)
            .Type(1006, Path("inst"))
            .Press(ID_WIZNEXT)
            .Press(ID_WIZNEXT)
            .Then([](IModalWindow& w) {
                platform::uitest::PumpUntil([&] { return SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled(); });
            })
            .Tick(1017, BST_UNCHECKED)
            .Press(ID_WIZFINISH);
        script.Answers({IDYES, answer});
        EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH)) << Texts();
        const auto& boxes = script.Recorder().Boxes();
        ASSERT_GE(boxes.size(), 2u);
        const std::string question = platform::Cp1251ToUtf8(boxes[1].text);
        EXPECT_EQ(question,
                  "Эти файлы программы изменены после ее установки:\nPalettes/Bead/Delica.bpl\n"
                  "Design/Samples/Снежинки.wvd\n\nЗаменить их файлами программы установки?\n"
                  "Нет - они останутся как есть.");
        EXPECT_EQ(ReadFile(Os("inst/Palettes/Bead/Delica.bpl")),
                  answer == IDYES ? "file 409" : "the user's Palettes/Bead/Delica.bpl");
        EXPECT_EQ(ReadFile(Os("inst/Design/Samples/Снежинки.wvd")),
                  answer == IDYES ? "file 1001" : "the user's Design/Samples/Снежинки.wvd");
        EXPECT_EQ(ReadFile(Os("inst/Palettes/Bead/Miyuki Delica 11.bpl")), "file 410");
        EXPECT_EQ(ReadFile(Os("inst/Design/Samples/Жучок.wvd")), "file 1009");
    }
}

// A pixel of the waves behind the pages: their colours run from RGB(167, 165, 176) to about RGB(199, 185, 186).
bool WaveColoured(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r < 166 || r > 200)
        return false;
    const double t = (r - 167) / 32.0;
    return std::abs(g - (165 + 20 * t)) <= 3 && std::abs(b - (176 + 10 * t)) <= 3;
}

// The wave pixels seen on the screen inside the page's texts and group boxes (caption, frame and inside).
int WavesThroughTexts(wxWindow* parent) {
    int waves = 0;
    for (wxWindow* child : parent->GetChildren()) {
        waves += WavesThroughTexts(child);
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr ||
                          dynamic_cast<wxRadioButton*>(child) != nullptr || dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!text || !child->IsShownOnScreen())
            continue;
        // Where the page laid the control out, on the screen (GTK's own frame of a group box may lie elsewhere).
        const wxRect room(child->GetParent()->ClientToScreen(child->GetPosition()), child->GetSize());
        const wxRect part = room.Intersect(child->GetParent()->GetScreenRect());
        if (part.IsEmpty())
            continue;
        std::vector<COLORREF> pixels;
        if (!platform::GrabScreenRect(CRect(part.x, part.y, part.GetRight() + 1, part.GetBottom() + 1), pixels))
            return -1;
        waves += static_cast<int>(std::count_if(pixels.begin(), pixels.end(), WaveColoured));
    }
    return waves;
}

// The waves are painted behind the pages' texts, never through their letters.
TEST_F(SetupWindow, TheWavesStayBehindThePagesTexts) {
    CDialogScript script;
    int welcome = -1, folder = -1, background = 0;
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
            wxYield();
    };
    script.When(kSetupSheetId)
        .Then([&](IModalWindow& w) {
            settle();
            wxWindow* page = SheetOf(w)->GetActivePage()->GetHostWindow();
            // The page paints again once its controls have their places.
            platform::uitest::PumpUntil([&] { return (welcome = WavesThroughTexts(page)) == 0; });
            // The waves are there, beside the texts.
            std::vector<COLORREF> pixels;
            const wxRect all = page->GetScreenRect();
            if (platform::GrabScreenRect(CRect(all.x, all.y, all.GetRight() + 1, all.GetBottom() + 1), pixels))
                background = static_cast<int>(std::count_if(pixels.begin(), pixels.end(), WaveColoured));
        })
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            settle();
            wxWindow* page = SheetOf(w)->GetActivePage()->GetHostWindow();
            platform::uitest::PumpUntil([&] { return (folder = WavesThroughTexts(page)) == 0; });
        })
        .Press(IDCANCEL);
    script.Answers({IDYES});
    RunSetupWizard();
    EXPECT_GT(background, 100) << "the welcome page shows its waves";
    EXPECT_EQ(welcome, 0) << "the welcome page's texts";
    EXPECT_EQ(folder, 0) << "the folder page's texts and group boxes";
}

// The pixels of a check box's or radio button's mark: the middle of the indicator at its left end, inside the
// indicator's frame, where the tick or the dot is drawn.
std::vector<COLORREF> MarkPixels(wxWindow* choice) {
    std::vector<COLORREF> pixels;
    const wxRect r = choice->GetScreenRect();
    const CPoint centre(r.x + std::min(r.height, 24) / 2, r.y + r.height / 2);
    platform::GrabScreenRect(CRect(centre.x - 3, centre.y - 3, centre.x + 3, centre.y + 3), pixels);
    return pixels;
}

size_t Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    size_t count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

// A person sees which choice is set: a set radio button or check box looks different from a cleared one beside it
// (neither under the pointer nor focused), and a click on a ticked box clears it, so what was unticked is not done.
TEST_F(SetupWindow, ChoicesShowTheirMarksAndAClickOnOneTogglesIt) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest on this display";
    CDialogScript script;
    size_t radioDifference = 0, boxDifference = 0;
    bool accepted = false, cleared = false;
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
            wxYield();
    };
    const auto clickMark = [](wxWindow* choice) {
        const wxRect r = choice->GetScreenRect();
        platform::uitest::XClickAt(CPoint(r.x + std::min(r.height, 24) / 2, r.y + r.height / 2));
    };
    // The pointer and the focus away from the choices, so only their marks tell them apart.
    const auto lookAway = [&settle](CPropertySheet* sheet) {
        const wxRect r = sheet->GetScreenRect();
        platform::uitest::XMoveTo(CPoint(r.x + 4, r.GetBottom() - 4));
        if (wxWindow* cancel = sheet->GetDlgItem(IDCANCEL))
            cancel->SetFocus();
        settle();
    };
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            settle();
            CPropertyPage* page = SheetOf(w)->GetActivePage();
            auto* accept = dynamic_cast<wxRadioButton*>(page->GetDlgItem(1001));
            ASSERT_NE(accept, nullptr);
            clickMark(accept);
            accepted = platform::uitest::PumpUntil([accept] { return accept->GetValue(); });
            lookAway(SheetOf(w));
            platform::uitest::PumpUntil([&] {
                return (radioDifference = Differing(MarkPixels(accept), MarkPixels(page->GetDlgItem(1002)))) > 0;
            });
        })
        .Press(ID_WIZNEXT)
        .Type(1006, Path("marks"))
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            for (int i = 0; i < 200 && !SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled(); ++i)
                wxYield();
            settle();
            CPropertyPage* page = SheetOf(w)->GetActivePage();
            auto* desktop = dynamic_cast<wxCheckBox*>(page->GetDlgItem(1019));
            ASSERT_NE(desktop, nullptr);
            clickMark(desktop);
            cleared = platform::uitest::PumpUntil([desktop] { return !desktop->GetValue(); });
            lookAway(SheetOf(w));
            // The start box below is still ticked.
            platform::uitest::PumpUntil([&] {
                return (boxDifference = Differing(MarkPixels(desktop), MarkPixels(page->GetDlgItem(1017)))) > 0;
            });
        })
        .Tick(1017, BST_UNCHECKED)
        .Press(ID_WIZFINISH);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH)) << Texts();
    EXPECT_TRUE(accepted);
    EXPECT_GT(radioDifference, 0u) << "the chosen accept button looks as the other one does";
    EXPECT_TRUE(cleared);
    EXPECT_GT(boxDifference, 0u) << "the cleared desktop box looks as the ticked start box does";
    EXPECT_FALSE(fs::exists(Os("home/Desktop/Бисероплетение с Kelvra.desktop")));
}

// The group list names its column even while no group is there to list, so the person sees a list.
TEST_F(SetupWindow, TheGroupListShowsItsHeadingWhenEmpty) {
    CDialogScript script;
    int dark = -1;
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("group"))
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            for (int i = 0; i < 20; ++i)
                wxYield();
            wxWindow* list = SheetOf(w)->GetActivePage()->GetDlgItem(1010);
            ASSERT_NE(list, nullptr);
            std::vector<COLORREF> pixels;
            const wxRect r = list->GetScreenRect();
            // The top rows of the list, where its heading stands.
            ASSERT_TRUE(platform::GrabScreenRect(CRect(r.x, r.y, r.GetRight() + 1, r.y + 30), pixels));
            dark = static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) {
                return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
            }));
        })
        .Press(IDCANCEL);
    script.Answers({IDYES});
    RunSetupWizard();
    EXPECT_GT(dark, 20) << "the heading's letters";
}

TEST_F(SetupWindow, ARunningDesignProgramRefusedOnTheLastPageEndsIt) {
    fs::create_directories(Os("runtime"));
    fs::permissions(Os("runtime"), fs::perms::owner_all);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    setenv("XDG_RUNTIME_DIR", Os("runtime").c_str(), 1);
    {
        platform::Link::Endpoint design;
        ASSERT_TRUE(design.Open(StitchoraWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
        CDialogScript script;
        // The last Next ends the wizard once the refusal is answered.
        script.When(kSetupSheetId)
            .Press(ID_WIZNEXT)
            .Tick(1001)
            .Press(ID_WIZNEXT)
            .Type(1006, Path("inst"))
            .Press(ID_WIZNEXT)
            .Press(ID_WIZNEXT);
        script.Answers({IDYES, IDNO});
        EXPECT_EQ(RunSetupWizard(), IDCANCEL);
        EXPECT_FALSE(fs::exists(Os("inst/Stitchora")));
        EXPECT_FALSE(fs::exists(Os("home/.local/share/applications")));
    }
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// Whether Finish was disabled each time a box showed once the sheet was known; the boxes go on to the recorder.
class CFinishWatch : public platform::IMessageBoxHandler {
public:
    explicit CFinishWatch(platform::IMessageBoxHandler& recorder)
        : m_recorder(recorder), m_installed(platform::InstallMessageBoxHandler(this)) {}
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override {
        if (sheet != nullptr) {
            seen = true;
            waited = waited && !sheet->GetDlgItem(ID_WIZFINISH)->IsEnabled();
        }
        return m_recorder.Show(owner, text, caption, flags);
    }
    void Beep(UINT type) override { m_recorder.Beep(type); }

    CPropertySheet* sheet = nullptr;
    bool seen = false;
    bool waited = true;

private:
    platform::IMessageBoxHandler& m_recorder;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_installed;
};

TEST_F(SetupWindow, AnInstallThatFillsTheDiskLeavesNothingBehindAndSaysWhy) {
    // A disk of 512 KB of its own, seen by this test process only.
    fs::create_directories(Os("disk"));
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", Os("disk").c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no private mount of a small disk here";
    // A bell template near the table's end is too large: most files are written before the disk is full.
    m_payload.Put(1100, std::string(1 << 20, 'b'));
    CDialogScript script;
    CString pageText;
    // Finish as the install's boxes find it: it waits until the install has ended.
    CFinishWatch finishWatch(script.Recorder());
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("disk/inst"))
        .Then([&](IModalWindow& w) { finishWatch.sheet = SheetOf(w); })
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            platform::uitest::PumpUntil([&] { return SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled(); });
            CPropertyPage* finish = SheetOf(w)->GetActivePage();
            pageText = finish->GetDlgItemText(1027);
            EXPECT_FALSE(finish->GetDlgItem(1021)->IsEnabled());
            EXPECT_FALSE(finish->GetDlgItem(1017)->IsEnabled());
        })
        .Press(ID_WIZFINISH);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH));
    umount(Os("disk").c_str());

    EXPECT_TRUE(finishWatch.seen);
    EXPECT_TRUE(finishWatch.waited);
    EXPECT_EQ(platform::Cp1251ToUtf8(pageText).rfind("Установка программы не выполнена", 0), 0u);
    std::vector<std::string> texts;
    for (const auto& box : script.Recorder().Boxes())
        texts.push_back(platform::Cp1251ToUtf8(box.text));
    ASSERT_GE(texts.size(), 2u);
    // The step's text with the system's reason, then the failure; never a word of success.
    EXPECT_NE(texts[texts.size() - 2].find("Системный код ошибки 28"), std::string::npos) << texts[texts.size() - 2];
    EXPECT_EQ(texts.back(), "Ошибка установки программы");
    for (const auto& text : texts)
        EXPECT_EQ(text.find("успешно"), std::string::npos) << text;
    // Nothing stays: no files or folders, no group, no file types, no values.
    EXPECT_FALSE(fs::exists(Os("disk/inst")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/stitchora.desktop")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/tintarium.desktop")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/Бисероплетение с Kelvra")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/mime/packages/stitchora.xml")));
    EXPECT_EQ(ReadFile(Os("home/.config/mimeapps.list")).find("stitchora"), std::string::npos);
    EXPECT_EQ(ReadFile(Os("home/.config/mimeapps.list")).find("tintarium"), std::string::npos);
    CString value;
    EXPECT_FALSE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(value));
    EXPECT_FALSE(CRegistryReadKey(UninstallKeyPath, HKEY_CURRENT_USER).IsOpen());
}

} // namespace

namespace {

// Answers every box as the user would to go on (Yes to a question, else OK) and notes, for each box, what the
// finish page says behind it at that moment (nothing while the page is not in front or its text is hidden).
class CPageBehindBoxes : public platform::IMessageBoxHandler {
public:
    int Show(wxWindow*, const CString& text, const CString&, UINT flags) override {
        std::string behind;
        if (m_sheet != nullptr && *m_sheet != nullptr) {
            CPropertyPage* page = (*m_sheet)->GetActivePage();
            if (page != nullptr && page->GetDlgItem(1027) != nullptr && page->GetDlgItem(1027)->IsShown())
                behind = platform::Cp1251ToUtf8(page->GetDlgItemText(1027));
        }
        seen.emplace_back(platform::Cp1251ToUtf8(text), behind);
        return (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    void Beep(UINT) override {}
    void Watch(CPropertySheet** sheet) { m_sheet = sheet; }
    std::vector<std::pair<std::string, std::string>> seen; // the box's text, the page's text behind it

private:
    CPropertySheet** m_sheet = nullptr;
};

// The names of the keys below a key of the current user.
std::vector<std::string> SubKeys(const CString& path) {
    std::vector<std::string> names;
    platform::SettingsKey key;
    if (key.Open(HKEY_CURRENT_USER, path) != ERROR_SUCCESS)
        return names;
    std::string name;
    for (DWORD i = 0; key.EnumKey(i, name) == ERROR_SUCCESS; ++i)
        names.push_back(name);
    return names;
}

// A set-up cancelled on its folder page, after it proposed a folder, leaves the settings as it found them.
TEST_F(SetupWindow, ACancelledSetupLeavesTheSettingsAsTheyWere) {
    CRegistryWriteKey("Software\\Other maker\\Tool", HKEY_CURRENT_USER).SetBinary("x", "1", 1);
    CDialogScript script;
    script.When(kSetupSheetId).Press(ID_WIZNEXT).Tick(1001).Press(ID_WIZNEXT).Press(IDCANCEL);
    EXPECT_EQ(RunSetupWizard(), IDCANCEL);
    EXPECT_EQ(SubKeys(""), std::vector<std::string>{"Software"});
    EXPECT_EQ(SubKeys("Software"), std::vector<std::string>{"Other maker"});
}

// Behind the message of a failed installation the finish page already says that it failed, in its own words
// from the set-up's string table; never that it succeeded.
TEST_F(SetupWindow, BehindTheFailureMessageTheFinishPageSaysItFailed) {
    WriteFile(Os("inst/icons"), "a file where the installation needs a folder");
    CDialogScript script;
    CPageBehindBoxes boxes;
    const auto installed = platform::InstallMessageBoxHandler(&boxes);
    CPropertySheet* sheet = nullptr;
    boxes.Watch(&sheet);
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("inst"))
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) { sheet = SheetOf(w); })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            platform::uitest::PumpUntil([&] { return SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled(); });
        })
        .Press(ID_WIZFINISH);
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH));

    const std::string failed = platform::Cp1251ToUtf8(LoadResString(IDS_INSTALL_FAILED_PAGE));
    EXPECT_EQ(failed.rfind("Установка программы не выполнена", 0), 0u) << failed;
    bool told = false;
    for (const auto& [text, behind] : boxes.seen) {
        EXPECT_EQ(behind.find("успешно"), std::string::npos) << "behind \"" << text << "\" the page read: " << behind;
        if (text == "Ошибка установки программы") {
            told = true;
            EXPECT_EQ(behind, failed);
        }
    }
    EXPECT_TRUE(told);
}

// On the finish page "Завершить" takes the place of "Обратно" and "Далее". The menu is made by the time the page
// can be used: whom it is for is shown and no longer offered, a click on the other choice changes nothing, and the
// desktop link Finish makes is for the same users as the menu.
TEST_F(SetupWindow, TheFinishPageOffersFinishAloneAndNoMenuChoiceOnceTheMenuIsMade) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest on this display";
    CDialogScript script;
    bool backShown = true, allUsersEnabled = true, allUsersChosen = true, onlyMeShown = false;
    int finishRight = 0, cancelLeft = 0;
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("inst"))
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            CPropertySheet* sheet = SheetOf(w);
            platform::uitest::PumpUntil([&] { return sheet->GetDlgItem(ID_WIZFINISH)->IsEnabled(); });
            backShown = sheet->GetDlgItem(ID_WIZBACK)->IsShown();
            finishRight = sheet->GetDlgItem(ID_WIZFINISH)->GetScreenRect().GetRight();
            cancelLeft = sheet->GetDlgItem(IDCANCEL)->GetScreenRect().GetLeft();
            CPropertyPage* page = sheet->GetActivePage();
            auto* allUsers = dynamic_cast<wxRadioButton*>(page->GetDlgItem(1021));
            ASSERT_NE(allUsers, nullptr);
            allUsersEnabled = allUsers->IsEnabled();
            onlyMeShown = page->GetCheckedRadioButton(1021, 1022) == 1022;
            const wxRect r = allUsers->GetScreenRect();
            platform::uitest::XClickAt(CPoint(r.x + std::min(r.height, 24) / 2, r.y + r.height / 2));
            // A click on the start choice after it: once that one has come, so has the click before it.
            auto* start = dynamic_cast<wxCheckBox*>(page->GetDlgItem(1017));
            ASSERT_NE(start, nullptr);
            const wxRect s = start->GetScreenRect();
            platform::uitest::XClickAt(CPoint(s.x + std::min(s.height, 24) / 2, s.y + s.height / 2));
            EXPECT_TRUE(platform::uitest::PumpUntil([start] { return !start->GetValue(); }, 5000));
            allUsersChosen = allUsers->GetValue();
        })
        .Tick(1017, BST_UNCHECKED)
        .Press(ID_WIZFINISH);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH));
    EXPECT_FALSE(backShown) << "\"Обратно\" stays where \"Завершить\" belongs";
    EXPECT_LT(finishRight, cancelLeft);
    EXPECT_TRUE(onlyMeShown) << "the page does not show whom the menu was made for";
    EXPECT_FALSE(allUsersEnabled) << "the menu's users are offered after the menu was made";
    EXPECT_FALSE(allUsersChosen) << "a click changed whom the made menu is for";
    EXPECT_TRUE(fs::exists(Os("home/.local/share/applications/Бисероплетение с Kelvra/1 Бисероплетение с Kelvra.desktop")));
    EXPECT_TRUE(fs::exists(Os("home/Desktop/Бисероплетение с Kelvra.desktop")));
}

// Next clicked onto the last page: once installed, Enter (which the page names) presses Finish, which holds the
// keyboard focus.
TEST_F(SetupWindow, AfterNextTheFinishPageTakesEnter) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest on this display";
    // A click on Next gives it the keyboard focus, as a made-up event does not.
    CDialogScript script;
    bool finishFocused = false;
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("inst"))
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            wxWindow* finish = SheetOf(w)->GetDlgItem(ID_WIZFINISH);
            platform::uitest::PumpUntil([&] { return finish->IsEnabled(); });
            finishFocused = wxWindow::FindFocus() == finish;
        })
        .Tick(1017, BST_UNCHECKED)
        .Key(WXK_RETURN);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH));
    EXPECT_TRUE(finishFocused) << "Enter would press nothing";
}

// The GTK chooser "Выбрать..." opens, seen from inside: its title, the text beside its folders and the folder it
// shows (null while it shows its recent files instead).
struct ChooserSeen {
    bool shown = false;
    std::string title, text, folder;
};

// "Выбрать..." clicked with the pointer while the proposed folder does not exist yet: the chooser opens on the
// nearest folder that exists and shows the page's text (string 32) beside its folders, under its own title.
TEST_F(SetupWindow, TheFolderChooserOpensOnTheNearestExistingFolderWithItsText) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest on this display";
    platform::uitest::CChoosersLeftOpen realChooser;
    platform::uitest::CDirChooserSpy spy;
    ChooserSeen seen;
    int ticks = 0;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDirDialog* chooser = spy.Chooser();
        if (chooser == nullptr || !chooser->IsShown())
            return;
        GtkFileChooser* gtk = GTK_FILE_CHOOSER(chooser->GetHandle());
        gchar* folder = gtk_file_chooser_get_current_folder(gtk);
        // The chooser fills in its folder a moment after it shows.
        if (folder == nullptr && ++ticks < 40)
            return;
        seen.shown = true;
        seen.title = gtk_window_get_title(GTK_WINDOW(chooser->GetHandle()));
        if (GtkWidget* extra = gtk_file_chooser_get_extra_widget(gtk); extra != nullptr && GTK_IS_LABEL(extra))
            seen.text = gtk_label_get_text(GTK_LABEL(extra));
        seen.folder = folder != nullptr ? folder : "";
        g_free(folder);
        look.Stop();
        chooser->EndModal(wxID_CANCEL);
    });
    CString field;
    CDialogScript script;
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("not yet/made/Бисероплетение с Kelvra"))
        .Then([&](IModalWindow& w) {
            wxWindow* browse = SheetOf(w)->GetActivePage()->GetDlgItem(1007);
            ASSERT_NE(browse, nullptr);
            look.Start(50);
            platform::uitest::XClickAt(platform::uitest::ScreenPoint(browse));
            platform::uitest::PumpUntil([&] { return seen.shown; });
            look.Stop();
        })
        .Read(1006, field)
        .Press(IDCANCEL);
    script.Answers({IDYES});
    RunSetupWizard();
    ASSERT_TRUE(seen.shown) << "no folder chooser opened";
    EXPECT_EQ(seen.title, "Выбор Папки");
    EXPECT_EQ(seen.text, "Программа будет установлена в следующую папку");
    EXPECT_EQ(seen.folder, fs::path(Os("")).lexically_normal().parent_path().string());
    // Cancelled: the typed folder stays.
    EXPECT_EQ(field, Path("not yet/made/Бисероплетение с Kelvra"));
}

} // namespace
