#!/usr/bin/env python3
"""Counts the process-wide service pointers of the tree (issue figures).

Two kinds are counted in the sources outside tests, fuzzers and benchmarks:
  - services kept by the template base/ZelService.h (ZelService<I>), which
    fail loudly when nothing installed them;
  - installers of their own: a Set...(I* p) function that keeps the pointer
    in a global of its file. Such an installer's getter "answers a default"
    when it falls back to an object of its own while nothing is installed.

  scripts/count-services.py [-v] [TREE]   the figures (-v: each service and
                                          its file; TREE: another checkout)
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
TEMPLATE = re.compile(r"ZelService<(\w+)>")
# A getter that falls back to an answer of its own when nothing is
# installed: "g_pX != nullptr ? *g_pX : headless" and the like.
DEFAULT = re.compile(r"\b(g_\w*|p)\s*!=\s*nullptr\s*\?[^;]*:[^;]*;")


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_PARTS]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def main():
    verbose = "-v" in sys.argv[1:]
    trees = [a for a in sys.argv[1:] if a != "-v"]
    root = os.path.abspath(trees[0]) if trees else ROOT
    templated = {}
    own = []
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        rel = os.path.relpath(path, root)
        for name in TEMPLATE.findall(text):
            if name != "Service":
                templated.setdefault(name, rel)
        if not path.endswith(".cpp") or "ZelService<" in text:
            continue
        for match in list(INSTALLER.finditer(text)) + list(VOID_INSTALLER.finditer(text)):
            if SERVICE_TYPE.match(match.group(1).split("::")[-1]):
                own.append((match.group(1), rel, bool(DEFAULT.search(text))))
    defaults = sum(1 for _, _, d in own if d)
    print(f"services on ZelService<I>: {len(templated)}")
    print(f"installers of their own: {len(own)} ({defaults} answer a default when nothing is installed)")
    print(f"global service pointers in all: {len(templated) + len(own)}")
    if verbose:
        for name, rel in sorted(templated.items()):
            print(f"  template  {name:32} {rel}")
        for name, rel, has_default in sorted(own):
            print(f"  own{' default' if has_default else '        '} {name:29} {rel}")


if __name__ == "__main__":
    main()
