#pragma once
// The items of the new-design wizard's flat-kind list and picture sampling-mode combo, and how a kind or mode
// maps onto an item. The windows fill their controls from these tables.

#include "platform/WinTypes.h"

#include <span>

// One item: its kind code (or sampling mode) and its image in toolbar bitmap 210.
struct CChooserItem {
    int m_value;
    int m_image;
};

inline constexpr UINT kChooserBitmapId = 210;
inline constexpr int kChooserImageWidth = 16;
inline constexpr COLORREF kFlatKindMaskColor = RGB(192, 192, 192);
inline constexpr COLORREF kSamplingModeMaskColor = RGB(255, 0, 0);

// Peyote 1-9, sacred peyote, brick, reverse brick; item data = kind code.
std::span<const CChooserItem> GetFlatKindItems();
// The item showing the kind; item 0 when none does.
int FindFlatKindItem(int kind);

// "Контрастно", "Классически", "Точно", "Мягко"; value = the sampling mode the item stands for.
std::span<const CChooserItem> GetSamplingModeItems();
CString GetSamplingModeItemText(int item);
// The item showing the mode; item 0 for a mode without one.
int FindSamplingModeItem(int mode);

// The item data of the first selected item, or of item 0 when nothing is selected (-1 when there are no items).
int GetSelectedItemData(std::span<const int> itemData, int selectedItem);
