// The preference sheets' windows on their own: the application sheet's pages over a settings record and a toolbar,
// the design sheet over a small design, the bead-shape panel set-up and the About box.
#include "app/PreferencePreviews.h"
#include "app/PreferenceRules.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/AppPreferences.h"
#include "app/ui/BeadShapePanelDlg.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/ShortcutPages.h"
#include "app/ui/testing/CommandRows.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "design/BeadCell.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/BuildDate.h"
#include "foundation/ClipboardText.h"
#include "foundation/MemoryStream.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScreenImage.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/treectrl.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;

CString W(std::string_view utf8) {
    return platform::Utf8ToCp1251(utf8);
}

template <class T> T& SheetOf(IModalWindow& window) {
    return *dynamic_cast<T*>(window.GetModalWindow());
}

// In part 0: three colours, three beads of colours 1, 2, 0.
CPattern MakeDesign(int kind = 0) {
    CColorSet palette;
    for (int i = 0; i < 3; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(60 * i, 100, 200)), ("M" + std::to_string(i)).c_str()));
    CPattern design;
    design.Clear(palette, true);
    design.m_kind = kind;
    design.m_physicalWidth = 0.3;
    design.m_physicalHeight = 0.1;
    design.m_renderPixelBudget = 4 * 1920 * 1080;
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int i = 0; i < 3; ++i) {
        CBeadCell bead((i + 0.5) / 3, 0.5);
        CBeadSubCell sub;
        sub.m_colorIndex = (i + 1) % 3;
        sub.m_shown = 1;
        bead.m_subCells.push_back(sub);
        part.m_beads.push_back(bead);
    }
    design.SetModified(false);
    return design;
}

class PrefsWindows : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_data.SetDefaults();
        m_previous = GetAppData();
        SetAppData(&m_data);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("prefs"), wxDefaultPosition, wxSize(900, 700));
        m_frame->Show();
        LastAppSheetPage() = 0;
        LastDesignSheetPage() = 0;
        LastShortcutTab() = 0;
        LastToolbarTab() = 0;
    }
    void TearDown() override {
        m_frame->Destroy();
        PumpEvents();
        SetAppData(m_previous);
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }

    CAppPrefsContext AppContext() {
        CAppPrefsContext context;
        context.data = &m_data;
        context.setRecentMax = [this](int count) { m_recentMax.push_back(count); };
        context.repaintStatusBar = [this] { ++m_statusRepaints; };
        context.installShortcuts = [this](const CAcceleratorStore& store) { m_installed = store; };
        return context;
    }
    CDesignPrefsContext DesignContext(CPattern& design) {
        CDesignPrefsContext context;
        context.design = &design;
        context.data = &m_data;
        context.screen = CSize(1920, 1080);
        context.redraw = [this] { ++m_redraws; };
        context.hasDesign = [] { return true; };
        context.setRulerUnit = [this](int unit) { m_rulerUnits.push_back(unit); };
        context.closed = [this] { ++m_closed; };
        return context;
    }

    platform::HookSet m_hooks;
    CAppData m_data;
    CAppData* m_previous = nullptr;
    wxFrame* m_frame = nullptr;
    std::vector<int> m_recentMax;
    int m_statusRepaints = 0;
    CAcceleratorStore m_installed;
    int m_redraws = 0;
    int m_closed = 0;
    std::vector<int> m_rulerUnits;
};

