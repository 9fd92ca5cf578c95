#!/usr/bin/env bash
# Checks that no function of the program's folders (those of STITCHORA_FOLDERS in the top CMakeLists.txt, and
# bench/ and fuzz/) runs over the longest a reader follows at once, and prints each one that does as
# "file:line: N lines". Test code (tests/, testing/) is not read. Usage: check-function-length.sh [tree [limit]]
#
# A function's lines run from the first line of its head to its closing brace; lambdas and local classes count in
# the function around them. A brace whose head ends in a parameter list (and its qualifiers, a trailing return
# type or a constructor's member list) opens a function; class, struct, union, enum and namespace bodies hold
# functions; any other brace outside a function (a table's initialiser) is data and not measured.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$scripts/.."}
limit=${2:-150}
cd "$root"
check=check-function-length
. "$scripts/tree-folders.sh"
[ ${#scan[@]} -gt 0 ] || exit 0

status=0
# xargs may start awk more than once; any run that found a long function fails the check.
find "${scan[@]}" \( -name tests -o -name testing \) -prune -o -type f \
     \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' \) -print0 |
    sort -z | xargs -0 -r awk -v limit="$limit" '
# The text of a head with what does not decide its kind taken out: template argument lists and spaces at the ends.
function trimmed(s) {
    gsub(/[ \t\n]+/, " ", s)
    sub(/^ /, "", s)
    sub(/ $/, "", s)
    return s
}
function kind(head,   h) {
    h = trimmed(head)
    # A constructor member list: the brace belongs to a member initialiser while a name stands before it.
    if (h ~ /\)( (const|noexcept|override|final))* ?: ?[^:]/ && h ~ /[A-Za-z0-9_>]$/) return "init"
    if (h ~ /\)( ?(const|noexcept(\([^()]*\))?|override|final|mutable|volatile|&&?|= ?0))*( ?-> ?[^;{}]+)?$/ &&
        h !~ /(^|[^A-Za-z0-9_])(if|for|while|switch|catch)\(/) return "function"
    if (h ~ /\)( (const|noexcept|override|final))* ?: ?[^:]/) return "function"
    if (h ~ /(^|[^A-Za-z0-9_])(class|struct|union|enum|namespace|extern)([^A-Za-z0-9_]|$)/ && h !~ /=/) return "scope"
    if (h == "") return "scope"
    return "data"
}
FNR == 1 {
    depth = 0; infunc = 0; incomment = 0; head = ""; headline = 0; cont = 0
    delete kinds; delete saved
}
{
    line = $0
    # Preprocessor lines (and their continuations) carry no braces of the code.
    if (cont || line ~ /^[ \t]*#/) { cont = line ~ /\\$/; next }
    out = ""
    i = 1
    n = length(line)
    while (i <= n) {
        c = substr(line, i, 1)
        if (incomment) {
            if (substr(line, i, 2) == "*/") { incomment = 0; i += 2 } else i++
            continue
        }
        two = substr(line, i, 2)
        if (two == "//") break
        if (two == "/*") { incomment = 1; i += 2; continue }
        if (c == "\"" || c == "\x27") {
            # A string or a character, escapes skipped; a raw string R"(...)" on one line.
            if (c == "\"" && i > 1 && substr(line, i - 1, 1) == "R") {
                e = index(substr(line, i + 1), ")\"")
                i = e > 0 ? i + e + 2 : n + 1
                out = out "\"\""
                continue
            }
            j = i + 1
            while (j <= n && substr(line, j, 1) != c) j += substr(line, j, 1) == "\\" ? 2 : 1
            out = out c c
            i = j + 1
            continue
        }
        out = out c
        i++
    }
    n = length(out)
    for (i = 1; i <= n; i++) {
        c = substr(out, i, 1)
        if (c == "{") {
            if (infunc) { depth++; continue }
            k = kind(head)
            depth++
            kinds[depth] = k
            if (k == "init") { saved[depth] = head; continue }
            if (k == "function") {
                infunc = depth
                start = headline > 0 ? headline : FNR
            }
            head = ""; headline = 0
        } else if (c == "}") {
            if (infunc && depth == infunc) {
                length_ = FNR - start + 1
                if (length_ > limit) { printf "%s:%d: %d lines\n", FILENAME, start, length_; bad++ }
                infunc = 0
            }
            if (!infunc && kinds[depth] == "init") {
                head = saved[depth] "{}"
                depth--
                continue
            }
            depth--
            if (!infunc) { head = ""; headline = 0 }
        } else if (!infunc) {
            if (c == ";") { head = ""; headline = 0; continue }
            # An access label starts no head.
            if (c == ":" && trimmed(head) ~ /^(public|private|protected)$/) { head = ""; headline = 0; continue }
            if (c !~ /[ \t]/ && headline == 0) headline = FNR
            head = head c
        }
    }
    if (!infunc && headline > 0) head = head " "
}
END { exit bad > 0 }
' || status=1
exit $status
