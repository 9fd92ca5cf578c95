#pragma once
// The wizard's flat-kind list and sampling-mode combo filled from the design model's tables, with their pictures
// cut from toolbar bitmap 210.

#include "platform/WinTypes.h"

class wxBitmapComboBox;
class wxListCtrl;

// Twelve items with kind names, images and kind codes as item data; the kind's item selected (item 0 when none).
bool FillFlatKindList(wxListCtrl& list, int kind);
// The column width that shows every kind's name whole, its image included, in the list's font.
int FlatKindColumnWidth(const wxListCtrl& list);
// The four modes with their pictures; the mode's item selected.
bool FillSamplingModeCombo(wxBitmapComboBox& combo, int mode);
// The item data of the first selected item, else of item 0.
int GetSelectedItemData(wxListCtrl& list);
