/*
 * Extends a list of painted beads with their images on ring designs and honeycombs, and draws the
 * matching axes. CRingLayout supplies the images and the axis ends; the code here chooses between
 * its modes, shifts the results from one honeycomb triangle to another and maps relative points
 * into the drawing rectangle.
 */
#include "tools/RoundSymmetry.h"

#include "design/RingLayout.h"
#include "foundation/RectMapper.h"
#include "platform/dc/DC.h"

void AddRingSymmetricCells(const CRingLayout& layout, int mode, std::vector<int>& beads) {
    if (mode == ROUND_MODE_MIRROR)
        layout.AddMirrorImages(beads);
    else
        layout.AddSectorImagesToList(beads);
}

namespace {

// Offsets are in beads, a whole number of triangles each. With 10 beads per triangle, every second
// gives 20 and 40; an unknown choice gives no copies.
std::vector<int> CopyOffsets(int copyChoice, int perTriangle) {
    switch (copyChoice) {
    case HONEYCOMB_COPY_ALL:
        return {perTriangle, 2 * perTriangle, 3 * perTriangle, 4 * perTriangle, 5 * perTriangle};
    case HONEYCOMB_COPY_EVERY_SECOND:
        return {2 * perTriangle, 4 * perTriangle};
    case HONEYCOMB_COPY_OPPOSITE:
        return {3 * perTriangle};
    default:
        return {};
    }
}

} // namespace

// Triangles are consecutive runs of beads. With 60 beads, bead 23 is number 3 of the triangle
// starting at 20, so an image at 7 inside the triangle becomes bead 27.
void AddHoneycombCells(const CRingLayout& triangle, int beadCount, int copyChoice, std::vector<int>& beads) {
    const int perTriangle = beadCount / 6;
    if (perTriangle <= 0)
        return;
    const size_t painted = beads.size();
    for (size_t i = 0; i < painted; ++i) {
        const int bead = beads[i];
        if (bead < 0)
            continue;
        const int start = bead - bead % perTriangle;
        std::vector<int> images;
        triangle.AddSectorImages(bead % perTriangle, images);
        for (int image : images)
            beads.push_back(image + start);
    }
    const std::vector<int> offsets = CopyOffsets(copyChoice, perTriangle);
    // Taken after the images inside the triangles are appended, so those are copied too, while the
    // copies themselves are not copied again.
    const size_t count = beads.size();
    for (int offset : offsets) {
        for (size_t i = 0; i < count; ++i) {
            int copy = beads[i] + offset;
            // Wraps past the last triangle to the first: with 60 beads, 47 + 30 = 77 becomes 17.
            while (copy >= beadCount)
                copy -= beadCount;
            beads.push_back(copy);
        }
    }
}

namespace {

// Centre and ends come in the layout's relative coordinates; the mapper must be built from the
// rectangle the design is drawn in, or the lines miss the beads.
void DrawSpokes(CAxisPen& pen, const CRectMapper& mapper, const CDoublePoint& centre,
                const std::vector<CDoublePoint>& ends) {
    const CPoint from = mapper.RelToPoint(centre);
    for (const CDoublePoint& end : ends)
        pen.Line(from, mapper.RelToPoint(end));
}

} // namespace

void DrawRingAxes(CDC* dc, const CRect& drawRect, const CRingLayout& layout, int mode, const CAxisStyle& style) {
    if (dc == nullptr)
        return;
    CAxisPen pen(dc, style);
    if (mode == ROUND_MODE_MIRROR) {
        const int middle = (drawRect.left + drawRect.right) / 2;
        pen.Line(CPoint(middle, drawRect.top), CPoint(middle, drawRect.bottom));
        return;
    }
    std::vector<CDoublePoint> ends;
    const CDoublePoint centre = layout.GetAxisEndPoints(ends);
    DrawSpokes(pen, CRectMapper(drawRect), centre, ends);
}

void DrawHoneycombAxes(CDC* dc, const CRect& drawRect, const CRingLayout& layout, const std::array<bool, 6>& shown,
                       const CAxisStyle& style) {
    if (dc == nullptr)
        return;
    CAxisPen pen(dc, style);
    const CRectMapper mapper(drawRect);
    // The index selects both the flag and the layout's triangle, so the two must use the same
    // numbering.
    for (int t = 0; t < 6; ++t) {
        if (!shown[t])
            continue;
        std::vector<CDoublePoint> ends;
        const CDoublePoint centre = layout.GetTriangleAxisEndPoints(t, ends);
        DrawSpokes(pen, mapper, centre, ends);
    }
}
