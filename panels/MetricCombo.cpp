// The colour-distance metric combo.

#include "panels/MetricCombo.h"

#include "foundation/StringResources.h"
#include "palette/PaletteColor.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {
// Supplies the metric choices, holds the chosen metric for the whole program and sorts row indices
// by colour distance.
int g_colorGroupMetric = 0;
}

std::vector<CMetricEntry> GetMetricComboEntries() {
    return {
        {LoadResString(IDS_METRIC_SUN), 0}, {LoadResString(IDS_METRIC_MOON), 1}, {LoadResString(IDS_METRIC_VENUS), 2}};
}

int GetMetricComboSelection(int metric) {
    return metric >= 0 && metric <= 2 ? metric : 0;
}

int GetColorGroupMetric() {
    return g_colorGroupMetric;
}

void SetColorGroupMetric(int metric) {
    g_colorGroupMetric = metric;
}

void SortItemsByDistance(std::vector<int>& items, const std::vector<CPaletteColor>& rows,
                         const CPaletteColor& reference, int metric) {
    const auto distance = [&](int row) {
        // An index outside the rows gets a huge distance and so sorts to the end, instead of
        // reading past the vector.
        return row >= 0 && row < static_cast<int>(rows.size()) ? reference.GetDistanceBy(metric, rows[row]) : 1e30f;
    };
    std::vector<std::pair<float, int>> keyed;
    keyed.reserve(items.size());
    for (int item : items)
        keyed.emplace_back(distance(item), item);
    // Compares the distances alone, which leaves ties in their incoming order: items 3, 1, 2 at
    // distances 5, 2, 5 become 1, 3, 2.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].second;
}
