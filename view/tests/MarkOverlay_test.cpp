// The view's marks against the plainest drawing of them: every marked sub-cell one after another, a pen made
// for it, its plus sign drawn with MoveTo and LineTo. The view's paint (blocks of marks, one pass of lines, the
// kept layer of dense marks) must leave the same pixels at every zoom, scroll and clip.

#include "view/BeadShading.h"
#include "view/MarkLayerPut.h"
#include "view/PatternImageOverlayWorkers.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/ColorGroup.h"
#include "foundation/CpuFeatures.h"
#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace mark_overlay_test {

using namespace view_test;

constexpr int kWidth = 240, kHeight = 150;

// The marks as the first version of the view drew them.
void DrawMarksOneByOne(CDC& dc, const CPattern& design, const CRect& drawRect) {
    for (const CColorGroup& group : design.m_colorGroups) {
        if (group.m_bead < 0 || group.m_part >= design.GetPartCount() ||
            group.m_bead >= design.GetPart(group.m_part).GetBeadCount())
            continue;
        const CBeadCell& cell = design.GetPart(group.m_part).GetBead(group.m_bead);
        for (int subCell : group.m_subCells) {
            if (subCell < 0 || subCell >= cell.m_subCells.size() || !cell.m_subCells[subCell].m_shown)
                continue;
            const CPaletteColor* color =
                design.GetPart(group.m_part).m_palette.GetColor(cell.m_subCells[subCell].m_colorIndex);
            if (color == nullptr)
                continue;
            // Sub-cell d of a bead of n x n divisions: column d mod n, row d div n.
            const CRect bead = design.GetBeadRect(cell, drawRect, group.m_part);
            const int n = cell.GetDrawDivisions(), cw = bead.Width() / n, ch = bead.Height() / n;
            const CRect r(CPoint(bead.left + subCell % n * cw, bead.top + subCell / n * ch), CSize(cw, ch));
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, GetBlackOrWhiteRgb(color->m_color));
            CPen* old = dc.SelectObject(&pen);
            if (r.left + 1 != r.right - 1) {
                dc.MoveTo(r.left + 1, cy);
                dc.LineTo(r.right - 1, cy);
            }
            if (r.top + 1 != r.bottom - 1) {
                dc.MoveTo(cx, r.top + 1);
                dc.LineTo(cx, r.bottom - 1);
            }
            dc.SelectObject(old);
        }
    }
}

// The view scrolled as the window scrolls it.
class ScrolledView : public CTabViewCore {
public:
    using CTabViewCore::CTabViewCore;
    using CTabViewCore::ScrollViewTo;
};

class MarkOverlay : public design_test::WithStore {
protected:
    RecordingWindow window{kWidth, kHeight};
    ScrolledView view{&window};

    // A loom of 60 x 40 beads, 10 pixels each in the render, light and dark colours in turn; the beads are a
    // third larger than their spacing, so neighbouring marks cross and the order of drawing shows. Bead 7 is
    // hidden, bead 8 has two sub-cells, bead 9 a colour the palette has not.
    CDesignPart& MakeMarkLoom() {
        view.m_pattern = MakeLoom(60, 40, 10, 1.35);
        CDesignPart& part = view.m_pattern.GetPart(0);
        part.GetBead(7).m_subCells[0].m_shown = 0;
        part.GetBead(8).m_subCells.push_back(SubCell(4));
        part.GetBead(9).m_subCells[0].m_colorIndex = 99; // no such colour
        return part;
    }

    // The loom's beads laid in rings, as a round design's: rings 0.7 of a bead apart, their beads 0.7 of a bead
    // apart (the marks cross), from the middle out.
    static void LayRings(CDesignPart& part) {
        int bead = 0;
        for (int ring = 0; bead < part.GetBeadCount(); ++ring) {
            const int around = std::max(1, static_cast<int>(2 * 3.14159265358979 * ring));
            for (int i = 0; i < around && bead < part.GetBeadCount(); ++i, ++bead) {
                const double angle = 2 * 3.14159265358979 * i / around + ring * 0.3;
                part.GetBead(bead).m_x = 0.5 + 0.7 * ring * std::cos(angle) / 60;
                part.GetBead(bead).m_y = 0.5 + 0.7 * ring * std::sin(angle) / 40;
            }
        }
    }

    // The loom's beads laid along sixteen rays from the middle out, as a star's, a fifth of a bead apart (many
    // marks on the same pixels), every second run of 37 beads hidden as the side of a star not shown is.
    static void LayStarRays(CDesignPart& part) {
        for (int bead = 0; bead < part.GetBeadCount(); ++bead) {
            const int ray = bead / 150, step = bead % 150;
            const double angle = 2 * 3.14159265358979 * ray / 16, radius = 0.2 * (step + 2);
            part.GetBead(bead).m_x = 0.5 + radius * std::cos(angle) / 60;
            part.GetBead(bead).m_y = 0.5 + radius * std::sin(angle) / 40;
            if (bead >= 100 && bead / 37 % 2 != 0)
                part.GetBead(bead).m_subCells[0].m_shown = 0;
        }
    }

    // The loom marked out of the beads' order.
    void ShowMarkedLoom() {
        MakeMarkLoom();
        CColorGroups& groups = view.m_pattern.m_colorGroups;
        groups.Add(0, -1, 0);
        groups.Add(0, 8, 1);
        // Not in bead order: later marks lie over earlier ones of other rows too.
        for (int bead = 60 * 40 - 1; bead >= 0; bead -= 3)
            groups.Add(0, bead, 0);
        for (int bead = 0; bead < 60 * 40; ++bead)
            groups.Add(0, bead, 0);
        groups.Add(0, 60 * 40 + 5, 0); // past the design
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    }

    // Two parts whose beads overlap (the second part's marks cover the first's), every bead marked bead after
    // bead, with a bead of two sub-cells, a hidden one and one without a colour; the beads of both in rings.
    void ShowTwoPartsMarkedBeadAfterBead(bool rings = false) {
        CDesignPart& first = MakeMarkLoom();
        if (rings)
            LayRings(first);
        // The second part: the same beads, half a bead to the right and down, in other colours.
        CDesignPart second = first;
        for (CBeadCell& cell : second.m_beads) {
            cell.m_x += 0.5 / 60, cell.m_y += 0.5 / 40;
            cell.m_subCells[0].m_colorIndex = (cell.m_subCells[0].m_colorIndex + 3) % 6;
        }
        view.m_pattern.m_parts.push_back(second);
        CColorGroups& groups = view.m_pattern.m_colorGroups;
        for (int part = 0; part < 2; ++part)
            for (int bead = 0; bead < 60 * 40; ++bead) {
                groups.Add(part, bead, 0);
                if (bead == 8)
                    groups.Add(part, bead, 1);
            }
        ASSERT_TRUE(groups.IsInBeadOrder());
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    }

    // The loom's columns set as peyote (every second one half a bead lower), every bead marked bead after bead and
    // the second sub-cell of the bead that has two.
    void ShowPeyoteMarkedBeadAfterBead() {
        CDesignPart& part = MakeMarkLoom();
        for (int bead = 0; bead < 60 * 40; ++bead)
            if (bead % 60 % 2 != 0)
                part.GetBead(bead).m_y += 0.5 / 40;
        for (int bead = 0; bead < 60 * 40; ++bead)
            view.m_pattern.m_colorGroups.Add(0, bead, 0);
        view.m_pattern.m_colorGroups.Add(0, 8, 1);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    }

    struct Marking {
        const char* name;
        std::function<void()> show;
    };
    // Two looms marked bead after bead, their beads in rows or in rings, and one marked out of the beads' order.
    std::vector<Marking> LoomsAndRingsMarked() {
        return {
            {"in bead order", [this] { ShowTwoPartsMarkedBeadAfterBead(); }},
            {"rings in bead order", [this] { ShowTwoPartsMarkedBeadAfterBead(true); }},
            {"out of bead order", [this] { ShowMarkedLoom(); }},
        };
    }

