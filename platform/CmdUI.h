#pragma once
// Update handlers and command handlers of a frame. An update handler is given a CCmdUI for one command and says
// what its menu item, tool button or button shows; the window layer (platform/ui/FrameWnd.h, the owner-drawn
// menus and tool bars) then shows it. Handlers always see the programs' own command ids.

#include "platform/WinTypes.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {
class CCommandTable;
}

class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; }
    // 0 clear, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    // A radio item's mark: checked or clear. Which mark an item shows is fixed when its menu is made.
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const CString& text) { m_text = text; }

    // Runs the table's update handler for m_nID. Without one, and with bDisableIfNoHandler, the entry is enabled
    // exactly when the table has a handler for the command.
    void DoUpdate(const platform::CCommandTable& table, BOOL bDisableIfNoHandler);

    // What the handler asked for; empty where it left the state alone.
    std::optional<bool> Enabled() const { return m_enabled; }
    std::optional<int> Check() const { return m_check; }
    const std::optional<CString>& Text() const { return m_text; }

    UINT m_nID;

private:
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<CString> m_text;
};

namespace platform {

class CCommandTable {
public:
    using Handler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI* pCmdUI)>;

    // One handler per id: a second one for an id that has one throws std::logic_error, so no command is taken over
    // silently (an empty handler removes the entry, and a new one may follow). An id's own entry comes before the
    // ranges that hold it; of several ranges the first added wins.
    void OnCommand(UINT id, Handler handler);
    void OnCommandRange(UINT first, UINT last, Handler handler);
    void OnUpdate(UINT id, UpdateHandler handler);
    void OnUpdateRange(UINT first, UINT last, UpdateHandler handler);

    bool HasCommand(UINT id) const { return FindCommand(id) != nullptr; }
    // Runs the command's handler; false when it has none.
    bool Execute(UINT id) const;
    // Runs the update handler of pCmdUI's command; false when it has none.
    bool Update(CCmdUI& cmdUI) const;

private:
    template <typename F> struct Range {
        UINT first;
        UINT last;
        F handler;
    };
    const Handler* FindCommand(UINT id) const;
    const UpdateHandler* FindUpdate(UINT id) const;

    std::unordered_map<UINT, Handler> m_commands;
    std::vector<Range<Handler>> m_commandRanges;
    std::unordered_map<UINT, UpdateHandler> m_updates;
    std::vector<Range<UpdateHandler>> m_updateRanges;
};

} // namespace platform
