// Stitchora and Tintarium started, as their user starts them, on a home whose settings store is new, has odd files
// beside it, or was damaged.
#include "platform/SettingsStore.h"
#include "programs/tests/StartedSetup.h"

#include <gtest/gtest.h>
