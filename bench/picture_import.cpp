// The picture import at its largest: sampling a 1600 x 1600 loom from a 1600 x 1600 picture and reducing the
// sampled beads to 40 colours of a 461-colour palette; and one slider release of the colour adjustment on a
// 1000 x 1000 loom (the working copy, the transform and a 300 x 300 "after" picture at factor 4). Targets on one
// core: sampling 0.5 s, reduction 1 s, the slider release 250 ms.

#include "LoomDesign.h"
#include "controls/ColorFilterData.h"
#include "design/PictureImport.h"
#include "imaging/Image.h"
#include "picture_import/AdjustSession.h"
#include "view/DesignPictureRender.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

CColorSet Palette(int colours) {
    CColorSet p;
    for (int i = 0; i < colours; ++i)
        p.AddColor(CPaletteColor(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), std::to_string(i)));
    return p;
}

// A smooth picture: many distinct colours, as a photograph has.
std::unique_ptr<CImage> Picture(int side) {
    bool ok = false;
    auto picture = std::make_unique<CImage>(side, side, &ok, RGB(0, 0, 0));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture->SetPixelColor(x, y, RGB(x * 255 / side, y * 255 / side, (x + y) * 127 / side));
    return picture;
}

void SampleLoom1600(benchmark::State& state) {
    const CPattern loom = MakeLoomDesign(1600, Palette(461));
    const std::unique_ptr<CImage> picture = Picture(1600);
    CColorFilterData filter;
    filter.m_on = false;
    const CPictureImportRequest request(CPictureSampleParams(picture.get()), CRect(0, 0, 1600, 1600),
                                        CRect(0, 0, 1600, 1600));
    for (auto _ : state) {
        state.PauseTiming();
        CPattern design = loom;
        state.ResumeTiming();
        design.SampleBeadsFromPicture(request, filter, nullptr);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(SampleLoom1600)->Unit(benchmark::kMillisecond);

void ReduceLoom1600To40(benchmark::State& state) {
    CPattern loom = MakeLoomDesign(1600, Palette(461));
    const std::unique_ptr<CImage> picture = Picture(1600);
    CColorFilterData filter;
    filter.m_on = false;
    loom.SampleBeadsFromPicture(
        CPictureImportRequest(CPictureSampleParams(picture.get()), CRect(0, 0, 1600, 1600), CRect(0, 0, 1600, 1600)),
        filter, nullptr);
    const std::vector<CPaletteColor>& colours = loom.GetPart(0).m_palette.m_colors;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CBeadCell> beads = loom.GetPart(0).m_beads;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReduceMarkedBeadColors(beads, colours, 0, 40, 1, CString(), 0));
    }
}
BENCHMARK(ReduceLoom1600To40)->Unit(benchmark::kMillisecond);

void AdjustSliderRelease1000(benchmark::State& state) {
    const CPattern loom = MakeLoomDesign(1000, Palette(461));
    CAdjustSession session(loom);
    session.SetAfterChanged([&session] {
        benchmark::DoNotOptimize(RenderDesignImage(nullptr, session.GetWorkingCopy(), CSize(300, 300)));
    });
    session.Activate(0);
    int position = 60;
    for (auto _ : state) {
        session.SetPosition(0, 0, position);
        session.Release(0, 0);
        position = position == 60 ? 40 : 60;
    }
}
BENCHMARK(AdjustSliderRelease1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
