#!/usr/bin/env bash
# The after-run check fails when a test process writes into the program folder or the shared home, and a process
# run through the test sandbox writes into neither.
#   tree-check_test.sh <the build's test_sandbox program>
set -uo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd)
sandbox=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/tree-check-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
build=$root/build
export TREE_CHECK_SOURCE=
mkdir -p "$build/bin" "$build/tests" "$build/test-home/.config" "$build/Testing"
echo data >"$build/bin/Delica.bpl"
# A "test program" that writes beside itself and into its home, as a careless test would.
cat >"$build/tests/writer_tests" <<'SH'
#!/usr/bin/env bash
mkdir -p "$(dirname "$0")/Palettes" && echo x >"$(dirname "$0")/Palettes/Delica.bpl"
echo y >"$HOME/.config/settings.db"
SH
chmod +x "$build/tests/writer_tests"
failures=0
expect() { # expect <pass|fail> <what> <command...>
    local want=$1 what=$2 rc=0
    shift 2
    HOME=$build/test-home "$scripts/tree-check.sh" record "$build" "$build/Testing/record" || { echo "FAIL: record"; failures=$((failures + 1)); return; }
    ( export HOME=$build/test-home; "$@" ) >/dev/null 2>&1
    HOME=$build/test-home "$scripts/tree-check.sh" compare "$build" "$build/Testing/record" 2>"$root/out" || rc=$?
    if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -ne 1 ]; }; then
        echo "FAIL: $what: the check returned $rc"; cat "$root/out"; failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
    rm -rf "$build/tests/Palettes" "$build/test-home/.config/settings.db"
}
expect pass "nothing written" true
expect fail "a file written into the program folder" touch "$build/tests/Stitchora.log"
expect fail "a folder made in the program folder" mkdir "$build/bin/Design"
expect fail "a shipped file rewritten" bash -c "echo data >'$build/bin/Delica.bpl'"
expect fail "a file written into the shared home" touch "$build/test-home/.config/settings.db"
expect fail "a test process run on its own, writing beside itself and home" "$build/tests/writer_tests"
expect pass "the same process run in the sandbox" "$sandbox" "$build/tests/writer_tests"
grep -q "Stitchora.log" <(HOME=$build/test-home; "$scripts/tree-check.sh" record "$build" "$build/Testing/record"
    touch "$build/tests/Stitchora.log"; "$scripts/tree-check.sh" compare "$build" "$build/Testing/record" 2>&1) ||
    { echo "FAIL: the finding does not name the file"; failures=$((failures + 1)); }
exit $((failures > 0))
