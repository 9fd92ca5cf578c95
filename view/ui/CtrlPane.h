#pragma once
// CCtrlPane: the panel beside the design view. It holds the current part (a hidden part combo), the colour list
// of that part's palette with its display mode, search and column buttons, the five drawing tools, the
// description of mouse actions, the optional bead-shape panel under its splitter bar and the original picture
// laid over the design. Its controls sit at the rectangles of CalcCtrlPaneLayout; its rules are CCtrlPaneCore's.

#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"

#include <map>
#include <memory>
#include <vector>

#include <wx/panel.h>
#include <wx/timer.h>

class wxCheckBox;
class wxBitmapComboBox;
class wxChoice;
class wxListCtrl;
class wxSlider;
class wxStaticText;
class wxToggleButton;
class wxButton;
class CIButton;
class CToolbarButton;
class CColorStatic;
class CPaletteColor;
class CSSGroupBox;
class CCaptionBeadShape;
class CBmSplitterCtrl;
class CLayerOverlay;
class CTabView;
class CImage;

class CCtrlPane : public wxPanel, public CCtrlPaneCore {
public:
    static constexpr int kLayerTimer = 7;

    explicit CCtrlPane(wxWindow* parent);
    ~CCtrlPane() override;

    // The working design of the view, after every load or new design: parts, display mode, list and shapes.
    void SetDesign(CPattern* design);
    // The same with a design just read: its palettes' counts are the load's (one count for every window).
    void SetDesign(CPattern* design, bool countsCurrent);

    // Lists.
    bool GetCurColor(CPaletteColor& entry, int& index) const;
    bool SelectColorByMfg(const CString& code);
    // Selects the colour, appending it (palette index `index`) when the list does not show it.
    void AddColorToList(const CPaletteColor& entry, int index);
    void UpdatePaletteList(bool keepPosition, bool refreshShapes, int part) override;
    int FillColorList(bool keepPosition, bool refreshShapes);
    void FillBeadShapeList();
    int GetSelectedBeadShape() const;
    void SelectBeadShapeItem(int shape);

    // Tools and modes.
    void SetBeadViewMode(int mode);
    void SelectBeadShape(int shape);
    void ResetEditMode();
    void ResetBeadViewCombo();
    void EnableControls();
    void EnableToolButtons();

    // Original picture.
    void OnShowOriginal();
    bool ShowOriginalLayer();
    void CreateLayerView(const CImage& picture);
    void CloseLayerView();
    void HideOriginalImage();
    void UpdateOriginalImageControls();
    void RefreshLayerView(bool forgetPlacement);
    bool IsOriginalShown() const { return m_originalShown; }

    // Layout.
    wxSize GetPaneMinSize() const;
    void RecalcLayout(int width, int height);
    void OnSplitterMoved(int delta);
    void DrawSplitterTracker(int y);

    // The pane's commands (777, 778, 779, 935, 1334, 1348, 1385, 1356, 1360) as the buttons send them.
    void OnPaneCommand(UINT id);

    // A control of the form; null for an id the pane does not have.
    wxWindow* GetControl(UINT id) const;
    IPaneColorList* GetColorList() const { return m_colorList.get(); }

protected:
    bool HasDesign() const override;
    int GetDesignBeadEffect() const override;
    void PostFrameCommand(UINT command) override;
    int AskYesNo(UINT text) override;
    void OnDrawToolChanged(int previous) override;
    void OnDescriptionChanged() override;
    void OnEditModeApplied(int mode) override;
    void OnCaptionModeReset() override;
    bool RunHandPick(std::vector<int>& chosen) override;

private:
    void CreateControls();
    // The original picture's group with its slider and toggle.
    void CreateOriginalControls();
    // The bead-shape panel: splitter, caption bar, list.
    void CreateShapePanel();
    // The caption's edit mode chosen, shown and applied.
    void ApplyCaptionMode(int mode);
    void SetupDrawToolButtons();
    void BindMessages();
    void Register(UINT id, wxWindow* window) { m_controls[id] = window; }
    void OnViewModeChoice();
    CTabView* GetView() const;
    void ApplyShade(int mode);
    void EnableShapeList(bool enable);

    std::map<UINT, wxWindow*> m_controls;
    bool m_colorSource = true;
    CSSGroupBox* m_originalGroup = nullptr;
    wxSlider* m_opacity = nullptr;
    wxToggleButton* m_showOriginal = nullptr;
    CSSGroupBox* m_paletteGroup = nullptr;
    // The palette list's view-style button, a child of the palette group.
    wxWindow* m_listCorner = nullptr;
    CToolbarButton* m_tools[5] = {};
    wxStaticText* m_description = nullptr;
    std::unique_ptr<CColorStatic> m_descriptionLook;
    wxButton* m_clearMarks = nullptr;
    wxChoice* m_rclickMode = nullptr;
    wxCheckBox* m_linkSelection = nullptr;
    std::unique_ptr<IPaneColorList> m_colorList;
    // Set while a design just read is handed over: its counts are listed as they stand.
    bool m_countsCurrent = false;
    wxBitmapComboBox* m_viewMode = nullptr;
    CIButton* m_search = nullptr;
    int m_searchWidth = 56;
    int m_columnsWidth = 58;
    int m_clearWidth = 51;
    int m_viewModeWidth = 165;
    wxButton* m_columns = nullptr;
    CBmSplitterCtrl* m_splitterBar = nullptr;
    CCaptionBeadShape* m_caption = nullptr;
    wxListCtrl* m_shapeList = nullptr;
    wxWindow* m_tracker = nullptr;
    int m_trackerY = -1;
    wxTimer m_timer;
    std::unique_ptr<CLayerOverlay> m_layer;
    bool m_originalShown = false;
    int m_beadViewMode = 0;
};

// The main frame's control pane, or null.
CCtrlPane* GetControlPaneWindow();
