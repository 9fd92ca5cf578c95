/*
 * Runs the modal repeat dialog over generated star and triangle designs and checks what it shows
 * and what it does to the design. DoModal blocks until the dialog closes, so each test first
 * queues its steps in a CDialogScript. The steps put what they see into locals captured by
 * reference, and those locals are checked after DoModal returns. The dialog works on the caller's
 * design in place, so a test about Cancel keeps its own copy from before.
 */
#include "controls/ui/PaintedWindow.h"
#include "design/Pattern.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/RepeatDesignPartDlg.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/radiobut.h>

#include <set>

namespace {

using platform::uitest::CDialogScript;
using tools_test::Geometric;
using tools_test::SameBeads;

class RepeatPartWindow : public design_test::WithStringsAndStore {};

// The ring's radio buttons, "A", "B", ..., found by their ids from the ring's first.
std::vector<wxRadioButton*> Ring(wxWindow& dialog, int firstId) {
    std::vector<wxRadioButton*> buttons;
    // The count found so far is the offset of the next id, so the walk ends at the first id with
    // no window or with one that is no radio button. With three buttons it takes firstId, firstId
    // + 1 and firstId + 2 and stops at firstId + 3. None found gives an empty vector, on which a
    // caller's at() throws.
    while (auto* button = dynamic_cast<wxRadioButton*>(dialog.FindWindow(firstId + static_cast<int>(buttons.size()))))
        buttons.push_back(button);
    return buttons;
}

std::vector<wxRadioButton*> WhereRing(wxWindow& dialog) {
    return Ring(dialog, CRepeatDesignPartDlg::kWhereFirstId);
}

namespace xi = platform::uitest;

// A ray's radio button clicked with the pointer.
void ChooseRay(wxRadioButton* button) {
    xi::XClickAt(xi::ScreenPoint(button));
    // The click travels through the X server and arrives as a later event, so the button's value
    // is waited for and not read at once.
    EXPECT_TRUE(xi::PumpUntil([button] { return button->GetValue(); }));
}

// A step that clicks the dialog's button with the pointer.
platform::uitest::CDialogScript::Step Click(CDialog& dialog, UINT id) {
    // The dialog is captured by reference and must live until the script has run. A failed ASSERT
    // in here leaves this step, not the test.
    return [&dialog, id](platform::uitest::IModalWindow&) {
        wxWindow* button = dialog.GetDlgItem(id);
        ASSERT_TRUE(button != nullptr && button->IsShown() && button->IsEnabled()) << id;
        xi::XClickAt(xi::ScreenPoint(button));
        // Away again, so the next click on the button is a press of its own and not a double click.
        xi::XMoveTo(xi::ScreenPoint(&dialog, CPoint(2, 2)));
    };
}

TEST_F(RepeatPartWindow, TriangleSelectorsAndStarButtons) {
    CPattern design = Geometric(KIND_PEYOTE_TRIANGLE, 4);
    CRepeatDesignPartDlg dialog(design);
    CString captions;
    // Starts as true, so a step that never ran fails the expectation below.
    bool starButtons = true;
    CDialogScript script;
    script.When(CRepeatDesignPartDlg::IDD)
        .Then([&](platform::uitest::IModalWindow&) {
            for (wxRadioButton* button : Ring(dialog, CRepeatDesignPartDlg::kWhatFirstId))
                captions += platform::FromWx(button->GetLabel());
            // One enabled button is enough to make this true, so the check below needs all three
            // to be disabled.
            starButtons = dialog.GetDlgItem(CRepeatDesignPartDlg::IDC_COPY_TO_BACK)->IsEnabled() ||
                          dialog.GetDlgItem(CRepeatDesignPartDlg::IDC_COPY_MIRRORED_TO_BACK)->IsEnabled() ||
                          dialog.GetDlgItem(CRepeatDesignPartDlg::IDC_FLIP_RAY)->IsEnabled();
        })
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The captions are joined in id order, so this one comparison covers the number of buttons,
    // their letters and their order.
    EXPECT_EQ(captions, "ABC");
    EXPECT_FALSE(starButtons);
}

TEST_F(RepeatPartWindow, SameRayBeepsAndCancelRestores) {
    CPattern design = Geometric(40, 7);
    const CPattern start = design;
    CRepeatDesignPartDlg dialog(design);
    CDialogScript script;
    bool rotated = false, whereShown = false;
    ASSERT_TRUE(xi::HasXInput());
    // Repeat is pressed twice, first with the ring's first ray as target and then with its fourth.
    // One beep is expected from the whole run.
    script.When(CRepeatDesignPartDlg::IDD)
        .Then([&](platform::uitest::IModalWindow&) { ChooseRay(WhereRing(dialog).at(0)); })
        .Then(Click(dialog, CRepeatDesignPartDlg::IDC_REPEAT_RAY))
        .Then([&](platform::uitest::IModalWindow&) { ChooseRay(WhereRing(dialog).at(3)); })
        .Then(Click(dialog, CRepeatDesignPartDlg::IDC_REPEAT_RAY))
        .Then(Click(dialog, CRepeatDesignPartDlg::IDC_CLOCKWISE))
        .Then([&](platform::uitest::IModalWindow&) {
            // Read while the dialog is still open: after Cancel the beads must equal the start
            // again, and the change could no longer be seen.
            rotated = !SameBeads(design, start);
            whereShown = WhereRing(dialog).at(3)->GetValue();
        })
        .Then(Click(dialog, IDCANCEL));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Recorder().Beeps().size(), 1u);
    EXPECT_TRUE(whereShown) << "the ray chosen last stays chosen";
    EXPECT_TRUE(rotated);
    EXPECT_TRUE(SameBeads(design, start));
}

