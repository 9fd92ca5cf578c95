#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/Link.h"
#include "platform/Resources.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/testing/DialogScript.h"
#include "setup/tests/SetupFixture.h"
#include "setup/ui/SetupWizard.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <wx/checkbox.h>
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
using platform::IModalWindow;
using platform::uitest::CDialogScript;

class SetupWindow : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        m_hooks.Add(platform::InstallResourceLibrary(
            platform::CResourceLibrary::FromLinked(&StitchoraResources_SetupTextResources, "Stitchora_Setup")));
    }
    static CPropertySheet* SheetOf(IModalWindow& window) { return dynamic_cast<CPropertySheet*>(&window); }
};

void ClickLabel(wxWindow* label) {
    ASSERT_NE(label, nullptr);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(label);
    label->ProcessWindowEvent(up);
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

// A pixel of the waves behind the pages: their colours run from RGB(167, 165, 176) to about RGB(199, 185, 186).
bool WaveColoured(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r < 166 || r > 200)
        return false;
    const double t = (r - 167) / 32.0;
    return std::abs(g - (165 + 20 * t)) <= 3 && std::abs(b - (176 + 10 * t)) <= 3;
}

// The wave pixels seen on the screen inside the page's texts: labels, boxes and group captions.
int WavesThroughTexts(wxWindow* parent) {
    int waves = 0;
    for (wxWindow* child : parent->GetChildren()) {
        waves += WavesThroughTexts(child);
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr;
        wxRect room = child->GetScreenRect();
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
            // Its caption only, where GTK put it in the frame.
            GtkWidget* caption = gtk_frame_get_label_widget(GTK_FRAME(box->GetHandle()));
            if (caption == nullptr || gtk_widget_get_window(caption) == nullptr)
                continue;
            GtkAllocation at{};
            gtk_widget_get_allocation(caption, &at);
            int x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(caption), &x, &y);
            room = wxRect(x + at.x, y + at.y, at.width, at.height);
        } else if (!text || !child->IsShownOnScreen())
            continue;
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
            welcome = WavesThroughTexts(page);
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
            folder = WavesThroughTexts(SheetOf(w)->GetActivePage()->GetHostWindow());
        })
        .Press(IDCANCEL);
    script.Answers({IDYES});
    RunSetupWizard();
    EXPECT_GT(background, 100) << "the welcome page shows its waves";
    EXPECT_EQ(welcome, 0) << "the welcome page's texts";
    EXPECT_EQ(folder, 0) << "the folder page's texts and group captions";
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
        script.When(kSetupSheetId)
            .Press(ID_WIZNEXT)
            .Tick(1001)
            .Press(ID_WIZNEXT)
            .Type(1006, Path("inst"))
            .Press(ID_WIZNEXT)
            .Press(ID_WIZNEXT)
            .Then([](IModalWindow&) { wxYield(); });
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
    bool finishWaited = false;
    script.When(kSetupSheetId)
        .Press(ID_WIZNEXT)
        .Tick(1001)
        .Press(ID_WIZNEXT)
        .Type(1006, Path("disk/inst"))
        .Press(ID_WIZNEXT)
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow& w) {
            finishWaited = !SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled();
            for (int i = 0; i < 20 && !SheetOf(w)->GetDlgItem(ID_WIZFINISH)->IsEnabled(); ++i)
                wxYield();
            CPropertyPage* finish = SheetOf(w)->GetActivePage();
            pageText = finish->GetDlgItemText(1027);
            EXPECT_FALSE(finish->GetDlgItem(1021)->IsEnabled());
            EXPECT_FALSE(finish->GetDlgItem(1017)->IsEnabled());
        })
        .Press(ID_WIZFINISH);
    script.Answers({IDYES});
    EXPECT_EQ(RunSetupWizard(), static_cast<int>(ID_WIZFINISH));
    umount(Os("disk").c_str());

    EXPECT_TRUE(finishWaited);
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
