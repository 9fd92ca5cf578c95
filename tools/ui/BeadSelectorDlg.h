#pragma once
// The bead selector windows: the base with its tool buttons, tooltips and optional undo buttons, and the
// forbidden-zone selection of the colour adjustments. The view forwards its left button and moves to the open
// selector instead of painting.

#include "design/ColorGroup.h"
#include "design/UndoPattern.h"
#include "platform/ui/Dialog.h"
#include "tools/BeadSelector.h"
#include "view/ToolWindows.h"
#include "view/ViewToolHost.h"

#include <memory>
#include <vector>

class CTabView;
class CToolbarButton;
class wxNotebook;

// The design view as a selector uses it.
class CTabViewSelectorView : public IBeadSelectorView {
public:
    explicit CTabViewSelectorView(CTabView& view) : m_view(view) {}
    void DrawRubberLine(const CPoint& a, const CPoint& b) override;
    void DrawRubberCircle(const CPoint& centre, const CPoint& point) override;
    void RedrawDesign() override;
    bool CellFromPoint(const CPoint& point, CDoublePoint& cell) override;
    void RepaintCell(int part, int bead, int subCell) override;

private:
    CTabView& m_view;
};

class CBaseBeadSelectorDlg : public CDialog {
public:
    enum : UINT { IDC_UNDO = 267, IDC_REDO = 268, IDC_CLEAR_ALL = 271 };

    CBaseBeadSelectorDlg(CTabView& view, const CBeadSelectorSetup& setup, wxWindow* parent, bool clearAllIcon);
    ~CBaseBeadSelectorDlg() override;

    void SetTool(int tool);
    void UpdateUndoButtons();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    long GetDialogStyle() const override;
    // Tool buttons in a row from the client offset, 22 pixels apart.
    void CreateToolButtons(const CPoint& offset);
    virtual void OnToolChanged() {}
    virtual void OnClearAll() {}
    // The selector rules the derived window drives.
    virtual CBeadSelector& Selector() = 0;

    CTabView& m_view;
    CTabViewSelectorView m_viewAdapter;
    CBeadSelectorSetup m_setup;
    bool m_clearAllIcon;
    CUndoPattern m_undo;

private:
    std::vector<CToolbarButton*> m_toolButtons;
};

// Marking the forbidden zone of the colour adjustments.
class CSelectForbiddenDlg : public CBaseBeadSelectorDlg, public CToolWindow, public IBeadSelectorWindow {
public:
    enum : UINT { IDD = 983, IDC_LABEL = 1604, IDC_COUNT = 985, IDC_TABS = 1765, IDC_SWITCH_OFF_ALL = 271 };

    // The owner's zone is put into the design when the window opens and takes the design's marks back on OK;
    // the owner hears "MsgSelectForbiddenCompleted" when the window closes.
    CSelectForbiddenDlg(CTabView& view, CColorGroups& zone, wxWindow* owner, wxWindow* parent);
    // Shows the window and registers it in the view; false (and deleted) when it could not be built.
    bool Open();
    void CloseToolWindow() override { CloseWindow(); }

    // IBeadSelectorWindow
    void OnViewLButtonDown(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) override;
    void OnViewMouseMove(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) override;
    void OnViewLButtonUp(const CPoint& point) override;

    void UpdateCount();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClearAll() override;
    CBeadSelector& Selector() override { return m_selector; }

private:
    void CloseWindow();

    CForbiddenZoneSelector m_selector;
    CColorGroups& m_zone;
    wxWindow* m_owner;
    wxWindow* m_parentWindow;
    wxNotebook* m_tabs = nullptr;
    bool m_closing = false;
};

// The forbidden-zone selection opened over the view's design for an owner window.
bool OpenSelectForbidden(CTabView& view, CColorGroups& zone, wxWindow* owner, wxWindow* parent);
