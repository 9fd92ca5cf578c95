// Picture colours into beads: sampling the picture under each bead, then reducing the sampled beads' colours.

#include "design/PictureImport.h"

#include "controls/ColorFilterData.h"
#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/RectMapper.h"
#include "foundation/StringResources.h"
#include "foundation/TextMeasuring.h"
#include "foundation/Texts.h"
#include "imaging/ColorSampling.h"
#include "palette/ColorCluster.h"
#include "palette/NearestColor.h"
#include "palette/NearestColorGrid.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

bool IsImportMarked(const CBeadCell& bead) {
    return (bead.m_value & IMPORT_MARK_BITS) == IMPORT_MARK_BITS;
}

void SetImportMark(CBeadCell& bead, bool marked) {
    bead.m_value = marked ? (bead.m_value | IMPORT_MARK_BITS) : (bead.m_value & ~IMPORT_MARK_BITS);
}

namespace {

// A star face that the import leaves alone, and a face that samples the mirrored place.
struct StarFaces {
    bool skip(const CBeadCell& bead) const { return oneSide && bead.m_side != 3 && bead.m_side != shown; }
    bool mirrored(const CBeadCell& bead) const { return mirror && bead.m_side == other; }

    bool oneSide = false;
    bool mirror = false;
    int shown = 1;
    int other = 2;
};

StarFaces FacesOf(const CPattern& design, const CPictureSampleParams& params) {
    StarFaces faces;
    if (!design.IsAnyStar())
        return faces;
    faces.oneSide = params.m_bothSides == 0;
    faces.mirror = params.m_bothSides != 0 && params.m_mirrorOtherSide != 0;
    faces.shown = params.m_visibleSide == 0 ? 1 : 2;
    faces.other = params.m_visibleSide == 0 ? 2 : 1;
    return faces;
}

// Steps of the reduction's progress, on the given sink or the main frame's bar; nothing without a caption.
class ReduceProgress {
public:
    ReduceProgress(IProgress* sink, int range, const CString& caption) : m_sink(sink), m_range(range) {
        if (caption.empty()) {
            m_sink = nullptr;
            return;
        }
        if (m_sink != nullptr)
            m_sink->BeginProgress(range, caption);
        else
            m_bar = MakeCaptionedProgressBar(range, caption);
    }
    ~ReduceProgress() {
        if (m_sink != nullptr)
            m_sink->EndProgress();
    }
    ReduceProgress(const ReduceProgress&) = delete;
    ReduceProgress& operator=(const ReduceProgress&) = delete;

    // The bar is told at most about a thousand times a run and at its end: a photo's million beads, each told,
    // would cost the window more than the work costs.
    void Step() {
        ++m_position;
        if (m_position < m_next && m_position != m_range)
            return;
        m_next = m_position + std::max(1, m_range / 1024);
        if (m_sink != nullptr)
            m_sink->SetProgressPos(m_position);
        else if (m_bar)
            m_bar->SetPos(m_position);
    }

private:
    IProgress* m_sink;
    std::unique_ptr<ICaptionedProgressBar> m_bar;
    int m_range;
    int m_position = 0;
    int m_next = 0;
};

bool HasKind(const std::vector<CPaletteColor>& palette, int index, int kind) {
    return palette[static_cast<size_t>(index)].m_kind == kind;
}

bool InPalette(const std::vector<CPaletteColor>& palette, int index) {
    return index >= 0 && static_cast<size_t>(index) < palette.size();
}

CString ModeText(int mode) {
    const UINT id = mode == 1 ? IDS_IMPORT_MODE_VISIBLE : mode == 2 ? IDS_IMPORT_MODE_BOTH : IDS_IMPORT_MODE_ANY;
    return LoadResString(id);
}

// A hash of (cluster, picture colour) pairs to their member's place, open addressing: a photo brings a million
// pairs, which node-based maps hold at several times the size.
class CMemberIndex {
public:
    // The member's place of the pair, or `fresh` (then stored) when the pair is new.
    uint32_t FindOrAdd(uint32_t cluster, COLORREF color, uint32_t fresh) {
        if (2 * (m_used + 1) > m_slots.size())
            Grow();
        const uint64_t key = (static_cast<uint64_t>(cluster) << 32) | color;
        for (size_t at = Home(key);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.place == kEmpty) {
                slot = Slot{key, fresh};
                ++m_used;
                return fresh;
            }
            if (slot.key == key)
                return slot.place;
        }
    }

private:
    struct Slot {
        uint64_t key;
        uint32_t place;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void Grow() {
        std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()), Slot{0, kEmpty});
        old.swap(m_slots);
        m_shift = 64 - std::countr_zero(m_slots.size());
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.place != kEmpty)
                FindOrAdd(static_cast<uint32_t>(slot.key >> 32), static_cast<COLORREF>(slot.key), slot.place);
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    int m_shift = 64;
};

