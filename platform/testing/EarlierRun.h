#pragma once
// A run of the programs before the test's: how a test sets up what an earlier start left in the settings store.

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

// Runs the steps as an earlier run of the programs: in a process of its own, whose first key opens the store the
// programs open and whose end writes what waits, as theirs does. Their failures are told as this test's. Only
// while this process has not opened its store (the other process would share it): false, and the test skipped,
// when it has (ctest runs every test in a process of its own).
inline bool InAnEarlierRun(const std::function<void()>& steps) {
    if (SettingsStore::CurrentIfOpen()) {
        [] { GTEST_SKIP() << "the settings store of this process is open already: the test needs a process of its own"; }();
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        steps();
        if (const auto store = SettingsStore::CurrentIfOpen())
            store->WriteWaitingBeforeExit();
        // A program's end: the store closes with the process's own objects, folding its log into the file.
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    EXPECT_NE(child, -1);
    if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the earlier run failed (status " << status << ")";
        return false;
    }
    return true;
}

} // namespace platform::testing
