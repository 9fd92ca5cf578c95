// Stitchora_Setup and UnInstall started, as their user starts them, on a home that holds what a user's machine may
// hold.
#include "programs/tests/StartedSetup.h"

#include <gtest/gtest.h>