TEST_F(PrefsWindows, GeneralPageRefusesAFewBeadsOnItsFieldAndStoresTheRest) {
    m_data.nRecentCount = 16;
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Type(CStartupOptPage::IDC_MAX_BEADS, "1500000")
        .Then([](IModalWindow& w) {
            EXPECT_EQ(ScriptHost(w, CStartupOptPage::IDC_MAX_BEADS_LABEL)
                          ->GetDlgItemText(CStartupOptPage::IDC_MAX_BEADS_LABEL),
                      W("Максимальное число бусинок 1 500 000"));
        })
        .Type(CStartupOptPage::IDC_MAX_BEADS, "100000")
        .Press(ID_APPLY_NOW)
        .ExpectMessage(W("Неверное значение максимального числа бусинок 100 000.\nВеличина должна быть в диапазоне "
                         "200 000 - 7 000 000"))
        .Then(
            [](IModalWindow& w) { EXPECT_EQ(wxWindow::FindFocus(), ScriptControl(w, CStartupOptPage::IDC_MAX_BEADS)); })
        .Type(CStartupOptPage::IDC_MAX_BEADS, "1500000")
        .Type(CStartupOptPage::IDC_SIMILAR, "40")
        .Press(IDOK);
    CCustParamApp sheet(AppContext(), m_frame);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(m_data.nMaxBeads, 1500000);
    EXPECT_EQ(m_data.nSimilarColors, 32u);
    // The list was told its count at both applies.
    EXPECT_EQ(m_recentMax, (std::vector<int>{16, 16}));
}

TEST_F(PrefsWindows, CancelOnTheThirdTabReopensThere) {
    {
        CDialogScript script;
        script.When(CCustParamApp::IDS_CAPTION)
            .Then([](IModalWindow& w) { EXPECT_TRUE(SheetOf<CCustParamApp>(w).SetActivePage(2)); })
            .Press(IDCANCEL);
        CCustParamApp sheet(AppContext(), m_frame);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { EXPECT_EQ(SheetOf<CCustParamApp>(w).GetActiveIndex(), 2); })
        .Press(IDCANCEL);
    CCustParamApp sheet(AppContext(), m_frame);
    sheet.DoModal();
}

TEST_F(PrefsWindows, StatusBarPageStoresItsFlagsAndRepaints) {
    m_data.bStatusBeadInfo = m_data.bStatusDesignInfo = m_data.bStatusPaletteInfo = true;
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { SheetOf<CCustParamApp>(w).SetActivePage(2); })
        .Tick(CStatusbarInfoPage::IDC_DESIGN_INFO, BST_UNCHECKED)
        .Press(IDOK);
    CCustParamApp sheet(AppContext(), m_frame);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(m_data.bStatusBeadInfo);
    EXPECT_FALSE(m_data.bStatusDesignInfo);
    EXPECT_TRUE(m_data.bStatusPaletteInfo);
    EXPECT_EQ(m_statusRepaints, 1);
}

TEST_F(PrefsWindows, BeadSizeButtonsBeepWithoutTheParameterDialog) {
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { SheetOf<CCustParamApp>(w).SetActivePage(3); })
        .Press(CBeadSizePage::IDC_ADD)
        .Press(CBeadSizePage::IDC_EDIT)
        .Press(IDOK);
    CCustParamApp sheet(AppContext(), m_frame);
    sheet.DoModal();
    EXPECT_EQ(script.Recorder().Beeps().size(), 2u);
    // OK rewrites the table from the rows: "3" keeps five decimals.
    EXPECT_FLOAT_EQ(m_data.beadSizes[2].m_width, 0.33333f);
}

