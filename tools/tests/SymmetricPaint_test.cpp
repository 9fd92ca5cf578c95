// Symmetric drawing on flat, ring, honeycomb, star, pod and bell designs: the images of painted beads, the
// mirrored rubber bands, the ray paste and the axes by their pixels.
#include "design/DoubleStarCellMap.h"
#include "design/Pattern.h"
#include "design/RingLayout.h"
#include "design/StarGeometry.h"
#include "design/tests/DesignFileTestSupport.h"
#include "foundation/RectMapper.h"
#include "platform/dc/DC.h"
#include "tools/FlatSymmetry.h"
#include "tools/PodBellSymmetry.h"
#include "tools/RoundSymmetry.h"
#include "tools/StarSymmetry.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <set>

namespace {

using tools_test::Geometric;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white off-screen picture to draw axes on.
class Canvas {
public:
    // The fill comes last because it paints into the bitmap selected just before it.
    Canvas(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    CDC dc;
    CBitmap bitmap;
};

// Turns a column and row into a bead number, so the cases can be written as positions. A position
// without a bead fails the test and gives -1.
int Bead(const CFlatSymmetryGrid& grid, int column, int row) {
    int bead = -1;
    EXPECT_TRUE(grid.FindBead(CGridPos{static_cast<int16_t>(column), static_cast<int16_t>(row)}, bead));
    return bead;
}

// For comparisons where the order does not matter. Repeats vanish in the set, so a test that cares
// about them also has to compare the sizes.
std::set<int> Set(const std::vector<int>& list) {
    return std::set<int>(list.begin(), list.end());
}

class FlatSymmetry : public design_test::WithStringsAndStore {};
class RoundSymmetry : public design_test::WithStringsAndStore {};
class PodSymmetry : public design_test::WithStringsAndStore {};

// ---- Flat designs

TEST_F(FlatSymmetry, DefaultCentreNearTheMiddleOfTheGrid) {
    struct Case {
        int columns, rows;
        CGridPos expected;
    };
    // An even largest column tries (cx, cy - 1) first; an odd one (cx, cy).
    for (const Case& c : {Case{9, 9, {4, 3}}, Case{10, 9, {4, 4}}, Case{9, 1, {4, 0}}}) {
        // In the 9 x 9 grid the largest column is 8, so (4, 3) is found first. In 10 x 9 it is 9,
        // 9 / 2 gives 4 and (4, 4) is taken. In 9 x 1 the first try, (4, -1), is no bead and the
        // search goes on to (4, 0).
        const CPattern design = design_file_test::Loom(c.columns, c.rows);
        const CFlatSymmetryGrid grid(design);
        const int centre = FindDefaultCenter(grid, 0);
        CGridPos pos;
        ASSERT_TRUE(grid.GetBeadPos(centre, pos)) << c.columns;
        EXPECT_EQ(pos, c.expected) << c.columns << " x " << c.rows;
    }
    // A centre of 0, or one that is no bead, is replaced; another is kept.
    const CPattern loom = design_file_test::Loom(9, 9);
    const CFlatSymmetryGrid grid(loom);
    EXPECT_TRUE(NeedsDefaultCenter(grid, 0));
    // The 81 beads are numbered 0 to 80, so 81 is the first number past the end; 40 is row 4,
    // column 4.
    EXPECT_TRUE(NeedsDefaultCenter(grid, 81));
    EXPECT_FALSE(NeedsDefaultCenter(grid, 40));
}

TEST_F(FlatSymmetry, NoBeadNearTheMiddleKeepsTheCentre) {
    // One reverse-brick row of two beads sits at columns 0 and 2: the middle column 1 is empty.
    CPattern design = design_file_test::Loom(2, 1);
    // Set before the grid is made, because the grid takes its layout from the kind.
    design.m_kind = 12;
    const CFlatSymmetryGrid grid(design);
    ASSERT_TRUE(grid.IsValid());
    EXPECT_EQ(grid.GetMaxColumn(), 2);
    // The centre passed in comes back when no bead is found near the middle.
    EXPECT_EQ(FindDefaultCenter(grid, 7), 7);
}

TEST_F(FlatSymmetry, ImagesOfPaintedBeads) {
    const CPattern design = design_file_test::Loom(9, 9);
    const CFlatSymmetryGrid grid(design);
    // About the centre (4, 4), bead (c, r) has the images (8 - c, r) from left-right, (c, 8 - r)
    // from top-bottom and (8 - c, 8 - r) from the diagonal option.
    const CFlatMirror mirror(grid, Bead(grid, 4, 4));
    struct Case {
        const char* name;
        CMirrorOptions options;
        std::vector<int> painted;
        std::vector<int> expected;
    };
    // The options stand in the order left-right, top-bottom, diagonal. For (1, 1) they give (7,
    // 1), (1, 7) and (7, 7). Bead (4, 2) lies on the axis, is its own image and is listed all the
    // same.
    const Case cases[] = {
        {"all three axes",
         {true, true, true},
         {Bead(grid, 1, 1)},
         {Bead(grid, 7, 1), Bead(grid, 1, 7), Bead(grid, 7, 7)}},
        {"on the vertical axis, left-right only", {true, false, false}, {Bead(grid, 4, 2)}, {Bead(grid, 4, 2)}},
        {"diagonal only", {false, false, true}, {Bead(grid, 2, 3)}, {Bead(grid, 6, 5)}},
        // Images beyond the grid are skipped.
        {"a corner", {true, true, false}, {Bead(grid, 0, 8)}, {Bead(grid, 8, 8), Bead(grid, 0, 0), Bead(grid, 8, 0)}},
    };
    for (const Case& c : cases) {
        std::vector<int> images;
        AddMirroredCells(mirror, c.options, c.painted, images);
        EXPECT_EQ(Set(images), Set(c.expected)) << c.name;
        EXPECT_EQ(images.size(), Set(images).size()) << c.name << ": each image once";
    }
    // Off the grid: a centre at the edge mirrors most beads outside.
    const CFlatMirror edge(grid, Bead(grid, 8, 8));
    // About the centre (8, 8) bead (2, 2) would go to (14, 2), (2, 14) and (14, 14). None is in
    // the 9 x 9 grid, so nothing is added and the result is false.
    std::vector<int> images;
    EXPECT_FALSE(AddMirroredCells(edge, {true, true, true}, {Bead(grid, 2, 2)}, images));
    // A stroke keeps the first occurrence of every image; painted beads that are images of each other stay out.
    images.clear();
    AddMirroredCells(mirror, {true, true, true}, {Bead(grid, 1, 1), Bead(grid, 7, 7)}, images);
    // Compared as a list, since the order counts here. Both painted beads have (7, 1) and (1, 7)
    // as images, and each of those comes once, with the left-right image first.
    EXPECT_EQ(images, (std::vector<int>{Bead(grid, 7, 1), Bead(grid, 1, 7)}));
}

TEST_F(FlatSymmetry, MirroredRubberBands) {
    const CRect rect(0, 0, 200, 100);
    const CPoint centre(100, 50);
    const CSegment s(CPoint(10, 20), CPoint(40, 30));
    // About (100, 50) left-right turns x into 200 - x and top-bottom turns y into 100 - y. The end
    // (10, 20) becomes (190, 20) in h, (10, 80) in v and (190, 80) in d.
    const CSegment h(CPoint(190, 20), CPoint(160, 30)), v(CPoint(10, 80), CPoint(40, 70)),
        d(CPoint(190, 80), CPoint(160, 70));
    struct Case {
        CMirrorOptions options;
        std::vector<CSegment> expected;
    };
    // The diagonal image is the point reflection, the same as left-right of top-bottom, and comes once.
    for (const Case& c : {Case{{true, true, true}, {s, d, h, v}}, Case{{true, false, false}, {s, h}},
                          Case{{false, true, false}, {s, v}}, Case{{true, true, false}, {s, h, v, d}},
                          Case{{false, false, true}, {s, d}}}) {
        // The order is part of the result, with the drawn segment first. With the diagonal option
        // its image comes straight after it; with left-right and top-bottom alone the same image
        // comes last, as the combination of the two.
        std::vector<CSegment> segments;
        GetMirroredSegments(centre, rect, s, c.options, segments);
        EXPECT_EQ(segments, c.expected);
    }
    // One end of the diagonal image outside the rectangle drops that copy only.
    std::vector<CSegment> segments;
    // About x = 15 the end at x = 40 goes to 30 - 40 = -10, left of the rectangle, so the copy is
    // dropped although its other end, at x = 20, is inside.
    GetMirroredSegments(CPoint(15, 50), rect, s, {false, false, true}, segments);
    EXPECT_EQ(segments, std::vector<CSegment>{s});
}

TEST_F(FlatSymmetry, AxesByPixels) {
    const CRect rect(10, 10, 110, 90);
    const CPoint centre(40, 60);
    {
        Canvas canvas(120, 100);
        // One black point is put on each axis beforehand, so that the inversion is seen in both
        // directions.
        canvas.dc.SetPixel(20, 60, RGB(0, 0, 0));
        canvas.dc.SetPixel(40, 20, RGB(0, 0, 0));
        DrawFlatAxes(&canvas.dc, rect, centre, {true, true, false}, CAxisStyle{0, RGB(0, 255, 0), 1});
        // Inverted: white turns black and black white, whatever the colour.
        EXPECT_EQ(canvas.At(80, 60), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(20, 60), kWhite);
        EXPECT_EQ(canvas.At(40, 80), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(40, 20), kWhite);
        EXPECT_EQ(canvas.At(60, 70), kWhite);
        // The drawing mode must be back to normal, or whatever is drawn next on the same DC would
        // be inverted too.
        EXPECT_EQ(canvas.dc.GetROP2(), R2_COPYPEN);
    }
    {
        Canvas canvas(120, 100);
        // Style 1 draws in the given colour instead of inverting; 255 is pure red in a COLORREF.
        // The top-bottom option alone gives the horizontal axis, and width 3 covers one row on
        // either side of y = 60.
        DrawFlatAxes(&canvas.dc, rect, centre, {false, true, false}, CAxisStyle{1, 255, 3});
        for (int y : {59, 60, 61})
            EXPECT_EQ(canvas.At(70, y), COLORREF{255}) << y;
        EXPECT_EQ(canvas.At(70, 57), kWhite);
        EXPECT_EQ(canvas.At(40, 30), kWhite); // no vertical axis
    }
    {
        // Diagonals of half-length min(cx - left, cy - top) = 30.
        Canvas canvas(120, 100);
        // min(40 - 10, 60 - 10) = 30, so one diagonal runs from (10, 30) to (70, 90) and the other
        // from (10, 90) to (70, 30). The point (9, 29) lies one step past an end, and (72, 28) two
        // steps past another.
        DrawFlatAxes(&canvas.dc, rect, centre, {false, false, true}, CAxisStyle{0, 0, 1});
        EXPECT_EQ(canvas.At(10, 30), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(60, 80), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(10, 90), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(9, 29), kWhite);
        EXPECT_EQ(canvas.At(72, 28), kWhite);
    }
}

// ---- Ring designs and honeycombs

TEST_F(RoundSymmetry, ModesOfTheAllRoundDialog) {
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 4);
    CRingLayout layout(&triangle);
    // Mode 1 mirrors left to right with mirror and repeat off.
    layout.SetMirrorOn(false);
    // With both switches off, any bead added below can only come from the mode itself.
    layout.SetRepeatOn(false);
    std::vector<int> beads{3};
    AddRingSymmetricCells(layout, ROUND_MODE_MIRROR, beads);
    EXPECT_EQ(beads, (std::vector<int>{3, 4}));
    beads = {3};
    // Repeat mode follows the switches: with mirror and repeat off the list stays as it was, where
    // mirror mode has just added bead 4.
    AddRingSymmetricCells(layout, ROUND_MODE_REPEAT, beads);
    EXPECT_EQ(beads, std::vector<int>{3});
    // Mode 0: the middle of a sector has no mirror, only its repeats.
    layout.SetMirrorOn(true);
    layout.SetRepeatOn(true);
    beads = {10};
    AddRingSymmetricCells(layout, ROUND_MODE_REPEAT, beads);
    // The repeats are 3 apart, one in each of the three sectors.
    EXPECT_EQ(beads, (std::vector<int>{10, 13, 16}));
}

TEST_F(RoundSymmetry, HoneycombCopiesToOtherTriangles) {
    const CPattern honeycomb = Geometric(KIND_HONEYCOMB, 3);
    const int c = honeycomb.GetPart(0).GetBeadCount();
    // The beads of the six triangles follow each other in equal blocks, so bead k of triangle n is
    // n * t + k; here t is 18 and c is 108.
    const int t = c / 6;
    ASSERT_EQ(t, 18);
    CRingLayout layout(&honeycomb);
    // Images inside a triangle are switched off, which leaves the copies between triangles as the
    // only additions.
    layout.SetMirrorOn(false);
    layout.SetRepeatOn(false);
    struct Case {
        int choice;
        int bead;
        std::vector<int> expected;
    };
    // A copy is a shift by whole triangles: by one for all, by two for every second and by three
    // for the opposite one. Bead 5 * 18 + 1 = 91 shifted by 3 * 18 gives 145, which is past the
    // 108 beads and wraps to 37, or 2 * 18 + 1.
    const Case cases[] = {
        {HONEYCOMB_COPY_ALL, 2, {2, t + 2, 2 * t + 2, 3 * t + 2, 4 * t + 2, 5 * t + 2}},
        {HONEYCOMB_COPY_EVERY_SECOND, 2, {2, 2 * t + 2, 4 * t + 2}},
        {HONEYCOMB_COPY_OPPOSITE, 2, {2, 3 * t + 2}},
        {HONEYCOMB_COPY_NONE, 2, {2}},
        // Copies past the last bead wrap round to the first triangles.
        {HONEYCOMB_COPY_OPPOSITE, 5 * t + 1, {5 * t + 1, 2 * t + 1}},
        {HONEYCOMB_COPY_ALL, 5 * t, {5 * t, 0, t, 2 * t, 3 * t, 4 * t}},
    };
    for (const Case& k : cases) {
        std::vector<int> beads{k.bead};
        AddHoneycombCells(layout, c, k.choice, beads);
        // The order is checked too: the painted bead stays first and its copies follow triangle by
        // triangle from there.
        EXPECT_EQ(beads, k.expected) << k.choice << " " << k.bead;
    }
    // A stroke over two triangles: every image stays in the triangle of its own bead.
    layout.SetMirrorOn(true);
    layout.SetRepeatOn(true);
    // Two neighbouring numbers on different triangles: t - 1 is the last bead of triangle 0 and t
    // the first of triangle 1.
    std::vector<int> stroke{t - 1, t};
    AddHoneycombCells(layout, c, HONEYCOMB_COPY_NONE, stroke);
    // Makes sure that there are images to compare; with none the lists below would match without
    // showing anything.
    ASSERT_GT(stroke.size(), 4u);
    std::vector<int> firstImages, secondImages;
    layout.AddSectorImages(t - 1, firstImages);
    // The layout counts within one triangle. Bead t is bead 0 of its own triangle, so its images
    // are asked for as 0 and moved up by t afterwards.
    layout.AddSectorImages(0, secondImages);
    std::vector<int> expected{t - 1, t};
    expected.insert(expected.end(), firstImages.begin(), firstImages.end());
    for (int image : secondImages)
        expected.push_back(image + t);
    EXPECT_EQ(stroke, expected);
    // A honeycomb too small for triangles adds nothing.
    std::vector<int> few{1};
    // 5 / 6 is 0 beads to a triangle, so there is no block to shift by and the list is left alone.
    AddHoneycombCells(layout, 5, HONEYCOMB_COPY_ALL, few);
    EXPECT_EQ(few, std::vector<int>{1});
}

TEST_F(RoundSymmetry, AxesOfRingsAndHoneycombTriangles) {
    const CRect rect(0, 0, 300, 300);
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 5);
    const CRingLayout ring(&triangle);
    std::vector<CDoublePoint> ends;
    // The layout answers in relative coordinates: it fills the far ends of the axes, returns the
    // point where they meet, and the mapper turns that into a pixel of the rectangle.
    const CPoint centre = CRectMapper(rect).RelToPoint(ring.GetAxisEndPoints(ends));
    ASSERT_EQ(ends.size(), 3u);
    {
        Canvas canvas(300, 300);
        DrawRingAxes(&canvas.dc, rect, ring, ROUND_MODE_REPEAT, CAxisStyle{0, 0, 1});
        EXPECT_EQ(canvas.At(centre.x, centre.y), RGB(0, 0, 0));
    }
    {
        Canvas canvas(300, 300);
        // Mirror mode draws a single upright axis down the middle of the rectangle, x = 150,
        // regardless of the ring's own axes. It is sampled near both ends, and a point 10 pixels
        // to the side must stay white.
        DrawRingAxes(&canvas.dc, rect, ring, ROUND_MODE_MIRROR, CAxisStyle{0, 0, 1});
        EXPECT_EQ(canvas.At(150, 10), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(150, 290), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(140, 150), kWhite);
    }
    // Triangle index 3 with its flag off gets no axis: its centre stays white.
    const CPattern honeycomb = Geometric(KIND_HONEYCOMB, 3);
    const CRingLayout layout(&honeycomb);
    const CPoint centre3 = CRectMapper(rect).RelToPoint(layout.GetTriangleAxisEndPoints(3, ends));
    // One flag for each of the six triangles; all are on first, to show that the axis of triangle
    // 3 does reach its centre.
    std::array<bool, 6> shown{true, true, true, true, true, true};
    {
        Canvas canvas(300, 300);
        DrawHoneycombAxes(&canvas.dc, rect, layout, shown, CAxisStyle{0, 0, 1});
        EXPECT_EQ(canvas.At(centre3.x, centre3.y), RGB(0, 0, 0));
    }
    shown[3] = false;
    // A new picture, since the first one already carries the axis that must now be absent.
    Canvas canvas(300, 300);
    DrawHoneycombAxes(&canvas.dc, rect, layout, shown, CAxisStyle{0, 0, 1});
    EXPECT_EQ(canvas.At(centre3.x, centre3.y), kWhite);
}

