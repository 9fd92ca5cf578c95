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
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <memory>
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
    ReduceProgress(IProgress* sink, int range, const CString& caption) : m_sink(sink) {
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

    void Step() {
        ++m_position;
        if (m_sink != nullptr)
            m_sink->SetProgressPos(m_position);
        else if (m_bar)
            m_bar->SetPos(m_position);
    }

private:
    IProgress* m_sink;
    std::unique_ptr<ICaptionedProgressBar> m_bar;
    int m_position = 0;
};

bool HasKind(const std::vector<CPaletteColor>& palette, int index, int kind) {
    return palette[static_cast<size_t>(index)].m_kind == kind;
}

bool InPalette(const std::vector<CPaletteColor>& palette, int index) {
    return index >= 0 && static_cast<size_t>(index) < palette.size();
}

// Pass 1: each sub-bead of the kind takes the nearest colour by the metric, and its picture colour joins the
// cluster of the colour it was sampled to. Clusters keep the order in which their keys first came up; a picture
// colour is counted once per cluster (the look-ups by hash keep a large picture linear).
std::vector<CColorCluster> ClusterSubCells(std::vector<CBeadCell>& beads, const std::vector<CPaletteColor>& palette,
                                           int kind, int mode, int metric, ReduceProgress& progress) {
    CNearestKindColorCache nearest(palette, kind, metric);
    std::vector<CColorCluster> clusters;
    std::unordered_map<COLORREF, size_t> clusterOfKey;
    std::vector<std::unordered_map<COLORREF, size_t>> memberOfColor;
    for (CBeadCell& bead : beads) {
        progress.Step();
        for (CBeadSubCell& subCell : bead.m_subCells) {
            if (mode == 1 && subCell.m_shown == 0)
                continue;
            const int old = subCell.m_colorIndex;
            if (!InPalette(palette, old) || !HasKind(palette, old, kind))
                continue;
            BYTE shape = 0;
            const int index = nearest.FindNearest(subCell.m_rgb, shape);
            if (index >= 0)
                subCell.m_colorIndex = index;
            const COLORREF key = palette[static_cast<size_t>(old)].GetColorRef();
            const auto [at, added] = clusterOfKey.try_emplace(key, clusters.size());
            if (added) {
                clusters.emplace_back(key);
                memberOfColor.emplace_back();
            }
            CColorCluster& cluster = clusters[at->second];
            const auto [member, first] = memberOfColor[at->second].try_emplace(subCell.m_rgb, cluster.m_members.size());
            if (first)
                cluster.m_members.emplace_back(subCell.m_rgb, 1);
            else
                ++cluster.m_members[member->second].m_count;
            ++cluster.m_total;
        }
    }
    return clusters;
}

// Folds the smallest clusters into their nearest neighbours until at most maxColors remain: each member of the
// removed cluster goes to the cluster whose key is nearest to it. Equal totals keep their order, so an import
// repeats exactly. Only the keys and totals decide anything afterwards, so a moved member is appended as it is.
void FoldSmallestClusters(std::vector<CColorCluster>& clusters, int maxColors) {
    while (static_cast<int>(clusters.size()) > maxColors && !clusters.empty()) {
        std::stable_sort(clusters.begin(), clusters.end());
        const CColorCluster last = std::move(clusters.back());
        clusters.pop_back();
        if (clusters.empty())
            break;
        for (const CColorCount& member : last.m_members) {
            CColorCluster* nearest = FindNearestCluster(clusters, member.m_color);
            nearest->m_members.push_back(member);
            nearest->m_total += member.m_count;
        }
    }
}

// Pass 2's answer for a picture colour: the palette colour of the nearest cluster key (the first of equals). A
// key's own palette colour is matched once; answers are remembered per picture colour.
class CandidateCache {
public:
    CandidateCache(const std::vector<CColorCluster>& clusters, const std::vector<CPaletteColor>& palette, int kind)
        : m_clusters(clusters) {
        for (const CColorCluster& cluster : clusters) {
            int index = -1;
            MatchNearestCandidateColor(cluster.m_key, index, clusters, palette, kind);
            m_keyIndex.push_back(index);
        }
    }

    int Find(COLORREF color, int current) {
        auto found = m_answers.find(color);
        if (found == m_answers.end())
            found = m_answers.emplace(color, Nearest(color)).first;
        return found->second >= 0 ? found->second : current;
    }

private:
    int Nearest(COLORREF color) const {
        int best = -1;
        int bestDistance = 0;
        for (size_t i = 0; i < m_clusters.size(); ++i) {
            const int d = ColorDistanceSquared(m_clusters[i].m_key, color);
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        return best < 0 ? -1 : m_keyIndex[static_cast<size_t>(best)];
    }

    const std::vector<CColorCluster>& m_clusters;
    std::vector<int> m_keyIndex;
    std::unordered_map<COLORREF, int> m_answers;
};

CString ModeText(int mode) {
    const UINT id = mode == 1 ? IDS_IMPORT_MODE_VISIBLE : mode == 2 ? IDS_IMPORT_MODE_BOTH : IDS_IMPORT_MODE_ANY;
    return LoadResString(id);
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
    const int count = static_cast<int>(beads.size());
    std::vector<CColorCluster> clusters;
    {
        ReduceProgress first(progress, count, caption.empty() ? caption : FormatString("%s 1/2", caption.c_str()));
        clusters = ClusterSubCells(beads, palette, colorKind, mode, metric, first);
    }
    FoldSmallestClusters(clusters, maxColors);

    int visible = 0;
    int changed = 0;
    {
        ReduceProgress second(progress, count, caption.empty() ? caption : FormatString("%s 2/2", caption.c_str()));
        CandidateCache candidates(clusters, palette, colorKind);
        for (CBeadCell& bead : beads) {
            second.Step();
            for (CBeadSubCell& subCell : bead.m_subCells) {
                if (mode == 1 && subCell.m_shown == 0)
                    continue;
                if (!InPalette(palette, subCell.m_colorIndex))
                    continue;
                ++visible;
                if (!HasKind(palette, subCell.m_colorIndex, colorKind))
                    continue;
                subCell.m_colorIndex = candidates.Find(subCell.m_rgb, subCell.m_colorIndex);
                ++changed;
            }
        }
    }
    return FormatString(LoadResString(IDS_IMPORT_REDUCE_STATUS).c_str(), ModeText(mode).c_str(),
                        static_cast<unsigned>(count), visible, changed);
}
