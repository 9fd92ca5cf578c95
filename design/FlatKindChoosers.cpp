/*
 * Holds two fixed item tables and translates between stored values and item positions. Find
 * functions turn a value into the item to select, and GetSelectedItemData turns a selection back
 * into its value.
 */
#include "design/FlatKindChoosers.h"

#include "platform/CodePage.h"

namespace {

// Position is not kind minus 1: kind 13 is item 9, just before kind 10 at item 10.
constexpr CChooserItem kFlatKinds[] = {{1, 6}, {2, 6}, {3, 6}, {4, 6},  {5, 6},   {6, 6},
                                       {7, 6}, {8, 6}, {9, 6}, {13, 8}, {10, 10}, {12, 4}};

constexpr CChooserItem kSamplingModes[] = {{2, 0}, {3, 11}, {0, 12}, {1, 13}};

int FindItem(std::span<const CChooserItem> items, int value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].m_value == value)
            return static_cast<int>(i);
    // A result of 0 means either the first item or no match.
    return 0;
}

} // namespace

std::span<const CChooserItem> GetFlatKindItems() {
    return kFlatKinds;
}

int FindFlatKindItem(int kind) {
    return FindItem(kFlatKinds, kind);
}

std::span<const CChooserItem> GetSamplingModeItems() {
    return kSamplingModes;
}

CString GetSamplingModeItemText(int item) {
    // Parallel to kSamplingModes, so both must keep the same order: item 0 is mode 2.
    static const char* const kTexts[] = {"Контрастно", "Классически", "Точно", "Мягко"};
    if (item < 0 || item >= static_cast<int>(std::size(kTexts)))
        return {};
    return platform::Utf8ToCp1251(kTexts[item]);
}

int FindSamplingModeItem(int mode) {
    return FindItem(kSamplingModes, mode);
}

int GetSelectedItemData(std::span<const int> itemData, int selectedItem) {
    if (itemData.empty())
        return -1;
    if (selectedItem < 0 || selectedItem >= static_cast<int>(itemData.size()))
        selectedItem = 0;
    return itemData[selectedItem];
}