    // The view's paint through the clip against the picture painted without marks and the marks drawn one by one.
    void ExpectSamePixels(const char* what, CRgn* clip) {
        FrameBuffer painted(kWidth, kHeight), expected(kWidth, kHeight);
        if (clip != nullptr) {
            painted.dc.SelectClipRgn(clip);
            expected.dc.SelectClipRgn(clip);
        }
        // The window's paint lays the background first.
        expected.dc.FillSolidRect(0, 0, kWidth, kHeight, view.GetDesignBackColor());
        view.PaintOnBackground(&painted.dc);
        ASSERT_TRUE(
            view.GetPatternImageView()->Paint(&expected.dc, view.GetScrollPosition(), &view.m_pRenderDC->m_memDC));
        DrawMarksOneByOne(expected.dc, view.m_pattern, view.GetPatternImageView()->GetDrawRect());
        int black = 0, white = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_EQ(painted.At(x, y), expected.At(x, y)) << what << " at " << x << "," << y;
                black += painted.At(x, y) == 0;
                white += painted.At(x, y) == 0xFFFFFF;
            }
        EXPECT_GT(black, 10) << what;
        EXPECT_GT(white, 10) << what;
    }

    // Every zoom of the table with no clip, a box and two pieces, each painted three times (the second paint
    // keeps the dense marks' pixels, the third puts them back).
    void ExpectSamePixelsEverywhere(const char* what) {
        CRgn box, twoPieces, second;
        box.CreateRectRgn(30, 20, 170, 110);
        twoPieces.CreateRectRgn(0, 0, 90, 60);
        second.CreateRectRgn(120, 70, 240, 150);
        twoPieces.CombineRgn(&twoPieces, &second, RGN_OR);
        struct Case {
            int zoom; // percent of the render
            CPoint scroll;
        };
        // 5 %: beads of less than a pixel, whose marks are two pixels or none as their edges round; 25 and 40 %:
        // beads of a few pixels, whose lines are one or two cells each way (over rings laid as four cells a bead).
        for (const Case& c :
             {Case{5, {}}, Case{10, {}}, Case{25, {}}, Case{40, {7, 3}}, Case{100, {130, 90}}, Case{330, {901, 577}}}) {
            view.GetPatternImageView()->SetZoomPercent(c.zoom, false, false);
            view.ScrollViewTo(c.scroll);
            for (CRgn* clip : {static_cast<CRgn*>(nullptr), &box, &twoPieces}) {
                const std::string at =
                    std::string(what) + " zoom " + std::to_string(c.zoom) + (clip == nullptr ? "" : " clipped");
                for (const char* time : {"", " again", " once more"})
                    ExpectSamePixels((at + time).c_str(), clip);
            }
        }
    }
};

TEST_F(MarkOverlay, SamePixelsAsOneByOneAtEveryZoomScrollAndClip) {
    ShowMarkedLoom();
    ExpectSamePixelsEverywhere("every bead");
}

TEST_F(MarkOverlay, KeptMarksFollowColourChangesNewMarksAndANewRender) {
    ShowMarkedLoom();
    view.GetPatternImageView()->SetZoomPercent(10, false, false);
    ExpectSamePixels("first", nullptr);
    ExpectSamePixels("kept", nullptr);
    // A bead painted in another colour (light to dark), as an edit marks the design modified.
    CBeadCell& bead = view.m_pattern.GetPart(0).GetBead(61);
    bead.m_subCells[0].m_colorIndex = bead.m_subCells[0].m_colorIndex == 3 ? 0 : 3;
    view.m_pattern.SetModified(true);
    ExpectSamePixels("recoloured", nullptr);
    view.m_pattern.m_colorGroups.Remove(0, 61, 0);
    view.m_pattern.m_colorGroups.Remove(0, 0, 0);
    ExpectSamePixels("fewer marks", nullptr);
    // Beads moved, then rendered again.
    for (CBeadCell& cell : view.m_pattern.GetPart(0).m_beads)
        cell.m_x = 1 - cell.m_x;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    view.GetPatternImageView()->SetZoomPercent(10, false, false);
    ExpectSamePixels("moved", nullptr);
}

