#pragma once
// A plain copy of a picture's colours: red, green, blue per pixel, rows bottom line first, each left to right.

#include "platform/WinTypes.h"

#include <vector>

class CImage;

class CImageRGBContainer {
public:
    explicit CImageRGBContainer(const CImage& image);
    virtual ~CImageRGBContainer() = default;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Moves the point into the picture.
    void ClampPoint(int& x, int& y) const;
    // The pixel at the clamped point; black for an empty container.
    void GetPixel(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const;

private:
    void CopyFrom(const CImage& image);

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_rgb;
};
