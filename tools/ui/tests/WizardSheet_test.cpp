/*
 * Walks the new design wizard page by page through its real windows and checks the design, the
 * wizard's record, and the files and stored values it leaves. The fixture supplies a view without
 * a window, the table of open tool windows, an owner frame and a temporary data folder; the sheet
 * works on all of these. A usual test writes a palette, opens the sheet, goes through the project
 * type and palette pages to a parameters page, fills it in and presses Apply, which builds the
 * design in the view. Next then finishes the wizard, while Cancel brings back the earlier design.
 */
#include "controls/ui/StyleButtonWindows.h"
#include "design/DesignParams.h"
#include "design/PatternKind.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/Rotation.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "palette/PaletteFiles.h"
#include "panels/ColorListRecord.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/WizardColorList.h"
#include "tools/ui/WizardSheet.h"
#include "tools/ui/WizardToolsServices.h"
#include "view/DesignFilePreview.h"
#include "view/TabViewCore.h"
#include "view/ui/FindBeadDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The wizard over a windowless view, with a palette in a temporary user data folder.
class WizardSheetWindow : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        // mkdtemp writes the folder's real name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/wizard_sheet_XXXXXX";
        m_root = ::mkdtemp(pattern);
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the text getenv returns may change when setenv is called just
        // below.
        m_oldDataHome = old != nullptr ? old : "";
        ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("owner"));
        m_wizardFrame.window = m_frame;
    }
    void TearDown() override {
        // Tests may end with either window open or already closed, hence the null checks. Both are
        // closed before the owner frame goes, because they work on the fixture's view and window
        // table.
        if (m_windows.m_pVisibleStarSideDlg != nullptr)
            m_windows.m_pVisibleStarSideDlg->CloseToolWindow();
        if (m_windows.m_pWizardSheet != nullptr)
            m_windows.m_pWizardSheet->CloseToolWindow();
        m_frame->Destroy();
        // A top-level window marked by Destroy is deleted at idle time, so an idle round is forced
        // before the environment and the data folder are put back.
        wxTheApp->ProcessIdle();
        platform::uitest::PumpEvents();
        // An empty text stands for a variable that was not set before, so it is removed again and
        // not left as an empty value.
        if (m_oldDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        std::filesystem::remove_all(m_root);
        WithStore::TearDown();
    }

    // Puts the shared test palette where the wizard looks for palettes. A test that skips this
    // gets a palette page with nothing to go on with. The folder lies in a fresh data directory,
    // so it is created first.
    void WritePalette() {
        CString folder;
        ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(tools_test::Palette().SaveFile(folder + "/Preciosa.bpl"));
    }

    CWizardSheet* Open() {
        // The sheet is not deleted by the tests. It enters itself in m_windows, and closing it
        // clears that entry and ends its life, so after a close the tests ask m_windows and leave
        // this pointer alone.
        auto* sheet = new CWizardSheet(m_view, m_windows, m_wizardFrame);
        sheet->Show();
        platform::uitest::PumpEvents();
        return sheet;
    }

    // Clicks a button of the sheet or of a page.
    static void Press(platform::CDlgHost& host, UINT id) {
        wxWindow* button = host.GetDlgItem(id);
        // Leaves the helper only. The test goes on, so the tests check the outcome of a press,
        // such as the active page, for themselves.
        ASSERT_NE(button, nullptr) << id;
        platform::uitest::ClickButton(button);
        platform::uitest::PumpEvents();
    }

    // A click on the radio button's mark through the X server.
    static void Choose(CPropertyPage* page, UINT radioId) {
        auto* radio = dynamic_cast<wxRadioButton*>(page->GetDlgItem(radioId));
        ASSERT_NE(radio, nullptr);
        // A real pointer click needs the button to be on the screen, and a page just switched to
        // may take some events to get there.
        ASSERT_TRUE(platform::uitest::PumpUntil([radio] { return platform::uitest::IsOnScreen(radio); })) << radioId;
        // Eight pixels in from the left edge and halfway down, which is on the round mark and not
        // on the caption. For a button 20 pixels high this is the point (8, 10).
        const CPoint at = platform::uitest::ScreenPoint(radio, CPoint(8, radio->GetClientSize().y / 2));
        // A finder left open over the sheet is put behind it, as a click on the sheet's title bar does.
        if (!platform::uitest::IsTopmostAt(radio, at) && platform::uitest::XFocusTopLevel(radio))
            platform::uitest::PumpUntil([radio, at] { return platform::uitest::IsTopmostAt(radio, at); });
        platform::uitest::XClickAt(at);
        ASSERT_TRUE(platform::uitest::PumpUntil([radio] { return radio->GetValue(); })) << radioId;
        platform::uitest::PumpEvents();
    }

    // Project type page → palette page → the parameters page of the type.
    CPropertyPage* WalkToParameters(CWizardSheet* sheet, UINT typeRadio) {
        // Needs the project type page to be the one shown, since the radio button is clicked with
        // the pointer. If the palette page refuses to go on, the palette page itself is returned,
        // which is why the callers check the active index afterwards.
        Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), typeRadio);
        Press(*sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
        Press(*sheet, ID_WIZNEXT);
        return sheet->GetActivePage();
    }

    static bool NextEnabled(CWizardSheet* sheet) { return sheet->GetDlgItem(ID_WIZNEXT)->IsEnabled(); }

    static CWizardColorList* ColorList(CPropertyPage* page, UINT id) {
        // Gives null both for a missing control and for one of another class.
        return dynamic_cast<CWizardColorList*>(page->GetDlgItem(id));
    }

    // The classic page's name and a size of 10 x 10 beads.
    static void SizeRose(CPropertyPage* page) {
        // The texts are set directly, but the choice of size in beads is a pointer click, so the
        // classic page has to be on the screen. The callers rely on the 10 x 10 beads and on the
        // name.
        page->SetDlgItemText(IDC_WIZ_NAME, "Rose");
        Choose(page, IDC_WIZ_SIZE_IN_BEADS);
        page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "10");
        page->SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, "10");
    }

    // Picks a palette entry in a parameters page's colour list.
    static void PickColor(CPropertyPage* page, int entry) {
        // The entry is a position in the palette, not a row of the list. The two differ once the
        // list is sorted, so the row is looked up by its item data.
        CWizardColorList* colors = ColorList(page, IDC_WIZ_COLORS);
        ASSERT_NE(colors, nullptr);
        // As the bead finder picks a row: selected, in sight and focused.
        int item = -1;
        // The item stays -1 until a row matches, and the second loop condition then ends the
        // search. With rows holding entries 0, 1, 2, 3, looking for entry 2 gives -1, -1 and then
        // row 2.
        for (int i = 0; i < colors->GetModel().GetItemCount() && item < 0; ++i)
            item = colors->GetModel().GetItemData(i) == entry ? i : -1;
        ASSERT_GE(item, 0) << entry;
        colors->SelectShowFocus(item);
    }

    static bool RecordStored() {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        // Only the size is asked for: a record counts as stored when its value exists and is not
        // empty.
        return key.GetValueSize(CWizardData::kValueName, size) && size > 0;
    }

    std::string m_root;
    std::string m_oldDataHome;
    wxFrame* m_frame = nullptr;
    // The sheet works on these three members, so TearDown closes it before they are destroyed.
    CTabViewCore m_view;
    CTabViewToolWindows m_windows;
    CNewDesignWizardFrame m_wizardFrame;
};

