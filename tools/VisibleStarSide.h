#pragma once
// The visible-star-side dialog's rule without its window: which radio shows the design's side and what a
// choice does to the design and the view.

#include "platform/WinTypes.h"

class CPattern;

enum : UINT {
    IDD_VISIBLE_STAR_SIDE = 2044,
    IDC_STAR_FRONT_SIDE = 2046,
    IDC_STAR_BACK_SIDE = 2048,
    IDI_STAR_SIDE = 881,
};

inline constexpr char kStarSideChangedMessageName[] = "StarVisibleSideChanged";

// What a side switch asks of the view and the main window.
class IStarSideView {
public:
    virtual ~IStarSideView() = default;
    // Redraws keeping zoom and scroll, then refreshes the colour counts and the pane (marking the design modified).
    virtual void RedrawAndRefresh() = 0;
    virtual void PostToMainWindow(const char* name) = 0;
};

// Any side but the front shows as the back.
UINT GetStarSideRadio(const CPattern& design);
// The radio's side; false for the side already shown, which changes nothing.
bool ChooseStarSide(CPattern& design, UINT radio, IStarSideView& view);
