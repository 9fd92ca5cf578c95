/*
 * Drives the PDF page size page through a modal sheet and follows its values into the program's
 * application data and on into the exporter. The fixture puts its own CAppData in place of the
 * current one, so a test presets the fields, scripts the dialog, calls Run and then looks at what
 * was stored. The exporter's page size is static and outlives a test, which is why teardown sets
 * it back. The tests cover a change of sheet, a refused width and the filtering of typed keys.
 */
#include "output/ui/PdfPageSizePage.h"

#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "output/PdfExport.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "output/tests/OutputTestSupport.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;


// Owns the application data that the page works on. The earlier pointer is kept so that teardown
// can put it back before m_app is destroyed.
class PdfPageSizePage : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_previous = GetAppData();
        SetAppData(&m_app);
    }
    void TearDown() override {
        SetAppData(m_previous);
        // Back to A4, 210 by 297 mm turned into inches, about 8.27 by 11.69. Without this the A3
        // size of one test would reach whatever test exports next.
        CPdfExport::SetPageSizeInches(210 / 25.4, 297 / 25.4);
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // Shows the page in a sheet of its own and gives back the button that closed it. A test must
    // have its CDialogScript ready before calling this, since the call returns only when the sheet
    // is closed.
    int Run() {
        CPDFPageSizePage page;
        CPropertySheet sheet(kSheetCaption);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
    platform::HookSet m_hooks;
    CAppData m_app;
    CAppData* m_previous = nullptr;
};

TEST_F(PdfPageSizePage, A3MakesTheExportedPagesA3) {
    // Format 7 matches no sheet in the list, so the page has to fall back to entry 2, A4. Unit 0
    // differs from the 2 expected after OK, which shows that picking a sheet also changes the
    // unit.
    m_app.nPageUnit = 0, m_app.strPageWidth = "8", m_app.strPageHeight = "11", m_app.nPageFormat = 7;
    CString width, height;
    CDialogScript script;
    script.When(kSheetCaption)
        .Then([](IModalWindow& w) {
            EXPECT_EQ(ScriptHost(w, CPDFPageSizePage::IDC_SHEET)->GetListCurSel(CPDFPageSizePage::IDC_SHEET), 2)
                << "an unknown sheet opens as A4";
        })
        .Choose(CPDFPageSizePage::IDC_SHEET, 1)
        .Read(CPDFPageSizePage::IDC_WIDTH, width)
        .Read(CPDFPageSizePage::IDC_HEIGHT, height)
        .Press(IDOK);
    EXPECT_EQ(Run(), IDOK);
    // A3 in millimetres; both fields are filled by the choice of the sheet, with nothing typed.
    EXPECT_EQ(width, "297");
    EXPECT_EQ(height, "420");
    EXPECT_EQ(m_app.nPageUnit, 2);
    EXPECT_EQ(m_app.nPageFormat, 1);
    CPattern design;
    CPdfData data;
    std::vector<CPaletteColor> colors;
    // The exporter is built after the dialog has stored its values, and its construction comes
    // before the static sizes are read.
    CPdfExport exportObject(&design, &data, &colors);
    // Sizes are in points, 72 to the inch: 297 / 25.4 * 72 is 841.89 and 420 / 25.4 * 72 is
    // 1190.55. The second differs from 1190.6 by just under the tolerance of 0.05.
    EXPECT_NEAR(CPdfExport::GetPageWidth(), 841.9, 0.05);
    EXPECT_NEAR(CPdfExport::GetPageHeight(), 1190.6, 0.05);
}

TEST_F(PdfPageSizePage, AZeroWidthIsRefusedOnItsField) {
    // A value the dialog is never given, so finding it unchanged at the end shows that neither the
    // refused OK nor the cancel wrote the zero.
    m_app.dPageWidth = 5;
    CDialogScript script;
    script.When(kSheetCaption)
        .Type(CPDFPageSizePage::IDC_WIDTH, "0")
        .Press(IDOK)
        .ExpectMessage(platform::Utf8ToCp1251("Неверная ширина страницы"))
        .Then([](IModalWindow& w) { EXPECT_EQ(wxWindow::FindFocus(), ScriptControl(w, CPDFPageSizePage::IDC_WIDTH)); })
        .Press(IDCANCEL);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(m_app.dPageWidth, 5);
}

} // namespace

namespace {

// Keys typed into the page's sizes: letters and signs do nothing, a fourth decimal is taken back.
TEST_F(PdfPageSizePage, SizesTakeOnlyNumbersOfThreeDecimals) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest";
    CString width, height;
    CDialogScript script;
    script.When(kSheetCaption)
        .Type(CPDFPageSizePage::IDC_WIDTH, "")
        .Type(CPDFPageSizePage::IDC_HEIGHT, "")
        .Then([](IModalWindow& w) {
            // The letters and the minus are dropped, leaving 21.0456; the 6 would be a fourth
            // decimal and is taken back, which gives 21.045.
            EXPECT_TRUE(platform::uitest::TypeThroughX(ScriptControl(w, CPDFPageSizePage::IDC_WIDTH), "ab-21.0456x"));
            // Only one decimal point is taken: after 2.9 the second point is ignored and the 7
            // joins the decimals, giving 2.97.
            EXPECT_TRUE(platform::uitest::TypeThroughX(ScriptControl(w, CPDFPageSizePage::IDC_HEIGHT), "zz2.9.7"));
        })
        .Read(CPDFPageSizePage::IDC_WIDTH, width)
        .Read(CPDFPageSizePage::IDC_HEIGHT, height)
        .Press(IDCANCEL);
    Run();
    EXPECT_EQ(width, "21.045");
    EXPECT_EQ(height, "2.97");
}

} // namespace
