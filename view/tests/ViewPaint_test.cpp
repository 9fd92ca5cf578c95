#include "view/MarkPen.h"
#include "view/PatternImageOverlay.h"
#include "view/PlainPatternImageView.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "platform/dc/DC.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace view_test;

// One mark drawn by itself, the plain rule the overlay keeps to.
void PaintOneMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell) {
    const CBeadCell* cell = view_marks::FindBead(design, part, bead);
    if (cell == nullptr)
        return;
    std::vector<CColorLine> lines(2);
    view_marks::CMarkLines marks(design, drawRect, lines);
    marks.Add(part, *cell, subCell, marks.CentreX(*cell), marks.CentreY(*cell));
    dc->DrawColorLines(lines.data(), marks.Count());
}

void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups) {
    CMarkOverlay overlay;
    overlay.Paint(dc, design, drawRect, groups, 0);
}

class CountingView : public CTabViewCore {
public:
    using CTabViewCore::CTabViewCore;
    using CTabViewCore::ScrollViewTo;
    int notices = 0;

protected:
    void PostAfterDrawCompleted() override { ++notices; }
};

class ViewPaint : public design_test::WithStore {
protected:
    RecordingWindow window{200, 100};
    CountingView view{&window};
    FrameBuffer frame{200, 100};

    // A loom of 4 x 2 beads, 50 pixels each: the render fills the 200 x 100 window at 100 %.
    void ShowLoom() {
        view.m_pattern = MakeLoom(4, 2, 50);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        view.GetPatternImageView()->SetZoomPercent(100, false, false);
    }
    void SetColor(int index, COLORREF color) {
        view.m_pattern.GetPart(0).m_palette.GetColor(index)->m_color = CRgbColor(color);
    }
};

TEST_F(ViewPaint, HintOnGreyWithoutDesignAndNothingWhileStarting) {
    RecordingWindow big(600, 300);
    CTabViewCore empty(&big);
    EXPECT_EQ(empty.GetDesignBackColor(), 0xA4A4A4u);
    FrameBuffer starting(600, 300);
    SetApplicationStarting(true);
    empty.PaintOnBackground(&starting.dc);
    SetApplicationStarting(false);
    // While the program starts the window's paint lays only its background.
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 600; x += 3)
            ASSERT_EQ(starting.At(x, y), 0xA4A4A4u);

    FrameBuffer hint(600, 300);
    empty.PaintOnBackground(&hint.dc);
    int white = 0, silver = 0, above = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 600; ++x) {
            const COLORREF c = hint.At(x, y);
            if (c == 0xA4A4A4)
                continue;
            white += c == 0xFFFFFF;
            silver += c == 0xC0C0C0;
            above += y < 300 / 2 - 10;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(silver, 50);
    EXPECT_EQ(above, 0); // the text starts 10 pixels above the middle
}

// A view narrower than the hint's lines gets them broken at spaces, every letter inside the view; one wide enough
// keeps the two lines as they are.
TEST_F(ViewPaint, TheHintFitsANarrowView) {
    for (const int width : {1000, 600, 360}) {
        RecordingWindow window(width, 400);
        CTabViewCore empty(&window);
        FrameBuffer hint(width, 400);
        std::vector<platform::CutText> cuts;
        std::vector<int> lineTops;
        {
            const auto cut = platform::InstallCutTextReporter([&](const platform::CutText& c) { cuts.push_back(c); });
            const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
                if (mark.kind == platform::DrawnMark::Kind::Text)
                    lineTops.push_back(mark.ink.top);
            });
            empty.PaintOnBackground(&hint.dc);
        }
        EXPECT_TRUE(cuts.empty()) << width << ": \"" << (cuts.empty() ? "" : cuts[0].utf8) << "\" is cut";
        // Each line twice: in white, then its silver shadow.
        if (width == 1000)
            EXPECT_EQ(lineTops.size(), 4u);
        else
            EXPECT_GT(lineTops.size(), 4u) << width;
    }
}

