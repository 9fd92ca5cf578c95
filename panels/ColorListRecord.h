#pragma once
// The stored view settings of a colour list: the colour-list data record followed by the list's own reserve,
// kept under a value name of its owner. Owners that share a value name share the layout.

#include "palette/ColorListData.h"
#include "platform/WinTypes.h"

#include <vector>

inline constexpr uint32_t kColorListReserveBytes = 64;

// Value names of the owners of colour lists.
inline constexpr const char* kColorCtrlPaneValue = "ColorCtrlPane_18_May_2021";
inline constexpr const char* kPalettePropPageValue = "PalettePropPage_18_May_2021";
inline constexpr const char* kPaletteSymbolsPageValue = "PaletteSymbolsCustomizeColorPage_18_May_2021";

uint32_t GetColorListRecordSize(const CColorListData& data);
// The record and the zero reserve; false when the record could not be written.
bool WriteColorListRecord(const CColorListData& data, std::vector<BYTE>& bytes);
// False on short or damaged bytes; the data is then reset to its kind's defaults.
bool ReadColorListRecord(const BYTE* bytes, size_t size, CColorListData& data);

// Reads the record stored under the value name; false (and the kind's defaults) when none is usable.
bool LoadColorListViewParams(const CString& valueName, CColorListData& data);
// Failures are silent: the next start uses whatever is stored.
void SaveColorListViewParams(const CString& valueName, const CColorListData& data);

// The view settings a colour list starts with: the stored record, or the owner's defaults when none is usable;
// kind 2 always lets the usage column be edited.
CColorListData MakeColorListViewParams(const CString& valueName, bool keepSelection, int listKind);
