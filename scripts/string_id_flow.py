#!/usr/bin/env python3
"""Follows string ids to the calls that look their texts up, for check-command-ids.sh.

Usage: string_id_flow.py <string ids file> <definitions folder>... -- <checked folder>...

A function is a string lookup when it hands a parameter on to one: the base calls below take the id first, and a
function, constructor or base class (Format(UINT id, ...), CFontChooser(font, captionId, ...), CPropertyPage(IDD,
captionId)) that passes a parameter to a lookup takes a string id at that parameter's place. Functions are found in
every definitions folder, calls only in the checked ones. What reaches a lookup's string place is followed back
through the locals of the same file it is read from (UINT text = wide ? kWide : kNarrow;, for (UINT id : kTexts),
for (const auto& [control, tip] : tips)). It prints, one a line:
  <file>:<line>: string <id> written as a number     a number from the string tables at a string place
  taken <kName>                                       a k constant that reaches a string place
A number or constant anywhere else (a size, a colour, a control id) is not a string id and is left alone. Not
followed: a function's return value, a struct field (emplace_back, an aggregate), a pair's .first or .second.
"""
import os
import re
import sys

BASE = ['LoadResString', 'LoadResourceString', 'LoadStringStd', 'MessageBoxById', 'GetSettingsSetAsideText',
        'CPropertySheet']
KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'catch', 'sizeof', 'alignof', 'decltype', 'static_cast',
            'const_cast', 'reinterpret_cast', 'dynamic_cast', 'case', 'do', 'else', 'new', 'delete', 'throw',
            'operator', 'noexcept', 'requires', 'static_assert', 'typeid', 'defined'}
IDENT = re.compile(r'[A-Za-z_]\w*')


def strip(text):
    """The text without comments and with every quoted text emptied, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            if c == '"' and i > 0 and text[i - 1] == 'R':  # raw string R"x(...)x"
                m = re.match(r'"([^(\s]*)\(', text[i:])
                if m:
                    end = text.find(')' + m.group(1) + '"', i)
                    end = n if end < 0 else end + len(m.group(1)) + 2
                    out.append('""' + '\n' * text.count('\n', i, end))
                    i = end
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def closing(text, i):
    """The index just past the bracket that closes the one at i."""
    pairs = {'(': ')', '[': ']', '{': '}'}
    stack = [pairs[text[i]]]
    j = i + 1
    while j < len(text) and stack:
        c = text[j]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ')]}':
            if c != stack[-1]:
                return -1
            stack.pop()
        j += 1
    return j if not stack else -1


def split_top(text, sep=',', opening='([{', closing_=')]}'):
    """text split at the separators outside brackets (a parameter list counts <> too)."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in opening:
            depth += 1
        elif c in closing_:
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p.strip() for p in parts]


def unsubscripted(expr):
    """expr without what its subscripts hold: an index is not a string id."""
    out, depth = [], 0
    for c in expr:
        if c == '[':
            depth += 1
        elif c == ']':
            depth -= 1
        elif depth == 0:
            out.append(c)
    return ''.join(out)


def branches(expr):
    """The values an expression can give: both sides of a ?:, the elements of a braced list."""
    expr = expr.strip()
    while True:
        m = re.match(r'^static_cast<[^>]*>\s*\(', expr)
        if m and closing(expr, m.end() - 1) == len(expr):
            expr = expr[m.end():-1].strip()
        elif expr.startswith('(') and closing(expr, 0) == len(expr):
            expr = expr[1:-1].strip()
        else:
            break
    if expr.startswith('{') and closing(expr, 0) == len(expr):
        return [b for part in split_top(expr[1:-1]) for b in branches(part)]
    depth = 0
    for i, c in enumerate(expr):
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == '?' and depth == 0:
            rest = expr[i + 1:]
            d2 = 0
            for j, c2 in enumerate(rest):
                if c2 in '([{':
                    d2 += 1
                elif c2 in ')]}':
                    d2 -= 1
                elif c2 == '?' and d2 == 0:
                    break
                elif c2 == ':' and d2 == 0 and rest[j:j + 2] != '::' and rest[j - 1:j + 1] != '::':
                    return branches(rest[:j]) + branches(rest[j + 1:])
            return [expr]
    return [expr]


