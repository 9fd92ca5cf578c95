#pragma once
// The rectangle a user marks on a picture to crop it: kept relative to the picture (0 its left or top edge, 1 its
// right or bottom edge), moved whole or by a corner with the mouse, drawn inverted so that drawing it twice
// restores the picture, and cut out as a new picture.

#include "platform/WinTypes.h"

#include <memory>

class CDC;
class CImage;

struct CRelRect {
    bool operator==(const CRelRect&) const = default;
    double x = 0.1;
    double y = 0.1;
    double width = 0.8;
    double height = 0.8;
};

class CCropSelection {
public:
    // Corners: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
    enum { CORNER_NONE = 0, CORNER_TOP_LEFT, CORNER_TOP_RIGHT, CORNER_BOTTOM_LEFT, CORNER_BOTTOM_RIGHT };
    // What a mouse event tells the crop dialog.
    enum class Notice { None, Changing, Changed };

    explicit CCropSelection(const CImage* picture);

    // Where the picture was last drawn, in the control's client coordinates.
    void SetDrawRect(const CRect& rect) { m_drawRect = rect; }
    bool HasSelection() const { return m_hasSelection; }

    // In picture pixels, each edge rounded half away from zero.
    CRect GetSelectionPixelRect() const;
    CString GetSizeText() const;
    // The selected pixels as a picture of their own; false without a selection.
    bool CreateCroppedImage(std::unique_ptr<CImage>& cropped) const;

    bool PointToRelative(const CPoint& point, double& rx, double& ry) const;
    // False outside the picture; otherwise the nearest corner and whether the selection's centre is nearer.
    bool HitTest(const CPoint& point, bool& centreNearer, int& corner) const;
    // The rectangle spanned by the point and the corner opposite the grabbed one.
    bool DragCorner(const CPoint& point, const CRelRect& selection, int corner, CRelRect& dragged) const;

    // Inverting: drawing twice restores what was there.
    void DrawSelection(CDC& dc) const;

    // The left button; moves count only while it is down. Changes are drawn on dc (erase, replace, draw).
    Notice OnLButtonDown(const CPoint& point, CDC& dc);
    Notice OnMouseMove(const CPoint& point, CDC& dc);
    Notice OnLButtonUp(const CPoint& point, CDC& dc);

private:
    void Replace(const CRelRect& selection, CDC& dc);
    static CRelRect Spanned(double x1, double y1, double x2, double y2);

    const CImage* m_picture; // not owned
    CRect m_drawRect;
    int m_moveMode = 1; // 1 moves the whole rectangle, 0 a corner
    CRelRect m_selection;
    bool m_hasSelection = true;
    bool m_newRectangle = false;
    double m_startX = 0;
    double m_startY = 0;
    CPoint m_lastPoint;
    int m_grabbedCorner = CORNER_NONE;
};
