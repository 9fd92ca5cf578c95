#!/usr/bin/env bash
# Checks that code names the programs' commands and strings instead of spelling their numbers, and prints each
# number it finds as "file:line: command <id> written as a number" or "file:line: string <id> written as a number".
# Usage: check-command-ids.sh [tree]
#
#  - The commands are those of the resource folders resources/*/: their menu items, toolbar buttons, key tables
#    and commands.txt. The build names every one of them in resources/ids/*.h; code uses those names.
#  - Ids from 10000 on are checked (the programs' own 2xxxx and 3xxxx commands and the 57xxx and 59xxx standard
#    ones). The few small ids (a context menu's 1283, 1429, ...) have names too, but as numbers they are also
#    control, string and picture ids, so a search for them would mostly find those.
#  - A string is checked where a call takes its id first (LoadResString(59010), MessageBoxById(290, ...),
#    Str(static_cast<UINT>(1684 + c))): a number there that a resource folder's strings.txt gives a text is one.
#  - The helpers that hand a string id on to such a call (Format(UINT id, ...), SetListTitle(list, title), a page's
#    caption) are found and checked too, with what reaches them through locals: string_id_flow.py.
#  - A string id is given its number only in the string tables: code that defines an IDS_ name by a number
#    (constexpr UINT IDS_X = 599;, an enumerator IDS_X = 599, #define IDS_X 599) fails, and so does a k constant
#    or table defined by numbers (constexpr UINT kNoBrowser = 61885;, kTexts[] = {258, 261}) whose name such a
#    call takes first. A range of ids is named by its first id and counted from there.
#  - platform/ is left out: it sits below the resource libraries, knows no program's commands and numbers its
#    examples and test fixtures as it likes.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
root=${1:-"$scripts/.."}
cd "$root"
check=check-command-ids
. "$scripts/tree-folders.sh"

dirs=()
for f in "${scan[@]}" journeys; do
    if [ -d "$f" ] && [ "$f" != platform ]; then dirs+=("$f"); fi
done
[ ${#dirs[@]} -gt 0 ] || exit 0
bad=0

# The command ids of every resource folder, one per line.
ids=$(
    for folder in resources/*/; do
        if [ -f "$folder/menus.txt" ]; then sed -n -E 's/^\t+ITEM\t([0-9]+).*/\1/p' "$folder/menus.txt"; fi
        if [ -f "$folder/toolbars.txt" ]; then
            sed -e 's/^#.*//' "$folder/toolbars.txt" | awk -F'\t' 'NF >= 3 { print $3 }' | tr ' ' '\n'
        fi
        if [ -f "$folder/accelerators.txt" ]; then
            sed -e 's/^#.*//' "$folder/accelerators.txt" | awk -F'\t' 'NF >= 3 { split($3, f, " "); print f[1] }'
        fi
        if [ -f "$folder/commands.txt" ]; then sed -n -E 's/^([0-9]+) .*/\1/p' "$folder/commands.txt"; fi
    done | awk '/^[0-9]+$/ && $1 >= 10000' | sort -u
)
if [ -n "$ids" ]; then
    pattern="(^|[^0-9A-Za-z_.])($(echo "$ids" | paste -sd'|'))([^0-9A-Za-z_.]|$)"
    found=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
            xargs -0 -r grep -nHE "$pattern" || true)
    # Texts in quotes are left alone: a walk's label or a message may show a number as it is.
    if [ -n "$found" ] && ! echo "$found" | awk -v pattern="$pattern" '{
        split($0, p, ":")
        text = substr($0, length(p[1]) + length(p[2]) + 3)
        gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
        while (match(text, pattern)) {
            hit = substr(text, RSTART, RLENGTH)
            gsub(/[^0-9]/, "", hit)
            printf "%s:%s: command %s written as a number; use its name from resources/ids/\n", p[1], p[2], hit
            text = substr(text, RSTART + RLENGTH - 1)
            bad = 1
        }
    }
    END { exit bad ? 1 : 0 }'; then
        bad=1
    fi
fi

