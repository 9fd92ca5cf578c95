/*
 * Turns the scroll state of a large view into the small preview that stands for it, and a drag on
 * that preview back into scrolling. CalcRelativeViewport reduces the view to fractions,
 * CalcNavigationRects lays them over the centred thumbnail, and PaintNavigationPreview draws the
 * result. For a drag, CalcDragScales works from those same two rectangles and ScaleDrag applies
 * its factors. Loading and storing the window rectangle stand apart from this.
 */
#include "view/NavigationRules.h"

#include "foundation/Numbers.h"
#include "foundation/SerializeValue.h"
#include "imaging/Image.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <algorithm>

CRelViewport CalcRelativeViewport(const CSize& total, const CSize& client, const CPoint& scroll) {
    // An axis with no extent yields 1.0 instead of dividing by zero. With a total of 2000, a
    // client of 500 and a scroll of 300, the offset is 0.15 and the size 0.25.
    const auto part = [](double a, int whole) { return whole > 0 ? std::min(1.0, a / whole) : 1.0; };
    CRelViewport v;
    v.x = part(scroll.x, total.cx);
    v.y = part(scroll.y, total.cy);
    v.width = part(client.cx, total.cx);
    v.height = part(client.cy, total.cy);
    return v;
}

void CalcNavigationRects(const CRect& client, const CSize& pictureSize, const CRelViewport& viewport,
                         CRect& pictureRect, CRect& viewportRect) {
    pictureRect.left = client.left + (client.Width() - pictureSize.cx) / 2;
    pictureRect.top = client.top + (client.Height() - pictureSize.cy) / 2;
    pictureRect.right = pictureRect.left + pictureSize.cx;
    pictureRect.bottom = pictureRect.top + pictureSize.cy;
    const double w = pictureRect.Width();
    const double h = pictureRect.Height();
    const double xl = pictureRect.left + w * viewport.x;
    const double yt = pictureRect.top + h * viewport.y;
    // The far edges are rounded from the unrounded near ones, so rounding errors do not add up. A
    // picture 100 wide at left 50, with x 0.15 and width 0.25, gives edges 65 and 90.
    viewportRect = CRect(RoundToInt(xl), RoundToInt(yt), RoundToInt(w * viewport.width + xl),
                         RoundToInt(h * viewport.height + yt));
}

void CalcDragScales(const CSize& total, const CSize& client, const CRect& pictureRect, const CRect& viewportRect,
                    double& scaleX, double& scaleY) {
    // The room the frame has to move in. A picture of 100 and a frame of 25 leave 75, so a total
    // of 2000 with a client of 500 scales by 1500 / 75 = 20.
    const int fx = pictureRect.Width() - viewportRect.Width();
    const int fy = pictureRect.Height() - viewportRect.Height();
    scaleX = fx > 0 ? static_cast<double>(total.cx - client.cx) / fx : 0.0;
    scaleY = fy > 0 ? static_cast<double>(total.cy - client.cy) / fy : 0.0;
}

CPoint ScaleDrag(int dx, int dy, double scaleX, double scaleY) {
    return CPoint(RoundToInt(dx * scaleX), RoundToInt(dy * scaleY));
}

bool IsDraggableFrame(const CRect& pictureRect, const CRect& viewportRect, const CPoint& point) {
    return viewportRect != pictureRect && viewportRect.PtInRect(point);
}

CRect LoadNavigationRect() {
    CRect rect;
    // The binding writes the value back when it ends: the same bytes, or the default's.
    { CSerializeValue<CRect> value(kNavigationPosValue, &rect, CRect(-1, 0, 0, 0)); }
    return rect;
}

void StoreNavigationRect(const CRect& rect) {
    CRect kept;
    // Declared after kept, so it is destroyed first, while the rectangle it points to still
    // exists. The assignment must follow the binding's construction, which fills kept itself.
    CSerializeValue<CRect> value(kNavigationPosValue, &kept, rect);
    // The destructor writes what the binding holds.
    kept = rect;
}

void PaintNavigationPreview(CDC* dc, const CRect& client, COLORREF back, CImage* image, const CSize& pictureSize,
                            const CRelViewport& viewport) {
    dc->FillSolidRect(&client, back);
    if (image != nullptr && image->IsValid())
        image->Draw(dc, (client.Width() - image->GetWidth()) / 2, (client.Height() - image->GetHeight()) / 2);
    if (!(viewport.width > 0 && viewport.height > 0))
        return;
    CRect pictureRect, frame;
    CalcNavigationRects(client, pictureSize, viewport, pictureRect, frame);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0x008000);
    CPen* old = dc->SelectObject(&pen);
    for (int pass = 0; pass < 2; ++pass) {
        const auto line = [dc](int x0, int y0, int x1, int y1) {
            dc->MoveTo(x0, y0);
            dc->LineTo(x1, y1);
        };
        line(frame.left, frame.top, frame.right, frame.top);
        line(frame.left, frame.bottom - 1, frame.right, frame.bottom - 1);
        line(frame.left, frame.top, frame.left, frame.bottom - 1);
        line(frame.right, frame.top, frame.right, frame.bottom - 1);
        frame.DeflateRect(1, 1);
    }
    // The pen has to leave the device context before its destructor deletes it at the end of the
    // function.
    dc->SelectObject(old);
}
