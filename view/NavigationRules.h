#pragma once
// The navigation window's arithmetic: the part of the design the view shows as fractions of the whole, the
// green frame over the thumbnail, the drag scales that turn preview pixels into view pixels, the stored window
// rectangle, and the thumbnail's paint.

#include "platform/WinTypes.h"

class CDC;
class CImage;

// x, y, width and height, each 0..1 of the picture.
struct CRelViewport {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// From the view's total scrolled size, its client size and its scroll position; values above 1 become 1.
CRelViewport CalcRelativeViewport(const CSize& total, const CSize& client, const CPoint& scroll);

// The picture of pictureSize centred in the client rectangle, and the viewport's rectangle over it.
void CalcNavigationRects(const CRect& client, const CSize& pictureSize, const CRelViewport& viewport,
                         CRect& pictureRect, CRect& viewportRect);

// View pixels per preview pixel: (total - client) / (picture - viewport) per axis, 0 where the frame fills it.
void CalcDragScales(const CSize& total, const CSize& client, const CRect& pictureRect, const CRect& viewportRect,
                    double& scaleX, double& scaleY);
// A drag in preview pixels as a scroll in view pixels, rounded half away from zero.
CPoint ScaleDrag(int dx, int dy, double scaleX, double scaleY);

// Whether a press at the point starts a drag (or the mouse hovers the frame): inside a frame that does not
// cover the whole picture.
bool IsDraggableFrame(const CRect& pictureRect, const CRect& viewportRect, const CPoint& point);

// The window rectangle stored under "NavigationDlgPos_12_Feb": left, top, right, bottom; (-1, 0, 0, 0) unless
// exactly 16 bytes are stored.
constexpr const char* kNavigationPosValue = "NavigationDlgPos_12_Feb";
CRect LoadNavigationRect();
void StoreNavigationRect(const CRect& rect);

// The thumbnail centred on the background, then the two-pixel green frame when the viewport has a size.
void PaintNavigationPreview(CDC* dc, const CRect& client, COLORREF back, CImage* image, const CSize& pictureSize,
                            const CRelViewport& viewport);
