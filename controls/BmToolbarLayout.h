#pragma once
// The main window's toolbar as data: the user's layout (buttons, separators, the zoom box and the editing-mode
// box), where each item is placed, the stored record, the default layout, the zoom steps and the drop of a
// command from the customisation tree. The toolbar window derives from it and overrides the hooks.

#include "platform/WinTypes.h"

#include <vector>

class CDC;
class CMemoryStream;

class CBmToolbarLayout {
public:
    struct CLayoutItem {
        int kind = 0; // 0 button, 1 zoom box, 2 editing-mode box, 3 separator
        int id = 0;
        int value = 0; // a button's icon id (0 or less: none); a box's width
        int flags = 0; // bit 0: the button has an arrow part

        static constexpr uint32_t GetSize() { return 24; }
        bool Write(CMemoryStream& stream) const;
        bool Read(CMemoryStream& stream);
        bool operator==(const CLayoutItem&) const = default;
    };
    struct CPlacedItem {
        int kind = 0;
        int id = 0;
        CRect rect;
        int image = -1;
        int flags = 0;
    };
    struct CDropRequest {
        CPoint point;
        int kind = 0;
        int id = 0;
        int value = 0;
        int flags = 0;
    };

    static constexpr int kZoomBoxId = 279;
    static constexpr int kModeBoxId = 280;
    static constexpr int kAppearanceButtonId = 281;
    static constexpr int kButtonSize = 28;
    static constexpr int kArrowWidth = 12;

    CBmToolbarLayout() = default;
    virtual ~CBmToolbarLayout() = default;

    // Layout and placements.
    void PlaceItem(const CLayoutItem& item);
    void AppendItem(const CLayoutItem& item);
    void BuildCtrlList();
    const std::vector<CLayoutItem>& GetLayout() const { return m_layout; }
    const std::vector<CPlacedItem>& GetPlacements() const { return m_placements; }
    int GetSeparatorWidth() const { return m_separatorWidth; }
    void SetSeparatorWidth(int width) { m_separatorWidth = width; }
    // True when every button's icon (an id above 0) exists.
    bool LoadButtonIcons();

    // The stored record.
    uint32_t GetLayoutSize() const { return 264 + 24 * static_cast<uint32_t>(m_layout.size()); }
    bool WriteLayout(CMemoryStream& stream) const;
    bool ReadLayout(CMemoryStream& stream);
    bool SaveLayout() const;
    void LoadLayout();
    void SetDefaultLayout();

    // Customisation page.
    void RemoveButtonAt(int index);
    void SwapButtons(int i, int j);
    void ResetToDefault();
    void Rebuild();
    bool HasButton(int id) const;

    // Zoom.
    // Leading digits of the text; 5..3000 gives true with the text normalised to "N%". Otherwise the zoom box
    // shows the view's zoom (when there is a view) and the answer is false.
    bool ParseZoomText(CString& text, unsigned& percent);
    void SetZoomPercent(int percent);
    // Enter in the zoom box.
    void OnZoomEnter();
    // A zoom box item chosen: its data (a percentage, or -1 for fit).
    void OnZoomSelChange(int data);
    // An editing-mode box item chosen.
    void OnModeSelChange(int data);
    // The mouse over the bar.
    void OnBarMouseMove();

    // Drops from the customisation tree. Points are in the bar's client coordinates.
    // Index of the first control whose right edge lies right of x; -1 outside the client area or past the last.
    int HitTestItem(CPoint point) const;
    void TrackDrop(CPoint point);
    bool DropItem(const CDropRequest& request, int& index);
    // The marker as the bar's paint draws it: inverted, 2 pixels wide, at marker x - 1.
    void PaintDropMarker(CDC* dc) const;

protected:
    // Hooks of the window; headless they only keep the model.
    virtual CRect GetClientRect() const { return m_clientRect; }
    virtual void DestroyControls() {}
    virtual bool CreateControls() { return true; }
    virtual void FillComboCtrl() {}
    virtual void UpdateZoomCtrl();
    virtual void SetZoomBoxText(const CString& text) { m_zoomText = text; }
    virtual CString GetZoomBoxText() const { return m_zoomText; }
    virtual void OnDropMarkerChanged() {}
    // The smallest width the platform draws a box at; 0 keeps the layout's width.
    virtual int GetMinBoxWidth(int /*kind*/) const { return 0; }
    virtual int GetBoxHeight() const { return 22; }
    virtual bool IconExists(int iconId) const;

    CRect m_clientRect{0, 0, 2000, 30};

private:
    void RebuildFrom(std::vector<CLayoutItem> layout);
    bool HasZoomBox() const;

    std::vector<CLayoutItem> m_layout;
    std::vector<CPlacedItem> m_placements;
    int m_separatorWidth = 3;
    int m_dropMarker = -1;
    CString m_zoomText;
};

// The catalogue of commands that may be put on the toolbar, with their icons.
void BuildToolbarCommandTable();
// The icon of the first catalogue entry with the command, or -1.
int FindToolbarIconId(int command);
const std::vector<std::pair<int, int>>& GetToolbarCommandTable();
// The 39 icons of the bead-appearance button, by appearance index.
extern const int kBeadAppearanceIcons[39];
