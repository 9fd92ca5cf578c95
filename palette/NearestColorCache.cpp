#include "foundation/CieLab.h"
#include "palette/ColorDistance.h"
#include "palette/ColorSet.h"
#include "palette/HslColor.h"
#include "palette/NearestColor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STITCHORA_X86 1
#endif

namespace nearest_detail {

// ---- AnswerMap ----

size_t AnswerMap::SlotOf(COLORREF key) const {
    const uint32_t hash = key * 0x9E3779B1u;
    return (hash ^ (hash >> 15)) & (m_slots.size() - 1);
}

const Answer* AnswerMap::Find(COLORREF key) const {
    if (m_slots.empty())
        return nullptr;
    for (size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (!slot.used)
            return nullptr;
        if (slot.key == key)
            return &slot.answer;
    }
}

void AnswerMap::Insert(COLORREF key, const Answer& answer) {
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    for (size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (!slot.used) {
            slot = Slot{key, answer, true};
            ++m_used;
            return;
        }
        if (slot.key == key) {
            slot.answer = answer;
            return;
        }
    }
}

void AnswerMap::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{0, Answer{-1, 0}, false});
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.used)
            Insert(slot.key, slot.answer);
}

// ---- WeightedScan: the enabled colours as float channel arrays, scanned several at a time ----
//
// Each lane computes the very float operations of CRgbColor::GetDistance (the root of a float is the same
// whether taken in double and narrowed or in float), and a lane takes a colour only on a strictly smaller
// distance, so the answer is the plain scan's: the first of equal distances.

class WeightedScan {
public:
    explicit WeightedScan(const std::vector<CPaletteColor>& colors) {
        for (size_t i = 0; i < colors.size(); ++i) {
            const CPaletteColor& c = colors[i];
            if (!c.m_enabled)
                continue;
            m_red.push_back(c.m_color.GetRed());
            m_green.push_back(c.m_color.GetGreen());
            m_blue.push_back(c.m_color.GetBlue());
            m_index.push_back(static_cast<int32_t>(i));
            m_shape.push_back(c.GetBeadShape());
        }
        m_count = m_index.size();
        // Padding lanes lie far beyond the start distance, so they never win.
        while (m_red.size() % kLanes) {
            m_red.push_back(kFar);
            m_green.push_back(kFar);
            m_blue.push_back(kFar);
        }
    }

    // The position (in these arrays) of the nearest colour, or -1.
    int Find(int r, int g, int b) const {
#ifdef STITCHORA_X86
        if (HasAvx2())
            return FindAvx2(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
        return FindSse2(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
#else
        return FindScalar(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
#endif
    }

    int IndexAt(int position) const {
        return m_index[position];
    }
    BYTE ShapeAt(int position) const {
        return m_shape[position];
    }

private:
    static constexpr size_t kLanes = 8;
    static constexpr float kFar = 1.0e4f;
    static constexpr float kStart = 1000.0f;

    int FindScalar(float r, float g, float b) const {
        float best = kStart;
        int bestPos = -1;
        for (size_t i = 0; i < m_count; ++i) {
            const float d = color_distance::Weighted(m_red[i] - r, m_green[i] - g, m_blue[i] - b);
            if (d < best) {
                best = d;
                bestPos = static_cast<int>(i);
            }
        }
        return bestPos;
    }

    // Of the lanes' winners, the smallest distance; of equal ones the smallest position.
    static int PickLane(const float* best, const int32_t* pos, size_t lanes) {
        int bestPos = -1;
        float bestDistance = kStart;
        for (size_t l = 0; l < lanes; ++l) {
            if (pos[l] < 0)
                continue;
            if (best[l] < bestDistance || (best[l] == bestDistance && pos[l] < bestPos)) {
                bestDistance = best[l];
                bestPos = pos[l];
            }
        }
        return bestPos;
    }

#ifdef STITCHORA_X86
    static bool HasAvx2() {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }

    int FindSse2(float r, float g, float b) const {
        const __m128 qr = _mm_set1_ps(r), qg = _mm_set1_ps(g), qb = _mm_set1_ps(b);
        const __m128 wg = _mm_set1_ps(color_distance::kGreenWeight);
        __m128 best = _mm_set1_ps(kStart);
        __m128i bestPos = _mm_set1_epi32(-1);
        __m128i pos = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i step = _mm_set1_epi32(4);
        for (size_t i = 0; i < m_red.size(); i += 4) {
            const __m128 dr = _mm_sub_ps(_mm_loadu_ps(&m_red[i]), qr);
            const __m128 dg = _mm_sub_ps(_mm_loadu_ps(&m_green[i]), qg);
            const __m128 db = _mm_sub_ps(_mm_loadu_ps(&m_blue[i]), qb);
            // Red and blue weigh 1.0: multiplying by it changes no bit.
            const __m128 sum =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(dr, dr), _mm_mul_ps(_mm_mul_ps(dg, dg), wg)), _mm_mul_ps(db, db));
            const __m128 d = _mm_sqrt_ps(sum);
            const __m128 take = _mm_cmplt_ps(d, best);
            best = _mm_or_ps(_mm_and_ps(take, d), _mm_andnot_ps(take, best));
            const __m128i takeI = _mm_castps_si128(take);
            bestPos = _mm_or_si128(_mm_and_si128(takeI, pos), _mm_andnot_si128(takeI, bestPos));
            pos = _mm_add_epi32(pos, step);
        }
        alignas(16) float lanesBest[4];
        alignas(16) int32_t lanesPos[4];
        _mm_store_ps(lanesBest, best);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanesPos), bestPos);
        return PickLane(lanesBest, lanesPos, 4);
    }

    __attribute__((target("avx2"))) int FindAvx2(float r, float g, float b) const {
        const __m256 qr = _mm256_set1_ps(r), qg = _mm256_set1_ps(g), qb = _mm256_set1_ps(b);
        const __m256 wg = _mm256_set1_ps(color_distance::kGreenWeight);
        __m256 best = _mm256_set1_ps(kStart);
        __m256i bestPos = _mm256_set1_epi32(-1);
        __m256i pos = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i step = _mm256_set1_epi32(8);
        for (size_t i = 0; i < m_red.size(); i += 8) {
            const __m256 dr = _mm256_sub_ps(_mm256_loadu_ps(&m_red[i]), qr);
            const __m256 dg = _mm256_sub_ps(_mm256_loadu_ps(&m_green[i]), qg);
            const __m256 db = _mm256_sub_ps(_mm256_loadu_ps(&m_blue[i]), qb);
            const __m256 sum = _mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(_mm256_mul_ps(dg, dg), wg)), _mm256_mul_ps(db, db));
            const __m256 d = _mm256_sqrt_ps(sum);
            const __m256 take = _mm256_cmp_ps(d, best, _CMP_LT_OQ);
            best = _mm256_blendv_ps(best, d, take);
            bestPos = _mm256_blendv_epi8(bestPos, pos, _mm256_castps_si256(take));
            pos = _mm256_add_epi32(pos, step);
        }
        alignas(32) float lanesBest[8];
        alignas(32) int32_t lanesPos[8];
        _mm256_store_ps(lanesBest, best);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanesPos), bestPos);
        return PickLane(lanesBest, lanesPos, 8);
    }