TEST_F(WizardSheetWindow, ClassicDesignBuiltAndFinished) {
    WritePalette();
    CWizardSheet* sheet = Open();
    EXPECT_EQ(m_windows.m_pWizardSheet, sheet);
    // The first page has nothing before it, so Back is hidden there, not greyed, and appears on
    // the later pages.
    EXPECT_FALSE(sheet->GetDlgItem(ID_WIZBACK)->IsShown());
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    EXPECT_TRUE(sheet->GetDlgItem(ID_WIZBACK)->IsShown());
    // Next stays off on a parameters page until Apply has built a design, so the wizard cannot be
    // finished without one.
    EXPECT_FALSE(NextEnabled(sheet));

    SizeRose(page);
    PickColor(page, 2);
    Press(*page, IDC_WIZ_APPLY);
    // No message box may have come up. If one did, its text is printed with the failure; the inner
    // test keeps Boxes()[0] from being read on an empty list.
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    // The same design as the model builds from 10 x 10 beads, all of the chosen colour.
    CPattern expected;
    CColorSet palette = tools_test::Palette();
    // Built from the record as Apply left it, so bead size and the other settings are the wizard's
    // own. RGB(250, 0, 0) and index 2 name the same palette entry that was picked above.
    ASSERT_TRUE(BuildClassicDesign(expected, sheet->GetWizardData(), palette, RGB(250, 0, 0), 2, 10, 10));
    ASSERT_EQ(m_view.m_pattern.GetColumnCount(), 10);
    EXPECT_EQ(m_view.m_pattern.GetBeadCount(), expected.GetBeadCount());
    EXPECT_EQ(sheet->GetWizardData().m_widthInBeads, 10);
    EXPECT_EQ(sheet->GetWizardData().m_heightInBeads, 10);
    EXPECT_EQ(sheet->GetWizardData().m_fillColor, RGB(250, 0, 0));
    EXPECT_TRUE(IsPeyoteKind(m_view.m_pattern.m_kind));
    EXPECT_EQ(m_view.m_pattern.m_name, "Rose");
    EXPECT_TRUE(NextEnabled(sheet));
    EXPECT_FALSE(sheet->GetDlgItemText(IDC_WIZARD_STATUS).empty());

    // On the parameters page with a design built, Next ends the wizard. The sheet is gone after
    // this, so the checks that follow read the view, the window table and the store.
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(m_windows.m_pWizardSheet, nullptr);
    EXPECT_TRUE(m_view.m_pattern.IsModified());
    EXPECT_TRUE(RecordStored());
}

// The hidden colour conversion combo still decides the record's sampling mode.
TEST_F(WizardSheetWindow, HiddenConversionChoiceTakenAtApply) {
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    using Page = CWiz_3_SelectPatternParameters;
    // Hidden controls still exist and keep their values: the colour limit reads 40 although nobody
    // can see it. Apply reads them all the same.
    for (UINT id : {Page::IDC_PROPORTIONAL, Page::IDC_MAX_COLORS, Page::IDC_COLOR_MODEL, Page::IDC_CONVERSION})
        EXPECT_FALSE(page->GetDlgItem(id)->IsShown()) << id;
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_MAX_COLORS), "40");
    SizeRose(page);
    PickColor(page, 0);
    page->SetListCurSel(Page::IDC_CONVERSION, 1);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    // The second choice, index 1, ends up as sampling mode 3. A position in the combo is therefore
    // not the mode's number, and reordering its entries would change what is stored.
    EXPECT_EQ(sheet->GetWizardData().m_designParams.m_samplingMode, 3);
}

