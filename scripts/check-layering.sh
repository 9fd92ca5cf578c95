#!/usr/bin/env bash
# Checks that every include in the tree points down the folder order of STITCHORA_FOLDERS in the top
# CMakeLists.txt, and prints each one that does not as "file:line: reason". Usage: check-layering.sh [tree]
#
#  - A folder includes itself and the folders listed before it, never one listed after it.
#  - Headless code never includes a header of a ui/ folder; ui/ code uses its own folder and the folders below,
#    their ui/ halves included. programs/ may use everything.
#  - wx, GTK, GDK and X11 headers are included only in ui/ folders and programs/.
#  - tests/ and testing/ headers are included only by test code (tests/, testing/, bench/, fuzz/). A folder's tests
#    follow the folder's own rule: headless tests use headless code, tests in ui/tests use the ui/ halves too.
#  - bench/ and fuzz/ stand above every library and are headless: they use any folder's headless code.
#  - Test doubles and hooks only tests install live in test code: outside it no name (comments and strings aside)
#    ends in Recorder, has Fake, Mock or Stub as its last word or before another, or says ForTest(s/ing). The
#    program's own recorders are listed below.
#  - A seam that a product header declares is used by the program itself (product code, a bench or a fuzz target),
#    not only by tests, whatever its name. A seam is a function or member function that hands the product
#    something to act through: it returns a scoped hook or guard, or takes a callable (std::function, a function
#    pointer or an alias of one) or a pointer or reference to an interface (a class of the tree with a pure
#    virtual function). One that only tests may use would be listed below with the reason.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$scripts/.."}
cd "$root"
check=check-layering
. "$scripts/tree-folders.sh"
[ ${#scan[@]} -gt 0 ] || exit 0

# Names of that form that are the program's own: the undo history's recorder of one edit.
own_names='CUndoRecorder UndoRecorder'

# Seams that only tests use and that stay in the product all the same: none now. A name added here needs its
# reason beside it.
own_hooks=''

status=0
# xargs may start awk more than once; any run that found a fault fails the check.
if ! find "${scan[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \
                            -o -name '*.inc' -o -name '*.in' \) -print0 | sort -z |
    xargs -0 -r awk -v folders="$folders" -v own="$own_names" '
# Folds "a/./b/../c" to "a/c"; a path that climbs above the tree comes back starting with "..".
function normalise(path,   parts, n, out, m, i, s) {
    n = split(path, parts, "/")
    m = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && m > 0 && out[m] != "..") { m--; continue }
        out[++m] = parts[i]
    }
    s = ""
    for (i = 1; i <= m; i++) s = s (i > 1 ? "/" : "") out[i]
    return s
}
# Whether a directory of the path (not the file name) is called name.
function hasdir(path, name,   parts, n, i) {
    n = split(path, parts, "/")
    for (i = 1; i < n; i++)
        if (parts[i] == name) return 1
    return 0
}
function top(path) { return substr(path, 1, index(path "/", "/") - 1) }
function istest(path) { return hasdir(path, "tests") || hasdir(path, "testing") || top(path) == "bench" || top(path) == "fuzz" }
function report(msg) {
    printf "%s:%d: %s\n", FILENAME, FNR, msg
    bad++
}
# The first name on the line that a test double or a test-only hook would have; "" for none.
function testname(line,   t) {
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    gsub(/\/\*.*\*\//, " ", line)
    sub(/\/\/.*/, "", line)
    while (match(line, /[A-Za-z_][A-Za-z0-9_]*/)) {
        t = substr(line, RSTART, RLENGTH)
        line = substr(line, RSTART + RLENGTH)
        if (t in ownname) continue
        if (t ~ /Recorder$/ || t ~ /(Fake|Mock|Stub)([A-Z0-9_]|$)/ || t ~ /For(Test|Tests|Testing)([A-Z0-9_]|$)/)
            return t
    }
    return ""
}
BEGIN {
    n = split(own, ownlist, " ")
    for (i = 1; i <= n; i++) ownname[ownlist[i]] = 1
    n = split(folders, list, " ")
    for (i = 1; i <= n; i++) level[list[i]] = i
    level["bench"] = n + 1
    level["fuzz"] = n + 1
}
FNR == 1 {
    from = top(FILENAME)
    fromdir = FILENAME
    sub(/\/[^\/]*$/, "", fromdir)
    fromui = hasdir(FILENAME, "ui") || from == "programs"
    fromtest = istest(FILENAME)
}
!fromtest && (double = testname($0)) != "" {
    report("\"" double "\": a test double or test-only hook belongs in test code (tests/, testing/)")
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    name = $0
    sub(/^[^<"]*[<"]/, "", name)
    sub(/[>"].*/, "", name)
    if (name ~ /^(wx|gtk|gdk|gdkx|gdk-pixbuf|X11)\// || name ~ /^gdkx?\.h$/) {
        if (!fromui) report("window-system header <" name "> outside ui/ and programs/")
        next
    }
    if ($0 !~ /^[ \t]*#[ \t]*include[ \t]*"/) next
    # Quoted names are looked up beside the including file first, then at the top of the tree.
    first = top(name)
    if (first in level)
        target = normalise(name)
    else
        target = normalise(fromdir "/" name)
    if (substr(target, 1, 3) == "../" || target == "..") {
        report("\"" name "\" reaches outside the tree")
        next
    }
    to = top(target)
    if (!(to in level)) next
    if (to == "bench" || to == "fuzz") {
        if (to != from) report("\"" name "\": " to "/ is used only by itself")
        next
    }
    if (level[to] > level[from]) {
        report("\"" name "\": " from "/ may not use " to "/, which comes after it in STITCHORA_FOLDERS")
        next
    }
    if (hasdir(target, "ui") && !fromui) {
        report("\"" name "\": headless code may not include a ui/ header")
        next
    }
    if (istest(target) && !fromtest) {
        report("\"" name "\": only test code includes test support")
        next
    }
}
END { exit bad > 0 }
'; then
    status=1
fi

# The seams the product headers declare, one name a line: the declarations are read whole (over several lines),
# then their return types and parameters are looked at.
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find "${scan[@]}" -type f \( -name '*.h' -o -name '*.hpp' \) \
    -not -path '*/tests/*' -not -path '*/testing/*' -print0 | sort -z)
seams=$( [ ${#files[@]} -eq 0 ] || awk '
function clean(line) {
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    gsub(/\/\*.*\*\//, " ", line)
    sub(/\/\/.*/, "", line)
    return line
}
# Pass 1 (every header): the interfaces (classes with a pure virtual function) and the aliases of callables.
FNR == 1 { pass = (FILENAME in seen) ? 2 : 1; seen[FILENAME] = 1; depth = 0; text = "" }
pass == 1 {
    line = clean($0)
    if (match(line, /(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^;]*$/)) {
        decl = substr(line, RSTART, RLENGTH)
        sub(/^(class|struct)[ \t]+/, "", decl)
        sub(/[^A-Za-z0-9_].*/, "", decl)
        current = decl
    }
    if (current != "" && line ~ /\)[ \t]*(const[ \t]*)?(noexcept[ \t]*)?=[ \t]*0[ \t]*;/) interface[current] = 1
    if (match(line, /using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*std::function/)) {
        alias = substr(line, RSTART, RLENGTH)
        sub(/^using[ \t]+/, "", alias)
        sub(/[ \t]*=.*/, "", alias)
        callable[alias] = 1
    }
    if (match(line, /typedef[^;]*\([ \t]*\*[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*\)/)) {
        alias = substr(line, RSTART, RLENGTH)
        sub(/.*\([ \t]*\*[ \t]*/, "", alias)
        sub(/[ \t]*\)$/, "", alias)
        callable[alias] = 1
    }
    next
}
# Pass 2: declarations, a statement at a time (a statement ends at ";" or a brace), knowing the class it is in.
FNR == 1 { depth = 0 }
{
    text = text " " clean($0)
    while (match(text, /[;{}]/)) {
        stmt = substr(text, 1, RSTART - 1)
        delim = substr(text, RSTART, 1)
        text = substr(text, RSTART + 1)
        if (delim == "}") {
            if (depth > 0) depth--
            continue
        }
        look(stmt, depth > 0 && inclass[depth])
        if (delim == "{") {
            depth++
            inclass[depth] = stmt ~ /(^|[^A-Za-z0-9_])(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^()]*$/
        }
    }
}
# Whether the parameters hand over something to act through later: a callable or an interface by pointer.
function takes(params,   rest, t, previous) {
    if (params ~ /std::function|\([ \t]*\*/) return 1
    rest = params
    previous = ""
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*/)) {
        t = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        if (t in callable) return 1
        if ((t in interface) && rest ~ /^[ \t]*\*/ && previous != "const") return 1
        previous = t
    }
    return 0
}
# A seam: a function returning a scoped hook or guard, or a member function that keeps what it is handed (a void,
# non-static one taking a callable or an interface by pointer).
function look(stmt, member,   open, head, params, name, type) {
    open = index(stmt, "(")
    if (open == 0) return
    head = substr(stmt, 1, open - 1)
    params = substr(stmt, open + 1)
    sub(/[ \t]+$/, "", head)
    if (!match(head, /[A-Za-z_][A-Za-z0-9_]*$/)) return
    name = substr(head, RSTART, RLENGTH)
    type = substr(head, 1, RSTART - 1)
    sub(/^[ \t]+/, "", type)
    # A declaration has a type before its name (a constructor, a call or a macro has none).
    if (type !~ /[A-Za-z0-9_>*&][ \t]*(::)?[ \t]*$/ || type ~ /(^|[^A-Za-z0-9_])(return|new|throw|else|case|operator)[ \t]*$/) return
    if (type ~ /[=(,.?;!|]|->/ || type ~ /::[ \t]*$/) return
    if (type ~ /(^|[^A-Za-z0-9_])explicit[ \t]*$/) return
    if (type ~ /(Hook|Scoped|Guard)[A-Za-z0-9_]*[ \t<>&*]*/) { print name; return }
    if (member && type ~ /(^|[ \t])void[ \t]*$/ && type !~ /(^|[^A-Za-z0-9_])static([^A-Za-z0-9_]|$)/ && takes(params))
        print name
}
' "${files[@]}" "${files[@]}" | sort -u)

# Every line that names a seam, as "file:line:text" (grep starts more than once; one awk reads them all).
if [ -n "$seams" ]; then
    seam_pattern="(^|[^A-Za-z0-9_])($(printf '%s' "$seams" | tr '\n' '|'))[[:space:]]*\\("
    if ! find "${scan[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \
                                -o -name '*.inc' -o -name '*.in' \) -print0 | sort -z |
        { xargs -0 -r grep -nE -- "$seam_pattern" /dev/null || true; } |
        awk -v own="$own_hooks" -v seams="$seams" '
function hasdir(path, name,   parts, n, i) {
    n = split(path, parts, "/")
    for (i = 1; i < n; i++)
        if (parts[i] == name) return 1
    return 0
}
# Tests and their support; benches and fuzz targets are programs of their own here.
function istest(path) { return hasdir(path, "tests") || hasdir(path, "testing") }
BEGIN {
    n = split(own, ownlist, /[ \t\n]+/)
    for (i = 1; i <= n; i++) if (ownlist[i] != "") ownhook[ownlist[i]] = 1
    n = split(seams, list, "\n")
    for (i = 1; i <= n; i++) if (list[i] != "") seam[list[i]] = 1
}
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
    gsub(/\/\*.*\*\//, " ", text)
    sub(/\/\/.*/, "", text)
    while (match(text, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
        name = substr(text, RSTART, RLENGTH)
        sub(/[ \t]*\($/, "", name)
        before = substr(text, 1, RSTART - 1)
        text = substr(text, RSTART + RLENGTH)
        if (!(name in seam) || before ~ /[A-Za-z0-9_]$/) continue
        # A declaration or definition has its type before the name; a call has nothing, or an operator, a
        # bracket or a keyword.
        sub(/([A-Za-z_][A-Za-z0-9_]*::)+$/, "", before)
        sub(/[ \t]+$/, "", before)
        plain = before
        gsub(/::/, "", plain)
        declared = before != "" && before ~ /[>A-Za-z0-9_*&]$/ && plain !~ /[=(,.?:;{}!|]|->/ &&
                   before !~ /(^|[^A-Za-z0-9_])(return|else|new|throw|co_return|case)$/
        if (!declared) {
            if (!istest(file)) used[name] = 1
            continue
        }
        if (file !~ /\.(h|hpp)$/ || istest(file)) continue
        if (!(name in where)) where[name] = file ":" line
    }
}
END {
    for (name in where) {
        if ((name in used) || (name in ownhook)) continue
        printf "%s: \"%s\": a seam only tests use belongs in test code (tests/, testing/)\n", where[name], name
        bad++
    }
    exit bad > 0
}
'; then
        status=1
    fi
fi
exit $status
