#!/usr/bin/env python3
# Lists the functions of src/ and tools/ longer than a limit (80 lines unless told), longest first:
# scripts/long-functions.py [ROOT] [LIMIT]. Every definition counts, wherever it stands: free functions,
# member functions inside a class or outside it, constructors with their initialisers, and lambdas
# assigned at namespace or class scope (a lambda inside a function is part of that function). A
# function is measured from the first line of its head to its closing brace. One whose comment above it
# has a line beginning "Long:" says why it stays whole; the list shows that reason beside it. The exit
# status is 1 when a function over the limit gives no reason (.ci/run holds the tree to that).
import glob
import os
import re
import sys

KEEP_NEWLINES = re.compile(r'[^\n]')


def blank(text):
    return KEEP_NEWLINES.sub(' ', text)


# Comments, string and character literals (raw strings too) and preprocessor lines, in one pass.
LEXEMES = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])*')
  | (?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)
''', re.S | re.M | re.X)


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked; lines stay where they are."""
    def replace(m):
        if m.group('string') or m.group('raw'):
            return '"' + blank(m.group(0)[1:-1]) + '"'  # a string stays one: extern "C" is still seen
        return blank(m.group(0))
    return LEXEMES.sub(replace, text)


QUALIFIERS = r'(?:\s|const\b|volatile\b|noexcept\b(?:\s*\([^()]*\))?|override\b|final\b|mutable\b|&&?|' \
             r'\[\[[^\]]*\]\]|->\s*[^{};=]+)*'
FUNCTION_HEAD = re.compile(r'\)' + QUALIFIERS + r'$', re.S)
LAMBDA_WITHOUT_PARAMETERS = re.compile(r'=\s*\[[^\[\]]*\]' + QUALIFIERS + r'$', re.S)
CLASS_HEAD = re.compile(r'(?:^|[\s>])(class|struct|union)\b(?:\s+(?:alignas\s*\([^()]*\)\s*)?([\w:]+))?[^()=]*$', re.S)
ENUM_HEAD = re.compile(r'(?:^|\s)enum\b[^=()]*$', re.S)
NAMESPACE_HEAD = re.compile(r'(?:^|\s)(namespace\b[\w:\s]*|extern\s+"\s*")$', re.S)
ACCESS_LABELS = re.compile(r'(?:\s*(?:public|protected|private)\s*:(?!:))*\s*')
INITIALISER_LIST = re.compile(r'\)' + QUALIFIERS + r':(?!:)', re.S)


def top_level_paren(head):
    """Index of the first '(' outside template brackets, or -1."""
    angle = 0
    for i, c in enumerate(head):
        if c == '<' and i > 0 and (head[i - 1].isalnum() or head[i - 1] in '_ '):
            angle += 1 if not head[:i].rstrip().endswith('operator') else 0
        elif c == '>' and angle > 0 and head[i - 1] != '-':
            angle -= 1
        elif c == '(' and angle == 0:
            return i
    return -1


def function_name(head):
    assign = re.search(r'([\w:]+)\s*(?:\[[^\]]*\])?\s*=\s*\[', head)
    if assign:
        return assign.group(1)
    paren = top_level_paren(head)
    before = head[:paren] if paren >= 0 else head
    m = re.search(r'(operator\s*(?:\(\)|[^\w\s(]+|\w[\w:<>\s]*?)|~?[\w:]+)\s*$', before)
    return re.sub(r'\s+', ' ', m.group(1)) if m else head.strip()[:50]


def matching_brace(code, i):
    depth = 0
    for j in range(i, len(code)):
        if code[j] == '{':
            depth += 1
        elif code[j] == '}':
            depth -= 1
            if depth == 0:
                return j
    return len(code) - 1


def definitions(code):
    """(first line, last line, name) of every function definition outside a function body."""
    found = []
    scopes = []  # 'namespace', ('class', name) or 'other' for each open brace outside functions
    head_start = 0
    i = 0
    while i < len(code):
        c = code[i]
        if c in ';':
            head_start = i + 1
        elif c == '}':
            if scopes:
                scopes.pop()
            head_start = i + 1
        elif c == '{':
            head = code[head_start:i]
            text = head.strip()
            in_code = not scopes or scopes[-1] == 'namespace' or scopes[-1][0] == 'class'
            if NAMESPACE_HEAD.search(text) and not FUNCTION_HEAD.search(text):
                scopes.append('namespace')
                head_start = i + 1
            elif ENUM_HEAD.search(text):
                scopes.append('other')
                head_start = i + 1
            elif in_code and (FUNCTION_HEAD.search(text) or LAMBDA_WITHOUT_PARAMETERS.search(text)):
                end = matching_brace(code, i)
                label = ACCESS_LABELS.match(head)
                first = head_start + (label.end() if label else len(head) - len(head.lstrip()))
                name = function_name(text)
                classes = [s[1] for s in scopes if s != 'namespace' and s[0] == 'class' and s[1]]
                if classes and '::' not in name:
                    name = '::'.join(classes + [name])
                found.append((code.count('\n', 0, first) + 1, code.count('\n', 0, end) + 1, name))
                i = end
                head_start = end + 1
                # a lambda assigned at namespace or class scope ends with its ';'
            elif in_code and INITIALISER_LIST.search(text):
                i = matching_brace(code, i)  # a brace initialiser of a constructor's member: the head goes on
            elif CLASS_HEAD.search(text):
                m = CLASS_HEAD.search(text)
                scopes.append(('class', (m.group(2) or '').split('::')[-1]))
                head_start = i + 1
            else:
                i = matching_brace(code, i)  # an initialiser or an aggregate: part of the declaration
        i += 1
    return found


def reason(lines, first):
    """The "Long:" line of the comment above the definition at line `first`, or None."""
    i = first - 2
    while i >= 0 and lines[i].strip().startswith('//'):
        m = re.match(r'\s*//\s*Long:\s*(.*)', lines[i])
        if m:
            return m.group(1).strip()
        i -= 1
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 80
    out = []
    for pattern in ('src/**/*.cpp', 'src/**/*.h', 'tools/**/*.cpp', 'tools/**/*.h'):
        for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
            text = open(path, errors='replace').read()
            lines = text.split('\n')
            for first, last, name in definitions(code_only(text)):
                n = last - first + 1
                if n > limit:
                    out.append((n, os.path.relpath(path, root), first, name, reason(lines, first)))
    for n, path, line, name, why in sorted(out, key=lambda entry: (-entry[0], entry[1], entry[2])):
        print(f"{n:4d} {path}:{line} {name}" + (f"  (kept whole: {why})" if why else ''))
    if any(why is None for *_, why in out):
        print(f"functions over {limit} lines: split them, or say why beside them (a comment line above "
              '"// Long: ...")', file=sys.stderr)
        sys.exit(1)


if __name__ == '__main__':
    main()
