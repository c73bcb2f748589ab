#!/usr/bin/env python3
"""Checks that every file under src/ includes only headers of its own library or of the libraries
it may use: those named as its dependencies in src/CMakeLists.txt, and theirs in turn.

    check_layers.py SRC_DIR

Each library is declared there as `wb_library(NAME FOLDER DEPS DEP... [ALONE FILE...])`, lowest layer first. A
file belongs to the library whose folder holds it (the longest folder that matches). An include
"a/b.h" names the library whose folder holds src/a/b.h. Prints each include that goes against the
order and exits 1 when there is one.
"""
import re
import sys
from pathlib import Path

# Files named after ALONE (compiled outside the unity batches) are not dependencies.
LIBRARY = re.compile(
    r"^\s*wb_library\(\s*(\S+)\s+(\S+)(?:\s+DEPS\s+((?:(?!ALONE)[^)])*))?(?:\s*ALONE\s[^)]*)?\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def libraries(src):
    text = (src / "CMakeLists.txt").read_text()
    libs = {}
    for name, folder, deps in LIBRARY.findall(text):
        libs[name] = (folder.rstrip("/"), deps.split())
    return libs


def allowed(libs):
    reach = {}

    def visit(name):
        if name not in reach:
            reach[name] = {name}
            for dep in libs[name][1]:
                if dep in libs:
                    reach[name] |= visit(dep)
        return reach[name]

    for name in libs:
        visit(name)
    return reach


def owner(path, folders):
    best = None
    for name, folder in folders.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(folders[best]):
                best = name
    return best


def violations(src):
    libs = libraries(src)
    folders = {name: folder for name, (folder, _) in libs.items()}
    reach = allowed(libs)
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        relative = file.relative_to(src).as_posix()
        lib = owner(relative, folders)
        if lib is None:
            continue
        for included in INCLUDE.findall(file.read_text(errors="replace")):
            target = owner(included, folders)
            if target is not None and target not in reach[lib]:
                found.append(f"{relative}: includes {included} ({target}), which {lib} may not use")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    found = violations(Path(argv[1]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
