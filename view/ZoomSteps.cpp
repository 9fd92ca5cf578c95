/*
 * Converts zoom percentages to combo texts and typed text back, using one "%d%%" format so a typed
 * zoom reads like a listed one. A rejected entry falls back to the parent's zoom, clamped, or to
 * 100 when no callback is given.
 */
#include "view/ZoomSteps.h"

#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdio>

namespace {

CString PercentText(int percent) {
    char text[24];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

} // namespace

int ClampZoomPercent(int percent) {
    const auto value = static_cast<unsigned>(percent);
    if (value < static_cast<unsigned>(kMinZoomPercent))
        return kMinZoomPercent;
    if (value > static_cast<unsigned>(kMaxZoomPercent))
        return kMaxZoomPercent;
    return percent;
}

std::vector<std::pair<CString, int>> GetScaleListItems(bool withFit) {
    std::vector<std::pair<CString, int>> items;
    const int count = withFit ? 15 : 14;
    for (int i = 0; i < count; ++i) {
        const int value = kZoomSteps[i];
        items.emplace_back(value == -1 ? LoadResString(IDS_ZOOM_FIT) : PercentText(value), value);
    }
    return items;
}

bool ParseScaleText(CString& text, int& percent, const std::function<int()>& getParentZoom) {
    // atoi of the leading digits, held above the range once it leaves it so long digit runs cannot overflow.
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // "99999" stops at 9999, which still fails the range check; the largest value reachable is
        // 3000 * 10 + 9 = 30009.
        value = value > kMaxZoomPercent ? value : value * 10 + (c - '0');
    }
    // Set even when the answer is false, and unclamped: "abc" gives 0.
    percent = value;
    if (value >= kMinZoomPercent && value <= kMaxZoomPercent) {
        text = PercentText(value);
        return true;
    }
    text = PercentText(ClampZoomPercent(getParentZoom ? getParentZoom() : 100));
    return false;
}
