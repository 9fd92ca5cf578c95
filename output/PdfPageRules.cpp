/*
 * Moves page size settings between the application data and the values being edited, and checks
 * the passwords of a protected document. The typed texts are kept beside the computed inches, so
 * the fields can show again exactly what was entered, in the chosen unit. Input is validated
 * completely before anything is stored, and a refusal names both the message and the control to
 * focus.
 */
#include "output/PdfPageRules.h"

#include "design/PdfData.h"
#include "foundation/AppData.h"
#include "output/PdfText.h"
#include "platform/DataExchangeRules.h"
#include "platform/Resources.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

// The single-precision 2.54 the settings' factory values use.
constexpr double kInch = static_cast<double>(2.54f);

// Unit 1 is centimetres, 2 is millimetres and anything else counts as inches already. For example,
// 210 with unit 2 becomes 21 centimetres and then about 8.27 inches.
double ToInches(double value, int unit) {
    if (unit == 1)
        return value / kInch;
    if (unit == 2)
        return value / 10 / kInch;
    return value;
}

} // namespace

CPdfPageSizeValues CPdfPageSizeRules::FromAppData(const CAppData& app) {
    CPdfPageSizeValues values;
    // A stored unit outside 0 to 2 falls back to inches, and a sheet number other than 0, 1 or 3
    // falls back to 2, the A4 sheet.
    values.unit = app.nPageUnit >= 0 && app.nPageUnit <= 2 ? app.nPageUnit : 0;
    values.widthText = app.strPageWidth;
    values.heightText = app.strPageHeight;
    values.zoom = app.dPageZoom;
    values.sheet = app.nPageFormat == 0 || app.nPageFormat == 1 || app.nPageFormat == 3 ? app.nPageFormat : 2;
    return values;
}

bool CPdfPageSizeRules::GetSheetSizeMm(int sheet, int& width, int& height) {
    // Portrait sizes from A2 down to A5, indexed by sheet number. For any other number the outputs
    // are left as they were.
    static const int sizes[4][2] = {{420, 594}, {297, 420}, {210, 297}, {148, 210}};
    if (sheet < 0 || sheet > 3)
        return false;
    width = sizes[sheet][0];
    height = sizes[sheet][1];
    return true;
}

void CPdfPageSizeRules::ChooseSheet(CPdfPageSizeValues& values, int sheet) {
    int width = 0, height = 0;
    if (!GetSheetSizeMm(sheet, width, height))
        return;
    // The table is in millimetres, so the unit has to change together with the texts; otherwise
    // 210 could be read as inches. The zoom is left alone.
    values.unit = 2;
    values.sheet = sheet;
    values.widthText = PdfFormat("%.0f", static_cast<double>(width));
    values.heightText = PdfFormat("%.0f", static_cast<double>(height));
}

void CPdfPageSizeRules::Reset(CPdfPageSizeValues& values) {
    values.zoom = 100.0;
    values.unit = 2;
    values.widthText = "210";
    values.heightText = "297";
    values.sheet = 2;
}

bool CPdfPageSizeRules::Apply(const CPdfPageSizeValues& values, CAppData& app, CString& message, int& focus) {
    // Text that is no number becomes 0 and is refused by the same test as zero or a negative
    // width.
    const double width = platform::ParseDdxDouble(values.widthText).value_or(0);
    if (!(width > 0)) {
        message = platform::LoadResourceString(IDS_BAD_PAGE_WIDTH);
        focus = IDC_PDF_PAGE_WIDTH;
        return false;
    }
    const double height = platform::ParseDdxDouble(values.heightText).value_or(0);
    if (!(height > 0)) {
        message = platform::LoadResourceString(IDS_BAD_PAGE_HEIGHT);
        focus = IDC_PDF_PAGE_HEIGHT;
        return false;
    }
    // Written as a negated range so that a NaN is refused too; 80 and 120 themselves are accepted.
    if (!(values.zoom >= 80 && values.zoom <= 120)) {
        message = PdfFormat("Zoom should be in range %.3f - %.3f", 80.0, 120.0);
        focus = IDC_PDF_PAGE_ZOOM;
        return false;
    }
    if (values.unit >= 0 && values.unit <= 2)
        app.nPageUnit = values.unit;
    app.dPageWidth = ToInches(width, values.unit);
    app.dPageHeight = ToInches(height, values.unit);
    app.strPageWidth = values.widthText;
    app.strPageHeight = values.heightText;
    app.dPageZoom = values.zoom;
    app.nPageFormat = values.sheet;
    return true;
}

bool CPdfProtectRules::Validate(const CPdfData& data, UINT& messageId, int& focus) {
    // Without permissions to enforce, the passwords are not examined at all.
    if (!data.HasPermissions())
        return true;
    if (data.masterPassword.empty()) {
        messageId = 59105;
        focus = IDC_PDF_MASTER_PASSWORD;
        return false;
    }
    // The master password is known to be non-empty here, so an empty user password passes; only an
    // identical pair is refused.
    if (data.userPassword == data.masterPassword) {
        messageId = 59104;
        focus = IDC_PDF_USER_PASSWORD;
        return false;
    }
    return true;
}
