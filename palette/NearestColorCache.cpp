/*
 * Answers the nearest-colour questions of a picture conversion without measuring the whole palette
 * for each pixel. Each cache copies the enabled colours it needs into a scan object when it is
 * built, and keeps found answers in an AnswerMap keyed by the COLORREF. The weighted cache asks
 * its grid first and turns to the memo only without a grid or without an answer; the kind cache
 * asks the memo first and scans on a miss. Searches write to the memo and the grid, so a cache
 * used by several threads at once would need a lock.
 */
#include "foundation/CieLab.h"
#include "palette/ColorDistance.h"
#include "palette/ColorSet.h"
#include "palette/HslColor.h"
#include "palette/NearestColor.h"
#include "palette/NearestColorGrid.h"

#include "palette/WeightedScanKernel.h"

namespace nearest_detail {

// ---- AnswerMap ----

namespace {

// The index is stored plus 2 in the 24 bits above the shape byte, so the largest that fits is 2^24
// - 3: it packs as 2^24 - 1.
constexpr int32_t kMaxPackedIndex = (1 << 24) - 3;

} // namespace

// With 12 page bits this makes 4096 empty page pointers, each page covering 4096 neighbouring
// colour values.
AnswerMap::AnswerMap() : m_pages(size_t{1} << (24 - kPageBits)) {}

AnswerMap::~AnswerMap() = default;

// The mask stands in for a modulo only because the slot count is a power of two: 64 at first, then
// doubled by Grow. The table must not be empty here, since size() - 1 would wrap. Folding the high
// bits down matters because the mask keeps only the low ones.
size_t AnswerMap::SlotOf(COLORREF key) const {
    const uint32_t hash = key * 0x9E3779B1u;
    return (hash ^ (hash >> 15)) & (m_slots.size() - 1);
}

bool AnswerMap::Find(COLORREF key, Answer& answer) const {
    if ((key >> 24) == 0) {
        const std::unique_ptr<uint32_t[]>& page = m_pages[key >> kPageBits];
        // Index 5 with shape 3 is stored as 7 << 8 | 3 = 1795 and comes back as 1795 >> 8 = 7,
        // less 2. A remembered -1 has 1 in the upper bits, so it is never mistaken for an empty
        // entry.
        const uint32_t entry = page ? page[key & ((1u << kPageBits) - 1)] : 0;
        if (entry != 0) {
            answer = Answer{static_cast<int32_t>(entry >> 8) - 2, static_cast<BYTE>(entry & 0xFF)};
            return true;
        }
    }
    // A plain colour gets here too when its page has no entry, because Insert puts an index too
    // large to pack among the slots.
    if (m_slots.empty())
        return false;
    // The probe ends because Insert leaves at least half of the slots free. Nothing is ever
    // removed, so the first unused slot proves that the key is absent.
    for (size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (!slot.used)
            return false;
        if (slot.key == key) {
            answer = slot.answer;
            return true;
        }
    }
}

void AnswerMap::Insert(COLORREF key, const Answer& answer) {
    if ((key >> 24) == 0 && answer.index >= -1 && answer.index <= kMaxPackedIndex) {
        std::unique_ptr<uint32_t[]>& page = m_pages[key >> kPageBits];
        if (!page)
            page = std::make_unique<uint32_t[]>(size_t{1} << kPageBits);
        page[key & ((1u << kPageBits) - 1)] = (static_cast<uint32_t>(answer.index + 2) << 8) | answer.beadShape;
        return;
    }
    // Keeps the table at most half full, counting the entry about to be added: of 64 slots, 32
    // fill up and the next insertion doubles the table. An empty table grows here as well, before
    // SlotOf needs its size.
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

// Every entry is hashed again because its slot depends on the table size. Insert counts the
// entries anew, hence the zeroed m_used, and cannot call Grow again from here: the old entries
// fill at most a quarter of the doubled table.
void AnswerMap::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{0, Answer{-1, 0}, false});
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.used)
            Insert(slot.key, slot.answer);
}

// ---- WeightedScan: the enabled colours as float channel arrays, searched among a grid cell's candidates ----

