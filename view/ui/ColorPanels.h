#pragma once
// What the control pane, the bead finders and the display-only colours dialog need of the colour panels above
// them: the pane's palette list, the hand-pick dialog and the screen eyedropper. The panels' window library
// implements IColorPanels and the program registers it at start-up; until then the pane shows a plain list of
// the part's colours, hand-pick answers Cancel and the eyedropper is greyed.

#include "controls/ColorListAccess.h"
#include "palette/PaletteColor.h"
#include "platform/Hook.h"
#include "platform/WinTypes.h"
#include "view/FindBead.h"

#include <functional>
#include <memory>
#include <vector>

class wxWindow;
class CPattern;
class IColorListRows;
class CPaletteColor;

// A colour list as the finders search it.
class IFindBeadList : public IFindBeadRows {
public:
    virtual wxWindow* GetListWindow() = 0;
    // The whole row's rectangle on the screen.
    virtual CRect GetRowScreenRect(int row) = 0;

protected:
    ~IFindBeadList() = default;
};

// The pane's palette list control.
class IPaneColorList {
public:
    virtual ~IPaneColorList() = default;
    virtual wxWindow* GetWindow() = 0;
    virtual void Clear() = 0;
    // The part's colours by display mode: 0 all, 2 the selected-colour list, else the used ones. countsCurrent:
    // the palettes' counts were just taken from the beads as they are, to be shown as they stand.
    virtual void Fill(const CPattern& design, int part, int mode, bool countsCurrent) = 0;
    // The selected colour entry and its palette index; false when none is selected.
    virtual bool GetSelectedEntry(CPaletteColor& entry, int& index) const = 0;
    virtual int GetSelectedRow() const = 0;
    virtual void SelectRow(int row) = 0;
    virtual bool SelectByMfgCode(const CString& code) = 0;
    // Appends a colour the list does not show (palette index `index`) as its last row, selected.
    virtual void AppendEntry(const CPaletteColor& /*entry*/, int /*index*/) {}
    // The palette indices of the selected rows (lists that take several rows).
    virtual void GetSelectedEntryIndices(std::vector<int>& indices) const = 0;
    virtual void DeselectAll() = 0;
    virtual void SetBackgroundShade(int /*shade*/) {}
    virtual void ChooseColumns() {}
    virtual IFindBeadList* GetFindList() = 0;
    // The list's view-style corner button moved to `parent`, where its owner places it; null when it has none.
    virtual wxWindow* TakeCornerButton(wxWindow* /*parent*/) { return nullptr; }
    // The shown list's scroll and selection calls, to keep its place over a refill; null where the list keeps
    // no rows of its own (tiles, the plain list).
    virtual IListCtrlCalls* GetPositionCalls() { return nullptr; }
    // The row under a screen point while the list is disabled and shows rows rather than tiles; else -1.
    virtual int GetDisabledRowAt(const CPoint& /*screen*/) { return -1; }
    // The shown rows in order, as a palette stores a list's order after a sort; null when the list has none.
    virtual const IColorListRows* GetListRows() const { return nullptr; }
    // The rows' entries in their displayed order (an exported colour map lists the current part so).
    virtual void GetDisplayedEntries(std::vector<CPaletteColor>& entries) const { entries.clear(); }
    // "a before b" by the list's sort column and direction; empty while the list is not sorted.
    virtual std::function<bool(const CPaletteColor&, const CPaletteColor&)> GetCompareFunction() const { return {}; }
};

class IColorPanels {
public:
    virtual ~IColorPanels() = default;
    // The palette list control of the pane; null keeps the plain list.
    virtual std::unique_ptr<IPaneColorList> CreatePaneColorList(wxWindow* /*parent*/) { return nullptr; }
    // A dialog's colour list keeping its view settings under `valueName`; null keeps the plain list.
    virtual std::unique_ptr<IPaneColorList> CreateColorList(wxWindow* /*parent*/, const CString& /*valueName*/) {
        return nullptr;
    }
    // The modal hand-pick dialog: true on OK with the chosen colour indices.
    virtual bool RunHandPick(CPattern& /*design*/, wxWindow* /*parent*/, std::vector<int>& /*chosen*/) { return false; }
    virtual bool HasEyeDropper() const { return false; }
    // Opens the screen eyedropper, or closes the open one.
    virtual void ToggleEyeDropper(wxWindow* /*frame*/) {}
};

// The registered panels, or null while absent.
IColorPanels* GetColorPanels();
platform::ScopedHook<IColorPanels*> RegisterColorPanels(IColorPanels* panels);

// One entry per part (item data: the part's index) with its caption, the bead size added unless the design is
// a star; selection -1 selects the control pane's current part.
class wxChoice;
void FillDesignPartCombo(const CPattern& design, wxChoice* combo, int selection);

// The pane's list: the registered colour panels' or panels services' control, else the plain list.
std::unique_ptr<IPaneColorList> CreatePaneColorList(wxWindow* parent);
// A dialog's colour list of several selectable rows, found the same way.
std::unique_ptr<IPaneColorList> CreateDialogColorList(wxWindow* parent, const CString& valueName);
