/*
 * Works out start-up and menu details from plain inputs, so that callers apply the results to
 * their windows. Placement and title are computed from the arguments alone, while
 * CFrameTitleKeeper remembers the last title between calls. PruneShapeMenus wraps each sub-menu in
 * a CPrunedMenu and hands it to PruneMenu, which edits it in place.
 */
#include "app/ShellRules.h"

#include "controls/MSOfficeMenu.h"
#include "foundation/AppData.h"
#include "foundation/ProgramFolders.h"

void UnquoteCommandLine(const CString& text, CString& out) {
    if (text.size() > 3 && text.front() == '"' && text.back() == '"')
        out = text.substr(1, text.size() - 2);
    else
        out = text;
}

CStartPlacement GetStartPlacement(const CAppData& data, CSize screen) {
    CRect normal = data.rcWindow;
    // Width and height come from signed edges, so an empty or inverted stored rectangle is
    // replaced too. The arguments of the replacement are edges, which makes it 598 by 498 pixels.
    if (normal.Width() < 200 || normal.Height() < 150)
        normal = CRect(2, 2, 600, 500);
    if (data.bMaximized)
        return {CRect(0, 0, screen.cx, screen.cy), true, normal};
    return {normal, false, normal};
}

CString MakeFrameTitle(const CTitleSource& source, int titleMode, const CString& untitled, const CString& appTitle) {
    CString name = untitled;
    if (source.hasDesign) {
        // Mode 1 passes over the design's own name, and a design without a path is then shown as
        // untitled. In other modes the path is the fallback for an empty name.
        if (titleMode != 1 && !source.designName.empty())
            name = source.designName;
        else if (!source.filePathOrDefault.empty())
            name = GetFileTitle(source.filePathOrDefault);
    }
    CString title = name + " - " + appTitle;
    if (source.hasDesign && source.modified)
        title += " ***";
    return title;
}

bool CFrameTitleKeeper::Update(const CString& title, const std::function<void(const CString&)>& setTitle) {
    // m_set lets the first title through even when it is empty and so equals the initial m_last.
    if (m_set && title == m_last)
        return false;
    m_last = title;
    m_set = true;
    setTitle(title);
    return true;
}

namespace {

bool IsSeparatorId(UINT id) {
    return id == 0 || id == 1 || id == 2048;
}

} // namespace

bool PruneMenu(IPrunableMenu& menu, const std::function<bool(UINT)>& isShapeCommandAvailable) {
    bool removed = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            const UINT id = menu.GetMenuItemID(i);
            // Id 0 is put to the callback like a command, so separators with that id survive only
            // if it answers true for 0.
            if (id != 1 && id != 2048 && !isShapeCommandAvailable(id)) {
                menu.RemoveMenu(i);
                changed = removed = true;
                // A removal shifts the later positions, so the scan starts again from the top.
                break;
            }
        }
    }
    // Going backwards, a removal moves only items already looked at. Ids 5, 0, 0, 7 become 5, 0,
    // 7.
    for (int i = menu.GetMenuItemCount() - 1; i > 0; --i) {
        if (i < menu.GetMenuItemCount() && IsSeparatorId(menu.GetMenuItemID(i)) &&
            IsSeparatorId(menu.GetMenuItemID(i - 1))) {
            menu.RemoveMenu(i);
            removed = true;
        }
    }
    const int count = menu.GetMenuItemCount();
    if (count > 2 && IsSeparatorId(menu.GetMenuItemID(count - 1))) {
        menu.RemoveMenu(count - 1);
        removed = true;
    }
    return removed;
}

namespace {

// A sub-menu as the pruning rule sees it.
class CPrunedMenu : public IPrunableMenu {
public:
    explicit CPrunedMenu(CMSOfficeMenu& menu) : m_menu(menu) {}
    int GetMenuItemCount() const override { return m_menu.GetMenuItemCount(); }
    UINT GetMenuItemID(int position) const override { return m_menu.GetMenuItemID(position); }
    void RemoveMenu(int position) override { m_menu.RemoveMenu(position); }

private:
    CMSOfficeMenu& m_menu;
};

} // namespace

void PruneShapeMenus(CMSOfficeMenu& mainMenu, const std::function<bool(UINT)>& isShapeCommandAvailable) {
    CMSOfficeMenu* shapes = mainMenu.GetSubMenu(2);
    if (shapes == nullptr)
        return;
    // Only the sub-menus one level down are pruned; items directly in this menu stay.
    for (int i = 0; i < shapes->GetMenuItemCount(); ++i)
        if (CMSOfficeMenu* sub = shapes->GetSubMenu(i)) {
            CPrunedMenu pruned(*sub);
            PruneMenu(pruned, isShapeCommandAvailable);
        }
}