// ---- Stars

class StarSymmetry : public design_test::WithStringsAndStore {
protected:
    // The tests use kRays - 2 and kRays as ray numbers, so they follow this value; rays are
    // numbered from 0.
    static constexpr int kRays = 6;
    // A star's kind is 35 plus its number of rays, 41 here. The base class goes first to set up
    // the strings and the store, and a missing cell map stops the test before its body runs, as
    // every test here looks beads up through the map.
    void SetUp() override {
        WithStringsAndStore::SetUp();
        star = Geometric(35 + kRays, 5);
        ASSERT_TRUE(star.m_starCellMap.IsBuilt());
    }
    // Looks a bead up by its key: ray, signed column across the ray, position along it and side.
    // The result is -1 when the star has no such cell, so callers have to check before using it as
    // an index.
    int Find(int ray, int column, int position, int side) const {
        int bead = -1;
        return star.m_starCellMap.FindCell(CStarCellLocation(ray, column, position, -1, side), bead) ? bead : -1;
    }
    // The colours of all beads in bead order, so that a snapshot can be indexed with the bead
    // numbers Find returns.
    std::vector<int> Colors() const {
        std::vector<int> colors;
        for (const CBeadCell& bead : star.GetPart(0).m_beads)
            colors.push_back(bead.GetColorIndex());
        return colors;
    }
    CPattern star;
};

