#pragma once
// The rules of the picture export windows, apart from their controls: the export file window's panel, the colour
// map layout window and the 3D ball triangle options.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <utility>
#include <vector>

class C3dBallBlock;
class CImageExportParam;

namespace PictureExportRules {

// ---- export file window ----

// A stored resolution outside 5..7000 opens as 300.
int OpeningResolution(int stored);
// Filter 1 JPEG, 2 PNG, 3 BMP; the type codes 1, 4 and 0 (any other type opens as JPEG, any other filter saves one).
int FilterFromImageType(int type);
int ImageTypeFromFilter(int filter);
// Whether a name typed ends in a picture type's extension (".jpg", ".jpeg", ".png", ".bmp", any case) that the
// file written under the other name does not: the chosen type decides, and the user hears of it first.
bool TypedAnotherPictureType(const CString& typed, const CString& written);
// The marks a stored value stands for: 0 dark, 1 coloured, 2 none; any other reads as coloured.
int OpeningMarks(int stored);

struct CExportPanelEnables {
    bool sheetCounts = false;    // counts across and down, the margins box
    bool marginControls = false; // margins, numbering, font, marks, mark height
    bool font = false;
    bool markHeight = false;
};
CExportPanelEnables GetExportPanelEnables(bool split, bool margins, bool numbering, int marks);

// The acceptance of a file name, in order: 0 accepted, else the message to show (1181 resolution, 1149 gap).
// `wantList` is the first list item (a colour map wanted); a map position of 2 then becomes 0, the second item
// makes it 2. The typed resolution is 2..70000; above 65535 it is kept as 65535.
UINT AcceptExportPanel(CImageExportParam& parameters, long long typedResolution, bool wantList);

// ---- colour map layout window ----

// The consumption items (string id, item data) offered for a colour class mix.
std::vector<std::pair<UINT, int>> GetConsumptionItems(int mix);
// The gap text typed for the gap picture to map: stored when a number; false (message 1149) when not a number
// or outside 0..800.
bool AcceptMapGap(CImageExportParam& parameters, const CString& text);
// That message, and the largest gap it names.
inline constexpr int kMaxGap = 800;
// A font button's text: the template filled with the face name, "???" for an empty one.
CString FontButtonText(const CString& textTemplate, const char* faceName);

// ---- 3D ball triangle options ----

// The group box of triangle i (0..19), five to a row, the lower two rows moved right.
CRect TriangleGroupRect(int i);
// A stored resolution of 300 opens as the largest scale for the triangle picture (inches).
int OpeningTriangleResolution(int stored, double pictureWidth, double pictureHeight);
// OK's last check: 0 to close, 144 when no triangle is ticked.
UINT AcceptTriangles(const C3dBallBlock& block);

} // namespace PictureExportRules
