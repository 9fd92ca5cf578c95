#pragma once
// The clipboard: texts in cp1251 and pictures as packed 24-bit DIBs (a 40-byte BITMAPINFOHEADER, no
// colour table, rows bottom-up, each padded to 4 bytes). The GUI installs the system clipboard
// (platform/ui/GuiClipboard.h); tests use the in-memory one (platform/testing/MemoryClipboard.h). Every call
// answers false when the clipboard is busy or none is installed. Putting something on the clipboard replaces what
// was there.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <span>
#include <vector>

namespace platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool SetText(const CString& text) = 0;
    virtual bool GetText(CString& text) = 0;
    virtual bool SetPicture(std::span<const BYTE> dib) = 0;
    virtual bool GetPicture(std::vector<BYTE>& dib) = 0;
    virtual bool HasText() = 0;
    virtual bool HasPicture() = 0;
};

// Installs a clipboard (not owned; null for none) until the guard goes.
ScopedHook<IClipboard*> InstallClipboard(IClipboard* clipboard);
// The installed clipboard, or one that refuses everything.
IClipboard& Clipboard();

// Pictures with a longer edge are refused.
constexpr int kMaxDibEdge = 32767;

// A packed DIB of a picture given as top-down RGB triples (width * height * 3 bytes); empty when the
// sizes do not fit.
std::vector<BYTE> MakePackedDib(int width, int height, std::span<const BYTE> rgbTopDown);
// Reads a packed DIB of the form above into top-down RGB triples; false for any other form or a short buffer.
bool ReadPackedDib(std::span<const BYTE> dib, int& width, int& height, std::vector<BYTE>& rgbTopDown);

} // namespace platform
