#include "view/DesignRenderer.h"
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/DesignFile.h"
#include "design/PictureImport.h"
#include "foundation/ContrastColors.h"
#include "foundation/Numbers.h"
#include "palette/SymbolSet.h"
#include "platform/Files.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace view_test;

class RenderTest : public design_test::WithStore {};

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kUnfilled = 0; // a new bitmap's pixels

TEST_F(RenderTest, RenderSizeFromTheBudget) {
    struct Case {
        double width, height;
        int budget;
        CSize size;
    } cases[] = {
        {2, 1, 200000, {632, 316}},
        {1, 2, 200000, {316, 632}},
        {10, 0.1, 200000, {4472, 100}}, // a side below 100 becomes 100
        {0.4, 0.3, 120000, {400, 300}},
    };
    for (const Case& c : cases) {
        CPattern design;
        design.m_physicalWidth = c.width;
        design.m_physicalHeight = c.height;
        design.m_renderPixelBudget = c.budget;
        EXPECT_EQ(c.size, GetViewRenderSize(design)) << c.width << " x " << c.height;
    }
    // A strip of 1000 x 7 beads at the default budget would need about 34,400 pixels: shrunk with its aspect.
    CPattern strip;
    strip.m_physicalWidth = 100;
    strip.m_physicalHeight = 0.7;
    strip.m_renderPixelBudget = 4 * 1920 * 1080;
    CSize raw;
    strip.GetRenderImageSize(raw);
    EXPECT_NEAR(raw.cx, 34400, 100);
    const CSize size = GetViewRenderSize(strip);
    EXPECT_EQ(32767, size.cx);
    EXPECT_EQ(RoundToInt(raw.cy * 32767.0 / raw.cx), size.cy);
}

TEST_F(RenderTest, RenderWritesTheDesignRectangleAndTheFirstBeadSize) {
    RecordingWindow window;
    CTabViewCore view(&window);
    view.m_pattern = MakeLoom(4, 3, 100);
    ASSERT_TRUE(view.RenderPattern(nullptr, true, CString()));
    EXPECT_EQ(CRect(0, 0, 400, 300), CRect(view.m_pattern.m_imageRect));
    EXPECT_EQ(100u, static_cast<UINT>(view.m_pattern.m_beadPixelWidth));
    EXPECT_EQ(100u, static_cast<UINT>(view.m_pattern.m_beadPixelHeight));
    ASSERT_NE(nullptr, view.GetPatternImageView());
    EXPECT_EQ(400, view.GetPatternImageView()->GetWidth());
    EXPECT_EQ(300, view.GetPatternImageView()->GetHeight());
    EXPECT_TRUE(view.GetPatternImageView()->IsFitToWindow());
    EXPECT_TRUE(view.HasDesign());
    EXPECT_EQ(kBack, view.GetDesignBackColor());
    // The strip renders at the shrunk size.
    view.m_pattern = MakeLoom(1000, 7, 1);
    view.m_pattern.m_physicalWidth = 100;
    view.m_pattern.m_physicalHeight = 0.7;
    view.m_pattern.m_renderPixelBudget = 4 * 1920 * 1080;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    EXPECT_EQ(32767, view.GetPatternImageView()->GetWidth());
    const CRect designRect = view.m_pattern.m_imageRect;
    EXPECT_LE(designRect.Width(), 32767);
    EXPECT_NEAR(static_cast<double>(designRect.Width()) / designRect.Height(), 100 / 0.7, 1.0);
}

// The 4 x 3 loom of the bead tests: beads at 80 % of their 100-pixel cells, bead 5 hidden, bead 6 a 2 x 2
// compound bead whose last sub-cell is hidden, and an invisible part with one violet bead over bead 0.
CPattern MakeBeadTestDesign(int gapMode, bool withoutOriginal) {
    CPattern design = MakeLoom(4, 3, 100, 0.8);
    design.m_pictureBehindHidden = static_cast<BYTE>(gapMode);
    design.m_withoutOriginal = withoutOriginal ? 1 : 0;
    CDesignPart& part = design.GetPart(0);
    part.m_beads[5].SetShown(false);
    CBeadCell& compound = part.m_beads[6];
    compound.m_subCells.clear();
    for (int i = 0; i < 4; ++i) {
        compound.m_subCells.push_back(SubCell(i, i != 3));
    }
    CDesignPart invisible;
    invisible.m_beadWidth = invisible.m_beadHeight = 0.1;
    FillPalette(invisible.m_palette);
    CBeadCell over(part.m_beads[0].m_x, part.m_beads[0].m_y);
    over.m_subCells.push_back(SubCell(5));
    invisible.m_beads.push_back(over);
    invisible.m_visible = 0;
    design.m_parts.push_back(invisible);
    return design;
}

