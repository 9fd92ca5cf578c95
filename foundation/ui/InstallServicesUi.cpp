/*
 * Reads the first two keyboard layouts from the X server and lets the user pick a folder. The
 * layouts are read once, on construction, over a display connection that is closed again; each
 * failure on the way leaves them empty.
 */
#include "foundation/ui/InstallServicesUi.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

std::pair<CString, CString> SplitKeyboardLayouts(const CString& layouts) {
    const auto comma = layouts.find(',');
    if (comma == CString::npos)
        return {layouts, CString()};
    // For "us,ru,de" the commas are at 2 and 5, so the second layout has 5 - 2 - 1 = 2 characters
    // and the third is dropped.
    const auto next = layouts.find(',', comma + 1);
    return {layouts.substr(0, comma),
            layouts.substr(comma + 1, next == CString::npos ? CString::npos : next - comma - 1)};
}

CKeyboardLayoutKey::CKeyboardLayoutKey() {
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return;
    // True only looks the atom up and does not create it; None means that the property can't
    // exist.
    const Atom names = XInternAtom(display.get(), "_XKB_RULES_NAMES", True);
    if (names == None)
        return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), names, 0, 1024, False, XA_STRING, &type,
                           &format, &count, &after, &data) != Success ||
        data == nullptr)
        return;
    // Rules, model, layouts, variants and options, each ended by a NUL.
    const std::string all(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
    XFree(data);
    size_t start = 0;
    // Skips the rules and the model: in "evdev", "pc105", "us,ru" the start moves from 0 to 6 and
    // then to 12.
    for (int field = 0; field < 2 && start != std::string::npos; ++field) {
        const auto end = all.find('\0', start);
        start = end == std::string::npos ? end : end + 1;
    }
    if (start == std::string::npos || start >= all.size())
        return;
    m_layouts = SplitKeyboardLayouts(all.substr(start, all.find('\0', start) - start));
}

bool BrowseForFolder(bool, CString& folder, wxWindow* owner, UINT captionId, UINT textId, bool, const void*) {
    const CString caption = LoadResString(captionId);
    if (caption.empty())
        return false;
    CFolderDialog dialog(caption, folder, owner, LoadResString(textId));
    if (dialog.DoModal() != IDOK)
        return false;
    folder = dialog.GetFolderPath();
    // The caller's folder has already been replaced when this check fails.
    return FileExists(folder);
}
