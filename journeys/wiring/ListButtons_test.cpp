// The started Stitchora's colour lists on the design settings' contour page and the symbols sheet's colour and
// size pages: each page's "Поиск..." opens the finder over its own list and "Колонки..." the column chooser of
// that list's columns.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/DesignPreferences.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/SymbolColorPage.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/TabView.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

namespace wiring_list_buttons_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// A check box or radio button of a page clicked as a person clicks it.
void ClickChoice(CPropertyPage& page, UINT id) {
    wxWindow* control = page.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    auto* box = dynamic_cast<wxCheckBox*>(control);
    ASSERT_TRUE(box != nullptr || dynamic_cast<wxRadioButton*>(control) != nullptr)
        << "no check box or radio button " << id;
    // A check box turns over; a radio button is chosen.
    ASSERT_TRUE(ClickToShow(control, box == nullptr || !box->GetValue())) << id;
}

// The page's find and columns buttons act on `list`: the chooser shows the list's own columns, and the finder
// opens over the list.
void ExpectListButtonsAct(CPropertyPage& page, CColorListCtrl* list, UINT find, UINT columns, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(list, nullptr);
    for (UINT id : {find, columns}) {
        ASSERT_NE(page.GetDlgItem(id), nullptr) << id;
        ASSERT_TRUE(page.GetDlgItem(id)->IsShown() && page.GetDlgItem(id)->IsEnabled()) << id;
    }
    const int shown = list->GetColumnCount();
    int offered = -1;
    platform::uitest::CDialogScript script;
    script.When(CSelectDisplayingColumnsDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& w) {
            auto* dialog = dynamic_cast<CSelectDisplayingColumnsDlg*>(w.GetModalWindow());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->GetList(CColumnChooserModel::USED)->GetItemCount();
        })
        .Press(IDCANCEL);
    platform::uitest::ClickButton(page.GetDlgItem(columns));
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u) << "the column chooser showed";
    EXPECT_GT(shown, 0);
    EXPECT_EQ(offered, shown) << "it offers the list's own columns";
    EXPECT_EQ(list->GetColumnCount(), shown) << "cancelled, the list keeps them";

    platform::uitest::ClickButton(page.GetDlgItem(find));
    PumpEvents();
    CFindBeadDlg* finder = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (auto* candidate = dynamic_cast<CFindBeadDlg*>(child))
            finder = candidate;
    ASSERT_NE(finder, nullptr) << "the finder opens over the page's list";
    EXPECT_TRUE(finder->IsShown());
    // The finder looks for a code in this list: the second colour's code selects its row.
    CString code;
    ASSERT_TRUE(list->GetItemMfgCode(1, code));
    finder->SetDlgItemText(CFindBeadDlg::IDC_SEARCH_TEXT, code);
    finder->Search(ID_FIND_FIRST);
    EXPECT_EQ(list->GetSelectedMfgCode(), code);
    finder->DestroyWindow();
    PumpEvents();
}

TEST(Wiring, TheContourAndSymbolPagesFindAndChooseColumnsInTheirLists) {
    CJourneyHome home("w-list-buttons");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = stitchora.View();

    // The contour page's buttons act once the contour shows in the custom mode.
    stitchora.Command(ID_DESIGN_SETTINGS);
    auto* design = dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet);
    ASSERT_NE(design, nullptr);
    auto* contour = platform::uitest::PageOf<CBeadContourPage>(*design);
    ASSERT_NE(contour, nullptr);
    design->SetActivePage(design->GetPageIndex(contour));
    PumpEvents();
    EXPECT_FALSE(contour->GetDlgItem(CBeadContourPage::IDC_FIND)->IsEnabled()) << "the contour starts off";
    ClickChoice(*contour, CBeadContourPage::IDC_SHOW_CONTOUR);
    ClickChoice(*contour, CBeadContourPage::IDC_MODE_CUSTOM);
    ExpectListButtonsAct(*contour, platform::uitest::DlgItem<CColorListCtrl>(*contour, CBeadContourPage::IDC_COLORS), CBeadContourPage::IDC_FIND, CBeadContourPage::IDC_COLUMNS,
                         "contour page");
    design->CloseToolWindow();
    PumpEvents();

    // The symbols sheet's colour and size pages.
    stitchora.Command(ID_SYMBOLS_SETUP);
    auto* symbols = dynamic_cast<CPaletteSymbolsSheet*>(view->m_pPaletteSymbolsSheet);
    ASSERT_NE(symbols, nullptr);
    auto& colours = (*platform::uitest::PageOf<CPaletteSymbolsCustomizeColorPage4>(*symbols));
    symbols->SetActivePage(symbols->GetPageIndex(&colours));
    PumpEvents();
    ExpectListButtonsAct(colours, platform::uitest::DlgItem<CColorListCtrl>(colours, CPaletteSymbolsCustomizeColorPage4::IDC_COLORS), CPaletteSymbolsCustomizeColorPage4::IDC_FIND,
                         CPaletteSymbolsCustomizeColorPage4::IDC_COLUMNS, "symbol colours page");
    auto& sizes = (*platform::uitest::PageOf<CPaletteSymbolsCustomizeColorPage5>(*symbols));
    symbols->SetActivePage(symbols->GetPageIndex(&sizes));
    PumpEvents();
    ExpectListButtonsAct(sizes, platform::uitest::DlgItem<CColorListCtrl>(sizes, CPaletteSymbolsCustomizeColorPage5::IDC_COLORS), CPaletteSymbolsCustomizeColorPage5::IDC_FIND,
                         CPaletteSymbolsCustomizeColorPage5::IDC_COLUMNS, "symbol sizes page");
    symbols->CloseToolWindow();
    PumpEvents();
    view->m_pattern.SetModified(false);
}

} // namespace wiring_list_buttons_test
