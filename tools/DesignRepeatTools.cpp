/*
 * Repeats, turns and reflects designs for three dialogs, each changing the view's design at once
 * and keeping a copy for Cancel. The sample repeat starts from the opening design each time, while
 * the ray tool and the whole-design tool build on the current state. The latter two choose the
 * operation by the design's kind and pass its result through Succeeded, which marks the design
 * modified and arms Cancel. The ray tool also saves the beads before a step, for one step of undo.
 */
#include "tools/DesignRepeatTools.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ToolErrors.h"

namespace {

void Beep() {
    MessageBeep(MB_ICONEXCLAMATION);
}

} // namespace

bool CDesignBySample::s_turnAcross = true;
bool CDesignBySample::s_turnDown = true;

CDesignBySample::CDesignBySample(CPattern& design, const CImage* picture,
                                 std::function<void(const CImage&)> showPicture)
    : m_design(design), m_start(design), m_startModified(design.IsModified()), m_showPicture(std::move(showPicture)) {
    // A picture is kept only when there is a callback to show it, so later code may call
    // m_showPicture whenever m_picture is set.
    if (picture != nullptr && picture->IsValid() && m_showPicture)
        m_picture = std::make_unique<CImage>(*picture);
}

bool CDesignBySample::Validate(uint32_t h, uint32_t v, UINT& focus) const {
    if (h == 0 || h > kMaxCount) {
        ShowToolError(FormatString(LoadResString(IDS_BAD_ACROSS).c_str(), h, kMaxCount));
        focus = IDC_ACROSS;
        return false;
    }
    if (v == 0 || v > kMaxCount) {
        ShowToolError(FormatString(LoadResString(IDS_BAD_DOWN).c_str(), v, kMaxCount));
        focus = IDC_DOWN;
        return false;
    }
    // 1 by 1 is refused only before the first repeat; afterwards it is the way back to a single
    // copy.
    if (h == 1 && v == 1 && !m_applied) {
        ShowToolError(LoadResString(IDS_NOTHING_TO_DO));
        focus = IDC_ACROSS;
        return false;
    }
    return true;
}

bool CDesignBySample::Repeat(uint32_t h, uint32_t v, UINT& focus) {
    if (!Validate(h, v, focus))
        return false;
    m_applied = true;
    // Working on a copy of the opening design keeps counts from multiplying: 2 across followed by
    // 3 across gives 3 copies, not 6. It also leaves the view's design intact when the repeat
    // fails.
    CPattern repeated = m_start;
    if (!repeated.RepeatDesign(static_cast<int>(h), static_cast<int>(v), s_turnAcross, s_turnDown)) {
        ShowToolError(LoadResString(IDS_REPEAT_TOO_LARGE));
        return false;
    }
    if (m_picture != nullptr) {
        const std::unique_ptr<CImage> tiled =
            m_picture->CreateTiledCopy(static_cast<int>(h), static_cast<int>(v), s_turnAcross, s_turnDown);
        // A picture that cannot be tiled does not stop the repeat; the message is shown and the
        // design is still replaced.
        if (tiled != nullptr)
            m_showPicture(*tiled);
        else
            ShowToolError(LoadResString(IDS_REPEAT_TOO_LARGE));
    }
    // Taken from the current design, since m_start holds the setting from when the dialog opened
    // and would undo a later change.
    repeated.m_pictureBehind = m_design.m_pictureBehind;
    m_design = std::move(repeated);
    m_design.SetModified(true);
    m_design.ClearColorGroups();
    return true;
}

bool CDesignBySample::Cancel() {
    if (!m_applied)
        return false;
    if (m_picture != nullptr)
        m_showPicture(*m_picture);
    m_design = m_start;
    // The flag saved at opening is set explicitly, so a design that was unmodified then is
    // unmodified again.
    m_design.SetModified(m_startModified);
    m_design.ClearColorGroups();
    return true;
}

CRepeatDesignPart::CRepeatDesignPart(CPattern& design) : m_design(design) {
    if (design.HasParts())
        m_starting = design.GetPart(0).m_beads;
    int rays = 0;
    // A count of -1 or 0 makes every ray number fail the range checks below, so ray steps are
    // refused for kinds without rays or sides.
    m_rays = IsAnyStarKind(design.m_kind, &rays) ? rays : GetPolygonSidesOfKind(design.m_kind);
}

bool CRepeatDesignPart::Succeeded(bool ok) {
    if (ok) {
        m_design.SetModified(true);
        m_changed = true;
    }
    return ok;
}

bool CRepeatDesignPart::RepeatRay() {
    if (m_what < 0 || m_where < 0 || m_what == m_where || m_what >= m_rays || m_where >= m_rays) {
        Beep();
        return false;
    }
    // Saved only after the ray check, so a refused step keeps the earlier undo state.
    SavePreviousVariant();
    CBeadCells& beads = m_design.GetPart(0).m_beads;
    // The rays are read from this copy while `beads` is written, so cells already overwritten are
    // not read as source.
    const CBeadCells source = beads;
    bool ok = false;
    if (IsStarKind(m_design.m_kind)) {
        // The other side numbers its rays in reverse, hence Opposite: with 6 rays, 1 pairs with 5,
        // 2 with 4, and 0 and 3 with themselves. The other side is copied only if the visible one
        // succeeded, and the tip only after both; the tip's result does not affect the answer.
        ok = m_design.CopyStarRay(Visible(), m_what, m_where, source, beads) &&
             m_design.CopyStarRay(Other(), Opposite(m_what), Opposite(m_where), source, beads);
        if (ok)
            m_design.CopyStarRayTip(Other(), Opposite(m_what), Opposite(m_where), source, beads);
    } else if (IsDoubleStarKind(m_design.m_kind)) {
        ok = m_design.CopyDoubleStarRay(Visible(), m_what, m_where, source, beads) &&
             m_design.CopyDoubleStarRay(Other(), Opposite(m_what), Opposite(m_where), source, beads);
        if (ok)
            m_design.CopyDoubleStarRayTip(Other(), Opposite(m_what), Opposite(m_where), source, beads);
    } else {
        ok = m_design.CopyPolygonSide(m_what, m_where, source, beads);
    }
    return Succeeded(ok);
}

