/*
 * Translates command ids to wx ids and back, and builds accelerator tables on top of that. Ids up
 * to kLastDirectCommandId are the same on both sides; higher ones, up to 0xFFFF, go through one
 * map onto a reserved block of wx ids. Zero means "no id" in both directions, and the accelerator
 * code relies on it to drop records.
 */
#include "platform/ui/CommandIds.h"

#include "platform/CommandIds.h"
#include "platform/ResourceFormat.h"
#include "platform/ui/VirtualKeys.h"

#include <memory>
#include <vector>
#include <wx/windowid.h>

namespace platform {
namespace {

// Far more than the programs' commands above the direct range.
constexpr int kBlockSize = 1024;

// first must stay declared before map, whose initialiser reads it. If the reservation fails, the
// map gets size 0 and no references are held.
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

} // namespace

std::vector<wxAcceleratorEntry> WxAcceleratorEntries(const std::vector<ACCEL>& accelerators) {
    std::vector<wxAcceleratorEntry> entries;
    for (const ACCEL& accel : accelerators) {
        const int command = WxCommandId(accel.cmd);
        // Without the virtual-key flag the record's key is already a character code and is used as
        // it is.
        const int key = (accel.fVirt & kAccelVirtKey) ? VirtualKeyToWxKey(accel.key) : int(accel.key);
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
    // Reserved ids come from wx's automatic range, so anything outside it is turned away without
    // touching the map.
    if (wxId < wxID_AUTO_LOWEST || wxId > wxID_AUTO_HIGHEST)
        return 0;
    return static_cast<UINT>(Ids().map.FromWx(wxId));
}

} // namespace platform
