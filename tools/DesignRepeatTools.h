#pragma once
// The rules of the three dialogs that repeat, turn and reflect a design, without their windows: repeating a flat
// design by sample, repeating parts of a round design ray by ray, and turning or reflecting a round design. Each
// works on the view's design and keeps what it needs to put the design back on Cancel.

#include "design/Pattern.h"
#include "imaging/Image.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The design repeated across and down, with the original picture behind it tiled the same way.
class CDesignBySample {
public:
    static constexpr uint32_t kMaxCount = 16;
    enum : UINT { IDC_ACROSS = 1523, IDC_DOWN = 1524 };

    // `picture`: the view's original picture (a copy is kept), or null; `showPicture` puts a picture in its place.
    explicit CDesignBySample(CPattern& design, const CImage* picture = nullptr,
                             std::function<void(const CImage&)> showPicture = {});

    // Every second copy turned; shared by every dialog of the run, both on at start.
    static bool s_turnAcross;
    static bool s_turnDown;

    // The counts h across and v down: each 1..16, and not both 1 before a repeat was applied. A refusal shows its
    // message and names the control to focus.
    bool Validate(uint32_t h, uint32_t v, UINT& focus) const;
    // Validated counts repeat the opening design into the view's design and tile the opening picture with the
    // same counts and turns. A repeat that cannot be made shows string 2021 and leaves the design as it was; a
    // picture too large to tile shows it too and leaves the picture as it was.
    bool Repeat(uint32_t h, uint32_t v, UINT& focus);
    // OK ends as Cancel while nothing was applied.
    bool EndsWithOk() const { return m_applied; }
    // Puts the opening design (with its modified flag) and picture back after a repeat; true when it did.
    bool Cancel();

private:
    CPattern& m_design;
    const CPattern m_start;
    const bool m_startModified;
    std::unique_ptr<CImage> m_picture;
    std::function<void(const CImage&)> m_showPicture;
    bool m_applied = false;
};

// Ray by ray editing of stars, double stars and polygons; steps change part 0 at once.
class CRepeatDesignPart {
public:
    explicit CRepeatDesignPart(CPattern& design);

    // Rays of a star or double star, sides of a polygon, -1 for round kinds without either.
    int GetRayCount() const { return m_rays; }
    // Copying onto the back and flipping a ray top to bottom serve stars and double stars only.
    bool HasStarButtons() const { return IsAnyStarKind(m_design.m_kind); }

    void SetWhat(int ray) { m_what = ray; }
    void SetWhere(int ray) { m_where = ray; }
    int GetWhat() const { return m_what; }
    int GetWhere() const { return m_where; }

    // Each step beeps and changes nothing when its rays are not usable; true when the design changed.
    bool RepeatRay();
    bool ReflectRay();
    bool FlipRay();
    bool Rotate(bool clockwise);
    bool ReflectDesign();
    bool CopyToBack(bool mirrored);
    // One step back; a second press (or one before any step) beeps.
    bool PreviousVariant();
    void StartingVariant();
    // The first design part as it was when the dialog opened, when anything changed; true when it did.
    bool Cancel();
    const CPattern& GetDesign() const { return m_design; }

private:
    int Visible() const { return m_design.m_visibleSide; }
    int Other() const { return m_design.m_visibleSide == 0 ? 1 : 0; }
    int Opposite(int ray) const { return m_rays > 0 ? (m_rays - ray) % m_rays : ray; }
    void SavePreviousVariant() { m_previous = m_design.GetPart(0).m_beads; }
    bool Succeeded(bool ok);

    CPattern& m_design;
    CBeadCells m_starting;
    CBeadCells m_previous;
    int m_rays = -1;
    int m_what = 0;
    int m_where = 1;
    bool m_changed = false;
};

// Turning and reflecting a whole round design; the opening design is kept in memory for Cancel.
class CRotateReflect {
public:
    explicit CRotateReflect(CPattern& design) : m_design(design), m_safety(design) {}

    bool Reflect();
    // A star shown from the back turns the other way, as the viewer sees it.
    bool Rotate(bool clockwise);
    // The design as it was at opening, after any step; true when it was put back.
    bool Cancel();

private:
    bool Succeeded(bool ok);

    CPattern& m_design;
    const CPattern m_safety;
    bool m_changed = false;
};
