/*
 * Builds the About box's texts and paints its background spirals through the pixel callbacks of a
 * surface. Each spiral is a row of dots drawn again and again under a transform that changes after
 * every row. That transform is shared, so the order of the two spirals matters.
 */
#include "palette_editor/AboutRules.h"

#include "foundation/InstallServices.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "resources/ids/QZ_RU.h"

#include <cmath>

namespace tintarium {

CString FormatVersionText(const CString& buildDate) {
    // LocalizeDateText changes its argument in place, so it works on a copy.
    CString date = buildDate;
    LocalizeDateText(date);
    return LoadResString(IDS_VERSION_WORD) + ": " + date;
}

CString FormatVersionText() {
    return FormatVersionText(__DATE__);
}

CString FormatAboutTitle(const CString& format) {
    const CString product = ProductTitleRu() + " " + platform::Utf8ToCp1251("версия") + " " + kEditorVersion;
    return FormatString(format.c_str(), product.c_str());
}

// A weighted mean, so c + d must not be 0. With old 100, k 0, c 7 and d 3 it gives (700 + 765) /
// 10 = 146.
BYTE BlendSpiralChannel(BYTE old, int k, int c, int d) {
    return static_cast<BYTE>((c * old + d * (255 - 4 * k)) / (c + d));
}

void DrawSpiral(CSpiralSurface& surface, int a, int b, int c, int d, KAffine& transform) {
    const int originX = a / 2;
    const int originY = b / 2;
    for (int row = 0; row < 361; ++row) {
        for (int k = 0; k <= 50; ++k) {
            float wx = 0, wy = 0;
            transform.Map(static_cast<float>(50 + 4 * k), 0.0f, wx, wy);
            const int x = originX + static_cast<int>(std::lround(wx));
            const int y = originY - static_cast<int>(std::lround(wy));
            if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
                continue;
            const COLORREF old = surface.get(x, y);
            surface.set(x, y,
                        RGB(BlendSpiralChannel(GetRValue(old), k, c, d), BlendSpiralChannel(GetGValue(old), k, c, d),
                            BlendSpiralChannel(GetBValue(old), k, c, d)));
        }
        // These steps accumulate over the 361 rows, so their order shapes the spiral.
        transform.Translate(5.0f, 5.0f);
        transform.Scale(0.98f, 0.98f);
        transform.Rotate(5.0f, 0.0f, 0.0f);
    }
}

void DrawAboutSpirals(CSpiralSurface& surface) {
    const int w = surface.width;
    const int h = surface.height;
    // The second spiral goes on with the transform the first one left.
    KAffine transform;
    // On a 400 x 400 surface the origins are (100, 140) and (400, 350).
    DrawSpiral(surface, (4 * w) / 8, (14 * h) / 20, 7, 3, transform);
    DrawSpiral(surface, (8 * w) / 4, (7 * h) / 4, 3, 2, transform);
}

} // namespace tintarium