TEST_F(WizardSheetWindow, StarBuiltThenItsSideWindowOpens) {
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    // The tree decides which kind of design the page builds, so the test cannot go on without it.
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie)); // "Обычная звезда": five rays
    platform::uitest::PumpEvents();
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "4");
    page->SetDlgItemText(IDC_WIZ_HOLE, "0");
    page->SetDlgItemText(IDC_WIZ_NAME, "Star");
    PickColor(page, 1);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    EXPECT_EQ(m_view.m_pattern.m_kind, 40);
    // The 4 typed as rows becomes a ring count of 7 for this star, so the field and the design's
    // ring count are not the same number.
    EXPECT_EQ(m_view.m_pattern.m_ringCount, 7);
    EXPECT_TRUE(page->GetDlgItem(IDC_WIZ_INFO)->IsShown());

    // Back to the palettes and forward again: Next is greyed until another Apply.
    Press(*sheet, ID_WIZBACK);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    EXPECT_FALSE(NextEnabled(sheet));
    // Applied once more because returning to the page switched Next off; without this the next
    // press would not finish the wizard.
    Press(*page, IDC_WIZ_APPLY);
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(m_windows.m_pWizardSheet, nullptr);

    CWizardToolsServices services;
    // Called after the sheet has closed, as the step that follows a finished wizard. It looks at
    // the design now in the view: the star opens the side window, and the second call closes it
    // for a design of another kind.
    services.OnNewDesignWizardFinished(m_view, m_windows, m_frame);
    ASSERT_NE(m_windows.m_pVisibleStarSideDlg, nullptr);
    // A design other than a star closes it again.
    m_view.m_pattern = tools_test::Geometric(21, 3);
    services.OnNewDesignWizardFinished(m_view, m_windows, m_frame);
    EXPECT_EQ(m_windows.m_pVisibleStarSideDlg, nullptr);
}

// The size the wizard shows after Apply, "%.1f x %.1f мм" taken from its information label.
std::pair<double, double> ShownSize(CPropertyPage* page) {
    const CString info = page->GetDlgItemText(IDC_WIZ_INFO);
    // Both numbers must be read for the result to count; the unit after them is ignored. "12.5 x
    // 13.0 мм" gives 12.5 and 13.0. If the text does not fit, the expectation fails and unread
    // values stay 0.
    double width = 0, height = 0;
    EXPECT_EQ(std::sscanf(info.c_str(), "%lf x %lf", &width, &height), 2) << info;
    return {width, height};
}

// A design of the same kind and rows built straight from a bead height, its size in millimetres.
std::pair<double, double> BuiltSize(int kind, int rings, double beadMm) {
    // Builds the comparison design without the wizard, so an error in the page's own size
    // arithmetic cannot be in both numbers.
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadHeight = beadMm / 25.4;
    // A honeycomb, kind 31, has beads as wide as they are high. For a double star the kind less
    // 102 is the number of rays: 112 gives ten, so the width is 2 * tan(18°), about 0.65 of the
    // height, or 1.3 mm for 2 mm. Other kinds do not fit this formula.
    params.m_beadWidth = kind == 31 ? params.m_beadHeight : 2 * params.m_beadHeight * std::tan(GetPi() / (kind - 102));
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern design;
    EXPECT_TRUE(design.CreateFromParams(params, tools_test::Palette(), fill));
    double width = 0, height = 0;
    // The design gives its size in inches; both numbers are turned into millimetres on return.
    design.GetPhysicalSize(width, height);
    return {width * 25.4, height * 25.4};
}

// 1.6 mm beads give a double star and then a honeycomb the sizes of 1.6 mm beads: the size shown is the bead size
// typed times the star's proportions, and the honeycomb made after the star keeps the bead size.
TEST_F(WizardSheetWindow, ADoubleStarAndAHoneycombOfTypedBeadsShowTheirSize) {
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    // Selects the root's child with exactly this text. If none matches, the selection stays as it
    // was, and the check of the design's kind after Apply shows it.
    const auto choose = [&](const char* text) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(item) == wxString::FromUTF8(text))
                tree->SelectItem(item);
        platform::uitest::PumpEvents();
    };
    choose("Двойная звезда"); // ten rays
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "7");
    page->SetDlgItemText(IDC_WIZ_HOLE, "0");
    page->SetDlgItemText(IDC_WIZ_BEAD_HEIGHT, "1.6");
    page->SetDlgItemText(IDC_WIZ_NAME, "Double");
    PickColor(page, 1);
    Press(*page, IDC_WIZ_APPLY);
    ASSERT_EQ(m_view.m_pattern.m_kind, 112);
    EXPECT_NEAR(m_view.m_pattern.GetPart(0).m_beadHeight * 25.4, 1.6, 1e-6);
    const auto star = ShownSize(page);
    // The reference uses 2 mm beads and is scaled by 1.6 / 2.0 = 0.8, so the test also shows that
    // the size grows in proportion to the bead.
    const auto star2mm = BuiltSize(112, 7, 2.0);
    // The label has one decimal, so rounding alone can put it 0.05 off; the limit of 0.06 leaves a
    // little room beyond that.
    EXPECT_NEAR(star.first, star2mm.first * 0.8, 0.06) << "the shown size goes with the bead size";
    EXPECT_NEAR(star.second, star2mm.second * 0.8, 0.06);
    EXPECT_LT(star.first, 120.0) << "seven rows of 1.6 mm beads";

    // The kind is changed on the same page and nothing is typed again, so what Apply uses next is
    // what the page kept from the star.
    choose("Соты (6-угольник треугольников)");
    EXPECT_EQ(page->GetDlgItemText(IDC_WIZ_BEAD_HEIGHT), "1.6") << "as typed";
    Press(*page, IDC_WIZ_APPLY);
    ASSERT_EQ(m_view.m_pattern.m_kind, 31);
    EXPECT_NEAR(m_view.m_pattern.GetPart(0).m_beadHeight * 25.4, 1.6, 1e-6);
    // The star's beads were about 1.04 mm wide at a height of 1.6 mm. The honeycomb needs 1.6 both
    // ways, so the width has to be worked out anew and not carried over from the star.
    EXPECT_NEAR(m_view.m_pattern.GetPart(0).m_beadWidth * 25.4, 1.6, 1e-6);
    const auto comb = ShownSize(page);
    const auto comb16 = BuiltSize(31, 7, 1.6);
    EXPECT_NEAR(comb.first, comb16.first, 0.06);
    EXPECT_NEAR(comb.second, comb16.second, 0.06);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
}

