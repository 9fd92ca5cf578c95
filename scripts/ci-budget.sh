#!/usr/bin/env bash
# Runs the README's test command (./test.sh) from a fresh clone of this checkout's HEAD, as CI does on its
# smallest machine: limited to two CPUs (taskset; nproc then says 2) and with an empty compiler cache. Prints the
# wall time of set-up, build and tests, and the CPU time (user + system) of the whole run.
#   STITCHORA_BUDGET_CPUS   the CPUs to use (default 0,1)
#   STITCHORA_BUDGET_KEEP=1 keeps the clone and its build (it is removed otherwise; the log is kept)
set -euo pipefail
cpus=${STITCHORA_BUDGET_CPUS:-0,1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/stitchora-budget.XXXXXX")
log=$work/test.log
git clone -q "$source_dir" "$work/clone"
echo "ci-budget: $(git -C "$work/clone" log -1 --format='%h %s')"
echo "ci-budget: CPUs $cpus, nproc there says $(taskset -c "$cpus" nproc); log in $log"
# A cache of its own, empty: nothing compiled before counts.
export CCACHE_DIR=$work/ccache
unset STITCHORA_BUILD_DIR
rc=0
TIMEFORMAT="ci-budget: CPU time user %U s + system %S s, wall %R s"
{ time taskset -c "$cpus" "$work/clone/test.sh" >"$log" 2>&1 || rc=$?; } 2>"$work/time.txt"
grep '^test.sh: ' "$log" | sed 's/^test.sh:/ci-budget:/'
cat "$work/time.txt"
grep -E '^[0-9]+% tests passed|^Total Test time' "$log" | sed 's/^/ci-budget: /' || true
if [ -z "${STITCHORA_BUDGET_KEEP:-}" ]; then
    rm -rf "$work/clone" "$work/ccache"
fi
if [ $rc -ne 0 ]; then
    echo "ci-budget: ./test.sh failed ($rc); see $log" >&2
fi
exit $rc
