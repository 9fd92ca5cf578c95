// Every operation that gives a design a new layout leaves it with the topology maps of that layout, with no
// separate rebuild by the caller.

#include "design/DesignFile.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/HiddenBeads.h"
#include "palette/SymbolSet.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using design_test::BlackWhiteRedPalette;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;

// The two kinds are given as bare numbers and go straight into m_kind of the creation parameters.
constexpr int kStar = 41;        // six rays
constexpr int kDoubleStar = 110; // eight rays

// What each map says about every bead of part 0 (the ring map holds one cell a bead), and the maps' own sizes:
// two designs with equal views have the same maps as far as anyone can ask them.
std::vector<std::vector<int>> ViewOfMaps(const CPattern& design) {
    // The rows come in a fixed order: one of flags and sizes, two of hidden beads, then one a
    // bead. Comparing two views with == therefore compares like with like, and a design without
    // parts still gives the first three rows.
    std::vector<std::vector<int>> view;
    const auto& star = design.m_starCellMap;
    const auto& doubleStar = design.m_doubleStarCellMap;
    const auto& details = design.m_topologyDetails;
    const auto& pod = design.m_podCellMap;
    // GetPart(0) may be asked for only when the design has parts, so an empty design counts as
    // zero beads and the loops below do nothing.
    const int beads = design.HasParts() ? design.GetPart(0).GetBeadCount() : 0;
    // The star's back face and the tips both faces share, as the back face's look-ups give them.
    int starBack = 0, starTips = 0;
    for (int i = 0; i < beads; ++i) {
        // A look-up on side 1 answers for back beads and shared tips alike; m_side == 2 tells the
        // tips apart. Counting them separately shows a bead that moved from one group to the other
        // while the total stayed the same.
        CStarCellLocation s;
        if (star.FindLocation(1, i, s))
            ++(s.m_side == 2 ? starTips : starBack);
    }
    // Flags and sizes are compared as well as look-ups, because a map that was never built and a
    // map that knows none of the beads would both leave the rows below empty.
    view.push_back({star.IsBuilt(), static_cast<int>(star.GetFrontList().size()), starBack, starTips,
                    doubleStar.GetPerRayFrontCount(), static_cast<int>(doubleStar.GetFrontList().size()),
                    static_cast<int>(doubleStar.GetBackList().size()), design.m_ringCellMap.IsValid(),
                    design.m_sixBlockTable.IsValid(),
                    details.IsBuilt(), details.GetMaxColumn(), details.GetMaxRow(), pod.HasCells(),
                    pod.GetSideCount()});
    view.push_back(design_test::HiddenBeads(star, beads));
    view.push_back(design_test::HiddenBeads(doubleStar, beads));
    for (int i = 0; i < beads; ++i) {
        // A look-up that fails adds nothing, so a bead missing from a map makes its row shorter. A
        // bead found on one star face gives four numbers, one found on both gives eight.
        std::vector<int> row;
        for (int side : {0, 1}) {
            CStarCellLocation s;
            if (star.FindLocation(side, i, s))
                row.insert(row.end(), {s.m_ray, s.m_position, s.m_row, s.m_side});
            CDoubleStarCellLocation d;
            if (doubleStar.FindLocation(side, i, d))
                row.insert(row.end(), {d.m_ray, d.m_position, d.m_row, d.m_side, d.m_half});
        }
        // The same variable serves the ring map and the six-block table. The ring values are
        // copied into the row before the second look-up can overwrite them.
        CSectorLocation ring;
        if (design.m_ringCellMap.FindLocation(i, ring))
            row.insert(row.end(), {ring.m_sector, ring.m_offset, ring.m_ring});
        // The six-block table gives a block number besides the sector location, so its entry has
        // four numbers where the ring map's has three.
        int block = -1;
        if (design.m_sixBlockTable.FindLocation(i, ring, block))
            row.insert(row.end(), {block, ring.m_sector, ring.m_offset, ring.m_ring});
        CGridPos grid;
        if (details.GetBeadPos(i, grid))
            row.insert(row.end(), {grid.column, grid.row});
        CPoint cell;
        int podSide = -1;
        if (pod.GetCellPos(i, cell, podSide))
            row.insert(row.end(), {cell.x, cell.y, podSide});
        view.push_back(row);
    }
    return view;
}

