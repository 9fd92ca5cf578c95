// The design view's mouse tools, bead painting, region fill, undo and redo and the wheel zoom, on a view without
// a window: a recording window, a fake control pane and a client-sized frame the bands are drawn into.
#include "view/CellPainter.h"
#include "view/PatternImageOverlay.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/BeadHit.h"
#include "design/DesignAppSettings.h"
#include "design/DesignParams.h"
#include "design/DesignPasswordGate.h"
#include "foundation/StringResources.h"
#include "palette/PaletteColor.h"
#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

namespace {

using namespace view_test;
using design_test::Cp;

// Answers the view's questions about the tool, mode, colour and effect from public fields a test
// can set at any time, and records what the view reports back.
class FakePane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int& index) const override {
        // The index is written even when no colour is chosen; the return value tells whether it
        // counts. The palette colour is left untouched.
        index = colorIndex;
        return colorIndex >= 0;
    }
    int GetDrawTool() const override { return tool; }
    int GetBeadViewMode() const override { return mode; }
    int GetCurEffect() const override { return effect; }
    int GetCurPartIndex() const override { return 0; }
    void UpdatePaletteList(bool, int) override {}
    void SelectPartColor(int part, const CString& mfg) override { selected.emplace_back(part, mfg); }
    void ShowStatusText(const CString& text, int style) override { status.emplace_back(text, style); }
    // No bead under the pointer is stored as -1, which differs from the initial -2 that means no
    // report has come.
    void ShowBeadInfo(const CBeadHit* hit) override { beadInfo = hit != nullptr ? hit->m_beadIndex : -1; }
    bool IsToolDialogOpen() const override { return toolDialog; }

    int colorIndex = -1;
    int tool = TOOL_PENCIL;
    int mode = BEAD_VIEW_PAINT;
    int effect = 0;
    bool toolDialog = false;
    int beadInfo = -2;
    std::vector<std::pair<int, CString>> selected;
    std::vector<std::pair<CString, int>> status;
};

// A mirror about the vertical middle of a loom of the given width.
class FakeMirror : public ISymmetricPaint {
public:
    explicit FakeMirror(int columns) : m_columns(columns) {}
    bool IsPickingCenter() const override { return picking; }
    void AddSymmetricCells(std::vector<int>& beads) override {
        // The count is taken before the loop because the loop appends to the same vector; testing
        // against the growing size would mirror the mirrors without end.
        const size_t n = beads.size();
        for (size_t i = 0; i < n; ++i) {
            // With 4 columns bead 4 is row 1, column 0, and its mirror is 1 x 4 + 3 = 7. In an
            // odd-width loom a middle bead is its own mirror and appears twice.
            const int row = beads[i] / m_columns, column = beads[i] % m_columns;
            beads.push_back(row * m_columns + (m_columns - 1 - column));
        }
    }
    void GetMirroredSegments(const CPoint& a, const CPoint& b, const CRect& r,
                             std::vector<std::pair<CPoint, CPoint>>& segments) override {
        // The original segment goes in as well, so the list holds the band together with its
        // mirror. In a rectangle from 0 to 400, x = 10 is mirrored to 390.
        segments.emplace_back(a, b);
        segments.emplace_back(CPoint(r.left + r.right - a.x, a.y), CPoint(r.left + r.right - b.x, b.y));
    }
    void DrawAxes(CDC*, const CRect& drawRect) override { axes.push_back(drawRect); }
    bool OnViewLButtonUp(const CBeadHit& hit) override {
        // Records the bead offered as the new centre.
        centres.push_back(hit.m_beadIndex);
        return false;
    }
    bool picking = false;
    std::vector<CRect> axes;
    std::vector<int> centres;

private:
    int m_columns;
};

// Records what the view forwards to an open bead selector.
class FakeSelector : public IBeadSelectorWindow {
public:
    void OnViewLButtonDown(bool found, const CBeadHit& hit, UINT, const CPoint& point) override {
        // The hit is read just when found is true; a miss is recorded as bead -1 together with the
        // point.
        events.push_back({'D', found ? hit.m_beadIndex : -1, point});
    }
    void OnViewMouseMove(bool found, const CBeadHit& hit, UINT, const CPoint& point) override {
        events.push_back({'M', found ? hit.m_beadIndex : -1, point});
    }
    // A release comes without a hit, so its bead is -1 and the tests look at the point.
    void OnViewLButtonUp(const CPoint& point) override { events.push_back({'U', -1, point}); }
    struct Event {
        char kind;
        int bead;
        CPoint point;
    };
    std::vector<Event> events;
};

