// A design that another was to replace and that stays: its unsaved edits stay too, and the way out still asks
// about them; a damaged file chosen in the open chooser says why it is refused. Mouse and keys go through the X
// server, the message boxes are the program's own, read and answered on the screen.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/WxMessageBox.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/TabView.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <deque>
#include <functional>
#include <fstream>

namespace wiring_open_keeps_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

// The program's message boxes as they come up on the screen: each announced one is read from its label and
// answered by a click on the announced button; any other fails the test and is closed.
class CBoxesOnScreen : public platform::IMessageBoxHandler {
public:
    CBoxesOnScreen() : m_installed(platform::InstallMessageBoxHandler(this)) {}
    ~CBoxesOnScreen() override {
        for (const Expected& e : m_expected)
            ADD_FAILURE() << "the message \"" << e.text << "\" was expected and never shown";
    }

    // The next box is to say `text` (UTF-8; a prefix is enough) and is answered with the button `button`.
    void Expect(const std::string& text, const std::string& button) { m_expected.push_back({text, button}); }
    bool Done() const { return m_expected.empty(); }
    // What each box showed (UTF-8), in order.
    const std::vector<std::string>& Shown() const { return m_shown; }

    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override {
        platform::CMessageDialog box(owner, text, caption, flags);
        wxTheApp->CallAfter([this, shown = wxWeakRef<wxDialog>(&box)] {
            if (shown)
                Answer(*shown);
        });
        return box.Run();
    }
    void Beep(UINT) override {}

private:
    struct Expected {
        std::string text;
        std::string button;
    };

    void Answer(wxDialog& box) {
        const bool onScreen = ui::PumpUntil([&] { return box.IsModal() && ui::IsOnScreen(&box); });
        std::string said;
        for (wxWindow* child : box.GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                said = label->GetLabel().utf8_string();
        m_shown.push_back(said);
        wxButton* button = nullptr;
        if (!onScreen) {
            ADD_FAILURE() << "the box \"" << said << "\" did not come on the screen";
        } else if (m_expected.empty() || said.rfind(m_expected.front().text, 0) != 0) {
            ADD_FAILURE() << "an unexpected message box: " << said;
        } else {
            for (wxWindow* child : box.GetChildren())
                if (auto* b = dynamic_cast<wxButton*>(child); b != nullptr && b->GetLabel().utf8_string() == m_expected.front().button)
                    button = b;
            EXPECT_NE(button, nullptr) << "the box shows no button \"" << m_expected.front().button << "\"";
            m_expected.pop_front();
        }
        if (button != nullptr && ui::AwaitReachable(button)) {
            ui::XClickButton(button);
            if (ui::PumpUntil([&] { return !box.IsModal(); }))
                return;
            ADD_FAILURE() << "the click on \"" << button->GetLabel().utf8_string() << "\" did not close the box";
        }
        box.EndModal(wxID_CANCEL);
    }

    platform::ScopedHook<platform::IMessageBoxHandler*> m_installed;
    std::deque<Expected> m_expected;
    std::vector<std::string> m_shown;
};

constexpr const char* kSaveQuestion = "Текущий дизайн был изменен.\nСохранить изменения?";

class OpenKeepsTheDesign : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }

    // A bead of another colour than the current one clicked with the pointer: painted over. The bead painted.
    static int PaintABead(CTabView* view) {
        const auto& part = view->m_pattern.GetPart(0);
        const auto colour = [&](int bead) { return part.GetBead(bead).m_subCells[0].m_colorIndex; };
        ui::XClickAt(ui::ScreenPoint(view, BeadCentre(view, 0)));
        ui::PumpEvents();
        int bead = 1;
        while (bead < part.GetBeadCount() && colour(bead) == colour(0))
            ++bead;
        EXPECT_LT(bead, part.GetBeadCount());
        ui::XClickAt(ui::ScreenPoint(view, BeadCentre(view, bead)));
        EXPECT_TRUE(ui::PumpUntil([&] { return colour(bead) == colour(0) && view->m_pattern.IsModified(); }))
            << "the click painted a bead";
        return bead;
    }

    static bool TitleMarksChanges(CMainFrame* frame) {
        return ui::PumpUntil([&] { return frame->GetTitle().utf8_string().find("***") != std::string::npos; });
    }
};

