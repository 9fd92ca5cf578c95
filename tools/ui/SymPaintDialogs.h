#pragma once
// The symmetric-drawing windows: flat designs with their centre window, ring designs and honeycombs, stars, 3D
// pods and 3D bells. Each is modeless beside the control pane and registered in the design view while it is
// open; the view asks it for the images of painted beads, the mirrored rubber bands and the axes.

#include "design/RingLayout.h"
#include "foundation/SerializeValue.h"
#include "platform/ui/Dialog.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/FlatSymmetry.h"
#include "tools/RoundSymmetry.h"
#include "tools/StarSymmetry.h"
#include "view/ToolWindows.h"
#include "view/ViewToolHost.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <wx/weakref.h>

class CPattern;
class CTabView;
class wxCheckListBox;

// The shared frame: registration in the view's pointer and as its symmetric-painting window, and the close path.
class CSymPaintWindow : public CDialog, public CToolWindow, public ISymmetricPaint {
public:
    using Slot = CToolWindow* CTabViewToolWindows::*;

    CSymPaintWindow(UINT templateId, CTabView& view, Slot slot, wxWindow* parent);
    // Shows the window and registers it in the view; false (and deleted) when it could not be built.
    bool Open();
    void CloseToolWindow() override { CloseWindow(); }

    bool IsPickingCenter() const override { return false; }
    void GetMirroredSegments(const CPoint&, const CPoint&, const CRect&,
                             std::vector<std::pair<CPoint, CPoint>>&) override {}

protected:
    CPattern& Design();
    // The view shows the design again with the current axes.
    void RedrawView();
    // The axes' colour, width and colour kind controls of the dialogs that show them, into the settings;
    // `colorTypeChanged` runs after the colour kind changed. False for any other control.
    bool OnAxisLookCommand(UINT id, CSymPaintData& settings, const std::function<void()>& colorTypeChanged);
    // Stores what outlives the window; the close path calls it first.
    virtual void SaveOptions() {}
    // Forgets the view's pointers and ends the window.
    void CloseWindow();
    void OnOK() override {}
    void OnCancel() override { CloseWindow(); }
    void PlaceBesideControlPane(bool keepLeft);

    CTabView& m_view;

private:
    Slot m_slot;
    wxWindow* m_parentWindow;
    bool m_closing = false;
};

class CSelectCenterDlg;

// Flat designs (kinds 0 to 13): up to three axes through the centre bead.
class CSymPaintClassicDlg : public CSymPaintWindow {
public:
    enum : UINT {
        IDD = 1286,
        IDC_INFO = 1362,
        IDC_HORZ = 1290,
        IDC_VERT = 1291,
        IDC_DIAGONAL = 1780,
        IDC_INVERTED = 2130,
        IDC_CONSTANT = 2131,
        IDC_COLOR = 1561,
        IDC_WIDTH = 1912,
        IDC_CENTER = 1289,
    };
    enum EN_GRID_COLOR_TYPE : int32_t { GRID_INVERTED = 0, GRID_CONSTANT = 1 };

    CSymPaintClassicDlg(CTabView& view, wxWindow* parent);
    ~CSymPaintClassicDlg() override;

    // ISymmetricPaint
    bool IsPickingCenter() const override { return m_centerDlg != nullptr; }
    void AddSymmetricCells(std::vector<int>& beads) override;
    void GetMirroredSegments(const CPoint& a, const CPoint& b, const CRect& drawRect,
                             std::vector<std::pair<CPoint, CPoint>>& segments) override;
    void DrawAxes(CDC* dc, const CRect& drawRect) override;
    bool OnViewLButtonUp(const CBeadHit& hit) override;

    CMirrorOptions GetOptions() const { return {m_horz, m_vert, m_diagonal}; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void SaveOptions() override;

private:
    void SetDefaultCenter();
    void UpdateColorButton();
    void OpenCenterWindow();

    bool m_horz = true;
    bool m_vert = true;
    bool m_diagonal = true;
    EN_GRID_COLOR_TYPE m_colorType = GRID_INVERTED;
    unsigned long m_color = 255;
    int m_width = 1;
    CSerializeValue<bool> m_sHorz;
    CSerializeValue<bool> m_sVert;
    CSerializeValue<bool> m_sDiagonal;
    CSerializeValue<EN_GRID_COLOR_TYPE> m_sColorType;
    CSerializeValue<unsigned long> m_sColor;
    CSerializeValue<int> m_sWidth;
    CFlatSymmetryGrid m_grid;
    // Weak, so a centre window gone by any path is never reached again.
    wxWeakRef<CDialog> m_centerDlg;
};

// The small window in which a click on a bead picks the centre.
class CSelectCenterDlg : public CDialog {
public:
    enum : UINT { IDD = 1292, IDC_INFO = 1362, IDC_CLOSE_AFTER_CLICK = 2013, IDC_TO_MIDDLE = 1294 };

    explicit CSelectCenterDlg(wxWindow* parent);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Finish(WPARAM how);

    wxWindow* m_parent;
    bool m_closeAfterClick = true;
    CSerializeValue<bool> m_sCloseAfterClick;
};

// Ring designs: repeats in the other sectors and mirrors inside a sector, or one mirror across the design.
class CSymPaintAllDlg : public CSymPaintWindow {
public:
    enum : UINT {
        IDD = 797,
        IDC_INFO = 1362,
        IDC_MIRROR = 799,
        IDC_REPEAT = 800,
        IDC_SHOW_AXES = 1778,
        IDC_COLOR_TYPE = 1987,
        IDC_COLOR = 1461,
        IDC_WIDTH = 1985,
        IDC_MODE = 1892,
        IDC_WHERE = 1273,
        IDC_FINISH = IDCANCEL,
    };
    enum EN_MODE : int32_t { MODE_REPEAT = 0, MODE_MIRROR = 1 };

