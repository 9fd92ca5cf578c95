#!/usr/bin/env bash
# The function-length check finds a function one line over the limit wherever it stands (free, a member defined
# in its class, a constructor with braced member initialisers, a lambda at file scope), lets one at the limit pass,
# and does not measure a long table, text in comments and strings, or test code.
#   check-function-length_test.sh
scripts=$(cd "$(dirname "$0")/.." && pwd)
. "$scripts/tests/expect-check.sh"

# Prints a body of `n` statement lines, braces in comments and strings among them.
body() {
    local i
    for ((i = 0; i < $1; ++i)); do
        case $((i % 3)) in
        0) echo "    x += $i; // } a brace in a comment" ;;
        1) echo "    s = \"}{\"; /* } */" ;;
        *) echo "    if (x > $i) { y = '}'; }" ;;
        esac
    done
}
# A function of `lines` lines in all, its head included.
function_of() { # function_of <lines> <head>
    local head_lines
    head_lines=$(printf '%s\n' "$2" | wc -l)
    echo "$2"
    body $(($1 - head_lines - 1))
    echo "}"
}

make_tree() {
    rm -rf "$root/tree"
    mkdir -p "$root/tree/lib/tests"
    echo 'set(STITCHORA_FOLDERS lib)' >"$root/tree/CMakeLists.txt"
    {
        echo 'namespace {'
        echo 'const int kTable[] = {'
        for ((i = 0; i < 400; ++i)); do echo "    $i,"; done
        echo '};'
        echo '} // namespace'
    } >"$root/tree/lib/Table.cpp"
    function_of 400 'void Long() {' >"$root/tree/lib/tests/Long_test.cpp"
}
expect() { # expect <pass|fail> <what> [<file:line the output must name>]
    expect_check "$scripts/check-function-length.sh" "$root/tree" "$1" "$2" "${3:+$3: 151 lines}" 150
}

make_tree
expect pass "a table and a long test"
function_of 150 'int AtTheLimit(int x,
               int y) {' >"$root/tree/lib/Limit.cpp"
expect pass "a function of 150 lines"

function_of 151 'int Free(int x) {' >"$root/tree/lib/Free.cpp"
expect fail "a free function of 151 lines" lib/Free.cpp:1
rm "$root/tree/lib/Free.cpp"

{
    echo 'class CThing : public CBase {'
    echo 'public:'
    echo '    CThing() : m_a{1}, m_b(2) {}'
    function_of 151 '    int Member() const override {'
    echo '};'
} >"$root/tree/lib/Thing.h"
expect fail "a member defined in its class" lib/Thing.h:4
rm "$root/tree/lib/Thing.h"

{
    echo '#include "lib/Thing.h"'
    function_of 151 'CThing::CThing(int a)
    : m_a{a}, m_b{a + 1} {'
} >"$root/tree/lib/Thing.cpp"
expect fail "a constructor with braced member initialisers" lib/Thing.cpp:2
rm "$root/tree/lib/Thing.cpp"

function_of 151 'const auto kLambda = [](int x) {' >"$root/tree/lib/Lambda.cpp"
expect fail "a lambda at file scope" lib/Lambda.cpp:1

if [ $failures -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
