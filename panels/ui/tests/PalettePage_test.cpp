// The design sheet's palette page in a sheet driven by a dialog script: the summary, the part combo switching
// the control pane, the pane's view mode, and the exports behind the export password.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/PalettePage.h"

#include "design/DesignPasswordGate.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::CScriptedCommonDialogs;

// Records what the page asks of its owner, so the tests can compare calls after the sheet has
// closed. The two save methods keep just the number of colours handed over, write nothing to disk
// and report success.
class FakePageHost : public IPalettePageHost {
public:
    int GetCurPartIndex() const override { return curPart; }
    // The comma operator joins both steps into one statement: the new part is stored first, then
    // logged. A call naming the part that is already current is logged too.
    void SetCurPartIndex(int part) override { curPart = part, switches.push_back(part); }
    bool SavePaletteFile(const std::vector<CPaletteColor>& items) override {
        paletteFiles.push_back(items.size());
        return true;
    }
    bool SavePaletteAsXml(const std::vector<CPaletteColor>& items) override {
        xmlFiles.push_back(items.size());
        return true;
    }
    void OpenFile(const CString& path) override { opened.push_back(path); }

    int curPart = 0;
    std::vector<int> switches;
    std::vector<size_t> paletteFiles, xmlFiles;
    std::vector<CString> opened;
};

// Builds a palette of n colours that share one palette name, of which the first `used` have a bead
// count. Colour i gets 10 + 7 * i, so NamedPalette("Preciosa", 5, 3) has the counts 10, 17, 24, 0
// and 0.
CColorSet NamedPalette(const char* name, int n, int used) {
    CColorSet palette = MakePalette(n);
    for (int i = 0; i < n; ++i) {
        palette.m_colors[static_cast<size_t>(i)].m_paletteName = name;
        palette.m_colors[static_cast<size_t>(i)].m_count = i < used ? static_cast<DWORD>(10 + 7 * i) : 0;
    }
    return palette;
}

// Gives each test a two-part design whose parts differ in palette name, size and used colours, so
// a summary or row count shows which part the page is on.
class PalettePageWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(design, {0, 1, 2, 0}, NamedPalette("Preciosa", 5, 3));
        AddPart(design, {0, 1}, NamedPalette("Toho", 4, 2));
        // The lambda reads allowExport at each call, so a script step can change the answer while
        // the sheet is open. It logs the kind asked for before answering, which keeps refused
        // requests in the log as well.
        m_hooks.Add(InstallDesignPasswordCheck([this](int kind) {
            asked.push_back(kind);
            return allowExport;
        }));
    }
    void TearDown() override {
        // The hook's lambda captures this, so it is taken out before the rest of the fixture goes.
        m_hooks.Clear();
        WithStoreAndBoxes::TearDown();
    }
    CString Summary(const CPalettePage& page) const { return page.GetDlgItemText(CPalettePage::IDC_SUMMARY); }

    platform::HookSet m_hooks;
    CPattern design;
    FakePageHost host;
    std::vector<int> asked;
    bool allowExport = true;
};

// The script steps run inside DoModal, so what they read is copied to locals and compared once the
// page and sheet are gone.
TEST_F(PalettePageWindow, SummaryAndAPartChangeSwitchThePane) {
    CString first, second;
    int firstRows = 0, secondRows = 0;
    {
        CPalettePage page(design, host);
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        // The steps run in the order written: read part 0, choose entry 1 of the part combo, read
        // again, then press OK to end the modal loop.
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](IModalWindow&) {
                first = Summary(page);
                firstRows = platform::uitest::DlgItem<CColorListCtrl>(page, CPalettePage::IDC_COLORS)->GetItemCount();
            })
            .Choose(CPalettePage::IDC_PART, 1)
            .Then([&](IModalWindow&) {
                second = Summary(page);
                secondRows = platform::uitest::DlgItem<CColorListCtrl>(page, CPalettePage::IDC_COLORS)->GetItemCount();
            })
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    // The summary counts the colours that have beads, 3 of 5, while the list below it still has a
    // row for all five.
    EXPECT_EQ(first, Cp("Preciosa, использовано 3 цветов"));
    EXPECT_EQ(firstRows, 5) << "every colour at first";
    EXPECT_EQ(second, Cp("Toho, использовано 2 цветов"));
    EXPECT_EQ(secondRows, 4);
    EXPECT_EQ(host.curPart, 1);
    // Just the last switch is compared, so earlier calls by the page do not matter here.
    EXPECT_EQ(host.switches.back(), 1);
}

