#include "journeys/layout/WalkStates.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/MainFrame.h"
#include "foundation/AppData.h"
#include "output/ui/OpenExportBigBeadImageFileDlg.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/WizardPages.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <fstream>

#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace layoutwalk {

namespace {

namespace fs = std::filesystem;
using journey::CJourneyHome;
using layoutcheck::CLayoutCheck;
using platform::uitest::PostCommand;
using platform::uitest::PumpEvents;

constexpr UINT kSave = ID_FILE_SAVE;
constexpr UINT kProtection = ID_DESIGN_PROTECTION;
constexpr UINT kPictureExport = ID_EXPORT_PICTURE;

// A small picture of a few colours, as one a person keeps among their files.
fs::path WriteSmallPicture(const CJourneyHome& home) {
    constexpr int kWidth = 96, kHeight = 72;
    wxImage picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 255 / (kWidth - 1)),
                           static_cast<unsigned char>(y * 255 / (kHeight - 1)), 120);
    const fs::path file = home.Files() / "Rose.png";
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) << file;
    return file;
}

// Clears the field and types the text into it key by key, as the keyboard inserts it.
void TypeInto(wxTextCtrl* field, const char* text) {
    field->SetFocus();
    field->Clear();
    for (const char* c = text; *c != 0; ++c)
        field->WriteText(wxString(*c));
    PumpEvents();
}

// A design its author protected with an edit password ("Защита...") and saved, opened again: the next command
// that changes it asks for the password.
void WalkProtectedDesign(CLayoutCheck& check, const CJourneyHome& home) {
    const CString file = wiring::WriteDesign(home, wiring::Loom(), "Protected.wvd");
    {
        platform::HookSet hooks = LayoutSystemHooks();
        CMainFrame* frame = StartStitchoraOn(hooks, file);
        ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
        {
            platform::uitest::CDialogScript script;
            script.When(CPatternProtection::IDD).Type(CPatternProtection::IDC_EDIT_PASSWORD, "pen").Press(IDOK);
            PostCommand(frame, kProtection);
            PumpEvents();
            EXPECT_EQ(script.Pending(), 0u) << "the protection window took the password";
            PostCommand(frame, kSave);
            PumpEvents();
        }
        EXPECT_EQ(frame->GetTabView()->m_pattern.m_editPassword, "pen");
        EXPECT_FALSE(frame->GetTabView()->m_pattern.IsModified()) << "the protected design was saved";
        QuitStitchora(frame, hooks);
    }
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on the protected design";
    check.SetDesign("protected loom");
    check.SetRoute("command 32069 on a design saved with an edit password, opened again");
    check.OpenAndInspect([frame] { PostCommand(frame, kProtection); });
    QuitStitchora(frame, hooks);
}

// The picture export as it fails and as it warns: saved into a folder the system lets no one write into (not even
// its administrator), and with a resolution typed in the chooser's panel that makes the picture larger than the
// warning size.
void WalkPictureExports(CLayoutCheck& check, const CJourneyHome& home) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, wiring::WriteDesign(home, wiring::Loom(), "Export.wvd"));
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign("loom, picture export");
    // No extension typed: the type chosen in the list names the file.
    check.AnswerNextFile("/sys/Loom");
    check.SetRoute("command 32066 on the loom, saving the picture into /sys, where no one may write");
    check.OpenAndInspect([frame] { PostCommand(frame, kPictureExport); });
    check.AnswerNextFile((home.Files() / "Large").string(), [](wxWindow* panel) {
        auto* resolution = dynamic_cast<wxTextCtrl*>(platform::uitest::FieldAfterLabel(panel, "Разрешение картинки"));
        ASSERT_NE(resolution, nullptr) << "the picture export's panel shows its resolution";
        TypeInto(resolution, "60000");
    });
    check.SetRoute("command 32066 on the loom, 60000 DPI typed in its chooser's panel");
    check.OpenAndInspect([frame] { PostCommand(frame, kPictureExport); });
    QuitStitchora(frame, hooks);
}

// The design chooser's panel with a file of another program picked: its preview tells why it shows no design, the
// whole message in its frame, and the attributes' list keeps its columns.
void WalkForeignDesignPreview(CLayoutCheck& check, const CJourneyHome& home) {
    const fs::path foreign = home.Files() / "Foreign.wvd";
    {
        std::ofstream out(foreign, std::ios::binary);
        out << "Another program's pattern file, format 7, written by its own editor\r\n";
        out << std::string(200, 'x');
    }
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, wiring::WriteDesign(home, wiring::Loom(), "Previews.wvd"));
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign("loom, a foreign design picked");
    check.PickInNextChooser(foreign.string());
    check.SetRoute("command 32001 on the loom, another program's file picked in its chooser");
    check.OpenAndInspect([frame] { PostCommand(frame, ID_FILE_OPEN); });
    QuitStitchora(frame, hooks);
}

} // namespace

void WalkWithSmallDialogs(CLayoutCheck& check, const CString& file, const std::string& design,
                          std::initializer_list<UINT> commands) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    CAppData* app = GetAppData();
    ASSERT_NE(app, nullptr);
    const bool small = app->bSmallDialogs;
    app->bSmallDialogs = true;
    check.SetDesign(design);
    for (const UINT command : commands) {
        check.SetRoute("command " + std::to_string(command) + " with small dialogs on the " + design);
        check.OpenAndInspect([frame, command] { PostCommand(frame, command); });
    }
    app->bSmallDialogs = small;
    QuitStitchora(frame, hooks);
}

void PrepareStateSteps(CLayoutCheck& check, const CJourneyHome& home) {
    const std::string picture = WriteSmallPicture(home).string();
    check.BeforeButtons("Мастер нового дизайна - 3 Оригинальное изображение", [&check, picture](wxWindow* page) {
        auto* sheet = dynamic_cast<CPropertySheet*>(wxGetTopLevelParent(page));
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetActivePage(), nullptr);
        wxWindow* open = sheet->GetActivePage()->GetDlgItem(CWiz_2A_SelectOriginalImage::IDC_OPEN);
        ASSERT_NE(open, nullptr);
        check.AnswerNextFile(picture);
        platform::uitest::ClickButton(open);
    });
    // The wizard's design and palette choosers, the first to show their panels, are looked at with a shipped
    // sample design and the shipped palette picked in them.
    const std::string sample = (fs::path(STITCHORA_BIN_DIR) / "Design/Samples/OM.wvd").string();
    check.BeforeButtons("Мастер нового дизайна - 2 Существующий дизайн",
                        [&check, sample](wxWindow*) { check.PickInNextChooser(sample); });
    const std::string palette = (fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl").string();
    check.BeforeButtons("Мастер нового дизайна - 4 Палитра",
                        [&check, palette](wxWindow*) { check.PickInNextChooser(palette); });
}

void WalkStitchoraStates(CLayoutCheck& check, const CJourneyHome& home) {
    WalkProtectedDesign(check, home);
    WalkPictureExports(check, home);
    WalkForeignDesignPreview(check, home);
}

} // namespace layoutwalk