// The 3D figure's sides are clamped to 2..4 when it is built, and the field shows what was built.
TEST_F(WizardSheetWindow, AFiguresSidesFieldShowsTheSidesBuilt) {
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(item) == wxString::FromUTF8("3D фигура"))
            tree->SelectItem(item);
    platform::uitest::PumpEvents();
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "5");
    page->SetDlgItemText(IDC_WIZ_NAME, "Pod");
    PickColor(page, 1);
    // One value below the range, one above it and one inside: 0 becomes 2, 9 becomes 4 and 3
    // stays. The 3 comes last, when the field holds 4 from the round before, so it also shows that
    // the sides can go down again.
    for (const auto& [typed, built] : {std::pair<const char*, int>{"0", 2}, {"9", 4}, {"3", 3}}) {
        SCOPED_TRACE(typed);
        // For this figure the field that holds a star's hole holds the number of sides.
        page->SetDlgItemText(IDC_WIZ_HOLE, typed);
        Press(*page, IDC_WIZ_APPLY);
        ASSERT_EQ(m_view.m_pattern.m_kind, KIND_POD);
        // The built design and the text in the field are checked separately, since limiting one
        // does not change the other.
        EXPECT_EQ(m_view.m_pattern.m_podCellMap.GetSideCount(), built);
        EXPECT_EQ(page->GetDlgItemText(IDC_WIZ_HOLE), std::to_string(built));
    }
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
}

// The geometric page's name and "Применить" stay where they were after the first Apply shows the design's size, so
// a second click there applies again.
TEST_F(WizardSheetWindow, GeometricApplyRowStaysInPlaceAfterTheFirstApply) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest on this display";
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie));
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "4");
    page->SetDlgItemText(IDC_WIZ_HOLE, "0");
    page->SetDlgItemText(IDC_WIZ_NAME, "First");
    PickColor(page, 1);
    // The sheet is brought to the front and its events are run before any position is read; a
    // rectangle taken while the window is still moving would be of no use for the comparison.
    sheet->Raise();
    platform::uitest::PumpUntil([sheet] { return sheet->IsShownOnScreen(); });
    platform::uitest::PumpEvents();
    wxWindow* apply = page->GetDlgItem(IDC_WIZ_APPLY);
    wxWindow* name = page->GetDlgItem(IDC_WIZ_NAME);
    const wxRect applyBefore = apply->GetScreenRect();
    const wxRect nameBefore = name->GetScreenRect();
    // The middle of the button as it is before the first click. The same screen point is used for
    // both clicks, so if the row moved down when the size label appeared, the second would miss
    // the button.
    const CPoint click(applyBefore.x + applyBefore.width / 2, applyBefore.y + applyBefore.height / 2);
    platform::uitest::XClickAt(click);
    // The design's name tells which Apply has run: it becomes "First" after this click and
    // "Second" only if the later click reaches the button too.
    ASSERT_TRUE(platform::uitest::PumpUntil([this] { return m_view.m_pattern.m_name == "First"; }));
    ASSERT_TRUE(page->GetDlgItem(IDC_WIZ_INFO)->IsShown());
    // Gives the page time to lay itself out after the label is shown; a shift that came late would
    // otherwise escape the comparison.
    platform::uitest::PumpEvents();
    EXPECT_EQ(apply->GetScreenRect(), applyBefore);
    EXPECT_EQ(name->GetScreenRect(), nameBefore);
    // The person's second click lands on the button again.
    page->SetDlgItemText(IDC_WIZ_NAME, "Second");
    platform::uitest::XClickAt(click);
    EXPECT_TRUE(platform::uitest::PumpUntil([this] { return m_view.m_pattern.m_name == "Second"; }));
}

// Keys typed into the parameters pages' number fields: letters and signs do nothing, a second point is refused,
// a gap above 20 is taken back. Each row: the field, what is typed into it emptied, what it then holds.
TEST_F(WizardSheetWindow, NumberFieldsTakeOnlyNumbers) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest";
    WritePalette();
    CWizardSheet* sheet = Open();
    struct Case {
        UINT field;
        const char* typed;
        const char* held;
    };
    // The field is emptied without keys, then the text goes in key by key through the X server,
    // because the filter acts on typing. A case's result therefore does not depend on the case
    // before it.
    const auto typeInto = [](CPropertyPage* page, const Case& c) {
        page->SetDlgItemText(c.field, "");
        EXPECT_TRUE(platform::uitest::TypeThroughX(page->GetDlgItem(c.field), c.typed));
        EXPECT_EQ(page->GetDlgItemText(c.field), c.held) << c.field << " " << c.typed;
    };
    CPropertyPage* classic = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    // The first two cases type into the physical width and height, so that way of giving the size
    // is chosen first.
    Choose(classic, IDC_WIZ_SIZE_PHYSICAL);
    // In "ab-1.2.3x" the letters, the sign and the second point are dropped, and 1 . 2 3 remain.
    // For the gap, 2 is accepted, but the 5 would make 25, above 20, so the field goes back to
    // "2".
    for (const Case& c : {Case{IDC_WIZ_WIDTH, "ab-1.2.3x", "1.23"}, Case{IDC_WIZ_HEIGHT, "zz9", "9"},
                          Case{IDC_WIZ_BEAD_WIDTH, "ab-1.2.3x", "1.23"}, Case{IDC_WIZ_BEAD_HEIGHT, "x1.6", "1.6"},
                          Case{IDC_WIZ_GAP, "q0.25", "0.25"}, Case{IDC_WIZ_GAP, "25", "2"}})
        typeInto(classic, c);

    // Two steps back, from the parameters to the palettes and on to the project type, which is
    // where WalkToParameters has to start.
    Press(*sheet, ID_WIZBACK);
    Press(*sheet, ID_WIZBACK);
    CPropertyPage* geometric = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(geometric->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie)); // a star: rows and hole
    platform::uitest::PumpEvents();
    // Rows and hole are whole numbers, so even a first point is refused there: "zz-9.x" leaves
    // "9". The bead height takes one point and drops the second.
    for (const Case& c : {Case{IDC_WIZ_WIDTH_BEADS, "zz-9.x", "9"}, Case{IDC_WIZ_HOLE, "a1b", "1"},
                          Case{IDC_WIZ_BEAD_HEIGHT, "ab1.6.x", "1.6"}})
        typeInto(geometric, c);
}

