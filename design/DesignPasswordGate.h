#pragma once
// The gate in front of every command that changes a design (kind 0, the edit password) or lets it leave the
// program (kind 1, the export password). The main frame answers it while it exists: it knows the design being
// edited and the passwords typed in this run. Without a frame there is nobody to ask (off-screen views, tests),
// and the gate lets the command through.

#include "platform/Hook.h"

#include <functional>

enum EDesignPasswordKind { kEditPassword = 0, kExportPassword = 1 };

// True when the command may go on; false when the user cancelled the password prompt.
bool CheckDesignPassword(int kind);

using DesignPasswordCheck = std::function<bool(int kind)>;
platform::ScopedHook<DesignPasswordCheck> InstallDesignPasswordCheck(DesignPasswordCheck check);