// Pass 1: the picture colour of each sub-bead of the kind joins the cluster of the palette colour it was sampled
// to. Clusters keep the order in which their keys first came up; a picture colour is counted once per cluster.
// The nearest colour of the kind that this pass gives each such sub-bead survives only where pass 2 finds no
// palette colour for its cluster key, so it is looked up there, when needed.
template <class ForEachBead>
std::vector<CColorCluster> ClusterSubCells(ForEachBead&& forEachBead, const std::vector<CPaletteColor>& palette,
                                           int kind, int mode, ReduceProgress& progress) {
    std::vector<CColorCluster> clusters;
    std::unordered_map<COLORREF, uint32_t> clusterOfKey;
    std::vector<int64_t> clusterOfIndex(palette.size(), -1);
    CMemberIndex members;
    forEachBead([&](CBeadCell& bead) {
        progress.Step();
        for (CBeadSubCell& subCell : bead.m_subCells) {
            if (mode == 1 && subCell.m_shown == 0)
                continue;
            const int old = subCell.m_colorIndex;
            if (!InPalette(palette, old) || !HasKind(palette, old, kind))
                continue;
            int64_t& known = clusterOfIndex[static_cast<size_t>(old)];
            if (known < 0) {
                const COLORREF key = palette[static_cast<size_t>(old)].GetColorRef();
                const auto [at, added] = clusterOfKey.try_emplace(key, static_cast<uint32_t>(clusters.size()));
                if (added)
                    clusters.emplace_back(key);
                known = at->second;
            }
            CColorCluster& cluster = clusters[static_cast<size_t>(known)];
            const uint32_t fresh = static_cast<uint32_t>(cluster.m_members.size());
            const uint32_t place = members.FindOrAdd(static_cast<uint32_t>(known), subCell.m_rgb, fresh);
            if (place == fresh)
                cluster.m_members.emplace_back(subCell.m_rgb, 1);
            else
                ++cluster.m_members[place].m_count;
            ++cluster.m_total;
        }
    });
    return clusters;
}

// The nearest of a list of cluster keys to a colour by the plain squared RGB distance, the first of equals, or
// -1 when there are none. The keys near a colour come from a grid; a list too long for one is scanned.
class CNearestKey {
public:
    CNearestKey() : m_grid(std::vector<COLORREF>(), 1, 1, 1) {}
    CNearestKey(const CNearestKey&) = delete;
    CNearestKey& operator=(const CNearestKey&) = delete;

    // The list stays the caller's and must outlive the searches.
    void Reset(const std::vector<COLORREF>& keys) {
        m_keys = &keys;
        m_onGrid = keys.size() <= CNearestColorGrid::kMaxColors;
        m_grid.Reset(m_onGrid ? keys : std::vector<COLORREF>());
    }

