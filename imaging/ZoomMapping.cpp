#include "imaging/ZoomMapping.h"

#include <algorithm>
#include <cmath>

void CZoomMapping::SetFromCorners(double x1, double y1, double x2, double y2) {
    x = std::min(x1, x2);
    width = std::fabs(x1 - x2);
    y = std::min(y1, y2);
    height = std::fabs(y1 - y2);
}

void CZoomMapping::GetCentre(double& cx, double& cy) const {
    cx = x + width * 0.5;
    cy = y + height * 0.5;
}

void CZoomMapping::FitAspect(double aspect, double& fitWidth, double& fitHeight) const {
    // Either the height kept and the width widened, or the width kept and the height raised.
    if (width > aspect * height) {
        fitWidth = width;
        fitHeight = width / aspect;
    } else {
        fitWidth = aspect * height;
        fitHeight = height;
    }
}

void CZoomMapping::SetAspect(double aspect, bool moveX, bool moveY) {
    double nw = 0, nh = 0;
    FitAspect(aspect, nw, nh);
    if (moveX) {
        x = x + width - nw;
    }
    width = nw;
    if (nw > 1) {
        width = 1;
        height = 1 / aspect;
    }
    if (x < 0) {
        x = 0;
    }
    if (x + width > 1) {
        width = 1 - x;
        height = (1 - x) / aspect;
    }
    if (moveY) {
        y = y + height - nh;
    }
    height = nh;
    if (nh > 1) {
        width = aspect;
        height = 1;
    }
    if (y < 0) {
        y = 0;
    }
    if (y + height > 1) {
        height = 1 - y;
        width = aspect * (1 - y);
    }
}

void CZoomMapping::SetAspectKeepMaxXMaxY(double aspect) {
    SetAspect(aspect, true, true);
}

void CZoomMapping::SetAspectKeepMinXMinY(double aspect) {
    SetAspect(aspect, false, false);
}

bool CZoomMapping::Contains(double px, double py) const {
    return x <= px && px <= x + width && y <= py && py <= y + height;
}
