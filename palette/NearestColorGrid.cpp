#include "palette/NearestColorGrid.h"

#include "palette/ColorDistance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

typedef float GridFloats __attribute__((vector_size(16)));
typedef uint8_t GridBytes __attribute__((vector_size(4)));
typedef uint16_t GridShorts __attribute__((vector_size(8)));

// Four bytes, and four 16-bit numbers, as four floats; the compiler's own conversion goes lane by lane.
GridFloats GridWidenBytes(const uint8_t* four) {
#if defined(__SSE2__)
    int32_t bits;
    __builtin_memcpy(&bits, four, sizeof bits);
    const __m128i zero = _mm_setzero_si128();
    return reinterpret_cast<GridFloats>(
        _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero), zero)));
#else
    GridBytes bytes;
    __builtin_memcpy(&bytes, four, sizeof bytes);
    return __builtin_convertvector(bytes, GridFloats);
#endif
}

GridFloats GridWidenShorts(const uint16_t* four) {
#if defined(__SSE2__)
    int64_t bits;
    __builtin_memcpy(&bits, four, sizeof bits);
    return reinterpret_cast<GridFloats>(
        _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_cvtsi64_si128(bits), _mm_setzero_si128())));
#else
    GridShorts shorts;
    __builtin_memcpy(&shorts, four, sizeof shorts);
    return __builtin_convertvector(shorts, GridFloats);
#endif
}

GridFloats GridSplat(float v) {
    return GridFloats{v, v, v, v};
}

// Per lane, the distance from v to the nearest and to the farthest end of [lo, hi].
void GridSpan(GridFloats v, GridFloats lo, GridFloats hi, GridFloats& nearest, GridFloats& farthest) {
    const GridFloats zero = GridSplat(0);
    const GridFloats below = lo - v, above = v - hi;
    nearest = below > above ? below : above;
    nearest = nearest > zero ? nearest : zero;
    const GridFloats fromLo = v - lo, fromHi = hi - v;
    farthest = fromLo > fromHi ? fromLo : fromHi;
}

// Far enough that its least sums pass every bound, near enough that no sum overflows.
constexpr float kGridFar = 1.0e6f;

} // namespace

CNearestColorGrid::CNearestColorGrid(const std::vector<COLORREF>& colors, float redWeight, float greenWeight,
                                     float blueWeight)
    : m_weights{redWeight, greenWeight, blueWeight}, m_cells(size_t{kCellsPerSide} * kCellsPerSide * kCellsPerSide) {
    Reset(colors);
}

void CNearestColorGrid::Reset(const std::vector<COLORREF>& colors) {
    if (colors.size() > kMaxColors)
        throw std::length_error("too many colours for the nearest-colour grid");
    for (uint32_t cell : m_built)
        m_cells[cell] = Cell{};
    m_built.clear();
    m_groups.clear();
    m_count = colors.size();
    m_red.clear();
    m_green.clear();
    m_blue.clear();
    for (COLORREF c : colors) {
        m_red.push_back(GetRValue(c));
        m_green.push_back(GetGValue(c));
        m_blue.push_back(GetBValue(c));
    }
    while (m_red.size() % kLanes != 0) {
        m_red.push_back(kGridFar);
        m_green.push_back(kGridFar);
        m_blue.push_back(kGridFar);
    }
    m_least.resize(m_red.size());
}

void CNearestColorGrid::Build(uint32_t cell) {
    const int side = 1 << kCellBits;
    const float low[3] = {static_cast<float>(cell % kCellsPerSide * side),
                          static_cast<float>(cell / kCellsPerSide % kCellsPerSide * side),
                          static_cast<float>(cell / kCellsPerSide / kCellsPerSide * side)};
    const GridFloats loR = GridSplat(low[0]), loG = GridSplat(low[1]), loB = GridSplat(low[2]);
    const GridFloats hiR = loR + GridSplat(side - 1), hiG = loG + GridSplat(side - 1), hiB = loB + GridSplat(side - 1);
    const GridFloats wR = GridSplat(m_weights[0]), wG = GridSplat(m_weights[1]), wB = GridSplat(m_weights[2]);
    // Per colour the least sum it can have from a colour of the cell; the greatest sums give the bound.
    GridFloats bound = GridSplat(HUGE_VALF);
    for (size_t i = 0; i < m_red.size(); i += kLanes) {
        GridFloats r, g, b;
        __builtin_memcpy(&r, &m_red[i], sizeof r);
        __builtin_memcpy(&g, &m_green[i], sizeof g);
        __builtin_memcpy(&b, &m_blue[i], sizeof b);
        GridFloats nearR, farR, nearG, farG, nearB, farB;
        GridSpan(r, loR, hiR, nearR, farR);
        GridSpan(g, loG, hiG, nearG, farG);
        GridSpan(b, loB, hiB, nearB, farB);
        const GridFloats least = nearR * nearR * wR + nearG * nearG * wG + nearB * nearB * wB;
        const GridFloats most = farR * farR * wR + farG * farG * wG + farB * farB * wB;
        __builtin_memcpy(&m_least[i], &least, sizeof least);
        bound = most < bound ? most : bound;
    }
    float limit = HUGE_VALF;
    for (int lane = 0; lane < kLanes; ++lane)
        limit = std::min(limit, bound[lane]);
    // Sums of whole squares with whole weights are exact in single precision; others lie within a few units in
    // the last place of the exact ones, far inside this margin.
    limit += (limit + 1) * 1e-4f;
    const uint32_t start = static_cast<uint32_t>(m_groups.size());
    int lane = kLanes;
    for (size_t i = 0; i < m_count; ++i) {
        if (!(m_least[i] <= limit))
            continue;
        if (lane == kLanes) {
            m_groups.push_back(Group{{}, {}, {}, {kNoPosition, kNoPosition, kNoPosition, kNoPosition}});
            lane = 0;
        }
        Group& group = m_groups.back();
        group.red[lane] = static_cast<uint8_t>(m_red[i]);
        group.green[lane] = static_cast<uint8_t>(m_green[i]);
        group.blue[lane] = static_cast<uint8_t>(m_blue[i]);
        group.position[lane] = static_cast<uint16_t>(i);
        ++lane;
    }
    m_cells[cell] = Cell{start, static_cast<uint32_t>(m_groups.size()) - start};
    m_built.push_back(cell);
}

