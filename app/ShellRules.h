#pragma once
// The application shell's rules that need no window: the command line, where the main window starts, the
// frame title and the pruning of bead-shape menu items.

#include "platform/WinTypes.h"

#include <functional>

class CAppData;
class CMSOfficeMenu;

// One pair of enclosing double quotes removed from a text longer than 3 characters; otherwise unchanged.
void UnquoteCommandLine(const CString& text, CString& out);

// Where the main window starts. Maximised: the whole screen. Otherwise the stored rectangle, replaced by
// (2, 2, 600, 500) when it is narrower than 200 or lower than 150 pixels. `normal` is that rectangle in both
// cases: where a maximised window goes when the user restores it.
struct CStartPlacement {
    CRect rect;
    bool maximized = false;
    CRect normal;
};
CStartPlacement GetStartPlacement(const CAppData& data, CSize screen);

// The frame title's inputs.
struct CTitleSource {
    bool hasDesign = false;
    bool modified = false;
    CString designName;        // the design's own name
    CString filePathOrDefault; // its file path, else its default file path
};
// "<name> - <application title>", " ***" appended for a modified design.
CString MakeFrameTitle(const CTitleSource& source, int titleMode, const CString& untitled, const CString& appTitle);

// Sets a title only when it differs from the last one set.
class CFrameTitleKeeper {
public:
    bool Update(const CString& title, const std::function<void(const CString&)>& setTitle);

private:
    CString m_last;
    bool m_set = false;
};

// A menu as PruneMenu sees it: command ids by position (0 for a separator).
class IPrunableMenu {
public:
    virtual int GetMenuItemCount() const = 0;
    virtual UINT GetMenuItemID(int position) const = 0;
    virtual void RemoveMenu(int position) = 0;

protected:
    ~IPrunableMenu() = default;
};

// Removes the bead-shape items the design does not offer (ids 1 and 2048 always stay), then separators that
// follow another separator and a trailing separator when more than 2 items remain. True when anything went.
bool PruneMenu(IPrunableMenu& menu, const std::function<bool(UINT)>& isShapeCommandAvailable);

// The main menu's bead-shape sub-menus (those of its third menu) pruned so.
void PruneShapeMenus(CMSOfficeMenu& mainMenu, const std::function<bool(UINT)>& isShapeCommandAvailable);
