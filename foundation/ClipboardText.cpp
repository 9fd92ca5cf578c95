/*
 * Passes plain text to and from the installed clipboard.
 */
#include "foundation/ClipboardText.h"

#include "platform/Clipboard.h"

bool SetClipboardText(const CString& text, wxWindow*) {
    return platform::Clipboard().SetText(text);
}

bool GetClipboardText(CString& text, wxWindow*) {
    platform::IClipboard& clipboard = platform::Clipboard();
    // Checking HasText first means GetText is not called, and the output stays as it was, when
    // there is no text.
    return clipboard.HasText() && clipboard.GetText(text);
}
