/*
 * Holds the arithmetic and record updates behind the star PDF dialog without touching a window:
 * results leave as return values or in the CStarRecord passed in. OpeningRays turns the record's
 * flags into tick marks, and ApplyOK later writes the user's choice back in the same order.
 * FittedDpi is the common base of the resolution rules: SquareDpi uses it for a record still at
 * its default, FittedSquareDpi once it has built a piece to measure.
 */
#include "output/StarPdfParamRules.h"

#include "design/Pattern.h"
#include "design/StarRecord.h"
#include "foundation/Numbers.h"
#include "foundation/Texts.h"
#include "output/PdfText.h"

#include <algorithm>

CRect CStarPdfParamRules::RayBoxRect(int i) {
    // Ray 10 falls in row 1, column 2, so its box starts at x = 12 + 84 * 2 = 180 and y = 14 + 24
    // = 38.
    const int row = i / 8, column = i % 8;
    const int left = 12 + 84 * column, top = 14 + 24 * row;
    return CRect(left, top, left + 32, top + 18);
}

std::vector<bool> CStarPdfParamRules::OpeningRays(const CStarRecord& record, int rays) {
    // A negative ray count would wrap to a huge size_t, so it is taken as 0.
    std::vector<bool> ticked(static_cast<size_t>(std::max(rays, 0)), false);
    for (size_t i = 0; i < ticked.size() && i < record.m_rayFlags.size(); ++i)
        ticked[i] = record.m_rayFlags[i] != 0;
    return ticked;
}

int CStarPdfParamRules::FittedDpi(int maxSide, double pieceWidth, double pieceHeight) {
    const double side = std::max(pieceWidth, pieceHeight);
    // Written as a negation so that a NaN side is caught along with zero and negative ones.
    if (!(side > 0))
        return maxSide;
    // The cap matters for sides below 1, where the quotient would exceed maxSide. The cast
    // truncates: 5000 over a side of 3 gives 1666, not 1667.
    return static_cast<int>(std::min(maxSide / side, static_cast<double>(maxSide)));
}

int CStarPdfParamRules::SquareDpi(int stored, int maxSide, double pieceWidth, double pieceHeight) {
    return stored == CStarRecord().m_resolution ? FittedDpi(maxSide, pieceWidth, pieceHeight) : stored;
}

CStarPdfEnables CStarPdfParamRules::Enables(bool picture, bool doubleStar) {
    return {picture, picture && !doubleStar, picture && doubleStar};
}

CString CStarPdfParamRules::PixelText(const CString& pattern, long long dpi, bool built, double pieceWidth,
                                      double pieceHeight, double beadWidth, double beadHeight) {
    if (!built)
        return {};
    const double d = static_cast<double>(dpi);
    CString w, h;
    // Clamped at 0 before the cast, because a negative number would turn into a huge DWORD.
    FormatGroupedNumberTo(w, static_cast<DWORD>(std::max(RoundToInt(d * pieceWidth), 0)), ' ');
    FormatGroupedNumberTo(h, static_cast<DWORD>(std::max(RoundToInt(d * pieceHeight), 0)), ' ');
    return PdfFormat(pattern.c_str(), w.c_str(), h.c_str(), RoundToInt(d * beadWidth), RoundToInt(d * beadHeight));
}

UINT CStarPdfParamRules::ApplyOK(const CStarPdfChoice& choice, CStarRecord& record) {
    // An empty ray list is refused here too, since none_of holds for an empty range.
    if (std::none_of(choice.rays.begin(), choice.rays.end(), [](bool ticked) { return ticked; }))
        return 32135;
    record.m_rayCount = static_cast<int32_t>(choice.rays.size());
    record.m_rayFlags.assign(choice.rays.size(), 0);
    for (size_t i = 0; i < choice.rays.size(); ++i)
        record.m_rayFlags[i] = choice.rays[i] ? 1 : 0;
    // Without a picture the stored orientation stays as it was.
    if (!choice.picture) {
        record.m_pictureSizeCode = 0;
    } else {
        record.m_pictureSizeCode = choice.sizeKind;
        record.m_orientation = choice.lastRowItem == 0 ? 1 : 0;
    }
    record.m_colorSymbols = choice.colorSymbols ? 1 : 0;
    // A resolution below 1 would make no picture at all.
    record.m_resolution = choice.dpi < 1 || choice.dpi > INT32_MAX ? 300 : static_cast<int32_t>(choice.dpi);
    record.m_arrow = choice.arrow ? 1 : 0;
    return 0;
}

int CStarPdfParamRules::FittedSquareDpi(const CPattern& design, int maxSide) {
    CPattern piece;
    int rings = 0;
    const bool built = design.IsDoubleStar() ? design.MakeDoubleStarPiece(piece, design.m_starRecord.m_orientation)
                                             : design.IsStar() && design.MakeStarSquare(piece, rings, 1.0, 1.0);
    return built ? FittedDpi(maxSide, piece.m_physicalWidth, piece.m_physicalHeight) : -1;
}
