#pragma once
// CEditorSettings: the editor's settings record, loaded once at start-up and stored when the main window closes,
// as one sealed value under the editor's key.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

namespace tintarium {

class CEditorSettings {
public:
    static constexpr char kValueName[] = "AppData_11_Oct_2019";
    static constexpr uint32_t kReserved = 256;

    CEditorSettings() { SetDefaults(); }

    // Every field but the window rectangle.
    void SetDefaults();
    uint32_t GetStreamSize() const;
    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);
    bool Save() const;
    // True when the record came from the stored value; otherwise the defaults are set.
    bool Load();

    CString m_lastPalette;
    bool m_reopenLast = false;
    int32_t m_selectedRow = -1;
    int32_t m_topRow = -1;
    int32_t m_recentLength = 3;
    int32_t m_captureZone = 1;
    BYTE m_showValues = 1;
    BYTE m_searchInPalette = 1;
    BYTE m_clipboardAsCode = 0;
    BYTE m_addWithoutDialog = 0;
    int32_t m_captureHotKey = 112;
    int32_t m_captureHotKeyModifiers = 0;
    BYTE m_maximized = 1;
    RECT m_windowRect{0, 0, 0, 0};
};

// Where the main window starts: a remembered rectangle narrower than 200 or lower than 150 pixels gives way
// to (2, 2, 600, 500). A maximised start does not use the rectangle.
RECT GetStartWindowRect(const RECT& remembered);

// The editor's settings key, which every store of the editor uses once the program has set it.
CString GetEditorKeyPath();

} // namespace tintarium