TEST_F(WizardSheetWindow, CancelAfterApplyPutsTheDesignBack) {
    WritePalette();
    // The earlier design is put into the view before the wizard opens, so it is the one Cancel has
    // to return to.
    m_view.m_pattern = tools_test::Geometric(21, 3);
    const int beads = m_view.m_pattern.GetBeadCount();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    SizeRose(page);
    PickColor(page, 0);
    Press(*page, IDC_WIZ_APPLY);
    // Makes sure that Apply did replace the design; without this the checks after Cancel could
    // pass with nothing having been undone.
    ASSERT_NE(m_view.m_pattern.m_kind, 21);
    Press(*sheet, IDCANCEL);
    EXPECT_EQ(m_windows.m_pWizardSheet, nullptr);
    EXPECT_EQ(m_view.m_pattern.m_kind, 21);
    EXPECT_EQ(m_view.m_pattern.GetBeadCount(), beads);
    // Cancel takes back the design but not the choices made in the wizard: their record is stored
    // all the same.
    EXPECT_TRUE(RecordStored());
}

TEST_F(WizardSheetWindow, PaletteNeededBeforeParameters) {
    // No palette is written in this test, so the palette page has nothing to choose from.
    CWizardSheet* sheet = Open();
    Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), IDC_WIZ_TYPE_GEOMETRIC);
    Press(*sheet, ID_WIZNEXT);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    Press(*sheet, ID_WIZNEXT);
    // Next is refused with one message and the page stays, but Back still works, so the user is
    // not stuck on the page.
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    Press(*sheet, ID_WIZBACK);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PROJECT_TYPE);
}

TEST_F(WizardSheetWindow, OpenedPaletteListedOnce) {
    WritePalette();
    CString other;
    ASSERT_TRUE(GetPaletteKindFolder(other, 0));
    const CString listedPath = other + "/Preciosa.bpl";
    // The variable held the palette folder until here; from now on it is the path of the second
    // palette, which lies outside that folder.
    other = CString(m_root.c_str()) + "/Toho.bpl";
    CColorSet toho = tools_test::Palette();
    // One colour more than the shared palette's four, so the count of 5 below shows that this file
    // was loaded and not the listed one.
    toho.AddColor(CPaletteColor(CRgbColor(RGB(1, 2, 3)), "T"));
    ASSERT_TRUE(toho.SaveFile(other));
    CWizardSheet* sheet = Open();
    Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), IDC_WIZ_TYPE_CLASSIC);
    Press(*sheet, ID_WIZNEXT);
    CPropertyPage* page = sheet->GetActivePage();
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    platform::uitest::CScriptedCommonDialogs dialogs;
    // A palette that is already listed brings a message and is not added again, but it still
    // becomes the current one. The second file is new, so the number of messages stays at one.
    dialogs.ChooseFile(listedPath);
    Press(*page, CWiz_2B_SelectPalette::IDC_OPEN);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(page->GetDlgItemText(CWiz_2B_SelectPalette::IDC_PATH), listedPath);
    dialogs.ChooseFile(other);
    Press(*page, CWiz_2B_SelectPalette::IDC_OPEN);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(page->GetDlgItemText(CWiz_2B_SelectPalette::IDC_PATH), other);
    EXPECT_EQ(sheet->GetPalettePageColorSet().GetColorCount(), 5);
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    EXPECT_EQ(sheet->GetWizardData().m_palettePath, other);
}

