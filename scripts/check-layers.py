#!/usr/bin/env python3
"""Checks that no source file includes a header of a higher layer.

The layers are the folders of ZEL_FOLDERS in the root CMakeLists.txt, from the
bottom up: a file may include headers of its own folder and of folders listed
before it, never of a folder listed after it. A file belongs to the longest
listed folder that holds it. Headers are resolved as the compiler finds them:
a path from the repository root ("catalog/joins/JoinPath.h"), a header beside
the including file, or a bare name that is unique over the tree ("AtQuery.h").
Includes that name no header of the tree (system and generated headers) are
not layers and are skipped.

Test programs (files under a tests/ folder) stand above the libraries they
link and are checked only with --tests: some of them still run the whole
tree (the SQL tests of the query model use the sample catalog, prompts and
meta-queries).

The windows are a layer apart: only the toolkit stand-in (platform/wxui)
and the windows (app/frames) include the toolkit's headers (<wx/...>,
<X11/...>) or a header of those two folders; the program's entries
(deliverables) may include the windows' headers to start them. Everything
else is model code and tests headless.

Usage: scripts/check-layers.py [--tests] [repository root]
Prints each include that reaches up and exits with 1 if there is one.
"""
import os
import re
import sys

ARGS = [a for a in sys.argv[1:] if a != '--tests']
WITH_TESTS = '--tests' in sys.argv[1:]
ROOT = os.path.abspath(ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), '..'))
SOURCE_EXT = ('.h', '.hpp', '.cpp', '.c', '.inl')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<((?:wx|X11)/[^>]+)>')
GUI_FOLDERS = ('platform/wxui', 'app/frames', 'controls', 'prompts/dialogs', 'dialogs/catalog', 'expreditor', 'dialogs/query', 'dialogs/report', 'dialogs/format', 'dialogs/prefs', 'filters/delimited/dialog', 'filters/databases/dialog')
GUI_USERS = ('deliverables',)
# Folders inside those that hold the controls' headless models: no toolkit
# header is allowed there, and model code may include them (the dialogs'
# help service, the program's picture table).
HEADLESS_IN_GUI = ('controls/model',)


def under(path, folders):
    return any(path.startswith(folder + '/') for folder in folders)


def is_gui(path):
    # A file of the window layers, which may include the toolkit.
    return under(path, GUI_FOLDERS) and not under(path, HEADLESS_IN_GUI)


def is_window_header(path):
    # The model/ folders of the window layers hold their headless models
    # (tested without a display): model code may use them.
    return under(path, GUI_FOLDERS) and '/model/' not in '/' + path


def layer_folders():
    text = open(os.path.join(ROOT, 'CMakeLists.txt'), encoding='utf-8').read()
    match = re.search(r'set\(ZEL_FOLDERS\s+(.*?)\)', text, re.S)
    if not match:
        sys.exit('check-layers: no ZEL_FOLDERS list in CMakeLists.txt')
    body = re.sub(r'#.*', '', match.group(1))
    return body.split()


def tracked_sources():
    for top, dirs, files in os.walk(ROOT):
        rel_top = os.path.relpath(top, ROOT)
        dirs[:] = [d for d in dirs
                   if not d.startswith('.') and not d.startswith('build')
                   and not (rel_top == '.' and d in ('out',))]
        for name in files:
            if name.endswith(SOURCE_EXT):
                yield os.path.normpath(os.path.join(rel_top, name))


def main():
    folders = layer_folders()
    rank = {folder: i for i, folder in enumerate(folders)}

    def layer_of(path):
        best = None
        for folder in folders:
            if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
                best = folder
        return best

    sources = sorted(tracked_sources())
    by_name = {}
    for path in sources:
        by_name.setdefault(os.path.basename(path), []).append(path)

    def resolve(including, name):
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(os.path.join(ROOT, beside)):
            return beside
        if os.path.isfile(os.path.join(ROOT, name)):
            return os.path.normpath(name)
        if '/' not in name and len(by_name.get(name, [])) == 1:
            return by_name[name][0]
        return None

    faults = []
    for path in sources:
        source_layer = layer_of(path)
        if source_layer is None or (not WITH_TESTS and '/tests/' in '/' + path):
            continue
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as f:
            gui_allowed = is_gui(path)
            for number, line in enumerate(f, 1):
                system = SYSTEM_INCLUDE.match(line)
                if system and not gui_allowed:
                    faults.append(f'{path}:{number}: model code includes the toolkit header <{system.group(1)}>')
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(path, match.group(1))
                if (target and is_window_header(target) and not gui_allowed
                        and not under(path, GUI_USERS)):
                    faults.append(f'{path}:{number}: model code includes the window header {target}')
                target_layer = target and layer_of(target)
                if target_layer and rank[target_layer] > rank[source_layer]:
                    faults.append(f'{path}:{number}: {source_layer} includes '
                                  f'{target} of the higher layer {target_layer}')
    for fault in faults:
        print(fault)
    if faults:
        print(f'check-layers: {len(faults)} includes reach up a layer', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
