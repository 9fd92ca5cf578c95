#include "controls/ColorFilterData.h"
#include "design/Pattern.h"
#include "design/PictureImport.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"
#include "foundation/MainFrameInterfaces.h"
#include "imaging/Image.h"
#include "palette/ColorCluster.h"
#include "palette/NearestColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The reduction of bead copies every one of which the sampling marked, as the import runs it.
CString ReduceEvery(CBeadCells& beads, const std::vector<CPaletteColor>& palette, int kind, int maxColors, int mode,
                    const CString& caption, int metric, IProgress* progress = nullptr) {
    for (CBeadCell& bead : beads)
        SetImportMark(bead, true);
    return ReduceImportMarkedBeadColors(beads, palette, kind, maxColors, mode, caption, metric, progress);
}

using design_test::Cp;
using design_test::SubCell;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

CColorSet PaletteOf(const std::vector<COLORREF>& colours, int kind = 0) {
    CColorSet palette;
    for (COLORREF c : colours) {
        CPaletteColor color(CRgbColor(c), "C");
        color.m_kind = kind;
        palette.AddColor(color);
    }
    return palette;
}

// Two rows of four beads, all white (index 2) and shown; bead i at column i % 4.
CPattern GridDesign() {
    CPattern design;
    design.Clear(PaletteOf({kRed, kBlue, kWhite}), true);
    design.m_kind = 0;
    for (int i = 0; i < 8; ++i) {
        CBeadCell bead((i % 4 + 0.5) / 4, i < 4 ? 0.25 : 0.75);
        bead.m_subCells.push_back(SubCell(2));
        design.GetPart(0).m_beads.push_back(bead);
    }
    return design;
}

// 100 x 100, left half red, right half blue.
std::unique_ptr<CImage> SplitPicture() {
    bool ok = false;
    auto picture = std::make_unique<CImage>(100, 100, &ok, kRed);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x)
            picture->SetPixelColor(x, y, kBlue);
    return picture;
}

std::vector<int> IndicesOf(const CPattern& design, int part = 0) {
    std::vector<int> indices;
    for (const CBeadCell& bead : design.GetPart(part).m_beads)
        indices.push_back(bead.m_subCells[0].m_colorIndex);
    return indices;
}

std::vector<bool> MarksOf(const CPattern& design, int part = 0) {
    std::vector<bool> marks;
    for (const CBeadCell& bead : design.GetPart(part).m_beads)
        marks.push_back(IsImportMarked(bead));
    return marks;
}

class EvenBeads : public ICheckLocation {
public:
    bool IsBeadSelected(int beadIndex) override { return beadIndex % 2 == 0; }
};

class PictureSampling : public design_test::WithStore {
protected:
    CPictureImportRequest Request(const CRect& pictureRect, BYTE bothSides = 1, BYTE mirror = 0) {
        CPictureSampleParams params(m_picture.get());
        params.m_bothSides = bothSides;
        params.m_mirrorOtherSide = mirror;
        return CPictureImportRequest(params, CRect(0, 0, 100, 100), pictureRect);
    }

    std::unique_ptr<CImage> m_picture = SplitPicture();
};

TEST_F(PictureSampling, RectangleFilterAndLocationDecideTheMarks) {
    struct Case {
        const char* name;
        CRect pictureRect;
        bool filterRed;
        bool evenOnly;
        std::vector<int> indices;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        {"whole picture", CRect(0, 0, 100, 100), false, false, {0, 0, 1, 1, 0, 0, 1, 1}, std::vector<bool>(8, true)},
        // The picture covers the left half of the design: its left quarter red, right quarter blue.
        {"outside the picture",
         CRect(0, 0, 50, 100),
         false,
         false,
         {0, 1, 2, 2, 0, 1, 2, 2},
         {true, true, false, false, true, true, false, false}},
        {"filtered colour kept",
         CRect(0, 0, 100, 100),
         true,
         false,
         {2, 2, 1, 1, 2, 2, 1, 1},
         {false, false, true, true, false, false, true, true}},
        {"location limits",
         CRect(0, 0, 100, 100),
         false,
         true,
         {0, 2, 1, 2, 0, 2, 1, 2},
         {true, false, true, false, true, false, true, false}},
    };
    for (const Case& c : cases) {
        CPattern design = GridDesign();
        for (CBeadCell& bead : design.GetPart(0).m_beads)
            SetImportMark(bead, true);
        CColorFilterData filter;
        filter.m_on = c.filterRed;
        filter.m_color = kRed;
        EvenBeads even;
        design.SampleBeadsFromPicture(Request(c.pictureRect), filter, c.evenOnly ? &even : nullptr);
        EXPECT_EQ(IndicesOf(design), c.indices) << c.name;
        EXPECT_EQ(MarksOf(design), c.marks) << c.name;
    }
}

