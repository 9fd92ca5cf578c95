#pragma once
// The main window's toolbar: a panel docked above the splitter holding the user's layout as child windows at
// the layout's positions (icon buttons, separators, the zoom box and the editing-mode box). Buttons send
// wxEVT_MENU with their command and follow the frame's update handlers through wx's update pass.

#include "controls/BmToolbarLayout.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <vector>
#include <memory>

class wxComboBox;
class wxBitmapComboBox;
class CTbBtn;

class CBmToolbar : public wxPanel, public CBmToolbarLayout {
public:
    explicit CBmToolbar(wxWindow* parent);
    ~CBmToolbar() override;

    // The whole building sequence: layout, placements, icon check, controls, boxes, appearance images.
    bool Build();
    void LoadState();
    void SaveStateAndDestroyControls();
    bool CreateImageList();

    bool GetButtonScreenRect(int id, CRect& rect) const;
    bool GetDropDownRect(int id, CRect& rect);
    void SetToolButtonIcon(int appearanceIndex);
    void EnableComboCtrl(bool enable);
    void ResetComboCtrl();
    bool IsZoomFieldFocused() const { return m_zoomFocused; }
    // A drag from the customisation tree, at a screen point.
    void TrackDropAtScreen(const wxPoint& screenPoint);
    wxPoint ScreenToBar(const wxPoint& screenPoint) const { return ScreenToClient(screenPoint); }

protected:
    CRect GetClientRect() const override;
    void DestroyControls() override;
    bool CreateControls() override;
    void FillComboCtrl() override;
    void UpdateZoomCtrl() override;
    void SetZoomBoxText(const CString& text) override;
    CString GetZoomBoxText() const override;
    void OnDropMarkerChanged() override;
    int GetMinBoxWidth(int kind) const override;
    int GetBoxHeight() const override;

private:
    int AppearanceImage(int appearanceIndex);
    struct CCtrl {
        int kind = 0;
        int id = 0;
        int image = -1;
        wxWindow* window = nullptr;
        CRect rect;
        int flags = 0;
    };
    const CCtrl* Find(int id) const;
    void MeasureBoxes() const;
    void FitHeight();
    void OnButton(wxCommandEvent& event);
    void Paint();

    std::vector<CCtrl> m_controls;
    wxComboBox* m_zoomBox = nullptr;
    wxBitmapComboBox* m_modeBox = nullptr;
    bool m_zoomFocused = false;
    CImageList m_appearanceImages;
    std::vector<int> m_appearancePositions; // appearance -> image, -1 where its picture is missing
    mutable int m_minBoxWidth[3] = {-1, -1, -1};
    mutable int m_boxHeight = -1;
    // The boxes measured, which the first CreateControls places rather than making its own.
    mutable wxComboBox* m_measuredZoom = nullptr;
    mutable wxBitmapComboBox* m_measuredMode = nullptr;
};

// The customisation page's tree of commands, from which commands are dragged onto the toolbar. Each item's data
// is a command id, 279 for the zoom box, 0x0F000000 for a separator, or -1 for an item that cannot be dragged.
class CTbTreeCtrl : public wxTreeCtrl {
public:
    static constexpr int kSeparatorData = 0x0F000000;

    CTbTreeCtrl(wxWindow* parent, CBmToolbar* toolbar, bool onCustomisationPage = true);
    wxTreeItemId AppendCommand(const wxTreeItemId& parent, const wxString& text, int data);

    // The drag's steps, as the tree's events run them.
    bool BeginDrag(const wxTreeItemId& item);
    void DragTo(const wxPoint& screenPoint);
    bool EndDrag(const wxPoint& screenPoint);
    bool IsDragging() const { return m_dragged.IsOk(); }

private:
    int DataOf(const wxTreeItemId& item) const;

    wxTreeItemId m_dragged;
    CBmToolbar* m_toolbar;
    bool m_onPage;
};
