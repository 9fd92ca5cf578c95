#pragma once
// A rectangle in relative image coordinates: the whole picture is the unit square.

struct CZoomMapping {
    double x = 0.0;
    double y = 0.0;
    double width = 1.0;
    double height = 1.0;

    CZoomMapping() = default;
    // Note the order: x, width, y, height.
    CZoomMapping(double x_, double width_, double y_, double height_) : x(x_), y(y_), width(width_), height(height_) {}

    void SetFromCorners(double x1, double y1, double x2, double y2);
    void GetCentre(double& cx, double& cy) const;
};