TEST_F(ViewPaint, MarksAreBlackFromChannelSum384AndWhiteBelow) {
    ShowLoom();
    SetColor(0, RGB(128, 128, 128)); // bead 0, sum 384
    SetColor(1, RGB(127, 128, 128)); // bead 1, sum 383
    ASSERT_TRUE(view.m_pattern.m_colorGroups.Add(0, 0, 0));
    ASSERT_TRUE(view.m_pattern.m_colorGroups.Add(0, 1, 0));
    ASSERT_TRUE(view.m_pattern.m_colorGroups.Add(0, 2, 5)); // no such sub-cell
    view.PaintOnBackground(&frame.dc);
    const CRect drawRect = view.GetPatternImageView()->GetDrawRect();
    const CRect b0 = GetBeadWindowRect(view.m_pattern, drawRect, 0, 0);
    const CRect b1 = GetBeadWindowRect(view.m_pattern, drawRect, 0, 1);
    const CPoint c0((b0.left + b0.right) / 2, (b0.top + b0.bottom) / 2);
    const CPoint c1((b1.left + b1.right) / 2, (b1.top + b1.bottom) / 2);
    EXPECT_EQ(frame.At(c0.x, c0.y), 0x000000u);
    EXPECT_EQ(frame.At(c0.x - 10, c0.y), 0x000000u);
    EXPECT_EQ(frame.At(c0.x, c0.y + 10), 0x000000u);
    EXPECT_EQ(frame.At(c1.x, c1.y), 0xFFFFFFu);
    // The end points of the plus sign stay unpainted, as does the bead with no such sub-cell.
    EXPECT_NE(frame.At(b0.right - 1, c0.y), 0x000000u);
    const CRect b2 = GetBeadWindowRect(view.m_pattern, drawRect, 0, 2);
    EXPECT_EQ(frame.At((b2.left + b2.right) / 2, (b2.top + b2.bottom) / 2),
              PixelAt(view.m_pRenderDC->m_bitmap, (b2.left + b2.right) / 2 - drawRect.left,
                      (b2.top + b2.bottom) / 2 - drawRect.top));
}

TEST_F(ViewPaint, NegativeBeadIndexSkippedAndHiddenSubCellsUnmarked) {
    ShowLoom();
    SetColor(0, RGB(255, 255, 255));
    CColorGroups groups;
    groups.Add(0, -1, 0);
    view.m_pattern.GetPart(0).GetBead(3).m_subCells[0].m_shown = 0;
    groups.Add(0, 3, 0);
    FrameBuffer plain(200, 100), marked(200, 100);
    view.PaintOnBackground(&plain.dc);
    view.PaintOnBackground(&marked.dc);
    PaintMarks(&marked.dc, view.m_pattern, view.GetPatternImageView()->GetDrawRect(), groups);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(plain.At(x, y), marked.At(x, y)) << x << "," << y;
}

TEST_F(ViewPaint, CentreCrossInColourOrInverted) {
    ShowLoom();
    view.m_pattern.m_centerCross = {1, 1, 1, RGB(0, 0, 255)};
    view.PaintOnBackground(&frame.dc);
    const CRect r = view.GetPatternImageView()->GetDrawRect();
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    EXPECT_EQ(frame.At(cx, r.top + 7), RGB(0, 0, 255));
    EXPECT_EQ(frame.At(r.left + 7, cy), RGB(0, 0, 255));

    view.m_pattern.m_centerCross.color = static_cast<COLORREF>(-1);
    FrameBuffer inverted(200, 100);
    view.PaintOnBackground(&inverted.dc);
    const COLORREF under = PixelAt(view.m_pRenderDC->m_bitmap, cx - r.left, 7);
    EXPECT_EQ(inverted.At(cx, r.top + 7), under ^ 0xFFFFFFu);
}

TEST_F(ViewPaint, OneNoticePerRequest) {
    ShowLoom();
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.notices, 0);
    view.GetPatternImageView()->RequestAfterDrawNotice();
    view.PaintOnBackground(&frame.dc);
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.notices, 1);
}

TEST_F(ViewPaint, StoredViewStateOnTheFirstPaintOnly) {
    ShowLoom();
    view.m_pattern.m_viewState.m_fit = 0;
    view.m_pattern.m_viewState.m_zoom = 250;
    view.m_pattern.m_viewState.m_scroll = CPoint(30, 40);
    view.RequestViewStateApply();
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.GetPatternImageView()->GetZoomPercent(), 250);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(30, 40));
    // The user's own zoom stays on later paints.
    view.GetPatternImageView()->SetZoomPercent(50, false, false);
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.GetPatternImageView()->GetZoomPercent(), 50);
}

