#pragma once
// The output's windows and writers behind the view's and the frame's up-calls, registered at start-up.

#include "platform/Hook.h"

// Registers the output services and the image size warning window until the guards go.
platform::HookSet InstallOutputServices();
