#pragma once

#include "platform/Clipboard.h"

#include <span>
#include <vector>

namespace platform {

// The clipboard of tests: holds one text or one picture; SetBusy makes every call fail as when another program
// holds the clipboard open. Installed for its lifetime.
class CMemoryClipboard : public IClipboard {
public:
    CMemoryClipboard();
    ~CMemoryClipboard() override;
    CMemoryClipboard(const CMemoryClipboard&) = delete;
    CMemoryClipboard& operator=(const CMemoryClipboard&) = delete;

    void SetBusy(bool busy) { m_busy = busy; }

    bool SetText(const CString& text) override;
    bool GetText(CString& text) override;
    bool SetPicture(std::span<const BYTE> dib) override;
    bool GetPicture(std::vector<BYTE>& dib) override;
    bool HasText() override { return !m_busy && m_hasText; }
    bool HasPicture() override { return !m_busy && !m_picture.empty(); }

private:
    ScopedHook<IClipboard*> m_installed;
    bool m_busy = false;
    bool m_hasText = false;
    CString m_text;
    std::vector<BYTE> m_picture;
};

} // namespace platform