    CSymPaintAllDlg(CTabView& view, UINT templateId, wxWindow* parent);

    void AddSymmetricCells(std::vector<int>& beads) override;
    void DrawAxes(CDC* dc, const CRect& drawRect) override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT id) override;
    void SaveOptions() override;
    virtual void CreateChoiceControls(class wxSizer* content);
    void UpdateControls();
    bool HasModeCombo() const { return GetTemplateId() == IDD; }

    CRingLayout m_layout;
    EN_MODE m_mode = MODE_REPEAT;

private:
    // Read once the design is accepted, so a refused window stores nothing; the honeycomb keeps its own mode
    // and neither reads nor writes it.
    std::optional<CSerializeValue<EN_MODE>> m_sMode;
    bool m_refused = false;
    bool m_timerRunning = false;
};

// Honeycombs: the ring rules inside each of the six triangles, then copies to other triangles.
class CSymPaintHexagonDlg : public CSymPaintAllDlg {
public:
    enum : UINT { IDD = 798, IDC_ALL = 2023, IDC_EVERY_SECOND = 2025, IDC_OPPOSITE = 2028, IDC_NONE = 2030 };

    CSymPaintHexagonDlg(CTabView& view, wxWindow* parent);

    void AddSymmetricCells(std::vector<int>& beads) override;
    void DrawAxes(CDC* dc, const CRect& drawRect) override;
    // The "Где показать" boxes compared with the flags; changed flags are stored and the view redrawn.
    void PollShowFlags();
    static std::array<bool, 6>& ShowFlags();

protected:
    void CreateChoiceControls(wxSizer* content) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT id) override;

private:
    int GetCopyChoice() const;
    wxCheckListBox* m_where = nullptr;
};

// Stars and double stars.
class CSymPaintStarDlg : public CSymPaintWindow {
public:
    enum : UINT {
        IDD = 2014,
        IDC_INFO = 1362,
        IDC_BOTH_SIDES = 2015,
        IDC_OTHER_MIRRORED = 2016,
        IDC_ALL_RAYS = 2017,
        IDC_RAY_LEFT_RIGHT = 2018,
        IDC_RAY_TOP_BOTTOM = 2019,
        IDC_SHOW_AXES = 1778,
        IDC_MODE = 1892,
        IDC_COLOR_TYPE = 1987,
        IDC_COLOR = 1461,
        IDC_WIDTH = 1985,
        IDC_COPY_MIRRORED = 6,
        IDC_COPY = 9,
    };
    enum EN_MODE : int32_t { MODE_REPEAT = 0, MODE_MIRROR = 1 };

    CSymPaintStarDlg(CTabView& view, wxWindow* parent);

    void AddSymmetricCells(std::vector<int>& beads) override;
    void DrawAxes(CDC* dc, const CRect& drawRect) override;
    int FindRayOfBead(int part, int bead) override;
    bool PasteRay(int from, int to, bool turnOver) override;

    CStarPaintOptions GetOptions() const;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void SaveOptions() override;

private:
    void ApplyMode();
    void ApplyShowAxes();

    CRingLayout m_layout;
    EN_MODE m_mode = MODE_REPEAT;
    CSerializeValue<EN_MODE> m_sMode;
};

// 3D pods: mirrors inside a pod side and copies on the other sides.
class CSymPaint3DPodDlg : public CSymPaintWindow {
public:
    enum : UINT {
        IDD = 1287,
        IDC_INFO = 1362,
        IDC_HORZ = 1290,
        IDC_VERT = 1291,
        IDC_DIAGONAL = 1780,
        IDC_OTHER_SIDES = 1293
    };

    CSymPaint3DPodDlg(CTabView& view, wxWindow* parent);

    void AddSymmetricCells(std::vector<int>& beads) override;
    void AddOtherSidesCells(std::vector<int>& beads) override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    bool m_horz = true;
    bool m_vert = true;
    bool m_diagonal = true;
    bool m_otherSides = true;
    // The grid colour and width, remembered between runs as the flat window's are; the pod window draws no axes.
    unsigned long m_gridColor = 255;
    int m_gridWidth = 1;
    CSerializeValue<bool> m_sHorz;
    CSerializeValue<bool> m_sVert;
    CSerializeValue<bool> m_sDiagonal;
    CSerializeValue<bool> m_sOtherSides;
    CSerializeValue<unsigned long> m_sGridColor;
    CSerializeValue<int> m_sGridWidth;
};

// 3D bells: every painted bead repeated on the five parts.
class C3DJungleBellSymPaintDlg : public CSymPaintWindow {
public:
    enum : UINT { IDD = 2105, IDC_REPEAT = 2013 };

    C3DJungleBellSymPaintDlg(CTabView& view, wxWindow* parent);

    void AddSymmetricCells(std::vector<int>& beads) override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override { CloseWindow(); }

private:
    int m_partWidth = 0;
};

// Command ID_SYMMETRIC_DRAWING: the window for the design's kind opened, or the open one closed. False when the design
// has no window of its own (no beads, or a kind without symmetric drawing).
bool ToggleSymmetricPaint(CTabView& view, wxWindow* parent);
// Whether the command applies to the view's design.
bool CanToggleSymmetricPaint(const CTabView& view);
// The open symmetric-drawing window of the view, or null.
CSymPaintWindow* GetOpenSymPaintWindow(const CTabView& view);
