#pragma once
// What the colour adjustment sheet and its pages do to the design, apart from their windows: the starting and
// working copies, each page's sliders and base copy, the settings history with undo and redo, the forbidden
// zone, and what OK writes.

#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "picture_import/AdjustSettings.h"

#include <array>
#include <functional>

class CAdjustSession {
public:
    explicit CAdjustSession(const CPattern& design);

    CPattern& GetWorkingCopy() { return m_working; }
    const CPattern& GetStartingCopy() const { return m_starting; }
    void ClearChanged() { m_changed = false; }
    const CAdjustUndoList& GetHistory() const { return m_history; }
    // Called whenever the working copy has been recomputed, for the "after" picture.
    void SetAfterChanged(std::function<void()> afterChanged) { m_afterChanged = std::move(afterChanged); }

    // Pages.
    int GetActivePage() const { return m_active; }
    // The page becomes active: it remembers its sliders' positions and takes the working copy as its base.
    void Activate(int page);
    int GetPosition(int page, int slider) const;
    // A slider moved (its label follows); nothing is computed yet.
    void SetPosition(int page, int slider, int position);
    // The end of a scroll on a slider of the page: a record goes into the history, then the page applies it.
    void Release(int page, int slider);
    // Sets the sliders and recomputes the working copy from the page's base. Page 2 takes (channel, position).
    void Apply(int page, int a, int b, int c);
    // The active page applies its remembered positions again, when refreshing is allowed.
    void Refresh();

    // The settings history. A record of another page only brings that page back.
    enum class Step { None, Applied, Switched };
    Step Undo();
    Step Redo();
    // The working copy becomes the starting copy again (when it changed), every page shown so far goes neutral on
    // that base; the history stays.
    void BackToOriginal();

    // The forbidden zone: the design's colour groups and the scope 0 everywhere, 1 outside, 2 inside.
    const CColorGroups& GetZone() const { return m_zone; }
    void SetZone(const CColorGroups& zone);
    void SetZoneMode(int mode);

    // Closing: the design's zone goes into its saved slot; with OK and a changed working copy the design takes it.
    // True when the design was written.
    bool Close(bool ok, CPattern& design);

private:
    struct Page {
        std::array<int, 3> positions{};
        std::array<int, 3> remembered{};
        int lastChannel = 0;
        int lastPosition = 41;
        CPattern base;
        bool shown = false;
        bool modified = false;
    };
    void RestoreWorkingCopy(const CPattern& base);
    void Recompute(int page);
    void ApplyRecord(const CAdjustSettings& record, const int* values);
    int SliderCount(int page) const;

    CPattern m_starting;
    CPattern m_working;
    bool m_changed = false;
    bool m_refreshAllowed = false;
    std::array<Page, ADJUST_PAGE_COUNT> m_pages;
    int m_active = -1;
    CColorGroups m_zone;
    int m_zoneMode = 0;
    CAdjustUndoList m_history;
    std::function<void()> m_afterChanged;
};