TEST_F(WizardSheetWindow, PastedPictureTakenAndDownloaderAskedFor) {
    platform::CMemoryClipboard clipboard;
    // Declared after the clipboard and so destroyed before it, which keeps the program from being
    // left with a clipboard that no longer exists.
    const auto installed = platform::InstallClipboard(&clipboard);
    CWizardSheet* sheet = Open();
    ASSERT_TRUE(sheet->SetActivePage(WIZ_PAGE_ORIGINAL_IMAGE));
    CPropertyPage* page = sheet->GetActivePage();
    using Page = CWiz_2A_SelectOriginalImage;
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_CROP)->IsEnabled());
    // The clipboard is still empty, so pasting has to explain itself with a message and add
    // nothing to the list.
    Press(*page, Page::IDC_PASTE);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(IDS_CLIPBOARD_HAS_NO_PICTURE));

    bool ok = false;
    // Four pixels wide and three high; the different sides let the record's width of 4 be told
    // from the height.
    CImage picture(4, 3, &ok, RGB(10, 20, 30));
    ASSERT_TRUE(ok && picture.CopyToClipboard(nullptr, 96));
    Press(*page, Page::IDC_PASTE);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    ASSERT_EQ(page->GetListCount(Page::IDC_LIST), 1);
    EXPECT_EQ(page->GetListCurSel(Page::IDC_LIST), 0);
    CString folder;
    ASSERT_TRUE(GetOriginalImageFolder(folder));
    // A pasted picture has no file of its own. It is saved as a PNG in the folder for originals,
    // and the list shows the name without the extension, so the path is put together again here.
    const CString saved = folder + page->GetListItemText(Page::IDC_LIST, 0) + ".png"; // the folder ends in "/"
    EXPECT_TRUE(std::filesystem::exists(saved));

    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    EXPECT_EQ(sheet->GetWizardData().m_picturePath, saved);
    EXPECT_EQ(sheet->GetWizardData().m_pictureWidth, 4);

    // Pictures brought by another program: without author folders the downloader is wanted, and it is missing.
    sheet->UpdateImagePage();
    platform::uitest::PumpEvents();
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text, LoadResString(IDS_LOADER_NOT_FOUND));
}

TEST_F(WizardSheetWindow, ExistingDesignOpened) {
    const CString path = CString(m_root.c_str()) + "/Old.wvd";
    m_view.m_pattern = tools_test::Geometric(22, 4);
    // The file holds kind 22 while the view is then given kind 21, so a 22 in the view after Apply
    // can only have come from the file.
    ASSERT_TRUE(m_view.WriteDesignFile(path, false));
    m_view.m_pattern = tools_test::Geometric(21, 3);
    // The first of the two recent files does not exist and is left out, which is why the list
    // starts with a single entry.
    m_wizardFrame.recentDesigns = {CString(m_root.c_str()) + "/Gone.wvd", path};
    CWizardSheet* sheet = Open();
    Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), IDC_WIZ_TYPE_EXISTING);
    Press(*sheet, ID_WIZNEXT);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_EXISTING_DESIGN);
    CPropertyPage* page = sheet->GetActivePage();
    EXPECT_EQ(page->GetListCount(CWiz_2C_SelectExistedProjectPage::IDC_LIST), 1);
    EXPECT_FALSE(NextEnabled(sheet));
    // A file opened by hand is added at the end, even when it is listed.
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        // Both helpers live only in this block, so the preview and the scripted file dialog are
        // gone before the rest of the test.
        const auto previews = InstallDesignFilePreview();
        dialogs.ChooseFiles({path}, 0, {path}); // selected first: the preview loads it
        Press(*page, CWiz_2C_SelectExistedProjectPage::IDC_OPEN);
    }
    EXPECT_EQ(page->GetListCount(CWiz_2C_SelectExistedProjectPage::IDC_LIST), 2);
    EXPECT_EQ(page->GetListCurSel(CWiz_2C_SelectExistedProjectPage::IDC_LIST), 1);
    EXPECT_FALSE(page->GetDlgItemText(CWiz_2C_SelectExistedProjectPage::IDC_INFO).empty());
    Press(*page, CWiz_2C_SelectExistedProjectPage::IDC_APPLY);
    EXPECT_EQ(m_view.m_pattern.m_kind, 22);
    EXPECT_TRUE(NextEnabled(sheet));
    // Next goes on to the picture page, which wants a picture.
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_ORIGINAL_IMAGE);
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_ORIGINAL_IMAGE);
    EXPECT_FALSE(m_boxes.Boxes().empty());
}

// A palette whose colours the finder tells apart by their codes.
void WriteCodedPalette(const CString& path) {
    CColorSet palette;
    // The codes are out of alphabetical order on purpose of the tests: C3 is entry 2 here and
    // would be in another row once sorted by code, so a row number and an entry cannot be mixed up
    // unnoticed.
    const std::pair<const char*, COLORREF> colors[] = {
        {"D4", RGB(0, 0, 0)}, {"A1", RGB(255, 255, 255)}, {"C3", RGB(250, 0, 0)}, {"B2", RGB(0, 250, 0)}};
    for (const auto& [code, color] : colors) {
        palette.AddColor(CPaletteColor(CRgbColor(color), code));
    }
    ASSERT_TRUE(palette.SaveFile(path));
}