std::unique_ptr<CImage> MakePicture(COLORREF color) {
    bool ok = false;
    auto picture = std::make_unique<CImage>(400, 300, &ok, color);
    EXPECT_TRUE(ok);
    return picture;
}

// The pixels the bead tests read, for a design rectangle at the origin of 100-pixel cells.
struct BeadProbe {
    explicit BeadProbe(CBitmap& b) : bitmap(b) {}
    COLORREF Centre(int bead) { return PixelAt(bitmap, 100 * (bead % 4) + 50, 100 * (bead / 4) + 50); }
    // Sub-cell i of bead 6 spans 40 pixels from (210, 110).
    COLORREF SubCentre(int i) { return PixelAt(bitmap, 210 + 40 * (i % 2) + 20, 110 + 40 * (i / 2) + 20); }
    COLORREF SubOffDiagonal(int i) { return PixelAt(bitmap, 210 + 40 * (i % 2) + 20, 110 + 40 * (i / 2) + 5); }
    COLORREF Gap() { return PixelAt(bitmap, 100, 5); }
    CBitmap& bitmap;
};

TEST_F(RenderTest, WhichBeadsAreDrawn) {
    struct Case {
        const char* name;
        int gapMode;
        bool withoutOriginal;
        COLORREF gap, hidden;
    } cases[] = {
        {"gap 0, background", 0, true, kBack, kBack},
        {"gap 0 with a picture", 0, false, kBack, kBack},
        {"gap 1, picture around the shown beads", 1, false, kMagenta, kBack},
        {"gap 2, left unfilled", 2, false, kUnfilled, kUnfilled},
        {"gap 2 without original, background", 2, true, kBack, kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTabViewCore view;
        view.m_pattern = MakeBeadTestDesign(c.gapMode, c.withoutOriginal);
        view.m_pOriginalImage = MakePicture(kMagenta);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        CBitmap* viewBitmap = view.GetPatternImageView()->GetBitmap();

        CBitmap exported;
        CRenderRequest request;
        request.m_width = 400;
        request.m_height = 300;
        request.m_pPicture = view.m_pOriginalImage.get();
        ASSERT_TRUE(CreateBitmapForImage(nullptr, exported, view.m_pattern, request, 0, nullptr));

        for (CBitmap* bitmap : {viewBitmap, &exported}) {
            const bool isView = bitmap == viewBitmap;
            SCOPED_TRACE(isView ? "view" : "export");
            BeadProbe probe(*bitmap);
            EXPECT_EQ(kPaletteColors[0], probe.Centre(0)); // the invisible part's violet bead is not drawn
            for (int bead : {1, 2, 3, 4, 7, 8, 11}) {
                EXPECT_EQ(kPaletteColors[bead % kPaletteSize], probe.Centre(bead)) << bead;
            }
            EXPECT_EQ(c.hidden, probe.Centre(5));
            EXPECT_EQ(c.gap, probe.Gap());
            if (isView) {
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(kPaletteColors[i], probe.SubCentre(i)) << i;
                }
                // The hidden sub-cell is an empty bead: a black cross over the backing.
                EXPECT_EQ(RGB(0, 0, 0), probe.SubCentre(3));
                EXPECT_EQ(c.gap, probe.SubOffDiagonal(3)); // the backing under a shown bead
            } else {
                // Exports paint the bead whole by its first sub-cell.
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(kPaletteColors[0], probe.SubCentre(i)) << i;
                }
            }
        }
    }
}

TEST_F(RenderTest, ExportOfABeadWhoseFirstSubCellIsHiddenPaintsNothing) {
    CPattern design = MakeBeadTestDesign(0, true);
    std::swap(design.GetPart(0).m_beads[6].m_subCells[0], design.GetPart(0).m_beads[6].m_subCells[3]);
    CBitmap exported;
    CRenderRequest request;
    request.m_width = 400;
    request.m_height = 300;
    ASSERT_TRUE(CreateBitmapForImage(nullptr, exported, design, request, 0, nullptr));
    BeadProbe probe(exported);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kBack, probe.SubCentre(i)) << i;
    }
}

