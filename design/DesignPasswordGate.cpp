/*
 * Keeps one program-wide password check, installed for the lifetime of a scoped hook, and lets
 * every command pass while there is none.
 */
#include "design/DesignPasswordGate.h"

namespace {

platform::Hook<DesignPasswordCheck>& Gate() {
    static platform::Hook<DesignPasswordCheck> hook;
    return hook;
}

} // namespace

bool CheckDesignPassword(int kind) {
    const DesignPasswordCheck& check = Gate().Get();
    return !check || check(kind);
}

platform::ScopedHook<DesignPasswordCheck> InstallDesignPasswordCheck(DesignPasswordCheck check) {
    return platform::ScopedHook<DesignPasswordCheck>(Gate(), std::move(check));
}