bool CRepeatDesignPart::ReflectRay() {
    if (m_what < 0 || m_what >= m_rays) {
        Beep();
        return false;
    }
    SavePreviousVariant();
    bool ok = false;
    if (IsStarKind(m_design.m_kind))
        ok = m_design.MirrorStarRayLeftRight(Visible(), m_what) &&
             m_design.MirrorStarRayLeftRight(Other(), Opposite(m_what));
    else if (IsDoubleStarKind(m_design.m_kind))
        ok = m_design.MirrorDoubleStarRayLeftRight(Visible(), m_what);
    else
        ok = m_design.MirrorPolygonSide(m_what);
    return Succeeded(ok);
}

// Polygons pass the ray check but have no branch here, so they answer false and are not marked
// modified.
bool CRepeatDesignPart::FlipRay() {
    if (m_what < 0 || m_what >= m_rays) {
        Beep();
        return false;
    }
    SavePreviousVariant();
    bool ok = false;
    if (IsStarKind(m_design.m_kind))
        ok = m_design.MirrorStarRayTopBottom(Visible(), m_what);
    else if (IsDoubleStarKind(m_design.m_kind))
        ok = m_design.MirrorDoubleStarRayTopBottom(Visible(), m_what);
    return Succeeded(ok);
}

bool CRepeatDesignPart::Rotate(bool clockwise) {
    SavePreviousVariant();
    return Succeeded(m_design.Rotate(clockwise));
}

bool CRepeatDesignPart::ReflectDesign() {
    SavePreviousVariant();
    bool ok = false;
    if (IsStarKind(m_design.m_kind))
        ok = m_design.IsStarReflectionSymmetric();
    else if (IsDoubleStarKind(m_design.m_kind))
        ok = m_design.IsDoubleStarReflectionSymmetric();
    else if (m_design.m_ringCellMap.IsValid())
        ok = m_design.IsPolygonReflectionSymmetric();
    return Succeeded(ok);
}

// The copy reports no result, so the step always counts as a change.
bool CRepeatDesignPart::CopyToBack(bool mirrored) {
    SavePreviousVariant();
    m_design.CopyStarToOtherSide(mirrored);
    return Succeeded(true);
}

bool CRepeatDesignPart::PreviousVariant() {
    CBeadCells& beads = m_design.GetPart(0).m_beads;
    // The size must match because the whole bead list is replaced; a list of another length would
    // not fit the design's grid.
    if (m_previous.empty() || m_previous.size() != beads.size()) {
        Beep();
        return false;
    }
    beads = std::move(m_previous);
    // A moved-from container has no guaranteed content, so it is emptied explicitly; that is what
    // makes a second press beep.
    m_previous.clear();
    return true;
}

// Leaves the saved variant alone, so PreviousVariant can still follow and bring back the beads
// from before the last step.
void CRepeatDesignPart::StartingVariant() {
    m_design.GetPart(0).m_beads = m_starting;
}

bool CRepeatDesignPart::Cancel() {
    if (!m_changed)
        return false;
    m_design.GetPart(0).m_beads = m_starting;
    return true;
}

bool CRotateReflect::Succeeded(bool ok) {
    if (ok) {
        m_design.SetModified(true);
        m_changed = true;
    }
    return ok;
}

// Kinds that are neither stars nor have a valid ring cell map answer false and stay unmarked.
bool CRotateReflect::Reflect() {
    if (IsDoubleStarKind(m_design.m_kind))
        return Succeeded(m_design.IsDoubleStarReflectionSymmetric());
    if (IsStarKind(m_design.m_kind))
        return Succeeded(m_design.IsStarReflectionSymmetric());
    if (m_design.m_ringCellMap.IsValid())
        return Succeeded(m_design.IsPolygonReflectionSymmetric());
    return false;
}

bool CRotateReflect::Rotate(bool clockwise) {
    if (IsAnyStarKind(m_design.m_kind)) {
        // From the back, a clockwise turn is anticlockwise on the front. The star is switched to
        // side 0, turned the opposite way and switched back, even when the turn fails, so the
        // viewer keeps the same side.
        const bool back = m_design.m_visibleSide == 1;
        if (back) {
            clockwise = !clockwise;
            m_design.SetVisibleStarSide(0);
        }
        const bool ok =
            IsStarKind(m_design.m_kind) ? m_design.RotateStar(clockwise) : m_design.RotateDoubleStar(clockwise);
        if (back)
            m_design.SetVisibleStarSide(1);
        return Succeeded(ok);
    }
    if (m_design.m_ringCellMap.IsValid())
        return Succeeded(m_design.RotatePolygon(clockwise));
    return false;
}

bool CRotateReflect::Cancel() {
    if (!m_changed)
        return false;
    // Copied rather than moved, so the opening design stays available.
    m_design = m_safety;
    return true;
}
