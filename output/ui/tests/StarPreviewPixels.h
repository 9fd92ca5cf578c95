#pragma once
// The star word chart's square preview as a person finds it: the plain panel beside the lists, and the square
// inside its frame, read from the frame's grey top and left edges.

#include "output/ui/WordChartDialogs.h"
#include "platform/WinTypes.h"

#include <wx/image.h>
#include <wx/panel.h>

namespace wordchart_test {

// The largest plain panel of the window: the preview.
inline wxWindow* PreviewPanel(const CLegendDlgStar* dialog) {
    wxWindow* found = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (child->GetClassInfo() == wxCLASSINFO(wxPanel) &&
            (found == nullptr || child->GetSize().x * child->GetSize().y > found->GetSize().x * found->GetSize().y))
            found = child;
    return found;
}

// The square the frame encloses in the panel's pixels; empty while no frame is painted.
inline CRect FramedSquare(const wxImage& pixels) {
    const auto grey = [&](int x, int y) {
        return pixels.GetRed(x, y) == 128 && pixels.GetGreen(x, y) == 128 && pixels.GetBlue(x, y) == 128;
    };
    int first = -1, last = -1;
    for (int x = 0; pixels.IsOk() && pixels.GetHeight() > 0 && x < pixels.GetWidth(); ++x)
        if (grey(x, 0)) {
            first = first < 0 ? x : first;
            last = x;
        }
    if (first < 0)
        return CRect();
    int bottom = 0;
    while (bottom + 1 < pixels.GetHeight() && grey(first, bottom + 1))
        ++bottom;
    return CRect(first + 1, 1, last + 1, bottom + 1);
}

} // namespace wordchart_test