// Open and New each ask about the edits first; answered "Нет" and then given up (the chooser cancelled, the
// wizard cancelled), the design stays with its edits: its title still marks them and the exit asks about them.
TEST_F(OpenKeepsTheDesign, AReplacementGivenUpKeepsTheUnsavedEdits) {
    struct Case {
        const char* name;
        std::function<void(CStitchoraRun&, ui::CScriptedCommonDialogs&)> giveUp;
    };
    const Case cases[] = {
        {"the open chooser cancelled",
         [](CStitchoraRun& run, ui::CScriptedCommonDialogs& choosers) {
             choosers.CancelFileDialog();
             run.Command(ID_FILE_OPEN);
         }},
        {"the new-design wizard cancelled",
         [](CStitchoraRun& run, ui::CScriptedCommonDialogs&) {
             run.Command(ID_FILE_NEW);
             CWizardSheet* sheet = OpenedWizard(run.View());
             ASSERT_NE(sheet, nullptr);
             wxWindow* cancel = sheet->GetDlgItem(IDCANCEL);
             ASSERT_TRUE(ui::AwaitReachable(cancel));
             ui::XClickAt(ui::ScreenPoint(cancel));
             ASSERT_TRUE(ui::PumpUntil([&] { return OpenedWizard(run.View()) == nullptr; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJourneyHome home("wiring-open-keeps");
        CBoxesOnScreen boxes;
        ui::CScriptedCommonDialogs choosers;
        const CString file = WriteDesign(home, Loom(), "Loom.wvd");
        const std::string saved = platform::testing::ReadAll(platform::ToOsPath(file));
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({file}));
        CTabView* view = run.View();
        const int bead = PaintABead(view);
        const int painted = view->m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex;
        ASSERT_TRUE(TitleMarksChanges(run.Frame()));

        boxes.Expect(kSaveQuestion, "Нет");
        c.giveUp(run, choosers);
        EXPECT_TRUE(boxes.Done()) << "the question came first";
        EXPECT_TRUE(choosers.Done());
        ASSERT_TRUE(view->HasDesign());
        EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex, painted);
        EXPECT_TRUE(TitleMarksChanges(run.Frame())) << "the title still marks the edits";

        // The way out asks again; "Нет" ends the program and leaves the file as it was.
        boxes.Expect(kSaveQuestion, "Нет");
        EXPECT_TRUE(run.Exit());
        EXPECT_TRUE(boxes.Done()) << "the exit asked about the edits";
        EXPECT_EQ(platform::testing::ReadAll(platform::ToOsPath(file)), saved);
    }
}

// A damaged design chosen in the open chooser: Open says why it is refused (the load error, the path, the
// reader's reason) and the chooser comes back; cancelled then, the design shown stays as it was.
TEST_F(OpenKeepsTheDesign, ADamagedFileChosenToOpenIsRefusedWithItsMessage) {
    CJourneyHome home("wiring-open-damaged");
    CBoxesOnScreen boxes;
    ui::CScriptedCommonDialogs choosers;
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    const fs::path damaged = home.Files() / "Damaged.wvd";
    std::string bytes = platform::testing::ReadAll(platform::ToOsPath(file));
    bytes.resize(bytes.size() / 2);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;

    CStitchoraRun run;
    ASSERT_TRUE(run.Start({file}));
    CTabView* view = run.View();
    choosers.ChooseFile(damaged.string());
    choosers.CancelFileDialog();
    boxes.Expect("Ошибка загрузки дизайна\n" + damaged.string(), "ОК");
    run.Command(ID_FILE_OPEN);
    EXPECT_TRUE(boxes.Done()) << "Open on the damaged file says why";
    EXPECT_TRUE(choosers.Done()) << "the chooser came back after the message";
    ASSERT_TRUE(view->HasDesign());
    EXPECT_EQ(view->m_pattern.m_filePath, file);
    EXPECT_TRUE(run.Exit());
}

} // namespace wiring_open_keeps_test