TEST_F(PalettePageWindow, StartsInThePanesViewMode) {
    // Pane mode, whether the part's palette has picked colours, the page's chosen entry and the list's rows
    // (-1: the picked view, whose rows are its own page's matter).
    struct Case {
        int paneMode;
        bool picked;
        int entry;
        int rows;
    };
    // Modes 0 and 1 map straight to entries 0 and 1. Modes 2 and 3 lead to entry 2 when colours
    // are picked, and mode 2 without picks falls back to entry 1, the three used colours.
    const Case cases[] = {{0, false, 0, 5}, {1, false, 1, 3}, {2, true, 2, -1}, {2, false, 1, 3}, {3, true, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paneMode);
        design.m_viewMode = c.paneMode;
        // The cases share one design, so picks left by the case before are dropped first;
        // otherwise {2, false} would inherit those of {2, true}.
        design.GetPart(0).m_palette.m_listOrderA.clear();
        if (c.picked)
            design.GetPart(0).m_palette.m_listOrderA = {0, 1};
        // No case expects entry -1, so a script step that did not run fails the comparison below.
        int entry = -1, rows = -1;
        CPalettePage page(design, host);
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](IModalWindow&) {
                entry = page.GetListCurSel(CPalettePage::IDC_VIEW_MODE);
                rows = platform::uitest::DlgItem<CColorListCtrl>(page, CPalettePage::IDC_COLORS)->GetItemCount();
            })
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(entry, c.entry);
        if (c.rows >= 0)
            EXPECT_EQ(rows, c.rows);
    }
}

// The palette and XML exports go through the page's host; with the export password refused no export asks for
// a file (the workbook is written by the program's own writer, in journeys/wiring).
TEST_F(PalettePageWindow, ExportsFollowTheExportPassword) {
    // Has to exist before the buttons are pressed, as it collects the requests for file dialogs
    // made while it lives.
    CScriptedCommonDialogs files;
    {
        CPalettePage page(design, host);
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        // Two exports run with the password accepted, then a step turns the answer to refused and
        // three more are pressed. The order matters: each request sees the value allowExport has
        // at that moment.
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Press(CPalettePage::IDC_EXPORT_PALETTE)
            .Press(CPalettePage::IDC_EXPORT_XML)
            .Then([&](IModalWindow&) { allowExport = false; })
            .Press(CPalettePage::IDC_EXPORT_EXCEL)
            .Press(CPalettePage::IDC_EXPORT_PALETTE)
            .Press(CPalettePage::IDC_EXPORT_XML)
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_TRUE(files.FileRequests().empty()) << "a refused password shows no file dialog";
    EXPECT_TRUE(host.opened.empty());
    // The braces make a list of one entry with the value 5, not five entries: one accepted export
    // that carried the whole palette, unused colours included. The refused second press adds
    // nothing.
    EXPECT_EQ(host.paletteFiles, std::vector<size_t>{5});
    EXPECT_EQ(host.xmlFiles, std::vector<size_t>{5});
    // Five presses give five requests of the same kind: an accepted password is asked for again at
    // the next export.
    EXPECT_EQ(asked, (std::vector<int>{kExportPassword, kExportPassword, kExportPassword, kExportPassword,
                                       kExportPassword}));
}

} // namespace
