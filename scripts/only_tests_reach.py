"""The reading half of check-only-tests-reach.sh (see there): the functions the program's objects define, from
their debugging entries, against the functions the linked programs kept, from their symbol tables.

Arguments: tree, reach build folder, file of programs, file of objects (both relative to the reach build), file of
test sources (relative to the tree), kept list, the tree's folders (one word list)."""

import json
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

root, reach, programs_file, objects_file, tests_file, kept_file, folders = sys.argv[1:8]
folders = folders.split()


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]


test_path = re.compile(r"(^|/)(tests|testing)/|^(journeys|bench|fuzz)/|^platform/tools/test_sandbox\.cpp$")
known_paths = {}


def tree_path(path):
    """The path relative to the tree of a file of the program's folders, else None. An object the compiler cache
    made in another checkout names that checkout's files: the part from a program folder on decides."""
    if path in known_paths:
        return known_paths[path]
    found = None
    parts = os.path.normpath(path).split(os.sep)
    for i, part in enumerate(parts):
        if part in folders:
            relative = "/".join(parts[i:])
            if os.path.isfile(os.path.join(root, relative)):
                found = relative
                break
    if found is not None and test_path.search(found):
        found = None
    known_paths[path] = found
    return found


attribute = re.compile(r"^\s+(DW_AT_\w+) \[\w+\]\s+\((.*)\)$")
die_start = re.compile(r"^(0x[0-9a-f]+):\s+(DW_TAG_\w+) \[\d+\]\s*\*?\s*\((0x[0-9a-f]+)\)")
quoted = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')
reference = re.compile(r"=> \{(0x[0-9a-f]+)\}")
text_section = re.compile(r'^0x[0-9a-f]+ "\.text\.(.+)"$')
code_tags = {"DW_TAG_subprogram", "DW_TAG_inlined_subroutine", "DW_TAG_lexical_block"}


def object_functions(path):
    """The functions an object defines and the calls the compiler copied into them, from its debugging entries:
    ([(symbol, file, line, made)], [(caller symbol, (symbol, file, line))]). A function with code has a low_pc,
    which names its own section, .text.<symbol>; its place and kind come from the declaration or abstract entry
    it refers to; made is true for what the compiler made (copies, defaulted members). A function marked to be
    always inlined is copied into its callers even unoptimised."""
    out = subprocess.run(["llvm-dwarfdump", "--debug-info", "--verbose", path], capture_output=True, text=True,
                         errors="replace").stdout
    entries = {}
    current = None
    for line in out.splitlines():
        m = die_start.match(line)
        if m:
            current = {"tag": m.group(2), "parent": m.group(3)} if m.group(2) in code_tags else None
            if current is not None:
                entries[m.group(1)] = current
            continue
        if current is None:
            continue
        a = attribute.match(line)
        if a is None:
            continue
        name, value = a.groups()
        if name in ("DW_AT_name", "DW_AT_linkage_name", "DW_AT_decl_file"):
            q = quoted.search(value)
            if q:
                current[name] = q.group(1)
        elif name == "DW_AT_decl_line":
            current[name] = int(value, 0)
        elif name in ("DW_AT_abstract_origin", "DW_AT_specification"):
            r = reference.search(value)
            if r:
                current.setdefault("origin", []).append(r.group(1))
        elif name == "DW_AT_low_pc":
            t = text_section.match(value)
            current[name] = t.group(1) if t else None
        elif name in ("DW_AT_artificial", "DW_AT_defaulted"):
            current[name] = value

    def lookup(entry, key, depth=0):
        if key in entry or depth > 4:
            return entry.get(key)
        for origin in entry.get("origin", []):
            found = lookup(entries.get(origin, {}), key, depth + 1)
            if found is not None:
                return found
        return None

    def section_of(offset):
        for _ in range(64):
            entry = entries.get(offset)
            if entry is None:
                return None
            if entry.get("DW_AT_low_pc"):
                return entry["DW_AT_low_pc"]
            offset = entry["parent"]
        return None

    functions, inlined = [], []
    for offset, entry in entries.items():
        if entry["tag"] == "DW_TAG_inlined_subroutine":
            caller = section_of(offset)
            callee = lookup(entry, "DW_AT_linkage_name") or lookup(entry, "DW_AT_name")
            file, line = lookup(entry, "DW_AT_decl_file"), lookup(entry, "DW_AT_decl_line")
            if caller and callee and file and line:
                inlined.append((caller, (callee, file, line)))
            continue
        if entry["tag"] != "DW_TAG_subprogram" or "DW_AT_low_pc" not in entry:
            continue
        symbol = entry["DW_AT_low_pc"] or lookup(entry, "DW_AT_linkage_name") or lookup(entry, "DW_AT_name")
        file = lookup(entry, "DW_AT_decl_file")
        line = lookup(entry, "DW_AT_decl_line")
        if symbol is None or file is None or line is None:
            continue
        defaulted = lookup(entry, "DW_AT_defaulted")
        made = lookup(entry, "DW_AT_artificial") is not None or (
            defaulted is not None and "no" not in defaulted.lower())
        functions.append((symbol, file, line, made))
    return functions, inlined


