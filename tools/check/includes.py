#!/usr/bin/env python3
"""Checks the include graph of src/: the engine includes nothing of the game, the local server
nothing but the engine and the cipher, libraries (fmt aside) are included only by the engine, the
local server and the cipher, and no headers include each other round in a circle. Prints each
fault and exits 1 when there is one.

An include counts by the file it reaches, however it is spelt: in quotes or angle brackets, from
the source root or the including file's own folder, with or without `..`. One that reaches no file
of src/ is a library's, in quotes too (the compiler looks for those where it looks for angle
brackets). The precompiled header is compiled into every engine file, so it is held to the
engine's rule."""
import pathlib
import posixpath
import re
import sys

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
LIBRARY = re.compile(r"(?:SDL|nlohmann|pugixml|box2d|curl|httplib|sqlite|openssl|zlib|hb[.-]|harfbuzz/)")
ENGINE = "engine/"
PRECOMPILED = "pch.h"
LOCAL_SERVER = "localserver/"
CIPHER = "core/data/sv_crypt.h"
LIBRARY_USERS = (ENGINE, LOCAL_SERVER, "core/data/sv_crypt.cpp")


def spelt_includes(name, path, files):
    """Each include of `name` as spelt, with the file of src/ it reaches (by its name from the
    source root), or None when it reaches none."""
    found = []
    for quoted, angled in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
        spelt = quoted or angled
        # Quotes look beside the including file first, as the compiler does; both look in src/.
        bases = [posixpath.dirname(name), ""] if quoted else [""]
        resolved = (posixpath.normpath(posixpath.join(base, spelt)) for base in bases)
        found.append((spelt, next((r for r in resolved if r in files), None)))
    return found


def includes(name, path, files):
    """The files of src/ that `name` includes, each by its name from the source root."""
    return [reached for _, reached in spelt_includes(name, path, files) if reached]


def engine_faults(files):
    for name, path in files.items():
        if name.startswith(ENGINE) or name == PRECOMPILED:
            for included in includes(name, path, files):
                if not included.startswith(ENGINE):
                    yield f"{name} includes {included}: the engine includes nothing of the game"


def local_server_faults(files):
    for name, path in files.items():
        if name.startswith(LOCAL_SERVER):
            for included in includes(name, path, files):
                if not included.startswith((ENGINE, LOCAL_SERVER)) and included != CIPHER:
                    yield (f"{name} includes {included}: "
                           "the local server stands on the engine and the cipher alone")


def library_faults(files):
    for name, path in files.items():
        if not name.startswith(LIBRARY_USERS):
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
    files = {p.relative_to(SRC).as_posix(): p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp")}
    headers = {name: path for name, path in files.items() if name.endswith(".h")}
    faults = [*engine_faults(files), *local_server_faults(files), *library_faults(files)]
    faults += ["headers include each other: " + " -> ".join(c) for c in header_cycles(headers)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
