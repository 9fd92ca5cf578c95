/*
 * Converts lengths between inches and a display unit, in double or float, through one table of
 * factors.
 */
#include "foundation/Units.h"

namespace {
constexpr double kCentimetresPerInch = static_cast<double>(2.54f);

// The factor from inches to the unit; 0 for an unknown unit.
double UnitFactor(int unit) {
    switch (unit) {
    case UNIT_INCH:
        return 1.0;
    case UNIT_CENTIMETRE:
        return kCentimetresPerInch;
    case UNIT_MILLIMETRE:
        return kCentimetresPerInch * 10.0;
    default:
        return 0.0;
    }
}
} // namespace

// An unknown unit leaves the length as it was, unlike InchesToUnitsF, which answers 0 for it.
void InchesToUnits(double& length, int unit) {
    if (const double k = UnitFactor(unit); k != 0.0)
        length *= k;
}

float InchesToUnitsF(float length, int unit) {
    return static_cast<float>(static_cast<double>(length) * UnitFactor(unit));
}

void UnitsToInchesF(float& length, int unit) {
    // The division runs in double and is rounded to float once, at the end; the check also keeps
    // an unknown unit from dividing by zero.
    if (const double k = UnitFactor(unit); k != 0.0)
        length = static_cast<float>(static_cast<double>(length) / k);
}

void UnitsToInches(double& length, int unit) {
    if (const double k = UnitFactor(unit); k != 0.0)
        length /= k;
}