# The string ids of every resource folder, and the calls that take one first.
strings=$(cat resources/*/strings.txt 2>/dev/null | sed -n -E 's/^([0-9]+)[ \t].*/\1/p' | sort -u)
calls='LoadResString|LoadResourceString|LoadStringStd|MessageBoxById|Str|FormatTileSizeRefusal|GetSettingsSetAsideText|CPropertySheet|Refuse'
if [ -n "$strings" ]; then
    found=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
            xargs -0 -r grep -nHoE "(^|[^0-9A-Za-z_])($calls)\([[:space:]]*(static_cast<UINT>\([[:space:]]*)?[0-9]+([^0-9A-Za-z_.]|$)" || true)
    if [ -n "$found" ] && ! echo "$found" | awk -v list="$strings" '
        BEGIN { n = split(list, s, "\n"); for (i = 1; i <= n; i++) known[s[i]] = 1 }
        {
            split($0, p, ":")
            hit = substr($0, length(p[1]) + length(p[2]) + 3)
            sub(/^[^(]*\([[:space:]]*/, "", hit)
            sub(/^static_cast<UINT>\([[:space:]]*/, "", hit)
            sub(/[^0-9].*$/, "", hit)
            if (hit in known) {
                printf "%s:%s: string %s written as a number; name it in its strings.txt, use the name from resources/ids/\n", p[1], p[2], hit
                bad = 1
            }
        }
        END { exit bad ? 1 : 0 }'; then
        bad=1
    fi
fi

# Strings that reach their lookup through a helper (Format(UINT id, ...), a page's caption, a local the id was put
# in): string_id_flow.py follows them, prints each number from the tables it finds at a string place, and names
# the k constants that get there.
flow=""
if [ -n "$strings" ]; then
    defs=("${dirs[@]}")
    if [ -d platform ]; then defs+=(platform); fi
    flow=$(python3 "$scripts/string_id_flow.py" <(echo "$strings") "${defs[@]}" -- "${dirs[@]}") || exit 2
    reported=${found:-}
    if echo "$flow" | grep -v '^taken ' | grep -q . ; then
        echo "$flow" | grep -v '^taken ' | while IFS= read -r line; do
            # The direct calls above have told already.
            if ! echo "$reported" | awk -F: -v f="${line%%:*}" -v l="$(echo "$line" | cut -d: -f2)" \
                    -v id="$(echo "$line" | sed -E 's/.*: string ([0-9]+) .*/\1/')" \
                    '$1 == f && $2 == l && index($0, id) { hit = 1 } END { exit hit ? 0 : 1 }'; then
                echo "$line"
            fi
        done
        bad=1
    fi
fi

# String ids defined by numbers in code: IDS_ names, and the k names the string calls take first.
files=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 -r echo)
if [ -n "$files" ]; then
    taken=$( (echo "$files" | xargs grep -ohE "(^|[^0-9A-Za-z_])($calls)\([[:space:]]*(static_cast<UINT>\()?k[A-Z][A-Za-z0-9_]*" |
              sed -E 's/.*[(]//'; echo "$flow" | sed -n 's/^taken //p') | sort -u | paste -sd'|' || true)
    names='IDS_[A-Z0-9_]+'
    if [ -n "$taken" ]; then names="$names|$taken"; fi
    # Texts in quotes are left alone.
    found=$(echo "$files" | xargs grep -nHE "(^|[^0-9A-Za-z_])($names)[[:space:]]*(\[[^]]*\])?[[:space:]]*(=|\{)[[:space:]]*\{?[[:space:]]*[0-9]|#[[:space:]]*define[[:space:]]+IDS_[A-Z0-9_]+[[:space:]]+[0-9]" || true)
    if [ -n "$found" ] && ! echo "$found" | awk -v names="$names" '{
        split($0, p, ":")
        text = substr($0, length(p[1]) + length(p[2]) + 3)
        gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
        if (match(text, "(^|[^0-9A-Za-z_])(" names ")[[:space:]]*(\\[[^]]*\\])?[[:space:]]*(=|\\{)[[:space:]]*\\{?[[:space:]]*[0-9]") ||
            match(text, "#[[:space:]]*define[[:space:]]+IDS_[A-Z0-9_]+[[:space:]]+[0-9]")) {
            hit = substr(text, RSTART, RLENGTH)
            sub(/^#[[:space:]]*define[[:space:]]+/, "", hit)
            sub(/^[^0-9A-Za-z_]/, "", hit)
            sub(/[^0-9A-Za-z_].*$/, "", hit)
            printf "%s:%s: string id %s defined by a number; give the name in its strings.txt and use it from resources/ids/\n", p[1], p[2], hit
            bad = 1
        }
    }
    END { exit bad ? 1 : 0 }'; then
        bad=1
    fi
fi
exit $bad