TEST_F(PictureSampling, MarkedBeadTakesPictureColourAndShape) {
    CPattern design = GridDesign();
    design.GetPart(0).m_palette.GetColor(1)->m_beadShape = 5;
    CColorFilterData filter;
    filter.m_on = false;
    design.SampleBeadsFromPicture(Request(CRect(0, 0, 100, 100)), filter, nullptr);
    const CBeadSubCell& right = design.GetPart(0).m_beads[3].m_subCells[0];
    EXPECT_EQ(right.m_rgb, kBlue);
    EXPECT_EQ(right.GetEffectCode(), 5);
    // Other bits of the int field are left alone.
    design.GetPart(0).m_beads[0].m_value = 0x40;
    SetImportMark(design.GetPart(0).m_beads[0], true);
    EXPECT_EQ(design.GetPart(0).m_beads[0].m_value, 0x47);
}

TEST_F(PictureSampling, StarFaces) {
    // A star: bead 0 on the front at the left, bead 1 on the back at the left, bead 2 on both faces at the right.
    const auto star = [] {
        CPattern design = GridDesign();
        design.m_kind = 39;
        design.GetPart(0).m_beads.resize(3);
        const int sides[] = {1, 2, 3};
        const double xs[] = {0.25, 0.25, 0.75};
        for (int i = 0; i < 3; ++i) {
            design.GetPart(0).m_beads[i].m_side = static_cast<BYTE>(sides[i]);
            design.GetPart(0).m_beads[i].m_x = xs[i];
            SetImportMark(design.GetPart(0).m_beads[i], true);
        }
        return design;
    };
    struct Case {
        const char* name;
        BYTE bothSides, mirror;
        int visibleSide;
        std::vector<int> indices;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        {"one side skips the back, marks included", 0, 0, 0, {0, 2, 1}, {true, true, true}},
        {"one side, back shown", 0, 0, 1, {2, 0, 1}, {true, true, true}},
        {"both sides without mirror", 1, 0, 0, {0, 0, 1}, {true, true, true}},
        {"both sides with mirror: the back samples 1 - x", 1, 1, 0, {0, 1, 1}, {true, true, true}},
        {"mirror while the back is shown mirrors the front", 1, 1, 1, {1, 0, 1}, {true, true, true}},
    };
    for (const Case& c : cases) {
        CPattern design = star();
        CColorFilterData filter;
        filter.m_on = false;
        CPictureImportRequest request = Request(CRect(0, 0, 100, 100), c.bothSides, c.mirror);
        request.m_visibleSide = c.visibleSide;
        design.SampleBeadsFromPicture(request, filter, nullptr);
        EXPECT_EQ(IndicesOf(design), c.indices) << c.name;
        EXPECT_EQ(MarksOf(design), c.marks) << c.name;
    }
}

TEST_F(PictureSampling, FurtherPartsTakeTheirOwnPalette) {
    CPattern design = GridDesign();
    CDesignPart second = design.GetPart(0);
    second.m_palette = PaletteOf({kGreen, kBlue, kRed});
    design.m_parts.push_back(second);
    CColorFilterData filter;
    filter.m_on = false;
    design.SampleBeadsFromPicture(Request(CRect(0, 0, 100, 100)), filter, nullptr);
    EXPECT_EQ(IndicesOf(design, 1), (std::vector<int>{2, 2, 1, 1, 2, 2, 1, 1}));
    EXPECT_EQ(MarksOf(design, 1), std::vector<bool>(8, true));
}

// Reduction

std::vector<CPaletteColor> ListOf(const std::vector<COLORREF>& colours) {
    return PaletteOf(colours).m_colors;
}

CBeadCell Sampled(COLORREF rgb, int index, BYTE shown = 1) {
    CBeadCell bead(0.5, 0.5);
    CBeadSubCell subCell = SubCell(index, shown);
    subCell.m_rgb = rgb;
    bead.m_subCells.push_back(subCell);
    return bead;
}

