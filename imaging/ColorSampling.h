#pragma once
// Picture colours for bead cells: relative design coordinates (0 to 1 across the design's physical size, y
// upwards) turned into picture pixels, whose raster row 0 is the bottom line.

#include "platform/WinTypes.h"

class CImage;

// What sampling needs of a design (CPattern implements it): its physical size and the bead size of its first
// part, both in inches. A design without parts answers false.
class ICellSamplingDesign {
public:
    virtual void GetPhysicalSize(double& width, double& height) const = 0;
    virtual bool GetFirstPartBeadSize(double& width, double& height) const = 0;

protected:
    ~ICellSamplingDesign() = default;
};

// The mean colour (0x00BBGGRR) of the picture area one bead centred at (x, y) covers, clipped to the picture;
// with centreOnly, the pixel in the middle of that area. Black when nothing can be sampled.
COLORREF AverageImageColorForCell(double x, double y, const ICellSamplingDesign& design, const CImage& picture,
                                  bool centreOnly);
// The pixel at a relative point: column trunc(W x), row trunc(H (1 - y)); black when it cannot be read.
COLORREF GetImagePixelAtRelativePoint(const CImage& picture, double x, double y);
