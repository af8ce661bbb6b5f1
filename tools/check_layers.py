#!/usr/bin/env python3
"""Checks that the source tree keeps its floors.

The floors are written once, in the ```floors block of docs/ARCHITECTURE.md, lowest first:
one line per floor, the folders on it separated by spaces. A file may include from its own
folder and from folders on lower floors; folders on one floor may not include each other.
Every folder under src/ that holds sources must stand on a floor, and a folder with
subfolders holds no sources of its own. SDL, Box2D and SQLite are included only under
src/engine/.

Exit 0 when all holds; 1 with one line per fault otherwise; 2 when the floors cannot be read.
"""
import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY = re.compile(r'^(SDL2?/|SDL[_a-z]*\.h$|box2d/|sqlite3\.h$)')
SOURCE = ('.h', '.cpp')


def read_floors(doc):
    try:
        text = open(doc, encoding='utf-8').read()
    except OSError as e:
        raise SystemExit(f'check_layers: cannot read {doc}: {e.strerror}')
    m = re.search(r'^```floors\n(.*?)^```', text, re.S | re.M)
    if not m:
        print(f'check_layers: {doc} has no ```floors block', file=sys.stderr)
        sys.exit(2)
    floors = {}
    for number, line in enumerate(l for l in m.group(1).splitlines() if l.strip()):
        for folder in line.split():
            if folder in floors:
                print(f'check_layers: {doc}: {folder} stands on two floors', file=sys.stderr)
                sys.exit(2)
            floors[folder] = number
    return floors


def check(src, floors):
    faults = []
    files = {}
    for d, subdirs, names in os.walk(src):
        subdirs.sort()
        rel = os.path.relpath(d, src).replace(os.sep, '/')
        sources = [n for n in names if n.endswith(SOURCE)]
        for n in sources:
            files[f'{rel}/{n}'] = rel
        if sources and rel not in floors:
            faults.append(f'{src}/{rel}: a folder of sources on no floor (add it to the floors in docs/ARCHITECTURE.md)')
        if sources and subdirs and rel != '.':
            faults.append(f'{src}/{rel}: has subfolders and loose sources ({sources[0]}); give the sources a subfolder')
    for path, folder in sorted(files.items()):
        with open(os.path.join(src, path), encoding='utf-8', errors='replace') as f:
            for lineno, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, inc = m.groups()
                if kind == '<':
                    if LIBRARY.match(inc) and not folder.startswith('engine/'):
                        faults.append(f'{src}/{path}:{lineno}: includes <{inc}>; SDL, Box2D and SQLite stay in src/engine/')
                    continue
                target = inc if inc in files else os.path.normpath(f'{folder}/{inc}').replace(os.sep, '/')
                if target not in files:
                    continue
                other = files[target]
                if other == folder or folder not in floors or other not in floors:
                    continue
                if floors[other] >= floors[folder]:
                    where = 'the same floor' if floors[other] == floors[folder] else 'a higher floor'
                    faults.append(f'{src}/{path}:{lineno}: includes {inc} from {other}, on {where} than {folder}')
    return faults


def self_test():
    """The check finds an upward include, a peer include and an unplaced folder."""
    with tempfile.TemporaryDirectory() as root:
        def put(path, text=''):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            open(os.path.join(root, path), 'w').write(text)
        put('doc.md', '```floors\nlow\nmid peer\nhigh\n```\n')
        put('src/low/a.h', '#include "high/c.h"\n')
        put('src/mid/b.h', '#include "low/a.h"\n#include "peer/d.h"\n')
        put('src/peer/d.h', '#include <SDL2/SDL.h>\n')
        put('src/high/c.h', '#include "mid/b.h"\n')
        put('src/loose/e.cpp', '')
        faults = check(os.path.join(root, 'src'), read_floors(os.path.join(root, 'doc.md')))
        expected = ['low/a.h:1: includes high/c.h', 'mid/b.h:2: includes peer/d.h', 'peer/d.h:1: includes <SDL2/SDL.h>',
                    'loose: a folder of sources on no floor']
        missing = [e for e in expected if not any(e in f for f in faults)]
        if missing or len(faults) != len(expected):
            print('check_layers self-test failed; found:', *faults, 'missing:', *missing, sep='\n  ')
            return 1
    return 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--src', default=os.path.join(here, '..', 'src'))
    ap.add_argument('--doc', default=os.path.join(here, '..', 'docs', 'ARCHITECTURE.md'))
    ap.add_argument('--self-test', action='store_true', help='check the checker on a small tree first')
    a = ap.parse_args()
    if a.self_test and self_test():
        return 1
    faults = check(os.path.normpath(a.src), read_floors(a.doc))
    for f in faults:
        print(f)
    print(f'layers: {len(faults)} fault(s)' if faults else 'layers: every include points down')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
