#pragma once
// The windows of a program as the window manager keeps them, read from the X server: which are mapped, where
// their frames are on the screen, whose transient each is and in which order they are stacked. The walk over the
// commands checks each window a command opens against them: shown, inside the screen, above its owner and not
// over another open tool window.

#include "platform/WinTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace windoworder {

// One managed window.
struct Client {
    unsigned long window = 0; // the client's own X window
    std::string title;        // UTF-8
    unsigned long owner = 0;  // the window it is transient for; 0 for none
    CRect frame;              // on the screen, the window manager's frame included
    bool viewable = false;
    int pid = 0;
};

// The managed windows of the screen from the bottom to the top of the stacking order.
std::vector<Client> ReadStacking();
// The entry of `window` in the stack; null when the window manager does not manage it.
const Client* Find(const std::vector<Client>& stack, unsigned long window);
// The X window of a shown top-level window of this process; 0 when it has none yet.
unsigned long XWindowOf(wxWindow* window);

// What is wrong with the window a command opened (`opened`, found in `stack`): not shown, leaving the `screen`,
// without an owner, under its owner, or over one of the open `tools` (windows standing beside the pane; its own
// owners are not counted) while the screen under its main window's menus had a place clear of them all. Empty when
// it is in its place. With `design` (the design the user works on, on the screen), also over it while that screen
// had a place clear of it and of the tools.
std::vector<std::string> CheckOpened(const std::vector<Client>& stack, unsigned long opened,
                                     const std::vector<unsigned long>& tools, const CSize& screen,
                                     const CRect& design = CRect());

// The point of the close button of a window's title bar, as openbox draws it at the title bar's right end.
CPoint CloseButtonPoint(const Client& client);

// The centre of a button of a window's title bar as openbox shows it, counted from the right end (0 the close
// button, 1 maximise or restore, 2 iconify in openbox's usual layout); (-1, -1) when the frame has no such
// button.
CPoint TitleButtonPoint(const Client& client, int fromRight);

// Whether the keyboard's focus is in the client's window (its frame's, as the window manager gave it).
bool HasFocus(const Client& client);

// Runs the loop until the window is viewable and in the stack; false when it did not come.
bool WaitUntilManaged(wxWindow* window, int milliseconds = 5000);

// The window manager's frames as they come on the screen, from the X server's own notices to a connection of the
// watch's own: where each frame stood when it was mapped, before anything moved it. What a person sees first.
class CFrameWatch {
public:
    // Listens from now on; the display of the process's windows.
    CFrameWatch();
    ~CFrameWatch();
    CFrameWatch(const CFrameWatch&) = delete;
    CFrameWatch& operator=(const CFrameWatch&) = delete;

    // Where the frame of the window titled `title` (UTF-8) stood when it was first mapped since the watch began;
    // nothing while none was.
    std::optional<CRect> FirstShown(const std::string& title);

private:
    void Read();

    void* m_display = nullptr;
    std::map<unsigned long, CRect> m_now;
    std::vector<std::pair<unsigned long, CRect>> m_mapped;
};

} // namespace windoworder
