#pragma once
// The rules of two pages of the PDF settings: the page size of the preferences and the document protection of
// the export sheet. The windows only move texts and ticks in and out and show what these answer.

#include "platform/WinTypes.h"

class CAppData;
class CPdfData;

// Control ids of the page size page.
enum : int {
    IDC_PDF_PAGE_UNIT = 1388,
    IDC_PDF_PAGE_WIDTH = 1523,
    IDC_PDF_PAGE_HEIGHT = 1524,
    IDC_PDF_PAGE_ZOOM = 1559
};

// What the page size page shows and reads back: unit 0 inch, 1 cm, 2 mm; the typed texts; the sheet A2..A5 as
// 0..3 (-1 none).
struct CPdfPageSizeValues {
    int unit = 2;
    CString widthText;
    CString heightText;
    double zoom = 100.0;
    int sheet = 2;
};

class CPdfPageSizeRules {
public:
    // The page's opening values: a sheet index other than 0, 1 or 3 opens as A4.
    static CPdfPageSizeValues FromAppData(const CAppData& app);
    // A2..A5 in millimetres; false for another index.
    static bool GetSheetSizeMm(int sheet, int& width, int& height);
    // The values after a sheet choice: millimetres and the sheet's size.
    static void ChooseSheet(CPdfPageSizeValues& values, int sheet);
    // The values after "По умолчанию": A4 in millimetres, zoom 100.
    static void Reset(CPdfPageSizeValues& values);
    // Checks the values and stores them; false with the message text and the control to focus, nothing stored.
    static bool Apply(const CPdfPageSizeValues& values, CAppData& app, CString& message, int& focus);
};

// Control ids of the protection page.
enum : int { IDC_PDF_USER_PASSWORD = 1491, IDC_PDF_MASTER_PASSWORD = 1493 };

class CPdfProtectRules {
public:
    // A restriction needs a master password that differs from the user password; false with the message's
    // string id and the control to focus. Without a restriction the passwords are not checked.
    static bool Validate(const CPdfData& data, UINT& messageId, int& focus);
};