    int Find(COLORREF color) {
        // Sums of whole squares are exact on the grid.
        if (m_onGrid)
            return m_grid.Find(color, false).position;
        int best = -1;
        int bestDistance = 0;
        for (size_t i = 0; i < m_keys->size(); ++i) {
            const int d = ColorDistanceSquared((*m_keys)[i], color);
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        return best;
    }

private:
    const std::vector<COLORREF>* m_keys = nullptr;
    bool m_onGrid = true;
    CNearestColorGrid m_grid;
};

std::vector<COLORREF> KeysOf(const std::vector<CColorCluster>& clusters) {
    std::vector<COLORREF> keys;
    keys.reserve(clusters.size());
    for (const CColorCluster& cluster : clusters)
        keys.push_back(cluster.m_key);
    return keys;
}

// Folds the smallest clusters into their nearest neighbours until at most maxColors remain: each member of the
// removed cluster goes to the cluster whose key is nearest to it. Equal totals keep their order, so an import
// repeats exactly. Only the keys and totals decide anything afterwards, so a moved member is appended as it is.
void FoldSmallestClusters(std::vector<CColorCluster>& clusters, int maxColors) {
    CNearestKey nearest;
    while (static_cast<int>(clusters.size()) > maxColors && !clusters.empty()) {
        std::stable_sort(clusters.begin(), clusters.end());
        const CColorCluster last = std::move(clusters.back());
        clusters.pop_back();
        if (clusters.empty())
            break;
        const std::vector<COLORREF> keys = KeysOf(clusters);
        nearest.Reset(keys);
        for (const CColorCount& member : last.m_members) {
            CColorCluster& to = clusters[static_cast<size_t>(nearest.Find(member.m_color))];
            to.m_members.push_back(member);
            to.m_total += member.m_count;
        }
    }
}

// Whether any enabled palette colour is of the kind: without one, no cluster key has a palette colour and pass 2
// keeps what pass 1 gave every sub-bead.
bool HasEnabledColorOfKind(const std::vector<CPaletteColor>& palette, int kind) {
    return std::any_of(palette.begin(), palette.end(),
                       [kind](const CPaletteColor& c) { return c.m_enabled != 0 && c.m_kind == kind; });
}

// Sub-beads of a bead vector by number: the bead's place times a power of two no smaller than any bead's count
// of sub-beads, plus the sub-bead's place in the bead. A number kept in a colour index is stored as -2 - number,
// the end of a list as -1: negative, so that nothing takes it for a palette colour meanwhile.
class SubBeadNumbers {
public:
    static constexpr int32_t kEnd = -1;

    // None when some number would not fit in a colour index.
    static std::optional<SubBeadNumbers> For(CBeadCells& beads) {
        int most = 1;
        for (const CBeadCell& bead : beads)
            most = std::max(most, bead.m_subCells.size());
        const int shift = std::bit_width(static_cast<unsigned>(most - 1));
        if ((static_cast<uint64_t>(beads.size()) << shift) > uint64_t{INT32_MAX} - 1)
            return std::nullopt;
        return SubBeadNumbers(beads, shift);
    }

    uint32_t FirstOf(const CBeadCell& bead) const {
        return static_cast<uint32_t>(&bead - m_beads->data()) << m_shift;
    }
    size_t BeadCount() const { return m_beads->size(); }
    CBeadSubCell& At(uint32_t number) const {
        return (*m_beads)[number >> m_shift].m_subCells.data()[number & m_mask];
    }
    // Both cache lines a bead may span.
    void Prefetch(uint32_t number) const {
        const CBeadCell* bead = &(*m_beads)[number >> m_shift];
        __builtin_prefetch(bead);
        __builtin_prefetch(reinterpret_cast<const char*>(bead + 1) - 1);
    }
    static int32_t Link(uint32_t number) { return -2 - static_cast<int32_t>(number); }
    static uint32_t NumberOf(int32_t link) { return static_cast<uint32_t>(-2 - link); }

private:
    SubBeadNumbers(CBeadCells& beads, int shift) : m_beads(&beads), m_shift(shift), m_mask((1u << shift) - 1) {}

