// The contact sheet of every bead effect: a labelled row per code, columns of five colours with the contour off
// and on at 16 and 48 pixels, then the same rows in the colourless display mode. Written to
// <build>/artifacts/bead_contact_sheet.png for a person to look at.
#include "BeadEffectFixture.h"
#include "PainterTestUtil.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "platform/testing/Artifacts.h"
#include "view/BeadEffect.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr COLORREF kColors[] = {RGB(255, 255, 255), RGB(0, 0, 0), 0x808080, RGB(255, 0, 0), RGB(0, 0, 128)};
constexpr int kSizes[] = {16, 48};
// Rows far enough apart that the unclipped half stitches, which reach past their cell, stay in their row.
constexpr int kLabelWidth = 70, kGap = 6, kRowHeight = 48 + 20, kHeaderHeight = 24;

struct Row {
    int code, shape; // shape: the palette colours' own, for code 37
};

std::vector<Row> SheetRows() {
    std::vector<Row> rows;
    for (int code = 0; code <= 36; ++code)
        rows.push_back({code, 0});
    rows.push_back({99, 0});
    for (int shape : {12, 13, 14, 38})
        rows.push_back({37, shape});
    return rows;
}

int SheetWidth() {
    int w = kLabelWidth;
    for (int size : kSizes)
        w += 2 * (5 * (size + kGap) + kGap);
    return w;
}

// One row of beads: both sizes, contour off and on, five colours.
void DrawRow(CDC* dc, const Row& row, int mode, int top) {
    CEffectFixture f({row.shape, row.shape, row.shape, row.shape, row.shape});
    for (int i = 0; i < 5; ++i)
        f.pattern.GetPart(0).m_palette.GetColor(i)->m_color = CRgbColor(kColors[i]);
    f.pattern.m_symbolMode = mode;
    char label[32];
    if (row.code == 37)
        std::snprintf(label, sizeof label, "%s 37/%d", mode == 3 ? "m3" : "", row.shape);
    else
        std::snprintf(label, sizeof label, "%s %d", mode == 3 ? "m3" : "", row.code);
    dc->TextOut(6, top + 26, label);
    int x = kLabelWidth;
    for (int size : kSizes)
        for (bool contour : {false, true}) {
            f.pattern.ShowContour(contour);
            for (int i = 0; i < 5; ++i) {
                const int y = top + 10 + (48 - size) / 2;
                CBeadPaintContext context = f.Context(dc);
                DrawBeadEffect(context, CRect(x, y, x + size, y + size), kColors[i], row.code, f.Entry(i));
                x += size + kGap;
            }
            x += kGap;
        }
}
} // namespace

TEST(ContactSheet, EveryEffectInFiveColoursIsWrittenAsAPicture) {
    const std::vector<Row> rows = SheetRows();
    const int width = SheetWidth(), height = kHeaderHeight + 2 * static_cast<int>(rows.size()) * kRowHeight;
    TestCanvas sheet(width, height, 0xCACACA);
    sheet.dc.SetBkMode(TRANSPARENT);
    int x = kLabelWidth;
    for (int size : kSizes)
        for (bool contour : {false, true}) {
            char head[32];
            std::snprintf(head, sizeof head, "%d px %s", size, contour ? "contour" : "plain");
            sheet.dc.TextOut(x, 4, head);
            x += 5 * (size + kGap) + kGap;
        }
    int top = kHeaderHeight;
    for (int mode : {0, 3})
        for (const Row& row : rows) {
            DrawRow(&sheet.dc, row, mode, top);
            top += kRowHeight;
        }

    const std::filesystem::path folder = platform::testing::ArtifactsFolder();
    const CString path = (folder / "bead_contact_sheet.png").string();
    CImage picture(&sheet.bitmap);
    ASSERT_TRUE(picture.SaveAs(path, ImageTypeCode::Png));
    bool ok = false;
    CImage back(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.GetWidth(), width);
    EXPECT_EQ(back.GetHeight(), height);
    COLORREF corner = 0;
    ASSERT_TRUE(back.GetPixelColorTopDown(0, 0, corner));
    EXPECT_EQ(corner, 0xCACACAu);
    std::printf("Contact sheet of the bead effects: %s\n", path.c_str());
}
