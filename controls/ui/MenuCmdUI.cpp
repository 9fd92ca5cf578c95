// The owner's update handlers applied to a menu model, and the context menus built on it.

#include "controls/ui/OfficeMenuPopup.h"
#include "platform/CmdUI.h"
#include "platform/CodePage.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Messages.h"

#include <wx/toplevel.h>

namespace {

// What an update handler says about one entry of a menu model.
class CMenuCmdUI : public CCmdUI {
public:
    // The entry is addressed by its position, not its id, so two entries with the same command are
    // updated separately. The positions must not shift while this object is in use.
    CMenuCmdUI(CMSOfficeMenu& menu, int position)
        : CCmdUI(menu.GetMenuItemID(position)), m_menu(menu), m_position(position) {}
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        // The flag is the reverse of the argument: Enable(FALSE) sets MF_GRAYED and any other
        // value clears it.
        m_menu.SetItemState(m_position, MF_GRAYED, on == FALSE);
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        // Any value but 0 counts as checked, so a third, undetermined state of 2 looks the same as
        // 1.
        m_menu.SetItemState(m_position, MF_CHECKED, check != 0);
    }
    void SetRadio(BOOL on) override {
        CCmdUI::SetRadio(on);
        m_menu.SetItemState(m_position, MF_CHECKED | MFT_RADIOCHECK, on != FALSE);
    }
    void SetText(const CString& text) override {
        CCmdUI::SetText(text);
        if (CMSOfficeMenuItem* item = m_menu.GetItem(m_position))
            item->m_text = platform::Cp1251ToUtf16(text);
    }

private:
    CMSOfficeMenu& m_menu;
    int m_position;
};

// The search starts at the window itself and goes up through its parents, so the nearest command
// frame wins.
CFrameWnd* CommandFrameOf(wxWindow* window) {
    for (wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

// Posts the menu's destroy message to a window that still exists.
class CWindowMenuOwner : public IMenuOwner {
public:
    explicit CWindowMenuOwner(wxWindow* window) : m_window(window) {}
    void PostMenuMessage(UINT message) override {
        if (m_window)
            PostMessage(m_window.get(), message, 0, 0);
    }

private:
    wxWeakRef<wxWindow> m_window;
};

} // namespace

void UpdateMenuFromHandlers(wxWindow* owner, CMSOfficeMenu& menu) {
    CFrameWnd* frame = CommandFrameOf(owner);
    if (frame == nullptr)
        return;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        // These ids get no handler call, so such entries keep the state and text they already
        // have.
        if (id == 0 || id == 1 || id == UINT(-1))
            continue;
        CMenuCmdUI cmdUI(menu, i);
        cmdUI.DoUpdate(frame->Commands(), FALSE);
    }
}

// Shows a copy of the source menu. Only texts and command ids are copied, with no flags: grey and
// check marks come from the update handlers, which change the copy and leave the source as it is.
void TrackOfficePopupMenu(const CMSOfficeMenu* source, int x, int y, wxWindow* owner, UINT destroyMessage) {
    if (source == nullptr || owner == nullptr)
        return;
    const auto ownerRef = std::make_shared<CWindowMenuOwner>(owner);
    CMSOfficeMenu menu(ownerRef, destroyMessage);
    for (int i = 0; i < source->GetMenuItemCount(); ++i) {
        UINT command = source->GetMenuItemID(i);
        // Id 1 becomes 0, the value that the test after tracking drops, so such an entry sends no
        // command.
        if (command == 1)
            command = 0;
        menu.AppendItem(source->GetItem(i)->m_text, 0, command);
    }
    wxWeakRef<wxWindow> alive(owner);
    COfficeMenuTracker tracker(owner, menu, [owner](CMSOfficeMenu& m) { UpdateMenuFromHandlers(owner, m); });
    const UINT chosen = tracker.Track(wxPoint(x, y));
    // The owner may be destroyed while the menu is up; the weak reference is then null and the
    // choice is dropped. The command is posted, so it runs after this function has returned and
    // its local menu is gone.
    if (chosen != 0 && chosen != UINT(-1) && alive) {
        wxCommandEvent event(wxEVT_MENU, platform::WxCommandId(chosen));
        event.SetEventObject(alive.get());
        wxPostEvent(alive.get(), event);
    }
}