std::vector<int> IndicesOf(const CBeadCells& beads) {
    std::vector<int> indices;
    for (const CBeadCell& bead : beads)
        for (const CBeadSubCell& subCell : bead.m_subCells)
            indices.push_back(subCell.m_colorIndex);
    return indices;
}

class ColorReduction : public design_test::WithStore {};

TEST_F(ColorReduction, ClustersFoldIntoTheLargest) {
    const auto palette = ListOf({kRed, RGB(200, 0, 0), kBlue, kWhite});
    // Three reds, one dark red, one blue; each sampled to its own entry.
    const auto beads = [] {
        return CBeadCells{Sampled(kRed, 0), Sampled(kRed, 0), Sampled(kRed, 0), Sampled(RGB(200, 0, 0), 1),
                          Sampled(kBlue, 2)};
    };
    struct Case {
        int maxColors;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 1, 2}},
        {5, {0, 0, 0, 1, 2}},
        // Equal totals keep their order, so blue goes first, into the nearer dark red key.
        {2, {0, 0, 0, 1, 1}},
        {1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CBeadCells list = beads();
        ReduceEvery(list, palette, 0, c.maxColors, 0, "", 1);
        EXPECT_EQ(IndicesOf(list), c.indices) << c.maxColors;
    }
}

TEST_F(ColorReduction, EnoughRoomStillTakesTheNearestKey) {
    // A bead sampled to white whose picture colour lies nearer the red key moves to red.
    const auto palette = ListOf({kRed, kWhite});
    CBeadCells list = {Sampled(kRed, 0), Sampled(RGB(250, 40, 40), 1)};
    ReduceEvery(list, palette, 0, 10, 0, "", 1);
    EXPECT_EQ(IndicesOf(list), (std::vector<int>{0, 0}));
}

TEST_F(ColorReduction, ModesKindsAndStatusText) {
    auto palette = ListOf({kRed, kBlue, kGreen});
    palette[2].m_kind = 1;
    // A hidden blue, a shown red, a needle colour and an index outside the palette.
    const auto beads = [] {
        return CBeadCells{Sampled(kRed, 1, 0), Sampled(kRed, 0), Sampled(kBlue, 2), Sampled(kBlue, 7)};
    };
    struct Case {
        int mode;
        std::vector<int> indices;
        const char* status;
    };
    const Case cases[] = {
        {0, {0, 0, 2, 7}, "Режим безразлично, бусинок всего 4, видимых 3, поменяли 2"},
        {1, {1, 0, 2, 7}, "Режим видимая сторона, бусинок всего 4, видимых 2, поменяли 1"},
        {2, {0, 0, 2, 7}, "Режим обе стороны, бусинок всего 4, видимых 3, поменяли 2"},
    };
    for (const Case& c : cases) {
        CBeadCells list = beads();
        const CString status = ReduceEvery(list, palette, 0, 2, c.mode, "", 1);
        EXPECT_EQ(IndicesOf(list), c.indices) << c.mode;
        EXPECT_EQ(status, Cp(c.status)) << c.mode;
    }
}

TEST_F(ColorReduction, ProgressRunsTwiceOverTheBeads) {
    struct Recorder : IProgress {
        void BeginProgress(int range, const CString& text) override {
            begun.push_back(text + ":" + std::to_string(range));
        }
        void EndProgress() override { ++ended; }
        void SetProgressPos(int position) override { last = position; }
        std::vector<CString> begun;
        int ended = 0;
        int last = 0;
    } recorder;
    const auto palette = ListOf({kRed});
    CBeadCells list = {Sampled(kRed, 0), Sampled(kRed, 0)};
    ReduceEvery(list, palette, 0, 2, 0, "Caption", 1, &recorder);
    EXPECT_EQ(recorder.begun, (std::vector<CString>{"Caption 1/2:2", "Caption 2/2:2"}));
    EXPECT_EQ(recorder.ended, 2);
    EXPECT_EQ(recorder.last, 2);
    ReduceEvery(list, palette, 0, 2, 0, "", 1, &recorder);
    EXPECT_EQ(recorder.begun.size(), 2u);
}

} // namespace