    CBeadCells* m_beads;
    int m_shift;
    uint32_t m_mask;
};

// How many lists each cluster's members are kept in.
constexpr size_t kFoldLanes = 8;

// What pass 1 and the folds leave for pass 2 when the members were kept in the sub-beads.
struct FoldedInPlace {
    std::vector<COLORREF> keys;
    std::vector<bool> takesPart; // per sub-bead met, in the order of the walk
    int visible = 0;             // sub-beads of the mode with a palette colour
    int taking = 0;              // of them, those of the kind
};

// Pass 1 and the folds with each cluster's members kept as a list through its sub-beads: a sub-bead that takes
// part holds, in its colour index (which pass 2 writes anew), the number of the next sub-bead of its cluster. The
// folds so need room by the clusters rather than by the picture's colours (a photo has nearly a colour per bead),
// and each sub-bead of a removed cluster moves to the nearest key of its own colour, as its colour would move
// with its whole count. Clusters are numbered in the order their keys first came up, and the same folds happen in
// the same order as with member lists. Only where the kind has an enabled colour: without one pass 2 keeps pass
// 1's indices, which the lists overwrite.
template <class ForEachBead>
FoldedInPlace FoldInPlace(const SubBeadNumbers& numbers, ForEachBead&& forEachBead,
                          const std::vector<CPaletteColor>& palette, int kind, int mode, int maxColors,
                          ReduceProgress& progress) {
    FoldedInPlace folded;
    std::vector<COLORREF> keyOf;
    std::vector<int64_t> totals;
    std::unordered_map<COLORREF, uint32_t> clusterOfKey;
    std::vector<int32_t> clusterOfIndex(palette.size(), -1);
    folded.takesPart.reserve(numbers.BeadCount());
    forEachBead([&](CBeadCell& bead) {
        progress.Step();
        for (const CBeadSubCell& subCell : bead.m_subCells) {
            const int old = subCell.m_colorIndex;
            const bool counted = (mode != 1 || subCell.m_shown != 0) && InPalette(palette, old);
            const bool takes = counted && HasKind(palette, old, kind);
            folded.visible += counted ? 1 : 0;
            folded.takesPart.push_back(takes);
            if (!takes)
                continue;
            ++folded.taking;
            int32_t& known = clusterOfIndex[static_cast<size_t>(old)];
            if (known < 0) {
                const COLORREF key = palette[static_cast<size_t>(old)].GetColorRef();
                const auto [at, added] = clusterOfKey.try_emplace(key, static_cast<uint32_t>(keyOf.size()));
                if (added) {
                    keyOf.push_back(key);
                    totals.push_back(0);
                }
                known = static_cast<int32_t>(at->second);
            }
            ++totals[static_cast<size_t>(known)];
        }
    });
    // The lists, each sub-bead put in front of one of its cluster's lanes, the lanes taken in turn. A cluster's
    // members are kept in several lists so that a fold follows them all at once: each step waits for memory, and
    // the lanes' steps wait together. Which lane holds a member changes nothing of where it goes.
    std::vector<int32_t> heads(keyOf.size() * kFoldLanes, SubBeadNumbers::kEnd);
    size_t met = 0, lane = 0;
    forEachBead([&](CBeadCell& bead) {
        const uint32_t first = numbers.FirstOf(bead);
        CBeadSubCell* const subCells = bead.m_subCells.data();
        for (int i = 0; i < bead.m_subCells.size(); ++i) {
            if (!folded.takesPart[met++])
                continue;
            const size_t cluster = static_cast<size_t>(clusterOfIndex[static_cast<size_t>(subCells[i].m_colorIndex)]);
            int32_t& head = heads[cluster * kFoldLanes + lane];
            lane = (lane + 1) % kFoldLanes;
            subCells[i].m_colorIndex = head;
            head = SubBeadNumbers::Link(first + static_cast<uint32_t>(i));
        }
    });

    // The clusters by number, in the order the member lists would stand in.
    std::vector<uint32_t> order(keyOf.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<COLORREF> keys;
    CNearestKey nearest;
    while (static_cast<int>(order.size()) > maxColors && !order.empty()) {
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return totals[a] > totals[b]; });
        const uint32_t removed = order.back();
        order.pop_back();
        if (order.empty())
            break;
        keys.clear();
        for (uint32_t cluster : order)
            keys.push_back(keyOf[cluster]);
        nearest.Reset(keys);
        std::array<int32_t, kFoldLanes> links;
        for (size_t l = 0; l < kFoldLanes; ++l)
            links[l] = std::exchange(heads[removed * kFoldLanes + l], SubBeadNumbers::kEnd);
        for (bool going = true; going;) {
            going = false;
            for (size_t l = 0; l < kFoldLanes; ++l) {
                const int32_t link = links[l];
                if (link == SubBeadNumbers::kEnd)
                    continue;
                going = true;
                const uint32_t number = SubBeadNumbers::NumberOf(link);
                CBeadSubCell& subCell = numbers.At(number);
                links[l] = subCell.m_colorIndex;
                // The next sub-bead is mostly far off in memory: it is fetched while the other lanes step.
                if (links[l] != SubBeadNumbers::kEnd)
                    numbers.Prefetch(SubBeadNumbers::NumberOf(links[l]));
                const uint32_t to = order[static_cast<size_t>(nearest.Find(subCell.m_rgb))];
                int32_t& head = heads[to * kFoldLanes + l];
                subCell.m_colorIndex = head;
                head = SubBeadNumbers::Link(number);
                ++totals[to];
            }
        }
    }
    for (uint32_t cluster : order)
        folded.keys.push_back(keyOf[cluster]);
    return folded;
}

