#pragma once
// The process's one map between command ids and wx ids (platform/CommandIds.h). Its block of wx ids is reserved
// with wx's id manager on first use and held for the life of the process. (Debian's wx is built without id
// tracking: its own ids for windows made with wxID_ANY only come back into the block after wrapping around some
// 29000 ids later.)

#include "platform/WinTypes.h"

#include <vector>
#include <wx/accel.h>

namespace platform {

// The wx id for menus, tool buttons, buttons and events of a command; 0 when there is none.
int WxCommandId(UINT commandId);
// The command id of a wx id; 0 for ids that stand for no command.
UINT CommandIdOfWx(int wxId);

// A window's accelerator table from the programs' ACCEL records (virtual keys with Ctrl, Shift and Alt, or
// characters); records with a key wx has no code for, or a command with no wx id, are left out.
std::vector<wxAcceleratorEntry> WxAcceleratorEntries(const std::vector<ACCEL>& accelerators);
wxAcceleratorTable WxAcceleratorTable(const std::vector<ACCEL>& accelerators);

} // namespace platform