TEST_F(StarSymmetry, OneBeadOnEveryRayAndBothFaces) {
    const int bead = Find(2, 1, 1, 0);
    ASSERT_GE(bead, 0);
    CStarPaintOptions options;
    // Only the images inside a ray are switched off. Repeating on the rays and painting both faces
    // stay on by default and have to supply everything expected below.
    options.mirrorInRay = options.rayTopBottom = false;
    std::vector<int> beads{bead};
    AddStarSymmetricCells(star, options, beads);
    std::set<int> expected;
    for (int ray = 0; ray < kRays; ++ray) {
        expected.insert(Find(ray, 1, 1, 0));
        expected.insert(Find(ray, 1, 1, 1));
    }
    // Find gives -1 for a cell that does not exist; that entry must not count as an expected bead.
    expected.erase(-1);
    EXPECT_EQ(Set(beads), expected);
}

TEST_F(StarSymmetry, MirrorModeIgnoresTheRayOptionsButNotTheOtherFace) {
    const int bead = Find(2, 1, -1, 0);
    ASSERT_GE(bead, 0);
    // The two sets differ in the three ray options alone. Equal results then show that mirror mode
    // does not look at them.
    CStarPaintOptions all, none;
    all.mode = none.mode = STAR_MODE_MIRROR;
    all.bothSides = none.bothSides = false;
    none.mirrorInRay = none.rayTopBottom = none.repeatOnRays = false;
    std::vector<int> a{bead}, b{bead};
    AddStarSymmetricCells(star, all, a);
    AddStarSymmetricCells(star, none, b);
    EXPECT_EQ(a, b);
    // Mirroring the whole star sends ray r to kRays - r and changes the sign of the column: ray 2,
    // column 1 goes to ray 4, column -1, with the position and the side unchanged.
    EXPECT_EQ(a, (std::vector<int>{bead, Find(kRays - 2, -1, -1, 0)}));

    // The other face: the same key, or mirrored with the other-side option.
    CStarPaintOptions face;
    face.mode = STAR_MODE_MIRROR;
    std::vector<int> plain{bead}, mirrored{bead};
    AddStarSymmetricCells(star, face, plain);
    // Set between the two runs on the same options, so it is the only difference between the
    // lists.
    face.otherSideMirrored = true;
    AddStarSymmetricCells(star, face, mirrored);
    EXPECT_EQ(plain.size(), 4u);
    // The list holds the painted face first: the bead, its mirror image, then the two beads of the
    // other face. Entry 2 is thus the first one there, with the bead's own key in the plain run
    // and the mirrored key in the other.
    EXPECT_EQ(plain[2], Find(2, 1, -1, 1));
    EXPECT_EQ(mirrored[2], Find(kRays - 2, -1, -1, 1));
}

