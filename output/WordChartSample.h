#pragma once
// The sample line of the PDF data page: three colour codes A, B, C counted 2, 1 and 1, written with the
// page's bracket, separator, single-count and symbol-style choices.

#include "platform/WinTypes.h"

class CDC;
class CPdfData;

// The line as the choices write it ("(2A),  1B,  1C" with the factory settings).
CString BuildWordChartSampleLine(const CPdfData& settings);
// Centred in the rectangle, in bold "Arial" 20 px: style 1 the part up to the first comma in red (nothing
// without a comma), style 2 the codes in red, green and blue, else black.
void DrawWordChartSample(CDC* dc, const CRect& rect, const CPdfData& settings);
