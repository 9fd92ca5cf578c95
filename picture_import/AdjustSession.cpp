/*
 * Derives the working copy from a base copy kept for each page, so a slider's effect is computed
 * afresh instead of piling up on its own earlier result. Activate takes the working copy as the
 * page's base, Release records a move and calls Apply, and Apply stores the positions and lets
 * Recompute rebuild the working copy. A page must be activated before its first Apply, since until
 * then its base is a default pattern. The forbidden zone is held apart from the copies and put
 * back after each restore.
 */
#include "picture_import/AdjustSession.h"

CAdjustSession::CAdjustSession(const CPattern& design)
    : m_starting(design), m_working(design), m_zone(design.m_colorGroups), m_zoneMode(design.m_forbiddenZoneScope) {
    for (int page = 0; page < ADJUST_PAGE_COUNT; ++page) {
        const auto& sliders = GetAdjustSliders(page);
        // Both arrays start at neutral, so the first Release on a page records neutral as the old
        // value.
        for (size_t s = 0; s < sliders.size(); ++s)
            m_pages[page].positions[s] = m_pages[page].remembered[s] = sliders[s].neutral;
    }
}

int CAdjustSession::SliderCount(int page) const {
    return static_cast<int>(GetAdjustSliders(page).size());
}

void CAdjustSession::Activate(int page) {
    if (page < 0 || page >= ADJUST_PAGE_COUNT)
        return;
    m_active = page;
    Page& p = m_pages[page];
    p.remembered = p.positions;
    p.base = m_working;
    p.shown = true;
    // The new base already contains the page's own earlier effect: with brightness at position 61
    // (+50) applied before, a refresh now would apply it a second time. Recompute allows
    // refreshing again.
    m_refreshAllowed = false;
}

int CAdjustSession::GetPosition(int page, int slider) const {
    if (page < 0 || page >= ADJUST_PAGE_COUNT || slider < 0 || slider >= SliderCount(page))
        return 0;
    return m_pages[page].positions[slider];
}

void CAdjustSession::SetPosition(int page, int slider, int position) {
    if (page < 0 || page >= ADJUST_PAGE_COUNT || slider < 0 || slider >= SliderCount(page))
        return;
    const int max = GetAdjustSliders(page)[slider].max;
    // On the hue slider, whose maximum is 90, 95 becomes 90 and -3 becomes 0. Apply stores what it
    // is given without this clamp.
    m_pages[page].positions[slider] = position < 0 ? 0 : position > max ? max : position;
}

void CAdjustSession::Release(int page, int slider) {
    if (page < 0 || page >= ADJUST_PAGE_COUNT || slider < 0 || slider >= SliderCount(page))
        return;
    Page& p = m_pages[page];
    CAdjustSettings record;
    record.m_page = page;
    if (page == ADJUST_PAGE_RGB) {
        // Slot 0 holds the channel on both sides, so undo and redo address the same one. Red moved
        // from 41 to 61 gives old {0, 41, -1} and new {0, 61, -1}.
        record.m_old[0] = record.m_new[0] = slider;
        record.m_old[1] = p.remembered[slider];
        record.m_new[1] = p.positions[slider];
        m_history.Add(record);
        p.remembered = p.positions;
        Apply(page, slider, p.positions[slider], -1);
        return;
    }
    // Page 0 has two sliders, so its third slot stays -1; Recompute does not read it there.
    for (int s = 0; s < SliderCount(page); ++s) {
        record.m_old[s] = p.remembered[s];
        record.m_new[s] = p.positions[s];
    }
    m_history.Add(record);
    // Must follow the filling of the record, which takes its old values from here.
    p.remembered = p.positions;
    Apply(page, p.positions[0], p.positions[1], p.positions[2]);
}

void CAdjustSession::RestoreWorkingCopy(const CPattern& base) {
    // The base carries the zone it had when it was captured, so the current zone and scope are
    // written over it; otherwise a zone edited since would be lost.
    m_working = base;
    m_working.m_forbiddenZoneScope = m_zoneMode;
    m_working.m_colorGroups = m_zone;
}

void CAdjustSession::Apply(int page, int a, int b, int c) {
    if (page < 0 || page >= ADJUST_PAGE_COUNT)
        return;
    Page& p = m_pages[page];
    if (page == ADJUST_PAGE_RGB) {
        if (a < 0 || a > 2)
            return;
        p.positions[a] = b;
        // Recompute reads the moved channel from these two fields, not from the positions array.
        p.lastChannel = a;
        p.lastPosition = b;
    } else {
        p.positions = {a, b, c};
    }
    Recompute(page);
}

