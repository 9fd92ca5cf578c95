#pragma once
// Picture colours into beads: the sampling of a picture laid over the design on the screen, and the reduction of
// the sampled beads to a few palette colours.

#include "design/BeadCell.h"
#include "platform/WinTypes.h"

#include <vector>

class CColorFilterData;
class CImage;
class CPaletteColor;
class IProgress;

// Whether a bead of part 0 lies in one of the areas ticked for an import.
class ICheckLocation {
public:
    virtual bool IsBeadSelected(int beadIndex) = 0;

protected:
    ~ICheckLocation() = default;
};

class CPictureSampleParams {
public:
    explicit CPictureSampleParams(const CImage* picture) : m_picture(picture) {}

    const CImage* m_picture; // not owned
    BYTE m_first = 1;
    BYTE m_bothSides = 1;       // a star takes the picture on both faces
    BYTE m_mirrorOtherSide = 0; // with both faces, the hidden face samples the mirrored place
    int32_t m_visibleSide = 0;  // 0 front, 1 back, 2 both
};

// The sampling parameters with the two screen rectangles between which bead positions are mapped.
class CPictureImportRequest : public CPictureSampleParams {
public:
    CPictureImportRequest(const CPictureSampleParams& params, const CRect& designRect, const CRect& pictureRect)
        : CPictureSampleParams(params), m_designRect(designRect), m_pictureRect(pictureRect) {}

    CRect m_designRect;
    CRect m_pictureRect;
};

// The import mark: the three low bits of the bead's int field.
constexpr int32_t IMPORT_MARK_BITS = 7;
bool IsImportMarked(const CBeadCell& bead);
void SetImportMark(CBeadCell& bead, bool marked);

// Reduction modes: 0 every sub-bead, 1 shown sub-beads only, 2 every sub-bead (both faces).
// Colour metric codes are those of CRgbColor::GetDistanceBy.
// Reduces the import-marked beads of the list, where they stand and in order, to at most `maxColors` colours of the
// kind and answers the status line. Progress goes to `progress` when a caption is given.
CString ReduceImportMarkedBeadColors(CBeadCells& beads, const std::vector<CPaletteColor>& palette, int colorKind,
                                     int maxColors, int mode, const CString& caption, int metric,
                                     IProgress* progress = nullptr);