namespace {

// The clustering rules written out plainly. A member of a colour already in the cluster adds its count to it.
void AddMember(CColorCluster& cluster, const CColorCount& m) {
    auto same = std::find_if(cluster.m_members.begin(), cluster.m_members.end(),
                             [&m](const CColorCount& c) { return c.m_color == m.m_color; });
    if (same != cluster.m_members.end())
        same->m_count += m.m_count;
    else
        cluster.m_members.push_back(m);
    cluster.m_total += m.m_count;
}

// Adds m to the first cluster with exactly this key, or appends a new cluster for it.
void AddToClusterByKey(std::vector<CColorCluster>& clusters, COLORREF key, const CColorCount& m) {
    auto cluster =
        std::find_if(clusters.begin(), clusters.end(), [key](const CColorCluster& c) { return c.m_key == key; });
    if (cluster == clusters.end()) {
        clusters.emplace_back(key);
        cluster = clusters.end() - 1;
    }
    AddMember(*cluster, m);
}

// The cluster whose key is nearest to c, the first of equals; null when there are none.
CColorCluster* NearestCluster(std::vector<CColorCluster>& clusters, COLORREF c) {
    CColorCluster* nearest = nullptr;
    for (CColorCluster& cluster : clusters)
        if (!nearest || ColorDistanceSquared(cluster.m_key, c) < ColorDistanceSquared(nearest->m_key, c))
            nearest = &cluster;
    return nearest;
}

// Every member of the leaving cluster goes to the nearest of the others.
void MoveMembersToNearest(const CColorCluster& leaving, std::vector<CColorCluster>& clusters) {
    if (clusters.empty())
        return;
    for (const CColorCount& m : leaving.m_members)
        AddMember(*NearestCluster(clusters, m.m_color), m);
}

// The reduction written out plainly from its rules, one sub-bead and one member at a time: the yardstick for
// the fast one.
std::vector<int> PlainReduction(CBeadCells beads, const std::vector<CPaletteColor>& palette, int kind, int maxColors,
                                int mode, int metric) {
    const auto inKind = [&](int index) {
        return index >= 0 && static_cast<size_t>(index) < palette.size() &&
               palette[static_cast<size_t>(index)].m_kind == kind;
    };
    std::vector<CColorCluster> clusters;
    for (CBeadCell& bead : beads)
        for (CBeadSubCell& sub : bead.m_subCells) {
            if ((mode == 1 && sub.m_shown == 0) || !inKind(sub.m_colorIndex))
                continue;
            const COLORREF key = palette[static_cast<size_t>(sub.m_colorIndex)].GetColorRef();
            const int nearest = FindNearestColorOfKindInList(palette, CRgbColor(sub.m_rgb), kind, nullptr, metric);
            if (nearest >= 0)
                sub.m_colorIndex = nearest;
            AddToClusterByKey(clusters, key, CColorCount(sub.m_rgb, 1));
        }
    while (static_cast<int>(clusters.size()) > maxColors && !clusters.empty()) {
        std::stable_sort(clusters.begin(), clusters.end());
        const CColorCluster last = clusters.back();
        clusters.pop_back();
        MoveMembersToNearest(last, clusters);
    }
    std::vector<int> indices;
    for (CBeadCell& bead : beads)
        for (CBeadSubCell& sub : bead.m_subCells) {
            if (!(mode == 1 && sub.m_shown == 0) && inKind(sub.m_colorIndex)) {
                // The palette colour of the key nearest to the picture colour.
                const CColorCluster* nearest = NearestCluster(clusters, sub.m_rgb);
                const int index =
                    nearest ? FindNearestColorOfKindInList(palette, CRgbColor(nearest->m_key), kind, nullptr, 0) : -1;
                if (index >= 0)
                    sub.m_colorIndex = index;
            }
            indices.push_back(sub.m_colorIndex);
        }
    return indices;
}

} // namespace