TEST_F(ViewPaint, PictureAtZoomCentredOrScrolled) {
    ShowLoom();
    view.GetPatternImageView()->SetZoomPercent(50, false, false);
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.GetPatternImageView()->GetDrawRect(), CRect(50, 25, 150, 75));
    EXPECT_EQ(frame.At(10, 10), view.GetDesignBackColor());
    EXPECT_EQ(frame.At(60, 30), kPaletteColors[0]);
    view.GetPatternImageView()->SetZoomPercent(200, false, false);
    view.ScrollViewTo(CPoint(100, 50));
    view.PaintOnBackground(&frame.dc);
    EXPECT_EQ(view.GetPatternImageView()->GetDrawRect(), CRect(-100, -50, 300, 150));
    // Bead 1 (columns 50..100 of the bitmap) is at 100..200 at 200 %: its left half shows at 0..100.
    EXPECT_EQ(frame.At(5, 5), kPaletteColors[1]);
}

// A picture placed as the plain one that fails to draw.
class UndrawnPicture : public CPlainPatternImageView {
public:
    using CPlainPatternImageView::CPlainPatternImageView;
    bool Paint(CDC*, const CPoint&, CDC*) override { return false; }
};

TEST_F(ViewPaint, BackgroundAroundThePictureGivesTheWholeFillsPixels) {
    // Each set-up painted three times in a row by two like views: the background over the whole client, then
    // the view; and the background around what the picture covers. Every frame starts in a colour no paint
    // uses, so any pixel either leaves unpainted shows.
    struct Case {
        const char* name;
        int width, height;
        std::function<void(CountingView&, RecordingWindow&)> setUp;
    };
    const auto loom = [](CountingView& v, int zoom) {
        v.m_pattern = MakeLoom(4, 2, 50);
        ASSERT_TRUE(v.RenderPattern(nullptr, zoom == 0, CString()));
        if (zoom != 0)
            v.GetPatternImageView()->SetZoomPercent(zoom, false, false);
    };
    const Case cases[] = {
        {"centred", 200, 100, [&](CountingView& v, RecordingWindow&) { loom(v, 50); }},
        {"fitted", 200, 150, [&](CountingView& v, RecordingWindow&) { loom(v, 0); }},
        {"filling", 200, 100, [&](CountingView& v, RecordingWindow&) { loom(v, 100); }},
        {"zoomed and scrolled", 200, 100,
         [&](CountingView& v, RecordingWindow&) {
             loom(v, 200);
             v.ScrollViewTo(CPoint(100, 50));
         }},
        {"scrolled past its end", 200, 100,
         [&](CountingView& v, RecordingWindow&) {
             loom(v, 200);
             v.ScrollViewTo(CPoint(250, 70));
         }},
        {"stored zoom and scroll", 200, 100,
         [&](CountingView& v, RecordingWindow&) {
             loom(v, 100);
             v.m_pattern.m_viewState.m_fit = 0;
             v.m_pattern.m_viewState.m_zoom = 250;
             v.m_pattern.m_viewState.m_scroll = CPoint(30, 40);
             v.RequestViewStateApply();
         }},
        {"not rendered yet", 200, 100, [](CountingView& v, RecordingWindow&) { v.m_pattern = MakeLoom(4, 2, 50); }},
        {"no design", 600, 300, [](CountingView&, RecordingWindow&) {}},
        {"picture not drawn", 200, 100,
         [&](CountingView& v, RecordingWindow& w) {
             loom(v, 50);
             v.m_pPatternImage = std::make_unique<UndrawnPicture>(&w, &v.m_pRenderDC->m_bitmap, false);
         }},
    };
    for (const Case& c : cases) {
        for (const bool marks : {false, true}) {
            for (const bool clipped : {false, true}) {
                RecordingWindow wholeWindow{c.width, c.height}, aroundWindow{c.width, c.height};
                CountingView whole{&wholeWindow}, around{&aroundWindow};
                c.setUp(whole, wholeWindow);
                c.setUp(around, aroundWindow);
                for (CountingView* v : {&whole, &around})
                    for (int bead = 0;
                         marks && v->m_pattern.GetPartCount() > 0 && bead < v->m_pattern.GetPart(0).GetBeadCount();
                         ++bead)
                        v->m_pattern.m_colorGroups.Add(0, bead, 0);
                const CRect client(0, 0, c.width, c.height);
                for (int paint = 0; paint < 3; ++paint) {
                    FrameBuffer wholeFrame(c.width, c.height), aroundFrame(c.width, c.height);
                    if (clipped) {
                        CRgn clip;
                        clip.CreateRectRgn(30, 20, 150, 70);
                        wholeFrame.dc.SelectClipRgn(&clip);
                        aroundFrame.dc.SelectClipRgn(&clip);
                    }
                    wholeFrame.dc.FillSolidRect(&client, whole.GetDesignBackColor());
                    whole.PaintOnBackground(&wholeFrame.dc);
                    around.PaintOnBackground(&aroundFrame.dc);
                    const std::string where = std::string(c.name) + (marks ? ", marks" : "") +
                                              (clipped ? ", clipped" : "") + ", paint " + std::to_string(paint);
                    EXPECT_EQ(wholeFrame.dc.GetBkColor(), aroundFrame.dc.GetBkColor()) << where;
                    for (int y = 0; y < c.height; ++y)
                        for (int x = 0; x < c.width; ++x)
                            ASSERT_EQ(wholeFrame.At(x, y), aroundFrame.At(x, y)) << x << "," << y << " " << where;
                }
            }
        }
    }
}

