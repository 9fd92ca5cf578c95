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
#include "palette/ColorClusterTable.h"
#include "palette/NearestColor.h"
#include "palette/NearestColorGrid.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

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

// Pass 1 and the folds where every picture colour of the sub-beads lies in one cluster, as after a sampling (a
// colour is always matched to the same palette colour): the members live in a CColorClusterTable, a few bytes per
// colour, where lists of (colour, count) members took tens of bytes each. Clusters are numbered in the order their keys
// first came up, and the same folds happen in the same order as with member lists. No answer when a colour turns up in
// two clusters, a picture colour is not a plain one or there are too many clusters for the table; nothing has been
// changed then.
template <class ForEachBead>
std::optional<std::vector<COLORREF>> FoldByColorTable(ForEachBead&& forEachBead,
                                                      const std::vector<CPaletteColor>& palette, int kind, int mode,
                                                      int maxColors, ReduceProgress& progress) {
    std::vector<COLORREF> keyOf;
    std::vector<int64_t> totals;
    std::unordered_map<COLORREF, uint32_t> clusterOfKey;
    std::vector<int32_t> clusterOfIndex(palette.size(), -1);
    auto table = std::make_unique<CColorClusterTable>();
    bool fits = true;
    // The cluster of a sub-bead that takes part, or -1.
    const auto clusterOf = [&](const CBeadSubCell& subCell) -> int32_t {
        if (mode == 1 && subCell.m_shown == 0)
            return -1;
        const int old = subCell.m_colorIndex;
        if (!InPalette(palette, old) || !HasKind(palette, old, kind))
            return -1;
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
        return known;
    };
    forEachBead([&](CBeadCell& bead) {
        progress.Step();
        for (const CBeadSubCell& subCell : bead.m_subCells) {
            const int32_t cluster = clusterOf(subCell);
            if (cluster < 0)
                continue;
            ++totals[static_cast<size_t>(cluster)];
            if ((subCell.m_rgb >> 24) != 0)
                fits = false;
            else
                table->Mark(subCell.m_rgb);
        }
    });
    if (!fits || keyOf.size() > CColorClusterTable::kMaxClusters)
        return std::nullopt;
    table->Seal();
    forEachBead([&](CBeadCell& bead) {
        for (const CBeadSubCell& subCell : bead.m_subCells) {
            const int32_t cluster = clusterOf(subCell);
            if (fits && cluster >= 0)
                fits = table->Count(subCell.m_rgb, static_cast<uint32_t>(cluster));
        }
    });
    if (!fits)
        return std::nullopt;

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
        table->MoveMembers(
            removed, [&](COLORREF color) { return order[static_cast<size_t>(nearest.Find(color))]; },
            [&](uint32_t to, uint32_t count) { totals[to] += count; });
    }
    keys.clear();
    for (uint32_t cluster : order)
        keys.push_back(keyOf[cluster]);
    return keys;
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
CString ReduceBeadColors(ForEachBead&& forEachBead, int count, const std::vector<CPaletteColor>& palette, int colorKind,
                         int maxColors, int mode, const CString& caption, int metric, IProgress* progress) {
    std::optional<std::vector<COLORREF>> keys;
    {
        ReduceProgress first(progress, count, caption.empty() ? caption : FormatString("%s 1/2", caption.c_str()));
        keys = FoldByColorTable(forEachBead, palette, colorKind, mode, maxColors, first);
    }
    if (!keys) {
        // The table could not hold them (a colour in two clusters, say): member lists per cluster. The progress
        // has already run its course.
        ReduceProgress silent(nullptr, 0, CString());
        std::vector<CColorCluster> clusters = ClusterSubCells(forEachBead, palette, colorKind, mode, silent);
        FoldSmallestClusters(clusters, maxColors);
        keys = KeysOf(clusters);
    }
    int visible = 0;
    int changed = 0;
    {
        ReduceProgress second(progress, count, caption.empty() ? caption : FormatString("%s 2/2", caption.c_str()));
        CandidateCache candidates(*keys, palette, colorKind);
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

CString ReduceMarkedBeadColors(std::vector<CBeadCell>& beads, const std::vector<CPaletteColor>& palette, int colorKind,
                               int maxColors, int mode, const CString& caption, int metric, IProgress* progress) {
    const auto all = [&beads](auto&& f) {
        for (CBeadCell& bead : beads)
            f(bead);
    };
    return ReduceBeadColors(all, static_cast<int>(beads.size()), palette, colorKind, maxColors, mode, caption, metric,
                            progress);
}

CString ReduceImportMarkedBeadColors(std::vector<CBeadCell>& beads, const std::vector<CPaletteColor>& palette,
                                     int colorKind, int maxColors, int mode, const CString& caption, int metric,
                                     IProgress* progress) {
    const auto marked = [&beads](auto&& f) {
        for (CBeadCell& bead : beads)
            if (IsImportMarked(bead))
                f(bead);
    };
    const int count = static_cast<int>(std::count_if(beads.begin(), beads.end(), IsImportMarked));
    return ReduceBeadColors(marked, count, palette, colorKind, maxColors, mode, caption, metric, progress);
}
