#pragma once
// The import location: the sectors of a ring-shaped design (rays of a star, sides of a polygon or a pod) that
// the location dialog offers as tick boxes, where those boxes lie, and the rule that decides from the ticks
// whether a bead takes part in an import.

#include "design/PictureImport.h"
#include "platform/WinTypes.h"

#include <vector>

class CPattern;

// Rays of a star or double star, sides of a pod or of a polygon (kinds 21 to 30); -1 for any other kind. True
// when there is more than one sector.
bool GetLocationSectorCount(const CPattern& design, int& count);

struct CSectorButton {
    CRect rect; // 32 x 12 around the centre
    CPoint centre;
};

// Boxes round a circle in the square of the client area, the first at the top and the others clockwise; ring 1
// (the inner boxes of a star) on half the radius. drawArea receives the square the design is painted into.
std::vector<CSectorButton> LayOutSectorButtons(const CRect& client, int ring, int count, CRect* drawArea = nullptr);
// A pod's sides: one row across the middle of the client area, which is the drawing area.
std::vector<CSectorButton> LayOutPodButtons(const CRect& client, int count);

class CImportLocationRule : public ICheckLocation {
public:
    explicit CImportLocationRule(const CPattern* design);

    int GetSectorCount() const { return m_sectorCount; }
    bool HasInnerRing() const { return m_star || m_doubleStar; }
    bool IsPod() const;
    // One tick per box in creation order.
    void SetTicks(const std::vector<BYTE>& outer, const std::vector<BYTE>& inner);
    bool HasAnyTick() const;

    // A hidden bead never; a star's bead by its ray and row; a pod's by its side; others by their sector.
    bool IsBeadSelected(int beadIndex) override;

private:
    const CPattern* m_design; // not owned
    int m_sectorCount = -1;
    bool m_star = false;
    bool m_doubleStar = false;
    std::vector<BYTE> m_outer;
    std::vector<BYTE> m_inner;
};
