/*
 * Turns two opposite corners, in any order, into origin and size: 0.75 and 0.25 give x 0.25, width
 * 0.5.
 */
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
