#pragma once
// Command ids between the programs and wx. Menus, toolbars, accelerators, WM_COMMAND and the frames' handler
// tables carry the programs' own 16-bit command ids (32000..., 57600..., 59392 = 0xE800, ...), while wx only
// takes window and menu ids below 32767 or from its own managed range. Ids 1..32766 go to wx unchanged; the
// others get ids from one block of wx ids, the same one for the life of the process.

#include "platform/WinTypes.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

// The highest command id wx takes as it is.
constexpr int kLastDirectCommandId = 32766;

class CCommandIdMap {
public:
    // The block of wx ids [firstWxId, firstWxId + count) serves the ids above kLastDirectCommandId, handed out in
    // the order they are first asked for.
    CCommandIdMap(int firstWxId, int count);

    // The wx id of a command id; 0 for 0, a negative id, one above 0xFFFF (WM_COMMAND carries 16 bits) or
    // when the block is used up.
    int ToWx(int commandId);
    // The command id of a wx id; 0 when it stands for none.
    int FromWx(int wxId) const;

private:
    mutable std::mutex m_lock;
    int m_firstWxId;
    size_t m_count;
    std::vector<int> m_commands; // by block slot
    std::unordered_map<int, int> m_wxIds;
};

} // namespace platform