TEST_F(ColorReduction, PhotoLikeBeadsReduceAsThePlainRulesDo) {
    // 3000 beads of noisy gradient colours over a 60-colour palette with two kinds (one colour disabled), each
    // sampled to its nearest colour; some hidden, some with four sub-cells: the fast reduction, in a list and in
    // place on the marked beads, must give every sub-bead the index the plain rules give.
    std::vector<CPaletteColor> palette;
    for (int i = 0; i < 60; ++i) {
        CPaletteColor color(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), "P");
        color.m_kind = i % 7 == 3 ? 1 : 0;
        palette.push_back(color);
    }
    palette[5].m_enabled = false;
    uint32_t seed = 5;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 41) - 20;
    };
    CBeadCells beads;
    for (int i = 0; i < 3000; ++i) {
        const auto channel = [&](int v) { return static_cast<BYTE>(std::clamp(v + noise(), 0, 255)); };
        const COLORREF rgb = RGB(channel(i % 256), channel(i / 12), channel(255 - i % 200));
        const int index = FindNearestColorOfKindInList(palette, CRgbColor(rgb), palette[i % 60].m_kind, nullptr, 0);
        CBeadCell bead = Sampled(rgb, index, i % 11 == 0 ? 0 : 1);
        if (i % 97 == 0)
            for (int k = 0; k < 3; ++k)
                bead.m_subCells.push_back(bead.m_subCells[0]);
        SetImportMark(bead, i % 13 != 0);
        beads.push_back(bead);
    }
    for (const int maxColors : {1, 2, 7, 40, 100})
        for (const int mode : {0, 1, 2})
            for (const int metric : {0, 1, 2})
                for (const int kind : {0, 1}) {
                    CBeadCells list = beads;
                    ReduceEvery(list, palette, kind, maxColors, mode, "", metric);
                    EXPECT_EQ(IndicesOf(list), PlainReduction(beads, palette, kind, maxColors, mode, metric))
                        << maxColors << " " << mode << " " << metric << " " << kind;

                    CBeadCells inPlace = beads, marked;
                    for (const CBeadCell& bead : beads)
                        if (IsImportMarked(bead))
                            marked.push_back(bead);
                    const CString status = ReduceEvery(marked, palette, kind, maxColors, mode, "", metric);
                    EXPECT_EQ(ReduceImportMarkedBeadColors(inPlace, palette, kind, maxColors, mode, "", metric),
                              status);
                    CBeadCells back;
                    for (const CBeadCell& bead : inPlace)
                        if (IsImportMarked(bead))
                            back.push_back(bead);
                    EXPECT_EQ(IndicesOf(back), IndicesOf(marked));
                }
}

TEST_F(ColorReduction, EveryWayOfKeepingMembersReducesAsThePlainRulesDo) {
    // The reduction keeps each cluster's members as a list through the sub-beads themselves, and falls back to
    // member lists where the kind has no enabled colour. Each case must give what the plain rules give, in every
    // mode.
    std::vector<CPaletteColor> small;
    for (int i = 0; i < 50; ++i)
        small.emplace_back(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), "S");
    std::vector<CPaletteColor> large; // over a thousand clusters
    for (int i = 0; i < 1100; ++i)
        large.emplace_back(CRgbColor(i % 256, (i * 7) % 256, i / 256 * 50), "L");
    std::vector<CPaletteColor> disabled = small; // sampled with `small`, reduced with no enabled colour
    for (CPaletteColor& c : disabled)
        c.m_enabled = false;
    const auto nearest = [](const std::vector<CPaletteColor>& palette, COLORREF rgb) {
        return FindNearestColorOfKindInList(palette, CRgbColor(rgb), 0, nullptr, 1);
    };
    uint32_t seed = 11;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Colours from the cube's corners and faces (blue 0 and 255) and its inside, some many times over.
    const auto colour = [&](int i) -> COLORREF {
        if (i % 9 == 0)
            return RGB(255, 255, 255);
        if (i % 7 == 0)
            return RGB(random() % 256, random() % 256, i % 2 ? 0 : 255);
        return random() & 0xFFFFFF;
    };
    struct Case {
        const char* name;
        const std::vector<CPaletteColor>* palette;
        std::function<void(int, CBeadSubCell&)> adjust;
        const std::vector<CPaletteColor>* reduceWith = nullptr; // the sampling's palette when null
    };
    const Case cases[] = {
        {"each colour in one cluster", &small, [](int, CBeadSubCell&) {}},
        {"a colour in two clusters", &small,
         [](int i, CBeadSubCell& s) {
             if (i == 2500) {
                 s.m_rgb = RGB(255, 255, 255);
                 s.m_colorIndex = 3;
             }
         }},
        {"a picture colour with a high byte", &small,
         [](int i, CBeadSubCell& s) {
             if (i == 1234)
                 s.m_rgb |= 0x02000000;
         }},
        {"over a thousand clusters", &large, [](int, CBeadSubCell&) {}},
        {"a kind without an enabled colour", &small, [](int, CBeadSubCell&) {}, &disabled},
    };
    for (const Case& c : cases) {
        CBeadCells beads;
        for (int i = 0; i < 3000; ++i) {
            const COLORREF rgb = c.palette == &large ? (*c.palette)[static_cast<size_t>(i % 1100)].GetColorRef()
                                                     : colour(i);
            CBeadCell bead = Sampled(rgb, nearest(*c.palette, rgb), i % 5 == 1 ? 0 : 1);
            c.adjust(i, bead.m_subCells[0]);
            beads.push_back(bead);
        }
        const std::vector<CPaletteColor>& reduceWith = c.reduceWith != nullptr ? *c.reduceWith : *c.palette;
        for (const int mode : {0, 1})
            for (const int maxColors : {3, 12}) {
                CBeadCells list = beads;
                ReduceEvery(list, reduceWith, 0, maxColors, mode, "", 1);
                EXPECT_EQ(IndicesOf(list), PlainReduction(beads, reduceWith, 0, maxColors, mode, 1))
                    << c.name << ", mode " << mode << ", " << maxColors << " colours";
            }
    }
}

