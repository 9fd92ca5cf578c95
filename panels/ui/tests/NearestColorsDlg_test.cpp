// The nearest-colours window, modeless as the view opens it: its rows, Replace and back, a retarget, the metric
// and closing through the view's slot.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ColorSwatchWindows.h"
#include "panels/ui/NearestColorsDlg.h"
#include "panels/ui/tests/NearestColorRows.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "platform/ui/testing/ChildWindows.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

#include <vector>

namespace {

using namespace panels_test;
using platform::uitest::PumpEvents;
namespace xi = platform::uitest;

// Each test gets a loom whose beads use colours 0, 1 and 2 of a five-colour palette, and opens the
// window modeless on one bead of part 0. The slot holds the window while it is open and is
// expected to be null again once it has closed.
class NearestColorsWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(host.design, {0, 1, 2}, MakePalette(5));
        // Building the loom may count as a change, so the flag is cleared here. Only then does a
        // modified design later in a test point to the window.
        host.design.SetModified(false);
    }
    CNearestColors* OpenAt(int bead) {
        EXPECT_TRUE(xi::HasXInput());
        // Nothing in the fixture deletes the window. Each test has to close it, through Cancel or
        // CloseToolWindow.
        auto* dialog = new CNearestColors(host, HitOf(host.design, 0, bead), CPoint(10, 10), &slot);
        EXPECT_TRUE(dialog->Open(nullptr));
        PumpEvents();
        return dialog;
    }
    FakeHost host;
    CToolWindow* slot = nullptr;
};

TEST_F(NearestColorsWindow, ReplaceBackRetargetAndClose) {
    CNearestColors* dialog = OpenAt(0);
    ASSERT_EQ(slot, dialog);
    EXPECT_EQ(platform::uitest::DlgItem<CShowPaletteListCtrl>(*dialog, CNearestColors::IDC_LIST)->GetItemCount(), 4) << "every other colour of a five-colour palette";
    EXPECT_EQ(dialog->GetDlgItemText(CNearestColors::IDC_CAPTION), Cp("Исходный цвет C0"));
    // The codes are read before Replace is pressed, because the first painted row is the colour
    // that Replace is expected to put in.
    const std::vector<CString> shown = panels_uitest::PaintedCodes(dialog);
    ASSERT_EQ(shown.size(), 4u);
    const CString first = shown[0];
    xi::XClickButton(dialog->GetDlgItem(CNearestColors::IDC_REPLACE));
    // A bead holds an index into its part's palette, so the code comes from a lookup there. The
    // bead now shows the first row's colour, while the host has counted no undo step.
    EXPECT_EQ(host.design.GetPart(0).m_palette.GetColor(ColorsOf(host.design, 0)[0])->m_mfgCode, first);
    EXPECT_EQ(host.undoSteps, 0);
    xi::XClickButton(dialog->GetDlgItem(CNearestColors::IDC_BACK));
    EXPECT_EQ(ColorsOf(host.design, 0)[0], 0);
    EXPECT_TRUE(host.design.IsModified());
    EXPECT_TRUE(host.design.IsColorInGroup(0, 0, 0)) << "the bead is marked";

    // The open window moves to another bead: the mark leaves bead 0 and goes to bead 2, and the
    // caption follows.
    dialog->SetSource(HitOf(host.design, 0, 2));
    EXPECT_FALSE(host.design.IsColorInGroup(0, 0, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 2, 0));
    EXPECT_EQ(dialog->GetDlgItemText(CNearestColors::IDC_CAPTION), Cp("Исходный цвет C2"));

    // The rows the second metric gives for that bead, as a model of the window's rules orders them.
    std::vector<CString> bySecondMetric;
    {
        // A second host with the same loom and palette supplies the expected rows, so the model
        // works on a design other than the one the window shows.
        FakeHost other;
        MakeLoom(other.design, {0, 1, 2}, MakePalette(5));
        CNearestColorsModel model(other, HitOf(other.design, 0, 2));
        model.SetMetric(1);
        for (const CPaletteColor& row : model.GetRows())
            bySecondMetric.push_back(row.m_mfgCode);
    }
    auto* metric = dynamic_cast<wxChoice*>(dialog->GetDlgItem(CNearestColors::IDC_METRIC));
    ASSERT_NE(metric, nullptr);
    EXPECT_EQ(metric->GetSelection(), 0);
    ASSERT_EQ(metric->GetCount(), 3u);
    ASSERT_TRUE(xi::XPickListEntry(metric, 1));
    // The pick takes effect through events, so the painted rows are read again until they match. A
    // single reading could still find the order of the first metric.
    EXPECT_TRUE(xi::PumpUntil([&] { return panels_uitest::PaintedCodes(dialog) == bySecondMetric; }));
    EXPECT_EQ(metric->GetSelection(), 1);

    xi::XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(host.design.IsColorInGroup(0, 2, 0)) << "closing switches the marks off";
}

TEST_F(NearestColorsWindow, AddHandsTheColourToThePaneOfTheBeadsPart) {
    // Starting on part 3 makes the switch to the bead's part 0 visible.
    host.curPart = 3;
    CNearestColors* dialog = OpenAt(1);
    int part = -1;
    CString code;
    int index = -1;
    // The handler writes to locals of this test by reference, so the window must be closed before
    // the test returns.
    dialog->m_addToColorList = [&](int p, const CPaletteColor& color, int i) {
        part = p;
        code = color.m_mfgCode;
        index = i;
    };
    xi::XClickButton(dialog->GetDlgItem(CNearestColors::IDC_ADD));
    EXPECT_EQ(host.curPart, 0);
    EXPECT_EQ(part, 0);
    const std::vector<CString> shown = panels_uitest::PaintedCodes(dialog);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(code, shown[0]);
    // The handler receives the colour's index in the part's palette, not its row in the window's
    // list.
    EXPECT_EQ(host.design.GetPart(0).m_palette.FindColorIndexByMfg(code), index);
    dialog->CloseToolWindow();
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
}

} // namespace
