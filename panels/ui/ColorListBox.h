#pragma once
// The palette's tile view: one coloured tile per row, laid out column by column and scrolled sideways, with
// the tile look stored under the owner's value name followed by "_color_listbox_param".

#include "panels/ColorImageList.h"
#include "panels/ColorListBoxModel.h"
#include "panels/ColorListBoxParam.h"
#include "platform/dc/GdiObjects.h"
#include "view/ui/ColorPanels.h"

#include <wx/window.h>

class CColorListBox : public wxWindow, public IFindBeadList {
public:
    CColorListBox(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, const CString& valueName);

    CColorListBoxModel& GetModel() { return m_model; }
    CColorListBoxParam& GetViewParams() { return m_params; }
    // Fonts and tile width from the view parameters.
    void ApplyViewParams();
    void SaveViewParams() const { m_params.Save(); }

    // Repaints after the model changed its tiles or selection, bringing the selected tile into view.
    void Refill();
    void SetSelection(int tile);
    int GetSelection() const { return m_model.GetSelection(); }
    int GetCount() const { return m_model.GetCount(); }
    // The tile at a client point; -1 outside the tiles.
    int HitTest(const wxPoint& point) const;
    // The tile's rectangle in client coordinates (possibly outside the client when scrolled away).
    CRect GetTileRect(int tile) const;
    int GetTilesPerColumn() const;
    // Whole columns that fit across the client, at least 1.
    int GetVisibleColumns() const;
    int GetFirstColumn() const { return m_firstColumn; }
    void ScrollToColumn(int column);
    void EnsureVisible(int tile);

    // The swatch style (0 beads, 1 plain tiles) is the colour list's: the palette control points it there.
    void SetSwatchStyle(const int32_t* style) { m_swatchStyle = style; }

    // Fills, right clicks and the painted selection are told to this window (the parent by default).
    void SetMessageWindow(wxWindow* window) { m_messageWindow = window; }
    // Greyed: see COwnerDrawList::SetGreyed.
    void SetGreyed(bool greyed);
    bool AcceptsFocus() const override { return true; }

    // IFindBeadList: the tiles' texts as the finder searches them.
    int GetRowCount() const override { return GetCount(); }
    int GetSelectedRow() const override { return GetSelection(); }
    void SelectShowFocus(int row) override;
    std::vector<int> GetShownColumns() const override;
    bool GetRowText(int row, int columnPosition, CString& text) const override;
    wxWindow* GetListWindow() override { return this; }
    CRect GetRowScreenRect(int row) override;

private:
    void Paint();
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void UpdateScrollBar();
    int GetColumnCount() const;
    int GetTileWidth() const;
    void MakeSwatches();
    wxWindow* MessageWindow() const { return m_messageWindow != nullptr ? m_messageWindow : GetParent(); }

    UINT m_controlId;
    CColorListBoxParam m_params;
    CColorListBoxModel m_model;
    CFont m_normalFont;
    CFont m_markedFont;
    int m_firstColumn = 0;
    bool m_greyed = false;
    wxWindow* m_messageWindow = nullptr;
    const int32_t* m_swatchStyle = nullptr;
    // Square swatches as high as a tile.
    CColorImageList m_images;
};
