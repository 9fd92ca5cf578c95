#!/usr/bin/env bash
# Compiles every target's sources as one unity batch, front end only, so that a name two files of one target both
# define at file scope shows at once, whatever batches the normal build makes. Prints each clash; fails on any.
# Arguments narrow the check to unity files whose path contains one of them (e.g. output/ view_tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STITCHORA_UNITY_CHECK_DIR:-build-unity-check}
cmake -S . -B "$build" -G Ninja -DSTITCHORA_UNITY=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null
# The resource ids are generated headers: build them (and the resource compiler) for real first.
ninja -C "$build" $(ninja -C "$build" -t targets all | grep -oE '^[A-Za-z_]+_headers' | sort -u) >/dev/null
python3 - "$build" "$@" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build, only = sys.argv[1], sys.argv[2:]
jobs = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = entry["file"]
    if "/Unity/" not in path or (only and not any(o in path for o in only)):
        continue
    args = shlex.split(entry["command"])
    while not args[0].endswith(("c++", "g++", "clang++")):
        args.pop(0)  # the compiler launcher
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MT", "-MF"):
            skip = True
        elif a != "-MD":
            kept.append(a)
    jobs.append((path, kept + ["-fsyntax-only"], entry["directory"]))

def check(job):
    path, args, cwd = job
    run = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return path, run.returncode, run.stderr

failed = 0
with ThreadPoolExecutor(os.cpu_count()) as pool:
    for path, code, err in pool.map(check, jobs):
        if code:
            failed += 1
            print(f"== {os.path.relpath(path, build)}")
            print("\n".join(l for l in err.splitlines() if "error:" in l))
print(f"unity-check: {len(jobs) - failed} of {len(jobs)} unity files compile", file=sys.stderr)
sys.exit(1 if failed else 0)
PY
