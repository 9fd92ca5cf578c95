#pragma once
// The text layer of a collage: the text is rasterised into a list of lit pixel positions, turned as points and
// mixed into the canvas point by point, with an optional fading drop shadow and a horizontal colour gradient.

#include "imaging/Collage.h"

#include <vector>

class CDC;
class CFont;

using CTextPoints = std::vector<POINT>;

// Extends the minimum and the maximum point by the point.
void UpdateBounds(const POINT& point, POINT& minimum, POINT& maximum);

// The text's lit pixels, turned by angle and moved by position; false without a screen or when text output fails.
// rasterPixels, when given, receives the size of the rasters made on the way.
bool RasteriseText(const CString& text, const LOGFONT& font, int angle, POINT position, CTextPoints& points,
                   IProgress* progress, const CString& caption, int64_t* rasterPixels = nullptr);
bool RasteriseTextInDC(CDC& screen, const std::vector<CString>& lines, const LOGFONT& font, int angle, POINT position,
                       CTextPoints& points, IProgress* progress, const CString& caption,
                       int64_t* rasterPixels = nullptr);
// The size of the raster the text's lines are drawn into, measured without drawing them: what rasterising the text
// costs at least. INT64_MAX for a font rasterising refuses; 0 without a screen or lines.
int64_t EstimateTextRaster(const CString& text, const LOGFONT& font);
// The largest extent of any line followed by three spaces; (0, 0) without lines.
CSize MeasureTextLines(CDC& dc, const std::vector<CString>& lines);
// The lit pixels of the lines drawn one line height apart, column by column.
bool DrawTextToPoints(CDC& screen, const std::vector<CString>& lines, CFont& font, CSize size, CTextPoints& points,
                      IProgress* progress, const CString& caption);
// The points turned about the middle of the first line, holes closed, row by row from the new raster's corner;
// returns the size of that raster (0 when it cannot be made, the points then cleared).
int64_t RotateTextPoints(int angle, CSize size, CTextPoints& points, IProgress* progress, const CString& caption);
// Each point moved one pixel right and down, unless the moved point is itself one of the points; same order.
CTextPoints BuildShadowOutline(const CTextPoints& points);

class CLayerText : public CLayer {
public:
    explicit CLayerText(const CString& text = CString());

    bool Render(CImage& canvas, CString& error, IProgress* progress, const CString& caption) override;
    int64_t EstimateWork() const override;
    int GetStreamSize() const override;
    bool Write(CMemoryStream& stream) const override;
    bool Read(CMemoryStream& stream) override;
    // The stored fields after the base record, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Points already moved by the layer's position; false, the canvas untouched, when the painting would pass the
    // layer's work bound.
    bool PaintEffects(const CTextPoints& points, CImage& canvas, IProgress* progress, const CString& caption);
    void PaintPoints(const CTextPoints& points, COLORREF colour, POINT offset, BYTE transparency, CImage& canvas,
                     IProgress* progress, const CString& text) const;
    void PaintGradient(const CTextPoints& points, CImage& canvas, IProgress* progress, const CString& text) const;
    // The colour at raster column x of a text whose rightmost column is m.
    COLORREF GradientColorAt(int m, int x) const;

    CString m_text;
    LOGFONT m_font;
    COLORREF m_textColor = 0;
    COLORREF m_gradientColor = 0;
    BYTE m_gradient = 0;
    int32_t m_shadowDepth = 0;
    BYTE m_shadowFade = 128;
    COLORREF m_shadowColor = 0;
};
