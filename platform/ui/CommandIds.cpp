#include "platform/ui/CommandIds.h"

#include "platform/CommandIds.h"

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

} // namespace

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