TEST_F(ViewPaint, RepaintsOfAShrunkPictureShowWhatAFreshShrinkOfItShows) {
    // A loom of 30 x 20 beads of 7 pixels shrunk into a 100 x 90 window, each step painted three times (the
    // third from the shrink kept by the second) and every paint compared with a fresh view's only paint of the
    // same picture, place and clip.
    RecordingWindow window{100, 90};
    CountingView shown{&window};
    shown.m_pattern = MakeLoom(30, 20, 7);
    ASSERT_TRUE(shown.RenderPattern(nullptr, true, CString()));
    const auto recolour = [&](int bead) {
        CBeadCell& cell = shown.m_pattern.GetPart(0).GetBead(bead);
        cell.m_subCells[0].m_colorIndex = (cell.m_subCells[0].m_colorIndex + 1) % kPaletteSize;
        return CIntPair(0, bead);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool clipped = false;
    };
    const Step steps[] = {
        {"fitted", [] {}},
        {"clipped", [] {}, true},
        {"a bead repainted", [&] { ASSERT_TRUE(shown.RedrawCells({recolour(31)})); }},
        {"the window narrower", [&] { window.client = CRect(0, 0, 80, 90); }},
        {"at 40 %, scrolled",
         [&] {
             shown.GetPatternImageView()->SetFitToWindow(false, false);
             shown.GetPatternImageView()->SetZoomPercent(40, false, false);
             shown.ScrollViewTo(CPoint(5, 3));
         }},
        {"scrolled on", [&] { shown.ScrollViewTo(CPoint(9, 4)); }},
        {"beads repainted",
         [&] {
             ASSERT_TRUE(shown.RenderChangedCells({recolour(0), recolour(599)}, false));
         }},
    };
    const auto paint = [&](IPatternImageView& image, bool clipped) {
        auto frame = std::make_unique<FrameBuffer>(100, 90);
        if (clipped) {
            CRgn clip;
            clip.CreateRectRgn(10, 15, 60, 50);
            frame->dc.SelectClipRgn(&clip);
        }
        EXPECT_TRUE(image.Paint(&frame->dc, shown.GetScrollPosition(), &shown.m_pRenderDC->m_memDC));
        return frame;
    };
    for (const Step& step : steps) {
        step.act();
        IPatternImageView& image = *shown.GetPatternImageView();
        for (int time = 0; time < 3; ++time) {
            auto kept = paint(image, step.clipped);
            CPlainPatternImageView fresh(&window, image.GetBitmap(), image.IsFitToWindow());
            if (!image.IsFitToWindow())
                fresh.SetZoomPercent(image.GetZoomPercent(), false, false);
            auto once = paint(fresh, step.clipped);
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(kept->At(x, y), once->At(x, y))
                        << x << "," << y << " " << step.name << ", paint " << time;
        }
    }
    // Pixels drawn into the bitmap under the same view show once it is told.
    IPatternImageView& image = *shown.GetPatternImageView();
    CDC* render = &shown.m_pRenderDC->m_memDC;
    const CRect all(0, 0, image.GetWidth(), image.GetHeight());
    render->FillSolidRect(&all, RGB(1, 2, 3));
    image.PictureRepainted();
    auto after = paint(image, false);
    EXPECT_EQ(after->At(20, 20), RGB(1, 2, 3));
}