// Fixture with small ready-made designs and a save-and-open round trip. The builders are static,
// so most cases need no fixture object; Loaded writes into m_folder, and cases that call it must
// capture the fixture.
class LayoutMaps : public design_test::WithStore {
protected:
    // Builds through CreateFromParams, the same operation that the "created" cases test. A failure
    // is recorded with EXPECT_TRUE, since the ASSERT macros return without a value and cannot
    // stand in a function that returns a design; the design is handed back even then.
    static CPattern Geometric(int kind, int rings, int hiddenRows = 0, int podSides = 0) {
        CPattern design;
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = rings;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        params.m_hiddenRowCount = hiddenRows;
        CFillSpec fill;
        fill.m_colorIndex = 1;
        fill.m_effect = 1;
        fill.m_pod = podSides;
        EXPECT_TRUE(design.CreateFromParams(params, BlackWhiteRedPalette(), fill)) << kind;
        return design;
    }
    // One hidden row is asked for so that the star has hidden beads; the last test of the file
    // depends on that.
    static CPattern Star() { return Geometric(kStar, 5, 1); }
    static CPattern DoubleStar() { return Geometric(kDoubleStar, 3, 1); }
    // The pod also serves as the old content of many targets below, so that the operation has to
    // replace the maps of a different layout.
    static CPattern Pod() { return Geometric(KIND_POD, 4, 0, 2); }

    // A grid of 6 columns by 5 rows, for the peyote and brick cases. The two numbers differ, so
    // exchanged columns and rows would not go unnoticed in the sizes.
    static CFlatDesignSize FlatSize(int kind) {
        CFlatDesignSize size;
        size.m_kind = kind;
        size.m_columns = 6;
        size.m_rows = 5;
        size.m_beadWidth = size.m_beadHeight = 0.1;
        return size;
    }

    // The design saved and opened again as the view opens it, over a design of another layout.
    CPattern Loaded(CPattern design, const std::string& name) {
        // Saving reports the path it really wrote in m_targetPath, and the code after it works
        // from that path, not from the requested one.
        CDesignSaveResult saved;
        EXPECT_TRUE(WriteDesignFile(design, m_folder / "saved.wvd", nullptr, saved));
        const std::string path = m_folder / name;
        // A copy gives the same bytes under the wanted name, for instance star.dl. It is skipped
        // when the names agree, because copy_file reports an error when source and target are the
        // same file.
        if (path != saved.m_targetPath)
            std::filesystem::copy_file(saved.m_targetPath, path, std::filesystem::copy_options::overwrite_existing);
        // Loading goes into a filled design, not an empty one, so the pod's maps are there to be
        // replaced.
        CPattern loaded = Pod();
        CDesignLoadResult result;
        EXPECT_TRUE(LoadDesignFromFile(path, loaded, CSymbolSet(), result)) << name;
        return loaded;
    }

    // Must stay declared before m_data: members are initialised in the order of declaration, and
    // m_data takes this folder's path. Destruction runs the other way, so the folder outlives the
    // variable that names it.
    TempFolder m_folder;
    ScopedEnv m_data{"XDG_DATA_HOME", m_folder.Path().c_str()};
};