// Pass 2's answer for a picture colour: the palette colour of the nearest cluster key (the first of equals), -1
// when that key has none. A key's own palette colour is matched once.
class CandidateCache {
public:
    CandidateCache(const std::vector<COLORREF>& keys, const std::vector<CPaletteColor>& palette, int kind) {
        // Keys are distinct, so each key's nearest key is itself.
        for (COLORREF key : keys)
            m_keyIndex.push_back(FindNearestColorOfKindInList(palette, CRgbColor(key), kind, nullptr, 0));
        m_nearest.Reset(keys);
    }

    int Find(COLORREF color) {
        const int key = m_nearest.Find(color);
        return key < 0 ? -1 : m_keyIndex[static_cast<size_t>(key)];
    }

private:
    std::vector<int> m_keyIndex;
    CNearestKey m_nearest;
};

template <class ForEachBead>
CString ReduceBeadColors(CBeadCells& beads, ForEachBead&& forEachBead, int count,
                         const std::vector<CPaletteColor>& palette, int colorKind, int maxColors, int mode,
                         const CString& caption, int metric, IProgress* progress) {
    const CString firstCaption = caption.empty() ? caption : FormatString("%s 1/2", caption.c_str());
    const CString secondCaption = caption.empty() ? caption : FormatString("%s 2/2", caption.c_str());
    const std::optional<SubBeadNumbers> numbers =
        HasEnabledColorOfKind(palette, colorKind) ? SubBeadNumbers::For(beads) : std::nullopt;
    if (numbers) {
        FoldedInPlace folded;
        {
            ReduceProgress first(progress, count, firstCaption);
            folded = FoldInPlace(*numbers, forEachBead, palette, colorKind, mode, maxColors, first);
        }
        // Every sub-bead that takes part holds a list link now; the kind has an enabled colour, so each gets the
        // palette colour of its nearest key.
        ReduceProgress second(progress, count, secondCaption);
        CandidateCache candidates(folded.keys, palette, colorKind);
        size_t met = 0;
        forEachBead([&](CBeadCell& bead) {
            second.Step();
            for (CBeadSubCell& subCell : bead.m_subCells)
                if (folded.takesPart[met++])
                    subCell.m_colorIndex = candidates.Find(subCell.m_rgb);
        });
        return FormatString(LoadResString(IDS_IMPORT_REDUCE_STATUS).c_str(), ModeText(mode).c_str(),
                            static_cast<unsigned>(count), folded.visible, folded.taking);
    }

    // Member lists per cluster, for what the lists through the sub-beads cannot hold.
    std::vector<COLORREF> keys;
    {
        ReduceProgress first(progress, count, firstCaption);
        std::vector<CColorCluster> clusters = ClusterSubCells(forEachBead, palette, colorKind, mode, first);
        FoldSmallestClusters(clusters, maxColors);
        keys = KeysOf(clusters);
    }
    int visible = 0;
    int changed = 0;
    {
        ReduceProgress second(progress, count, secondCaption);
        CandidateCache candidates(keys, palette, colorKind);
        std::unique_ptr<CNearestKindColorCache> nearestOfKind;
        forEachBead([&](CBeadCell& bead) {
            second.Step();
            for (CBeadSubCell& subCell : bead.m_subCells) {
                if (mode == 1 && subCell.m_shown == 0)
                    continue;
                if (!InPalette(palette, subCell.m_colorIndex))
                    continue;
                ++visible;
                if (!HasKind(palette, subCell.m_colorIndex, colorKind))
                    continue;
                int index = candidates.Find(subCell.m_rgb);
                if (index < 0) {
                    // No palette colour for the key: the sub-bead keeps what pass 1 gave it.
                    if (!nearestOfKind)
                        nearestOfKind = std::make_unique<CNearestKindColorCache>(palette, colorKind, metric);
                    BYTE shape = 0;
                    index = nearestOfKind->FindNearest(subCell.m_rgb, shape);
                    if (index < 0)
                        index = subCell.m_colorIndex;
                }
                subCell.m_colorIndex = index;
                ++changed;
            }
        });
    }
    return FormatString(LoadResString(IDS_IMPORT_REDUCE_STATUS).c_str(), ModeText(mode).c_str(),
                        static_cast<unsigned>(count), visible, changed);
}

} // namespace

