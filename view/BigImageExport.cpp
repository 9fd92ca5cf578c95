/*
 * Writes a design into a BMP file strip by strip, so that only one strip's bitmap is held at a
 * time. An attempt works out the picture and legend sizes, creates the file, renders and pastes
 * the bands from the design's fraction 1 down to 0, and draws the legend last into the space left
 * for it. The settings object carries the resolution in and the error text out.
 * RenderBigImageByBands repeats the whole attempt with more and therefore smaller bands until one
 * succeeds.
 */
#include "view/BigImageExport.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/BmpByRows.h"
#include "imaging/Image.h"
#include "platform/dc/GdiObjects.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ExportRenderer.h"
#include "view/OutputServices.h"
#include "view/RenderProgress.h"

#include <memory>
#include <new>

namespace {

constexpr int kMaxBands = 10;

// The band limits in the messages: per cent of the design's height.
int Percent(double fraction) {
    return RoundToInt(fraction * 100);
}

void Fail(CImageExportParam& settings, const CString& message) {
    settings.SetError(CString());
    settings.SetErrorText(message.c_str());
}

bool RenderBand(CPattern& band, const CRenderRequest& request, CBitmap& bitmap, CSize* beadSize) {
    return CreateBitmapForImage(nullptr, bitmap, band, request, 1, beadSize);
}

// The progress bar of one attempt, closed however the attempt ends.
class CBandProgress {
public:
    // The sink stays null when no bar is wanted or none is available, so each use tests it. It is
    // borrowed, not owned: the destructor only ends the progress.
    CBandProgress(bool shown, int range, int bands) : m_sink(shown ? GetRenderProgress() : nullptr) {
        if (m_sink == nullptr)
            return;
        m_sink->SetColors(0xFF00FF, 0x800000);
        m_sink->Begin(range, FormatString("%s %d", LoadResString(IDS_EXPORTING_PICTURE).c_str(), bands));
    }
    ~CBandProgress() {
        if (m_sink != nullptr)
            m_sink->End();
    }
    platform::IProgressSink* Sink() const { return m_sink; }

private:
    platform::IProgressSink* m_sink;
};

} // namespace

void CopyImageRowsToBmp(const CImage& band, CBmpByRows& file, int firstRow, platform::IProgressSink* progress,
                        int* counter) {
    const int columns = std::min(band.GetWidth(), file.GetWidth());
    // A band reaching past the file's last row is cut, and a first row beyond the file gives a
    // count of zero or less, so nothing is copied.
    const int rows = std::min(band.GetHeight(), file.GetHeight() - firstRow);
    for (int y = 0; y < rows; ++y) {
        // The row is read before it is changed because the band may be narrower than the file:
        // columns it does not cover, such as a legend strip on the right, keep their content.
        if (!file.ReadRow(firstRow + y, 0))
            return;
        for (int x = 0; x < columns; ++x) {
            COLORREF color = 0;
            if (band.GetPixelColor(x, y, color))
                file.SetPixel(x, color);
        }
        if (progress != nullptr && counter != nullptr)
            progress->SetPos(++*counter);
        file.WriteRow();
    }
}

