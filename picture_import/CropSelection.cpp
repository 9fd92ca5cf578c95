/*
 * Holds a crop rectangle in fractions of the picture, changes it by mouse and copies the pixels
 * under it into a new image. Mouse points become fractions through the rectangle last given to
 * SetDrawRect, so that has to be set before the events arrive. A press chooses between moving the
 * whole, dragging a corner and starting anew; moves apply the choice and the release ends it. The
 * outline on screen is inverted, so the selection may change only between an erasing and a drawing
 * pass, as Replace does it.
 */
#include "picture_import/CropSelection.h"

#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "imaging/ZoomMapping.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cmath>

CCropSelection::CCropSelection(const CImage* picture) : m_picture(picture) {}

// The edges are rounded, not the size: on a picture 101 pixels wide, x 0.1 and width 0.8 give
// edges 10 (from 10.1) and 91 (from 90.9), so 81 pixels. Without a picture every edge is 0.
CRect CCropSelection::GetSelectionPixelRect() const {
    const double w = m_picture != nullptr ? m_picture->GetWidth() : 0;
    const double h = m_picture != nullptr ? m_picture->GetHeight() : 0;
    const CRelRect& s = m_selection;
    return CRect(RoundToInt(s.x * w), RoundToInt(s.y * h), RoundToInt((s.x + s.width) * w),
                 RoundToInt(s.y * h + s.height * h));
}

CString CCropSelection::GetSizeText() const {
    const int w = m_picture != nullptr ? m_picture->GetWidth() : 0;
    const int h = m_picture != nullptr ? m_picture->GetHeight() : 0;
    if (!m_hasSelection)
        return FormatString("%d x %d", w, h);
    const CRect r = GetSelectionPixelRect();
    return FormatString(LoadResString(IDS_CROP_SIZE_TEXT).c_str(), r.Width(), r.Height(), w, h);
}

bool CCropSelection::CreateCroppedImage(std::unique_ptr<CImage>& cropped) const {
    if (!m_hasSelection || m_picture == nullptr)
        return false;
    const CRect r = GetSelectionPixelRect();
    // A thin selection can round to nothing: on 100 pixels, x 0.5 and width 0.004 put both edges
    // at 50.
    if (r.Width() <= 0 || r.Height() <= 0)
        return false;
    bool ok = false;
    auto image = std::make_unique<CImage>(r.Width(), r.Height(), &ok);
    if (!ok)
        return false;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = 0;
            if (m_picture->GetPixelColorTopDown(x, y, c))
                image->SetPixelColorTopDown(x - r.left, y - r.top, c);
        }
    }
    // Assigned only here, so on failure the caller's image stays as it was.
    cropped = std::move(image);
    return true;
}

// The right and bottom edges count as inside, so results run from 0 to 1 inclusive: with a drawing
// from 10 to 210, x 60 gives 0.25. An empty drawing rectangle is refused before it could be a
// divisor.
bool CCropSelection::PointToRelative(const CPoint& point, double& rx, double& ry) const {
    const CRect& d = m_drawRect;
    if (d.Width() <= 0 || d.Height() <= 0 || point.x < d.left || point.x > d.right || point.y < d.top ||
        point.y > d.bottom)
        return false;
    rx = static_cast<double>(point.x - d.left) / d.Width();
    ry = static_cast<double>(point.y - d.top) / d.Height();
    return true;
}

bool CCropSelection::HitTest(const CPoint& point, bool& centreNearer, int& corner) const {
    double rx = 0, ry = 0;
    if (!PointToRelative(point, rx, ry))
        return false;
    const CRelRect& s = m_selection;
    const double corners[4][2] = {
        {s.x, s.y}, {s.x + s.width, s.y}, {s.x, s.y + s.height}, {s.x + s.width, s.y + s.height}};
    double best = 0;
    for (int i = 0; i < 4; ++i) {
        // Distances are in fractions, not pixels: on a drawing of 400 x 100, 40 pixels across
        // weigh as much as 10 down.
        const double d = std::hypot(rx - corners[i][0], ry - corners[i][1]);
        if (i == 0 || d < best) {
            best = d;
            corner = i + 1;
        }
    }
    double cx = 0, cy = 0;
    CZoomMapping(s.x, s.width, s.y, s.height).GetCentre(cx, cy);
    // On a tie the corner wins. The corner number is filled in even when the centre is nearer.
    centreNearer = std::hypot(rx - cx, ry - cy) < best;
    return true;
}

CRelRect CCropSelection::Spanned(double x1, double y1, double x2, double y2) {
    CZoomMapping span;
    span.SetFromCorners(x1, y1, x2, y2);
    return CRelRect{span.x, span.y, span.width, span.height};
}

bool CCropSelection::DragCorner(const CPoint& point, const CRelRect& s, int corner, CRelRect& dragged) const {
    double rx = 0, ry = 0;
    if (!PointToRelative(point, rx, ry))
        return false;
    // The opposite corner stays.
    double ox = s.x, oy = s.y;
    // The fixed point starts at the top left, which is right for a grabbed bottom right corner,
    // the default case. The other cases move it to the far edge: with the top right grabbed, the
    // bottom left stays.
    switch (corner) {
    case CORNER_TOP_LEFT:
        ox = s.x + s.width;
        oy = s.y + s.height;
        break;
    case CORNER_TOP_RIGHT:
        oy = s.y + s.height;
        break;
    case CORNER_BOTTOM_LEFT:
        ox = s.x + s.width;
        break;
    default:
        break;
    }
    dragged = Spanned(rx, ry, ox, oy);
    return true;
}

