#!/usr/bin/env bash
# The layering check refuses a seam that a product header declares and only tests use, whatever its name (a
# function returning a scoped hook or guard, a member function keeping a callable or an interface pointer), and
# lets one pass that the program uses itself (from product code or a bench), one that is only declared in test
# code, a call that merely looks like a declaration, and functions that are no seam.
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
class IReader {
public:
    virtual ~IReader() = default;
    virtual int Read() = 0;
};
using Picker = std::function<int(int)>;
class CWriter {
public:
    void SetWriteFault(std::function<bool()> fault);
    void EnableButtons(bool enable);
    // Seams by their shape, whatever their names.
    void Source(IReader* reader) { m_reader = reader; }
    void Choose(Picker picker);
    // No seams: a reader looked at during the call, a callable used at once by a static function.
    int Total(const IReader& reader) const;
    static void Each(const std::function<void(int)>& visit);
    void Show(const IReader* reader);
private:
    IReader* m_reader = nullptr;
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
    writer.Source(&fake);
    writer.Choose([](int i) { return i; });
    writer.Total(fake);
    CWriter::Each([](int) {});
    writer.Show(&fake);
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
expect fail "a member function keeping an interface pointer only tests call" Source
expect fail "a member function keeping a callable of an alias only tests call" Choose
for plain in EnableButtons Total Each Show; do
    if grep -q "\"$plain\"" "$root/out"; then
        echo "FAIL: $plain, no seam, was taken for one"; failures=$((failures + 1))
    fi
done

make_tree
cat >"$root/tree/app/Main.cpp" <<'CPP'
#include "lib/Hooks.h"
int main() {
    hooks.Add(InstallCounter(0));
    const auto fast = lib::EnableFastPath(true);
    writer.SetWriteFault(nullptr);
    writer.Source(&reader);
    writer.Choose({});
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
printf 'void Wire(CWriter& w) { w.SetWriteFault({}); w.Source(nullptr); w.Choose({}); }\n' >"$root/tree/app/Wire.cpp"
expect pass "hooks a bench installs, a fault setter the program calls"

make_tree
rm "$root/tree/lib/tests/Hooks_test.cpp"
printf '#pragma once\nplatform::ScopedHook<int> InstallProbe(int);\n' >"$root/tree/lib/tests/Probe.h"
printf 'hooks.Add(InstallCounter(0)); auto f = EnableFastPath(true); w->SetWriteFault(f); w->Source(r); w->Choose(p);\n' \
    >"$root/tree/app/Main.cpp"
expect pass "a hook that test code declares for itself"

[ $failures -eq 0 ]
