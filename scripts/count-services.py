#!/usr/bin/env python3
"""Counts the process-wide service pointers of the tree (issue figures).

Counted in the sources outside tests, fuzzers and benchmarks:
  - the services table (base/ZelServiceTable.h): one global pointer for
    every service kept by the template base/ZelService.h (ZelService<I>),
    whatever the number of services it holds. Each service is listed with
    why it is process-wide in base/ZelServiceList.h; a ZelService<I> that
    the tree uses but the list does not name works on a claimed slot and is
    flagged here ("no reason") until its line is added;
  - installers of their own: a Set...(I* p) function that keeps the pointer
    in a global of its file, one pointer each. Such an installer's getter
    "answers a default" when it falls back to an object of its own while
    nothing is installed.

  scripts/count-services.py [-v] [TREE]   the figures (-v: each service with
                                          its reason or file; TREE: another
                                          checkout)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A service is an interface or a services object; run state that a Set...
# function keeps (the outermost query of a run) is not one.
SERVICE_TYPE = re.compile(r"^(I[A-Z]\w*|\w*(Services|Context|Table|Factory|Prompter))$")
SKIP_PARTS = {"tests", "fuzz", "bench", "build", "build-run", ".git"}

INSTALLER = re.compile(r"^[\w:<>]+\s*\*\s*\w*Set\w+\(\s*([\w:]+)\s*\*\s*\w+\)\s*\{", re.M)
VOID_INSTALLER = re.compile(r"^void\s+\w*Set\w+\(\s*([\w:]+)\s*\*\s*\w+\)\s*\{", re.M)
TEMPLATE = re.compile(r"ZelService(?:Scope)?<(\w+)>")
TEMPLATE_PARAMETER = re.compile(r"template\s*<\s*(?:class|typename)\s+(\w+)\s*>")
# A getter that falls back to an answer of its own when nothing is
# installed: "g_pX != nullptr ? *g_pX : headless" and the like.
DEFAULT = re.compile(r"\b(g_\w*|p)\s*!=\s*nullptr\s*\?[^;]*:[^;]*;")
LISTED = re.compile(r'^ZEL_SERVICE\((\w+),\s*"((?:[^"\\]|\\.)*)"\)', re.M)
SERVICE_LIST = os.path.join("base", "ZelServiceList.h")
TABLE_FILES = {os.path.join("base", name) for name in ("ZelService.h", "ZelServiceTable.h", "ZelServiceTable.cpp",
                                                      "ZelServiceList.h")}


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_PARTS]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def listed_services(root):
    path = os.path.join(root, SERVICE_LIST)
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return dict(LISTED.findall(f.read()))


def main():
    verbose = "-v" in sys.argv[1:]
    trees = [a for a in sys.argv[1:] if a != "-v"]
    root = os.path.abspath(trees[0]) if trees else ROOT
    listed = listed_services(root)
    used = {}
    own = []
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        rel = os.path.relpath(path, root)
        if rel in TABLE_FILES:
            continue
        # A template's own parameter (template <class Service> ... ZelService<Service>)
        # names no service.
        parameters = set(TEMPLATE_PARAMETER.findall(text))
        for name in TEMPLATE.findall(text):
            if name not in parameters:
                used.setdefault(name, rel)
        if not path.endswith(".cpp") or "ZelService<" in text:
            continue
        for match in list(INSTALLER.finditer(text)) + list(VOID_INSTALLER.finditer(text)):
            if SERVICE_TYPE.match(match.group(1).split("::")[-1]):
                own.append((match.group(1), rel, bool(DEFAULT.search(text))))
    templated = sorted(set(used) | set(listed))
    unlisted = [name for name in templated if name not in listed]
    # A tree from before the table kept one pointer per templated service.
    table_pointers = 1 if listed else len(templated)
    defaults = sum(1 for _, _, d in own if d)
    print(f"services on ZelService<I>: {len(templated)} ({len(unlisted)} without a reason in {SERVICE_LIST})")
    print(f"services table pointers: {table_pointers}")
    print(f"installers of their own: {len(own)} ({defaults} answer a default when nothing is installed)")
    print(f"global service pointers in all: {table_pointers + len(own)}")
    if verbose:
        for name in templated:
            where = used.get(name, "listed, not used")
            reason = listed.get(name)
            print(f"  template  {name:32} {where}")
            print(f"            {'why: ' + reason if reason else 'NO REASON: add it to ' + SERVICE_LIST}")
        for name, rel, has_default in sorted(own):
            print(f"  own{' default' if has_default else '        '} {name:29} {rel}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
