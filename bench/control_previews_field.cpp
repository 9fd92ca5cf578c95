// Speed of the colour picker's hue/saturation field paint (target: a 300 x 300 field within 10 ms).
#include "controls/ColorFields.h"
#include "platform/dc/DC.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

void ColorFieldPaint(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, side, side);
    dc.SelectObject(&bitmap);
    CMirrorSelectorFace field(RGB(40, 120, 200));
    const CRect client(0, 0, side, side);
    // A hue/saturation field: a different colour every few pixels along its diagonal, not one fill.
    field.Paint(&dc, client);
    std::set<COLORREF> diagonal;
    for (int i = 0; i < side; ++i)
        diagonal.insert(dc.GetPixel(i, i));
    RequireInput(static_cast<int>(diagonal.size()) >= side / 4, "the field painted " + std::to_string(diagonal.size()) +
                                                                  " colours along its diagonal");
    for (auto _ : state) {
        field.Paint(&dc, client);
        benchmark::DoNotOptimize(dc.GetPixel(side / 2, side / 2));
    }
    state.SetLabel("ms per paint, target 10 at 300");
}
BENCHMARK(ColorFieldPaint)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