// Runs an operation, checks that the expected kind of map exists, then rebuilds the maps of a copy
// and compares the two views. If the operation had left its maps stale or unbuilt, the rebuild
// would change the copy and the views would differ.
TEST_F(LayoutMaps, EveryLayoutOperationLeavesTheMapsOfItsLayout) {
    struct Case {
        const char* operation;
        std::function<CPattern()> run;
        // The map the new layout must have, so that two empty views do not pass for built ones.
        std::function<bool(const CPattern&)> hasItsMap;
    };
    // IsBuilt alone would not prove much, so the front list must have beads too.
    const auto starMap = [](const CPattern& d) { return d.IsStar() && !d.m_starCellMap.GetFrontList().empty(); };
    const auto doubleStarMap = [](const CPattern& d) { return d.m_doubleStarCellMap.GetPerRayFrontCount() > 0; };
    const auto ringMap = [](const CPattern& d) { return d.m_ringCellMap.IsValid(); };
    const auto grid = [](const CPattern& d) { return d.IsTopologyBuilt(); };
    // For cases that name no particular map. They still have to pass the comparison with the
    // rebuilt copy.
    const auto anything = [](const CPattern&) { return true; };
    const Case cases[] = {
        {"star created", [] { return Star(); }, starMap},
        {"star created over a pod",
         [] {
             // The pod is turned into a star in place, by a second creation on the same object.
             CPattern design = Pod();
             CDesignParams params;
             params.m_kind = kStar;
             params.m_ringCount = 7;
             params.m_beadWidth = params.m_beadHeight = 0.1;
             EXPECT_TRUE(design.CreateFromParams(params, BlackWhiteRedPalette(), CFillSpec()));
             return design;
         },
         starMap},
        {"star loaded", [&] { return Loaded(Star(), "star.wvd"); }, starMap},
        {"star loaded under another extension", [&] { return Loaded(Star(), "star.dl"); }, anything},
        {"star resized",
         [] {
             // The resized star goes into a separate target, which starts as a pod; the source is
             // a temporary and is gone afterwards.
             CPattern target = Pod();
             EXPECT_TRUE(Star().ResizeStarRings(7, 2, 0, 1, target));
             return target;
         },
         starMap},
        {"star's square piece",
         [] {
             // The target changes family here: the source has the star map, while the piece must
             // come out with a valid ring map.
             CPattern square = Pod();
             int rings = 0;
             EXPECT_TRUE(Star().MakeStarSquare(square, rings, 0.1, 0.1));
             return square;
         },
         ringMap},
        {"star band", [] { return *Star().ExtractRowBand(0.25, 0.75); }, anything},
        {"star with beads outside the canvas removed",
         [] {
             // Bead 0 is moved to x = 1.5 and shown. The expected count of 1 also says that no
             // other bead of the star is taken for an outside one. The beads after a removed one
             // may change index, which maps by bead index must follow.
             CPattern star = Star();
             star.GetPart(0).GetBead(0).m_x = 1.5;
             star.GetPart(0).GetBead(0).SetShown(true);
             EXPECT_EQ(RemoveBeadsOutsideCanvas(star), 1u);
             return star;
         },
         anything},
        {"star with its hidden beads removed",
         [] {
             // Removal works on the star itself, so the maps compared are those of the beads that
             // remain.
             CPattern star = Star();
             star.RemoveHiddenBeads();
             return star;
         },
         anything},
        {"double star created", [] { return DoubleStar(); }, doubleStarMap},
        {"double star loaded", [&] { return Loaded(DoubleStar(), "double.wvd"); }, doubleStarMap},
        {"double star resized",
         [] {
             // The double star of three rings is resized to four, into a target that held a pod.
             CPattern target = Pod();
             EXPECT_TRUE(DoubleStar().ResizeDoubleStarRings(4, 0, 0, 1, target));
             return target;
         },
         doubleStarMap},
        {"double star's piece",
         [] {
             CPattern piece = Star();
             EXPECT_TRUE(DoubleStar().MakeDoubleStarPiece(piece, 0));
             return piece;
         },
         anything},
        {"pod created", [] { return Pod(); }, [](const CPattern& d) { return d.m_podCellMap.HasCells(); }},
        {"pod loaded",
         [&] {
             // A loaded pod must have two maps: its own cells, checked here, and the topology
             // grid, checked by the case's last member.
             CPattern pod = Loaded(Pod(), "pod.wvd");
             EXPECT_TRUE(pod.m_podCellMap.HasCells());
             return pod;
         },
         grid},
        {"triangle resized",
         [] {
             // The target starts as a star and the triangle grows from 4 rings to 6, so neither
             // the old content nor the source's size fits the result.
             CPattern target = Star();
             EXPECT_TRUE(Geometric(KIND_PEYOTE_TRIANGLE, 4).ResizeRingDesign(6, 0, 1, target));
             return target;
         },
         ringMap},
        {"hexagon of a triangle",
         [] {
             // This call's result is not checked here; the valid six-block table demanded below
             // stands in for that.
             CPattern hexagon = Star();
             Geometric(KIND_PEYOTE_TRIANGLE, 3).MakeHexagonFromTriangle(hexagon);
             return hexagon;
         },
         [](const CPattern& d) { return d.m_sixBlockTable.IsValid(); }},
        {"3D ball of a triangle",
         [] {
             CPattern ball = Star();
             EXPECT_TRUE(Geometric(KIND_PEYOTE_TRIANGLE, 3).Build3dBall(0.1, 0.1, 0.01, ball));
             return ball;
         },
         anything},
        {"peyote created over a star",
         [] {
             // Flat layouts are created over a star to see the grid built where a star map was.
             CPattern design = Star();
             EXPECT_TRUE(design.CreatePeyote(FlatSize(1), BlackWhiteRedPalette(), 0, 1, 1));
             return design;
         },
         grid},
        {"brick created over a star",
         [] {
             CPattern design = Star();
             EXPECT_TRUE(design.CreateBrick(FlatSize(KIND_BRICK), BlackWhiteRedPalette(), 0, 1, 1));
             return design;
         },
         grid},
        {"loom created over a star",
         [] {
             // The loom's check is the reverse of the others: the star map must be gone and no
             // grid built. A star map that survived the creation would fail it.
             CPattern design = Star();
             CDesignParams params;
             params.m_kind = KIND_LOOM;
             params.m_beadWidth = params.m_beadHeight = 0.1;
             params.m_withoutOriginal = 1;
             const CSize size(4, 3);
             CColorSet palette = BlackWhiteRedPalette();
             EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
             return design;
         },
         [](const CPattern& d) { return !d.m_starCellMap.IsBuilt() && !d.IsTopologyBuilt(); }},
    };
    for (const Case& c : cases) {
        const CPattern design = c.run();
        // Stops the test early, because two designs without parts would compare equal on little
        // more than their flags.
        ASSERT_TRUE(design.HasParts()) << c.operation;
        EXPECT_TRUE(c.hasItsMap(design)) << c.operation;
        // The rebuild is done on a copy, so the design under test keeps the maps exactly as the
        // operation left them.
        CPattern rebuilt = design;
        rebuilt.RebuildTopologyMaps();
        EXPECT_EQ(ViewOfMaps(design), ViewOfMaps(rebuilt)) << c.operation;
    }
}

// Runs once for a created star and once for one saved and opened again; both must start with the
// front face showing.
TEST_F(LayoutMaps, ANewOrLoadedStarShowsItsFrontWithoutTheHiddenBeads) {
    for (bool load : {false, true}) {
        const CPattern star = load ? Loaded(Star(), "front.wvd") : Star();
        const CBeadCells& beads = star.GetPart(0).m_beads;
        // Without at least one hidden bead the IsHidden half of the condition below would never be
        // tried.
        ASSERT_FALSE(design_test::HiddenBeads(star.m_starCellMap, static_cast<int>(beads.size())).empty());
        EXPECT_EQ(star.m_visibleSide, 0);
        for (size_t i = 0; i < beads.size(); ++i) {
            // Bit 0 of m_side marks the front: a value of 3 counts as front, a value of 2 does
            // not.
            const bool front = (beads[i].m_side & 1) != 0;
            // Both directions are checked: a visible front bead must be shown, and a back bead or
            // a hidden front bead must not be.
            EXPECT_EQ(beads[i].IsShown(), front && !star.m_starCellMap.IsHidden(static_cast<int>(i))) << load << i;
        }
    }
}

} // namespace
