#pragma once
// CColorListCtrl: the editor's colour list window. The platform's report list in virtual mode that shows a
// CColorListModel: texts, the small swatch of every item (an image per distinct colour), the sort marker in the
// header; after the list has painted itself, the colour column ("Цвет") is painted over in each visible row's
// colour. It forwards clicks, header clicks, row drags, double clicks and drops to the model and the frame.

#include "palette_editor/ColorListModel.h"
#include "palette_editor/ListPainting.h"

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <functional>
#include <vector>

namespace tintarium {

// The window that shows a report list's rows, below its header: the list's hit test takes points in its
// coordinates, not in the list's.
wxWindow* ListRowsWindow(wxListCtrl& list);

// Paints over a report list's rows after the list has painted them itself. `over` gets a paint device of the
// rows' window, the offset from the list's client coordinates to that window's and the sideways scroll.
void PaintOverListRows(wxListCtrl& list, std::function<void(wxDC& dc, wxPoint offset, int scrollX)> over);
// Fills the painters' cells, given in the list's client coordinates, on the rows' paint device.
std::function<void(const RECT& cell, COLORREF color)> FillListCells(wxDC& dc, wxPoint offset);

// A report list's rows as the painters and the position guard see them.
class CReportListRows : public IReportRows {
public:
    explicit CReportListRows(wxListCtrl& list) : m_wxList(list) {}
    int GetItemCount() const override;
    int GetTopIndex() const override;
    int GetCountPerPage() const override;
    RECT GetItemRect(int item) const override;
    RECT GetClientRect() const override;
    int GetSelectedItem() const override;
    void SelectItem(int item) override;
    void EnsureVisible(int item) override;

private:
    wxListCtrl& m_wxList;
};

// The list's small images: the swatch cache's images, mirrored into a wx image list as they are made.
class CSwatchImages {
public:
    CSwatchImages(int width, int height);
    int GetImageIndex(COLORREF color);
    wxImageList& GetImageList() { return m_images; }

private:
    CColorIconCache m_cache;
    wxImageList m_images;
    int m_width;
    int m_height;
};

class CColorListCtrl : public wxListCtrl {
public:
    CColorListCtrl(wxWindow* parent, int id, CColorListModel& model);

    CColorListModel& GetModel() { return m_model; }
    // Columns from the model for the current width.
    void ApplyViewParameters();
    // The items, their texts and the selection from the model.
    void Sync();
    // Header texts (with the sort marker) from the model.
    void UpdateHeaders();
    // The header's widths into the model.
    void StoreColumnWidths();
    void ScrollToItem(int item);
    int GetTopItem() const { return GetTopItem_(); }

    // Told of a double click (the edit command), a context menu at a screen point, a sort and a mark change.
    std::function<void()> m_onEdit;
    std::function<void(const wxPoint&)> m_onContextMenu;
    std::function<void()> m_onSorted;
    std::function<void()> m_onMarkChanged;
    std::function<void(const CString& path, int item)> m_onDropFile;
    std::function<void()> m_onSelectionChanged;
    // Several rows may be selected at once (the group window), or one.
    void SetMultipleSelection(bool on);

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    int GetTopItem_() const { return static_cast<int>(wxListCtrl::GetTopItem()); }
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);
    // The rows the window shows selected become the model's selection; the owner hears of a change.
    void PullSelection();
    void PullSelectionLater();
    void OnColumnClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnBeginDrag(wxListEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnColumnResized(wxListEvent& event);
    void OnSize(wxSizeEvent& event);
    // Columns that share the width: each as wide as the rows' window divided by their number.
    void ShareWidth();
public:
    // The rows' width at which every shared column shows its header and its widest cell whole.
    int GetNeededRowsWidth();

private:
    // What each column needs to show its header and its widest cell whole.
    std::vector<int> MeasureColumnNeeds() const;
    int HitItem(const wxPoint& point) const;
    wxWindow* MainWindow() const;
    void PaintSwatchCells(wxDC& dc, wxPoint offset, int scrollX);

    CColorListModel& m_model;
    mutable CSwatchImages m_icons;
    bool m_syncing = false;
    bool m_dragging = false;
    int m_dragSource = -1;
    // The user set a column's width since the columns were made: the widths no longer follow the window's.
    bool m_widthsSetByUser = false;
    // Measured when the shared widths are first set for the rows shown.
    std::vector<int> m_columnNeeds;
};

// The colour list as the position guard sees it: the model's selection, the window's rows and scrolling.
class CColorListRows : public CReportListRows {
public:
    explicit CColorListRows(CColorListCtrl& list);
    int GetItemCount() const override;
    int GetSelectedItem() const override;
    void SelectItem(int item) override;
    void EnsureVisible(int item) override;

private:
    CColorListCtrl& m_list;
};

// The selection and the top row of the editor's colour list, noted when made and brought back when it goes,
// around work that rebuilds or disturbs the list.
class CListPositionGuard {
public:
    explicit CListPositionGuard(CColorListCtrl& list) : m_rows(list), m_guard(m_rows) {}

private:
    CColorListRows m_rows;
    CStorePositionListCtrl m_guard;
};

} // namespace tintarium
