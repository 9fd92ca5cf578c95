/*
 * Renders a design into a picture that fits a client rectangle and paints it over a plain
 * background. The caller owns the picture between the two calls, and the render replaces it only
 * in its last step, after every check has passed.
 */
#include "view/PatternPreview.h"

#include "design/Pattern.h"
#include "imaging/Image.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/ExportRenderer.h"

bool RenderPatternPreview(CPattern& design, const CRect& client, int factor, COLORREF back,
                          std::unique_ptr<CImage>& image) {
    // Taken for its proportions: the picture's own pixel size is the one CalcFitSize returns.
    const CSize scaled = design.GetScaledSize(1000);
    // A design of no size has no aspect to fit.
    if (scaled.cx <= 0 || scaled.cy <= 0)
        return false;
    int width = 0, height = 0;
    CalcFitSize(client, scaled.cx, scaled.cy, width, height);
    if (width <= 0 || height <= 0)
        return false;
    std::unique_ptr<CBitmap> bitmap;
    if (!CreateScaledPatternBitmap(nullptr, design, CSize(width, height), factor, bitmap, back, nullptr, nullptr,
                                   nullptr, true, 0) ||
        bitmap == nullptr)
        return false;
    auto picture = std::make_unique<CImage>(bitmap.get());
    if (!picture->IsValid())
        return false;
    image = std::move(picture);
    return true;
}

void PaintPatternPreview(CDC* dc, const CRect& client, COLORREF back, CImage* image) {
    // Fills the whole client, so a null or invalid image still leaves a clean background.
    dc->FillSolidRect(&client, back);
    if (image != nullptr && image->IsValid())
        image->DrawFitted(dc, client, nullptr);
}