TEST_F(RepeatPartWindow, EachRingHoldsThePictureOfTheDesignClearOfItsLetters) {
    CPattern design = Geometric(40, 7);
    CRepeatDesignPartDlg dialog(design);
    std::vector<wxRect> pictures, frames, letters;
    std::vector<size_t> colours;
    CDialogScript script;
    script.When(CRepeatDesignPartDlg::IDD)
        .Then([&](platform::uitest::IModalWindow&) {
            // The order matters: frames[i] is matched with pictures[i] below, so the "what" group
            // comes first here as its picture does among the dialog's children.
            for (UINT group : {CRepeatDesignPartDlg::IDC_WHAT_GROUP, CRepeatDesignPartDlg::IDC_WHERE_GROUP})
                frames.push_back(dialog.GetDlgItem(group)->GetRect());
            for (const int first : {CRepeatDesignPartDlg::kWhatFirstId, CRepeatDesignPartDlg::kWhereFirstId})
                for (wxRadioButton* button : Ring(dialog, first))
                    letters.push_back(button->GetRect());
            for (wxWindow* picture : platform::uitest::ChildrenOf<CPaintedWindow>(&dialog)) {
                pictures.push_back(picture->GetRect());
                const wxImage image = platform::uitest::WindowPixels(picture);
                // Each pixel becomes one number with red in the high byte, so RGB(250, 0, 0) is
                // 0xFA0000, and the set's size is the number of different colours.
                std::set<unsigned long> seen;
                for (int y = 0; y < image.GetHeight(); ++y)
                    for (int x = 0; x < image.GetWidth(); ++x)
                        seen.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
                colours.push_back(seen.size());
            }
        })
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Must stop the test, since the loop indexes frames, which has two entries, by the number of
    // pictures.
    ASSERT_EQ(pictures.size(), 2u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(pictures[i].width, 40);
        EXPECT_TRUE(frames[i].Contains(pictures[i])) << "inside its own ring's frame";
        // The letters of both rings are tested against each picture, not just those of its own
        // ring.
        for (const wxRect& letter : letters)
            EXPECT_FALSE(pictures[i].Intersects(letter)) << "clear of every letter";
        EXPECT_GT(colours[i], 2u) << "the beads drawn, not a bare face";
    }
}

} // namespace