// The view with a frame of the client's size for its bands.
class FramedView : public CTabViewCore {
public:
    explicit FramedView(IDesignViewWindow* window) : CTabViewCore(window) {
        frame.CreateCompatibleDC(nullptr);
        // The frame has the size of the fixture's window, so client coordinates are frame pixels.
        bitmap.CreateCompatibleBitmap(&frame, 800, 600);
        frame.SelectObject(&bitmap);
        // Neighbouring pixels get different values, so a pixel restored from the wrong place shows
        // up as a difference.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                frame.SetPixel(x, y, RGB(x % 256, y % 256, (x + y) % 256));
    }
    std::vector<uint32_t> Frame() {
        const platform::Surface* s = bitmap.GetSurface();
        // Rows are copied one after another without gaps, so the pixel (x, y) is found at y x
        // width + x.
        std::vector<uint32_t> pixels(static_cast<size_t>(s->Width()) * s->Height());
        for (int y = 0; y < s->Height(); ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * s->Width()], s->Row(y), sizeof(uint32_t) * s->Width());
        return pixels;
    }
    CDC frame;
    CBitmap bitmap;
    int scrolls = 0;

    void ScrollViewTo(const CPoint& position) override {
        ++scrolls;
        CTabViewCore::ScrollViewTo(position);
    }

protected:
    // Sends the drawing of the bands into the frame, where it can be compared before and after.
    CDC* BeginViewDraw() override { return &frame; }
};

