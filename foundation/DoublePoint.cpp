#include "foundation/DoublePoint.h"

#include "foundation/MemoryStream.h"

#include <cmath>

double CDoublePoint::DistanceTo(const CDoublePoint& other, double xScale) const {
    const double dx = (x - other.x) * xScale;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CDoublePoint::Read(CMemoryStream& stream) {
    return stream.ReadDouble(x) && stream.ReadDouble(y);
}

double CDoubleXY::DistanceTo(double otherX, double otherY) const {
    const double dx = x - otherX;
    const double dy = y - otherY;
    return std::sqrt(dx * dx + dy * dy);
}
