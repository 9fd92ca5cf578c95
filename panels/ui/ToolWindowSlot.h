#pragma once
// The design view's pointer to an open colour window: set while the window is open, cleared when it closes or
// goes, so that the view never holds a window that no longer exists.

#include "view/ToolWindows.h"

class CToolWindowSlot {
public:
    CToolWindowSlot(CToolWindow* window, CToolWindow** slot) : m_window(window), m_slot(slot) {}
    ~CToolWindowSlot() { Clear(); }
    CToolWindowSlot(const CToolWindowSlot&) = delete;
    CToolWindowSlot& operator=(const CToolWindowSlot&) = delete;

    void Set() {
        if (m_slot != nullptr)
            *m_slot = m_window;
    }
    void Clear() {
        if (m_slot != nullptr && *m_slot == m_window)
            *m_slot = nullptr;
    }

    // Makes a modeless window with the slot set and shows it; a window that cannot be made is deleted.
    template <class TWindow, class TCreate> static bool Open(TWindow* window, CToolWindowSlot& slot, TCreate create) {
        slot.Set();
        if (!create()) {
            slot.Clear();
            delete window;
            return false;
        }
        window->Show(true);
        return true;
    }

private:
    CToolWindow* m_window;
    CToolWindow** m_slot;
};
