#pragma once
// The word-chart windows: modeless windows beside the frame that number the beads of a chosen word-chart row in
// the design view, mark where rows start and find the row of a right-clicked bead. One per group of kinds:
// flat designs, rings (kinds 21, 22), the bell, the pod, stars and double stars. The view keeps a pointer to
// each open one and draws through it; command ID_WORD_CHART opens the one of the design's kind or closes it.

#include "design/WordChartRows.h"
#include "output/WordChartMarks.h"
#include "platform/ui/Dialog.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ToolWindows.h"

#include <memory>
#include <vector>

class CPattern;
class CTabView;
class CWordChartRow;
class wxListCtrl;
class wxStaticBoxSizer;
class wxListEvent;
class wxSizer;
namespace platform {
class CDialogLayout;
}

// What the six windows share: the view's pointer, the place beside the control pane, the report lists whose
// item data is the row index, and the close path.
class CWordChartDlg : public CDialog, public CWordChartWindow {
public:
    CWordChartDlg(UINT templateId, CTabView& view, CWordChartWindow*& slot, wxWindow* parent);
    ~CWordChartDlg() override;

    // Shows the window and registers it in the view; false (and deleted) when it could not be built.
    bool Open();
    void CloseToolWindow() override { CloseDialog(); }
    virtual void CloseDialog();

    // The report list of a control id (tests reach the lists by their ids).
    wxListCtrl* GetList(UINT id) const;
    // The row index (item data) of the selected item; -1 when none is selected.
    int GetSelectedRow(UINT id) const;
    // Selects the item, scrolls it into view and, when asked, gives the list the focus.
    void SelectListItem(UINT id, int item, bool focus);

protected:
    void OnOK() override { CloseDialog(); }
    void OnCancel() override { CloseDialog(); }
    // A report list with one column and full-row select; in `group` (a group box) when given.
    wxListCtrl* MakeRowList(UINT id, int widthDlu, int heightDlu, wxStaticBoxSizer* group = nullptr);
    // The list's one column headed with the text of string `title`, or with the text given.
    void SetListTitle(UINT id, UINT title);
    void SetListTitle(UINT id, const CString& title);
    // One item "%d" of 1.. per row, item data the row index.
    void FillNumberedList(UINT id, int count);
    // Called when an item of the list is selected or unselected.
    virtual void OnListChanged(UINT /*id*/) {}
    void PlaceBesideControlPane(bool keepLeft);
    // Drop lists as wide as their widest item and row lists as wide as their headings, once they are filled.
    void FitToTexts();
    void RedrawView();
    // "MsgRefreshGUI" to the window once it is initialised.
    void PostRefreshGUI();
    // Takes the choices into the window's record and the design before the window goes.
    virtual void SaveChoices() {}
    // The marker style chosen in a list of "row number" / "plus sign": 0 or 1.
    BYTE ChosenMarkerStyle(UINT listId) const;

    CTabView& m_view;
    CPattern& m_design;
    wxWindow* m_frame;
    bool m_initialised = false;

private:
    CWordChartWindow*& m_slot;
    // The view may go before the window when the frame closes with the window open.
    wxWeakRef<wxWindow> m_viewWindow;
    bool m_closing = false;
};

// A word-chart window whose choices outlive it (the ring and bell windows): read when it is made, stored when it
// goes. Both follow the rows clockwise or counterclockwise and mark where rows start in a chosen style; the style
// list, the markers check box and the row lists act at once, and a new direction builds the rows again.
template <class Data>
class CWordChartDlgKeeping : public CWordChartDlg {
public:
    using CData = Data;
    static constexpr UINT kStyleList = 1912;
    enum : UINT {
        IDC_STYLE = kStyleList,
        IDC_HELP = 1362,
        IDC_MARKERS = 2108,
        IDC_CLOCKWISE = 2116,
        IDC_COUNTER = 2117
    };

