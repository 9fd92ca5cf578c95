/*
 * Converts between the stored PDF settings and the controls that show them, and puts typed values
 * into their allowed ranges. Functions that take a setting by reference also reset it when it is
 * out of range, so the setting and the control agree afterwards. The rest checks the word chart
 * against the design and prepares the pixel size text and the target file.
 */
#include "output/PdfDataPageRules.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/Numbers.h"
#include "foundation/Texts.h"
#include "output/PdfText.h"
#include "platform/Files.h"

// Layouts and radios are numbered differently: 0 selects radio 2, 1 selects radio 1 and 2 selects
// radio 3.
int CPdfDataPageRules::FlatLayoutRadio(int& layout) {
    switch (layout) {
    case 0:
        return IDC_PDF_LAYOUT_2;
    case 1:
        return IDC_PDF_LAYOUT_1;
    case 2:
        return IDC_PDF_LAYOUT_3;
    default:
        layout = 0;
        return IDC_PDF_LAYOUT_2;
    }
}

int CPdfDataPageRules::RoundLayoutRadio(int& layout, int kind) {
    int radio = IDC_PDF_LAYOUT_2;
    switch (layout) {
    case 0:
        break;
    case 1:
        radio = IDC_PDF_LAYOUT_1;
        break;
    case 2:
        radio = IDC_PDF_LAYOUT_3;
        break;
    case 3:
        radio = IDC_PDF_LAYOUT_TABLE;
        break;
    default:
        layout = 0;
        break;
    }
    // For kind 61 only the returned radio changes; `layout` keeps the value 3.
    if (kind == 61 && radio == IDC_PDF_LAYOUT_TABLE)
        radio = IDC_PDF_LAYOUT_2;
    return radio;
}

// The second number is the stored layout, the inverse of FlatLayoutRadio.
std::pair<int, int> CPdfDataPageRules::FlatLayoutOfRadio(int radio) {
    if (radio == IDC_PDF_LAYOUT_1)
        return {1, 1};
    if (radio == IDC_PDF_LAYOUT_3)
        return {3, 2};
    return {2, 0};
}

int CPdfDataPageRules::RoundLayoutOfRadio(int radio) {
    switch (radio) {
    case IDC_PDF_LAYOUT_1:
        return 1;
    case IDC_PDF_LAYOUT_3:
        return 2;
    case IDC_PDF_LAYOUT_TABLE:
        return 3;
    default:
        return 0;
    }
}

// The second number is the stored order, which differs from the position in the list.
// FlatOrderItem holds the reverse table, so both must change together: order 2 is at position 4
// here and there.
std::vector<std::pair<UINT, int>> CPdfDataPageRules::FlatOrderItems(bool loom) {
    std::vector<std::pair<UINT, int>> items = {{1722, 0}, {1723, 1}, {1724, 3}, {1725, 4}, {1726, 2}};
    if (loom)
        items.emplace_back(1727, 5);
    return items;
}

int CPdfDataPageRules::FlatOrderItem(int& order) {
    static const int items[] = {0, 1, 4, 2, 3, 5};
    if (order >= 0 && order <= 5)
        return items[order];
    order = 3;
    return 2;
}

int CPdfDataPageRules::ResolutionOfTyped(long long typed) {
    // The range is checked on the wide value, so a huge number becomes 300 before it could be cut
    // down to int.
    return typed < 2 || typed > 70000 ? 300 : static_cast<int>(typed);
}

CString CPdfDataPageRules::SeparatorOfTyped(const CString& typed) {
    return typed.size() >= 1 && typed.size() <= 3 ? typed : CString(", ");
}

int CPdfDataPageRules::IndentOfTyped(long long typed) {
    return typed < 7 || typed > 100 ? 25 : static_cast<int>(typed);
}

// Besides answering, this clears the word chart setting whenever the design rules it out.
bool CPdfDataPageRules::WordChartLockedOnFlatPage(const CPattern& design, CPdfData& data) {
    const bool locked = !design.IsFlatGrid() || (IsPeyoteKind(design.m_kind) && design.m_kind != 1);
    if (locked)
        data.exportWordChart = 0;
    return locked;
}

UINT CPdfDataPageRules::WordChartRefusal(int kind, bool wordChart) {
    return wordChart && kind >= 14 && kind <= 20 ? 195 : 0;
}

CString CPdfDataPageRules::PixelText(const CString& pattern, const CPattern& design, int resolution) {
    const int width = RoundToInt(design.m_physicalWidth * resolution);
    const int height = RoundToInt(design.m_physicalHeight * resolution);
    CString w, h;
    // If either side comes to zero or less, both texts stay empty. A width of 10 at resolution 300
    // shows as "3 000".
    if (width > 0 && height > 0) {
        FormatGroupedNumberTo(w, static_cast<DWORD>(width), ' ');
        FormatGroupedNumberTo(h, static_cast<DWORD>(height), ' ');
    }
    int beadWidth = 0, beadHeight = 0;
    // The bead size is taken from the first part; a design without parts shows zeros.
    if (design.GetPartCount() > 0) {
        beadWidth = RoundToInt(design.GetPart(0).m_beadWidth * resolution);
        beadHeight = RoundToInt(design.GetPart(0).m_beadHeight * resolution);
    }
    return PdfFormat(pattern.c_str(), w.c_str(), h.c_str(), beadWidth, beadHeight);
}

// Unlike ProposedTargetFile, which only builds the path, this also creates the export folder.
CString CPdfDataPageRules::ProposeTargetFile(const CPattern& design) {
    CreateFolderTree(platform::GetUserDataFolder() + "/" + platform::kPdfExportFolder);
    return ProposedTargetFile(design);
}

CString CPdfDataPageRules::ProposedTargetFile(const CPattern& design) {
    CString name = design.GetDesignName();
    // Only the design's name is cleaned, before the folder is put in front, so the path's own
    // slashes are untouched.
    MakeValidFileName(name);
    return platform::GetUserDataFolder() + "/" + platform::kPdfExportFolder + "/" + name + ".pdf";
}