// Beads repainted after an edit tell the marks which beads changed: only their marks' colours are read again and the
// kept layer is laid again where they lie. Over marks in and out of the beads' order, rows set as bricks, columns set
// as peyote, rings and the rays of a star (a hidden bead shown again widens what is read of its block), at zooms where
// the layer is kept, on one thread, three and eight (every bead read again in four strips a thread, a row or block or
// two each with eight); edits as the view's editors make them, and those it must not take for
// a told change (a palette colour changed, a change after the repaint, the design marked modified first). Changes
// nobody told of read every bead again, of grids and of rings and stars alike: where only colours changed (beads
// hidden or shown, which narrows or widens what is read of their blocks, sub-cells given or taken off) the layer is
// laid again where they lie, or all of it; beads moved (two swapped), added or taken off, or made larger, make
// everything anew.
TEST_F(MarkOverlay, BeadsRepaintedAfterAnEditLeaveThePixelsOfAWholePaint) {
    const auto recolour = [](CTabViewCore& v, int part, int bead) {
        CBeadSubCell& sub = v.m_pattern.GetPart(part).GetBead(bead).m_subCells[0];
        sub.m_colorIndex = sub.m_colorIndex == 3 ? 0 : 3;
    };
    struct Edit {
        const char* what;
        std::function<void(CTabViewCore&)> make;
    };
    const Edit edits[] = {
        {"a bead repainted in another colour",
         [&](CTabViewCore& v) {
             recolour(v, 0, 61);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 61)}, false));
             v.m_pattern.SetModified(true);
         }},
        {"beads of every part redrawn, one hidden, one of a colour the palette has not",
         [&](CTabViewCore& v) {
             const int last = v.m_pattern.GetPartCount() - 1;
             recolour(v, last, 130);
             v.m_pattern.GetPart(0).GetBead(62).m_subCells[0].m_shown = 0;
             v.m_pattern.GetPart(0).GetBead(63).m_subCells[0].m_colorIndex = 99;
             ASSERT_TRUE(v.RedrawCells({CIntPair(last, 130), CIntPair(0, 62), CIntPair(0, 63)}));
             v.m_pattern.SetModified(true);
         }},
        {"hidden beads' backings repainted, then the beads",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).GetBead(7).m_subCells[0].m_shown = 1;
             v.m_pattern.GetPart(0).GetBead(130).m_subCells[0].m_shown = 1;
             v.RepaintCellsBacking({CIntPair(0, 7), CIntPair(0, 130)});
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 7), CIntPair(0, 130)}, false));
         }},
        {"a palette colour changed under a repainted bead",
         [&](CTabViewCore& v) {
             CColorSet& palette = v.m_pattern.GetPart(0).m_palette;
             palette.GetColor(0)->m_color = palette.GetColor(3)->m_color;
             recolour(v, 0, 64);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 64)}, false));
             v.m_pattern.SetModified(true);
         }},
        {"an undo: the design marked modified before the repaint",
         [&](CTabViewCore& v) {
             recolour(v, 0, 65);
             v.m_pattern.SetModified(true);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 65)}, false));
         }},
        {"another bead changed after the repaint and its notice",
         [&](CTabViewCore& v) {
             recolour(v, 0, 66);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 66)}, false));
             v.m_pattern.SetModified(true);
             recolour(v, 0, 67);
             v.m_pattern.SetModified(true);
         }},
        {"a palette colour changed after the repaint",
         [&](CTabViewCore& v) {
             recolour(v, 0, 68);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 68)}, false));
             CColorSet& palette = v.m_pattern.GetPart(0).m_palette;
             palette.GetColor(5)->m_color = palette.GetColor(3)->m_color;
             v.m_pattern.SetModified(true);
         }},
        {"many beads repainted",
         [&](CTabViewCore& v) {
             std::vector<CIntPair> cells;
             for (int bead = 100; bead < 1000; bead += 2) {
                 recolour(v, 0, bead);
                 cells.emplace_back(0, bead);
             }
             ASSERT_TRUE(v.RenderChangedCells(cells, false));
             v.m_pattern.SetModified(true);
         }},
        {"a bead repainted while marks changed",
         [&](CTabViewCore& v) {
             v.m_pattern.m_colorGroups.Remove(0, 70, 0);
             v.m_pattern.m_colorGroups.Remove(0, 71, 0);
             v.m_pattern.m_colorGroups.Add(0, 71, 0);
             recolour(v, 0, 72);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 72)}, false));
             v.m_pattern.SetModified(true);
         }},
        {"a bead of each part changed untold",
         [&](CTabViewCore& v) {
             for (int part = 0; part < v.m_pattern.GetPartCount(); ++part)
                 recolour(v, part, 61 + part);
             v.m_pattern.SetModified(true);
         }},
        {"beads at the edges of blocks and rows and the part's last changed untold",
         [&](CTabViewCore& v) {
             const int last = v.m_pattern.GetPart(0).GetBeadCount() - 1;
             for (int bead : {59, 60, 63, 64, 127, last})
                 recolour(v, 0, bead);
             v.m_pattern.SetModified(true);
         }},
        {"a bead hidden and one of a colour the palette has not, untold",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).GetBead(62).m_subCells[0].m_shown = 0;
             v.m_pattern.GetPart(0).GetBead(63).m_subCells[0].m_colorIndex = 99;
             v.m_pattern.SetModified(true);
         }},
        {"many beads changed untold",
         [&](CTabViewCore& v) {
             for (int bead = 100; bead < 1000; bead += 2)
                 recolour(v, 0, bead);
             v.m_pattern.SetModified(true);
         }},
        {"a palette colour changed untold",
         [&](CTabViewCore& v) {
             CColorSet& palette = v.m_pattern.GetPart(0).m_palette;
             palette.GetColor(0)->m_color = palette.GetColor(3)->m_color;
             v.m_pattern.SetModified(true);
         }},
        {"a bead's second sub-cell recoloured, then taken off, untold",
         [&](CTabViewCore& v) {
             CSubCellList& subCells = v.m_pattern.GetPart(0).GetBead(8).m_subCells;
             subCells[1].m_colorIndex = subCells[1].m_colorIndex == 3 ? 0 : 3;
             v.m_pattern.SetModified(true);
             ExpectSamePixels("second sub-cell recoloured", nullptr);
             subCells.erase(1);
             v.m_pattern.SetModified(true);
         }},
        {"a bead low in the design given the second sub-cell its mark asks for, then it taken off, untold",
         [&](CTabViewCore& v) {
             v.m_pattern.m_colorGroups.Add(0, 2000, 1);
             ExpectSamePixels("a mark of a sub-cell the bead has not", nullptr);
             CSubCellList& subCells = v.m_pattern.GetPart(0).GetBead(2000).m_subCells;
             subCells.push_back(SubCell(4));
             v.m_pattern.SetModified(true);
             ExpectSamePixels("the sub-cell given", nullptr);
             subCells.erase(1);
             v.m_pattern.SetModified(true);
         }},
        {"hidden beads shown and a shown one hidden, untold",
         [&](CTabViewCore& v) {
             // Bead 7 is hidden in every setup, bead 120 in the star's hidden runs.
             for (int bead : {7, 120})
                 v.m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_shown = 1;
             v.m_pattern.GetPart(0).GetBead(61).m_subCells[0].m_shown = 0;
             v.m_pattern.SetModified(true);
         }},
        {"every bead of a run hidden, then shown again, untold",
         [&](CTabViewCore& v) {
             for (int bead = 60; bead < 200; ++bead)
                 v.m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_shown = 0;
             v.m_pattern.SetModified(true);
             ExpectSamePixels("a run hidden", nullptr);
             for (int bead = 60; bead < 200; ++bead)
                 v.m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_shown = 1;
             v.m_pattern.SetModified(true);
         }},
        {"a bead's sub-cells all taken off untold",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).GetBead(61).m_subCells.clear();
             v.m_pattern.SetModified(true);
         }},
        {"every bead painted the next colour untold",
         [&](CTabViewCore& v) {
             for (CDesignPart& part : v.m_pattern.m_parts)
                 for (CBeadCell& cell : part.m_beads)
                     cell.m_subCells[0].m_colorIndex = (cell.m_subCells[0].m_colorIndex + 1) % kPaletteSize;
             v.m_pattern.SetModified(true);
         }},
        {"a bead given the second sub-cell its mark asks for, told, then it taken off untold",
         [&](CTabViewCore& v) {
             v.m_pattern.m_colorGroups.Add(0, 2000, 1);
             CSubCellList& subCells = v.m_pattern.GetPart(0).GetBead(2000).m_subCells;
             subCells.push_back(SubCell(4));
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 2000)}, false));
             v.m_pattern.SetModified(true);
             ExpectSamePixels("the sub-cell given", nullptr);
             subCells.erase(1);
             v.m_pattern.SetModified(true);
         }},
        {"a bead changed untold after a told repaint",
         [&](CTabViewCore& v) {
             recolour(v, 0, 61);
             v.m_pattern.SetModified(true);
             recolour(v, 0, 66);
             ASSERT_TRUE(v.RenderChangedCells({CIntPair(0, 66)}, false));
             v.m_pattern.SetModified(true);
         }},
        {"beads moved untold",
         [&](CTabViewCore& v) {
             recolour(v, 0, 61);
             for (CBeadCell& cell : v.m_pattern.GetPart(0).m_beads)
                 cell.m_x += 0.3 / 60;
             v.m_pattern.SetModified(true);
         }},
        {"two beads' places swapped untold",
         [&](CTabViewCore& v) {
             CBeadCell& a = v.m_pattern.GetPart(0).GetBead(70);
             CBeadCell& b = v.m_pattern.GetPart(0).GetBead(1500);
             std::swap(a.m_x, b.m_x), std::swap(a.m_y, b.m_y);
             v.m_pattern.SetModified(true);
         }},
        {"one bead moved a hair untold",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).GetBead(1001).m_y += 1e-9;
             v.m_pattern.SetModified(true);
         }},
        {"a bead added untold",
         [&](CTabViewCore& v) {
             CBeadCell bead = v.m_pattern.GetPart(0).GetBead(61);
             bead.m_x += 0.5 / 60;
             v.m_pattern.GetPart(0).m_beads.push_back(bead);
             v.m_pattern.m_colorGroups.Add(0, v.m_pattern.GetPart(0).GetBeadCount() - 1, 0);
             v.m_pattern.SetModified(true);
         }},
        {"a row taken off untold",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).m_beads.resize(60 * 39);
             v.m_pattern.SetModified(true);
         }},
        {"the beads made larger untold",
         [&](CTabViewCore& v) {
             v.m_pattern.GetPart(0).m_beadWidth *= 1.3;
             v.m_pattern.SetModified(true);
         }},
        {"the design made lower untold",
         [&](CTabViewCore& v) {
             v.m_pattern.m_physicalHeight *= 0.8;
             v.m_pattern.SetModified(true);
         }},
    };
    struct Setup {
        const char* name;
        std::function<void()> show;
    };
    const Setup setups[] = {
        {"two parts in bead order", [this] { ShowTwoPartsMarkedBeadAfterBead(); }},
        {"out of bead order", [this] { ShowMarkedLoom(); }},
        {"rows set as bricks, in bead order",
         [this] {
             CDesignPart& part = MakeMarkLoom();
             for (int bead = 60; bead < 60 * 40; ++bead)
                 if (bead / 60 % 2 != 0)
                     part.GetBead(bead).m_x += 0.5 / 60;
             for (int bead = 0; bead < 60 * 40; ++bead)
                 view.m_pattern.m_colorGroups.Add(0, bead, 0);
             ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
         }},
        {"columns set as peyote, in bead order", [this] { ShowPeyoteMarkedBeadAfterBead(); }},
        {"two parts of rings in bead order", [this] { ShowTwoPartsMarkedBeadAfterBead(true); }},
        {"rays of a star in zones out of bead order",
         [this] {
             LayStarRays(MakeMarkLoom());
             for (int zone : {2, 0, 3, 1})
                 for (int bead = zone * 600; bead < zone * 600 + 600; ++bead)
                     view.m_pattern.m_colorGroups.Add(0, bead, 0);
             ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
         }},
    };
    const int threads = CMarkStripWorkers::GetMachineThreads();
    for (const Setup& setup : setups)
        for (int zoom : {5, 10, 25})
            for (const Edit& edit : edits) {
                setup.show();
                view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
                const std::string at = std::string(edit.what) + ", " + setup.name + ", zoom " + std::to_string(zoom) +
                                       " on " + std::to_string(threads) + " threads";
                ExpectSamePixels((at + " first").c_str(), nullptr);
                ExpectSamePixels((at + " kept").c_str(), nullptr);
                edit.make(view);
                ExpectSamePixels(at.c_str(), nullptr);
                ExpectSamePixels((at + " kept after").c_str(), nullptr);
                // And a bead repainted after that one, from the layer laid again.
                recolour(view, 0, 1000);
                ASSERT_TRUE(view.RenderChangedCells({CIntPair(0, 1000)}, false));
                view.m_pattern.SetModified(true);
                ExpectSamePixels((at + " then another").c_str(), nullptr);
            }
}

