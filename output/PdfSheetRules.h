#pragma once
// The rules of the PDF export sheet's OK and "use these settings for new designs" buttons, over the pages they
// ask, and the check that tells whether the sheet changed the design.

#include "design/PdfData.h"
#include "platform/WinTypes.h"

#include <vector>

class CColorSet;
class CPaletteColor;
class CPattern;

// The pages as the sheet's buttons use them; the window sheet answers with its pages, tests with a fake.
class IPdfSheetPages {
public:
    virtual ~IPdfSheetPages() = default;
    virtual void StoreListColumnWidths() = 0;
    // The data page's controls into the record; false when refused (the page has shown why).
    virtual bool StoreDataPage() = 0;
    virtual bool CheckPictureSizes() = 0;
    // The colours of the data page's list, in list order, appended.
    virtual void CopyListColors(std::vector<CPaletteColor>& colors) = 0;
    // The protection page's check with its messages.
    virtual bool ValidateProtection() = 0;
    virtual void StoreLayoutPage() = 0;
    virtual void ShowPage(int page) = 0;
    virtual void ShowError(UINT stringId) = 0;
    virtual void ShowErrorText(const CString& text) = 0;
    virtual void FocusControl(int id) = 0;
};

// The layout page's count field of the code-shortening rule.
constexpr int IDC_PDF_OMIT_COUNT = 913;

class CPdfSheetRules {
public:
    // True when the sheet may close: the record exports something to a named file, the protection holds, every
    // face it writes with can be embedded and the shortened codes stay distinct. The colour list then holds the data page's colours once each; a rule
    // that differs from `ruleBefore` becomes the user's last rule.
    static bool OnOK(IPdfSheetPages& pages, const CPdfData& data, const CColorSet& palette,
                     std::vector<CPaletteColor>& colors, const COmitName& ruleBefore);
    // Stores the record as the user's default when it exports something and its protection holds.
    static bool StoreAsDefault(IPdfSheetPages& pages, const CPdfData& data);
    // Whether the palette's distinct codes stay as many after shortening by the rule.
    static bool CodesStayDistinct(const CColorSet& palette, const COmitName& rule);
};

// Copies of what the sheet's pages change in place, taken before the sheet opens.
class CPdfSheetSnapshot {
public:
    explicit CPdfSheetSnapshot(const CPattern& design);
    // The PDF settings (their list columns too), the picture resolution, the star or the triangle record differ.
    // What the sheet fills in itself where nothing was chosen is no change: the target file it proposes, the picture
    // resolution and the squares' resolution it fits.
    bool Changed(const CPattern& design) const;

private:
    CPdfData m_data; // as the sheet opens on them
    int m_resolution;
    int m_squareResolution;
    std::vector<BYTE> m_star; // the star record's stream form
    std::vector<BYTE> m_triangles; // the 3D ball's triangle record's
};
