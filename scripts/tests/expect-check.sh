# Sourced by the tests of the tree checks: runs a check over a tree and counts the cases it answers wrongly.
# The caller's $root is a scratch folder; the check's output stays in $root/out.
#   expect_check <check script> <tree> <pass|fail> <what> [<text the output must hold> [<more check arguments>]]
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