TEST_F(PrefsWindows, ShortcutPageAssignsFreeKeysAndRefusesAnotherCommands) {
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { SheetOf<CCustParamApp>(w).SetActivePage(1); })
        .Then([](IModalWindow& w) {
            CCustShortcutKeyPage& page = *platform::uitest::PageOf<CCustShortcutKeyPage>(SheetOf<CCustParamApp>(w));
            // A remembered tab beyond the tabs was cut back to the first.
            ASSERT_GT(page.GetTabCount(), 0);
            platform::uitest::SelectTab(page.GetDlgItem(CCustShortcutKeyPage::IDC_TABS), 0);
            auto* tree = dynamic_cast<wxDataViewCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_TREE));
            const auto choose = [tree](int command) {
                return platform::uitest::XClickDataViewRow(tree, app_uitest::CommandRowText(command));
            };
            ASSERT_TRUE(choose(ID_FILE_OPEN));
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))
                ->OnKeyDownCode('O', wxMOD_CONTROL);
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))->OnKeyUpCode();
            ASSERT_TRUE(choose(ID_FILE_SAVE));
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))
                ->OnKeyDownCode(WXK_F5, 0);
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))->OnKeyUpCode();
            ASSERT_TRUE(choose(ID_FILE_SAVE_AS));
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))
                ->OnKeyDownCode(WXK_F5, 0);
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))->OnKeyUpCode();
        })
        .ExpectMessage(W("Эта горячая клавиша уже использована для команды\nСохранить"))
        .Then([](IModalWindow& w) {
            CCustShortcutKeyPage& page = *platform::uitest::PageOf<CCustShortcutKeyPage>(SheetOf<CCustParamApp>(w));
            auto* tree = dynamic_cast<wxDataViewCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_TREE));
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(tree->GetColumnCount(), 2u) << "the command and its key";
            EXPECT_GT(tree->GetClientSize().x, 0);
        })
        .Press(ID_APPLY_NOW)
        .Press(IDOK);
    CCustParamApp sheet(AppContext(), m_frame);
    sheet.DoModal();
    CString text;
    ASSERT_TRUE(m_installed.GetShortcutText(ID_FILE_OPEN, text));
    EXPECT_EQ(text, "Ctrl+O");
    CShortcutRecord record;
    EXPECT_FALSE(m_installed.FindByCommand(ID_FILE_SAVE_AS, record));
    CAcceleratorStore stored;
    ASSERT_TRUE(stored.LoadFromRegistry());
    EXPECT_TRUE(stored.FindByCommand(ID_FILE_SAVE, record));
}

TEST_F(PrefsWindows, ShortcutPageOpensOnTheFirstTabWhenTheRememberedOneIsGone) {
    LastShortcutTab() = 9;
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) {
            SheetOf<CCustParamApp>(w).SetActivePage(1);
            EXPECT_EQ(LastShortcutTab(), 0);
        })
        .Press(IDCANCEL);
    CCustParamApp sheet(AppContext(), m_frame);
    sheet.DoModal();
}

class ToolbarPage : public PrefsWindows {
protected:
    void SetUp() override {
        PrefsWindows::SetUp();
        m_toolbar = new CBmToolbar(m_frame);
        m_toolbar->SetDefaultLayout();
        ASSERT_TRUE(m_toolbar->Build());
    }
    CBmToolbar* m_toolbar = nullptr;
};

TEST_F(ToolbarPage, EntriesSwapByDragAndDeleteRemovesTheChosenOne) {
    CAppPrefsContext context = AppContext();
    context.toolbar = m_toolbar;
    const auto layout = m_toolbar->GetLayout();
    ASSERT_GE(layout.size(), 5u);
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { SheetOf<CCustParamApp>(w).SetActivePage(1); })
        .Then([&layout](IModalWindow& w) {
            CCustTbBtnPage* page = platform::uitest::PageOf<CCustTbBtnPage>(SheetOf<CCustParamApp>(w));
            ASSERT_NE(page, nullptr);
            auto* list = dynamic_cast<wxListCtrl*>(page->GetDlgItem(CCustTbBtnPage::IDC_ENTRIES));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(static_cast<size_t>(list->GetItemCount()), layout.size());
            for (int row = 0; row < list->GetItemCount(); ++row)
                EXPECT_FALSE(list->GetItemText(row).Contains(wxS("\n"))) << row;
            // The first row dropped on the fourth: they change places.
            wxRect fourth;
            list->GetItemRect(3, fourth);
            page->DropEntry(0, wxPoint(fourth.x + 4, fourth.y + fourth.height / 2));
            // A release below the rows changes nothing.
            page->DropEntry(1, wxPoint(4, 5000));
            list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            page->GetDlgItem(CCustTbBtnPage::IDC_TREE)->SetFocus();
            platform::uitest::SendKey(w.GetModalWindow(), wxEVT_CHAR_HOOK, WXK_DELETE);
        })
        .Press(IDCANCEL);
    CCustParamApp sheet(context, m_frame);
    sheet.DoModal();
    const auto& after = m_toolbar->GetLayout();
    ASSERT_EQ(after.size(), layout.size() - 1);
    EXPECT_EQ(after[0], layout[3]);
    EXPECT_EQ(after[1], layout[1]);
    EXPECT_EQ(after[2], layout[0]); // the entry at the third place went
}