TEST_F(ViewPaint, BeadsRepaintedUnderAKeptShrinkAreShrunkAgainAloneAsAWholeShrinkGivesThem) {
    // A loom of 30 x 20 beads of 7 pixels shrunk by a broken factor (beads and shrunk pixels straddle), its shrink
    // kept by two paints. Then a bead far from them is painted over in the bitmap with no word of it, and beads
    // at the corners and in between are repainted as the editors do: the paint after them must show each
    // repainted bead as a whole fresh shrink does, edges too, and the untold bead as it was kept (only the
    // repainted part is shrunk again).
    struct Case {
        const char* name;
        int zoom; // 0 fitted
        bool careful;
        CPoint scroll;
    };
    for (const Case& c : {Case{"fitted", 0, true, {}}, Case{"fitted, fast", 0, false, {}},
                          Case{"at 60 %, scrolled", 60, true, {5, 3}}}) {
        RecordingWindow window{100, 90};
        CountingView shown{&window};
        shown.m_pattern = MakeLoom(30, 20, 7);
        shown.m_pattern.m_carefulDrawing = c.careful ? 1 : 0;
        ASSERT_TRUE(shown.RenderPattern(nullptr, c.zoom == 0, CString()));
        if (c.zoom != 0) {
            shown.GetPatternImageView()->SetZoomPercent(c.zoom, false, false);
            shown.ScrollViewTo(c.scroll);
        }
        CDC* render = &shown.m_pRenderDC->m_memDC;
        const auto paint = [&](IPatternImageView& image) {
            auto frame = std::make_unique<FrameBuffer>(100, 90);
            image.SetCarefulDrawing(c.careful);
            EXPECT_TRUE(image.Paint(&frame->dc, shown.GetScrollPosition(), render));
            return frame;
        };
        paint(*shown.GetPatternImageView());
        paint(*shown.GetPatternImageView());
        // The untold bead: row 10, column 15, well away from the repainted ones.
        const CRect untold(15 * 7, 10 * 7, 16 * 7, 11 * 7);
        std::vector<COLORREF> before;
        for (int y = untold.top; y < untold.bottom; ++y)
            for (int x = untold.left; x < untold.right; ++x)
                before.push_back(render->GetPixel(x, y));
        render->FillSolidRect(&untold, RGB(1, 2, 3));
        std::vector<CIntPair> cells;
        for (const int bead : {0, 29, 31, 64, 570, 599}) {
            CBeadCell& cell = shown.m_pattern.GetPart(0).GetBead(bead);
            cell.m_subCells[0].m_colorIndex = (cell.m_subCells[0].m_colorIndex + 1) % kPaletteSize;
            cells.emplace_back(0, bead);
        }
        ASSERT_TRUE(shown.RenderChangedCells(cells, false));
        auto kept = paint(*shown.GetPatternImageView());
        // The untold bead put back: a fresh shrink of the picture the kept one must show.
        auto pixel = before.begin();
        for (int y = untold.top; y < untold.bottom; ++y)
            for (int x = untold.left; x < untold.right; ++x)
                render->SetPixel(x, y, *pixel++);
        IPatternImageView& image = *shown.GetPatternImageView();
        CPlainPatternImageView fresh(&window, image.GetBitmap(), image.IsFitToWindow());
        if (!image.IsFitToWindow())
            fresh.SetZoomPercent(image.GetZoomPercent(), false, false);
        auto once = paint(fresh);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(kept->At(x, y), once->At(x, y)) << x << "," << y << " " << c.name;
        // The repainted beads did change the shrunk picture: put back as they were, they show otherwise.
        auto old = paint(fresh);
        for (const CIntPair& cell : cells) {
            CBeadCell& bead = shown.m_pattern.GetPart(0).GetBead(cell.m_second);
            bead.m_subCells[0].m_colorIndex = (bead.m_subCells[0].m_colorIndex + kPaletteSize - 1) % kPaletteSize;
        }
        ASSERT_TRUE(shown.RenderChangedCells(cells, false));
        auto back = paint(*shown.GetPatternImageView());
        int repainted = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 100; ++x)
                repainted += back->At(x, y) != old->At(x, y);
        EXPECT_GT(repainted, 6) << c.name;
    }
}

