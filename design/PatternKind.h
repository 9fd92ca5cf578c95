#pragma once
// Topology kind codes of a design and the predicates over them. The topology is one integer of the design,
// never a class: code that depends on it asks these predicates.

#include "platform/WinTypes.h"

#include <utility>
#include <vector>

constexpr int32_t KIND_LOOM = 0;
constexpr int32_t KIND_BRICK = 10;
constexpr int32_t KIND_SACRED_PEYOTE = 13;
constexpr int32_t KIND_PEYOTE_TRIANGLE = 21;
constexpr int32_t KIND_TWISTED_SQUARE = 22;
constexpr int32_t KIND_HONEYCOMB = 31;
constexpr int32_t KIND_3D_BALL = 32;
constexpr int32_t KIND_POD = 61;
constexpr int32_t KIND_BELL = 62;
constexpr int32_t KIND_BELL_TEMPLATE = 63;
constexpr int32_t KIND_DOUBLE_STAR_PIECE = 130;
constexpr int32_t KIND_NOT_SET = 1000;

// 1..9.
bool IsPeyoteKind(int kind);
// 13 or 1..9.
bool IsPeyoteOrSacredKind(int kind);
// The ray counts are written only when the kind matches and `rays` is given.
bool IsStarKind(int kind, int* rays = nullptr);       // 39..51, rays = kind - 35
bool IsDoubleStarKind(int kind, int* rays = nullptr); // 110..118, rays = kind - 102
bool IsAnyStarKind(int kind, int* rays = nullptr);
// 0..13.
bool IsFlatGridKind(int kind);
// 21..51, 61, 62, 110..118.
bool IsRoundKind(int kind);
// 21 -> 3 .. 30 -> 12; -1 for every other kind.
int GetPolygonSidesOfKind(int kind);
// Stars, double stars, 21, 22, 61, 62 and every kind that is not round.
bool KindHasWordChartRows(int kind);

// The display name; "Unknown pattern format" for every code without a topology.
CString GetKindName(int kind);

// How a polygon of n sides is reflected about the axis through the middle of side 0: the sides in order, a pair
// (i, i) for a side mirrored in itself, (i, n - i) for two sides exchanged mirrored. None below 3 sides.
std::vector<std::pair<int, int>> GetPolygonReflectionSteps(int sides);

// The star legend's ray for a bead at ray r, position p and row w of a star of `rays` rays whose middle ring is
// `middleRing`, seen from the visible side (0 front, 1 back); -1 for any other side.
int GetStarLegendRay(int r, int p, int w, int rays, int middleRing, int visibleSide);
