/*
 * Turns stored export settings into the values the windows open with, and checks typed values
 * before they are accepted. The functions share no state; the two that take a CImageExportParam by
 * non-const reference write to it even when they then refuse the input, and report the refusal by
 * a message id or by false.
 */
#include "output/PictureExportRules.h"

#include "design/3dBallBlock.h"
#include "design/ImageExportParam.h"
#include "design/PictureResolution.h"
#include "output/PdfText.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace PictureExportRules {

int OpeningResolution(int stored) {
    return stored < 5 || stored > 7000 ? 300 : stored;
}

int FilterFromImageType(int type) {
    return type == 4 ? 2 : type == 0 ? 3 : 1;
}

int ImageTypeFromFilter(int filter) {
    return filter == 2 ? 4 : filter == 3 ? 0 : 1;
}

// Both names are reduced to a normal extension before comparing: "a.JPEG" against "a.jpg" gives
// false, "a.PNG" against "a.jpg" true. A typed name with no picture extension, such as "a.txt",
// gives false.
bool TypedAnotherPictureType(const CString& typed, const CString& written) {
    const auto pictureExtension = [](const CString& path) {
        const size_t dot = path.find_last_of('.');
        const size_t slash = path.find_last_of('/');
        // A dot before the last slash belongs to a folder name, so "maps.png/rose" has no
        // extension.
        if (dot == CString::npos || (slash != CString::npos && dot < slash))
            return CString();
        CString extension = path.substr(dot);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        if (extension == ".jpeg")
            extension = ".jpg";
        return extension == ".jpg" || extension == ".png" || extension == ".bmp" ? extension : CString();
    };
    const CString typedExtension = pictureExtension(typed);
    return !typedExtension.empty() && typedExtension != pictureExtension(written);
}

int OpeningMarks(int stored) {
    return stored >= 0 && stored <= 2 ? stored : 1;
}

CExportPanelEnables GetExportPanelEnables(bool split, bool margins, bool numbering, int marks) {
    CExportPanelEnables e;
    e.sheetCounts = split;
    e.marginControls = split && margins;
    e.font = e.marginControls && numbering;
    e.markHeight = e.marginControls && marks != 2;
    return e;
}

UINT AcceptExportPanel(CImageExportParam& parameters, long long typedResolution, bool wantList) {
    if (wantList && parameters.m_colorMapPosition == 2)
        parameters.m_colorMapPosition = 0;
    // The clamp comes before the cast, so a huge typed number cannot wrap around in an int. The
    // value is stored before the check below, so a refused 0 or 1 is stored too.
    parameters.SetResolution(static_cast<int>(std::clamp<long long>(typedResolution, 0, 70000)));
    if (typedResolution < 2)
        return IDS_BAD_RESOLUTION;
    if (!wantList)
        parameters.m_colorMapPosition = 2;
    // Written as a negated range test so that a NaN gap, for which both comparisons are false, is
    // refused as well.
    if (parameters.m_colorMapPosition != 2 &&
        !(parameters.m_gapPictureToMap >= 0 && parameters.m_gapPictureToMap <= kMaxGap))
        return IDS_BAD_GAP;
    return 0;
}

std::vector<std::pair<UINT, int>> GetConsumptionItems(int mix) {
    switch (mix) {
    case 0:
        return {{1050, 0}, {1053, 1}, {1057, 2}, {1049, 3}};
    case 2:
        return {{1052, 0}, {1055, 1}, {1049, 3}};
    default:
        return {{1051, 0}, {1054, 1}, {1049, 3}};
    }
}

bool AcceptMapGap(CImageExportParam& parameters, const CString& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it reads no number, and it accepts "inf" and "nan",
    // which isfinite turns away. Text after the number is ignored: "12mm" reads as 12.
    const bool number = end != text.c_str() && std::isfinite(value);
    if (number)
        parameters.m_gapPictureToMap = static_cast<float>(value);
    return number && value >= 0 && value <= kMaxGap;
}

CString FontButtonText(const CString& textTemplate, const char* faceName) {
    return PdfFormat(textTemplate.c_str(), faceName != nullptr && faceName[0] != 0 ? faceName : "???");
}

// Triangle 12 is in row 2, column 2: x = 10 + 234 + 50 = 294 and y = 20 + 140 = 160.
CRect TriangleGroupRect(int i) {
    const int r = i / 5, c = i % 5;
    const int x = 10 + 117 * c + (r == 2 || r == 3 ? 50 : 0);
    const int y = 20 + 70 * r;
    return CRect(x, y, x + 110, y + 60);
}

int OpeningTriangleResolution(int stored, double pictureWidth, double pictureHeight) {
    return stored == 300 ? GetMaxImageScale(pictureWidth / 5.5, pictureHeight / 2.5) : stored;
}

UINT AcceptTriangles(const C3dBallBlock& block) {
    return block.CountSelected() > 0 ? 0 : IDS_MARK_ONE_TRIANGLE;
}

} // namespace PictureExportRules
