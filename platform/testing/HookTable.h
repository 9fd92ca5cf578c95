#pragma once
// Test support: every hook of a table installed inside a scope, the previous value found back after it, also
// with a second fake installed over the first.

#include "platform/Hook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::testing {

struct HookCase {
    const char* name;
    // Installs fake 0 or fake 1.
    std::function<HookSet(int fake)> install;
    // Tells what is installed: different for each fake and for what the test found installed.
    std::function<intptr_t()> current;
};

inline void ExpectScopedInstalls(const std::vector<HookCase>& cases) {
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const intptr_t before = c.current();
        {
            const HookSet first = c.install(0);
            const intptr_t one = c.current();
            EXPECT_NE(one, before);
            {
                const HookSet second = c.install(1);
                EXPECT_NE(c.current(), one);
                EXPECT_NE(c.current(), before);
            }
            EXPECT_EQ(c.current(), one);
        }
        EXPECT_EQ(c.current(), before);
    }
}

// One guard as a set, for the table's installers.
template <class T, class Lock> HookSet AsSet(ScopedHook<T, Lock> guard) {
    HookSet set;
    set.Add(std::move(guard));
    return set;
}

} // namespace platform::testing
