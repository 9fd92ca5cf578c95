#pragma once
// The bead-shape panel's windows: the caption bar with the design edit mode combo, the set-up and close
// buttons; the splitter bar that drags the panel's height; and the bell section dialog nothing opens.

#include "controls/ui/PaintedWindow.h"
#include "platform/ui/Dialog.h"

#include <functional>

class wxChoice;
class CAsStyleButton;
class CCloseButton;

class CCaptionBeadShape : public CPaintedWindow {
public:
    explicit CCaptionBeadShape(wxWindow* parent);
    ~CCaptionBeadShape() override;

    // The combo's selection reaches the pane's SetEditMode; 780 opens the panel set-up.
    void SetModeHandler(std::function<void(int)> handler) { m_onMode = std::move(handler); }
    // Without a handler (the set-up dialog absent) the set-up button is greyed.
    void SetSetupHandler(std::function<void()> handler);

    void EnableModeCombo(bool enable);
    void ApplyMode();
    // Selects the entry without applying it; nothing when no entry has the mode.
    void ShowMode(int mode);
    void OnSetupPanel();
    wxChoice* GetModeCombo() const { return m_combo; }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void Relayout();

    wxChoice* m_combo = nullptr;
    CAsStyleButton* m_setup = nullptr;
    CCloseButton* m_close = nullptr;
    HICON m_icon = nullptr;
    std::function<void(int)> m_onMode;
    std::function<void()> m_onSetup;
};

// The horizontal bar above the bead-shape panel. A drag inverts a tracker line on the pane and reports the
// distance moved up at the release.
class CBmSplitterCtrl : public CPaintedWindow {
public:
    explicit CBmSplitterCtrl(wxWindow* parent);

    // The pane's tracker (y in pane coordinates), the move (start - end) and the panel's height for its limits.
    std::function<void(int)> m_drawTracker;
    std::function<void(int)> m_moved;
    std::function<int()> m_panelHeight;

    // The drag in screen coordinates, as the mouse handlers feed it.
    void BeginDrag(int screenY);
    void DragTo(int screenY);
    void EndDrag();

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void DrawTracker(int screenY);

    bool m_tracking = false;
    int m_startY = 0;
    int m_currentY = 0;
};

