#pragma once
// What the design view's mouse tools ask of the windows around it: the control pane's colour, tool, bead view
// mode and bead shape, the status bar, the open symmetric-painting dialog and the open bead selector. The frame
// implements the host; without one the tools have no colour and do nothing.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <utility>
#include <vector>

class CBeadHit;
class CDC;
class CPaletteColor;

// Key and button flags of the mouse handlers.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// Drawing tools of the control pane.
enum { TOOL_PENCIL = 0, TOOL_LINE = 1, TOOL_RECTANGLE = 2, TOOL_CIRCLE = 3, TOOL_REGION = 4 };
// Bead view modes of the toolbar's combo.
enum { BEAD_VIEW_PAINT = 0, BEAD_VIEW_REMOVE = 1, BEAD_VIEW_RESTORE = 2 };

class IViewToolHost {
public:
    // The colour selected in the palette list and its index in the current part's palette; false when none is.
    virtual bool GetCurColor(CPaletteColor& color, int& index) const = 0;
    virtual int GetDrawTool() const = 0;
    virtual int GetBeadViewMode() const = 0;
    // The bead effect selected in the bead-shape list; 0 when none is.
    virtual int GetCurEffect() const = 0;
    // The pane's current part, and its colour list refilled for a part.
    virtual int GetCurPartIndex() const = 0;
    virtual void UpdatePaletteList(bool keepPosition, int part) = 0;
    // Switches the pane to the part and selects the colour with the manufacturer code in its palette list.
    virtual void SelectPartColor(int part, const CString& mfgCode) = 0;
    // As SelectPartColor, the colour (palette index `index`) appended to the list, selected, when the list does
    // not show it.
    virtual void AddPartColorToList(int part, const CPaletteColor& color, int index) {
        (void)index;
        SelectPartColor(part, color.m_mfgCode);
    }
    // Selects the bead shape in the pane's bead-shape list.
    virtual void SelectBeadShape(int shape) { (void)shape; }
    // A new design's own bead shape: the pane paints shapes again (edit mode 0) and selects this one.
    virtual void SelectControlPaneItem(int shape) { SelectBeadShape(shape); }
    // The status bar's text in a style: 0 a warning, 1 a confirmation.
    virtual void ShowStatusText(const CString& text, int style) = 0;
    // The bead under the mouse for the status bar; null hides it.
    virtual void ShowBeadInfo(const CBeadHit* hit) = 0;
    // A modeless tool window that keeps the mouse tools from the design is open.
    virtual bool IsToolDialogOpen() const = 0;

protected:
    ~IViewToolHost() = default;
};

// The open symmetric-painting dialog as the mouse tools use it.
class ISymmetricPaint {
public:
    // The dialog takes clicks on the design as its new centre.
    virtual bool IsPickingCenter() const = 0;
    // Appends the beads (indices of part 0) that mirror the listed ones.
    virtual void AddSymmetricCells(std::vector<int>& beads) = 0;
    // The segment and its mirror images in client pixels, for the drawing rectangle.
    virtual void GetMirroredSegments(const CPoint& a, const CPoint& b, const CRect& drawRect,
                                     std::vector<std::pair<CPoint, CPoint>>& segments) = 0;
    // The 3D pod's copies on every side, which replace the list (bead indices of part 0).
    virtual void AddOtherSidesCells(std::vector<int>& /*beads*/) {}
    // The axes over the design picture, drawn in the paint's frame buffer.
    virtual void DrawAxes(CDC* /*dc*/, const CRect& /*drawRect*/) {}
    // A release over a bead while the centre is being picked: it becomes the centre; true when the view is to
    // go on as usual.
    virtual bool OnViewLButtonUp(const CBeadHit& /*hit*/) { return false; }
    // Stars: the ray (from 0) the bead lies on, -1 for none or another dialog; one ray's beads copied onto
    // another, turned or not. False when nothing was pasted.
    virtual int FindRayOfBead(int /*part*/, int /*bead*/) { return -1; }
    virtual bool PasteRay(int /*from*/, int /*to*/, bool /*turned*/) { return false; }

protected:
    ~ISymmetricPaint() = default;
};

// An open bead selector: it takes the view's left button and moves instead of the mouse tools. `found` tells
// whether a bead is under the point (in `hit`).
// The open 3D bell window: it takes the beads clicked in the view (hidden ones too) instead of the mouse tools.
class IBellClickWindow {
public:
    virtual void OnViewLButtonDown(int bead) = 0;

protected:
    ~IBellClickWindow() = default;
};

class IBeadSelectorWindow {
public:
    virtual void OnViewLButtonDown(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) = 0;
    virtual void OnViewMouseMove(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) = 0;
    virtual void OnViewLButtonUp(const CPoint& point) = 0;

protected:
    ~IBeadSelectorWindow() = default;
};