TEST_F(ToolbarPage, TreeHasTheZoomListOnTheThirdTabAndMarksPresentButtons) {
    CAppPrefsContext context = AppContext();
    context.toolbar = m_toolbar;
    int present = -1;
    for (const auto& item : m_toolbar->GetLayout())
        if (item.kind == 0 && item.id > 1)
            present = item.id;
    ASSERT_GT(present, 0);
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { SheetOf<CCustParamApp>(w).SetActivePage(1); })
        .Then([present](IModalWindow& w) {
            CCustTbBtnPage* page = platform::uitest::PageOf<CCustTbBtnPage>(SheetOf<CCustParamApp>(w));
            auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(CCustTbBtnPage::IDC_TREE));
            const auto choose = [tree](int command) {
                return platform::uitest::XClickTreeRow(tree, app_uitest::CommandRowText(command));
            };
            for (int tab = 0; tab < 3; ++tab) {
                platform::uitest::SelectTab(page->GetDlgItem(CCustTbBtnPage::IDC_TABS), tab);
                EXPECT_EQ(choose(kTreeZoomListData), tab == 2) << tab;
                EXPECT_TRUE(choose(kTreeSeparatorData));
            }
            bool found = false;
            for (int tab = 0; tab < 8 && !found; ++tab) {
                platform::uitest::SelectTab(page->GetDlgItem(CCustTbBtnPage::IDC_TABS), tab);
                found = choose(present);
            }
            ASSERT_TRUE(found);
            EXPECT_TRUE(page->GetDlgItem(CCustTbBtnPage::IDC_ALREADY_THERE)->IsShown());
            // Shown in its own place under the tree, not over it.
            wxYield();
            const wxRect mark = page->GetDlgItem(CCustTbBtnPage::IDC_ALREADY_THERE)->GetRect();
            const wxRect treeRect = tree->GetRect();
            EXPECT_GE(mark.y, treeRect.GetBottom())
                << "the mark at " << mark.y << ", the tree's foot at " << treeRect.GetBottom();
            EXPECT_GT(mark.width, 0);
            choose(kTreeSeparatorData);
            EXPECT_FALSE(page->GetDlgItem(CCustTbBtnPage::IDC_ALREADY_THERE)->IsShown());
        })
        .Press(IDCANCEL);
    CCustParamApp sheet(context, m_frame);
    sheet.DoModal();
}

// ---- The design sheet ----

class DesignSheet : public PrefsWindows {
protected:
    CCustParamDesignSheet* Open(CPattern& design) {
        auto* sheet = new CCustParamDesignSheet(DesignContext(design), m_frame);
        EXPECT_TRUE(sheet->CreateSheet(m_frame));
        PumpEvents();
        return sheet;
    }
};

TEST_F(DesignSheet, WithoutTheOtherFoldersPagesTheSheetHasSix) {
    CPattern design = MakeDesign(32);
    CCustParamDesignSheet* sheet = Open(design);
    EXPECT_EQ(sheet->GetPageCount(), 6);
    sheet->CloseToolWindow();
    PumpEvents();
}

