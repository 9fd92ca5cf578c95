#pragma once
// Angles and rotation. The program's pi is 3.141592654, used by every angle conversion; with the screen's y axis
// pointing down a positive angle turns clockwise on the screen.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

double GetPi();
// Negative angles are raised by 360 until they are not; larger ones are not reduced.
double DegreesToRadians(int degrees);
double DegreesToRadiansD(double degrees);

// Turns an integer point about a centre, rounding to whole pixels.
void RotatePoint(double cx, double cy, double angle, POINT& p);
void RotateXYAround(double cx, double cy, double angle, double& x, double& y);
void RotateDoublePoint(const CDoublePoint& centre, double angle, CDoublePoint& p);

// A rotation about the origin whose sine and cosine are computed once.
class CRotation {
public:
    explicit CRotation(double angle);
    void Rotate(double x, double y, double& rx, double& ry) const;
    CDoublePoint RotatePoint(const CDoublePoint& p) const;

private:
    double m_sin;
    double m_cos;
};