void CCropSelection::DrawSelection(CDC& dc) const {
    const CRelRect& s = m_selection;
    // Written as a negation so that a NaN size is turned away too.
    if (!(s.width > 0) || !(s.height > 0))
        return;
    const double l = m_drawRect.left, t = m_drawRect.top, wd = m_drawRect.Width(), hd = m_drawRect.Height();
    const int x1 = RoundToInt(wd * s.x + l), y1 = RoundToInt(hd * s.y + t);
    const int x2 = RoundToInt(wd * s.width + wd * s.x + l), y2 = RoundToInt(hd * s.height + hd * s.y + t);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    // R2_NOT inverts what is on the screen, whatever the pen's colour.
    const int oldRop = dc.SetROP2(R2_NOT);
    const auto marker = [&dc](int x, int y, int half) {
        for (int dy = -half; dy <= half; ++dy) {
            dc.MoveTo(x - half, y + dy);
            // LineTo leaves out its end pixel, hence the + 1: half 3 gives a square of 7 x 7.
            dc.LineTo(x + half + 1, y + dy);
        }
    };
    // From a difference of 7 on, the left and right corner markers no longer share columns;
    // overlapping ones would invert shared pixels back.
    if (std::abs(x1 - x2) > 6) {
        marker(x1, y1, 3);
        marker(x2, y1, 3);
        marker(x1, y2, 3);
        marker(x2, y2, 3);
        marker((x1 + x2) / 2, (y1 + y2) / 2, 5);
    }
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y1);
    dc.LineTo(x2, y2);
    dc.LineTo(x1, y2);
    dc.LineTo(x1, y1);
    dc.SetROP2(oldRop);
    // The pen has to leave the context before it is destroyed at the end of the method.
    dc.SelectObject(oldPen);
}

// Expects the present selection to be on the screen: the first pass erases it only if it was drawn
// there before.
void CCropSelection::Replace(const CRelRect& selection, CDC& dc) {
    DrawSelection(dc);
    m_selection = selection;
    DrawSelection(dc);
}

CCropSelection::Notice CCropSelection::OnLButtonDown(const CPoint& point, CDC& dc) {
    if (m_hasSelection) {
        bool centreNearer = false;
        int corner = CORNER_NONE;
        const bool hit = HitTest(point, centreNearer, corner);
        if (hit)
            m_moveMode = centreNearer ? 1 : 0;
        // A press outside the picture keeps the mode of the press before. In move mode it begins a
        // move; in corner mode it falls through and clears the selection, and the next press
        // inside starts a new rectangle.
        if (m_moveMode == 1) {
            m_lastPoint = point;
            return Notice::None;
        }
        if (hit) {
            m_grabbedCorner = corner;
            CRelRect dragged;
            if (!m_newRectangle && DragCorner(point, m_selection, m_grabbedCorner, dragged))
                Replace(dragged, dc);
            return Notice::None;
        }
        DrawSelection(dc);
        m_hasSelection = false;
    }
    double rx = 0, ry = 0;
    if (PointToRelative(point, rx, ry)) {
        m_newRectangle = true;
        m_startX = rx;
        m_startY = ry;
    }
    return Notice::None;
}

CCropSelection::Notice CCropSelection::OnMouseMove(const CPoint& point, CDC& dc) {
    if (m_hasSelection) {
        if (m_moveMode == 1) {
            if (m_drawRect.Width() <= 0 || m_drawRect.Height() <= 0)
                return Notice::None;
            CRelRect moved = m_selection;
            moved.x += static_cast<double>(point.x - m_lastPoint.x) / m_drawRect.Width();
            moved.y += static_cast<double>(point.y - m_lastPoint.y) / m_drawRect.Height();
            // The far edge is clamped first and the near one last: with width 0.8, an x of 0.3
            // would end at 1.1 and is set back to 0.2.
            if (moved.x + moved.width > 1)
                moved.x = 1 - moved.width;
            if (moved.x < 0)
                moved.x = 0;
            if (moved.y + moved.height > 1)
                moved.y = 1 - moved.height;
            if (moved.y < 0)
                moved.y = 0;
            Replace(moved, dc);
            // Advances even when the move was clamped, so the rectangle turns back as soon as the
            // pointer does.
            m_lastPoint = point;
            return Notice::Changing;
        }
        // A rectangle just spanned by the first move has no grabbed corner yet; the next move
        // takes the corner nearest the pointer, and the drag goes on from there.
        if (m_grabbedCorner == CORNER_NONE) {
            bool centreNearer = false;
            int corner = CORNER_NONE;
            if (HitTest(point, centreNearer, corner) && !centreNearer)
                m_grabbedCorner = corner;
            if (m_grabbedCorner == CORNER_NONE)
                return Notice::None;
        }
        CRelRect dragged;
        if (!DragCorner(point, m_selection, m_grabbedCorner, dragged))
            return Notice::None;
        Replace(dragged, dc);
        return Notice::Changing;
    }
    double rx = 0, ry = 0;
    if (m_newRectangle && PointToRelative(point, rx, ry)) {
        m_selection = Spanned(m_startX, m_startY, rx, ry);
        // Nothing is on the screen to erase, so this draws once instead of going through Replace.
        DrawSelection(dc);
        m_hasSelection = true;
        return Notice::Changing;
    }
    return Notice::None;
}

CCropSelection::Notice CCropSelection::OnLButtonUp(const CPoint&, CDC&) {
    m_grabbedCorner = CORNER_NONE;
    if (!m_hasSelection)
        return Notice::None;
    m_newRectangle = false;
    return Notice::Changed;
}
