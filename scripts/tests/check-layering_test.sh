#!/usr/bin/env bash
# The layering check refuses a hook that a product header declares and only tests install, and lets one pass that
# the program installs itself (from product code or a bench), one that is only declared in test code, and a call
# that merely looks like a declaration.
#   check-layering_test.sh
scripts=$(cd "$(dirname "$0")/.." && pwd)
. "$scripts/tests/expect-check.sh"

# A tree of two folders: lib/ declares the hooks, app/ is the program; tests live in lib/tests/.
make_tree() {
    rm -rf "$root/tree"
    mkdir -p "$root/tree/lib/tests" "$root/tree/app" "$root/tree/bench"
    echo 'set(STITCHORA_FOLDERS lib app)' >"$root/tree/CMakeLists.txt"
    cat >"$root/tree/lib/Hooks.h" <<'CPP'
#pragma once
#include "lib/Hook.h"
platform::ScopedHook<int> InstallCounter(int start);
CGuard EnableFastPath(bool on);
class CWriter {
public:
    void SetWriteFault(std::function<bool()> fault);
    void EnableButtons(bool enable);
};
CPP
    cat >"$root/tree/lib/Hooks.cpp" <<'CPP'
#include "lib/Hooks.h"
platform::ScopedHook<int> InstallCounter(int start) { return {Counter(), start}; }
CGuard EnableFastPath(bool on) { return CGuard(on); }
void CWriter::SetWriteFault(std::function<bool()> fault) { m_fault = fault; }
CPP
    cat >"$root/tree/lib/tests/Hooks_test.cpp" <<'CPP'
#include "lib/Hooks.h"
void Test() {
    const auto counter = InstallCounter(3);
    auto fast = platform::EnableFastPath(false);
    writer.SetWriteFault([] { return true; });
    window.EnableButtons(false);
}
CPP
}
expect() { # expect <pass|fail> <what> [<name the output must mention>]
    expect_check "$scripts/check-layering.sh" "$root/tree" "$1" "$2" "${3:+\"$3\"}"
}

make_tree
expect fail "an installing function only tests call" InstallCounter
expect fail "an enabling guard only tests take" EnableFastPath
expect fail "a fault setter only tests call" SetWriteFault
if grep -q '"EnableButtons"' "$root/out"; then
    echo "FAIL: a plain member function named Enable... was taken for a hook"; failures=$((failures + 1))
fi

make_tree
cat >"$root/tree/app/Main.cpp" <<'CPP'
#include "lib/Hooks.h"
int main() {
    hooks.Add(InstallCounter(0));
    const auto fast = lib::EnableFastPath(true);
    writer.SetWriteFault(nullptr);
    return 0;
}
CPP
expect pass "every hook installed by the program"

make_tree
cat >"$root/tree/bench/speed.cpp" <<'CPP'
#include "lib/Hooks.h"
int main() {
    const auto fast = EnableFastPath(false);
    if (true) return InstallCounter(0), 0;
    return 0;
}
CPP
printf 'void Wire(CWriter& w) { w.SetWriteFault({}); }\n' >"$root/tree/app/Wire.cpp"
expect pass "hooks a bench installs, a fault setter the program calls"

make_tree
rm "$root/tree/lib/tests/Hooks_test.cpp"
printf '#pragma once\nplatform::ScopedHook<int> InstallProbe(int);\n' >"$root/tree/lib/tests/Probe.h"
printf 'hooks.Add(InstallCounter(0)); auto f = EnableFastPath(true); w->SetWriteFault(f);\n' >"$root/tree/app/Main.cpp"
expect pass "a hook that test code declares for itself"

[ $failures -eq 0 ]
