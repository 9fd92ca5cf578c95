// The package volume and price window driven by a dialog script: refusals, checked colours changed, OK and
// Cancel.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"

#include "panels/ui/MultiColorList.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;

// Each test edits the package data of a three-colour palette whose colours 0 and 2 are used by the
// design, starting with unused colours hidden. The dialog works on the palette inside the host's
// design, so the results are read from there once DoModal returns.
class PackageWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        CColorSet palette = MakePalette(3);
        palette.GetColor(0)->m_count = 5;
        palette.GetColor(2)->m_count = 1;
        MakeLoom(host.design, {0, 2}, palette);
        // This setting lives outside the fixture, so each test sets the state it starts from.
        SetHideUnusedColors(true);
    }
    // A reference, not a copy: the dialog and the checks after it must see the same palette.
    CColorSet& Palette() { return host.design.GetPart(0).m_palette; }
    FakeHost host;
};

CCheckColorList* PackageListOf(CCustomizePaletteAttrDlg& dialog) {
    return platform::uitest::DlgItem<CCheckColorList>(dialog, CCustomizePaletteAttrDlg::IDC_COLORS);
}

// The palette indices of the list's rows, top down.
std::vector<int> PackageRowsOf(CCustomizePaletteAttrDlg& dialog) {
    std::vector<int> rows;
    CCheckColorList* list = PackageListOf(dialog);
    // A missing list counts as one without rows.
    for (int item = 0; list != nullptr && item < list->GetItemCount(); ++item)
        rows.push_back(list->GetModel().GetItemData(item));
    return rows;
}

// Ticks a row of the colour list.
CDialogScript::Step CheckRow(unsigned row) {
    // The row is captured by value because the step runs later, inside DoModal, when the parameter
    // is gone. It is a position in the list, not a palette index: with colour 1 hidden, row 1 is
    // colour 2.
    return [row](IModalWindow& w) {
        auto* dialog = dynamic_cast<CCustomizePaletteAttrDlg*>(w.GetModalWindow());
        ASSERT_NE(dialog, nullptr);
        PackageListOf(*dialog)->SetItemChecked(static_cast<int>(row), true);
    };
}

// The first Change, with zero beads, is refused with a box and the window stays open; the second,
// with 500 beads, goes through for the ticked row alone. Showing the unused colours then refills
// the list, moving colour 2 from row 1 to row 2.
TEST_F(PackageWindow, ZeroBeadsRefusedThenCheckedRowsChangedAndKept) {
    CDialogScript script;
    std::vector<int> rows;
    script.When(CCustomizePaletteAttrDlg::IDD)
        .Then([&](IModalWindow& w) { rows = PackageRowsOf(dynamic_cast<CCustomizePaletteAttrDlg&>(*w.GetModalWindow())); })
        .Type(IDC_PACKAGE_BEADS, "0")
        .Type(IDC_PACKAGE_GRAMS, "0")
        .Then(CheckRow(1))
        .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
        .Type(IDC_PACKAGE_BEADS, "500")
        .Type(IDC_PACKAGE_GRAMS, "7.5")
        .Type(IDC_PACKAGE_PRICE, "12.34")
        .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
        .Tick(CCustomizePaletteAttrDlg::IDC_HIDE_UNUSED, BST_UNCHECKED)
        .Then([&](IModalWindow& w) {
            // A cast to a reference throws if another window is on top, so no null check is
            // needed.
            auto& dialog = dynamic_cast<CCustomizePaletteAttrDlg&>(*w.GetModalWindow());
            EXPECT_EQ(PackageRowsOf(dialog).size(), 3u);
            // Colour 2's row is checked again after the refill.
            EXPECT_TRUE(PackageListOf(dialog)->IsItemChecked(2));
            EXPECT_FALSE(PackageListOf(dialog)->IsItemChecked(0));
        })
        .Press(IDOK);
    CCustomizePaletteAttrDlg dialog(nullptr, host, Palette());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Read before the hide box was unticked, hence without colour 1.
    EXPECT_EQ(rows, (std::vector<int>{0, 2}));
    // One box for two presses of Change: only the zero was refused.
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_EQ(script.Recorder().Boxes()[0].text, Cp("Неверная величина\nБусин в упаковке"));
    EXPECT_EQ(Palette().GetColor(2)->m_beadsTube, 500u);
    // The price is kept in whole cents, so 12.34 is stored as 1234.
    EXPECT_EQ(Palette().GetColor(2)->m_tubePriceCent, 1234u);
    // Colour 0 was never ticked and keeps the volume it started with.
    EXPECT_EQ(Palette().GetColor(0)->m_beadsTube, 2000u);
    EXPECT_TRUE(host.design.IsModified());
    // Unticking the box in the window changed the shared setting, which is put back on the next
    // line.
    EXPECT_FALSE(GetHideUnusedColors());
    SetHideUnusedColors(true);
}

// Two windows are opened in turn on the same design. The inner block ends the first script and
// dialog before the second script is set up for the same dialog id.
TEST_F(PackageWindow, CancelRestoresAndOkWithoutChangeIsNotModified) {
    {
        CDialogScript script;
        script.When(CCustomizePaletteAttrDlg::IDD)
            .Press(CCustomizePaletteAttrDlg::IDC_CHECK_ALL)
            .Type(IDC_PACKAGE_BEADS, "10")
            .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
            .Press(IDCANCEL);
        CCustomizePaletteAttrDlg dialog(nullptr, host, Palette());
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // All rows were ticked and changed to 10 beads, yet Cancel leaves 2000.
        EXPECT_EQ(Palette().GetColor(0)->m_beadsTube, 2000u);
    }
    CDialogScript script;
    script.When(CCustomizePaletteAttrDlg::IDD).Press(IDOK);
    CCustomizePaletteAttrDlg dialog(nullptr, host, Palette());
    // OK with nothing changed reports IDCANCEL, so the caller sees no edit.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Covers both runs, the cancelled change and the empty OK.
    EXPECT_FALSE(host.design.IsModified());
}

} // namespace
