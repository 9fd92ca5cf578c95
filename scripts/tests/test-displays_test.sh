#!/usr/bin/env bash
# Window tests started side by side each get a display no other holds; one started while all are held gets the
# first that is let go; with no display at all the sandbox says so.
#   test-displays_test.sh <the build's test_sandbox program>
set -uo pipefail
sandbox=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/test-displays-test.XXXXXX")
pids=()
cleanup() {
    touch "$root"/release-a "$root"/release-b "$root"/release-c
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/run"
# A "window test" that tells which display it was given and holds it until released.
cat >"$root/holder" <<'SH'
#!/usr/bin/env bash
echo "$DISPLAY" >"$OUT/$1.tmp" && mv "$OUT/$1.tmp" "$OUT/$1"
while [ ! -e "$OUT/release-$1" ]; do sleep 0.05; done
SH
chmod +x "$root/holder"
export OUT=$root XDG_RUNTIME_DIR=$root/run STITCHORA_TEST_DISPLAYS=":71 :72"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
await() { # await <name>: until the holder <name> told its display
    for ((i = 0; i < 1200; ++i)); do [ -s "$root/$1" ] && return 0; sleep 0.05; done
    fail "holder $1 never started"
    return 1
}
start() { "$sandbox" --display "$root/holder" "$1" & pids+=($!); }

start a
start b
await a && await b
[ "$(cat "$root/a")" != "$(cat "$root/b")" ] || fail "two tests side by side share display $(cat "$root/a")"
start c
touch "$root/release-a"
await c && { [ "$(cat "$root/c")" = "$(cat "$root/a")" ] || fail "c got $(cat "$root/c") while b held it"; }
touch "$root/release-b" "$root/release-c"
for pid in "${pids[@]}"; do wait "$pid" || fail "a holder's sandbox exited $?"; done
pids=()

out=$(env -u STITCHORA_TEST_DISPLAYS DISPLAY=:5 "$sandbox" --display /usr/bin/printenv DISPLAY 2>&1)
[ "$out" = ":5" ] || fail "without the run's displays the test did not get \$DISPLAY (got '$out')"
out=$(env -u STITCHORA_TEST_DISPLAYS -u DISPLAY "$sandbox" --display /usr/bin/printenv DISPLAY 2>&1)
rc=$?
{ [ $rc -eq 2 ] && [[ $out == *"no X display"* ]]; } || fail "with no display at all: exit $rc, '$out'"
[ $failures -eq 0 ] && echo "ok: displays held one test each"
exit $((failures > 0))
