#!/usr/bin/env bash
# Checks that the programs reach every function the program's folders (those of STITCHORA_FOLDERS in the top
# CMakeLists.txt) define, and prints each one they never reach as "file:line: Name: the programs never reach it"
# (with "; tests call it" when a test's code names it). A function named in the kept list (default
# scripts/only-tests-reach.txt beside this script: one "Scope::Name reason" a line, or names under a "== reason"
# line, # for comments) is not
# reported; a kept line without a reason, or naming a function the programs now reach or the tree no longer has,
# fails the check too. Usage: check-only-tests-reach.sh [tree [reach build [kept list]]]
#
# The toolchain decides, not a reading of the sources. The reach build (default <tree>/build/reach, configured
# with -DSTITCHORA_REACH=ON; the tree's build makes it, see the top CMakeLists.txt) compiles the program code
# unoptimised, so that no call is inlined away, with each function in a section of its own and every inline and
# file-local function emitted, and links the programs of its target reach_programs with --gc-sections: the
# linker keeps what their entry points, static initialisers, event tables and the virtual tables of the classes
# they make reach, and drops the rest. The check reads each function the program's objects define from their
# debugging entries (llvm-dwarfdump) and the functions each program kept from its symbol table (nm); a function
# is reached when some program kept it. What the compiler makes on its own (copies, defaulted members, virtual
# table thunks) and lambdas (part of the function around them) are not reported. A virtual function of a class
# the programs make is kept through its virtual table even when nothing calls it, and a template's member that no
# program code instantiates is not compiled there at all: the check is silent on both.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-"$scripts/.."}" && pwd)
reach=${2:-"${STITCHORA_BUILD_DIR:-$root/build}/reach"}
case $reach in /*) ;; *) reach=$PWD/$reach ;; esac
kept=${3:-"$scripts/only-tests-reach.txt"}
case $kept in /*) ;; *) kept=$PWD/$kept ;; esac
cd "$root"
check=check-only-tests-reach
. "$scripts/tree-folders.sh"
for tool in llvm-dwarfdump llvm-symbolizer nm ninja c++filt; do
    if ! command -v "$tool" >/dev/null; then
        echo "$check: $tool is needed (scripts/setup.sh installs it)" >&2
        exit 2
    fi
done
if [ ! -f "$reach/build.ninja" ]; then
    echo "$check: no reach build in $reach (build the tree, or configure one with -DSTITCHORA_REACH=ON)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$check.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The programs are the inputs of the phony target reach_programs; their objects, all the objects built for them.
ninja -C "$reach" -t query reach_programs |
    awk '/^  input:/ { on = 1; next } /^  outputs:/ { on = 0 } on && $1 !~ /^CMakeFiles\// { print $1 }' \
        >"$work/programs"
ninja -C "$reach" -t inputs reach_programs | grep -E '\.o$' >"$work/objects" || true
if [ ! -s "$work/programs" ]; then
    echo "$check: the reach build in $reach has no programs in its target reach_programs" >&2
    exit 2
fi
while read -r program; do
    if [ ! -f "$reach/$program" ]; then
        echo "$check: $reach/$program is not built (build the target reach_programs)" >&2
        exit 2
    fi
done <"$work/programs"

# Test code: under tests/ or testing/, in journeys/, bench/ or fuzz/, and the test sandbox (a test tool, though it
# stands in a program folder). It only tells whether a test names a function the programs never reach.
tests=()
for f in $folders journeys bench fuzz; do
    if [ -d "$f" ]; then tests+=("$f"); fi
done
if [ ${#tests[@]} -gt 0 ]; then
    find "${tests[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print
fi | grep -E '(^|/)(tests|testing)/|^(journeys|bench|fuzz)/|^platform/tools/test_sandbox\.cpp$' >"$work/tests" || true

python3 "$scripts/only_tests_reach.py" "$root" "$reach" "$work/programs" "$work/objects" "$work/tests" "$kept" \
    "$folders"