TEST_F(DesignSheet, OkAppliesATypedPercentAndReopensOnTheSamePage) {
    CPattern design = MakeDesign();
    CCustParamDesignSheet* sheet = Open(design);
    EXPECT_EQ(
        platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->GetDlgItemText(CVirtualScreenSizePage::IDC_PERCENT),
        "400");
    EXPECT_EQ(
        platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->GetDlgItemText(CVirtualScreenSizePage::IDC_MEMORY),
        "16 776");
    platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->SetDlgItemText(CVirtualScreenSizePage::IDC_PERCENT,
                                                                             "100");
    EXPECT_EQ(
        platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->GetDlgItemText(CVirtualScreenSizePage::IDC_MEMORY),
        "4 192");
    EXPECT_TRUE(platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->IsModified());
    platform::uitest::ClickButton(sheet->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(design.m_renderPixelBudget, 1920 * 1080);
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(m_redraws, 1);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(LastDesignSheetPage(), 0);
}

TEST_F(DesignSheet, TooLittleMemoryIsRefusedAndHundredPutBack) {
    CPattern design = MakeDesign();
    CCustParamDesignSheet* sheet = Open(design);
    platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->SetDlgItemText(CVirtualScreenSizePage::IDC_PERCENT, "2");
    platform::uitest::CBoxesOnScreen boxes;
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    PumpEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              W("Неверное значение использования памяти 2%.\nВеличина должна быть в диапазоне 3% - 4 000%"));
    EXPECT_EQ(
        platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->GetDlgItemText(CVirtualScreenSizePage::IDC_PERCENT),
        "100");
    sheet->CloseToolWindow();
    PumpEvents();
}

TEST_F(DesignSheet, CancelAfterAPickedBackgroundMarksTheDesignModified) {
    CPattern design = MakeDesign();
    CCustParamDesignSheet* sheet = Open(design);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CSelectColorPage>(*sheet)));
    PumpEvents();
    CSelectColorPage& page = *platform::uitest::PageOf<CSelectColorPage>(*sheet);
    const COLORREF background = design.m_backgroundColor;
    EXPECT_EQ(page.GetDlgItem(CSelectColorPage::IDC_SWATCH)->GetBackgroundColour(),
              wxColour(GetRValue(background), GetGValue(background), GetBValue(background)));
    page.OnColorChanged(RGB(1, 2, 3));
    EXPECT_EQ(design.m_backgroundColor, RGB(1, 2, 3));
    EXPECT_FALSE(design.IsModified());
    platform::uitest::ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(m_redraws, 0);
    EXPECT_EQ(LastDesignSheetPage(), 4);
}

TEST_F(DesignSheet, DepthPageLimitsTheOvalsAndKeepsChangesInItsCopyWithoutAutoApply) {
    CPattern design = MakeDesign();
    design.m_effectSettings = {30, 31, 32}; // a short stored list
    {
        bool off = false;
        CSerializeValue<bool> value(CEffectDepthPage::kAutoApplyValue, &off, false);
    }
    CCustParamDesignSheet* sheet = Open(design);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CEffectDepthPage>(*sheet)));
    PumpEvents();
    CEffectDepthPage& page = *platform::uitest::PageOf<CEffectDepthPage>(*sheet);
    // The short stored list is filled out with the default depths: every shape the list shows has one.
    auto* shapes = platform::uitest::DlgItem<wxListCtrl>(page, CEffectDepthPage::IDC_LIST);
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->GetItemCount(), kDepthShapeCount);
    page.SelectShape(kDepthShapeCount - 1);
    EXPECT_EQ(page.GetDlgItemText(CEffectDepthPage::IDC_DEPTH),
              FormatString("%d", DefaultShapeDepth(kDepthShapeCount - 1)));
    page.SelectShape(2);
    EXPECT_EQ(page.GetDlgItemText(CEffectDepthPage::IDC_DEPTH), "32") << "the stored depths stay";
    page.SelectShape(5);
    auto* slider = dynamic_cast<wxSlider*>(page.GetDlgItem(CEffectDepthPage::IDC_SLIDER));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMax(), 16);
    for (int code : {7, 8, 12}) {
        page.SelectShape(code);
        EXPECT_FALSE(slider->IsEnabled()) << code;
    }
    page.SelectShape(0);
    EXPECT_TRUE(slider->IsEnabled());
    slider->SetValue(100);
    page.OnSliderEnd(100);
    PumpEvents();
    // The page keeps the new depth: shown again when its shape is chosen again.
    page.SelectShape(1);
    page.SelectShape(0);
    EXPECT_EQ(page.GetDlgItemText(CEffectDepthPage::IDC_DEPTH), "100");
    EXPECT_EQ(design.m_effectSettings, (std::vector<int32_t>{30, 31, 32}));
    EXPECT_EQ(m_redraws, 0);
    platform::uitest::ClickButton(page.GetDlgItem(CEffectDepthPage::IDC_DEFAULT));
    PumpEvents();
    ASSERT_EQ(design.m_effectSettings.size(), 37u);
    EXPECT_EQ(design.m_effectSettings[5], 16);
    sheet->CloseToolWindow();
    PumpEvents();
    // The default button wrote into the design at once: closing counts it as a change.
    EXPECT_TRUE(design.IsModified());
}

