/*
 * Checks which word-chart selections are drawn over a design, on a view render and on an export.
 * Both paths report to a RecordingWindow, whose openCharts the test fills and whose selections it
 * reads back. The view path draws just one of several competing charts, while the export path
 * draws the open ones that apply and finds its window through a registration hook.
 */
#include "view/ExportRenderer.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

class WordChartTest : public design_test::WithStore {
protected:
    // Keeps only the chart of each selection, in drawing order; the rectangles are checked
    // separately.
    static std::vector<EWordChart> Charts(const RecordingWindow& window) {
        std::vector<EWordChart> charts;
        for (const auto& s : window.selections) {
            charts.push_back(s.chart);
        }
        return charts;
    }
};

TEST_F(WordChartTest, ViewRendersDrawTheOpenChartsSelections) {
    using C = EWordChart;
    // The order of the open list does not matter: Common, Pod and Bell are open in the second
    // case, and Bell is drawn as the first in the renderer's own order. The classic chart marks
    // beads one by one, 4 x 3 = 12.
    struct Case {
        const char* name;
        int kind;
        std::vector<C> open;
        std::vector<C> drawn;
        size_t classicMarks;
    } cases[] = {
        {"flat: every bead marked by the flat-design chart", KIND_LOOM, {C::Classic}, {}, 12},
        {"flat: the first open of bell, pod, common, double star",
         KIND_LOOM,
         {C::Common, C::Pod, C::Bell},
         {C::Bell},
         0},
        {"star: the star chart, then the first of the others",
         40,
         {C::Star, C::DoubleStar, C::Pod},
         {C::Star, C::Pod},
         0},
        {"3D ball: no rows", KIND_3D_BALL, {C::Bell, C::Star}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        window.openCharts = c.open;
        CTabViewCore view(&window);
        view.m_pattern = MakeLoom(4, 3, 100);
        // Changing the kind afterwards keeps the loom's beads and size, so the cases differ only
        // in the chart rule chosen.
        view.m_pattern.m_kind = c.kind;
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        EXPECT_EQ(c.drawn, Charts(window));
        EXPECT_EQ(c.classicMarks, window.classicMarks.size());
        for (const auto& s : window.selections) {
            // Selections cover the full render: 4 x 3 beads of 100 pixels make 400 x 300.
            EXPECT_EQ(CRect(0, 0, 400, 300), s.rect);
        }
    }
}

TEST_F(WordChartTest, ExportsDrawTheOpenChartsOfTheRegisteredView) {
    using C = EWordChart;
    RecordingWindow window;
    window.openCharts = {C::Star, C::DoubleStar, C::Classic, C::Bell, C::Common, C::Pod};
    CPattern design = MakeLoom(4, 3, 100);
    CBitmap bitmap;
    CRenderRequest request;
    request.m_width = 200;
    request.m_height = 150;
    ASSERT_TRUE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
    EXPECT_TRUE(window.selections.empty()); // no view registered
    // The registration has to stay alive over the exports that follow, so it is kept in a
    // variable.
    const auto installed = InstallDesignViewWindow(&window);
    ASSERT_TRUE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
    // Star charts do not apply to a flat design, and the open pod chart is left out of both
    // exports.
    EXPECT_EQ((std::vector<C>{C::Classic, C::Bell, C::Common}), Charts(window));
    window.selections.clear();
    design.m_kind = 40;
    ASSERT_TRUE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
    EXPECT_EQ((std::vector<C>{C::Star, C::DoubleStar, C::Classic, C::Bell, C::Common}), Charts(window));
    // The rectangle follows the requested export size, not the design's own 400 x 300.
    EXPECT_EQ(CRect(0, 0, 200, 150), window.selections[0].rect);
}

} // namespace
