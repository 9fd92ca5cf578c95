#pragma once
// What the About box shows and draws, without the dialog: the version line, the title line and the two
// spirals of fading dots over its background.

#include "app/Affine.h"
#include "platform/WinTypes.h"

#include <functional>

namespace tintarium {

inline constexpr char kEditorVersion[] = "3.34";

// "Версия: 22 Сен 2026" for the build date "Sep 22 2026"; a date that cannot be read stays as it is.
CString FormatVersionText(const CString& buildDate);
CString FormatVersionText();
// The title line's template filled with the product title and the version.
CString FormatAboutTitle(const CString& format);

// One dot of a spiral row: the old channel blended toward the row's grey, 255 - 4k.
BYTE BlendSpiralChannel(BYTE old, int k, int c, int d);

// Pixel access of the surface the spirals are drawn on; reads and writes outside it do nothing.
struct CSpiralSurface {
    int width = 0;
    int height = 0;
    std::function<COLORREF(int x, int y)> get;
    std::function<void(int x, int y, COLORREF)> set;
};

// One spiral with viewport origin (a / 2, b / 2), y growing upward, continuing the transform it is given.
void DrawSpiral(CSpiralSurface& surface, int a, int b, int c, int d, KAffine& transform);
// Both spirals of the box's background for a client area of w x h.
void DrawAboutSpirals(CSpiralSurface& surface);

} // namespace tintarium