TEST_F(DesignSheet, OvalPageIgnoresTypedValuesOutsideItsRange) {
    CPattern design = MakeDesign();
    CCustParamDesignSheet* sheet = Open(design);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<COvalCoutourPage>(*sheet)));
    PumpEvents();
    COvalCoutourPage& page = *platform::uitest::PageOf<COvalCoutourPage>(*sheet);
    auto* oval = dynamic_cast<wxSlider*>(page.GetDlgItem(COvalCoutourPage::IDC_OVAL_SLIDER));
    ASSERT_NE(oval, nullptr);
    // The flat-oval cells under the controls, as the screen shows them, against the cells of a thickness.
    const CRect first = OvalPreviewCell(0, 0), last = OvalPreviewCell(2, 7);
    const wxSize cellsSize(last.right + 2, last.bottom - first.top + 4);
    wxWindow* cells = nullptr;
    for (wxWindow* child : platform::uitest::ChildrenOf<wxWindow>(page.GetHostWindow()))
        if (child->GetClientSize() == cellsSize)
            cells = child;
    ASSERT_NE(cells, nullptr);
    const auto showsThickness = [&](int thickness) {
        controls_uitest::CMemoryPicture drawn(cellsSize.x, cellsSize.y, GetSysColor(COLOR_BTNFACE));
        drawn.dc.SetViewportOrg(0, 2 - first.top);
        PaintOvalPreview(&drawn.dc, thickness);
        return controls_uitest::SamePixels(platform::uitest::ScreenImage(cells), drawn);
    };
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return showsThickness(90); }));
    EXPECT_EQ(oval->GetValue(), 90);
    EXPECT_EQ(page.GetDlgItemText(COvalCoutourPage::IDC_HOLE_TEXT), W(" отверстие 1.27 мм, бусина 2.54 мм"));
    for (const char* typed : {"49", "99"}) {
        page.SetDlgItemText(COvalCoutourPage::IDC_OVAL, typed);
        EXPECT_EQ(oval->GetValue(), 90) << typed;
    }
    page.SetDlgItemText(COvalCoutourPage::IDC_OVAL, "60");
    EXPECT_EQ(oval->GetValue(), 60);
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return showsThickness(60); }));
    page.SetDlgItemText(COvalCoutourPage::IDC_OVAL, "49");
    EXPECT_TRUE(showsThickness(60));
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    PumpEvents();
    EXPECT_EQ(design.m_ovalThickness, 60);
    sheet->CloseToolWindow();
    PumpEvents();
}