void CPattern::SampleBeadsFromPicture(const CPictureImportRequest& request, const CColorFilterData& filter,
                                      ICheckLocation* location) {
    if (request.m_picture == nullptr)
        return;
    const CImage& picture = *request.m_picture;
    const StarFaces faces = FacesOf(*this, request);
    const CRectPairMap map(request.m_designRect, request.m_pictureRect);
    for (int p = 0; p < GetPartCount(); ++p) {
        CDesignPart& part = GetPart(p);
        CNearestColorCache nearest(part.m_palette);
        for (int i = 0; i < part.GetBeadCount(); ++i) {
            CBeadCell& bead = part.m_beads[static_cast<size_t>(i)];
            if (faces.skip(bead))
                continue;
            const CDoublePoint at(faces.mirrored(bead) ? 1 - bead.m_x : bead.m_x, bead.m_y);
            CDoublePoint rel;
            bool marked = false;
            COLORREF color = 0;
            if (map.MapRelPoint(at, rel)) {
                color = GetImagePixelAtRelativePoint(picture, rel.x, rel.y);
                marked = filter.Accepts(color) && (location == nullptr || location->IsBeadSelected(i));
            }
            if (marked) {
                BYTE shape = 0;
                const int index = nearest.FindNearest(color, shape);
                for (CBeadSubCell& subCell : bead.m_subCells) {
                    subCell.m_rgb = color;
                    subCell.m_colorIndex = index;
                    subCell.m_effect = static_cast<BYTE>(shape + 1);
                }
            }
            SetImportMark(bead, marked);
        }
    }
}

CString ReduceImportMarkedBeadColors(CBeadCells& beads, const std::vector<CPaletteColor>& palette, int colorKind,
                                     int maxColors, int mode, const CString& caption, int metric, IProgress* progress) {
    const auto marked = [&beads](auto&& f) {
        for (CBeadCell& bead : beads)
            if (IsImportMarked(bead))
                f(bead);
    };
    const int count = static_cast<int>(std::count_if(beads.begin(), beads.end(), IsImportMarked));
    return ReduceBeadColors(beads, marked, count, palette, colorKind, maxColors, mode, caption, metric, progress);
}