CNearestColorGrid::Nearest CNearestColorGrid::Find(COLORREF color, bool byRoot) {
    const uint32_t at = CellOf(color);
    if (m_cells[at].start == kUnbuilt)
        Build(at);
    const Cell& cell = m_cells[at];
    if (cell.count == 0)
        return Nearest{-1, 0};
    return byRoot ? FindIn<true>(cell, color) : FindIn<false>(cell, color);
}

namespace {

// Every lane the least of the four.
GridFloats GridLeast(GridFloats v) {
    const GridFloats halves = __builtin_shufflevector(v, v, 2, 3, 0, 1);
    v = v < halves ? v : halves;
    const GridFloats pairs = __builtin_shufflevector(v, v, 1, 0, 3, 2);
    return v < pairs ? v : pairs;
}

} // namespace

template <bool byRoot> CNearestColorGrid::Nearest CNearestColorGrid::FindIn(const Cell& cell, COLORREF color) const {
    const GridFloats qr = GridSplat(GetRValue(color)), qg = GridSplat(GetGValue(color));
    const GridFloats qb = GridSplat(GetBValue(color));
    const GridFloats wR = GridSplat(m_weights[0]), wG = GridSplat(m_weights[1]), wB = GridSplat(m_weights[2]);
    const Group* groups = &m_groups[cell.start];
    // Per lane the least sum and its position, which being met in list order is the first of equals, and with
    // roots the next least sum; a sum is the palette colour minus the asked one, as the whole scan takes it.
    GridFloats best = GridSplat(HUGE_VALF), second = best;
    GridFloats bestPosition = GridSplat(HUGE_VALF);
    const GridFloats none = GridSplat(kNoPosition), never = GridSplat(HUGE_VALF);
    for (uint32_t k = 0; k < cell.count; ++k) {
        const GridFloats r = GridWidenBytes(groups[k].red), g = GridWidenBytes(groups[k].green);
        const GridFloats b = GridWidenBytes(groups[k].blue), position = GridWidenShorts(groups[k].position);
        const GridFloats dr = r - qr, dg = g - qg, db = b - qb;
        // An unused lane is never the least, nor near it.
        const GridFloats sum = position == none ? never : dr * dr * wR + dg * dg * wG + db * db * wB;
        const auto take = sum < best;
        if constexpr (byRoot) {
            const GridFloats beaten = take ? best : sum;
            second = beaten < second ? beaten : second;
        }
        best = take ? sum : best;
        bestPosition = take ? position : bestPosition;
    }
    const GridFloats least = GridLeast(best);
    const GridFloats firstPosition = GridLeast(best == least ? bestPosition : GridSplat(HUGE_VALF));
    const Nearest found{static_cast<int>(firstPosition[0]), least[0]};
    if constexpr (byRoot) {
        // A sum whose root rounds to the same float lies a few units in the last place above the least (equal
        // sums are settled already). Every other sum is some lane's least or next or above them; only when one
        // of those lies that near need the candidates be looked at one by one.
        const GridFloats limit = GridSplat(least[0] + least[0] * 0x1p-20f + 0x1p-126f);
        const auto near = (best > least && best <= limit) | (second > least && second <= limit);
        if ((near[0] | near[1] | near[2] | near[3]) != 0)
            return FirstOfEqualRoots(cell, color, found);
    }
    return found;
}

// The first candidate whose sum's root equals the least sum's, one by one.
CNearestColorGrid::Nearest CNearestColorGrid::FirstOfEqualRoots(const Cell& cell, COLORREF color, Nearest least) const {
    const float root = color_distance::Root(least.sum);
    const Group* groups = &m_groups[cell.start];
    const float r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int first = least.position;
    for (uint32_t k = 0; k < cell.count; ++k)
        for (int lane = 0; lane < kLanes; ++lane) {
            const Group& group = groups[k];
            if (group.position[lane] == kNoPosition)
                continue;
            const float dr = group.red[lane] - r, dg = group.green[lane] - g, db = group.blue[lane] - b;
            const float sum = dr * dr * m_weights[0] + dg * dg * m_weights[1] + db * db * m_weights[2];
            if (color_distance::Root(sum) == root)
                first = std::min(first, static_cast<int>(group.position[lane]));
        }
    return Nearest{first, least.sum};
}
