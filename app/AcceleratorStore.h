#pragma once
// CAcceleratorStore: the user's keyboard shortcuts of the main window. The resources bring none, so every
// shortcut is a record the user made on the shortcut-keys page; the records are stored unsealed as one value
// and shown after the menu item texts.

#include "platform/WinTypes.h"

#include <vector>

// One shortcut: modifiers in the hot-key form (1 Shift, 2 Ctrl, 4 Alt, 8 extended key), a virtual-key code
// and a command id. Six bytes when stored, the second byte reserved.
struct CShortcutRecord {
    BYTE flags = 0;
    WORD key = 0;
    WORD cmd = 0;
    bool operator==(const CShortcutRecord&) const = default;
};

class CAcceleratorStore {
public:
    explicit CAcceleratorStore(UINT resourceId = 0) : m_resourceId(resourceId) {}

    static constexpr char kValueName[] = "Accel_02_Oct_2012";

    // True when the value was read completely; the records read so far stay on a short read.
    bool LoadFromRegistry();
    // The registry, else the fallback resource table.
    bool Load();
    // The resource library's accelerator table of the stored id; false when there is none.
    bool LoadFromResource();
    bool Save() const;

    // The records as a window's accelerator entries (virtual keys with Ctrl, Shift and Alt), in list order.
    std::vector<ACCEL> GetAccelEntries() const;

    // A new key for the record's command; key 0 removes the command's shortcut, or is appended when it has none.
    void SetShortcut(const CShortcutRecord& record);
    bool FindByCommand(WORD cmd, CShortcutRecord& record) const;
    // False when another command already uses the same flags and key.
    bool IsKeyFree(const CShortcutRecord& record) const;
    // "Ctrl+Shift+A", "F5", "Num 1": the text shown after a menu item; false when the command has no shortcut.
    bool GetShortcutText(WORD cmd, CString& text) const;

    std::vector<CShortcutRecord>& GetRecords() { return m_records; }

private:
    std::vector<CShortcutRecord> m_records;
    UINT m_resourceId;
};

// The name a virtual-key code shows in a shortcut text.
CString GetShortcutKeyName(WORD key);
