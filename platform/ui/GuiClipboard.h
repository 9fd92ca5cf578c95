#pragma once
// The system clipboard (X11 CLIPBOARD selection through GTK). Pictures go out as an image in every format
// GTK can write (PNG, BMP, ...), and any picture format GTK can read comes back as a packed DIB.

#include "platform/Clipboard.h"

namespace platform {

class CGuiClipboard : public IClipboard {
public:
    bool SetText(const CString& text) override;
    bool GetText(CString& text) override;
    bool SetPicture(std::span<const BYTE> dib) override;
    bool GetPicture(std::vector<BYTE>& dib) override;
    bool HasText() override;
    bool HasPicture() override;
};

// Installs the system clipboard while the guard lives.
ScopedHook<IClipboard*> InstallGuiClipboard();

} // namespace platform