class WeightedScan {
public:
    // A colour has the same position in all the arrays and in the list given to the grid, so a
    // position from either search can be looked up in m_index and m_shape. Palette order is kept,
    // which lets the first of equal distances win.
    explicit WeightedScan(const std::vector<CPaletteColor>& colors) {
        std::vector<COLORREF> enabled;
        for (size_t i = 0; i < colors.size(); ++i) {
            const CPaletteColor& c = colors[i];
            if (!c.m_enabled)
                continue;
            m_red.push_back(c.m_color.GetRed());
            m_green.push_back(c.m_color.GetGreen());
            m_blue.push_back(c.m_color.GetBlue());
            m_index.push_back(static_cast<int32_t>(i));
            m_shape.push_back(c.GetBeadShape());
            enabled.push_back(c.m_color.GetColorRef());
        }
        if (enabled.size() <= CNearestColorGrid::kMaxColors) {
            m_grid = std::make_unique<CNearestColorGrid>(enabled, color_distance::kRedWeight,
                                                         color_distance::kGreenWeight, color_distance::kBlueWeight);
            return;
        }
        // Padding lanes lie far beyond the start distance, so they never win.
        while (m_red.size() % kScanPadding) {
            // m_index and m_shape get no padding, so a padding lane that won would be looked up
            // past their end.
            m_red.push_back(kFar);
            m_green.push_back(kFar);
            m_blue.push_back(kFar);
        }
        m_sums.resize(m_red.size());
    }

    // The position (in these arrays) of the nearest colour, or -1.
    int Find(int r, int g, int b) {
        const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
        if (m_grid) {
            const CNearestColorGrid::Nearest nearest = m_grid->Find(RGB(r, g, b), true);
            // The grid knows no start distance, so the limit that the full scan is given is
            // applied to its answer here.
            return nearest.position >= 0 && color_distance::Root(nearest.sum) < kStart ? nearest.position : -1;
        }
        return ScanWeighted(m_red.data(), m_green.data(), m_blue.data(), m_red.size(), fr, fg, fb, kStart,
                            m_sums.data());
    }

    bool HasGrid() const {
        return m_grid != nullptr;
    }
    int IndexAt(int position) const {
        return m_index[position];
    }
    BYTE ShapeAt(int position) const {
        return m_shape[position];
    }

private:
    static constexpr float kFar = 1.0e4f;
    static constexpr float kStart = 1000.0f;

    std::vector<float> m_red, m_green, m_blue, m_sums;
    std::vector<int32_t> m_index;
    std::vector<BYTE> m_shape;
    std::unique_ptr<CNearestColorGrid> m_grid;
};

// ---- KindScan: the enabled colours of one kind, converted once into the metric's coordinates ----

class KindScan {
public:
    // The palette side is converted once here, so a search converts only the colour asked for.
    // Entries stay in palette order for the sake of ties.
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
            // Distances of 12.9 and 12.1 both become 12, and the strict comparison then keeps the
            // earlier colour although the later one is nearer. The shape is written at each
            // improvement, so it ends as the winner's.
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

    // What x, y and z hold depends on the metric: the channels for 1, hue, saturation and
    // lightness for 2, Lab for any other code. Distance branches on the same codes, so a new
    // metric has to be added to both.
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

// Defined here because destroying the unique_ptr needs the complete WeightedScan, which the header
// only declares.
CNearestColorCache::~CNearestColorCache() = default;

int CNearestColorCache::FindNearest(COLORREF color, BYTE& beadShape) {
    // On the grid a search costs about what a look-up in the memo would, and a photo's million colours would
    // make the memo tens of megabytes. The memo stays for palettes the grid does not take and for the missing
    // answer, which keeps the shape its first caller had.
    if (m_scan->HasGrid()) {
        // Only the three channels take part in the search, while the memo below tells colours
        // apart by the high byte too.
        const int position = m_scan->Find(GetRValue(color), GetGValue(color), GetBValue(color));
        if (position >= 0) {
            beadShape = m_scan->ShapeAt(position);
            return m_scan->IndexAt(position);
        }
    }
    Answer known{};
    if (m_answers.Find(color, known)) {
        beadShape = known.beadShape;
        return known.index;
    }
    int index = -1;
    const int position = m_scan->Find(GetRValue(color), GetGValue(color), GetBValue(color));
    if (position >= 0) {
        index = m_scan->IndexAt(position);
        beadShape = m_scan->ShapeAt(position);
    }
    // A miss is stored as well, as -1 with the shape passed in, so a later call for the same
    // colour gets that first shape back.
    m_answers.Insert(color, Answer{index, beadShape});
    return index;
}

CNearestKindColorCache::CNearestKindColorCache(const std::vector<CPaletteColor>& colors, int kind, int metric)
    : m_colors(colors), m_kind(kind), m_metric(metric),
      m_scan(std::make_unique<nearest_detail::KindScan>(colors, kind, metric)) {}

CNearestKindColorCache::~CNearestKindColorCache() = default;

// KindScan walks through all its entries for each search, so the memo is asked first here, unlike
// in the grid case above.
int CNearestKindColorCache::FindNearest(COLORREF color, BYTE& beadShape) {
    Answer known{};
    if (m_answers.Find(color, known)) {
        beadShape = known.beadShape;
        return known.index;
    }
    const int index = m_scan->Find(CRgbColor(color), beadShape);
    m_answers.Insert(color, Answer{index, beadShape});
    return index;
}