// Marks made bead after bead, as a zone is marked, are found by their beads' places rather than by a walk of the
// groups: over two parts whose beads overlap (the second part's marks cover the first's), a bead of two
// sub-cells, a hidden one and one without a colour; then changed between paints in every way the view meets.
TEST_F(MarkOverlay, MarksMadeBeadAfterBeadSamePixelsOverPartsAndChanges) {
    ShowTwoPartsMarkedBeadAfterBead();
    CColorGroups& groups = view.m_pattern.m_colorGroups;
    ExpectSamePixelsEverywhere("in bead order");

    // A bead painted in another colour between paints, as an edit marks the design modified.
    view.GetPatternImageView()->SetZoomPercent(25, false, false);
    ExpectSamePixels("kept", nullptr);
    CBeadCell& bead = view.m_pattern.GetPart(0).GetBead(61);
    bead.m_subCells[0].m_colorIndex = bead.m_subCells[0].m_colorIndex == 3 ? 0 : 3;
    view.m_pattern.SetModified(true);
    ExpectSamePixels("recoloured", nullptr);
    // Marks taken off; then one made again, now the last of the groups' order.
    groups.Remove(1, 100, 0);
    groups.Remove(0, 101, 0);
    ExpectSamePixels("fewer marks", nullptr);
    groups.Add(0, 101, 0);
    ASSERT_FALSE(groups.IsInBeadOrder());
    ExpectSamePixelsEverywhere("out of bead order");
    // Beads moved, then rendered again.
    for (CDesignPart& part : view.m_pattern.m_parts)
        for (CBeadCell& cell : part.m_beads)
            cell.m_y = 1 - cell.m_y;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    ExpectSamePixelsEverywhere("moved");
}

// Dense marks laid in strips of rows on the machine's threads while the picture is drawn, two a thread, taken by
// whichever thread is free, leave the pixels of one pass: marks in the beads' order over two parts, and marks made
// out of it. (On a machine of two cores or fewer the painting thread lays them alone; the suite runs these tests on
// one core too.)
TEST_F(MarkOverlay, StripsOnThreadsLeaveThePixelsOfOnePass) {
    {
        const int threads = CMarkStripWorkers::GetMachineThreads();
        const std::string strips = " on " + std::to_string(threads) + " threads";
        ShowTwoPartsMarkedBeadAfterBead();
        ExpectSamePixelsEverywhere(("in bead order" + strips).c_str());
        ShowMarkedLoom();
        ExpectSamePixelsEverywhere(("out of bead order" + strips).c_str());
    }
}

// Dense marks of a new picture (a first paint, each paint while the view scrolls) are written by the strip threads
// straight into the DC's pixels where the DC lets them (the copy pen, no clip or a rectangle's, an offset only),
// else laid or drawn as before. Every pixel, its top byte too, is that of the marks drawn one by one: for zooms
// where the marks are dense (at 40 % the picture is taller than the window), on the machine's threads, marks in and out
// of the beads' order and over columns set as peyote, each DC painted while scrolling a pixel at a time and then again
// where it stands.
TEST_F(MarkOverlay, DenseMarksWrittenStraightIntoThePixelsLeaveThePixelsOfOnePass) {
    struct Setup {
        const char* name;
        CRect clip, second; // no clip where empty; a second piece where not empty
        CPoint viewport;
        int rop;
    };
    const Setup setups[] = {
        {"plain", {}, {}, {}, R2_COPYPEN},
        {"clipped to a box", {30, 20, 170, 110}, {}, {}, R2_COPYPEN},
        {"clipped to a few rows", {0, 60, 240, 67}, {}, {}, R2_COPYPEN},
        {"clipped to two pieces", {0, 0, 90, 60}, {120, 70, 240, 150}, {}, R2_COPYPEN},
        {"moved", {}, {}, {-13, 9}, R2_COPYPEN},
        {"moved and clipped", {25, 5, 200, 140}, {}, {17, -6}, R2_COPYPEN},
        {"through xor", {}, {}, {}, R2_XORPEN},
    };
    const auto setUp = [](CDC& dc, const Setup& setup) {
        dc.SetViewportOrg(setup.viewport);
        if (!setup.clip.IsRectEmpty()) {
            CRgn clip;
            clip.CreateRectRgnIndirect(&setup.clip);
            if (!setup.second.IsRectEmpty()) {
                CRgn second;
                second.CreateRectRgnIndirect(&setup.second);
                clip.CombineRgn(&clip, &second, RGN_OR);
            }
            dc.SelectClipRgn(&clip);
        }
        dc.SetROP2(setup.rop);
    };
    struct Marking {
        const char* name;
        std::function<void()> show;
    };
    const Marking markings[] = {
        {"in bead order", [this] { ShowTwoPartsMarkedBeadAfterBead(); }},
        {"out of bead order", [this] { ShowMarkedLoom(); }},
        {"peyote columns in bead order", [this] { ShowPeyoteMarkedBeadAfterBead(); }},
    };
    const int threads = CMarkStripWorkers::GetMachineThreads();
    for (const Marking& marking : markings) {
        marking.show();
        for (int zoom : {5, 10, 25, 40})
            for (const Setup& setup : setups) {
                view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
                const std::string what = std::string(marking.name) + " in " + std::to_string(threads) + " strips at " +
                                         std::to_string(zoom) + " %, " + setup.name;
                for (int paint = 0; paint < 4; ++paint) {
                    // Three paints a pixel apart, as while scrolling, then one where the view stands.
                    if (paint < 3)
                        view.ScrollViewTo(CPoint(paint, paint % 2));
                    FrameBuffer painted(kWidth, kHeight), expected(kWidth, kHeight);
                    setUp(painted.dc, setup);
                    setUp(expected.dc, setup);
                    expected.dc.FillSolidRect(0, 0, kWidth, kHeight, view.GetDesignBackColor());
                    view.PaintOnBackground(&painted.dc);
                    ASSERT_TRUE(view.GetPatternImageView()->Paint(&expected.dc, view.GetScrollPosition(),
                                                                  &view.m_pRenderDC->m_memDC));
                    DrawMarksOneByOne(expected.dc, view.m_pattern, view.GetPatternImageView()->GetDrawRect());
                    const platform::Surface* got = painted.dc.GetSurface();
                    const platform::Surface* want = expected.dc.GetSurface();
                    ASSERT_NE(got, nullptr);
                    ASSERT_NE(want, nullptr);
                    int marked = 0, differ = 0;
                    CRect differing;
                    for (int y = 0; y < kHeight; ++y)
                        for (int x = 0; x < kWidth; ++x) {
                            if (got->Row(y)[x] != want->Row(y)[x] && differ++ == 0)
                                differing = CRect(x, y, x + 1, y + 1);
                            else if (got->Row(y)[x] != want->Row(y)[x])
                                differing |= CRect(x, y, x + 1, y + 1);
                            const uint32_t pixel = got->Row(y)[x] & 0xFFFFFFu;
                            marked += pixel == 0 || pixel == 0xFFFFFFu;
                        }
                    EXPECT_EQ(differ, 0) << what << ", paint " << paint << " from " << differing.left << ","
                                         << differing.top << " to " << differing.right << "," << differing.bottom;
                    // Black and white marks in copy, whatever the xor made of them.
                    EXPECT_TRUE(setup.rop != R2_COPYPEN || marked > 20) << what << ", paint " << paint;
                }
            }
    }
}