TEST_F(StarSymmetry, PastingRays) {
    const std::vector<int> original = Colors();
    // Onto itself without turning: nothing changes and the design stays unmodified.
    EXPECT_FALSE(PasteStarRay(star, 1, 1, false));
    EXPECT_EQ(Colors(), original);
    EXPECT_FALSE(star.IsModified());
    // Turning a ray over twice restores it.
    EXPECT_TRUE(PasteStarRay(star, 1, 1, true));
    EXPECT_NE(Colors(), original);
    // Turning over swaps the columns to the left and right of the ray's middle: column 2 gets the
    // colour that column -2 had, at the same position and on the same side.
    EXPECT_EQ(star.GetPart(0).GetBead(Find(1, 2, 0, 0)).GetColorIndex(), original[Find(1, -2, 0, 0)]);
    EXPECT_TRUE(star.IsModified());
    PasteStarRay(star, 1, 1, true);
    EXPECT_EQ(Colors(), original);
    // Another ray takes the source's beads key by key, turned over when asked.
    PasteStarRay(star, 0, 3, false);
    EXPECT_EQ(star.GetPart(0).GetBead(Find(3, -1, 1, 0)).GetColorIndex(), original[Find(0, -1, 1, 0)]);
    // Ray 4 was not the target and must keep its colours.
    EXPECT_EQ(star.GetPart(0).GetBead(Find(4, -1, 1, 0)).GetColorIndex(), original[Find(4, -1, 1, 0)]);
    // Pasting again over ray 3 is fine for the comparison, because the source, ray 0, still has
    // its original colours. Column -1 now takes what column 1 had.
    PasteStarRay(star, 0, 3, true);
    EXPECT_EQ(star.GetPart(0).GetBead(Find(3, -1, 1, 0)).GetColorIndex(), original[Find(0, 1, 1, 0)]);
    // Rays run from 0 to kRays - 1, so this target is one past the last and is refused.
    EXPECT_FALSE(PasteStarRay(star, 0, kRays, false));
}

