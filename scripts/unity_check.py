#!/usr/bin/env python3
"""Compares each batch's object with the objects of its sources built alone.

A file-local name of one source that a later source of its batch now binds
to shows as a symbol the batch no longer references, defines or instantiates
(or a new one). Standard-library instantiations and lambda numbering, which
differ between the two without meaning anything, are left out.
    unity_check.py ALONE_BUILD BATCHED_BUILD SOURCE_ROOT
Exits 1 when a batch differs.
"""
import json
import os
import re
import subprocess
import sys


def objects(build):
    """(target, source file) -> object file, from the build's compile commands."""
    found = {}
    with open(os.path.join(build, 'compile_commands.json')) as commands:
        for entry in json.load(commands):
            output = re.search(r' -o (\S+)', entry['command']).group(1)
            target = re.search(r'CMakeFiles/([^/]+)\.dir/', output).group(1)
            found[target, os.path.realpath(entry['file'])] = os.path.join(entry['directory'], output)
    return found


def batch_target(batch):
    return re.sub(r'_[0-9]+\.cc$', '', os.path.basename(batch))


def symbols(obj):
    """The object's referenced, global, weak and local symbols (mangled)."""
    kinds = {'U': set(), 'G': set(), 'W': set(), 'L': set()}
    listing = subprocess.run(['nm', obj], capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        parts = line.split()
        kind, name = parts[-2], parts[-1]
        # The complete and base structors are one function.
        name = re.sub(r'([CD])[02]E', r'\g<1>1E', name)
        if kind == 'U':
            kinds['U'].add(name)
        elif kind in 'TDBRGSu':
            kinds['G'].add(name)
        elif kind in 'WVwv':
            kinds['W'].add(name)
        elif not ('_GLOBAL__sub_I_' in name or '__static_initialization_and_destruction' in name):
            kinds['L'].add(name)
    return kinds


def demangled(names):
    names = sorted(names)
    text = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True).stdout
    return dict(zip(names, text.split('\n')))


def meaningful(names):
    readable = demangled(names)
    return sorted(readable[n] for n in names
                  if not readable[n].startswith(('std::', '__gnu_cxx::')) and '{lambda' not in readable[n])


def batch_sources(batch, root):
    with open(batch) as text:
        return [os.path.realpath(os.path.join(root, line.split('"')[1]))
                for line in text if line.startswith('#include')]


def differences(alone, batched, batch, root):
    target = batch_target(batch)
    together = symbols(batched[target, batch])
    apart = {'U': set(), 'G': set(), 'W': set(), 'L': set()}
    for source in batch_sources(batch, root):
        for kind, names in symbols(alone[target, source]).items():
            apart[kind] |= names
    # What one source defines, another of the batch no longer references.
    referenced = apart['U'] - apart['G'] - apart['W']
    lost_references = referenced - together['U'] - together['W'] - together['G']
    return [
        ('reference lost', lost_references),
        ('reference new', together['U'] - referenced),
        ('weak lost', apart['W'] - together['W']),
        ('weak new', together['W'] - apart['W']),
        ('global lost', apart['G'] - together['G']),
        ('global new', together['G'] - apart['G']),
        ('local lost', apart['L'] - together['L']),
        ('local new', together['L'] - apart['L']),
    ]


def main():
    alone_build, batched_build, root = sys.argv[1:4]
    alone, batched = objects(alone_build), objects(batched_build)
    flagged = 0
    for target, batch in sorted(key for key in batched if '/unity/' in key[1]):
        if not os.path.exists(batched[target, batch]):
            continue  # a target that was not built
        if not all(os.path.exists(alone.get((target, s), '')) for s in batch_sources(batch, root)):
            print(f'{os.path.basename(batch)}: not all its sources were built alone; not checked')
            flagged += 1
            continue
        report = [(label, meaningful(names)) for label, names in differences(alone, batched, batch, root)]
        report = [(label, names) for label, names in report if names]
        if report:
            flagged += 1
            print(os.path.basename(batch))
            for label, names in report:
                for name in names:
                    print(f'  {label}: {name}')
    print(f'{flagged} batches differ from their sources built alone')
    return 1 if flagged else 0


if __name__ == '__main__':
    sys.exit(main())
