/*
 * Runs a design through the export renderer into an off-screen bitmap and returns it as an image,
 * with null for an empty size, a failed render or an image without pixels.
 */
#include "view/DesignPictureRender.h"

#include "design/Pattern.h"
#include "imaging/Image.h"
#include "platform/dc/DC.h"
#include "view/ExportRenderer.h"

std::unique_ptr<CImage> RenderDesignImage(CDC* refDC, CPattern& design, const CSize& size) {
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    CScreenDC screen;
    CDC* reference = refDC != nullptr ? refDC : &screen;
    // Without beads the ground is the view's grey.
    const COLORREF back = design.HasBeads() ? design.m_backgroundColor : kNoDesignBackColor;
    std::unique_ptr<CBitmap> bitmap;
    if (!CreateScaledPatternBitmap(reference, design, size, 4, bitmap, back, nullptr, nullptr, nullptr, false, 0) ||
        !bitmap)
        return nullptr;
    auto picture = std::make_unique<CImage>(bitmap.get());
    if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return nullptr;
    return picture;
}
