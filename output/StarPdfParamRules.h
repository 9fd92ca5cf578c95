#pragma once
// The rules of the star PDF parameters dialog: where each ray's box stands, which boxes open ticked, the fitted
// resolution, the enabled controls, the pixel text and what OK writes into the design's star record.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <vector>

class CPattern;
class CStarRecord;

// The first ray box's command id; ray i has id + i.
constexpr int IDC_STAR_RAY_FIRST = 4000;

// The size list's item text (a percentage), in this dialog and in the 3D ball triangle options.

struct CStarPdfEnables {
    bool size = false;         // 1137, 1922, 2181
    bool arrow = false;        // 2146 and the colour button 1461
    bool lastRowLines = false; // 1139
};

// What OK reads from the controls.
struct CStarPdfChoice {
    std::vector<bool> rays;
    bool picture = false;
    int sizeKind = 1;    // item data of the size list
    int lastRowItem = 0; // 0 horizontal, 1 vertical
    bool colorSymbols = false;
    long long dpi = 0; // as typed
    bool arrow = false;
};

class CStarPdfParamRules {
public:
    // Ray box i in dialog pixels: eight to a row, 84 pixels apart.
    static CRect RayBoxRect(int i);
    // One box per ray; flags the record does not hold open unticked.
    static std::vector<bool> OpeningRays(const CStarRecord& record, int rays);
    // The largest resolution that keeps the piece's larger side within the largest picture side.
    static int FittedDpi(int maxSide, double pieceWidth, double pieceHeight);
    // The squares' resolution a star goes out with: the stored one, but the record's first value (never fitted nor
    // chosen) becomes the fitted one, so the squares of any star fit the largest picture side until the user
    // chooses another resolution.
    static int SquareDpi(int stored, int maxSide, double pieceWidth, double pieceHeight);
    static CStarPdfEnables Enables(bool picture, bool doubleStar);
    // The template filled with the piece and bead sizes at the resolution; empty when no piece was built.
    static CString PixelText(const CString& pattern, long long dpi, bool built, double pieceWidth, double pieceHeight,
                             double beadWidth, double beadHeight);
    // Writes the choice into the record, one flag per ray; 32135 (nothing written) when no ray is ticked.
    static UINT ApplyOK(const CStarPdfChoice& choice, CStarRecord& record);
    // The fitted resolution of the design's square (a star's) or piece (a double star's); -1 when none is built.
    static int FittedSquareDpi(const CPattern& design, int maxSide);
};
