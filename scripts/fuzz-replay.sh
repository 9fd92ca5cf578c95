#!/usr/bin/env bash
# Writes the fuzz targets' seed files and runs every target over its seeds once: fuzz-replay.sh <build folder>
# <corpus folder>. The build is a libFuzzer one (-DSTITCHORA_FUZZ=ON) or a replay one (-DSTITCHORA_FUZZ_REPLAY=ON);
# a target without seeds of its own runs generated inputs (libFuzzer) or the empty input (replay). Any sanitizer
# report fails the run.
set -euo pipefail
build=$(realpath "$1")
corpus=$2
bin="$build/fuzz"
rm -rf "$corpus"
mkdir -p "$corpus"
corpus=$(realpath "$corpus")
# The readers may keep settings: they get a home of their own beside the seeds, never the caller's.
home="$corpus/home"
mkdir -p -m 0700 "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

mkdir -p "$corpus"/{gif_reader,bmp_reader,design_file,pattern_stream,palette_readers}
"$bin/imaging_seeds" "$corpus/gif_reader" "$corpus/bmp_reader"
"$bin/design_seeds" "$corpus/design_file" "$corpus/pattern_stream"
"$bin/palette_seeds" "$corpus/palette_readers"
"$bin/picture_seeds" "$corpus"
"$bin/psd_collage_seeds" "$corpus"

libfuzzer=$(grep -q '^STITCHORA_FUZZ:BOOL=ON' "$build/CMakeCache.txt" && echo 1 || echo 0)
failed=0
while read -r target; do
    [ -n "$target" ] || continue
    seeds="$corpus/$target"
    args=()
    count=0
    [ -d "$seeds" ] && count=$(find "$seeds" -type f | wc -l)
    if [ "$count" -gt 0 ]; then
        args=("$seeds")
        [ "$libfuzzer" = 1 ] && args=(-runs=0 "$seeds")
    elif [ "$libfuzzer" = 1 ]; then
        args=(-runs=2000 -seed=1)
    fi
    if (cd "$corpus" && "$bin/$target" "${args[@]}") >"$corpus/$target.log" 2>&1; then
        echo "fuzz-replay: $target: $count seeds, clean"
    else
        echo "fuzz-replay: $target FAILED ($count seeds):"
        tail -40 "$corpus/$target.log"
        failed=1
    fi
done <"$bin/targets.txt"
exit $failed