// Marks painted with the picture under them (the marks of a new picture laid on the strip threads while it is
// drawn) draw the picture once whatever the paint does, first, keeping the layer, putting it back or after a
// change, leave the pixels of the picture and the marks drawn one by one over it, and none where the picture was
// not drawn: over grids and rings, marks in and out of the beads' order, dense and not, on one thread and more.
TEST_F(MarkOverlay, MarksPaintedWithThePictureDrawItOnceAndPaintNoneWithoutIt) {
    const std::vector<Marking> markings = LoomsAndRingsMarked();
    const int threads = CMarkStripWorkers::GetMachineThreads();
    for (const Marking& marking : markings) {
        marking.show();
        for (int zoom : {5, 25, 100}) {
            view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
            view.ScrollViewTo(CPoint(zoom / 10, 1));
            // A new picture, the paint that keeps it, one that puts it back, one after a changed mark, one
            // whose picture is not drawn.
            for (int paint = 0; paint < 5; ++paint) {
                if (paint == 3) {
                    view.m_pattern.m_colorGroups.Remove(0, 61, 0);
                    view.m_pattern.m_colorGroups.Add(0, 61, 0);
                }
                const bool drawn = paint != 4;
                const std::string what = std::string(marking.name) + " on " + std::to_string(threads) + " threads at " +
                                         std::to_string(zoom) + " %, paint " + std::to_string(paint);
                FrameBuffer painted(kWidth, kHeight), expected(kWidth, kHeight);
                IPatternImageView& image = *view.GetPatternImageView();
                const CRect drawRect = image.PlaceDrawRect(view.GetScrollPosition());
                int pictures = 0;
                view.m_markOverlay.PaintOver(&painted.dc, view.m_pattern, drawRect, view.m_pattern.m_colorGroups, [&] {
                    ++pictures;
                    return drawn && image.Paint(&painted.dc, view.GetScrollPosition(), &view.m_pRenderDC->m_memDC);
                });
                EXPECT_EQ(pictures, 1) << what;
                if (drawn) {
                    ASSERT_TRUE(image.Paint(&expected.dc, view.GetScrollPosition(), &view.m_pRenderDC->m_memDC));
                    DrawMarksOneByOne(expected.dc, view.m_pattern, drawRect);
                }
                int differ = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        differ += painted.At(x, y) != expected.At(x, y);
                EXPECT_EQ(differ, 0) << what;
            }
        }
    }
}

// On one thread the dense marks of a new picture (a new render, a new zoom) go into the kept layer as they are laid,
// once its room is there, so the paint after it only puts them back; while the view scrolls they go straight into
// the pixels and the paint after lays the layer. Every paint is the picture and the marks drawn one by one over it:
// over a loom and rings, in and out of the beads' order.
TEST_F(MarkOverlay, NewPictureOnOneThreadKeepsItsMarksForThePaintAfterIt) {
    if (CMarkStripWorkers::GetMachineThreads() > 1)
        GTEST_SKIP() << "the machine lays marks on more threads; the suite runs this test on one core too";
    const std::vector<Marking> markings = LoomsAndRingsMarked();
    struct Change {
        const char* name;
        int zoom;  // percent: the marks of the picture are dense
        bool kept; // the marks of the new picture are kept for the paint after it
        std::function<void(int)> make;
    };
    const Change changes[] = {
        {"a new render", 25, true,
         [this](int) {
             ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
             view.GetPatternImageView()->SetZoomPercent(25, false, false);
         }},
        {"a new zoom", 25, true,
         [this](int n) { view.GetPatternImageView()->SetZoomPercent(n % 2 == 0 ? 24 : 25, false, false); }},
        {"a scroll", 40, false, [this](int n) { view.ScrollViewTo(CPoint(0, 4 + n % 2)); }},
    };
    for (const Marking& marking : markings)
        for (const Change& change : changes) {
            marking.show();
            view.GetPatternImageView()->SetZoomPercent(change.zoom, false, false);
            view.ScrollViewTo(CPoint(3, 2));
            // The layer's room is made by the first paints of the design.
            ExpectSamePixels((std::string(marking.name) + ", before " + change.name).c_str(), nullptr);
            ExpectSamePixels((std::string(marking.name) + ", before " + change.name + " again").c_str(), nullptr);
            for (int n = 0; n < 3; ++n) {
                const std::string what = std::string(marking.name) + ", " + change.name + " " + std::to_string(n);
                change.make(n);
                const uint64_t before = view.m_markOverlay.GetMarkedPaints();
                ExpectSamePixels((what + ", the first paint").c_str(), nullptr);
                EXPECT_EQ(view.m_markOverlay.GetMarkedPaints(), before + 1) << what << ", the first paint";
                ExpectSamePixels((what + ", the paint after it").c_str(), nullptr);
                EXPECT_EQ(view.m_markOverlay.GetMarkedPaints(), before + (change.kept ? 1 : 2))
                    << what << ", the paint after it";
                ExpectSamePixels((what + ", once more").c_str(), nullptr);
                EXPECT_EQ(view.m_markOverlay.GetMarkedPaints(), before + (change.kept ? 1 : 2))
                    << what << ", once more";
            }
        }
}

// The kept layer put back eight pixels at a time is the same as a cell at a time: layers of one, two and seven
// numbers (those put by a permute) and of more, dense and sparse, rows of every width to 70 cells (the tails of
// eights and of 32s), strides wider than the rows, over pixels of any value.
TEST(MarkLayerPut, EightAtATimeSameAsOneAtATime) {
    if (!CpuHasAvx2())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 random(20261214);
    std::array<uint32_t, 256> pixels{};
    for (uint32_t& pixel : pixels)
        pixel = random();
    for (const int most : {1, 2, 7, 8, 255})
        for (const int percent : {2, 38, 100})
            for (int width = 1; width <= 70; ++width) {
                const int height = 3;
                const size_t cellStride = static_cast<size_t>(width) + random() % 5;
                const size_t pixelStride = static_cast<size_t>(width) + random() % 9;
                std::vector<uint8_t> cells(cellStride * height);
                for (uint8_t& cell : cells)
                    cell = static_cast<int>(random() % 100) < percent ? static_cast<uint8_t>(1 + random() % most) : 0;
                std::vector<uint32_t> under(pixelStride * height);
                for (uint32_t& pixel : under)
                    pixel = random();
                std::vector<uint32_t> one = under, eight = under;
                PutMarkLayerPlain(cells.data(), cellStride, one.data(), pixelStride, width, height, pixels.data(),
                                  most);
                PutMarkLayerAvx2(cells.data(), cellStride, eight.data(), pixelStride, width, height, pixels.data(),
                                 most);
                ASSERT_EQ(one, eight) << most << " numbers, " << percent << " % laid, " << width << " wide";
            }
}

