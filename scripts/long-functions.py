#!/usr/bin/env python3
# Lists the functions of src/ and tools/ longer than a limit (80 lines unless told), longest first:
# scripts/long-functions.py [ROOT] [LIMIT]. A quick look, not a parser: it sees definitions that start
# at the beginning of a line and end at the first closing brace there, so members defined inside a
# class are not counted.
import re,sys,glob,os
root=sys.argv[1] if len(sys.argv)>1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
limit=int(sys.argv[2]) if len(sys.argv)>2 else 80
out=[]
for p in glob.glob(root+'/src/**/*.cpp',recursive=True)+glob.glob(root+'/src/**/*.h',recursive=True)+glob.glob(root+'/tools/**/*.cpp',recursive=True):
    lines=open(p,errors='replace').read().split('\n')
    i=0
    while i<len(lines):
        l=lines[i]
        # a definition starting at column 0 or indented 2 inside class; we take top-level only
        m=re.match(r'^(?!namespace|struct|class|enum|union|extern|#|//|\s|}|template)([^;]*\))\s*(const)?\s*(noexcept)?\s*(->\s*\S+)?\s*\{\s*$', l)
        start=i
        if not m and re.match(r'^(?!namespace|struct|class|enum|#|//|\s|})[\w:<>,*& ]+\(', l) and not l.rstrip().endswith(';'):
            # multi-line signature
            j=i
            while j<len(lines) and not lines[j].rstrip().endswith('{') and not lines[j].rstrip().endswith(';') and j-i<6: j+=1
            if j<len(lines) and lines[j].rstrip().endswith('{'):
                m=True; i=j
        if m:
            j=i+1
            while j<len(lines) and not lines[j].startswith('}'): j+=1
            n=j-start+1
            if n>limit:
                name=re.search(r'([\w:~]+)\s*\(', lines[start])
                out.append((n, os.path.relpath(p,root), start+1, name.group(1) if name else lines[start][:50]))
            i=j
        i+=1
for n,p,l,name in sorted(out,reverse=True): print(f"{n:4d} {p}:{l} {name}")