    CWordChartDlgKeeping(UINT templateId, CTabView& view, CWordChartWindow*& slot, wxWindow* parent)
        : CWordChartDlg(templateId, view, slot, parent) {
        m_data.Load();
    }
    ~CWordChartDlgKeeping() override { m_data.Save(); }

    virtual void SelectRowOfBead(int beadIndex) = 0;

protected:
    // The direction radios and the markers line with its style list, under the help line.
    void AddDirectionAndMarkers(platform::CDialogLayout& layout, wxSizer* content);
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnListChanged(UINT) override { PostRefreshGUI(); }
    void SaveChoices() override;
    // The rows of the chosen direction.
    virtual void BuildRows() = 0;
    // The direction the window opens with.
    virtual bool StoredClockwise() const = 0;
    // Fills the row lists from the built rows and sets the window's own choices; called once the rows are built.
    virtual void ShowRows() = 0;

    Data m_data;
};

extern template class CWordChartDlgKeeping<CLegendCommonData>;
extern template class CWordChartDlgKeeping<CLegendBellData>;

// Flat designs: the rows of the word chart, numbered bead by bead as the view paints them.
class CLegendDlgClassic : public CWordChartDlg {
public:
    enum : UINT { IDD = 2132, IDC_HELP = 1362, IDC_ROWS = 1273, IDC_MORE_MEMORY = 2133, IDC_MEMORY_TEXT = 2131 };

    CLegendDlgClassic(CTabView& view, wxWindow* parent);
    ~CLegendDlgClassic() override;

    void DrawSelection(CDC* dc, const CRect& drawRect) override { DrawSelectedRow(dc, drawRect); }
    void DrawBeadMark(CDC* dc, const CRect& beadRect, int beadIndex) override;
    void DrawSelectedRow(CDC* dc, const CRect& drawRect);
    void OnBeadRightClick(int beadIndex) override { SelectRowOfBead(beadIndex); }
    void SelectRowOfBead(int beadIndex);
    void CloseDialog() override;

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnListChanged(UINT id) override;

private:
    void BuildRows();
    // The selected row's beads; null when none is selected.
    const std::vector<int>* SelectedRow() const;

    std::vector<std::vector<int>> m_rows;
    std::vector<CString> m_labels;
    CClassicNumberFont m_font;
    // Position in the selected row of each bead index (-1 for none), for the row it was made for.
    std::vector<int> m_positions;
    int m_positionsRow = -1;
};

// Ring designs (kinds 21 and 22): one row per ring in the design's direction.
class CLegendDlgCommon : public CWordChartDlgKeeping<CLegendCommonData> {
public:
    enum : UINT { IDD = 2119, IDC_ROWS = 2135, IDC_NUMBERS = 2109 };

    CLegendDlgCommon(CTabView& view, wxWindow* parent);

    void DrawSelection(CDC* dc, const CRect& drawRect) override;
    void OnBeadRightClick(int beadIndex) override { SelectRowOfBead(beadIndex); }
    void SelectRowOfBead(int beadIndex) override;

protected:
    void CreateControls() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void SaveChoices() override;
    void BuildRows() override;
    bool StoredClockwise() const override;
    void ShowRows() override;

private:
    void OnRefreshGUI();

    CWordChartRowList m_rows;
};

// The 3D bell: the upper and lower descriptions, corner beads in red.
class CLegendDlgBell : public CWordChartDlgKeeping<CLegendBellData> {
public:
    enum : UINT {
        IDD = 2107,
        IDC_UPPER = 2110,
        IDC_LOWER = 2114,
        IDC_UPPER_NUMBERS = 2109,
        IDC_LOWER_NUMBERS = 2112,
        IDC_LOWER_GROUP = 2113,
        IDC_CORNERS = 1615
    };

    CLegendDlgBell(CTabView& view, wxWindow* parent);

