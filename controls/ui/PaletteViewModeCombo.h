#pragma once
// The palette view-mode combo: "Все цвета", "Использованные цвета", "Выбранные цвета" and "Выбор цветов дизайна...",
// each with its picture, the mode as the item's data.

class wxBitmapComboBox;
class wxWindow;

// A read-only picture combo, as wide as `width` (-1: as its items need once filled).
wxBitmapComboBox* CreatePaletteViewModeCombo(wxWindow* parent, int width = -1);
// Fills the combo with the first `count` modes (2 to 4) and selects `mode`, clamped to the last one shown.
void FillPaletteViewModeCombo(wxBitmapComboBox* combo, int count, int mode);
