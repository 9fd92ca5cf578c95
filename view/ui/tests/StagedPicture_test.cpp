// A large design opened in the design view: the window shows a likeness of it at once while the beads are painted
// into the picture a part at a time, and once settled it shows the same pixels as the picture drawn whole, also
// when the user paints beads or zooms before the picture is done.

#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "platform/FileNames.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/tests/LoopHelpers.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <filesystem>
#include <functional>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;
using platform::uitest::WindowPixels;

constexpr int kSide = 600; // 360,000 beads: a design whose picture is staged

// A loom of round beads over 40 colours, as the program saves it.
CPattern MakeBigLoom() {
    CColorSet palette;
    for (int i = 0; i < 40; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(i * 6, 250 - i * 5, (i * 37) % 256)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_physicalWidth = d.m_physicalHeight = kSide * 0.1;
    d.m_renderPixelBudget = 1500 * 1500;
    d.m_withoutOriginal = 1;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    part.m_beads.reserve(kSide * kSide);
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            CBeadCell bead((column + 0.5) / kSide, (row + 0.5) / kSide);
            CBeadSubCell s;
            s.m_colorIndex = (row * 7 + column / 3) % 40;
            s.m_shown = 1;
            s.m_effect = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    return d;
}

class StagedPicture : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_dir = fs::temp_directory_path() / ("stitchora-staged-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_file = platform::FromOsPath((m_dir / "big.wvd").string());
        CPattern design = MakeBigLoom();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_file, nullptr, result));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
        WithProgramStrings::TearDown();
    }

    // Opens the file in a new design view, staged or drawn whole, runs what the user does right after, and gives
    // the view's pixels once everything settled.
    wxImage OpenAndSettle(bool staged, const std::function<void(CTabView&)>& then) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("view"), wxPoint(0, 0), wxSize(640, 480));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        auto* view = new CTabView(frame);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        view->m_stagedPictures = staged;
        frame->Show();
        PumpEvents();
        EXPECT_TRUE(view->OpenDesignFile(m_file));
        EXPECT_EQ(view->IsPictureStaged(), staged);
        then(*view);
        EXPECT_TRUE(RunLoopUntil([&] { return !view->IsPictureStaged(); }));
        view->Invalidate(false);
        PumpEvents();
        const wxImage pixels = WindowPixels(view);
        frame->Destroy();
        PumpEvents();
        return pixels;
    }

    platform::HookSet m_hooks;
    fs::path m_dir;
    CString m_file;
};

TEST_F(StagedPicture, TheWindowShowsALikenessAtOnceWhileTheBeadsArePainted) {
    const wxImage settled = OpenAndSettle(true, [](CTabView& view) {
        std::set<COLORREF> palette;
        for (const CPaletteColor& color : view.m_pattern.GetPart(0).m_palette.m_colors)
            palette.insert(color.GetColorRef());
        // Every pixel across the middle of the design is a bead's colour: the likeness, never the backing half
        // filled or the beads half painted.
        const auto showsLikeness = [&](const char* when) {
            SCOPED_TRACE(when);
            const wxImage shown = WindowPixels(&view);
            // Reading the window lets it idle, and on a busy machine the picture may be finished meanwhile: the
            // pixels then are the whole picture's, which the next test compares.
            if (!view.IsPictureStaged())
                return;
            const CRect drawn = view.GetDrawRect();
            ASSERT_FALSE(drawn.IsRectEmpty());
            const int y = drawn.CenterPoint().y;
            for (int x = drawn.left; x < drawn.right; ++x)
                ASSERT_TRUE(palette.count(RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y))) == 1)
                    << "at " << x << ", " << y;
        };
        // The first paint after the open, before the window was idle.
        showsLikeness("first paint");
        EXPECT_TRUE(view.IsPictureStaged());
        // The picture's first steps fill its backing a band at a time, the window painted between them.
        for (int step = 0; step < 3 && view.IsPictureStaged(); ++step) {
            view.ContinueStagedPicture();
            view.Invalidate(false);
            PumpEvents();
            showsLikeness("between the first steps");
        }
    });
    EXPECT_TRUE(settled.IsOk());
}

TEST_F(StagedPicture, TheSettledViewIsThePictureDrawnWhole) {
    const std::vector<int> painted = {0, 5, kSide * kSide / 2 + 17, kSide * kSide - 1};
    const struct {
        const char* what;
        std::function<void(CTabView&)> then;
    } cases[] = {
        {"left alone", [](CTabView&) {}},
        {"beads painted before the picture was done",
         [&](CTabView& view) {
             std::vector<CIntPair> beads;
             for (int bead : painted)
                 beads.emplace_back(0, bead);
             EXPECT_TRUE(view.PaintCells(beads, 3));
         }},
        {"zoomed to 100 % before the picture was done",
         [](CTabView& view) { view.OnNewScaleRequest(false, 100); }},
        {"zoomed to 100 % while the backing was half filled",
         [](CTabView& view) {
             view.ContinueStagedPicture();
             view.OnNewScaleRequest(false, 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxImage whole = OpenAndSettle(false, c.then);
        const wxImage staged = OpenAndSettle(true, c.then);
        ASSERT_TRUE(whole.IsOk() && staged.IsOk());
        ASSERT_EQ(whole.GetSize(), staged.GetSize());
        const size_t bytes = static_cast<size_t>(whole.GetWidth()) * whole.GetHeight() * 3;
        EXPECT_TRUE(std::equal(whole.GetData(), whole.GetData() + bytes, staged.GetData()));
    }
}

} // namespace