    void DrawSelection(CDC* dc, const CRect& drawRect) override;
    void OnBeadRightClick(int beadIndex) override;
    void SelectRowOfBead(int beadIndex) override;

protected:
    void CreateControls() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void SaveChoices() override;
    void BuildRows() override;
    bool StoredClockwise() const override;
    void ShowRows() override;

private:
    CWordChartRowList m_upper;
    CWordChartRowList m_lower;
};

// The 3D pod: side, direction and row.
class CLegendDlgPod : public CWordChartDlg {
public:
    enum : UINT {
        IDD = 2178,
        IDC_HELP = 1362,
        IDC_DIRECTION = 1912,
        IDC_ROWS = 1273,
        IDC_SIDE1 = 2180,
        IDC_SIDE2 = 2182,
        IDC_SIDE3 = 2183,
        IDC_SIDE4 = 2184,
        IDC_SIDE_GROUP = 2179,
        IDC_DIRECTION_GROUP = 2187,
        IDC_ROW_GROUP = 2188
    };

    CLegendDlgPod(CTabView& view, wxWindow* parent);
    ~CLegendDlgPod() override;

    void DrawSelection(CDC* dc, const CRect& drawRect) override;
    void OnBeadRightClick(int beadIndex) override;
    void SelectRowOfBead(int beadIndex);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnListChanged(UINT id) override;
    void SaveChoices() override;

private:
    void BuildRows();
    void RefreshView();
    int SideOfRadios() const;

    CPodSideRows m_sideRows;
    int m_side = 0;
    bool m_refresh = false;
};

// Double stars: square and row chosen, the row's beads numbered and counted by side.
class CLegendDlg2DropStar : public CWordChartDlg {
public:
    enum : UINT { IDD = 2185, IDC_HELP = 1362, IDC_COUNT = 1306, IDC_SQUARES = 2186, IDC_ROWS = 1275 };

    CLegendDlg2DropStar(CTabView& view, wxWindow* parent);
    ~CLegendDlg2DropStar() override;

    void DrawSelection(CDC* dc, const CRect& drawRect) override;
    void OnBeadRightClick(int beadIndex) override;
    void SelectRowOfBead(int beadIndex);

protected:
    void OnOK() override {}
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnListChanged(UINT id) override;

private:
    CStarRayRing m_ring;
    int m_lastSquare = -1;
};

// Stars: every bead's square number (mode 2), the right-clicked bead's square (mode 1), or its square's row
// numbered in the view (mode 0).
class CLegendDlgStar : public CWordChartDlg {
public:
    enum : UINT {
        IDD = 2134,
        IDC_MODE = 1892,
        IDC_SQUARES = 2141,
        IDC_DIRECTION = 1912,
        IDC_ROWS = 1275,
        IDC_MARKERS = 2136,
        IDC_COPY = 1535,
        IDC_SAVE = 1614
    };

    CLegendDlgStar(CTabView& view, wxWindow* parent);
    ~CLegendDlgStar() override;

    void DrawSelection(CDC* dc, const CRect& drawRect) override;
    void OnBeadRightClick(int beadIndex) override;
    void ShowBead(int beadIndex);
    void SetMode(int mode);
    bool HasPreview() const;
    // The preview painted as the window shows it, into the context at its rectangle.
    void PaintPreview(CDC* dc);
    // The copy and save buttons.
    bool CopyPreview();
    bool SaveSquareAs(const CString& path);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnListChanged(UINT id) override;
    void CloseDialog() override;

private:
    struct Impl;
    void BuildSquare(int square);
    // The square rendered into the preview, lettered when the markers are on; false leaves it unlettered.
    bool BuildPreview(int square);
    void UpdateControls();
    void ComputePreviewRect();

    std::unique_ptr<Impl> m_impl;
    int m_mode = 0;
    int m_selectedSquare = -1;
    int m_selectedRow = -1;
    int m_lastBead = -1;
    CRect m_previewRect;
};

// Command ID_WORD_CHART on the view: opens the window of the design's kind or closes the open one; false for a kind
// without word-chart rows.
bool ToggleWordChart(CTabView& view, wxWindow* frame);