// The sweep of beads read again after a change nobody told of sees every bead that lies elsewhere or may show
// another mark, as reading each bead does: a centre of other bits (-0 for 0, the next number, no number), another
// colour, hidden, a palette index past the colour bytes or below zero, no sub-cell, two (and one again, its room
// kept), at the first, a middle and the last bead of a block, with kept heights bead by bead and one for all; beads
// as they were kept give nothing, so they are not read one by one.
TEST(KeptBeadsSweep, SeesEveryBeadThatMovedOrMayShowAnotherMark) {
    const std::vector<uint8_t> codes{1, 2, 1, 3, 2};
    CColorSet palette;
    for (int i = 0; i < static_cast<int>(codes.size()) + 2; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i * 40, 0, 0), std::to_string(i)));
    struct Change {
        const char* what;
        std::function<void(CBeadCell&)> make;
    };
    const Change changes[] = {
        {"nothing", [](CBeadCell&) {}},
        {"x the next number", [](CBeadCell& b) { b.m_x = std::nextafter(b.m_x, 2.0); }},
        {"y the next number", [](CBeadCell& b) { b.m_y = std::nextafter(b.m_y, -2.0); }},
        {"x -0 for 0", [](CBeadCell& b) { b.m_x = b.m_x == 0 ? -0.0 : b.m_x + 1; }},
        {"y no number", [](CBeadCell& b) { b.m_y = std::nan(""); }},
        {"another colour of another byte", [](CBeadCell& b) { b.m_subCells[0].m_colorIndex = 1; }},
        {"another colour of the same byte",
         [](CBeadCell& b) {
             constexpr int32_t kSameByte[] = {2, 4, 0, 3, 1};
             b.m_subCells[0].m_colorIndex = kSameByte[b.m_subCells[0].m_colorIndex];
         }},
        {"hidden", [](CBeadCell& b) { b.m_subCells[0].m_shown = 0; }},
        {"a palette index past the bytes", [](CBeadCell& b) { b.m_subCells[0].m_colorIndex = 6; }},
        {"a palette index below zero", [](CBeadCell& b) { b.m_subCells[0].m_colorIndex = -3; }},
        {"no sub-cell", [](CBeadCell& b) { b.m_subCells.clear(); }},
        {"two sub-cells", [](CBeadCell& b) { b.m_subCells.push_back(b.m_subCells[0]); }},
        {"two sub-cells, then one again of another colour",
         [](CBeadCell& b) {
             b.m_subCells.push_back(b.m_subCells[0]);
             b.m_subCells.erase(1);
             b.m_subCells[0].m_colorIndex = 3;
         }},
    };
    constexpr size_t kBeads = 64;
    for (const bool oneHeight : {false, true})
        for (const size_t at : {size_t{0}, size_t{29}, kBeads - 1})
            for (const Change& change : changes) {
                CBeadCells beads(kBeads);
                std::vector<double> xs(kBeads), ys(kBeads);
                std::vector<uint8_t> kept(kBeads);
                for (size_t i = 0; i < kBeads; ++i) {
                    CBeadCell& bead = beads[i];
                    bead.m_x = xs[i] = static_cast<double>(i % 7) / 8;
                    bead.m_y = ys[i] = oneHeight ? 0.25 : static_cast<double>(i % 5) / 4;
                    CBeadSubCell sub;
                    sub.m_colorIndex = static_cast<int32_t>(i % codes.size());
                    sub.m_shown = i % 9 != 4;
                    bead.m_subCells.push_back(sub);
                    kept[i] = CFreeBeadMarks::CodeOf(bead, codes, palette);
                }
                change.make(beads[at]);
                const CKeptBeadsSweep sweep = SweepKeptBeads(beads.data(), kBeads, xs.data(),
                                                             oneHeight ? nullptr : ys.data(), 0.25, kept.data(), codes);
                // Bead by bead, as the reading does.
                bool moved = false, other = false;
                for (size_t i = 0; i < kBeads; ++i) {
                    moved = moved || std::bit_cast<uint64_t>(beads[i].m_x) != std::bit_cast<uint64_t>(xs[i]) ||
                            std::bit_cast<uint64_t>(beads[i].m_y) != std::bit_cast<uint64_t>(ys[i]);
                    other = other || CFreeBeadMarks::CodeOf(beads[i], codes, palette) != kept[i] ||
                            beads[i].m_subCells.size() > 1;
                }
                const std::string what = std::string(change.what) + " at bead " + std::to_string(at) +
                                         (oneHeight ? ", one height" : ", heights bead by bead");
                EXPECT_EQ(sweep.moved, moved) << what;
                EXPECT_TRUE(sweep.other || !other) << what;
                const std::string name = change.what;
                if (name == "nothing" || name == "another colour of the same byte") {
                    EXPECT_FALSE(sweep.moved || sweep.other) << what;
                }
            }
}

// Zones marked one after another in any order, each bead after bead, are met pass after pass: the marks of a
// later zone cover those of an earlier one; past a few passes the groups are walked. Over two parts, with a bead
// of two sub-cells marked in a later zone than its first, in strips on the machine's threads.
TEST_F(MarkOverlay, ZonesMarkedOutOfTheBeadsOrderSamePixels) {
    const int threads = CMarkStripWorkers::GetMachineThreads();
    for (int rows : {20, 14, 5, 4, 1}) {
        ShowTwoPartsMarkedBeadAfterBead();
        CColorGroups& groups = view.m_pattern.m_colorGroups;
        groups.clear();
        // Zones of rows, the lowest first, the rest from the top down; a zone is both parts' beads.
        const int zones = (40 + rows - 1) / rows;
        for (int n = 0; n < zones; ++n) {
            const int zone = (n + zones - 1) % zones, first = zone * rows;
            for (int part = 0; part < 2; ++part)
                for (int bead = first * 60; bead < std::min(first + rows, 40) * 60; ++bead)
                    groups.Add(part, bead, 0);
        }
        groups.Add(0, 8, 1);
        groups.Add(1, 8, 1);
        ASSERT_FALSE(groups.IsInBeadOrder());
        ASSERT_EQ(groups.GetPassCount(), static_cast<uint32_t>(zones));
        ExpectSamePixelsEverywhere(
            (std::to_string(zones) + " zones in " + std::to_string(threads) + " strips").c_str());
    }
}

// A loom's marks are laid by its rows and columns, their colours read from a byte a bead, and so are those of
// rows set as bricks and columns set as peyote (rows and columns in a few classes of centres); beads that lie in
// no such grid (a short last row, one bead moved a hair, rings) are read by their places. Each in the beads'
// order (some marked by their second sub-cell alone, which lies a bead below), zones of rows out of it (four,
// sixteen), column after column (a pass a column) and in order with a few made again last; in strips on
// the machine's threads; with a bead of two sub-cells, a hidden one and one of no colour.
TEST_F(MarkOverlay, LoomsByRowsAndColumnsAndBeadsInNoGridSamePixels) {
    struct Layout {
        const char* name;
        void (*make)(CDesignPart& part);
    };
    const Layout layouts[] = {
        {"a loom", [](CDesignPart&) {}},
        {"rows set as bricks",
         [](CDesignPart& part) {
             for (int bead = 60; bead < 60 * 40; ++bead)
                 if (bead / 60 % 2 != 0)
                     part.GetBead(bead).m_x += 0.5 / 60;
         }},
        {"a short last row", [](CDesignPart& part) { part.m_beads.resize(60 * 40 - 7); }},
        {"one bead moved a hair", [](CDesignPart& part) { part.GetBead(1000).m_y += 1e-9; }},
        {"columns set as peyote",
         [](CDesignPart& part) {
             for (int bead = 0; bead < 60 * 40; ++bead)
                 if (bead % 60 % 2 != 0)
                     part.GetBead(bead).m_y += 0.5 / 40;
         }},
        {"columns in pairs set as peyote, rows as bricks",
         [](CDesignPart& part) {
             for (int bead = 0; bead < 60 * 40; ++bead) {
                 if (bead % 60 % 4 >= 2)
                     part.GetBead(bead).m_y += 0.5 / 40;
                 if (bead / 60 % 2 != 0)
                     part.GetBead(bead).m_x += 0.5 / 60;
             }
         }},
        {"columns at three heights",
         [](CDesignPart& part) {
             for (int bead = 0; bead < 60 * 40; ++bead)
                 part.GetBead(bead).m_y += bead % 60 % 3 / 3.0 / 40;
         }},
        {"peyote with one bead moved a hair",
         [](CDesignPart& part) {
             for (int bead = 0; bead < 60 * 40; ++bead)
                 if (bead % 60 % 2 != 0)
                     part.GetBead(bead).m_y += 0.5 / 40;
             part.GetBead(1001).m_y += 1e-9;
         }},
        {"rings, as a round design's", LayRings},
        {"rays of a star, runs of beads hidden", LayStarRays},
    };
    struct Order {
        const char* name;
        void (*mark)(CColorGroups& groups, int beads);
    };
    const Order orders[] = {
        {"bead after bead",
         [](CColorGroups& g, int beads) {
             for (int bead = 0; bead < beads; ++bead)
                 g.Add(0, bead, 0);
             g.Add(0, 8, 1);
         }},
        {"bead after bead, some by their second sub-cell alone",
         [](CColorGroups& g, int beads) {
             for (int bead = 0; bead < beads; ++bead)
                 g.Add(0, bead, bead % 7 == 3 ? 1 : 0);
         }},
        {"zones of rows out of order",
         [](CColorGroups& g, int beads) {
             for (int zone : {3, 0, 2, 1})
                 for (int bead = zone * 600; bead < std::min(beads, zone * 600 + 600); ++bead)
                     g.Add(0, bead, 0);
             g.Add(0, 8, 1);
         }},
        {"sixteen zones out of order",
         [](CColorGroups& g, int beads) {
             for (int n = 0; n < 16; ++n) {
                 const int zone = (n * 7 + 15) % 16;
                 for (int bead = zone * 150; bead < std::min(beads, zone * 150 + 150); ++bead)
                     g.Add(0, bead, 0);
             }
             g.Add(0, 8, 1);
         }},
        {"column after column",
         [](CColorGroups& g, int beads) {
             for (int column = 0; column < 60; ++column)
                 for (int bead = column; bead < beads; bead += 60)
                     g.Add(0, bead, 0);
         }},
        {"in order with a few made again last",
         [](CColorGroups& g, int beads) {
             for (int bead = 0; bead < beads; ++bead)
                 g.Add(0, bead, 0);
             for (int bead : {1300, 61, 62, 8})
                 g.Remove(0, bead, 0), g.Add(0, bead, 0);
             g.Add(0, 8, 1);
         }},
    };
    for (const Layout& layout : layouts)
        for (const Order& order : orders) {
            const int threads = CMarkStripWorkers::GetMachineThreads();
            CDesignPart& part = MakeMarkLoom();
            layout.make(part);
            order.mark(view.m_pattern.m_colorGroups, part.GetBeadCount());
            ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
            ExpectSamePixelsEverywhere(
                (std::string(layout.name) + ", " + order.name + " in " + std::to_string(threads) + " strips").c_str());
        }
}