def definitions(text):
    """(name, parameter names, start, end) of each function defined in text; start..end holds its member
    initialisers and its body."""
    head = re.compile(r'(?<![\w.>])((?:\w+::)*~?\w+)\s*\(')
    for m in head.finditer(text):
        name = m.group(1).split('::')[-1]
        if name in KEYWORDS:
            continue
        end = closing(text, m.end() - 1)
        if end < 0:
            continue
        tail = re.match(r'\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?'
                        r'(:[^;{]*(?:\{[^;{}]*\}[^;{]*)*)?\{', text[end:])
        if not tail:
            continue
        body_end = closing(text, end + tail.end() - 1)
        if body_end < 0:
            continue
        params = []
        for p in split_top(text[m.end():end - 1], ',', '([{<', ')]}>'):
            ids = IDENT.findall(p.split('=')[0])
            params.append(ids[-1] if len(ids) >= 2 else None)
        yield name, params, end, body_end


class Flow:
    def __init__(self, strings):
        self.strings = strings
        # A lookup defined in a header, or in a source file whose header of the same name declares it, is called
        # from anywhere; one only a source file has is its own (every file has its Text() or Format()).
        self.shared = {name: {(0, None)} for name in BASE}
        self.own = {}
        self.found = []
        self.taken = set()

    def places(self, path, name):
        return self.shared.get(name, set()) | self.own.get(path, {}).get(name, set())

    def pattern(self, path):
        names = set(self.shared) | set(self.own.get(path, {}))
        return re.compile(r'(?<![\w])(' + '|'.join(sorted(map(re.escape, names), key=len, reverse=True)) +
                          r')(\s+[a-z_]\w*)?\s*([({])')

    def discover(self, files):
        """Adds the functions that hand a parameter on to a lookup, until none is added. A parameter reaches a
        lookup as it is, through a local the function takes from it (for (const auto& [text, data] : items): the
        first column of each row it gets), or through a member a lookup of the same file takes (m_captionId)."""
        defs = []
        texts = dict(files)
        for path, text in files:
            header = texts.get(os.path.splitext(path)[0] + '.h', '') if path.endswith('.cpp') else text
            for name, params, start, end in definitions(text):
                if any(params):
                    shared = re.search(r'(?<![\w.>])' + re.escape(name) + r'\s*\(', header) is not None
                    defs.append((path, name, shared, params, text[start:end]))
        changed = True
        while changed:
            changed = False
            patterns = {}
            members = {}
            for path, text in files:
                patterns[path] = self.pattern(path)
                members[path] = {b.strip() for _, _, places, args in self.calls(text, path, patterns[path])
                                 for place, _ in places if place < len(args)
                                 for b in branches(unsubscripted(args[place])) if re.fullmatch(r'\s*m_\w+\s*', b)}
            for path, name, shared, params, body in defs:
                reached = set()  # (parameter, column) pairs that get to a lookup
                for _, _, places, args in self.calls(body, path, patterns[path]):
                    for place, column in sorted(places, key=str):
                        if place >= len(args):
                            continue
                        for value in branches(unsubscripted(args[place])):
                            value = value.strip()
                            reached.add((value, column))
                            if column is None and re.fullmatch(r'[a-z_]\w*', value):
                                for source, index in self.sources_in(body, value):
                                    reached.add((source.strip(), index))
                for member in members[path]:
                    for m in re.finditer(r'(?<![\w.>])' + member + r'\s*(?:\(|\{|=(?!=))\s*([a-z_]\w*)\s*[)};]', body):
                        reached.add((m.group(1), None))
                table = self.shared if shared else self.own.setdefault(path, {})
                for index, param in enumerate(params):
                    for value, column in reached:
                        if param and value == param and (index, column) not in table.setdefault(name, set()):
                            table[name].add((index, column))
                            changed = True

    def calls(self, text, path, pattern):
        """(name, offset, string places, arguments) of each call of a lookup in text; a declaration with a
        constructor's arguments (CFontChooser chooser(...)) and a braced one (CRefusal{...}) count."""
        for m in pattern.finditer(text):
            if m.group(3) == '{' and re.search(r'\b(public|protected|private|virtual|class|struct)\s*$',
                                               text[max(0, m.start() - 20):m.start()]):
                continue  # a base class
            start = m.end() - 1
            end = closing(text, start)
            if end < 0:
                continue
            yield m.group(1), m.start(), self.places(path, m.group(1)), split_top(text[start + 1:end - 1])

    def follow(self, scope, expr, line, path, depth=0, seen=None, column=None):
        """Notes the numbers and k constants an expression at a string place can give; with a column, expr is a
        table and only that column of its rows reaches the place."""
        seen = set() if seen is None else seen
        if column is not None:
            expr = expr.strip()
            if expr.startswith('{') and closing(expr, 0) == len(expr):
                for row in split_top(expr[1:-1]):
                    if row.startswith('{') and closing(row, 0) == len(row):
                        cells = split_top(row[1:-1])
                        if column < len(cells):
                            self.follow(scope, cells[column], line, path, depth, seen)
            elif re.match(r'^k[A-Z]\w*$', expr):
                self.taken.add(expr)
            elif re.match(r'^[a-z_]\w*$', expr) and depth < 4 and (expr, column) not in seen:
                seen.add((expr, column))
                for source, index in self.sources(scope, expr):
                    self.follow(scope, source, line, path, depth + 1, seen, column if index is None else index)
            return
        for value in branches(unsubscripted(expr)):
            value = value.strip()
            m = re.match(r'^(?:static_cast<[^>]*>\s*\(\s*)?(\d+)\b(?![.\w])', value)
            if m and m.group(1) in self.strings:
                self.found.append('%s:%d: string %s written as a number; name it in its strings.txt, use the name '
                                  'from resources/ids/' % (path, line, m.group(1)))
            for name in IDENT.findall(value):
                if re.match(r'^k[A-Z]', name):
                    self.taken.add(name)
            if re.match(r'^[a-z_]\w*$', value) and depth < 4 and value not in seen:
                seen.add(value)
                for source, index in self.sources(scope, value):
                    self.follow(scope, source, line, path, depth + 1, seen, index)

    @staticmethod
    def sources(scope, name):
        """What a local of the file gets, as (expression, column): its initial value or an assignment (no
        column), the range a loop takes it from (no column: each element), the table a structured binding takes
        it from (its place in the brackets)."""
        out = Flow.sources_in(scope[0], name)
        # A member or a file's own variable may get its value in another function.
        if not out and re.match(r'^[mgs]_', name):
            out = Flow.sources_in(scope[1], name)
        return out

    @staticmethod
    def sources_in(text, name):
        n = re.escape(name)
        out = []
        for m in re.finditer(r'(?<![\w.>])' + n + r'\s*(?:\[[^\]]*\])?\s*(=(?!=)|\{)', text):
            start = m.end() - 1 if m.group(1) == '{' else m.end()
            end = text.find(';', start)
            if end > 0:
                out.append((text[start:end], None))
        for m in re.finditer(r'\bfor\s*\(([^;()]*?)\b' + n + r'\s*:\s*', text):
            close = closing(text, text.find('(', m.start()))
            if close > 0:
                out.append((text[m.end():close - 1], None))
        for m in re.finditer(r'\[([^\]]*\b' + n + r'\b[^\]]*)\]\s*:\s*', text):
            close = closing(text, text.rfind('(', 0, m.start()))
            names = [b.strip() for b in m.group(1).split(',')]
            if close > 0 and name in names:
                out.append((text[m.end():close - 1], names.index(name)))
        return out

    def check(self, path, text):
        bodies = [(start, end, params) for _, params, start, end in definitions(text)]
        for name, offset, places, args in self.calls(text, path, self.pattern(path)):
            line = text.count('\n', 0, offset) + 1
            # A local is looked for in the function the call is in, the rest in the file.
            # A parameter comes from the callers, whose calls the function's own place in the lookups covers.
            inner = [b for b in bodies if b[0] <= offset < b[1]]
            start, end, params = max(inner, key=lambda b: b[0]) if inner else (0, len(text), [])
            scope = (text[start:end], text)
            for place, column in places:
                if place < len(args):
                    self.follow(scope, args[place], line, path, seen={p for p in params if p}, column=column)


def sources_in(folders):
    for folder in folders:
        for base, dirs, files in os.walk(folder):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(('.h', '.cpp')):
                    path = os.path.join(base, f)
                    with open(path, encoding='utf-8', errors='replace') as fh:
                        yield path, strip(fh.read())


def main(argv):
    if '--' not in argv[2:]:
        sys.exit('usage: string_id_flow.py <string ids file> <definitions folder>... -- <checked folder>...')
    split = argv.index('--', 2)
    with open(argv[1]) as fh:
        strings = {line.strip() for line in fh if line.strip()}
    flow = Flow(strings)
    flow.discover(list(sources_in(argv[2:split])))
    for path, text in sources_in(argv[split + 1:]):
        flow.check(path, text)
    for line in sorted(set(flow.found), key=lambda s: (s.split(':')[0], int(s.split(':')[1]))):
        print(line)
    for name in sorted(flow.taken):
        print('taken', name)


if __name__ == '__main__':
    main(sys.argv)
