// The open dialogs' previews as the dialogs make them on a selection change: a loom design file read through the
// design preview and painted bead by bead into a 200 x 200 area (100 x 100 and 1000 x 1000 beads; targets 100 ms
// and 2 s), and a 4000 x 3000 JPEG loaded by the picture object and drawn fitted into the picture preview
// (target 400 ms).

#include "LoomDesign.h"
#include "design/DesignFile.h"
#include "foundation/Numbers.h"
#include "imaging/Image.h"
#include "imaging/OlePicture.h"
#include "platform/dc/DC.h"
#include "view/DesignFilePreview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPreviewSide = 200;

// The process id keeps two runs at the same time from sharing files, and it stays the same until
// exit, so the clean-up can build the names again.
std::string TempPath(const std::string& name) {
    return "/tmp/stitchora-bench-" + std::to_string(getpid()) + "-" + name;
}

// The files written for the run go with it.
struct CTempFiles {
    // Runs at program exit, as the object is static. The list has to match the names made by
    // LoomFile and PhotoFile, so a new loom size needs an entry here. Removing a file that was not
    // written just fails, and the result is ignored.
    ~CTempFiles() {
        for (const char* name : {"loom100.wvd", "loom1000.wvd", "photo.jpg"})
            std::remove(TempPath(name).c_str());
    }
} g_tempFiles;

// A loom design file of side x side beads, written once per run.
const std::string& LoomFile(int side) {
    // A std::map leaves its entries in place when others are added, so the path returned for side
    // 100 stays valid after side 1000 is written.
    static std::map<int, std::string> files;
    std::string& path = files[side];
    // The library may call a benchmark several times to settle its iteration count; a filled path
    // spares the later calls the writing. An empty one means not yet written or failed, and is
    // tried again.
    if (path.empty()) {
        CColorSet palette;
        for (int i = 0; i < 64; ++i)
            palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), "M" + std::to_string(i)));
        CPattern design = MakeLoomDesign(side, palette);
        design.m_withoutOriginal = 1;
        design.m_beadEffect = 38;
        path = TempPath("loom" + std::to_string(side) + ".wvd");
        CDesignSaveResult saved;
        if (!WriteDesignFile(design, path, nullptr, saved))
            path.clear();
    }
    return path;
}

struct Canvas {
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kPreviewSide, kPreviewSide);
        dc.SelectObject(&bitmap);
    }
    CDC dc;
    CBitmap bitmap;
};

void BM_DesignPreview(benchmark::State& state) {
    const std::string& path = LoomFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the design file could not be written");
        return;
    }
    Canvas canvas;
    for (auto _ : state) {
        // A new preview on each pass, so reading the file is timed along with the painting.
        CDesignFilePreview preview;
        CString error;
        if (!preview.Load(path, error)) {
            state.SkipWithError("the design did not load");
            // SkipWithError does not leave the loop by itself, so the break is needed to keep from
            // painting a design that did not load.
            break;
        }
        preview.Paint(&canvas.dc, CRect(0, 0, kPreviewSide, kPreviewSide));
        benchmark::DoNotOptimize(canvas.dc.GetPixel(kPreviewSide / 2, kPreviewSide / 2));
    }
}

const std::string& PhotoFile() {
    // Runs once. Unlike LoomFile, a failure is kept too: the empty path stays for the rest of the
    // run.
    static const std::string path = [] {
        constexpr int kWidth = 4000, kHeight = 3000;
        bool ok = false;
        CImage image(kWidth, kHeight, &ok);
        std::mt19937 random(7);
        BYTE* bits = image.GetBits();
        // `ok` is tested before the row number, so no pixel is written when the image could not be
        // created.
        for (int y = 0; ok && y < kHeight; ++y) {
            BYTE* p = bits + static_cast<size_t>(y) * image.GetRowBytes();
            for (int x = 0; x < kWidth; ++x, p += 3) {
                // Between -4 and 4, added to all three channels of the pixel, so that the picture
                // is not a perfectly smooth gradient.
                const int noise = static_cast<int>(random() % 9) - 4;
                p[0] = static_cast<BYTE>(std::clamp(128 + 100 * std::sin(x / 300.0) + noise, 0.0, 255.0));
                // The clamp matters here: row 0 with noise -4 would be negative, and row 2999 with
                // noise 4 would be about 258.9. Neither fits a BYTE, and converting such a double
                // is undefined.
                p[1] = static_cast<BYTE>(std::clamp(y * 255.0 / kHeight + noise, 0.0, 255.0));
                p[2] = static_cast<BYTE>(std::clamp(128 + 90 * std::cos((x + y) / 450.0) + noise, 0.0, 255.0));
            }
        }
        const std::string file = TempPath("photo.jpg");
        return ok && image.SaveAs(file) ? file : std::string();
    }();
    return path;
}

void BM_PicturePreview(benchmark::State& state) {
    const std::string& path = PhotoFile();
    if (path.empty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    Canvas canvas;
    // 200 x 150 has the 4:3 shape of the 4000 x 3000 photo.
    const CRect client(0, 0, kPreviewSide, kPreviewSide * 3 / 4);
    for (auto _ : state) {
        COlePicture picture;
        if (!picture.LoadFromFile(path)) {
            state.SkipWithError("the picture did not load");
            break;
        }
        const CSize size = picture.GetSizeInPixels(nullptr);
        picture.Render(&canvas.dc, FitRectKeepingAspect(client, size.cx, size.cy), nullptr);
        benchmark::DoNotOptimize(canvas.dc.GetPixel(10, 10));
    }
}

} // namespace

// The arguments are the loom's side in beads: 100 means ten thousand beads and 1000 a million.
BENCHMARK(BM_DesignPreview)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturePreview)->Unit(benchmark::kMillisecond);