#endif

    std::vector<float> m_red, m_green, m_blue;
    std::vector<int32_t> m_index;
    std::vector<BYTE> m_shape;
    size_t m_count = 0;
};

// ---- KindScan: the enabled colours of one kind, converted once into the metric's coordinates ----

class KindScan {
public:
    KindScan(const std::vector<CPaletteColor>& colors, int kind, int metric) : m_metric(metric) {
        for (size_t i = 0; i < colors.size(); ++i) {
            const CPaletteColor& c = colors[i];
            if (c.m_enabled && c.m_kind == kind)
                m_entries.push_back(Entry{Coordinates(c.m_color), static_cast<int32_t>(i), c.GetBeadShape()});
        }
    }

    // The index of the nearest colour (truncated distances, the first of equals), or -1 with the shape untouched.
    int Find(const CRgbColor& color, BYTE& beadShape) const {
        const Coords query = Coordinates(color);
        int best = 100000;
        int bestIndex = -1;
        for (const Entry& e : m_entries) {
            const int d = static_cast<int>(Distance(e.coords, query));
            if (d < best) {
                best = d;
                bestIndex = e.index;
                beadShape = e.shape;
            }
        }
        return bestIndex;
    }

private:
    struct Coords {
        float x, y, z;
    };
    struct Entry {
        Coords coords;
        int32_t index;
        BYTE shape;
    };

    Coords Coordinates(const CRgbColor& c) const {
        switch (m_metric) {
        case 1:
            return {static_cast<float>(c.GetRed()), static_cast<float>(c.GetGreen()), static_cast<float>(c.GetBlue())};
        case 2: {
            CHslColor hsl(c.GetColorRef());
            return {hsl.GetHue(), hsl.GetSaturation(), hsl.GetLightness()};
        }
        default: {
            Coords lab{};
            RgbToLab(c.GetRed(), c.GetGreen(), c.GetBlue(), lab.x, lab.y, lab.z);
            return lab;
        }
        }
    }

    // The palette colour is the receiver, as in FindNearestColorOfKindInList.
    float Distance(const Coords& own, const Coords& other) const {
        switch (m_metric) {
        case 1:
            return color_distance::Weighted(own.x - other.x, own.y - other.y, own.z - other.z);
        case 2:
            return color_distance::Hsl(own.x, own.y, own.z, other.x, other.y, other.z);
        default:
            return color_distance::Cie76({own.x, own.y, own.z}, {other.x, other.y, other.z});
        }
    }

    int m_metric;
    std::vector<Entry> m_entries;
};

} // namespace nearest_detail

using nearest_detail::Answer;

CNearestColorCache::CNearestColorCache(const CColorSet& palette)
    : m_palette(palette), m_scan(std::make_unique<nearest_detail::WeightedScan>(palette.m_colors)) {}

CNearestColorCache::~CNearestColorCache() = default;

int CNearestColorCache::FindNearest(COLORREF color, BYTE& beadShape) {
    if (const Answer* known = m_answers.Find(color)) {
        beadShape = known->beadShape;
        return known->index;
    }
    int index = -1;
    const int position = m_scan->Find(GetRValue(color), GetGValue(color), GetBValue(color));
    if (position >= 0) {
        index = m_scan->IndexAt(position);
        beadShape = m_scan->ShapeAt(position);
    }
    m_answers.Insert(color, Answer{index, beadShape});
    return index;
}

CNearestKindColorCache::CNearestKindColorCache(const std::vector<CPaletteColor>& colors, int kind, int metric)
    : m_colors(colors), m_kind(kind), m_metric(metric),
      m_scan(std::make_unique<nearest_detail::KindScan>(colors, kind, metric)) {}

CNearestKindColorCache::~CNearestKindColorCache() = default;

int CNearestKindColorCache::FindNearest(COLORREF color, BYTE& beadShape) {
    if (const Answer* known = m_answers.Find(color)) {
        beadShape = known->beadShape;
        return known->index;
    }
    const int index = m_scan->Find(CRgbColor(color), beadShape);
    m_answers.Insert(color, Answer{index, beadShape});
    return index;
}
