// The started Stitchora's menu bar used with the mouse through the X server, on a design of each kind: a click on
// each title opens its menu, the menu greys and marks what the frame's handlers say, and each command it offers,
// clicked, does something a person notices.
#include "journeys/MenuByMouse.h"
#include "journeys/wiring/WiringSupport.h"

#include "platform/Files.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <chrono>
#include <functional>
#include <sstream>

namespace wiring_menu_bar_mouse_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

class MenuBarByMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

// What Stitchora asked of the person and of the desktop: windows and boxes, and what it handed the desktop's
// opener (the programs it starts from its own folder are missing there, which a box says).
int Asked(const CAskedCounter& counter, const CStitchoraRun& run) {
    return counter.asked + static_cast<int>(run.Opened().size());
}

// What a person can see of the program: its windows, the design, the view's picture, the frame's bars and the
// menus' marks.
std::string Seen(CStitchoraRun& run) {
    std::ostringstream seen;
    WriteShownWindows(run.Frame(), seen);
    CTabView* view = run.View();
    seen << view->HasDesign() << view->m_pattern.m_kind << view->m_pattern.IsModified() << ' ';
    const wxImage picture = ui::WindowPixels(view);
    seen << std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(picture.GetData()),
                                                           size_t(picture.GetWidth()) * picture.GetHeight() * 3))
         << ' ';
    const std::function<void(CMSOfficeMenu&)> marks = [&](CMSOfficeMenu& menu) {
        UpdateMenuFromHandlers(run.Frame(), menu);
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (CMSOfficeMenu* sub = menu.GetSubMenu(i))
                marks(*sub);
            else if (const CMSOfficeMenuItem* item = menu.GetItem(i))
                seen << item->IsGrayed() << item->IsChecked();
    };
    marks(*run.Frame()->GetMainMenu());
    return seen.str();
}

CString Sample(const CJourneyHome& home, const char* name) {
    const fs::path copy = home.Files() / "Sample.wvd";
    fs::create_directories(home.Files());
    fs::copy_file(fs::path(STITCHORA_BIN_DIR) / "Design" / "Samples" / name, copy,
                  fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return CJourneyHome::Cp(copy);
}

// Each design in a process of its own: what one program's windows leave behind on the display stays out of the
// next one's clicks.
struct Design {
    const char* name;
    std::function<CString(const CJourneyHome&)> write;
};

void PrintTo(const Design& design, std::ostream* os) {
    *os << design.name;
}

const Design kLoom{"loom", [](const CJourneyHome& home) { return WriteDesign(home, Loom(), "Loom.wvd"); }};
const Design kStar{"star", [](const CJourneyHome& home) { return WriteDesign(home, Geometric(41, 5), "Star.wvd"); }};
const Design kDoubleStar{"double_star",
                         [](const CJourneyHome& home) { return WriteDesign(home, Geometric(112, 4), "Double.wvd"); }};
const Design kBall{"ball", [](const CJourneyHome& home) { return WriteDesign(home, Ball(), "Ball.wvd"); }};
const Design kPod{"pod", [](const CJourneyHome& home) { return WriteDesign(home, Geometric(KIND_POD, 4), "Pod.wvd"); }};
const Design kBell{"bell",
                   [](const CJourneyHome& home) { return Sample(home, "Новогодний колокольчик от Ортинеллы.wvd"); }};

class MenusShown : public MenuBarByMouse, public ::testing::WithParamInterface<Design> {};
class CommandsChosen : public MenuBarByMouse, public ::testing::WithParamInterface<Design> {};

TEST_P(MenusShown, EachOpensByClickShowingWhatTheHandlersSay) {
    const Design& design = GetParam();
    CJourneyHome home(std::string("wiring-bar-") + design.name);
    CAskedCounter asked;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({design.write(home)}));
    ASSERT_TRUE(run.View()->HasDesign());
    const std::vector<MenuEntry> entries =
        OpenEveryMenu(platform::uitest::ChildOf<COfficeMenuBar>(run.Frame()), *run.Frame()->GetMainMenu());
    for (const MenuEntry& entry : entries) {
        EXPECT_EQ(entry.enabled, Enabled(run.Frame(), entry.id)) << "command " << entry.id;
        const int check = Check(run.Frame(), entry.id);
        if (check >= 0) {
            EXPECT_EQ(int(entry.check), check) << "command " << entry.id << "'s mark";
        }
    }
    EXPECT_EQ(Asked(asked, run), 0) << "opening the menus asks nothing";
    run.View()->m_pattern.SetModified(false);
}

constexpr UINT kRefreshCommand = ID_VIEW_REFRESH;

// A command that writes the design again shows nothing new: its file's time tells.
bool Wrote(const fs::path& file, fs::file_time_type before) {
    return fs::last_write_time(file) != before;
}

// The kinds the walk through the frame leaves out.
TEST_P(CommandsChosen, EachOfferedCommandClickedActs) {
    const Design& design = GetParam();
    CJourneyHome home(std::string("wiring-bar-choose-") + design.name);
    const CString file = design.write(home);
    const fs::path path(platform::ToOsPath(file));
    CAskedCounter asked;
    auto run = std::make_unique<CStitchoraRun>();
    ASSERT_TRUE(run->Start({file}));
    const std::vector<MenuEntry> entries =
        OpenEveryMenu(platform::uitest::ChildOf<COfficeMenuBar>(run->Frame()), *run->Frame()->GetMainMenu());
    for (const MenuEntry& entry : entries) {
        // Quitting has its own tests; a radio entry already marked is chosen already; refreshing a design
        // that shows as it is draws the same picture again.
        if (!entry.enabled || entry.id == ID_APP_EXIT || entry.check || entry.id == kRefreshCommand)
            continue;
        SCOPED_TRACE(entry.id);
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
        const fs::file_time_type written = fs::last_write_time(path);
        const std::string before = Seen(*run);
        const int askedBefore = Asked(asked, *run);
        bool changed = false;
        {
            ui::CScriptedCommonDialogs files;
            files.CancelFileDialog();
            files.CancelFileDialog();
            files.CancelFolderDialog();
            ASSERT_TRUE(ChooseByMouse(platform::uitest::ChildOf<COfficeMenuBar>(run->Frame()), entry))
                << "the menu opened and closed";
            ui::PumpUntil([&] {
                return Asked(asked, *run) != askedBefore || Seen(*run) != before || !files.FileRequests().empty() ||
                       Wrote(path, written);
            });
            changed = Seen(*run) != before;
            EXPECT_TRUE(changed || Asked(asked, *run) != askedBefore || !files.FileRequests().empty() ||
                        Wrote(path, written))
                << "command " << entry.id << " clicked in its menu did nothing a person notices";
        }
        if (changed) {
            // Back to the design as it was.
            if (run->Frame() != nullptr && run->View() != nullptr)
                run->View()->m_pattern.SetModified(false);
            run.reset();
            run = std::make_unique<CStitchoraRun>();
            ASSERT_TRUE(run->Start({file}));
        }
    }
    if (run->Frame() != nullptr && run->View() != nullptr)
        run->View()->m_pattern.SetModified(false);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenusShown, ::testing::Values(kLoom, kStar, kDoubleStar, kBall, kPod, kBell),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Kinds, CommandsChosen, ::testing::Values(kDoubleStar, kPod, kBell),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace wiring_menu_bar_mouse_test
