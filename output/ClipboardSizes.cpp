/*
 * Builds the list of render sizes for a clipboard copy by trial: the design's pixel budget is set
 * to growing percentages of the screen's pixels, and the design reports the image size each budget
 * yields. Sizes out of range or too close in resolution to the last kept one are dropped. The two
 * formatters turn a kept entry into text.
 */
#include "output/ClipboardSizes.h"

#include "design/Pattern.h"
#include "foundation/Numbers.h"
#include "output/PdfText.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int kFirstStep = 3;
constexpr int kLastStep = 3000;
constexpr int kMinSide = 50;
constexpr int kMaxSide = 5000;
constexpr int kMinResolutionStep = 5;

// Restores the budget in its destructor, so every way out of the builder gives it back; the design
// must outlive it.
class RenderBudgetKeeper {
public:
    explicit RenderBudgetKeeper(CPattern& design) : m_design(design), m_saved(design.m_renderPixelBudget) {}
    ~RenderBudgetKeeper() { m_design.m_renderPixelBudget = m_saved; }
    RenderBudgetKeeper(const RenderBudgetKeeper&) = delete;
    RenderBudgetKeeper& operator=(const RenderBudgetKeeper&) = delete;
    int64_t Saved() const { return m_saved; }

private:
    CPattern& m_design;
    int32_t m_saved;
};

} // namespace

CClipboardLadder BuildClipboardLadder(CPattern& design, const CSize& screen) {
    CClipboardLadder ladder;
    RenderBudgetKeeper keeper(design);
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    const int64_t screenPixels = static_cast<int64_t>(screen.cx) * screen.cy;
    int64_t bestDistance = -1;
    for (int step = kFirstStep; step <= kLastStep; ++step) {
        // Computed in 64 bits and capped, as the budget field holds 32. On a 1920 x 1080 screen,
        // step 3 gives 62208 pixels.
        const int64_t pixels = std::min<int64_t>(screenPixels * step / 100, INT32_MAX);
        design.m_renderPixelBudget = static_cast<int32_t>(pixels);
        CSize size;
        design.GetRenderImageSize(size);
        if (!(size.cx > kMinSide && size.cx < kMaxSide && size.cy > kMinSide && size.cy < kMaxSide))
            continue;
        // Without a positive width every resolution is 0, so the spacing test below keeps only the
        // first size.
        const int resolution = width > 0 ? RoundToInt(size.cx / width) : 0;
        if (!ladder.m_sizes.empty() && resolution < ladder.m_sizes.back().m_resolution + kMinResolutionStep)
            continue;
        ladder.m_sizes.push_back({size.cx, size.cy, resolution});
        const int64_t distance = std::llabs(pixels - keeper.Saved());
        // Compares requested budgets, not the rendered areas; on a tie the earlier, smaller entry
        // stays selected.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            ladder.m_selected = static_cast<int>(ladder.m_sizes.size()) - 1;
        }
    }
    return ladder;
}

CString FormatClipboardSize(const CClipboardSize& size) {
    return PdfFormat("%d x %d ", size.m_width, size.m_height);
}

CString FormatClipboardResolution(const CClipboardSize& size) {
    return PdfFormat("%d", size.m_resolution);
}