def program_symbols(path):
    """The program's functions as its symbol table holds them: the global names, and the file-local ones with
    their addresses."""
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True, errors="replace").stdout
    globals_, locals_ = set(), defaultdict(list)
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        if parts[1] in "TWi":
            globals_.add(parts[2])
        elif parts[1] == "t":
            locals_[parts[2]].append(parts[0])
    return path, globals_, locals_


def local_places(program, addresses):
    """{(file, line)} of the functions at those addresses of a program, by its debugging entries."""
    if not addresses:
        return set()
    out = subprocess.run(["llvm-symbolizer", "--obj=" + program, "--output-style=JSON", "--no-inlines"],
                         input="\n".join("0x" + a for a in addresses) + "\n", capture_output=True, text=True).stdout
    places = set()
    for line in out.splitlines():
        try:
            for frame in json.loads(line).get("Symbol", []):
                relative = tree_path(frame.get("FileName", ""))
                if relative is not None:
                    places.add((relative, frame.get("StartLine")))
        except ValueError:
            continue
    return places


programs = [os.path.join(reach, p) for p in read_lines(programs_file) if p]
objects = [os.path.join(reach, p) for p in read_lines(objects_file) if p]
with ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
    kept_by_programs = list(pool.map(program_symbols, programs))
    defined = list(pool.map(object_functions, objects))

# The program's code: each function by its place and symbol; the copies the compiler made of one in another.
functions = set()
inlined = []  # (caller symbol, callee key)
for found, copies in defined:
    for symbol, file, line, made in found:
        relative = tree_path(file)
        if relative is not None and not made:
            functions.add((relative, line, symbol))
    for caller, (symbol, file, line) in copies:
        relative = tree_path(file)
        if relative is not None:
            inlined.append((caller, (relative, line, symbol)))

# A global symbol is one function; a file-local name (a static function, one in an anonymous namespace or a
# function's own class) can stand in several files, and then the program's debugging entries tell which of them
# it kept.
places_of_symbol = defaultdict(set)
for path, line, symbol in functions:
    places_of_symbol[symbol].add((path, line))
kept_globals = set().union(*(g for _, g, _ in kept_by_programs))
kept_locals = set()
kept_local_places = set()
with ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
    shared = []
    for program, _, locals_ in kept_by_programs:
        kept_locals.update(locals_)
        shared.append((program, [a for n, addresses in locals_.items() if len(places_of_symbol.get(n, ())) > 1
                                 for a in addresses]))
    for places in pool.map(lambda job: local_places(*job), shared):
        kept_local_places.update(places)


def is_kept(path, line, symbol):
    if symbol in kept_globals:
        return True
    if symbol not in kept_locals:
        return False
    return len(places_of_symbol[symbol]) == 1 or (path, line) in kept_local_places


functions = {key: is_kept(*key) for key in functions}
# A constexpr function may serve only the compiler, which evaluates it where a constant is needed and emits a
# copy nothing calls; a defaulted member the compiler writes in place where it is used: both count as reached.
source_lines = {}


def compiler_serves(path, line):
    if path not in source_lines:
        source_lines[path] = read_lines(os.path.join(root, path))
    lines = source_lines[path]
    text = " ".join(lines[max(0, line - 2):line])
    return (re.search(r"\bconst(expr|eval)\b", text) is not None or
            re.search(r"=\s*default\s*;", lines[line - 1] if 0 < line <= len(lines) else "") is not None)


for key, reached in functions.items():
    if not reached and compiler_serves(key[0], key[1]):
        functions[key] = True
# A function copied into a function a program kept is reached through it.
kept_anywhere = kept_globals | kept_locals
for caller, callee in inlined:
    if callee in functions and not functions[callee] and caller in kept_anywhere:
        functions[callee] = True

symbols = sorted({k[2] for k in functions})
demangled = dict(zip(symbols, subprocess.run(["c++filt"], input="\n".join(symbols) + "\n", capture_output=True,
                                             text=True).stdout.split("\n")))


def close_of(text, i, open_, close):
    """Index of the bracket that opens the one closing at i, scanning back."""
    depth = 0
    while i >= 0:
        if text[i] == close:
            depth += 1
        elif text[i] == open_:
            depth -= 1
            if depth == 0:
                return i
        i -= 1
    return -1