TEST_F(DesignSheet, RulerUnitReachesTheRulers) {
    CPattern design = MakeDesign();
    DesignRulerUnit(design) = 7;
    CCustParamDesignSheet* sheet = Open(design);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CRulerMetricsPage>(*sheet)));
    PumpEvents();
    CRulerMetricsPage& page = *platform::uitest::PageOf<CRulerMetricsPage>(*sheet);
    EXPECT_EQ(page.GetCheckedRadioButton(CRulerMetricsPage::IDC_BEADS, CRulerMetricsPage::IDC_MM), 0u);
    page.SetModified();
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    // No button was chosen: the stored unit stays.
    EXPECT_EQ(DesignRulerUnit(design), 7);
    EXPECT_TRUE(design.IsModified());
    EXPECT_TRUE(m_rulerUnits.empty());
    page.CheckRadioButton(CRulerMetricsPage::IDC_BEADS, CRulerMetricsPage::IDC_MM, CRulerMetricsPage::IDC_BEADS + 2);
    page.SetModified();
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    EXPECT_EQ(m_rulerUnits, std::vector<int>{2});
    sheet->CloseToolWindow();
    PumpEvents();
}

// The record's stored bytes.
std::vector<BYTE> StarMarkBytes(const CStarMarkData& marks) {
    std::vector<BYTE> bytes(CStarMarkData::GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(marks.WriteStream(stream));
    return bytes;
}

TEST_F(DesignSheet, StarMarkerDefaultIsWhatNewDesignsReadAndTheArcIsLimited) {
    CPattern design = MakeDesign();
    const BYTE arc = design.m_starMarks.m_arcThickness;
    CCustParamDesignSheet* sheet = Open(design);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CCustStarMarkViewPage>(*sheet)));
    PumpEvents();
    CCustStarMarkViewPage& page = *platform::uitest::PageOf<CCustStarMarkViewPage>(*sheet);
    page.SetDlgItemText(CCustStarMarkViewPage::IDC_ARC, "300");
    page.SetDlgItemText(CCustStarMarkViewPage::IDC_ARROW, "0");
    platform::uitest::ClickButton(page.GetDlgItem(CCustStarMarkViewPage::IDC_DEFAULT));
    CStarMarkData stored;
    ASSERT_TRUE(stored.LoadDefault());
    EXPECT_EQ(stored.m_arcThickness, 10);
    EXPECT_EQ(stored.m_arrowThickness, 1);
    // The default leaves the open design as it was.
    EXPECT_EQ(design.m_starMarks.m_arcThickness, arc);
    EXPECT_FALSE(design.IsModified());
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    // What the default stored is what the page holds, and applies.
    EXPECT_EQ(StarMarkBytes(stored), StarMarkBytes(design.m_starMarks));
    EXPECT_EQ(design.m_starMarks.m_arcThickness, 10);
    EXPECT_TRUE(design.IsModified());
    sheet->CloseToolWindow();
    PumpEvents();
}

// ---- The bead-shape panel set-up ----

TEST_F(PrefsWindows, ShapePanelCancelPutsTheListAndHeightBack) {
    CPattern design = MakeDesign();
    design.m_enabledEffects = {3, 0, 30, 5};
    m_data.nPanelSize = 100;
    int relayouts = 0;
    CShapePanelContext context{&design, &m_data, {}, [&relayouts] { ++relayouts; }, {}, nullptr};
    CDialogScript script;
    script.When(CCustBeadShapePaneDlg::IDD)
        .Then([](IModalWindow& w) {
            auto& dialog = SheetOf<CCustBeadShapePaneDlg>(w);
            platform::uitest::DlgItem<wxListCtrl>(dialog, CCustBeadShapePaneDlg::IDC_LIST)->CheckItem(0, false);
            dialog.OnListNotify();
        })
        .Type(CCustBeadShapePaneDlg::IDC_HEIGHT, "200")
        .Press(IDCANCEL);
    CCustBeadShapePaneDlg dialog(context, m_frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(design.m_enabledEffects, (std::vector<int32_t>{3, 0, 30, 5}));
    EXPECT_EQ(m_data.nPanelSize, 100);
    EXPECT_GE(relayouts, 2);
    EXPECT_FALSE(design.IsModified());
}

TEST_F(PrefsWindows, ShapePanelNeedsOneShapeForOkAndStoresTheDefault) {
    CPattern design = MakeDesign();
    design.m_enabledEffects.clear();
    int menus = 0;
    CShapePanelContext context{&design, &m_data, {}, {}, [&menus] { ++menus; }, nullptr};
    CDialogScript script;
    script.When(CCustBeadShapePaneDlg::IDD)
        .Then([&design](IModalWindow& w) {
            auto& dialog = SheetOf<CCustBeadShapePaneDlg>(w);
            // An empty list: the first notice takes every checked row.
            dialog.OnListNotify();
            EXPECT_EQ(design.m_enabledEffects.size(), 22u);
            for (int code = 0; code < 22; ++code)
                platform::uitest::DlgItem<wxListCtrl>(dialog, CCustBeadShapePaneDlg::IDC_LIST)->CheckItem(code, false);
            dialog.OnListNotify();
            EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsEnabled());
            platform::uitest::DlgItem<wxListCtrl>(dialog, CCustBeadShapePaneDlg::IDC_LIST)->CheckItem(4, true);
            dialog.OnListNotify();
            EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsEnabled());
        })
        .Tick(CCustBeadShapePaneDlg::IDC_FOR_NEW)
        .Press(IDOK);
    CCustBeadShapePaneDlg dialog(context, m_frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(design.m_enabledEffects, std::vector<int32_t>{4});
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(menus, 1);
    CPattern fresh;
    fresh.LoadDefaultEffects();
    EXPECT_EQ(fresh.m_enabledEffects, std::vector<int32_t>{4});
}