TEST_F(StarSymmetry, RayUnderABeadAndDoubleStars) {
    EXPECT_EQ(FindStarRay(star, Find(4, 1, 1, 0)), 4);
    EXPECT_EQ(FindStarRay(star, -1), -1);
    CPattern doubleStar = Geometric(110, 5);
    const CPattern before = doubleStar;
    int reported = -1;
    // Searches for the first bead that reports a ray, because not every bead of a double star has
    // to belong to one.
    for (int bead = 0; bead < doubleStar.GetPart(0).GetBeadCount() && reported < 0; ++bead)
        reported = FindStarRay(doubleStar, bead);
    EXPECT_GE(reported, 0);
    // Ray pasting is for single stars: a double star is refused with its beads and its modified
    // flag untouched.
    EXPECT_FALSE(PasteStarRay(doubleStar, 0, 1, true));
    EXPECT_TRUE(tools_test::SameBeads(doubleStar, before));
    EXPECT_FALSE(doubleStar.IsModified());
}

TEST_F(StarSymmetry, AxesFromEveryTipToTheCentre) {
    const CRect rect(0, 0, 400, 400);
    CStarPaintOptions options;
    // With these two off, the lines from the tips to the centre are what is left to draw.
    options.rayTopBottom = options.repeatOnRays = false;
    Canvas canvas(400, 400);
    DrawStarAxes(&canvas.dc, rect, star, options, CAxisStyle{0, 0, 3});
    const CPoint centre = GetStarCenterPoint(star, rect);
    const CRectMapper mapper(rect);
    for (int ray = 0; ray < kRays; ++ray) {
        // The tip is the cell in the middle column at position 2. Its stored coordinates are
        // relative to the drawing, so they go through the mapper to become a pixel.
        const CBeadCell& tip = star.GetPart(0).GetBead(Find(ray, 0, 2, 0));
        const CPoint p = mapper.RelToPoint(CDoublePoint(tip.m_x, tip.m_y));
        // Sampled halfway along the line, where integer halving can be a pixel off; the pen width
        // of 3 leaves room for that.
        EXPECT_EQ(canvas.At((p.x + centre.x) / 2, (p.y + centre.y) / 2), RGB(0, 0, 0)) << ray;
    }
}

