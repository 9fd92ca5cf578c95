#include "foundation/Placement.h"

#include "foundation/Rotation.h"

#include <algorithm>

CRect ComputeWindowBesideRect(const CSize& windowSize, const CRect& referenceClient, const CRect& referenceWindow,
                              bool keepLeft, int divisor, const CRect& screen) {
    const int width = windowSize.cx;
    const int height = windowSize.cy;
    int left = referenceClient.left;
    if (!keepLeft || left + width > referenceClient.right)
        left = referenceClient.right - width;
    const int anchor = referenceWindow.top + referenceWindow.Height() / std::max(divisor, 1);
    int top = anchor - height / 2;
    if (top + height > referenceWindow.bottom)
        top = referenceWindow.bottom - height;
    if (top < screen.top)
        top = screen.top;
    if (left < screen.left)
        left = screen.left;
    if (left + width > screen.right)
        left = screen.right - width;
    return CRect(left, top, left + width, top + height);
}

std::vector<CRect> ComputeRadioButtonsInCircle(const CRect& frame, int count) {
    std::vector<CRect> rects;
    if (count <= 0)
        return rects;
    const double cx = (frame.left + frame.right) / 2;
    const double cy = (frame.top + frame.bottom) / 2 + 6;
    const int radius = std::min(frame.Width(), frame.Height()) / 2 - 16;
    const double step = 2 * GetPi() / count;
    CPoint p(static_cast<int>(cx), static_cast<int>(cy) - radius);
    for (int i = 0; i < count; ++i) {
        rects.emplace_back(p.x - 16, p.y - 6, p.x + 16, p.y + 6);
        RotatePoint(cx, cy, step, p);
    }
    return rects;
}

bool IsItemRectVisible(const CRect& item, const CRect& client) {
    const CPoint corners[] = {
        {item.left, item.top}, {item.right, item.top}, {item.right, item.bottom}, {item.left, item.bottom}};
    return std::any_of(std::begin(corners), std::end(corners), [&](const CPoint& c) { return client.PtInRect(c); });
}