// The palette page and the parameters page show the palette in the suite's colour list, with its finder, column
// chooser and corner button; the parameters page starts at the colour nearest to the record's.
TEST_F(WizardSheetWindow, ColourListsFindAndChooseColumns) {
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    std::filesystem::create_directories(folder);
    WriteCodedPalette(folder + "/Preciosa.bpl");
    CWizardSheet* sheet = Open();
    Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), IDC_WIZ_TYPE_CLASSIC);
    Press(*sheet, ID_WIZNEXT);
    CPropertyPage* palettePage = sheet->GetActivePage();
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    CWizardColorList* shown = ColorList(palettePage, CWiz_2B_SelectPalette::IDC_COLORS);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetItemCount(), 4);
    EXPECT_GT(shown->GetColumnCount(), 0);
    ASSERT_NE(shown->GetCornerButton(), nullptr);
    EXPECT_TRUE(shown->GetCornerButton()->IsShown());

    // The finder selects the colour by its code.
    Press(*palettePage, IDC_WIZ_FIND_COLOR);
    // Checked first because front() needs at least one finder in the list.
    ASSERT_EQ(platform::uitest::ShownTopLevels<CFindBeadDlg>().size(), 1u);
    // A weak reference turns null when the window is destroyed, so the finder's end can be tested
    // later without touching a deleted object.
    wxWeakRef<CFindBeadDlg> finder = platform::uitest::ShownTopLevels<CFindBeadDlg>().front();
    ASSERT_TRUE(finder);
    EXPECT_TRUE(finder->IsShown());
    finder->SetDlgItemText(CFindBeadDlg::IDC_SEARCH_TEXT, "C3");
    finder->Search(ID_FIND_FIRST);
    // "C3" is the third colour written, so its entry index is 2.
    EXPECT_EQ(shown->GetSelectedEntryIndex(), 2);
    // A second press keeps the one finder.
    Press(*palettePage, IDC_WIZ_FIND_COLOR);
    EXPECT_EQ(platform::uitest::ShownTopLevels<CFindBeadDlg>(), std::vector<CFindBeadDlg*>{finder.get()});
    {
        // The script has to exist before the button is pressed, because the column chooser it
        // answers is modal. The block ends the script once the chooser has closed.
        platform::uitest::CDialogScript script;
        script.When(135).Press(IDCANCEL);
        Press(*palettePage, IDC_WIZ_COLUMNS);
    }

    // Leaving the page closes its finder.
    sheet->GetWizardData().m_fillColor = RGB(240, 20, 10);
    Press(*sheet, ID_WIZNEXT);
    CPropertyPage* page = sheet->GetActivePage();
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    // The finder is deleted at idle time, so the weak reference is read after an idle round.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(finder);

    CWizardColorList* colors = ColorList(page, IDC_WIZ_COLORS);
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->GetItemCount(), 4);
    COLORREF color = 0;
    int index = -1;
    ASSERT_TRUE(colors->GetSelectedColor(color, index));
    EXPECT_EQ(color, RGB(250, 0, 0));
    EXPECT_EQ(index, 2);
    for (UINT id : {IDC_WIZ_FIND_COLOR, IDC_WIZ_COLUMNS})
        EXPECT_TRUE(page->GetDlgItem(id)->IsShown()) << id;
    ASSERT_NE(colors->GetCornerButton(), nullptr);
    Press(*page, IDC_WIZ_FIND_COLOR);
    ASSERT_EQ(platform::uitest::ShownTopLevels<CFindBeadDlg>().size(), 1u);
    {
        platform::uitest::CDialogScript script;
        script.When(135).Press(IDOK);
        Press(*page, IDC_WIZ_COLUMNS);
    }

    // Sorted by a column, the rows no longer follow the palette: Apply takes the chosen row's own entry.
    for (int click = 0; click < 2 && colors->GetModel().GetItemData(0) == 0; ++click)
        colors->OnColumnClick(0);
    const int entry = colors->GetModel().GetItemData(0);
    ASSERT_NE(entry, 0);
    colors->SelectShowFocus(0);
    SizeRose(page);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    EXPECT_EQ(sheet->GetWizardData().m_fillColorIndex, entry);
    // Index and colour in the record must belong to the same entry. Taking the row number, which
    // is 0 here, would give another colour.
    EXPECT_EQ(sheet->GetWizardData().m_fillColor, sheet->GetPalettePageColorSet().GetColor(entry)->GetColorRef());
    const CDesignPart& part = m_view.m_pattern.GetPart(0);
    ASSERT_FALSE(part.m_beads.empty());
    // A bead's index points into the part's own palette, which need not be numbered like the
    // wizard's, so the colours are compared and not the indexes.
    EXPECT_EQ(part.m_palette.GetColor(part.m_beads[0].GetColorIndex())->GetColorRef(),
              sheet->GetWizardData().m_fillColor);
    // Closing the wizard with a finder open takes the finder with it.
    Press(*sheet, IDCANCEL);
    wxTheApp->ProcessIdle();
    platform::uitest::PumpEvents();
}

// Each list keeps its columns under its own name for the next wizard.
TEST_F(WizardSheetWindow, ColourListsKeepTheirColumns) {
    WritePalette();
    CWizardSheet* sheet = Open();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    // Each list gets columns that differ from the other's in number and ids, so a mix-up of the
    // two stored names would show.
    ColorList(page, IDC_WIZ_COLORS)->SetColumns({CColumnInfo(3, -7), CColumnInfo(0, -7)});
    Press(*sheet, ID_WIZBACK);
    ColorList(sheet->GetActivePage(), CWiz_2B_SelectPalette::IDC_COLORS)->SetColumns({CColumnInfo(39, -7)});
    // Closed with Cancel: the columns are kept although no design was made.
    Press(*sheet, IDCANCEL);
    wxTheApp->ProcessIdle();
    platform::uitest::PumpEvents();
    const struct {
        const char* name;
        std::vector<int> ids;
    } cases[] = {{"NewDesignColor_18_May_2021", {3, 0}}, {"PaletteColorsNewDesignWizard_18_May_2021", {39}}};
    for (const auto& c : cases) {
        CColorListData stored(1);
        ASSERT_TRUE(LoadColorListViewParams(c.name, stored)) << c.name;
        std::vector<int> ids;
        for (const CColumnInfo& column : stored.m_columns)
            ids.push_back(column.m_id);
        // The vectors are compared as they stand, so the order of the columns has to survive as
        // well: 3 comes before 0.
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // The next wizard shows them.
    sheet = Open();
    page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    EXPECT_EQ(ColorList(page, IDC_WIZ_COLORS)->GetColumnCount(), 2);
}

// Apply on the existing-design page: nothing selected asks for a design, a file gone since the listing fails.
TEST_F(WizardSheetWindow, ExistingDesignRefusals) {
    const CString path = CString(m_root.c_str()) + "/Old.wvd";
    m_view.m_pattern = tools_test::Geometric(22, 4);
    ASSERT_TRUE(m_view.WriteDesignFile(path, false));
    m_view.m_pattern = tools_test::Geometric(21, 3);
    m_wizardFrame.recentDesigns = {path};
    CWizardSheet* sheet = Open();
    Choose(sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), IDC_WIZ_TYPE_EXISTING);
    Press(*sheet, ID_WIZNEXT);
    CPropertyPage* page = sheet->GetActivePage();
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_EXISTING_DESIGN);
    using Page = CWiz_2C_SelectExistedProjectPage;
    // Takes the selection away, so Apply has no design to open and has to ask for one.
    page->SetListCurSel(Page::IDC_LIST, -1);
    Press(*page, Page::IDC_APPLY);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, LoadResString(IDS_NO_EXISTING_DESIGN));
    page->SetListCurSel(Page::IDC_LIST, 0);
    // Removed only after the page has listed it, so the entry can still be selected and the
    // failure comes from loading.
    std::filesystem::remove(path);
    Press(*page, Page::IDC_APPLY);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text, LoadResString(IDS_DESIGN_LOAD_ERROR));
    // A failed load must leave the design in the view untouched and Next switched off.
    EXPECT_EQ(m_view.m_pattern.m_kind, 21);
    EXPECT_FALSE(NextEnabled(sheet));
}

