// CColorSet: nearest-colour matching.

#include "palette/ColorSet.h"
#include "palette/NearestColor.h"

#include <algorithm>

namespace {

// Both start values also act as exclusive upper limits. A candidate wins only with a strictly
// smaller distance, so a colour at or beyond the start value is not chosen, even when it is the
// only one.
constexpr int kIntStart = 100000;
constexpr float kFloatStart = 1000.0f;

// The single-nearest scan every matcher shares: colours that do not qualify are skipped, a strictly smaller
// distance wins, so of equal distances the first colour in vector order wins.
template <typename T, typename Qualifies, typename Distance>
int ScanNearest(const std::vector<CPaletteColor>& colors, T start, Qualifies qualifies, Distance distance,
                T* bestDistance, BYTE* beadShape) {
    T best = start;
    int bestIndex = -1;
    for (size_t i = 0; i < colors.size(); ++i) {
        const CPaletteColor& c = colors[i];
        if (!qualifies(c))
            continue;
        const T d = distance(c);
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
            // Written at each new best, so it ends up holding the shape of the returned colour.
            // When no colour wins, the caller's value stays as it was, so set it beforehand.
            if (beadShape)
                *beadShape = c.GetBeadShape();
        }
    }
    // Without a match this receives the start value (100000 for the integer scans), so test the
    // returned index for -1 rather than the distance.
    if (bestDistance)
        *bestDistance = best;
    return bestIndex;
}

bool IsEnabled(const CPaletteColor& c) {
    return c.m_enabled != 0;
}

} // namespace

int CColorSet::FindNearestColor(int r, int g, int b, int& distance, BYTE* beadShape) const {
    return ScanNearest(
        m_colors, kIntStart, IsEnabled, [&](const CPaletteColor& c) { return c.m_color.GetDistanceInt(r, g, b); },
        &distance, beadShape);
}

int CColorSet::FindNearestToColorRef(COLORREF color, BYTE* beadShape) const {
    int distance = 0;
    return FindNearestColor(GetRValue(color), GetGValue(color), GetBValue(color), distance, beadShape);
}

int CColorSet::FindNearestToRgb(const CRgbColor& color) const {
    int distance = 0;
    return FindNearestColor(color.GetRed(), color.GetGreen(), color.GetBlue(), distance);
}

// Disabled colours and other kinds are skipped inside the scan, yet the result is still a position
// in the whole m_colors, not a position within the kind.
int CColorSet::FindNearestColorOfKind(int kind, int r, int g, int b, int& distance) const {
    return ScanNearest(
        m_colors, kIntStart, [kind](const CPaletteColor& c) { return c.m_enabled != 0 && c.m_kind == kind; },
        [&](const CPaletteColor& c) { return c.m_color.GetDistanceInt(r, g, b); }, &distance,
        static_cast<BYTE*>(nullptr));
}

// The filter accepts every colour, so a disabled one can be returned here, unlike in
// FindNearestColor. When the palette gives no match, the result is -1 and out is left alone.
int CColorSet::FindNearestAnyColor(COLORREF color, CPaletteColor* out) const {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int index = ScanNearest(
        m_colors, kIntStart, [](const CPaletteColor&) { return true; },
        [&](const CPaletteColor& c) { return c.m_color.GetDistanceInt(r, g, b); }, static_cast<int*>(nullptr),
        static_cast<BYTE*>(nullptr));
    if (index >= 0 && out)
        *out = m_colors[index];
    return index;
}

int CColorSet::FindNearestOfKindLab(const CRgbColor& color, int kind, BYTE* beadShape) const {
    return FindNearestColorOfKindInList(m_colors, color, kind, beadShape, 0);
}

// Appends up to n neighbours of colour i, nearest first, by running one full scan per round.
// Indices already in the list are skipped, including those the caller passed in, so a second call
// with the same list continues where the first ended. Disabled colours take part. For equal
// distances the lower index comes first.
void CColorSet::FindNearestColors(int metric, int i, int n, std::vector<int>& indices) const {
    if (i < 0 || i >= GetColorCount())
        return;
    const CPaletteColor& from = m_colors[i];
    for (int round = 0; round < n; ++round) {
        float best = kFloatStart;
        int bestIndex = -1;
        for (int j = 0; j < GetColorCount(); ++j) {
            if (j == i || std::find(indices.begin(), indices.end(), j) != indices.end())
                continue;
            const float d = from.GetDistanceBy(metric, m_colors[j]);
            if (d < best) {
                best = d;
                bestIndex = j;
            }
        }
        // No candidate is left within kFloatStart, and further rounds would find none either, so
        // the list may grow by fewer than n entries.
        if (bestIndex < 0)
            return;
        indices.push_back(bestIndex);
    }
}

int FindNearestColorOfKindInList(const std::vector<CPaletteColor>& colors, const CRgbColor& color, int kind,
                                 BYTE* beadShape, int metric) {
    // The distance is cut to a whole number before it is compared. Distances of 3.9 and 3.2 both
    // count as 3, and the colour that stands earlier in the list wins.
    return ScanNearest(
        colors, kIntStart, [kind](const CPaletteColor& c) { return c.m_enabled != 0 && c.m_kind == kind; },
        [&](const CPaletteColor& c) { return static_cast<int>(c.m_color.GetDistanceBy(metric, color)); },
        static_cast<int*>(nullptr), beadShape);
}