// A double star's axes: each ray's line from its shared tip to the middle of the tips, the line across its
// widest row, and the line between two rays; each one inverts the white under its middle.
TEST_F(StarSymmetry, DoubleStarAxesInModeZero) {
    CPattern doubleStar = Geometric(110, 5);
    int rays = 0;
    ASSERT_TRUE(doubleStar.IsDoubleStar(&rays));
    const CDoubleStarCellMap& map = doubleStar.m_doubleStarCellMap;
    // One shared tip to a ray is assumed below, where the tips are stored by ray number and
    // averaged over the number of rays.
    ASSERT_EQ(static_cast<int>(map.GetSharedList().size()), rays);
    const CRect rect(0, 0, 400, 400);
    const CRectMapper mapper(rect);
    const auto pointOf = [&](int bead) {
        const CBeadCell& b = doubleStar.GetPart(0).GetBead(bead);
        return mapper.RelToPoint(CDoublePoint(b.m_x, b.m_y));
    };
    std::vector<CPoint> tips(rays);
    // Starts at (0, 0) and first collects the sum of the tips; dividing by the number of rays
    // turns it into their middle.
    CPoint centre;
    for (const CDoubleStarCellLocation& tip : map.GetSharedList()) {
        tips[tip.m_ray] = pointOf(tip.m_beadIndex);
        centre.x += tips[tip.m_ray].x;
        centre.y += tips[tip.m_ray].y;
    }
    centre = CPoint(centre.x / rays, centre.y / rays);
    const auto middle = [](CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
    // One kind of axis at a time, so that lines of the other kind cannot blacken or invert the
    // sampled pixels.
    struct Case {
        bool mirrorInRay, repeatOnRays;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        CStarPaintOptions options;
        options.rayTopBottom = false;
        options.mirrorInRay = c.mirrorInRay;
        options.repeatOnRays = c.repeatOnRays;
        Canvas canvas(400, 400);
        DrawStarAxes(&canvas.dc, rect, doubleStar, options, CAxisStyle{0, 0, 3});
        for (int ray = 0; ray < rays; ++ray) {
            // The axis inside a ray starts at its tip, the axis between rays at the middle of two
            // neighbouring tips. The remainder pairs the last ray with ray 0.
            const CPoint from = c.mirrorInRay ? tips[ray] : middle(tips[ray], tips[(ray + 1) % rays]);
            const CPoint p = middle(from, centre);
            EXPECT_EQ(canvas.At(p.x, p.y), RGB(0, 0, 0)) << ray << " " << c.mirrorInRay;
        }
    }
    // Across ray 0 along row 0: its outermost cells on the visible face.
    CStarPaintOptions across;
    across.mirrorInRay = across.repeatOnRays = false;
    Canvas canvas(400, 400);
    DrawStarAxes(&canvas.dc, rect, doubleStar, across, CAxisStyle{0, 0, 3});
    // Opposite extremes, so the first matching cell sets both the left and the right end.
    int lowest = INT_MAX, highest = INT_MIN;
    CPoint left, right;
    for (const CDoubleStarCellLocation& cell : map.GetFrontList())
        if (cell.m_ray == 0 && cell.m_side == doubleStar.m_visibleSide && cell.m_row == 0 && cell.m_half == 0) {
            if (cell.m_position < lowest) {
                lowest = cell.m_position;
                left = pointOf(cell.m_beadIndex);
            }
            if (cell.m_position > highest) {
                highest = cell.m_position;
                right = pointOf(cell.m_beadIndex);
            }
        }
    // Two different cells are needed: otherwise there is no line across, and left and right may
    // not have been set.
    ASSERT_LT(lowest, highest);
    int black = 0;
    // The line's exact height at its middle is not relied on. 13 pixels around the computed point
    // are searched and one black pixel is enough.
    const CPoint m = middle(left, right);
    for (int dy = -6; dy <= 6; ++dy)
        black += canvas.At(m.x, m.y + dy) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(black, 0);
}

// ---- Pods and bells

TEST_F(PodSymmetry, MirrorsInsideASideAndCopiesOnTheOthers) {
    const CPattern pod = Geometric(KIND_POD, 4);
    const CPodCellMap& map = pod.m_podCellMap;
    ASSERT_EQ(map.GetSideCount(), 1);
    int corner = -1, middle = -1;
    // Pod cells are addressed by signed coordinates around the centre (0, 0), so the mirror needs
    // no centre bead and an image is found by changing signs.
    ASSERT_TRUE(map.FindCellIndex(CPoint(-2, 1), 0, corner));
    ASSERT_TRUE(map.FindCellIndex(CPoint(-3, 0), 0, middle));
    const CPodMirror mirror(map);
    auto at = [&](int x, int y, int side) {
        int bead = -1;
        EXPECT_TRUE(map.FindCellIndex(CPoint(x, y), side, bead));
        return bead;
    };
    std::vector<int> images;
    AddMirroredCells(mirror, {true, true, true}, {corner}, images);
    // (-2, 1) gives (2, 1) from left-right, (-2, -1) from top-bottom and (2, -1) from the
    // diagonal.
    EXPECT_EQ(Set(images), (std::set<int>{at(2, 1, 0), at(-2, -1, 0), at(2, -1, 0)}));
    // A bead of the middle row is its own top-bottom image.
    EXPECT_EQ(mirror.TopBottom(middle), middle);
    // One side: the other sides are the bead itself.
    std::vector<int> list{corner};
    AddPodOtherSides(map, list);
    EXPECT_EQ(list, std::vector<int>{corner});

    CPattern three = Geometric(KIND_POD, 4);
    // Makes a three-sided pod out of a one-sided one. The flag and the tripled bead list must both
    // be in place before the maps are rebuilt, because the cell map is made from them.
    three.m_podFlag = 3;
    three.GetPart(0).m_beads.resize(3 * three.GetPart(0).m_beads.size());
    three.RebuildTopologyMaps();
    const CPodCellMap& sides = three.m_podCellMap;
    ASSERT_EQ(sides.GetSideCount(), 3);
    int onSide1 = -1;
    ASSERT_TRUE(sides.FindCellIndex(CPoint(-2, 1), 1, onSide1));
    // -5 is no bead. It has to be dropped without disturbing the valid entry.
    list = {onSide1, -5};
    AddPodOtherSides(sides, list);
    int a = -1, b = -1, c = -1;
    sides.FindCellIndex(CPoint(-2, 1), 0, a);
    sides.FindCellIndex(CPoint(-2, 1), 1, b);
    sides.FindCellIndex(CPoint(-2, 1), 2, c);
    // The result is in side order 0, 1, 2, so the painted bead from side 1 ends up second instead
    // of first.
    EXPECT_EQ(list, (std::vector<int>{a, b, c}));
}

class BellSymmetry : public design_test::WithStringsAndStore {
protected:
    // A small bell of 2 + 1 + 1 rows. The kind is set before the maps are rebuilt, so that the
    // topology used by the tests belongs to a bell.
    static CPattern Bell(int columns) {
        CColorSet palette = tools_test::Palette();
        CBellTemplate bell(&palette);
        bell.m_columns = columns;
        bell.m_topRows = 2;
        bell.m_middleRows = 1;
        bell.m_bottomRows = 1;
        bell.m_beadWidth = bell.m_beadHeight = 0.1;
        CPattern design;
        EXPECT_TRUE(design.CreateBell(bell));
        design.m_kind = KIND_BELL;
        design.RebuildTopologyMaps();
        return design;
    }
};

TEST_F(BellSymmetry, RepeatsOnTheFiveParts) {
    const CPattern bell = Bell(23);
    const int width = GetBellPartWidth(bell);
    // 23 / 5 gives 4, which leaves three columns outside the five parts.
    EXPECT_EQ(width, 4);
    // Column 6 of row 1 (bead 23 + 6) comes again at columns 2, 6, 10, 14 and 18.
    std::vector<int> beads{29};
    AddBellRepeats(bell.m_topologyDetails, width, beads);
    // Column 6 is place 6 % 4 = 2 within its part, and row 1 starts at bead 23, so the copies are
    // 25, 29, 33, 37 and 41. Bead 29 appears twice, once as painted and once as its own copy:
    // repeats are not filtered out here.
    EXPECT_EQ(beads, (std::vector<int>{29, 25, 29, 33, 37, 41}));
    // A bell under five columns wide has no parts.
    const CPattern narrow = Bell(4);
    // 4 / 5 is 0. A part width of 0 has to leave the list alone, since no place within a part can
    // be worked out from it.
    EXPECT_EQ(GetBellPartWidth(narrow), 0);
    std::vector<int> one{1};
    AddBellRepeats(narrow.m_topologyDetails, 0, one);
    EXPECT_EQ(one, std::vector<int>{1});
}

} // namespace