// Zoomed in, where marks are drawn as lines, the marks of a peyote design are found by bands of rows, a row in the
// band of its topmost columns: a row whose lower columns alone reach the shown part still shows their marks. Bands
// thinner than a row (many beads a row), marks that do not cross (no later mark hides a missing one), scrolled a
// pixel at a time over several rows.
TEST_F(MarkOverlay, PeyoteRowsFoundByBandsAtEveryEdgeOfTheShownPart) {
    view.m_pattern = MakeLoom(600, 40, 2);
    CDesignPart& part = view.m_pattern.GetPart(0);
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        if (bead % 600 % 2 != 0)
            part.GetBead(bead).m_y += 0.5 / 40;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        view.m_pattern.m_colorGroups.Add(0, bead, 0);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    view.GetPatternImageView()->SetZoomPercent(1000, false, false);
    for (int y = 0; y < 120; ++y) {
        view.ScrollViewTo(CPoint(4000, y));
        ExpectSamePixels(("scrolled to " + std::to_string(y)).c_str(), nullptr);
    }
}

// Beads whose centres lie outside the design's box (as a damaged or hand-made design may have them) keep their
// marks where the picture is smaller than the window and the marks are kept as a layer of its size.
TEST_F(MarkOverlay, BeadsOutsideTheDesignsBoxKeepTheirMarks) {
    {
        const int threads = CMarkStripWorkers::GetMachineThreads();
        ShowTwoPartsMarkedBeadAfterBead();
        CDesignPart& part = view.m_pattern.GetPart(1);
        part.GetBead(0).m_x = -0.08, part.GetBead(1).m_y = 1.1;
        part.GetBead(2).m_x = 1.05, part.GetBead(2).m_y = -0.07;
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        for (int zoom : {5, 10, 25}) {
            view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
            const std::string at = "zoom " + std::to_string(zoom) + " in " + std::to_string(threads) + " strips";
            ExpectSamePixels(at.c_str(), nullptr);
            ExpectSamePixels((at + " kept").c_str(), nullptr);
        }
    }
}

// After a change of a few marks the kept layer is laid again only where they lie: taken off, made again (now
// last in the groups' order), a sub-cell more or less, marks past the design, far apart, and more than a few;
// over two looms and over two parts of rings (whose marks, then out of the beads' order, are cut into pieces of
// beads anew only around the changed ones).
TEST_F(MarkOverlay, AFewChangedMarksLeaveThePixelsOfAWholePaint) {
    struct Change {
        const char* what;
        void (*make)(CColorGroups& groups);
    };
    const Change changes[] = {
        {"one taken off", [](CColorGroups& g) { g.Remove(0, 61, 0); }},
        {"taken off and made again", [](CColorGroups& g) { g.Remove(0, 0, 0), g.Add(0, 0, 0); }},
        {"of the second part made again", [](CColorGroups& g) { g.Remove(1, 130, 0), g.Add(1, 130, 0); }},
        {"a sub-cell taken off and made again", [](CColorGroups& g) { g.Remove(0, 8, 1), g.Add(0, 8, 1); }},
        {"a sub-cell that shows nothing", [](CColorGroups& g) { g.Add(0, 62, 3); }},
        {"past the design", [](CColorGroups& g) { g.Add(0, 60 * 40 + 5, 0), g.Add(3, 1, 0); }},
        {"far apart",
         [](CColorGroups& g) { g.Remove(0, 0, 0), g.Remove(1, 60 * 40 - 1, 0), g.Add(0, 0, 0), g.Remove(0, 1234, 0); }},
        {"a row made again backwards",
         [](CColorGroups& g) {
             for (int bead = 179; bead >= 120; --bead)
                 g.Remove(0, bead, 0), g.Add(0, bead, 0);
         }},
        {"one of many changes made last",
         [](CColorGroups& g) {
             for (int bead = 300; bead < 400; ++bead)
                 g.Remove(1, bead, 0);
             g.Add(1, 350, 0);
         }},
    };
    const int threads = CMarkStripWorkers::GetMachineThreads();
    for (const bool rings : {false, true})
        for (int zoom : {5, 10, 25})
            for (const Change& change : changes) {
                ShowTwoPartsMarkedBeadAfterBead(rings);
                view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
                const std::string at = std::string(change.what) + (rings ? ", rings," : "") + " zoom " +
                                       std::to_string(zoom) + " in " + std::to_string(threads) + " strips";
                ExpectSamePixels((at + " first").c_str(), nullptr);
                ExpectSamePixels((at + " kept").c_str(), nullptr);
                change.make(view.m_pattern.m_colorGroups);
                ExpectSamePixels(at.c_str(), nullptr);
                // And a change after that one, from the layer laid again.
                view.m_pattern.m_colorGroups.Remove(0, 65, 0);
                ExpectSamePixels((at + " then another").c_str(), nullptr);
            }
}

// The beads whose groups changed since a stamp, as a view asks for them to lay only their places again.
TEST(ColorGroupsChanges, TellTheBeadsChangedSinceAStampUntilTooManyOrAReplacement) {
    using Beads = std::vector<std::pair<int32_t, int32_t>>;
    CColorGroups groups;
    groups.Add(0, 1, 0);
    const uint64_t first = groups.GetStamp();
    Beads beads{{9, 9}};
    EXPECT_TRUE(groups.GetChangedBeadsSince(first, beads));
    EXPECT_TRUE(beads.empty());
    groups.Add(0, 5, 0);
    groups.Add(0, 5, 2);
    EXPECT_FALSE(groups.Add(0, 5, 0)); // listed already: no change
    EXPECT_FALSE(groups.Remove(0, 9, 0));
    const uint64_t middle = groups.GetStamp();
    groups.Remove(0, 1, 0);
    EXPECT_TRUE(groups.GetChangedBeadsSince(first, beads));
    EXPECT_EQ(beads, (Beads{{0, 5}, {0, 5}, {0, 1}}));
    EXPECT_TRUE(groups.GetChangedBeadsSince(middle, beads));
    EXPECT_EQ(beads, (Beads{{0, 1}}));
    // Many changes since: the oldest are no longer known, the latest are.
    for (int bead = 0; bead < 2000; ++bead)
        groups.Add(1, bead, 0);
    EXPECT_FALSE(groups.GetChangedBeadsSince(first, beads));
    const uint64_t late = groups.GetStamp();
    groups.Remove(1, 7, 0);
    EXPECT_TRUE(groups.GetChangedBeadsSince(late, beads));
    EXPECT_EQ(beads, (Beads{{1, 7}}));
    // A copy, an assignment and a clear tell nothing from before them.
    CColorGroups copy = groups;
    EXPECT_FALSE(copy.GetChangedBeadsSince(late, beads));
    EXPECT_TRUE(copy.GetChangedBeadsSince(copy.GetStamp(), beads));
    EXPECT_TRUE(beads.empty());
    const uint64_t beforeClear = groups.GetStamp();
    groups.clear();
    EXPECT_FALSE(groups.GetChangedBeadsSince(beforeClear, beads));
    copy = CColorGroups();
    EXPECT_FALSE(copy.GetChangedBeadsSince(late, beads));
    // A stamp the groups never had yet.
    EXPECT_FALSE(groups.GetChangedBeadsSince(groups.GetStamp() + 1000, beads));
}

