/*
 * Turns menu and command strings into the texts the shortcut dialog shows, and changes a shortcut
 * in the store only after its key was found free.
 */
#include "palette_editor/ShortcutRules.h"

#include "foundation/StringResources.h"

namespace tintarium {

// "&Open\tCtrl+O" gives "Open", and "A && B" stays as it is. A tab at position 0 does not end the
// text, and a single '&' as the last character is kept.
CString StripMenuText(const CString& text) {
    CString out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' && i > 0)
            break;
        if (c == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                out += "&&";
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

int ClampTabIndex(int remembered, int tabCount) {
    return remembered >= tabCount || remembered < 0 ? 0 : remembered;
}

CString GetCommandDescription(UINT commandId) {
    CString text = LoadResString(commandId);
    const size_t lineBreak = text.find('\n');
    // A break at position 0 does not cut, so such a string comes back whole.
    if (lineBreak != CString::npos && lineBreak > 0)
        text.erase(lineBreak);
    return text;
}

bool TakeShortcutKey(CAcceleratorStore& store, const CShortcutRecord& record) {
    if (record.key != 0 && !store.IsKeyFree(record))
        return false;
    store.SetShortcut(record);
    return true;
}

CString MakeKeyTakenText(const CString& commandText) {
    return "This hot key already has been assigned to the command\n" + commandText;
}

} // namespace tintarium
