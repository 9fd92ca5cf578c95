// The shapes-by-colour-code window, modeless as the frame opens it: a shape for the selected colours, the
// applies, the right-click selection, OK and closing unchanged, the shapes' pictures, the try and the finder.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/MultiColorList.h"
#include "view/ui/FindBeadDlg.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/ChildWindows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/imaglist.h>
#include <wx/listctrl.h>

namespace {

using namespace panels_test;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

// Each test gets a fresh host, design and slot. The tests never delete the window: they close it
// through its own buttons, pump the events, and take a null slot as the sign that it has gone.
class ViewByMfgCodeWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        // The override replaces the base fixture's set-up, so it has to be called here, before the
        // design is built.
        WithStoreAndBoxes::SetUp();
        // Bead 0 has colour 0, beads 1 and 3 have colour 1 and bead 2 has colour 2. Colour 3 stays
        // unused, so a list of used colours can be told from the whole palette.
        MakeLoom(host.design, {0, 1, 2, 1}, MakePalette(4));
        // A known starting effect, which closing without changes has to bring back.
        host.design.m_beadEffect = 5;
        host.design.SetModified(false);
    }
    CCustomizeViewByMfgCodeDlg* Open() {
        auto* dialog = new CCustomizeViewByMfgCodeDlg(host, &slot);
        EXPECT_TRUE(dialog->Open(nullptr));
        PumpEvents();
        return dialog;
    }
    // The qualified call is needed because this member hides the helper of the same name.
    CBeadHit HitOf(int bead) { return panels_test::HitOf(host.design, 0, bead); }
    FakeHost host;
    CToolWindow* slot = nullptr;
};

// Walks one session from opening to OK: an apply with nothing changed, a selection built by right
// clicks, a shape for two colours, then the individual apply.
TEST_F(ViewByMfgCodeWindow, ShapeToSelectedRowsIndividualApplyAndOk) {
    CCustomizeViewByMfgCodeDlg* dialog = Open();
    // Opening alone switches the design's effect, before any button is pressed.
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_BY_COLOR_CODE);
    EXPECT_EQ(platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetItemCount(), 3) << "only the used colours";
    const auto* shapes = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_SHAPES));
    ASSERT_NE(shapes, nullptr);
    for (int item = 0; item < shapes->GetItemCount(); ++item)
        EXPECT_LE(shapes->GetItemData(item), 21);

    // No shape has been chosen yet, so the apply only reports that there were no changes.
    ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_APPLY_BY_CODE));
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{Cp("Изменений не было")}));

    // Bead 1 has colour 1. The used colours are 0, 1 and 2, so here the row number equals the
    // palette index.
    dialog->OnViewRButtonDown(HitOf(1));
    EXPECT_EQ(platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices(), (std::vector<int>{1}));
    // With this switched on, the next right click extends the selection instead of replacing it:
    // {1} becomes {1, 2}.
    ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_ADD_TO_SELECTION));
    dialog->OnViewRButtonDown(HitOf(2));
    auto selected = platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices();
    // Sorted because the check concerns which rows are selected, not the order they are returned
    // in.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));

    dialog->ChooseShape(7);
    // A reference into the design, so the checks read what the window wrote to the palette itself.
    const CColorSet& palette = host.design.GetPart(0).m_palette;
    EXPECT_EQ(palette.GetColor(1)->m_beadShape, 7);
    EXPECT_EQ(palette.GetColor(2)->m_beadShape, 7);
    EXPECT_EQ(palette.GetColor(0)->m_beadShape, 0);
    selected = platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{1, 2})) << "the rows stay selected once they are shown again";

    ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_APPLY_INDIVIDUALLY));
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_INDIVIDUAL);
    // Bead 1 has colour 1, whose shape is now 7; the effect stored in its first sub-cell is one
    // higher, 8.
    EXPECT_EQ(host.design.GetPart(0).GetBead(1).m_subCells[0].m_effect, 8);

    ClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    // The shape change and the individual apply together make a single undo step.
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_TRUE(host.design.IsModified());
}

TEST_F(ViewByMfgCodeWindow, ClosingUnchangedPutsTheEffectBack) {
    CCustomizeViewByMfgCodeDlg* dialog = Open();
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    // Opening had replaced the 5 from SetUp; closing restores it and leaves no undo step.
    EXPECT_EQ(host.design.m_beadEffect, 5);
    EXPECT_EQ(host.undoSteps, 0);
}

TEST_F(ViewByMfgCodeWindow, ShapesHaveTheirPicturesTheFinderOpensAndSeveralRowsTakeOneShape) {
    CCustomizeViewByMfgCodeDlg* dialog = Open();
    const auto* shapes = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_SHAPES));
    ASSERT_NE(shapes, nullptr);
    // Picture 0 is read below, so an empty list must stop the test here.
    ASSERT_GT(shapes->GetItemCount(), 0);
    const wxImageList* pictures = shapes->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->GetImageCount(), shapes->GetItemCount());
    int width = 0, height = 0;
    pictures->GetSize(0, width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 24);
    // Two shapes give two different pictures.
    if (shapes->GetItemCount() > 1) {
        // Both pictures are compared as raw RGB data, 24 * 24 * 3 = 1728 bytes each.
        const wxImage first = pictures->GetBitmap(0).ConvertToImage();
        const wxImage second = pictures->GetBitmap(1).ConvertToImage();
        EXPECT_NE(std::vector<unsigned char>(first.GetData(), first.GetData() + 24 * 24 * 3),
                  std::vector<unsigned char>(second.GetData(), second.GetData() + 24 * 24 * 3));
    }

    ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_FIND));
    PumpEvents();
    int finders = 0;
    // The finder is a child of the colour list, not of the dialog, so it is looked for there.
    for (wxWindow* child : platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetChildren())
        finders += dynamic_cast<CFindBeadDlg*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(finders, 1);
    // Several rows take one shape.
    platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->ClickItem(0, false, false);
    // The last flag extends the selection from row 0, clicked before, to row 2, which gives three
    // rows.
    platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->ClickItem(2, false, true);
    EXPECT_EQ(platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices().size(), 3u);
    dialog->ChooseShape(3);
    const CColorSet& palette = host.design.GetPart(0).m_palette;
    for (int index : {0, 1, 2})
        EXPECT_EQ(palette.GetColor(index)->m_beadShape, 3);
    ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_APPLY_BY_CODE));
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_BY_COLOR_CODE);
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    // The palette belongs to the host's design, so the reference outlives the window. Shape 3 goes
    // back to 0 although it had been applied.
    EXPECT_EQ(palette.GetColor(0)->m_beadShape, 0) << "Cancel gives the palette back";
}

} // namespace
