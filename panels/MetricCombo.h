#pragma once
// The colour-distance metric combo shared by the colour replacement and nearest-colours dialogs: its entries
// and the program-wide metric the replacement dialog keeps for the run.

#include "platform/WinTypes.h"

#include <vector>

class CPaletteColor;

struct CMetricEntry {
    CString m_text;
    int m_metric; // CRgbColor::GetDistanceBy's code
};

// "Солнце" 0 (CIE76 Lab), "Луна" 1 (weighted RGB), "Венера" 2 (HSL).
std::vector<CMetricEntry> GetMetricComboEntries();
// The entry FillMetricCombo selects for a metric: 0 for a value that is none of them.
int GetMetricComboSelection(int metric);

// The metric of the colour replacement dialog: 0 at start, kept while the program runs, never stored.
int GetColorGroupMetric();
void SetColorGroupMetric(int metric);

// Reorders the items (row indices) by ascending distance of their rows to the reference; equal distances keep
// their order.
void SortItemsByDistance(std::vector<int>& items, const std::vector<CPaletteColor>& rows,
                         const CPaletteColor& reference, int metric);
