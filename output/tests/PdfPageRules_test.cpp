/*
 * Checks the page size and protection rules apart from any dialog. Page values travel from
 * CAppData into a CPdfPageSizeValues, are changed there by choosing a sheet or resetting, and go
 * back through Apply, which either stores all of them or names the message and the control to
 * focus. The protection tests pass a CPdfData to Validate, which answers in the same way.
 */
#include "output/PdfPageRules.h"

#include "design/PdfData.h"
#include "foundation/AppData.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

namespace {

class PdfPageRulesTest : public WithProgramStrings {
protected:
    void SetUp() override {
        // The base class is set up first and torn down last, so the settings hook lives strictly
        // inside the program strings' lifetime.
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

TEST_F(PdfPageRulesTest, SheetSizesInMillimetres) {
    struct Case {
        int sheet;
        const char* width;
        const char* height;
    } cases[] = {{0, "420", "594"}, {1, "297", "420"}, {2, "210", "297"}, {3, "148", "210"}};
    // Each case starts from unit 0 and 8 x 11, so a sheet choice that left the unit or a text
    // alone would show.
    for (const auto& c : cases) {
        CPdfPageSizeValues values;
        values.unit = 0, values.widthText = "8", values.heightText = "11";
        CPdfPageSizeRules::ChooseSheet(values, c.sheet);
        EXPECT_EQ(values.unit, 2);
        EXPECT_EQ(values.widthText, c.width);
        EXPECT_EQ(values.heightText, c.height);
        EXPECT_EQ(values.sheet, c.sheet);
    }
    int w = 0, h = 0;
    // Sheets run from 0 (A2) to 3 (A5); 4 is the first number refused.
    EXPECT_FALSE(CPdfPageSizeRules::GetSheetSizeMm(4, w, h));
}

TEST_F(PdfPageRulesTest, OpeningTakesTheStoredValuesAndAnUnknownSheetAsA4) {
    CAppData app;
    // Format 7 is no known sheet and comes out as 2, while the unit, width text and zoom are taken
    // over as stored.
    app.nPageFormat = 7, app.nPageUnit = 1, app.strPageWidth = "21", app.dPageZoom = 90;
    CPdfPageSizeValues values = CPdfPageSizeRules::FromAppData(app);
    EXPECT_EQ(values.sheet, 2);
    EXPECT_EQ(values.unit, 1);
    EXPECT_EQ(values.widthText, "21");
    EXPECT_EQ(values.zoom, 90);
    app.nPageFormat = 3;
    EXPECT_EQ(CPdfPageSizeRules::FromAppData(app).sheet, 3);
}

TEST_F(PdfPageRulesTest, ApplyRefusesAndStoresInInches) {
    // Unit 2 is millimetres, 1 centimetres and 0 inches: 210 mm gives 210 / 10 / 2.54, about 8.27
    // inches. The expected values divide by 2.54f widened to double because the comparison is
    // exact, and a double 2.54 differs in the last digits. A zoom of exactly 80 passes, and "8,5"
    // shows that a decimal comma is read.
    struct Case {
        int unit;
        const char* width;
        const char* height;
        double zoom;
        const char* message; // empty: stored
        int focus;
        double inchesWide;
    } cases[] = {
        {2, "0", "297", 100, "Неверная ширина страницы", IDC_PDF_PAGE_WIDTH, 0},
        {2, "210", "0", 100, "Неверная высота страницы", IDC_PDF_PAGE_HEIGHT, 0},
        {2, "abc", "297", 100, "Неверная ширина страницы", IDC_PDF_PAGE_WIDTH, 0},
        {2, "210", "297", 79, "Zoom should be in range 80.000 - 120.000", IDC_PDF_PAGE_ZOOM, 0},
        {2, "210", "297", 120.5, "Zoom should be in range 80.000 - 120.000", IDC_PDF_PAGE_ZOOM, 0},
        {1, "210", "297", 100, "", 0, 210 / static_cast<double>(2.54f)},
        {2, "210", "297", 80, "", 0, 210 / 10.0 / static_cast<double>(2.54f)},
        {0, "8,5", "11", 100, "", 0, 8.5},
    };
    for (const auto& c : cases) {
        CAppData app;
        // Marker values: a refused Apply has to leave both as they are, so a half-finished store
        // would be seen.
        app.dPageWidth = 1, app.strPageWidth = "old";
        CPdfPageSizeValues values;
        values.unit = c.unit, values.widthText = c.width, values.heightText = c.height, values.zoom = c.zoom;
        CString message;
        int focus = 0;
        const bool stored = CPdfPageSizeRules::Apply(values, app, message, focus);
        EXPECT_EQ(stored, *c.message == 0) << c.width << " " << c.zoom;
        if (!stored) {
            EXPECT_EQ(message, platform::Utf8ToCp1251(c.message));
            EXPECT_EQ(focus, c.focus);
            EXPECT_EQ(app.dPageWidth, 1);
            EXPECT_EQ(app.strPageWidth, "old");
        } else {
            EXPECT_EQ(app.dPageWidth, c.inchesWide);
            // The text is kept as typed, in the chosen unit, beside the width in inches: "8,5"
            // stays "8,5" while dPageWidth becomes 8.5.
            EXPECT_EQ(app.strPageWidth, c.width);
            EXPECT_EQ(app.nPageUnit, c.unit);
            EXPECT_EQ(app.dPageZoom, c.zoom);
        }
    }
}

TEST_F(PdfPageRulesTest, ResetIsA4InMillimetres) {
    CPdfPageSizeValues values;
    values.zoom = 110, values.unit = 0, values.sheet = 0, values.widthText = "1";
    CPdfPageSizeRules::Reset(values);
    EXPECT_EQ(values.zoom, 100);
    EXPECT_EQ(values.unit, 2);
    EXPECT_EQ(values.widthText, "210");
    EXPECT_EQ(values.heightText, "297");
    EXPECT_EQ(values.sheet, 2);
}

TEST_F(PdfPageRulesTest, ProtectionNeedsADistinctMasterPassword) {
    // Without a restriction an empty master password passes. With one, the master password must be
    // filled in and differ from the user's; the comparison minds case, so "own" and "Own" count as
    // different, and an empty user password is accepted.
    struct Case {
        int noPrint, noCopy;
        const char* master;
        const char* user;
        UINT message;
        int focus;
    } cases[] = {
        {0, 0, "", "user", 0, 0},
        {1, 0, "", "", 59105, IDC_PDF_MASTER_PASSWORD},
        {0, 1, "same", "same", 59104, IDC_PDF_USER_PASSWORD},
        {1, 1, "own", "", 0, 0},
        {1, 0, "own", "Own", 0, 0},
    };
    for (const auto& c : cases) {
        CPdfData data;
        data.noPrint = c.noPrint, data.noCopy = c.noCopy, data.noModify = 0;
        data.masterPassword = c.master, data.userPassword = c.user;
        UINT message = 0;
        int focus = 0;
        EXPECT_EQ(CPdfProtectRules::Validate(data, message, focus), c.message == 0) << c.master << "/" << c.user;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(focus, c.focus);
    }
}

} // namespace
