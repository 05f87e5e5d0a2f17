#!/usr/bin/env python3
"""Checks the include graph of the tree: the engine, its tests and the tools built on the engine
alone include nothing of the game, the local server nothing but the engine and the cipher,
libraries (fmt aside) are included in src/ only by the engine, the local server and the cipher,
and no headers of src/, tests/ or tools/ include each other round in a circle. Prints each fault
and exits 1 when there is one.

An include counts by the file it reaches, however it is spelt: in quotes or angle brackets, from
an include folder of its program or the including file's own folder, with or without `..`. One
that reaches no file of the tree is a library's, in quotes too (the compiler looks for those where
it looks for angle brackets). The precompiled header is compiled into every engine file, so it is
held to the engine's rule. A test's or a tool's helper that reaches nothing of the game may serve
the engine's tests; one that does may not."""
import pathlib
import posixpath
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "src"
# Files of src/ go by their names from the source root, as the game includes them; those of tests/
# and tools/ by their names from the tree's root.
OUTSIDE_SRC = ("tests", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
LIBRARY = re.compile(r"(?:SDL|nlohmann|pugixml|box2d|curl|httplib|sqlite|openssl|zlib|hb[.-]|harfbuzz/)")
SOURCES = (".h", ".cpp", ".c")
ENGINE = "engine/"
PRECOMPILED = "pch.h"
LOCAL_SERVER = "localserver/"
CIPHER = "core/data/sv_crypt.h"
LIBRARY_USERS = (ENGINE, LOCAL_SERVER, "core/data/sv_crypt.cpp")
# The engine's own tests, and the art kit's tool, which links the engine alone.
ENGINE_SIDE = (ENGINE, "tests/engine/", "tools/art/")
# The folders each program adds to src/ for its includes, by the first prefix that holds.
INCLUDE_FOLDERS = (("tests/", ("tests",)), ("tools/art/", ("tools/art",)), ("tools/", ("tools",)))


def spelt_includes(name, path, files):
    """Each include of `name` as spelt, with the file of src/ it reaches (by its name from the
    source root), or None when it reaches none."""
    found = []
    for quoted, angled in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
        spelt = quoted or angled
        # Quotes look beside the including file first, as the compiler does; both look in src/
        # and the program's own include folders.
        folders = ["", *next((f for prefix, f in INCLUDE_FOLDERS if name.startswith(prefix)), ())]
        bases = [posixpath.dirname(name), *folders] if quoted else folders
        resolved = (posixpath.normpath(posixpath.join(base, spelt)) for base in bases)
        found.append((spelt, next((r for r in resolved if r in files), None)))
    return found


def includes(name, path, files):
    """The files of src/ that `name` includes, each by its name from the source root."""
    return [reached for _, reached in spelt_includes(name, path, files) if reached]


def game_free(files):
    """The names of the files that reach nothing of the game: the engine's, and those of tests/
    and tools/ whose includes, followed all the way, reach only the engine."""
    graph = {name: includes(name, path, files) for name, path in files.items()}
    verdict = {}

    def free(name):
        if name not in verdict:
            verdict[name] = True  # a circle is judged by its other includes
            inside_src = not name.startswith(tuple(f + "/" for f in OUTSIDE_SRC))
            verdict[name] = (name.startswith(ENGINE) if inside_src
                             else all(free(included) for included in graph[name]))
        return verdict[name]

    sys.setrecursionlimit(10000)
    return {name for name in files if free(name)}


def engine_faults(files):
    free = game_free(files)
    for name, path in files.items():
        if name.startswith(ENGINE_SIDE) or name == PRECOMPILED:
            for included in includes(name, path, files):
                if included not in free:
                    yield (f"{name} includes {included}: "
                           "the engine, its tests and its tools include nothing of the game")


def local_server_faults(files):
    for name, path in files.items():
        if name.startswith(LOCAL_SERVER):
            for included in includes(name, path, files):
                if not included.startswith((ENGINE, LOCAL_SERVER)) and included != CIPHER:
                    yield (f"{name} includes {included}: "
                           "the local server stands on the engine and the cipher alone")


def library_faults(files):
    for name, path in files.items():
        if not name.startswith((*LIBRARY_USERS, *(f + "/" for f in OUTSIDE_SRC))):
            for spelt, reached in spelt_includes(name, path, files):
                if not reached and LIBRARY.match(spelt):
                    yield (f"{name} includes {spelt}: "
                           "only the engine, the local server and the cipher do")


def header_cycles(headers):
    """Every circle of headers once, as found by a depth-first walk."""
    graph = {name: includes(name, path, headers) for name, path in headers.items()}
    state = {}  # name -> "open" while on the walk's path, "done" after
    path = []
    cycles = []

    def walk(name):
        state[name] = "open"
        path.append(name)
        for included in graph[name]:
            if state.get(included) == "open":
                cycles.append(path[path.index(included):] + [included])
            elif included not in state:
                walk(included)
        path.pop()
        state[name] = "done"

    sys.setrecursionlimit(10000)
    for name in sorted(graph):
        if name not in state:
            walk(name)
    return cycles


def main():
    files = {p.relative_to(SRC).as_posix(): p for p in SRC.rglob("*") if p.suffix in SOURCES}
    for folder in OUTSIDE_SRC:
        files.update({p.relative_to(ROOT).as_posix(): p
                      for p in (ROOT / folder).rglob("*") if p.suffix in SOURCES})
    headers = {name: path for name, path in files.items() if name.endswith(".h")}
    faults = [*engine_faults(files), *local_server_faults(files), *library_faults(files)]
    faults += ["headers include each other: " + " -> ".join(c) for c in header_cycles(headers)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