TEST_F(ColorReduction, ProgressIsToldAboutAThousandTimesARunAndAtItsEnd) {
    struct Recorder : IProgress {
        void BeginProgress(int, const CString&) override {}
        void EndProgress() override {}
        void SetProgressPos(int position) override {
            ++told;
            last = position;
        }
        int told = 0;
        int last = 0;
    } recorder;
    const auto palette = ListOf({kRed});
    CBeadCells list(100000, Sampled(kRed, 0));
    ReduceEvery(list, palette, 0, 2, 0, "Caption", 1, &recorder);
    EXPECT_EQ(recorder.last, 100000);
    EXPECT_GE(recorder.told, 2 * 1000);
    EXPECT_LE(recorder.told, 2 * 1100);
}

TEST_F(ColorReduction, AColourMetManyTimesMovesWithItsWholeCount) {
    // The darkest cluster, one colour 100 times, is folded first, into the dark red key: 110 + 100 beads there
    // outweigh the blue cluster's 190, so blue goes next and the dark red key stays beside white.
    const auto palette = ListOf({RGB(0, 0, 0), RGB(100, 0, 0), RGB(0, 0, 200), kWhite});
    CBeadCells list;
    const struct {
        COLORREF rgb;
        int index;
        int times;
    } groups[] = {{RGB(60, 0, 0), 0, 100}, {RGB(100, 0, 0), 1, 110}, {RGB(0, 0, 200), 2, 190}, {kWhite, 3, 300}};
    for (const auto& group : groups)
        list.insert(list.end(), static_cast<size_t>(group.times), Sampled(group.rgb, group.index));
    const CBeadCells sampled = list;
    ReduceEvery(list, palette, 0, 2, 0, "", 1);
    std::vector<int> expected(400, 1);
    expected.resize(700, 3);
    EXPECT_EQ(IndicesOf(list), expected);
    EXPECT_EQ(IndicesOf(list), PlainReduction(sampled, palette, 0, 2, 0, 1));
}

TEST_F(ColorReduction, ABeadOfManySubBeadsReducesAsThePlainRulesDo) {
    // One bead of 40 000 sub-beads among many beads: the lists through the sub-beads number a bead's sub-beads in
    // 16 bits then, and among 40 000 beads those numbers would not fit in a colour index, so member lists keep the
    // clusters there. Either way the plain rules' indices come out.
    std::vector<CPaletteColor> palette;
    for (int i = 0; i < 12; ++i)
        palette.emplace_back(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), "P");
    // Picture colours met unevenly often, so that which clusters fold first hangs on every sub-bead counted.
    const auto colour = [](int i) {
        const int k = i % 97 % 23;
        return RGB((k * 53) % 256, (k * 29) % 256, (k * 71) % 256);
    };
    const auto sampled = [&](int i) {
        return Sampled(colour(i), FindNearestColorOfKindInList(palette, CRgbColor(colour(i)), 0, nullptr, 1),
                       i % 5 == 1 ? 0 : 1);
    };
    for (const int beadCount : {20000, 40000}) {
        CBeadCells beads;
        for (int i = 0; i < beadCount; ++i)
            beads.push_back(sampled(i));
        for (int i = 1; i < 40000; ++i)
            beads[7].m_subCells.push_back(sampled(i + 3).m_subCells[0]);
        for (const int mode : {0, 1})
            for (const int maxColors : {2, 3, 5, 7}) {
                CBeadCells list = beads;
                ReduceEvery(list, palette, 0, maxColors, mode, "", 1);
                EXPECT_EQ(IndicesOf(list), PlainReduction(beads, palette, 0, maxColors, mode, 1))
                    << beadCount << " beads, mode " << mode << ", " << maxColors << " colours";
            }
    }
}
