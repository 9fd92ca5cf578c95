#!/usr/bin/env bash
# Records, then compares, the folders no test may write into: the program folders of the build (bin/, tests/), the
# home the whole test run shares, and the source tree. A test that writes there is found after the run, even when
# every test passed, since its leftovers decide what the next test sees. The shared home is $HOME when it lies in
# the build folder (scripts/testenv.sh makes it there); a developer's own home is left out.
#   tree-check.sh record|compare <build folder> <record file>
set -euo pipefail
mode=$1 build=$(realpath "$2") record=$3
shared_home=
case $(realpath -m "${HOME:-/}")/ in "$build"/*) shared_home=$(realpath "$HOME") ;; esac
# TREE_CHECK_SOURCE names another source tree to watch; empty, none.
source_dir=${TREE_CHECK_SOURCE-$(cd "$(dirname "$0")/.." && pwd)}

listing() {
    local folder
    for folder in "$build/bin" "$build/tests" ${shared_home:+"$shared_home"}; do
        [ -d "$folder" ] || continue
        # Name, kind, size and modification time: a file rewritten with the same bytes still shows.
        find "$folder" -mindepth 1 -printf '%p %y %s %T@\n'
    done | LC_ALL=C sort
    if [ -n "$source_dir" ] && git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$source_dir" status --porcelain --untracked-files=all | sed 's/^/source: /'
    fi
}

case $mode in
record)
    listing >"$record"
    ;;
compare)
    if [ ! -f "$record" ]; then
        echo "tree-check: no record at $record" >&2
        exit 2
    fi
    if ! diff -u "$record" <(listing) >"$record.diff"; then
        echo "tree-check: the run changed folders no test may write into (- before, + after):" >&2
        grep -E '^[-+][^-+]' "$record.diff" | head -40 >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 record|compare <build folder> <record file>" >&2
    exit 2
    ;;
esac