TEST_F(ViewPaint, ANewZoomsShrinkSharedAmongThreadsShowsTheOneThreadShrinksPixels) {
    // A loom of 120 x 90 beads of 9 pixels (a picture large enough for its shrink to be cut into bands of rows for
    // the strip threads) shown in a window of odd size, fitted and at new zooms: the first paint and the paint
    // from the kept shrink show, pixel for pixel, the picture shrunk by one halftone stretch on this thread.
    RecordingWindow window{401, 333};
    CountingView shown{&window};
    shown.m_pattern = MakeLoom(120, 90, 9);
    ASSERT_TRUE(shown.RenderPattern(nullptr, true, CString()));
    CDC* render = &shown.m_pRenderDC->m_memDC;
    IPatternImageView& image = *shown.GetPatternImageView();
    ASSERT_GE(int64_t{image.GetWidth()} * image.GetHeight(), int64_t{1000} * 800);
    for (const int zoom : {0, 37, 23}) {
        if (zoom != 0)
            image.SetZoomPercent(zoom, false, false);
        for (int paint = 0; paint < 2; ++paint) {
            FrameBuffer viewed(401, 333), plain(401, 333);
            ASSERT_TRUE(image.Paint(&viewed.dc, shown.GetScrollPosition(), render));
            const CRect drawn = image.GetDrawRect();
            ASSERT_TRUE(CRect(0, 0, 401, 333).PtInRect(drawn.TopLeft()) && drawn.right <= 401 && drawn.bottom <= 333);
            plain.dc.SetStretchBltMode(HALFTONE);
            plain.dc.StretchBlt(drawn.left, drawn.top, drawn.Width(), drawn.Height(), render, 0, 0, image.GetWidth(),
                                image.GetHeight(), SRCCOPY);
            for (int y = 0; y < 333; ++y)
                for (int x = 0; x < 401; ++x)
                    ASSERT_EQ(viewed.At(x, y), plain.At(x, y))
                        << x << "," << y << " at " << zoom << " %, paint " << paint;
        }
    }
}

} // namespace

TEST_F(ViewPaint, MarksOffTheFrameLeftOutWithTheSamePixels) {
    // Every bead of a 40 x 20 loom marked, its picture drawn far larger than the frame (as at a high zoom) and
    // at the frame's size; the marks painted together (those off the frame or its clip left out) must give the
    // pixels of every mark painted one by one.
    view.m_pattern = MakeLoom(40, 20, 10);
    SetColor(0, RGB(250, 250, 250));
    CColorGroups groups;
    for (int bead = 0; bead < 800; ++bead)
        groups.Add(0, bead, 0);
    for (const CRect& drawRect : {CRect(-1500, -900, 2500, 1100), CRect(0, 0, 200, 100), CRect(-13, 7, 187, 107)}) {
        for (const bool clipped : {false, true}) {
            FrameBuffer together(200, 100), oneByOne(200, 100);
            if (clipped) {
                CRgn clip;
                clip.CreateRectRgn(30, 20, 150, 70);
                together.dc.SelectClipRgn(&clip);
                oneByOne.dc.SelectClipRgn(&clip);
            }
            PaintMarks(&together.dc, view.m_pattern, drawRect, groups);
            for (int bead = 0; bead < 800; ++bead)
                PaintOneMark(&oneByOne.dc, view.m_pattern, drawRect, 0, bead, 0);
            int marked = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    ASSERT_EQ(together.At(x, y), oneByOne.At(x, y)) << x << "," << y << " clipped " << clipped;
                    marked += together.At(x, y) != 0x123456u;
                }
            EXPECT_GT(marked, 100);
        }
    }
}
