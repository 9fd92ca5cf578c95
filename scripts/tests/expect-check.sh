# Sourced by the tests of the tree checks: a scratch folder $root of the test's own, gone when it ends, and
# expect_check, which runs a check over a tree there and counts the cases it answers wrongly (the check's output
# stays in $root/out).
#   expect_check <check script> <tree> <pass|fail> <what> [<text the output must hold> [<more check arguments>]]
set -uo pipefail
root=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh).XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
expect_check() {
    local check=$1 tree=$2 want=$3 what=$4 text=${5:-} rc=0
    shift $(($# < 5 ? $# : 5))
    bash "$check" "$tree" "$@" >"$root/out" 2>&1 || rc=$?
    if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -ne 1 ]; } ||
       { [ -n "$text" ] && ! grep -qF -- "$text" "$root/out"; }; then
        echo "FAIL: $what: the check returned $rc"; cat "$root/out"; failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}