TEST_F(RenderTest, BeadsTheImportMarkedShowAContrastOutline) {
    struct Case {
        int effect;
        bool round;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        RecordingWindow window;
        CTabViewCore view(&window);
        view.m_pattern = MakeLoom(2, 1, 40);
        view.m_pattern.m_beadEffect = c.effect;
        for (CBeadCell& bead : view.m_pattern.GetPart(0).m_beads)
            bead.m_subCells[0].m_colorIndex = 0;
        SetImportMark(view.m_pattern.GetPart(0).m_beads[0], true);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        CBitmap& bitmap = *view.GetPatternImageView()->GetBitmap();
        const COLORREF contrast = GetThresholdContrastColor(kPaletteColors[0]);
        // The same place on the marked bead and on its unmarked twin.
        const auto at = [&](int bead, int dx, int dy) {
            const CRect r = BeadRect(view.m_pattern, 0, bead);
            return PixelAt(bitmap, r.left + (dx < 0 ? r.Width() + dx : dx), r.top + (dy < 0 ? r.Height() + dy : dy));
        };
        const bool marked = c.effect <= 3;
        const int half = BeadRect(view.m_pattern, 0, 0).Width() / 2;
        EXPECT_EQ(at(0, 0, half) == contrast, marked); // the left end of the outline
        EXPECT_NE(at(1, 0, half), contrast);
        // A corner of the frame and its bottom edge beside it, where the ellipse does not pass.
        EXPECT_EQ(at(0, 0, 0) == contrast, marked && !c.round);
        EXPECT_EQ(at(0, 2, -1) == contrast, marked && !c.round);
        EXPECT_EQ(at(0, half, half), at(1, half, half)); // the bead itself as unmarked
    }
}

TEST_F(RenderTest, ProgressCountsTheInvisiblePartInItsRange) {
    RecordingProgress progress;
    CTabViewCore view;
    view.m_pattern = MakeBeadTestDesign(0, true);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, "Render"));
    EXPECT_EQ(1, progress.begun);
    EXPECT_EQ(13, progress.range); // twelve beads and the invisible part's one
    EXPECT_EQ(12, progress.steps); // every record of the visible part, hidden beads too
    EXPECT_EQ(1, progress.ended);
    EXPECT_EQ("Render", progress.caption);
    EXPECT_EQ(0x8000FFu, progress.start);
    EXPECT_EQ(0xFF0000u, progress.end);

    // Without a caption: only large designs with the picture between their beads.
    RecordingProgress quiet;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    EXPECT_EQ(0, quiet.begun);
}

TEST_F(RenderTest, FailedRenderKeepsThePreviousPicture) {
    RecordingWindow window;
    CTabViewCore view(&window);
    view.m_pattern = MakeLoom(4, 3, 100);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    IPatternImageView* before = view.GetPatternImageView();
    CBitmap* bitmap = before->GetBitmap();
    const double bad[] = {0.0, -1.0, std::nan("")};
    for (double width : bad) {
        view.m_pattern.m_physicalWidth = width;
        EXPECT_FALSE(view.RenderPattern(nullptr, false, CString())) << width;
        EXPECT_EQ(before, view.GetPatternImageView());
        EXPECT_EQ(kPaletteColors[1], PixelAt(*bitmap, 150, 50));
    }
    CBitmap exported;
    CRenderRequest request;
    request.m_width = request.m_height = 100;
    EXPECT_FALSE(CreateBitmapForImage(nullptr, exported, view.m_pattern, request, 0, nullptr));
}

// A new picture of the view is made on pages of its own: shipped samples rendered into one are the pixels the
// same render gives in a plain bitmap of the same size, whatever that held before.
TEST_F(RenderTest, TheViewsNewPictureHoldsWhatAPlainBitmapTakes) {
    for (const char* name : {"OM.wvd", "Будда.wvd", "Снежинки.wvd"}) {
        SCOPED_TRACE(name);
        CPattern sample;
        CDesignLoadResult loaded;
        const CString path = platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/" + name);
        ASSERT_TRUE(LoadDesignFromFile(path, sample, CSymbolSet(), loaded));
        RecordingWindow window;
        CTabViewCore view(&window);
        view.m_pattern = sample;
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        const platform::Surface* fresh = view.m_pRenderDC->m_bitmap.GetSurface();
        ASSERT_NE(fresh, nullptr);
        const int w = fresh->Width(), h = fresh->Height();
        EXPECT_GE(size_t(w) * size_t(h) * 4, platform::kLargeBlockBytes);
        // The same render again, into a plain bitmap put in the picture's place, its pixels set beforehand.
        CBitmap plain;
        ASSERT_TRUE(plain.CreateCompatibleBitmap(nullptr, w, h));
        for (int y = 0; y < h; ++y)
            std::memset(plain.GetSurface()->Row(y), 0xA5, size_t(w) * 4);
        CBitmap picture;
        picture.Attach(view.m_pRenderDC->m_bitmap.Detach());
        view.m_pRenderDC->m_bitmap.Attach(plain.Detach());
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        const platform::Surface* again = view.m_pRenderDC->m_bitmap.GetSurface();
        ASSERT_NE(again, fresh);
        const platform::Surface* first = picture.GetSurface();
        int differing = 0;
        for (int y = 0; y < h; ++y)
            differing += std::memcmp(first->Row(y), again->Row(y), size_t(w) * 4) != 0;
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