// A recent picture that cannot be read is shown in red and offered for removal; Yes drops it from both lists.
TEST_F(WizardSheetWindow, DamagedRecentPictureRemoved) {
    const CString bad = CString(m_root.c_str()) + "/Broken.png";
    { std::ofstream(bad.c_str()) << "not a picture"; }
    std::vector<CString> removed;
    m_wizardFrame.recentPictures = {bad};
    // The callback only notes the path and leaves recentPictures as it is, so each round of the
    // loop starts from the same list.
    m_wizardFrame.removeRecentPicture = [&removed](const CString& path) { removed.push_back(path); };
    // No comes first and must leave the list at one entry with nothing removed. Yes then empties
    // it and calls the callback once.
    for (const int answer : {IDNO, IDYES}) {
        // The answer is queued before the page is shown, because the question comes up while the
        // page is opening.
        m_boxes.Answer(answer);
        CWizardSheet* sheet = Open();
        sheet->GetWizardData().m_picturePath = bad;
        ASSERT_TRUE(sheet->SetActivePage(WIZ_PAGE_ORIGINAL_IMAGE));
        platform::uitest::PumpEvents();
        CPropertyPage* page = sheet->GetActivePage();
        using Page = CWiz_2A_SelectOriginalImage;
        EXPECT_EQ(page->GetDlgItemText(Page::IDC_INFO), FormatBadPictureInfo(bad));
        EXPECT_EQ(page->GetDlgItem(Page::IDC_INFO)->GetForegroundColour(), wxColour(0xC0, 0, 0));
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_EQ(m_boxes.Boxes().back().text,
                  FormatString(LoadResString(IDS_REMOVE_BAD_PICTURE).c_str(), bad.c_str()));
        EXPECT_EQ(page->GetListCount(Page::IDC_LIST), answer == IDYES ? 0 : 1) << answer;
        EXPECT_EQ(removed.size(), answer == IDYES ? 1u : 0u) << answer;
        sheet->CloseToolWindow();
        platform::uitest::PumpEvents();
    }
    // One question for each round, so the damaged picture is not asked about twice in the same
    // wizard.
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
}

// The sheet keeps its status line left of its buttons and comes back onto the display when a page makes it grow;
// the bead shapes are listed with their icons under "Форма бисера" and Apply takes the chosen one.
TEST_F(WizardSheetWindow, SheetLayoutAndShapeList) {
    WritePalette();
    CWizardSheet* sheet = Open();
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Puts the top of the sheet 60 pixels above the lower edge of the display, so most of it hangs
    // below. It has to be moved back up when the parameters page comes.
    sheet->Move(area.x, area.GetBottom() - 60);
    platform::uitest::PumpEvents();
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    for (int i = 0; i < 5; ++i)
        platform::uitest::PumpEvents();
    EXPECT_LE(sheet->GetRect().GetBottom(), area.GetBottom());
    const wxRect status = sheet->GetDlgItem(IDC_WIZARD_STATUS)->GetRect();
    const wxRect back = sheet->GetDlgItem(ID_WIZBACK)->GetRect();
    EXPECT_EQ(status.GetSize(), wxSize(440, 38));
    EXPECT_LT(status.GetRight(), back.GetLeft());
    // The rectangle has the status line's own columns and the Back button's rows, so they can only
    // fail to meet in height. Together with the check above, the line is beside the buttons and
    // not over or under them.
    EXPECT_TRUE(status.Intersects(wxRect(status.x, back.y, status.width, back.height)));

    auto* shapes = dynamic_cast<wxListCtrl*>(page->GetDlgItem(IDC_WIZ_SHAPES));
    ASSERT_NE(shapes, nullptr);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(shapes->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), platform::ToWx(LoadResString(IDS_SHAPE_COLUMN)));
    ASSERT_NE(shapes->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    EXPECT_EQ(shapes->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 22);
    ASSERT_GT(shapes->GetItemCount(), 3);
    // The code is kept in the row's item data and read before Apply, since a row's position need
    // not be the shape's code.
    const int code = static_cast<int>(shapes->GetItemData(3));
    shapes->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SizeRose(page);
    PickColor(page, 1);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
    // The record counts shapes from one above the list's code: a row with code 5 is stored as 6.
    EXPECT_EQ(sheet->GetWizardData().m_beadShape, code + 1);
}

} // namespace
