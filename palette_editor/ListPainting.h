#pragma once
// What the editor's report lists need besides their rows: the swatch images of the colour list, the walk over
// the rows that are visible, the list position kept around an operation, and the swatches painted over a
// column of the colour list and of the PDF layout list. Column extents are in content coordinates (the list
// scrolled fully left); painting takes the horizontal scroll off.

#include "palette_editor/ColorListModel.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tintarium {

// One image per distinct colour, made once; a swatch that could not be made stays -1.
class CColorIconCache : public CImageList {
public:
    CColorIconCache(int width, int height);
    int GetImageIndex(COLORREF color);
    // -1 for the colour -1, or when no image could be made.
    int AddSwatch(COLORREF color);

private:
    int m_width;
    int m_height;
    std::map<COLORREF, int> m_map;
};

// What a report list tells about its rows as shown.
class IReportRows {
public:
    virtual ~IReportRows() = default;
    virtual int GetItemCount() const = 0;
    virtual int GetTopIndex() const = 0;
    virtual int GetCountPerPage() const = 0;
    // The item's whole row in client coordinates.
    virtual RECT GetItemRect(int item) const = 0;
    virtual RECT GetClientRect() const = 0;
    virtual int GetSelectedItem() const = 0;
    virtual void SelectItem(int item) = 0;
    virtual void EnsureVisible(int item) = 0;
};

// The rows from the top one on that have a corner inside the client area.
class CVisibleRowWalker {
public:
    explicit CVisibleRowWalker(const IReportRows& rows);
    // The next visible row, or -1 when none is left.
    int Next();

private:
    const IReportRows& m_rows;
    RECT m_client;
    int m_current;
};

// Notes the selected and the top row when made and brings them back when it goes; by index.
class CStorePositionListCtrl {
public:
    explicit CStorePositionListCtrl(IReportRows& rows);
    virtual ~CStorePositionListCtrl();
    CStorePositionListCtrl(const CStorePositionListCtrl&) = delete;
    CStorePositionListCtrl& operator=(const CStorePositionListCtrl&) = delete;

private:
    IReportRows& m_rows;
    int m_top;
    int m_selected;
};

// The swatch column of the colour list: each visible item's label height less one pixel, in its row's colour.
// The cells are handed to `fill` in the rows' client coordinates; the window paints them with its own device.
void ForEachSwatchCell(const CColorListModel& list, const IReportRows& rows, int scrollX,
                       const std::function<void(const RECT& cell, COLORREF color)>& fill);

// The fourth column of the PDF layout list over each visible item's whole row, in the colour its item gives
// (none: nothing painted).
class CLayoutList {
public:
    // The cells in the rows' client coordinates with their colours; the window paints them with its own device.
    static void ForEachColorCell(const std::vector<int>& columnWidths, const IReportRows& rows, int scrollX,
                                 const std::function<std::optional<COLORREF>(int item)>& itemColor,
                                 const std::function<void(const RECT& cell, COLORREF color)>& fill);
};

// The About box's spirals on a device context of w x h.
void DrawAboutSpirals(CDC& dc, int width, int height);

} // namespace tintarium