// The passes of the groups: a group of a lower key than the one made before it starts the next.
TEST(ColorGroupsPasses, FollowTheOrderOfMakingOverRemovalsCopiesAndClear) {
    CColorGroups groups;
    const auto passOf = [&](const CColorGroups& g, int part, int bead) {
        return static_cast<int>(g.GetBeadPasses(part)->at(static_cast<size_t>(bead)));
    };
    EXPECT_EQ(groups.GetPassCount(), 0u);
    groups.Add(0, 5, 0);
    groups.Add(1, 2, 0);
    groups.Add(1, 2, 3); // a sub-cell more: no new group
    EXPECT_EQ(groups.GetPassCount(), 1u);
    groups.Add(0, 7, 0); // before part 1's bead
    groups.Add(0, 9, 0);
    groups.Remove(0, 9, 0);
    groups.Add(0, 8, 0); // after the removed one's key: still a new pass
    EXPECT_EQ(groups.GetPassCount(), 3u);
    EXPECT_EQ(passOf(groups, 0, 5), 0);
    EXPECT_EQ(passOf(groups, 1, 2), 0);
    EXPECT_EQ(passOf(groups, 0, 7), 1);
    EXPECT_EQ(passOf(groups, 0, 8), 2);
    // Never shorter than the bytes.
    for (int part = 0; part < 2; ++part)
        EXPECT_GE(groups.GetBeadPasses(part)->size(), groups.GetBeadList(part)->size());
    const CColorGroups copy = groups;
    EXPECT_EQ(copy.GetPassCount(), 3u);
    EXPECT_EQ(passOf(copy, 0, 8), 2);
    // The same bead made again after every other: a pass of its own each time.
    for (int i = 0; i < 300; ++i)
        groups.Remove(0, 5, 0), groups.Add(0, 5, 0);
    EXPECT_EQ(groups.GetPassCount(), static_cast<uint32_t>(CColorGroups::kMostPasses));
    // Emptied, the next group starts the first pass again.
    groups.Remove(0, 5, 0), groups.Remove(1, 2, 0), groups.Remove(1, 2, 3), groups.Remove(0, 7, 0),
        groups.Remove(0, 8, 0);
    ASSERT_TRUE(groups.empty());
    groups.Add(0, 3, 0);
    EXPECT_EQ(groups.GetPassCount(), 1u);
    EXPECT_EQ(passOf(groups, 0, 3), 0);
    groups.clear();
    EXPECT_EQ(groups.GetPassCount(), 0u);
    EXPECT_EQ(groups.GetBeadPasses(0), nullptr);
}

// The order of each marked bead's group, kept for a view that lays marks in any order in one walk: it is the
// group's own, over a group made again, a sub-cell more, copies, a move and a clear.
TEST(ColorGroupsOrders, AreTheGroupsOwnOverChangesCopiesAndClear) {
    CColorGroups groups;
    const auto expectOrdersOfGroups = [](const CColorGroups& g, const char* what) {
        ASSERT_TRUE(g.AreBeadOrdersKnown()) << what;
        for (const CColorGroup& group : g) {
            const std::vector<uint32_t>* orders = g.GetBeadOrders(group.m_part);
            ASSERT_NE(orders, nullptr) << what;
            ASSERT_GE(orders->size(), g.GetBeadList(group.m_part)->size()) << what;
            EXPECT_EQ(orders->at(static_cast<size_t>(group.m_bead)), group.m_order)
                << what << ": bead " << group.m_part << "," << group.m_bead;
        }
    };
    groups.Add(0, 9, 0);
    groups.Add(1, 4, 0);
    groups.Add(0, 2, 0);
    groups.Add(0, 9, 3); // a sub-cell more keeps the group's order
    groups.Remove(0, 2, 0);
    groups.Add(0, 2, 0); // made again: now the last
    groups.Add(0, 300, 0);
    expectOrdersOfGroups(groups, "made");
    EXPECT_GT(groups.GetBeadOrders(0)->at(2), groups.GetBeadOrders(1)->at(4));
    const CColorGroups copy = groups;
    expectOrdersOfGroups(copy, "copied");
    CColorGroups moved;
    moved = std::move(groups);
    expectOrdersOfGroups(moved, "moved");
    moved.clear();
    EXPECT_EQ(moved.GetBeadOrders(0), nullptr);
    moved.Add(2, 1, 0);
    expectOrdersOfGroups(moved, "after a clear");
}

// The byte a bead the groups keep for the view, and whether they were made bead after bead.
TEST(ColorGroupsBeadList, FollowsEveryChangeCopyAndClear) {
    CColorGroups groups;
    const auto byteOf = [&](int part, int bead) {
        const std::vector<uint8_t>* list = groups.GetBeadList(part);
        return list == nullptr || static_cast<size_t>(bead) >= list->size() ? 0 : (*list)[static_cast<size_t>(bead)];
    };
    groups.Add(0, 3, 0);
    groups.Add(1, 2, 5);
    EXPECT_EQ(byteOf(0, 3), CColorGroups::kSubCellZeroAlone);
    EXPECT_EQ(byteOf(1, 2), CColorGroups::kOtherSubCells);
    EXPECT_EQ(byteOf(0, 2), 0);
    EXPECT_TRUE(groups.IsInBeadOrder());
    groups.Add(0, 3, 1);
    EXPECT_EQ(byteOf(0, 3), CColorGroups::kOtherSubCells);
    groups.Remove(0, 3, 1);
    EXPECT_EQ(byteOf(0, 3), CColorGroups::kSubCellZeroAlone);
    groups.Remove(0, 3, 0);
    EXPECT_EQ(byteOf(0, 3), 0);
    EXPECT_TRUE(groups.IsInBeadOrder());
    EXPECT_EQ(groups.GetInBeadOrderBelow(), UINT64_MAX);
    groups.Add(0, 1, 0); // before part 1's bead: out of order
    EXPECT_FALSE(groups.IsInBeadOrder());
    // The groups before it are still in order; it and every later one are not counted so.
    EXPECT_EQ(groups.GetInBeadOrderBelow(), groups.Find(0, 1)->m_order);
    groups.Add(2, 0, 0);
    EXPECT_EQ(groups.GetInBeadOrderBelow(), groups.Find(0, 1)->m_order);
    const CColorGroups copy = groups;
    EXPECT_FALSE(copy.IsInBeadOrder());
    EXPECT_EQ(copy.GetBeadList(0)->at(1), CColorGroups::kSubCellZeroAlone);
    EXPECT_TRUE(copy.IsBeadListWhole());
    // Orders rise in the groups' order.
    std::vector<uint64_t> orders;
    for (const CColorGroup& group : copy)
        orders.push_back(group.m_order);
    EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
    // A bead index no design has leaves the list not whole rather than holding a byte for it.
    groups.Add(0, 1 << 30, 0);
    EXPECT_FALSE(groups.IsBeadListWhole());
    EXPECT_LT(groups.GetBeadList(0)->size(), 16u);
    groups.clear();
    EXPECT_TRUE(groups.IsBeadListWhole());
    EXPECT_TRUE(groups.IsInBeadOrder());
    EXPECT_EQ(groups.GetBeadList(0), nullptr);
}

TEST(ColorGroupsStamp, EveryChangeAndAssignmentTakesANewStampAndCopiesKeepTheirGroups) {
    CColorGroups groups;
    const uint64_t empty = groups.GetStamp();
    ASSERT_TRUE(groups.Add(0, 1, 0));
    const uint64_t one = groups.GetStamp();
    EXPECT_NE(one, empty);
    EXPECT_FALSE(groups.Add(0, 1, 0)); // listed already: no change
    EXPECT_EQ(groups.GetStamp(), one);
    CColorGroups copy = groups;
    EXPECT_NE(copy.GetStamp(), one);
    EXPECT_TRUE(copy.Contains(0, 1, 0));
    ASSERT_TRUE(groups.Add(0, 1, 2));
    EXPECT_NE(groups.GetStamp(), one);
    const uint64_t two = groups.GetStamp();
    EXPECT_FALSE(groups.Remove(0, 5, 0));
    EXPECT_EQ(groups.GetStamp(), two);
    CColorGroups moved;
    moved = std::move(groups);
    EXPECT_NE(moved.GetStamp(), two);
    EXPECT_NE(groups.GetStamp(), two);
    EXPECT_TRUE(moved.Contains(0, 1, 2));
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

} // namespace mark_overlay_test