void CAdjustSession::Recompute(int page) {
    Page& p = m_pages[page];
    RestoreWorkingCopy(p.base);
    if (page == ADJUST_PAGE_BRIGHTNESS)
        m_working.AdjustBrightnessContrast(GetAdjustSliderValue(page, 0, p.positions[0]),
                                           GetAdjustSliderValue(page, 1, p.positions[1]));
    else if (page == ADJUST_PAGE_HSL)
        m_working.AdjustHsl(GetAdjustSliderValue(page, 0, p.positions[0]),
                            GetAdjustSliderValue(page, 1, p.positions[1]),
                            GetAdjustSliderValue(page, 2, p.positions[2]));
    else
        ApplyRgbChannel(m_working, p.lastChannel, p.lastPosition);
    m_changed = true;
    if (m_afterChanged)
        m_afterChanged();
    p.modified = true;
    m_refreshAllowed = true;
}

void CAdjustSession::Refresh() {
    if (!m_refreshAllowed || m_active < 0)
        return;
    Page& p = m_pages[m_active];
    if (m_active == ADJUST_PAGE_RGB)
        Apply(m_active, p.lastChannel, p.lastPosition, -1);
    else
        Apply(m_active, p.remembered[0], p.remembered[1], p.remembered[2]);
}

void CAdjustSession::ApplyRecord(const CAdjustSettings& record, const int* values) {
    if (record.m_page == ADJUST_PAGE_RGB)
        Apply(record.m_page, values[0], values[1], -1);
    else
        Apply(record.m_page, values[0], values[1], values[2]);
}

CAdjustSession::Step CAdjustSession::Undo() {
    if (!m_history.CanUndo())
        return Step::None;
    CAdjustSettings record;
    m_history.Undo(record);
    if (record.m_page != m_active) {
        Activate(record.m_page);
        return Step::Switched;
    }
    // Undoing needs no inverse colour change: the old positions are applied to the page's base
    // like any other setting.
    ApplyRecord(record, record.m_old);
    return Step::Applied;
}

CAdjustSession::Step CAdjustSession::Redo() {
    if (!m_history.CanRedo())
        return Step::None;
    CAdjustSettings record;
    m_history.Redo(record);
    if (record.m_page != m_active) {
        Activate(record.m_page);
        return Step::Switched;
    }
    ApplyRecord(record, record.m_new);
    return Step::Applied;
}

void CAdjustSession::BackToOriginal() {
    // An unchanged session skips the rebuild and the callback, but its shown pages still go
    // neutral below.
    if (m_changed) {
        RestoreWorkingCopy(m_starting);
        m_changed = true; // the "after" picture is drawn anew
        if (m_afterChanged)
            m_afterChanged();
    }
    for (int page = 0; page < ADJUST_PAGE_COUNT; ++page) {
        Page& p = m_pages[page];
        if (!p.shown)
            continue;
        p.base = m_starting;
        const auto& sliders = GetAdjustSliders(page);
        for (size_t s = 0; s < sliders.size(); ++s)
            p.positions[s] = p.remembered[s] = sliders[s].neutral;
        // Position 41 is the channel fraction 0, so a later refresh of this page moves no channel.
        p.lastPosition = 41;
        p.modified = false;
    }
}

void CAdjustSession::SetZone(const CColorGroups& zone) {
    m_zone = zone;
    m_working.m_colorGroups = zone;
    // Without colour groups there is no inside or outside, so the scope falls back to 0. Neither
    // setter recomputes; the colours stay as they are until the next Recompute, for instance
    // through Refresh.
    if (zone.empty())
        SetZoneMode(0);
}

void CAdjustSession::SetZoneMode(int mode) {
    m_zoneMode = mode == 1 || mode == 2 ? mode : 0;
    m_working.m_forbiddenZoneScope = m_zoneMode;
}

bool CAdjustSession::Close(bool ok, CPattern& design) {
    design.SaveColorGroups();
    design.ClearColorGroups();
    const bool write = ok && m_changed;
    if (write) {
        // The assignment brings in the working copy's own groups, so saving and clearing is
        // repeated after it. On cancel, or with nothing changed, only the first pair touches the
        // design.
        design = m_working;
        design.SetModified(true);
        design.SaveColorGroups();
        design.ClearColorGroups();
    }
    return write;
}
