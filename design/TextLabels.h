#pragma once
// Text labels of a design: short inscriptions, each with its own font, fill, optional shadow and transparency,
// painted pixel by pixel over the design picture when its bitmap is built for export.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CDC;
class CMemoryStream;

class CTextLabel {
public:
    CTextLabel();

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Paints the label into the device context at `scale` times its stored position and font height; pixels
    // outside the target are skipped. A text that cannot be rasterised draws nothing.
    void Draw(CDC& dc, const CRect& target, double scale) const;

    int32_t m_x = 0; // top-left corner of the text, pixels at the reference width
    int32_t m_y = 0;
    CString m_text;
    int32_t m_fillMode = 0; // 1 a two-colour gradient, any other value the solid colour
    COLORREF m_solidColor = 0xFFFFFF;
    COLORREF m_leftColor = 0x0000FF;
    COLORREF m_rightColor = 0xFF0000;
    LOGFONT m_font{};
    BYTE m_shadowDepth = 0; // layers, 0 = no shadow
    COLORREF m_shadowColor = 0x00FF00;
    BYTE m_shadowFade = 255; // transparency step spread over the layers
    BYTE m_transparency = 0; // 0 opaque .. 255 invisible

    // The gradient colour of an ink point within a text extent of w x h.
    COLORREF GetGradientColor(const CPoint& point, const CSize& extent) const;
    // A colour over the pixel under it at transparency t, per channel (c x (255 - t) + u x t) / 255.
    static COLORREF Blend(COLORREF color, COLORREF under, BYTE t);

    // The painting steps of Draw over ink points already rasterised within `extent`, placed at `position`. The
    // shadow's progress bar shows the caption.
    void PaintText(CDC& dc, const CRect& target, const CPoint& position, const CSize& extent,
                   const std::vector<CPoint>& ink) const;
    void DrawShadow(CDC& dc, const CRect& target, const CPoint& position, const CSize& extent,
                    const std::vector<CPoint>& ink, const CString& caption = CString()) const;
};

class CTextLabels {
public:
    void Clear();
    bool HasLabels() const { return !m_labels.empty(); }

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Draws every label in list order, scaled from the reference width to the target width. Nothing when the
    // labels are not shown or the reference width is not positive.
    void Draw(CDC& dc, const CRect& target, int targetWidth) const;

    std::vector<CTextLabel> m_labels;
    BYTE m_shown = 0;
    int32_t m_referenceWidth = 0;
};
