#!/usr/bin/env python3
"""Checks which folder's code includes which (docs/architecture.md).

    scripts/check-includes.py [--quiet]

Reads every "..." include of the code under src/, sim/, tools/ and common/,
finds the file it names, and refuses an include that crosses a layer the
wrong way. Prints each folder with the folders it includes, then the
refusals; exit status 1 when there is one, 2 when an include names no file.
Tests, benchmarks and fuzz targets may include what they test and are not
checked. Angle-bracket includes are checked only for the libraries a
front-end alone may use.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECKED = ["src", "sim", "tools", "common"]
# Where "..." includes are looked for, besides the including file's folder
# (the include folders the libraries export).
INCLUDE_ROOTS = ["src", "sim", "sim/scenario", "tools", "common"]

# Each layer: the folders it holds (a folder holds its subfolders unless a
# more specific entry names them) and the layers it may include besides its
# own. Ordered from the bottom up.
LAYERS = [
    ("platform", ["src/platform"], []),
    ("system", ["src/system"], ["platform"]),
    ("records", ["src/records"], ["platform"]),
    ("toolkit", ["src/toolkit", "src/toolkit/headless"], ["platform"]),
    ("toolkit-backends", ["src/toolkit/terminal", "src/toolkit/desktop", "src/toolkit/win32"],
     ["toolkit", "platform"]),
    ("frontend-chooser", ["src/toolkit/frontend"], ["toolkit-backends", "toolkit", "platform"]),
    ("package", ["src/package"], ["records", "platform"]),
    ("device", ["src/device"], ["records", "system", "platform"]),
    ("ui", ["src/ui"], ["toolkit", "system", "platform"]),
    ("workflow", ["src/workflow"],
     ["ui", "device", "package", "records", "toolkit", "system", "platform"]),
    ("program", ["src/program"],
     ["workflow", "ui", "device", "package", "records", "frontend-chooser", "toolkit-backends",
      "toolkit", "system", "platform"]),
    ("common", ["common"], ["platform"]),
]
SRC_LAYERS = [name for name, _, _ in LAYERS if name != "common"]
LAYERS += [
    ("sim", ["sim"], SRC_LAYERS + ["common"]),
    ("tools", ["tools"], SRC_LAYERS + ["common"]),
]
ALLOWED = {name: set(deps) | {name} for name, _, deps in LAYERS}

# System headers that only one part may include.
ANGLE_RULES = [
    (re.compile(r"^FL/"), {"src/toolkit/desktop"}, "FLTK"),
]


def layer_of(rel_path):
    folder = os.path.dirname(rel_path)
    best = None
    for name, folders, _ in LAYERS:
        for f in folders:
            if folder == f or folder.startswith(f + "/"):
                if best is None or len(f) > len(best[1]):
                    best = (name, f)
    return best[0] if best else None


def resolve(including, name):
    here = os.path.dirname(including)
    for base in [here] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def main():
    quiet = "--quiet" in sys.argv[1:]
    quote = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    angle = re.compile(r"^\s*#\s*include\s+<([^>]+)>")
    edges = {}
    refusals = []
    unresolved = []
    for top in CHECKED:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), ROOT)
                own = layer_of(rel)
                with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = quote.match(line)
                        if m:
                            target = resolve(rel, m.group(1))
                            if target is None:
                                # Generated at build time (ProgramVersion.h...).
                                if not os.path.basename(m.group(1)).startswith(("Program", "Embedded")):
                                    unresolved.append(f"{rel}:{number}: {m.group(1)}")
                                continue
                            theirs = layer_of(target)
                            a, b = os.path.dirname(rel), os.path.dirname(target)
                            if a != b:
                                edges.setdefault(a, set()).add(b)
                            if theirs is None or theirs not in ALLOWED[own]:
                                refusals.append(f"{rel}:{number}: {own} may not include "
                                                f"{target} ({theirs})")
                            continue
                        m = angle.match(line)
                        if m:
                            for pattern, folders, what in ANGLE_RULES:
                                if pattern.match(m.group(1)) and os.path.dirname(rel) not in folders:
                                    refusals.append(f"{rel}:{number}: only {', '.join(sorted(folders))} "
                                                    f"may include {what} (<{m.group(1)}>)")
    if not quiet:
        for folder in sorted(edges):
            print(f"{folder} ({layer_of(folder + '/x')}) -> {', '.join(sorted(edges[folder]))}")
    for line in unresolved:
        print(f"no such file: {line}")
    for line in refusals:
        print(f"refused: {line}")
    print(f"include rules: {len(refusals)} refused, {len(unresolved)} unresolved")
    if refusals:
        return 1
    return 2 if unresolved else 0


if __name__ == "__main__":
    sys.exit(main())
