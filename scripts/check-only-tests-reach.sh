#!/usr/bin/env bash
# Checks that every function the program's folders (those of STITCHORA_FOLDERS in the top CMakeLists.txt) define is
# called by the programs, and prints each one that only test code (tests/, testing/, journeys/, bench/, fuzz/) or
# nothing calls as "file:line: Name: only tests call it" or "...: nothing calls it". A function named in the kept
# list (default scripts/only-tests-reach.txt beside this script: one "Scope::Name reason" a line, # for comments)
# is not reported; a kept line without a reason, or naming a function the programs now call or the tree no longer
# has, fails the check too. Usage: check-only-tests-reach.sh [tree [kept list]]
#
# Universal Ctags finds the definitions and declarations; a call is any other place the function's name stands as a
# word in the program's code (strings and preprocessor lines included, comments and #include lines not). So a
# function is seen as called when the program takes its address, names it in an event table or a bind, or calls an
# overload or a namesake of it: the check errs to silence, never to a false report. What the library calls unseen
# is never reported: overrides (marked override or final), constructors, destructors, operators, defaulted and
# deleted functions, begin/end (a range-for calls them), lock/unlock (std::lock_guard calls them) and main.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$scripts/.."}
kept=${2:-"$scripts/only-tests-reach.txt"}
case $kept in /*) ;; *) kept=$PWD/$kept ;; esac
cd "$root"
check=check-only-tests-reach
. "$scripts/tree-folders.sh"
if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
    echo "$check: Universal Ctags is needed (Debian package universal-ctags)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$check.XXXXXX")
trap 'rm -rf "$work"' EXIT
sources=(-type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' \))
product=()
for f in $folders; do
    if [ -d "$f" ]; then product+=("$f"); fi
done
# Every source file of the tree's folders; those under tests/ or testing/, in journeys/, bench/ or fuzz/ and the
# test sandbox (a test tool, though it stands in a program folder) are test code, the rest is the program.
all=("${product[@]}")
for f in journeys bench fuzz; do
    if [ -d "$f" ]; then all+=("$f"); fi
done
if [ ${#all[@]} -gt 0 ]; then find "${all[@]}" "${sources[@]}" -print; fi | sort >"$work/all"
grep -E -v '(^|/)(tests|testing)/|^(journeys|bench|fuzz)/|^platform/tools/test_sandbox\.cpp$' "$work/all" \
    >"$work/product" || true
comm -23 "$work/all" "$work/product" >"$work/tests"

: >"$work/tags"
if [ -s "$work/product" ]; then
    ctags -L "$work/product" --language-force=C++ --kinds-C++=fp --fields-C++=+{properties} -o - -x \
        --_xformat='%{name}	%{kind}	%{input}	%{line}	%{scope}	%{C++.properties}' >"$work/tags" 2>/dev/null
fi

python3 - "$work/product" "$work/tests" "$work/tags" "$kept" <<'PY'
import re
import sys
from collections import defaultdict

product_list, tests_list, tags_file, kept_file = sys.argv[1:5]


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]


word = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments go (a // inside a string stays); #include lines go; the rest, strings included, is read for names.
code = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
include = re.compile(r"^[ \t]*#[ \t]*include\b.*$", re.M)


def words_by_line(path):
    """{line: {name: count}} of the names a file's code holds."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = include.sub("", text)
    text = code.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(0)[0] == "/" else m.group(0), text)
    lines = {}
    for number, line in enumerate(text.split("\n"), 1):
        names = word.findall(line)
        if names:
            counts = defaultdict(int)
            for n in names:
                counts[n] += 1
            lines[number] = counts
    return lines


def scope_name(scope):
    return re.sub(r"__anon[0-9a-f]+", "(anonymous)", scope)


tags = []
for line in read_lines(tags_file):
    parts = line.split("\t")
    if len(parts) < 6:
        continue
    name, kind, path, number, scope, props = parts[:6]
    tags.append((name, kind, path, int(number), scope_name(scope), set(filter(None, props.split(",")))))

# Where each name is declared or defined: those places are not calls.
declared = defaultdict(lambda: defaultdict(int))
unseen = set()  # (scope, name) the library or the language calls without naming them here
for name, kind, path, number, scope, props in tags:
    declared[name][(path, number)] += 1
    if props & {"override", "final", "default", "delete"}:
        unseen.add((scope, name))

implicit = {"begin", "end", "lock", "unlock", "try_lock", "main"}
candidates = defaultdict(list)  # name -> [(path, line, scope)]
for name, kind, path, number, scope, props in tags:
    if kind != "function" or name in implicit or name.startswith(("operator", "~", "__anon")):
        continue
    if re.match(r"wx[A-Z_]", name):  # a wxWidgets macro at file scope (an event table) reads as a definition
        continue
    last = scope.rsplit("::", 1)[-1]
    if name == last or (scope, name) in unseen:
        continue
    candidates[name].append((path, number, scope))

wanted = set(candidates)


def count_uses(files, skip_declarations):
    uses = defaultdict(int)
    for path in files:
        try:
            lines = words_by_line(path)
        except OSError:
            continue
        for number, counts in lines.items():
            for name, count in counts.items():
                if name not in wanted:
                    continue
                if skip_declarations:
                    count -= declared[name].get((path, number), 0)
                if count > 0:
                    uses[name] += count
    return uses


product_uses = count_uses(read_lines(product_list), True)
test_uses = count_uses(read_lines(tests_list), False)

found = {}  # "Scope::Name" -> (path, line, what)
for name, places in candidates.items():
    if product_uses.get(name):
        continue
    what = "only tests call it" if test_uses.get(name) else "nothing calls it"
    for path, number, scope in places:
        qualified = f"{scope}::{name}" if scope else name
        if qualified not in found or (path, number) < found[qualified][:2]:
            found[qualified] = (path, number, what)

status = 0
kept = {}
try:
    kept_lines = read_lines(kept_file)
except OSError:
    kept_lines = []
for number, line in enumerate(kept_lines, 1):
    text = line.strip()
    if not text or text.startswith("#"):
        continue
    parts = text.split(None, 1)
    if len(parts) < 2:
        print(f"{kept_file}:{number}: {parts[0]}: kept without a reason")
        status = 1
    kept[parts[0]] = number

for qualified in sorted(found, key=lambda q: found[q][:2]):
    path, number, what = found[qualified]
    if qualified not in kept:
        print(f"{path}:{number}: {qualified}: {what}")
        status = 1
for qualified, number in sorted(kept.items(), key=lambda k: k[1]):
    if qualified not in found:
        print(f"{kept_file}:{number}: {qualified}: kept, but the programs call it or it is gone")
        status = 1
sys.exit(status)
PY