TEST_F(PrefsWindows, ShapePanelOkWithoutChangeStillStoresTheDefault) {
    CPattern design = MakeDesign();
    design.m_enabledEffects = {2, 9};
    CShapePanelContext context{&design, &m_data, {}, {}, {}, nullptr};
    CDialogScript script;
    script.When(CCustBeadShapePaneDlg::IDD).Tick(CCustBeadShapePaneDlg::IDC_FOR_NEW).Press(IDOK);
    CCustBeadShapePaneDlg dialog(context, m_frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(design.IsModified());
    CPattern fresh;
    fresh.LoadDefaultEffects();
    EXPECT_EQ(fresh.m_enabledEffects, (std::vector<int32_t>{2, 9}));
}

// ---- About ----

TEST_F(PrefsWindows, AboutCopiesTheVersionAndItsPicture) {
    platform::CMemoryClipboard memory;
    const auto clipboard = platform::InstallClipboard(&memory);
    CString version;
    GetBuildDateText(version);
    CDialogScript script;
    script.When(CAboutDlg::IDD)
        .Then([](IModalWindow& w) {
            auto& dialog = SheetOf<CAboutDlg>(w);
            dialog.OnCopyVersion();
            // The picture copied is the one on the screen, corner to corner.
            ASSERT_NE(dialog.GetDlgItem(CAboutDlg::IDC_DATA), nullptr);
            wxWindow* canvas = dialog.GetDlgItem(CAboutDlg::IDC_DATA)->GetParent();
            canvas->Refresh();
            canvas->Update();
            PumpEvents();
            CImage picture;
            ASSERT_TRUE(dialog.MakePicture(picture));
            const wxSize client = canvas->GetClientSize();
            for (const CPoint at : {CPoint(0, 0), CPoint(0, client.y - 1), CPoint(client.x - 1, client.y - 1)}) {
                COLORREF pixel = 0;
                ASSERT_TRUE(picture.GetPixelColorTopDown(at.x, at.y, pixel));
                const CPoint screen = platform::uitest::ScreenPoint(canvas, at);
                EXPECT_TRUE(platform::uitest::PumpUntil([&] { return platform::uitest::ScreenPixel(screen) == pixel; }))
                    << at.x << "," << at.y;
            }
        })
        .ExpectMessage(W("Идентификатор Вашей версии\n") + version + W("\nскопирован в буфер обмена"))
        .Key(WXK_ESCAPE);
    CAboutDlg dialog(m_frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CString copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_EQ(copied, version);
}

} // namespace
