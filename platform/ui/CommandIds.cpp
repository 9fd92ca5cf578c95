#include "platform/ui/CommandIds.h"

#include "platform/CommandIds.h"
#include "platform/ResourceFormat.h"

#include <memory>
#include <vector>
#include <wx/windowid.h>

namespace platform {
namespace {

// Far more than the programs' commands above the direct range.
constexpr int kBlockSize = 1024;

struct WxCommandIds {
    WxCommandIds() : first(wxIdManager::ReserveId(kBlockSize)), map(first, first == wxID_NONE ? 0 : kBlockSize) {
        // Where wx tracks ids, a reserved one becomes free again when the last window that had it goes; holding
        // a reference to each keeps the whole block out of wx's hands.
        if (first != wxID_NONE) {
            held.reserve(kBlockSize);
            for (int i = 0; i < kBlockSize; ++i)
                held.emplace_back(first + i);
        }
    }
    int first;
    CCommandIdMap map;
    std::vector<wxWindowIDRef> held;
};

WxCommandIds& Ids() {
    static WxCommandIds ids;
    return ids;
}

// Virtual keys of the programs' accelerators with the wx key code of each; letters and digits are themselves.
struct VirtualKey {
    WORD key;
    int wxKey;
};
constexpr VirtualKey kVirtualKeys[] = {
    {0x08, WXK_BACK},
    {0x09, WXK_TAB},
    {0x0D, WXK_RETURN},
    {0x1B, WXK_ESCAPE},
    {0x20, WXK_SPACE},
    {0x21, WXK_PAGEUP},
    {0x22, WXK_PAGEDOWN},
    {0x23, WXK_END},
    {0x24, WXK_HOME},
    {0x25, WXK_LEFT},
    {0x26, WXK_UP},
    {0x27, WXK_RIGHT},
    {0x28, WXK_DOWN},
    {0x2D, WXK_INSERT},
    {0x2E, WXK_DELETE},
    {0x6A, WXK_NUMPAD_MULTIPLY},
    {0x6B, WXK_NUMPAD_ADD},
    {0x6D, WXK_NUMPAD_SUBTRACT},
    {0x6E, WXK_NUMPAD_DECIMAL},
    {0x6F, WXK_NUMPAD_DIVIDE},
};

int WxKeyCode(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    if (key >= 0x60 && key <= 0x69)
        return WXK_NUMPAD0 + (key - 0x60);
    if (key >= 0x70 && key <= 0x87)
        return WXK_F1 + (key - 0x70);
    for (const VirtualKey& k : kVirtualKeys) {
        if (k.key == key)
            return k.wxKey;
    }
    return 0;
}

} // namespace

std::vector<wxAcceleratorEntry> WxAcceleratorEntries(const std::vector<ACCEL>& accelerators) {
    std::vector<wxAcceleratorEntry> entries;
    for (const ACCEL& accel : accelerators) {
        const int command = WxCommandId(accel.cmd);
        const int key = (accel.fVirt & kAccelVirtKey) ? WxKeyCode(accel.key) : int(accel.key);
        if (command == 0 || key <= 0)
            continue;
        int flags = wxACCEL_NORMAL;
        if (accel.fVirt & kAccelControl)
            flags |= wxACCEL_CTRL;
        if (accel.fVirt & kAccelShift)
            flags |= wxACCEL_SHIFT;
        if (accel.fVirt & kAccelAlt)
            flags |= wxACCEL_ALT;
        entries.emplace_back(flags, key, command);
    }
    return entries;
}

wxAcceleratorTable WxAcceleratorTable(const std::vector<ACCEL>& accelerators) {
    const std::vector<wxAcceleratorEntry> entries = WxAcceleratorEntries(accelerators);
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

int WxCommandId(UINT commandId) {
    if (commandId > 0xFFFF)
        return 0;
    if (commandId <= static_cast<UINT>(kLastDirectCommandId))
        return static_cast<int>(commandId);
    return Ids().map.ToWx(static_cast<int>(commandId));
}

UINT CommandIdOfWx(int wxId) {
    if (wxId >= 1 && wxId <= kLastDirectCommandId)
        return static_cast<UINT>(wxId);
    if (wxId < wxID_AUTO_LOWEST || wxId > wxID_AUTO_HIGHEST)
        return 0;
    return static_cast<UINT>(Ids().map.FromWx(wxId));
}

} // namespace platform