bool SaveHugePatternImageWithColorTableByRows(CPattern& design, const CString& path, CImageExportParam& settings,
                                              int bands, CSize& resolution, CExportSizeRecord* size, bool progress,
                                              CSize* beadSize, const BandRenderer& renderer) {
    // At least one band, since the step below divides by this number.
    bands = std::max(1, bands);
    const CGridPageData& grid = design.m_grid[0];
    const void* exportMark = grid.m_shown != 0 || grid.m_flag2 != 0 ? &grid : nullptr;
    const void* spare = design.m_grid[1].m_shown != 0 ? &design.m_grid[1] : nullptr;

    const int dpi = settings.GetResolution();
    // Sizes in 64 bits: a picture the file cannot hold is refused before anything is rendered.
    const int64_t w64 = RoundToInt(dpi * design.m_physicalWidth);
    const int64_t h64 = RoundToInt(dpi * design.m_physicalHeight);
    // These clamped values serve the calls that take an int; the size check further down uses the
    // 64-bit ones, so clamping cannot hide an oversized picture.
    const int W = static_cast<int>(std::clamp<int64_t>(w64, 0, INT32_MAX));
    const int H = static_cast<int>(std::clamp<int64_t>(h64, 0, INT32_MAX));
    // The bead size comes from the first part alone; a design without parts leaves the caller's
    // record untouched.
    if (size != nullptr && design.HasParts()) {
        const CDesignPart& part = design.GetPart(0);
        *size = CExportSizeRecord{W, H, RoundToInt(dpi * part.m_beadWidth), RoundToInt(dpi * part.m_beadHeight), 1};
    }
    const int position = settings.m_colorMapPosition;
    CSize legend(0, 0);
    IOutputServices* output = GetOutputServices();
    // Position 0 puts the legend below the design, 1 to its right, and 2 asks for none. When the
    // layout fails the legend size becomes empty and the picture is exported without it.
    if (position != 2 && output != nullptr && !output->LayoutColorMap(design, W, H, position, legend))
        legend = CSize(0, 0);
    const int LW = position == 1 ? legend.cx : 0;
    const int LH = position == 0 ? legend.cy : 0;
    settings.m_requestedSize = CSize(W, H);
    // Each attempt starts these amounts at zero, so nothing from an earlier band count is carried
    // over.
    if (position == 0 || position == 1)
        for (CDesignPart& part : design.m_parts)
            for (int i = 0; i < part.m_palette.GetColorCount(); ++i)
                part.m_palette.GetColor(i)->m_needleAmount = 0;

    const int64_t fileWidth = w64 + LW, fileHeight = h64 + LH;
    CBmpByRows file(CSize(static_cast<int>(std::min<int64_t>(fileWidth, INT32_MAX)),
                          static_cast<int>(std::min<int64_t>(fileHeight, INT32_MAX))));
    // The physical size grows with the legend so that the dots per inch stay the same: 5 inches at
    // 200 dpi are 1000 pixels, a legend of 250 gives the factor 1.25, and 1250 pixels over 6.25
    // inches are again 200.
    const double xFactor = position == 1 && W > 0 ? static_cast<double>(W + LW) / W : 1.0;
    const double yFactor = position == 0 && H > 0 ? static_cast<double>(H + LH) / H : 1.0;
    file.SetPhysicalSize(xFactor * design.m_physicalWidth, yFactor * design.m_physicalHeight);
    resolution = CSize(RoundToInt(fileWidth / (xFactor * design.m_physicalWidth)),
                       RoundToInt(fileHeight / (yFactor * design.m_physicalHeight)));

    CBandProgress bar(progress, static_cast<int>(std::min<int64_t>(h64 + 2 * int64_t(LH), INT32_MAX)), bands);
    int counter = 0;
    int error = CBmpByRows::ERROR_CREATE;
    // The BMP header stores the file size in 32 bits, hence the last limit. A picture that is too
    // large never reaches the file creation.
    const bool tooLarge = W <= 0 || H <= 0 || fileWidth > INT32_MAX || fileHeight > INT32_MAX ||
                          file.GetImageSize() + CBmpByRows::GetHeaderSize() > UINT32_MAX;
    // The file creation counts its rows into the bar when the bar is the main frame's own.
    if (tooLarge || !file.Create(path.c_str(), &error, dynamic_cast<IProgress*>(bar.Sink()), &counter, 255)) {
        const UINT kinds[] = {IDS_BMP_CREATE_ERROR, IDS_WRITE_FAILED, IDS_NO_MEMORY};
        // The creation's error code indexes the table; the clamp keeps an unexpected code inside
        // it.
        const UINT kind = tooLarge ? IDS_BMP_CREATE_ERROR : kinds[std::clamp(error, 0, 2)];
        Fail(settings, FormatString(LoadResString(IDS_HUGE_RESOLUTION).c_str(), dpi, "\r\n",
                                    static_cast<int>(std::min<int64_t>(fileWidth, INT32_MAX)),
                                    static_cast<int>(std::min<int64_t>(fileHeight, INT32_MAX))) +
                           "\r\n" + LoadResString(kind));
        return false;
    }

    // The conditional yields a temporary, which this reference keeps alive until the function
    // returns.
    const BandRenderer& render = renderer ? renderer : BandRenderer(RenderBand);
    const double step = 1.0 / bands;
    double hi = 1.0;
    int pasted = 0;
    try {
        for (int i = 0; i < bands; ++i, hi -= step) {
            // The last band ends at exactly 0, because repeated subtraction of a step such as 1/3
            // can leave a small remainder.
            const double lo = i + 1 == bands ? 0.0 : hi - step;
            std::unique_ptr<CPattern> band = design.ExtractRowBand(lo, hi);
            if (!band) {
                Fail(settings, FormatString(LoadResString(IDS_BAND_FAILED).c_str(), Percent(lo), Percent(hi)));
                file.Discard();
                return false;
            }
            // The band takes these drawing settings from the design, so that all strips look
            // alike.
            band->m_grid[0] = design.m_grid[0];
            band->m_symbolMode = design.m_symbolMode;
            band->m_contourFlags = design.m_contourFlags;
            CRenderRequest request;
            request.m_width = W;
            // The last band takes what the others left, so the bands fill the height exactly.
            request.m_height = i + 1 == bands ? H - pasted : RoundToInt(step * H);
            request.m_backColor = design.m_backgroundColor;
            request.m_exportMark = exportMark;
            request.m_spare = spare;
            request.m_pErrors = &settings;
            request.m_bSourceRect = 1;
            // Full width, and the band's share of the height as fractions of the whole design.
            request.m_sourceRect = CDoubleRect{CDoublePoint(0, lo), CDoublePoint(1, hi)};
            CBitmap bitmap;
            // With few rows and many bands the height can round to nothing: 3 rows in 10 bands ask
            // for 0, which counts as a failed render.
            if (request.m_height <= 0 || !render(*band, request, bitmap, beadSize)) {
                Fail(settings, FormatString(LoadResString(IDS_RENDER_FAILED).c_str(), Percent(lo), Percent(hi)));
                file.Discard();
                return false;
            }
            CImage picture(&bitmap);
            // A legend below the design occupies the file's first LH rows, so the bands start
            // above them.
            CopyImageRowsToBmp(picture, file, pasted + LH, bar.Sink(), &counter);
            // Counts the rows really made, from which the last band's height follows: 1000 rows in
            // 3 bands become 333, 333 and 334.
            pasted += picture.GetHeight();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory ends only this attempt; the caller can try again with smaller
        // bands.
        Fail(settings, LoadResString(IDS_NO_MEMORY));
        file.Discard();
        return false;
    }
    // The band renders were handed the same settings, so the whole picture's size is set once
    // more.
    settings.m_requestedSize = CSize(W, H);
    bool ok = true;
    if (LW > 0 || LH > 0) {
        // The wire lengths are brought up to date before the legend is drawn.
        design.UpdateWireLengths();
        ok = output != nullptr && output->DrawColorMapToBmp(design, file, W, H, position);
    }
    if (!ok) {
        file.Discard();
        return false;
    }
    // Success is reported only once the file has closed without error.
    if (!file.Close()) {
        Fail(settings, LoadResString(IDS_WRITE_FAILED));
        return false;
    }
    return true;
}

bool RenderBigImageByBands(CPattern& design, const CString& path, CImageExportParam& settings, CSize& resolution,
                           CExportSizeRecord* size, const BandRenderer& renderer) {
    // Any failure leads to the next count, and each attempt starts the file anew. After the last
    // one the settings hold the latest error text that was set.
    for (int bands = 1; bands <= kMaxBands; ++bands)
        if (SaveHugePatternImageWithColorTableByRows(design, path, settings, bands, resolution, size, true, nullptr,
                                                     renderer))
            return true;
    return false;
}
