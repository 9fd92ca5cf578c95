#pragma once
// Lengths are kept in inches and shown in the user's display unit: 0 inch, 1 centimetre, 2 millimetre. The
// centimetre factor is 2.54 as a float widened to double (2.5399999618530273); stored values follow it.

enum { UNIT_INCH = 0, UNIT_CENTIMETRE = 1, UNIT_MILLIMETRE = 2 };

void InchesToUnits(double& length, int unit);
// 0 for an unknown unit.
float InchesToUnitsF(float length, int unit);
void UnitsToInchesF(float& length, int unit);
void UnitsToInches(double& length, int unit);
