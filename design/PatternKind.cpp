/*
 * Classifies a design's integer topology code by closed ranges and derives from it the ray count,
 * polygon sides and display name. GetKindName asks the star predicates first, since their names
 * are formatted with the ray count, and only then looks for a fixed name. The last two functions
 * are index arithmetic on sides and rays and take no kind. Nothing here keeps state, so the calls
 * may come in any order.
 */
#include "design/PatternKind.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

const char kUnknownKindName[] = "Unknown pattern format";

bool InRange(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

bool TakeRays(bool holds, int count, int* rays) {
    // Leaves the target untouched on a mismatch, so IsAnyStarKind can hand the same pointer to
    // both star tests.
    if (holds && rays != nullptr)
        *rays = count;
    return holds;
}

// The string of a code with a fixed name; 0 for none.
UINT KindNameId(int kind) {
    // Adding an offset to a string id works only while the ids of each range stay consecutive and
    // in kind order.
    if (InRange(kind, 0, 10))
        return IDS_KIND_LOOM + kind;
    if (InRange(kind, 12, 13))
        return IDS_KIND_LOOM + kind;
    if (InRange(kind, 21, 22))
        return IDS_KIND_PEYOTE_TRIANGLE + (kind - 21);
    if (InRange(kind, 23, 32))
        return IDS_KIND_POLYGON_5 + (kind - 23);
    if (InRange(kind, 61, 63))
        return IDS_KIND_POD + (kind - 61);
    return 0;
}

} // namespace

bool IsPeyoteKind(int kind) {
    return InRange(kind, 1, 9);
}

bool IsPeyoteOrSacredKind(int kind) {
    return kind == KIND_SACRED_PEYOTE || IsPeyoteKind(kind);
}

bool IsStarKind(int kind, int* rays) {
    // 39 gives 4 rays and 51 gives 16.
    const bool star = InRange(kind, 39, 51);
    return TakeRays(star, star ? kind - 35 : 0, rays);
}

bool IsDoubleStarKind(int kind, int* rays) {
    const bool doubleStar = InRange(kind, 110, 118);
    return TakeRays(doubleStar, doubleStar ? kind - 102 : 0, rays);
}

bool IsAnyStarKind(int kind, int* rays) {
    return IsStarKind(kind, rays) || IsDoubleStarKind(kind, rays);
}

bool IsFlatGridKind(int kind) {
    return InRange(kind, 0, 13);
}

bool IsRoundKind(int kind) {
    return InRange(kind, 21, 51) || kind == KIND_POD || kind == KIND_BELL || IsDoubleStarKind(kind);
}

int GetPolygonSidesOfKind(int kind) {
    return InRange(kind, 21, 30) ? kind - 18 : -1;
}

bool KindHasWordChartRows(int kind) {
    return IsAnyStarKind(kind) || kind == KIND_PEYOTE_TRIANGLE || kind == KIND_TWISTED_SQUARE || kind == KIND_POD ||
           kind == KIND_BELL || !IsRoundKind(kind);
}

CString GetKindName(int kind) {
    int rays = 0;
    if (IsStarKind(kind, &rays))
        return FormatString(LoadResString(IDS_KIND_STAR).c_str(), rays);
    if (IsDoubleStarKind(kind, &rays))
        return FormatString(LoadResString(IDS_KIND_DOUBLE_STAR).c_str(), rays);
    const UINT id = KindNameId(kind);
    return id != 0 ? LoadResString(id) : CString(kUnknownKindName);
}

std::vector<std::pair<int, int>> GetPolygonReflectionSteps(int sides) {
    std::vector<std::pair<int, int>> steps;
    if (sides < 3)
        return steps;
    for (int i = 0; i <= sides / 2; ++i) {
        // An even polygon has a second side on the axis: 6 sides give (0,0), (1,5), (2,4), (3,3),
        // but 5 sides give (0,0), (1,4), (2,3).
        if (i == 0 || (sides % 2 == 0 && i == sides / 2))
            steps.emplace_back(i, i);
        else
            steps.emplace_back(i, sides - i);
    }
    return steps;
}

int GetStarLegendRay(int r, int p, int w, int rays, int middleRing, int visibleSide) {
    const bool onMiddleLine = p == 0 && middleRing == w + 1;
    int result = 0;
    if (visibleSide == 0) {
        if (p > 0)
            result = r;
        else if (onMiddleLine)
            result = r + 1 == rays ? 0 : r + 1;
        else
            result = r - 1;
    } else if (visibleSide == 1) {
        // The back counts rays the other way round: with 6 rays, ray 2 becomes 3 for p > 0, and -2
        // for p = 0 off the middle line, which the wrap below turns into 4.
        result = onMiddleLine ? r : (p > 0 ? rays - 1 : 0) - r;
    } else {
        return -1;
    }
    return result < 0 ? result + rays : result;
}