def qualified_name(text):
    """(Scope::Name, parameters) of a demangled function: the name without its template arguments and return
    type, the parameters with their qualifiers; None for a lambda or a block the compiler split off."""
    if "{lambda" in text or "{unnamed" in text:
        return None
    text = re.sub(r" \[clone [^\]]*\]", "", text)
    text = text.replace("(anonymous namespace)", "@anon@")
    text = re.sub(r"\[abi:[^\]]*\]", "", text)
    parameters = ""
    qualifiers = re.search(r"( (const|volatile|&&|&|noexcept))+$", text)
    body = text[:qualifiers.start()] if qualifiers else text
    if body.endswith(")"):
        start = close_of(body, len(body) - 1, "(", ")")
        if start > 0:
            parameters = text[start:]
            text = body[:start]
    # Template arguments go, but not the angle brackets of an operator's name; so do the parameters of the
    # function a local class stands in.
    operator = re.search(r"\boperator\b", text)
    head, tail = (text[:operator.start()], text[operator.start():]) if operator else (text, "")
    while True:
        stripped = re.sub(r"<[^<>]*>|\([^()]*\)", "", head)
        if stripped == head:
            break
        head = stripped
    if tail:
        tail = re.sub(r"^(operator\s*(<=>|<<=|>>=|<<|>>|<=|>=|<|>|\(\)|\[\]|->\*|->|[^<>(]*?))(<.*)?$", r"\1", tail)
    head = head.split(" ")[-1]
    return (head + tail).replace("@anon@", "(anonymous)"), parameters.replace("@anon@", "(anonymous namespace)")


# What test code names, to tell whether a test calls a function the programs never reach.
word = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
test_words = set()
for path in read_lines(tests_file):
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            test_words.update(word.findall(f.read()))
    except OSError:
        pass

# Each function by its place and Scope::Name (the copies of a template, a constructor's two entry points), reached
# when a program kept one of its symbols; the unreached by name, at their first place.
reached_at = {}
for (path, line, symbol), reached in functions.items():
    named = qualified_name(demangled.get(symbol) or symbol)
    if named is not None:
        key = (path, line, named[0])
        was = reached_at.get(key)
        reached_at[key] = (was[0] or reached if was else reached, was[1] if was else named[1])
found = {}  # name -> [(path, line, parameters)]
for (path, line, name), (reached, parameters) in reached_at.items():
    if not reached:
        found.setdefault(name, []).append((path, line, parameters))

status = 0
kept = {}
try:
    kept_lines = read_lines(kept_file)
except OSError:
    kept_lines = []
# A line "== reason" gives its reason to the names alone on the lines after it, up to the next blank line.
group = None
for number, line in enumerate(kept_lines, 1):
    text = line.strip()
    if not text:
        group = None
        continue
    if text.startswith("#"):
        continue
    if text.startswith("=="):
        group = text[2:].strip() or None
        continue
    parts = text.split(None, 1)
    if len(parts) < 2 and group is None:
        print(f"{kept_file}:{number}: {parts[0]}: kept without a reason")
        status = 1
    kept[parts[0]] = number

# Every function the programs drop, kept or not, one "file:line: Name" a line, for a reader who wants the whole
# list (STITCHORA_REACH_REPORT names the file).
report = os.environ.get("STITCHORA_REACH_REPORT")
if report:
    with open(report, "w", encoding="utf-8") as f:
        for (path, line, parameters), name in sorted((place, name) for name, places in found.items()
                                                     for place in places):
            by_tests = "; tests call it" if re.split(r"::", name)[-1] in test_words else ""
            f.write(f"{path}:{line}: {name}{parameters}{'; kept' if name in kept else ''}{by_tests}\n")
unreached = sorted((place, name) for name, places in found.items() if name not in kept for place in places)
for (path, line, parameters), name in unreached:
    last = re.split(r"::", name)[-1]
    by_tests = "; tests call it" if last in test_words else ""
    print(f"{path}:{line}: {name}{parameters}: the programs never reach it{by_tests}")
    status = 1
for name, number in sorted(kept.items(), key=lambda k: k[1]):
    if name not in found:
        print(f"{kept_file}:{number}: {name}: kept, but the programs reach it or it is gone")
        status = 1
dropped = sum(len(places) for places in found.values())
named = sum(len(places) for name, places in found.items() if re.split(r"::", name)[-1] in test_words)
print(f"the programs drop {dropped} functions of the program's code ({named} of them named by tests); "
      f"the kept list holds {len(kept)} names")
sys.exit(status)