int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    // The loop runs over the size of a and uses the same index in b, so both must come from frames
    // of one size.
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Fixture around one view with its window and tool pane. Each test starts on a loom of 4 x 3 beads
// numbered row by row, where bead i has colour i % 6, with an empty undo history and the design
// marked unmodified.
class Painting : public design_test::WithStore {
protected:
    // A columns x rows loom of 100-pixel cells with beads of 80 %, shown at 100 % from the window's origin.
    void Show(int columns, int rows, int cell = 100) {
        view.m_pattern = MakeLoom(columns, rows, cell, 0.8);
        view.m_pattern.RebuildTopologyMaps();
        // Undo steps name beads by part and index, so steps recorded for an earlier pattern would
        // hit the wrong beads after Show has replaced it.
        view.ResetUndo();
        view.SetToolHost(&pane);
        // A failed ASSERT leaves just this function. During SetUp that keeps the test body from
        // running, but a test that calls Show itself would go on.
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        // At 100 % with the picture drawn from (0, 0), client points and picture pixels are the
        // same numbers, which Centre and Shown rely on.
        view.GetPatternImageView()->SetZoomPercent(100, false, false);
        view.GetPatternImageView()->SetDrawRect(CRect(0, 0, columns * cell, rows * cell));
        // Cleared last, so a later IsModified reflects the test's own edits.
        view.m_pattern.SetModified(false);
        m_columns = columns;
    }
    void SetUp() override {
        WithStore::SetUp();
        Show(4, 3);
    }
    // Holds for cells of 100 pixels: column 2, row 1 is (250, 150).
    static CPoint Centre(int column, int row) { return CPoint(column * 100 + 50, row * 100 + 50); }
    CBeadCell& Bead(int index) { return view.m_pattern.GetPart(0).GetBead(index); }
    int Color(int index) { return Bead(index).GetColorIndex(); }
    // Reads the rendered picture and not the frame with the bands, so it tells whether a changed
    // bead was really repainted. Bead 6 of 4 columns is looked up at column 2, row 1.
    COLORREF Shown(int index) {
        return PixelAt(*view.GetPatternImageView()->GetBitmap(), Centre(index % m_columns, index / m_columns));
    }
    void Click(const CPoint& p, UINT flags = 0) {
        // As in Windows messages, the left button is among the flags of the press but not of the
        // release.
        view.OnLButtonDown(flags | MK_LBUTTON, p);
        view.OnLButtonUp(flags, p);
    }
    void Drag(const CPoint& from, const CPoint& to) {
        view.OnLButtonDown(MK_LBUTTON, from);
        // The halfway move makes a band tool draw, erase and draw again before the release.
        view.OnMouseMove(MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        view.OnMouseMove(MK_LBUTTON, to);
        view.OnLButtonUp(0, to);
    }

    // Declared before the view, which receives its address: members are built in this order and
    // destroyed in reverse, so the window outlives the view.
    RecordingWindow window{800, 600};
    FakePane pane;
    FramedView view{&window};
    int m_columns = 4;
};

TEST_F(Painting, PointsOnTheFarEdgeAreInsideAndOnePixelMoreIsOutside) {
    double x = -1, y = -1;
    // The draw rectangle ends at 400 x 300, and a point exactly on that edge counts as inside with
    // the fractions 1 and 1. This differs from CRect::PtInRect, which leaves the right and bottom
    // edges out.
    EXPECT_TRUE(view.ClientToRelative(CPoint(400, 300), x, y));
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_TRUE(view.IsPointInImage(CPoint(0, 0)));
    for (const CPoint p : {CPoint(401, 300), CPoint(400, 301), CPoint(-1, 0), CPoint(0, -1)})
        EXPECT_FALSE(view.IsPointInImage(p)) << p.x << "," << p.y;
    CBeadHit hit;
    ASSERT_TRUE(view.HitTestBeadAt(true, Centre(2, 1), hit));
    EXPECT_EQ(hit.m_beadIndex, 6);
    // With false the test looks for removed beads, and here every bead is shown.
    EXPECT_FALSE(view.HitTestBeadAt(false, Centre(2, 1), hit));
}

TEST_F(Painting, EveryBandDrawnTwiceRestoresTheFrame) {
    const std::vector<uint32_t> clean = view.Frame();
    const std::pair<const char*, std::function<void()>> bands[] = {
        {"line", [&] { view.DrawRubberLine(CPoint(10, 20), CPoint(300, 170)); }},
        {"circle", [&] { view.DrawRubberCircle(CPoint(200, 150), CPoint(260, 230)); }},
    };
    for (const auto& [name, draw] : bands) {
        SCOPED_TRACE(name);
        draw();
        // Without this check a band that draws nothing would pass the comparison below.
        EXPECT_GT(Differences(clean, view.Frame()), 0);
        draw();
        EXPECT_EQ(Differences(clean, view.Frame()), 0);
    }
}

TEST_F(Painting, AZeroRadiusInvertsNothing) {
    const std::vector<uint32_t> clean = view.Frame();
    // Both points coincide, so the circle has no outline to invert.
    view.DrawRubberCircle(CPoint(100, 100), CPoint(100, 100));
    EXPECT_EQ(Differences(clean, view.Frame()), 0);
}

TEST_F(Painting, ADragMovesItsBandAndTheReleaseLeavesTheFrameClean) {
    const std::vector<uint32_t> clean = view.Frame();
    pane.colorIndex = 5;
    for (int tool : {TOOL_LINE, TOOL_RECTANGLE, TOOL_CIRCLE}) {
        SCOPED_TRACE(tool);
        pane.tool = tool;
        // (60, 40) is away from the centre of bead 0, so the check below can tell snapping to (50,
        // 50) from keeping the mouse point.
        view.OnLButtonDown(MK_LBUTTON, CPoint(60, 40));
        EXPECT_EQ(view.GetPressPoint(), Centre(0, 0)); // the bead's centre, not the mouse point
        view.OnMouseMove(MK_LBUTTON, CPoint(180, 130));
        EXPECT_GT(Differences(clean, view.Frame()), 0) << "the band shows";
        const std::vector<uint32_t> first = view.Frame();
        view.OnMouseMove(MK_LBUTTON, CPoint(250, 220));
        // Only the new band shows: drawing the first one again changes the frame.
        EXPECT_NE(Differences(first, view.Frame()), 0);
        view.OnLButtonUp(0, CPoint(250, 220));
        // The release also paints beads, but into the picture and not into this frame, so the
        // frame must equal its first state exactly.
        EXPECT_EQ(Differences(clean, view.Frame()), 0) << "no band is left";
        // (-1, -1) means that no drag is under way.
        EXPECT_EQ(view.GetPressPoint(), CPoint(-1, -1));
    }
}

TEST_F(Painting, WithoutAColourTheToolsDoNothing) {
    const std::vector<uint32_t> clean = view.Frame();
    pane.colorIndex = -1;
    for (int tool : {TOOL_PENCIL, TOOL_LINE, TOOL_RECTANGLE, TOOL_CIRCLE, TOOL_REGION}) {
        SCOPED_TRACE(tool);
        pane.tool = tool;
        // The drag would give the band tools several beads and the click a single one, so both
        // ways of using a tool are tried without a colour.
        Drag(Centre(0, 0), Centre(3, 2));
        Click(Centre(1, 1));
        EXPECT_EQ(Differences(clean, view.Frame()), 0) << "no band is left";
    }
    // Colour i % 6 is what the loom started with, so every bead must be untouched; neither an undo
    // step nor the modified flag may remain.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Color(i), i % 6);
    EXPECT_FALSE(view.CanUndo());
    EXPECT_FALSE(view.m_pattern.IsModified());
}

TEST_F(Painting, EachToolPaintsItsBeads) {
    pane.colorIndex = 5;
    struct Case {
        int tool;
        CPoint from, to;
        std::vector<int> painted;
    };
    // The rectangle from (140, 40) to (260, 160) contains the centres of beads 1, 2, 5 and 6. For
    // the circle, 110 / 400 = 0.275 reaches the side neighbours at 100 / 400 = 0.25, but not the
    // bead above at 100 / 300 = 0.33.
    const Case cases[] = {
        {TOOL_PENCIL, Centre(2, 1), Centre(2, 1), {6}},
        {TOOL_LINE, Centre(0, 1), Centre(3, 1), {4, 5, 6, 7}},
        {TOOL_RECTANGLE, Centre(1, 0) + CPoint(-10, -10), Centre(2, 1) + CPoint(10, 10), {1, 2, 5, 6}},
        // The radius is a fraction of the picture's width: 110 of 400 pixels reaches across but not up.
        {TOOL_CIRCLE, Centre(1, 1), Centre(1, 1) + CPoint(110, 0), {4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // A fresh loom for each tool, so one tool's beads and undo steps don't reach the next
        // case.
        Show(4, 3);
        pane.tool = c.tool;
        if (c.tool == TOOL_PENCIL) {
            Click(c.from);
        } else {
            Drag(c.from, c.to);
        }
        for (int i = 0; i < 12; ++i) {
            const bool painted = std::find(c.painted.begin(), c.painted.end(), i) != c.painted.end();
            EXPECT_EQ(Color(i), painted ? 5 : i % 6) << i;
            // The changed colour has to appear in the picture as well as in the design.
            if (painted) {
                EXPECT_EQ(Shown(i), kPaletteColors[5]) << i;
            }
        }
        EXPECT_TRUE(view.m_pattern.IsModified());
        view.Undo();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(Color(i), i % 6) << i;
        // One Undo has emptied the history, so a tool that paints several beads records them as a
        // single step.
        EXPECT_FALSE(view.GetUndo().CanUndo()) << "one step";
    }
}

TEST_F(Painting, AStarLineWhoseEndsFallOnOneBeadPaintsThatBead) {
    CDesignParams params;
    params.m_kind = 40;
    params.m_ringCount = 7;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CColorSet palette;
    FillPalette(palette);
    CFillSpec fill;
    fill.m_colorIndex = 0;
    fill.m_effect = 13;
    CPattern star;
    ASSERT_TRUE(star.CreateFromParams(params, palette, fill));
    ASSERT_TRUE(star.IsStar());
    star.m_renderPixelBudget = 700 * 700;
    star.m_withoutOriginal = 1;
    view.m_pattern = star;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    // A star has no fixed cell size as the looms do, so the draw rectangle is taken from the size
    // the rendering came out with.
    const CSize size = view.m_pRenderDC->GetSize();
    view.GetPatternImageView()->SetZoomPercent(100, false, false);
    view.GetPatternImageView()->SetDrawRect(CRect(0, 0, size.cx, size.cy));
    const int bead = view.m_pattern.GetPart(0).GetBeadCount() / 3;
    const CBeadCell& cell = view.m_pattern.GetPart(0).GetBead(bead);
    // Bead positions are fractions of the picture, so multiplying by its size gives the client
    // point at 100 %.
    const CPoint at(static_cast<int>(cell.m_x * size.cx), static_cast<int>(cell.m_y * size.cy));
    CBeadHit hit;
    // Makes sure the point lies on a bead before the drag; the loop below then compares with the
    // bead found here and not with the one picked by index.
    ASSERT_TRUE(view.HitTestBeadCellAt(at, hit));
    pane.colorIndex = 4;
    pane.tool = TOOL_LINE;
    // The ends are one pixel apart, so both fall on the same bead and the line has practically no
    // length.
    Drag(at, at + CPoint(1, 0));
    const CDesignPart& part = view.m_pattern.GetPart(0);
    for (int i = 0; i < part.GetBeadCount(); ++i)
        ASSERT_EQ(part.GetBead(i).GetColorIndex(), i == hit.m_beadIndex ? 4 : 0) << i;
}

TEST_F(Painting, APencilClickThatMissesBeeps) {
    pane.colorIndex = 1;
    Show(4, 3);
    // (10, 10) is in the corner of the first cell. Its own bead and the neighbours to the right
    // and below are hidden, so the pencil finds no shown bead near the click.
    for (int i : {0, 1, 4})
        Bead(i).SetShown(false);
    Click(CPoint(10, 10));
    EXPECT_EQ(m_boxes.Beeps().size(), 1u);
    EXPECT_FALSE(view.CanUndo());
}

TEST_F(Painting, PaintingTheSameColourAndEffectRecordsNoStep) {
    pane.colorIndex = 2;
    pane.effect = 0;
    // The bead stores effect 1 while the pane asks for 0. With colour 2 already on it, the click
    // must still count as no change.
    Bead(2).m_subCells[0].m_effect = 1;
    Click(Centre(2, 0));
    EXPECT_FALSE(view.CanUndo());
    EXPECT_FALSE(view.m_pattern.IsModified());
}

TEST_F(Painting, TheColoursOwnEffectPaintsEachColoursShape) {
    CColorSet& palette = view.m_pattern.GetPart(0).m_palette;
    palette.GetColor(1)->m_beadShape = 7;
    palette.GetColor(4)->m_beadShape = 15;
    // With this value the effect is looked up in the chosen colour's m_beadShape, so the same pane
    // setting paints 7 with colour 1 and 15 with colour 4.
    pane.effect = EFFECT_OF_PALETTE_COLOR;
    pane.colorIndex = 1;
    Click(Centre(0, 0));
    pane.colorIndex = 4;
    Click(Centre(1, 0));
    EXPECT_EQ(Bead(0).m_subCells[0].GetEffectCode(), 7);
    EXPECT_EQ(Bead(1).m_subCells[0].GetEffectCode(), 15);
}

TEST_F(Painting, RemovalAndRestorationByMode) {
    pane.colorIndex = 0; // a drag starts only with a colour chosen
    pane.tool = TOOL_RECTANGLE;
    pane.mode = BEAD_VIEW_REMOVE;
    // The corners are the centres of beads 0 and 5, so the rectangle takes 0, 1, 4 and 5. The
    // message reads "removed 4 beads".
    Drag(Centre(0, 0), Centre(1, 1));
    ASSERT_EQ(pane.status.size(), 1u);
    EXPECT_EQ(pane.status[0], std::pair(Cp("Удалено 4 бусин"), 1));
    for (int i : {0, 1, 4, 5})
        EXPECT_FALSE(Bead(i).IsShown()) << i;
    // The rectangle is one step: one Undo shows the four again, Redo takes them off again.
    view.Undo();
    for (int i : {0, 1, 4, 5})
        EXPECT_TRUE(Bead(i).IsShown()) << i;
    EXPECT_FALSE(view.GetUndo().CanUndo());
    view.Redo();
    for (int i : {0, 1, 4, 5})
        EXPECT_FALSE(Bead(i).IsShown()) << i;

    // Mode 2's rectangle takes the removed beads and shows them again.
    pane.mode = BEAD_VIEW_RESTORE;
    // Dragged from right to left over columns 0 to 2 of the upper two rows. Six beads lie inside,
    // but the message counts the four that were removed.
    Drag(Centre(2, 0), Centre(0, 1));
    EXPECT_EQ(pane.status.back(), std::pair(Cp("Восстановлено 4 бусин"), 1));
    EXPECT_EQ(view.m_pattern.GetShownBeadCount(), 12);

    pane.mode = BEAD_VIEW_REMOVE;
    // Starts and ends one pixel inside the picture, so all twelve beads fall into the rectangle.
    Drag(CPoint(1, 1), CPoint(399, 299));
    EXPECT_EQ(pane.status.back(), std::pair(Cp("Удалено 12 бусин"), 1));
    EXPECT_EQ(view.m_pattern.GetShownBeadCount(), 0);
    // With no bead shown a drag does not start: no message comes (the pointer going over the beads only cleared the
    // last one).
    Drag(CPoint(1, 1), CPoint(399, 299));
    // Three messages with text so far: four removed, four restored, twelve removed. Empty ones are
    // skipped because they merely clear the line.
    EXPECT_EQ(std::count_if(pane.status.begin(), pane.status.end(), [](const auto& s) { return !s.first.empty(); }), 3);

    // The pencil of mode 2 hits removed beads, that of mode 1 shown ones.
    pane.tool = TOOL_PENCIL;
    pane.mode = BEAD_VIEW_RESTORE;
    Click(Centre(3, 2));
    EXPECT_TRUE(Bead(11).IsShown());
    EXPECT_EQ(pane.status.back(), std::pair(Cp("Восстановлено 1 бусин"), 1));
    pane.mode = BEAD_VIEW_REMOVE;
    Click(Centre(3, 2));
    EXPECT_FALSE(Bead(11).IsShown());
    EXPECT_EQ(pane.status.back(), std::pair(Cp("Удалено 1 бусин"), 1));
}

TEST_F(Painting, ALargeRemovalCountsWithGroupedDigits) {
    // 40 x 30 cells of 10 pixels fill the same 400 x 300 area and give 1,200 beads, enough for the
    // count to need a thousands separator.
    Show(40, 30, 10);
    pane.colorIndex = 0;
    pane.tool = TOOL_RECTANGLE;
    pane.mode = BEAD_VIEW_REMOVE;
    // Ends exactly on the far edge, which still counts as inside the picture.
    Drag(CPoint(0, 0), CPoint(400, 300));
    ASSERT_FALSE(pane.status.empty());
    EXPECT_EQ(pane.status.back().first, Cp("Удалено 1 200 бусин"));
}

TEST_F(Painting, APencilClickOnAnotherPartSwitchesToItUnlessOnlyColoursArePainted) {
    CDesignPart second = view.m_pattern.GetPart(0);
    second.m_beads.resize(1);
    // At 400 x 300 this is about (240, 53), well within the cell of column 2, row 0 where the
    // click lands.
    second.m_beads[0] = CBeadCell(0.6, 0.5 / 3 + 0.01);
    second.m_beads[0].m_subCells.push_back(SubCell(3));
    view.m_pattern.m_parts.push_back(second);
    // Hides the first part's bead at the same place, so the click can find just the one of the
    // second part.
    view.m_pattern.GetPart(0).m_beads[2].SetShown(false);
    pane.colorIndex = 1;
    Click(Centre(2, 0));
    ASSERT_EQ(pane.selected.size(), 1u);
    // Part 1 is selected together with the code of its bead's colour, which is colour 3.
    EXPECT_EQ(pane.selected[0], std::pair(1, CString("C3")));

    // Paint mode 1 (colour only) keeps the pane's part.
    class ColourOnly : public IDesignAppSettings {
    public:
        int GetBeadPaintMode() const override { return 1; }
        void GetDefaultSymbolSet(CSymbolSet&) const override {}
        int FindNearestBeadSize(float, float) const override { return -1; }
    } settings;
    // settings is declared before this object and so outlives it.
    const auto installed = InstallDesignAppSettings(&settings);
    Click(Centre(2, 0));
    // Still the one selection from the first click: the second click did not switch the part.
    EXPECT_EQ(pane.selected.size(), 1u);
}

TEST_F(Painting, ASymmetricDialogPaintsTheMirrorsAndOneUndoRestoresAll) {
    FakeMirror mirror(4);
    view.SetSymmetricPaint(&mirror);
    pane.colorIndex = 5;
    // Bead 4 is at the left end of the middle row, so its mirror in 4 columns is bead 7 at the
    // right end.
    Click(Centre(0, 1));
    EXPECT_EQ(Color(4), 5);
    EXPECT_EQ(Color(7), 5);
    view.Undo();
    EXPECT_EQ(Color(4), 4);
    EXPECT_EQ(Color(7), 1);
    EXPECT_FALSE(view.GetUndo().CanUndo()) << "the bead and its mirror in one step";

    // The band of a line shows its mirror too, and drawing it twice still erases it.
    const std::vector<uint32_t> clean = view.Frame();
    view.DrawRubberLine(CPoint(10, 10), CPoint(100, 10));
    // The frame is 800 pixels wide, so this index is the pixel (350, 10).
    EXPECT_NE(view.Frame()[10 * 800 + 350], clean[10 * 800 + 350]); // the mirror image at 300..390
    view.DrawRubberLine(CPoint(10, 10), CPoint(100, 10));
    EXPECT_EQ(Differences(clean, view.Frame()), 0);

    // While the dialog picks its centre the clicks are its own.
    mirror.picking = true;
    Click(Centre(1, 1));
    EXPECT_EQ(Color(5), 5 % 6);
    // The view outlives the local mirror, so its pointer is taken back before the test ends.
    view.SetSymmetricPaint(nullptr);
}

TEST_F(Painting, TheSymmetricDialogDrawsItsAxesAndTakesTheCentreClick) {
    FakeMirror mirror(4);
    view.SetSymmetricPaint(&mirror);
    view.DrawImageOverlay(&view.frame);
    ASSERT_EQ(mirror.axes.size(), 1u);
    // The axes are handed the rectangle the picture is drawn in, not the whole client area of 800
    // x 600.
    EXPECT_EQ(mirror.axes[0], CRect(0, 0, 400, 300));

    // The release over a bead goes to the dialog as its new centre; nothing is painted.
    mirror.picking = true;
    pane.colorIndex = 5;
    Click(Centre(3, 2));
    EXPECT_EQ(mirror.centres, std::vector<int>{11});
    EXPECT_EQ(Color(11), 11 % 6);
    // Bead 11 began with 11 % 6 = 5, the pane's own colour, so the empty history is what shows
    // that nothing was painted.
    EXPECT_FALSE(view.GetUndo().CanUndo());
    view.SetSymmetricPaint(nullptr);
}

TEST_F(Painting, AnOpenBeadSelectorTakesTheMouseInsteadOfTheTools) {
    FakeSelector selector;
    view.SetBeadSelector(&selector);
    pane.colorIndex = 5;
    view.OnLButtonDown(MK_LBUTTON, Centre(1, 0));
    // The point is outside the picture. The selector must still get the move, with found false,
    // which is recorded as -1.
    view.OnMouseMove(MK_LBUTTON, CPoint(900, 900));
    view.OnLButtonUp(0, Centre(2, 2));
    ASSERT_EQ(selector.events.size(), 3u);
    EXPECT_EQ(selector.events[0].kind, 'D');
    EXPECT_EQ(selector.events[0].bead, 1);
    EXPECT_EQ(selector.events[1].kind, 'M');
    EXPECT_EQ(selector.events[1].bead, -1);
    EXPECT_EQ(selector.events[2].kind, 'U');
    EXPECT_EQ(selector.events[2].point, Centre(2, 2));
    // Bead 1 keeps its colour although colour 5 and the pencil are set: the press did not reach
    // the tool as well.
    EXPECT_EQ(Color(1), 1);
    EXPECT_FALSE(view.GetUndo().CanUndo());
    // As with the mirror, the view must drop the pointer before the local selector is gone.
    view.SetBeadSelector(nullptr);
}

TEST_F(Painting, RegionFillFromAPaintedAndFromAnEmptyBead) {
    // Two columns of colour 0 joined at the bottom row; the rest another colour.
    Show(4, 3);
    // Columns 0 and 2 and the whole bottom row get colour 0, the other four beads colour 3. From
    // bead 0 the fill can reach column 2 just by way of the bottom row.
    for (int i = 0; i < 12; ++i)
        Bead(i).m_subCells[0].m_colorIndex = (i % 4 == 0 || i % 4 == 2 || i >= 8) ? 0 : 3;
    pane.tool = TOOL_REGION;
    pane.colorIndex = 2;
    Click(Centre(0, 0));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Color(i), (i % 4 == 0 || i % 4 == 2 || i >= 8) ? 2 : 3) << i;
    // Two steps take it back.
    EXPECT_TRUE(view.GetUndo().CanUndo());
    // One Undo leaves a step behind and the second empties the history; after both, beads 0 and 10
    // have colour 0 again.
    view.Undo();
    EXPECT_TRUE(view.GetUndo().CanUndo());
    view.Undo();
    EXPECT_FALSE(view.GetUndo().CanUndo());
    EXPECT_EQ(Color(0), 0);
    EXPECT_EQ(Color(10), 0);

    // From an empty bead: the connected empty beads are shown, with Shift in the colour.
    for (int i : {5, 6, 9})
        Bead(i).SetShown(false);
    CBeadHit hit;
    // With false the test finds a removed bead, here bead 5, which is what starts a fill of the
    // empty region.
    ASSERT_TRUE(view.HitTestBeadAt(false, Centre(1, 1), hit));
    ASSERT_TRUE(view.FloodFill(hit, 4, false, true));
    for (int i : {5, 6, 9}) {
        EXPECT_TRUE(Bead(i).IsShown()) << i;
        EXPECT_EQ(Color(i), 4) << i;
    }
    // Bead 4 touches bead 5 but was shown already, so the fill stops there and leaves its colour
    // alone.
    EXPECT_EQ(Color(4), 0);
    EXPECT_TRUE(Bead(4).IsShown());
}

TEST_F(Painting, RegionFillOverAMillionBeadsOfOneColour) {
    // The picture and its drawing surface belong to the small loom, so both are dropped before the
    // pattern is replaced. The fill then runs without a picture to repaint.
    view.m_pPatternImage.reset();
    view.m_pRenderDC.reset();
    CPattern& d = view.m_pattern;
    d = MakeLoom(1000, 1000, 1, 0.8);
    // One colour over the whole loom makes all million beads a single region.
    for (CBeadCell& bead : d.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 3;
    // Show is not used here, so the maps for the new pattern have to be rebuilt by hand before the
    // fill.
    d.RebuildTopologyMaps();
    CBeadHit hit;
    // Asks the pattern itself with fractions, since there is no drawn picture to turn a client
    // point into one.
    ASSERT_TRUE(d.HitTestBead(0.5, 0.5, hit));
    // A fill that called itself for each neighbour could nest about a million calls deep and
    // exhaust the stack; this one has to get through.
    ASSERT_TRUE(view.FloodFill(hit, 1, false, false));
    for (const CBeadCell& bead : d.GetPart(0).m_beads)
        ASSERT_EQ(bead.GetColorIndex(), 1);
}

TEST_F(Painting, UndoAndRedoRepaintByKind) {
    pane.colorIndex = 5;
    Click(Centre(1, 0));
    // The colour is read from the picture after each step, so Undo and Redo must repaint and not
    // merely change the design.
    ASSERT_EQ(Shown(1), kPaletteColors[5]);
    view.Undo();
    EXPECT_EQ(Shown(1), kPaletteColors[1]);
    EXPECT_TRUE(view.CanRedo());
    view.Redo();
    EXPECT_EQ(Shown(1), kPaletteColors[5]);
    EXPECT_FALSE(view.CanRedo());

    // A removal: undone the bead shows again, redone the backing shows where it was.
    pane.mode = BEAD_VIEW_REMOVE;
    Click(Centre(2, 2));
    // A removed bead leaves the backing colour in the picture, so its old pixels must be painted
    // over.
    EXPECT_EQ(Shown(10), kBack);
    view.Undo();
    EXPECT_TRUE(Bead(10).IsShown());
    EXPECT_EQ(Shown(10), kPaletteColors[10 % 6]);
    // Empties the list, so the check below sees the updates caused by this Redo alone.
    window.paletteUpdates.clear();
    view.Redo();
    EXPECT_FALSE(Bead(10).IsShown());
    EXPECT_EQ(Shown(10), kBack);
    EXPECT_FALSE(window.paletteUpdates.empty()); // the counts follow a redone removal too

    // A restoration undone hides the bead again.
    pane.mode = BEAD_VIEW_RESTORE;
    // In this mode the pencil finds the bead although it is hidden, because it looks for removed
    // ones.
    Click(Centre(2, 2));
    EXPECT_EQ(Shown(10), kPaletteColors[10 % 6]);
    view.Undo();
    EXPECT_FALSE(Bead(10).IsShown());
    EXPECT_EQ(Shown(10), kBack);

    // Undo with nothing to undo only refreshes the counts.
    view.ResetUndo();
    // Cleared again so that the one update counted below must come from the empty Undo.
    window.paletteUpdates.clear();
    view.Undo();
    EXPECT_EQ(window.paletteUpdates.size(), 1u);
}

TEST_F(Painting, AStepByDiffHoldsEachChangedBeadOnce) {
    CDesignPart second = view.m_pattern.GetPart(0);
    view.m_pattern.m_parts.push_back(second);
    // A full copy taken before the edits; the step is built from the beads that differ from it.
    const CPattern before = view.m_pattern;
    view.m_pattern.GetPart(0).GetBead(3).m_subCells[0].m_colorIndex = 5;
    view.m_pattern.GetPart(1).GetBead(7).m_subCells[0].m_colorIndex = 4;
    view.AddUndoStepByDiff(before, UNDO_RECORDS);
    std::vector<CIntPair> cells;
    int kind = -1;
    ASSERT_TRUE(view.GetUndo().UndoSortedStep(cells, kind));
    // The pairs are part and bead index, ordered by part: bead 3 of part 0, then bead 7 of part 1.
    EXPECT_EQ(cells, (std::vector<CIntPair>{{0, 3}, {1, 7}}));
    // No difference adds no step: one Undo takes both beads back and none is left.
    view.AddUndoStepByDiff(view.m_pattern, UNDO_RECORDS);
    view.Undo();
    EXPECT_EQ(view.m_pattern.GetPart(0).GetBead(3).m_subCells[0].m_colorIndex,
              before.GetPart(0).GetBead(3).m_subCells[0].m_colorIndex);
    EXPECT_EQ(view.m_pattern.GetPart(1).GetBead(7).m_subCells[0].m_colorIndex,
              before.GetPart(1).GetBead(7).m_subCells[0].m_colorIndex);
    EXPECT_FALSE(view.GetUndo().CanUndo());
}

TEST_F(Painting, TheWheelZoomsByTheStepsAroundTheCursor) {
    IPatternImageView* image = view.GetPatternImageView();
    struct Case {
        int zoom;
        bool fit;
        int delta;
        int expected;
    };
    // 1600 and 10 are the ends of the wheel's steps and stay put. 90 is no step itself, so it goes
    // to the nearest one in the wheel's direction: 100 up, 75 down. A delta of 120 is one notch.
    const Case cases[] = {{1600, false, 120, 1600},
                          {10, false, -120, 10},
                          {90, false, 120, 100},
                          {90, false, -120, 75},
                          {100, false, 120, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        image->SetZoomPercent(c.zoom, false, false);
        // The cells are 100 pixels at 100 %, so at any zoom the picture is 4 x zoom wide and 3 x
        // zoom high.
        image->SetDrawRect(CRect(0, 0, 4 * c.zoom, 3 * c.zoom));
        // The return value tells whether the zoom changed, so it is false at both ends.
        EXPECT_EQ(view.ZoomByWheel(c.delta, CPoint(10, 10)), c.expected != c.zoom);
        EXPECT_EQ(image->GetZoomPercent(), c.expected);
    }
    // Fitted at 37 %: a window of 148 x 111 pixels over the 400 x 300 picture.
    for (const auto& [delta, expected] : {std::pair(120, 50), std::pair(-120, 25)}) {
        // 148 / 400 and 111 / 300 are both 0.37, so the fitted zoom is 37 %. The next steps from
        // there are 50 and 25, and turning the wheel also leaves the fit mode.
        window.client = CRect(0, 0, 148, 111);
        image->SetFitToWindow(true, false);
        image->SetDrawRect(CRect(0, 0, 148, 111));
        ASSERT_EQ(image->GetZoomPercent(), 37);
        EXPECT_TRUE(view.ZoomByWheel(delta, CPoint(20, 20)));
        EXPECT_FALSE(image->IsFitToWindow());
        EXPECT_EQ(image->GetZoomPercent(), expected);
    }
    // The bead under the cursor stays under it: bead 6 at 100 % from (0, 0), zoomed to 125 %.
    window.client = CRect(0, 0, 800, 600);
    image->SetZoomPercent(100, false, false);
    image->SetDrawRect(CRect(0, 0, 400, 300));
    view.ScrollViewTo(CPoint(0, 0));
    const CPoint cursor = Centre(2, 1);
    // At 125 % the picture point under (250, 150) moves to (312.5, 187.5), so the view has to
    // scroll by about 62 and 37 to keep it under the cursor.
    ASSERT_TRUE(view.ZoomByWheel(120, cursor));
    const CPoint scroll = view.GetScrollPosition();
    // The picture is drawn from -scroll at 125 %.
    image->SetDrawRect(CRect(-scroll.x, -scroll.y, -scroll.x + 500, -scroll.y + 375));
    CBeadHit hit;
    ASSERT_TRUE(view.HitTestBeadAt(true, cursor, hit));
    EXPECT_EQ(hit.m_beadIndex, 6);
    const CRect bead = GetBeadWindowRect(view.m_pattern, image->GetDrawRect(), 0, 6);
    // Half pixels in the scroll position and in the bead's rectangle are rounded, hence one pixel
    // of tolerance.
    EXPECT_LE(std::abs((bead.left + bead.right) / 2 - cursor.x), 1);
    EXPECT_LE(std::abs((bead.top + bead.bottom) / 2 - cursor.y), 1);
}

TEST_F(Painting, AScaleRequestFitsOrZooms) {
    view.OnNewScaleRequest(false, 250);
    EXPECT_EQ(view.GetPatternImageView()->GetZoomPercent(), 250);
    // A request is limited to 3000 %, which is above the wheel's last step of 1600.
    view.OnNewScaleRequest(false, 99999);
    EXPECT_EQ(view.GetPatternImageView()->GetZoomPercent(), 3000);
    view.OnNewScaleRequest(true, 0);
    EXPECT_TRUE(view.GetPatternImageView()->IsFitToWindow());
}

TEST_F(Painting, APasswordGateThatRefusesKeepsTheDesign) {
    std::vector<int> kinds;
    // Refuses each request and notes which kind was asked for. kinds is declared earlier, so the
    // captured reference stays valid as long as the check is installed.
    const auto installed = InstallDesignPasswordCheck([&kinds](int kind) {
        kinds.push_back(kind);
        return false;
    });
    pane.colorIndex = 5;
    for (int tool : {TOOL_PENCIL, TOOL_RECTANGLE, TOOL_REGION}) {
        pane.tool = tool;
        Drag(Centre(0, 0), Centre(1, 1));
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Color(i), i % 6);
    // Without this check the loop below would pass even if the tools had not asked at all.
    ASSERT_FALSE(kinds.empty());
    for (int kind : kinds)
        EXPECT_EQ(kind, kEditPassword);
}

} // namespace
