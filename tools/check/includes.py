#!/usr/bin/env python3
"""Checks the include graph of the tree: the engine, its tests and the tools built on the engine
alone include nothing of the game, the local server nothing but the engine, the cipher and the list
of plain paths, followed all the way, the foundation that the features stand on no feature, the
battle no mode or live event, libraries (fmt aside) are included in src/ only by the
engine, the local server and the cipher, and no headers of src/, tests/ or tools/ include each
other round in a circle. Prints each fault and exits 1 when there is one. Usage: includes.py [TREE],
the tree this file is in by default.

An include counts by the file it reaches, however it is spelt: in quotes or angle brackets, with or
without a space after the directive, from an include folder of its program or the including file's
own folder, with or without `..`, each looked in in the compiler's order. One that reaches no file
of the tree is a library's, in quotes too (the compiler looks for those where it looks for angle
brackets). An include of a macro's name is a fault of its own, as it cannot be followed. The
precompiled header is compiled into every engine file, so it is held to the engine's rule. A test's
or a tool's helper that reaches nothing of the game may serve the engine's tests; one that does,
however far down, may not."""
import pathlib
import posixpath
import re
import sys

# Files go by their names from the tree's root: src/engine/log.h, tests/support/scratch.h.
FOLDERS = ("src", "tests", "tools")
SOURCES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".inc", ".ipp", ".c", ".cc", ".cpp", ".cxx")
DIRECTIVE = re.compile(r"^[ \t]*#[ \t]*include(?:_next)?\b[ \t]*(.*)$", re.MULTILINE)
SPELT = re.compile(r'"([^"]+)"|<([^>]+)>')
LIBRARY = re.compile(r"(?:SDL|nlohmann|pugixml|box2d|curl|httplib|sqlite|openssl|zlib|hb[.-]|harfbuzz/"
                     r"|gtest|gmock|benchmark)")
ENGINE = "src/engine/"
PRECOMPILED = "src/pch.h"
LOCAL_SERVER = "src/localserver/"
CIPHER = "src/core/data/sv_crypt.h"
# Which paths travel plain, which the client and the local server read from one list.
WIRE_FORMS = "src/core/data/wire_forms.h"
LIBRARY_USERS = (ENGINE, LOCAL_SERVER, "src/core/data/sv_crypt.cpp")
# What every feature stands on, in the order in which each came to include no feature above it.
FOUNDATION = ("src/core/", "src/server/", "src/ui/", "src/player/", "src/services/")
FEATURES = tuple(f"src/{feature}/" for feature in
                 ("boot", "lobby", "battle", "meta", "shop", "tutorial", "modes", "events"))
# The battle asks a mode or a live event through the part that it registers by its game mode.
BATTLE = "src/battle/"
ABOVE_BATTLE = ("src/modes/", "src/events/")
# The engine's own tests, and the art kit's tool, which links the engine alone.
ENGINE_SIDE = (ENGINE, "tests/engine/", "tools/art/")
# The include folders of each program, in the order its compile line gives them, by the first
# prefix that holds: a program's own folders come before those that the libraries pass on. The
# driver's tests link the driver's checks, which pass on the tools' folder.
INCLUDE_FOLDERS = (("src/", ("src",)), ("tests/driver/", ("tests", "src", "tools")), ("tests/", ("tests", "src")),
                   ("tools/art/", ("tools/art", "src")), ("tools/bench/", ("src",)),
                   ("tools/", ("tools", "src")))


def spelt_includes(name, path, files):
    """Each include of `name` as spelt, with the file it reaches, or None when it reaches none; a
    macro's name comes with the file None and its name in angle brackets of its own."""
    found = []
    for operand in DIRECTIVE.findall(path.read_text(encoding="utf-8", errors="replace")):
        spelt = SPELT.match(operand.strip())
        if not spelt:
            found.append((f"«{operand.strip()}»", None))
            continue
        quoted, angled = spelt.groups()
        # Quotes look beside the including file first, as the compiler does; both then look in the
        # program's include folders.
        folders = next(f for prefix, f in INCLUDE_FOLDERS if name.startswith(prefix))
        bases = [posixpath.dirname(name), *folders] if quoted else folders
        resolved = (posixpath.normpath(posixpath.join(base, quoted or angled)) for base in bases)
        found.append((quoted or angled, next((r for r in resolved if r in files), None)))
    return found


def include_graph(files):
    """The files of the tree that each file includes."""
    return {name: [reached for _, reached in spelt_includes(name, path, files) if reached]
            for name, path in files.items()}


def of_the_game(name):
    return name.startswith("src/") and not name.startswith(ENGINE)


def reaching_the_game(graph):
    """The names of the files that are the game's or include it, however far down."""
    reaching = {name for name in graph if of_the_game(name)}
    grown = True
    while grown:
        grown = False
        for name, included in graph.items():
            if name not in reaching and any(i in reaching for i in included):
                reaching.add(name)
                grown = True
    return reaching


def engine_faults(graph):
    reaching = reaching_the_game(graph)
    for name, included in graph.items():
        if name.startswith(ENGINE_SIDE) or name == PRECOMPILED:
            for reached in included:
                if reached in reaching:
                    yield (f"{name} includes {reached}: "
                           "the engine, its tests and its tools include nothing of the game")


def first_outside(name, graph, allowed, seen):
    """A file outside `allowed` that `name` reaches, itself included, or None."""
    if name in seen:
        return None
    seen.add(name)
    if not allowed(name):
        return name
    return next((out for i in graph[name] if (out := first_outside(i, graph, allowed, seen))), None)


def local_server_faults(graph):
    def allowed(name):
        return name.startswith((ENGINE, LOCAL_SERVER)) or name in (CIPHER, WIRE_FORMS)

    for name, included in graph.items():
        if name.startswith(LOCAL_SERVER):
            for reached in included:
                outside = first_outside(reached, graph, allowed, set())
                if outside:
                    through = "" if outside == reached else f", which reaches {outside}"
                    yield (f"{name} includes {reached}{through}: "
                           "the local server stands on the engine, the cipher and its list of plain paths alone")


def foundation_faults(graph):
    """A feature reaches the foundation through an interface of the foundation's own or a
    registration, never the other way round; the foundation's files include one another freely."""
    for name, included in graph.items():
        if name.startswith(FOUNDATION):
            for reached in included:
                if reached.startswith(FEATURES):
                    yield (f"{name} includes {reached}: the foundation includes no feature above it; "
                           "ask through an interface in src/core/features or take a registration")


def battle_faults(graph):
    """The battle includes nothing of the modes and the live events: each plugs in through the
    battle's interface and registers its part."""
    for name, included in graph.items():
        if name.startswith(BATTLE):
            for reached in included:
                if reached.startswith(ABOVE_BATTLE):
                    yield (f"{name} includes {reached}: the battle includes no mode or live event; "
                           "ask the mode's registered part (battle/mode/battle_mode.h)")


def spelling_faults(files):
    for name, path in files.items():
        for spelt, reached in spelt_includes(name, path, files):
            if not reached and spelt.startswith("«"):
                yield f"{name} includes {spelt}: a macro's include cannot be followed, spell out the file"
            elif not reached and name.startswith("src/") and not name.startswith(LIBRARY_USERS) \
                    and LIBRARY.match(spelt):
                yield (f"{name} includes {spelt}: "
                       "only the engine, the local server and the cipher do")


def header_cycles(graph):
    """Every circle of headers once, as found by a depth-first walk."""
    headers = {name: [i for i in included if not i.endswith((".c", ".cc", ".cpp", ".cxx"))]
               for name, included in graph.items() if not name.endswith((".c", ".cc", ".cpp", ".cxx"))}
    state = {}  # name -> "open" while on the walk's path, "done" after
    path = []
    cycles = []

    def walk(name):
        state[name] = "open"
        path.append(name)
        for included in headers[name]:
            if state.get(included) == "open":
                cycles.append(path[path.index(included):] + [included])
            elif included not in state:
                walk(included)
        path.pop()
        state[name] = "done"

    for name in sorted(headers):
        if name not in state:
            walk(name)
    return cycles


def main(argv):
    root = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    files = {p.relative_to(root).as_posix(): p
             for folder in FOLDERS for p in (root / folder).rglob("*") if p.suffix in SOURCES}
    graph = include_graph(files)
    sys.setrecursionlimit(10000)
    faults = [*engine_faults(graph), *local_server_faults(graph), *foundation_faults(graph),
              *battle_faults(graph), *spelling_faults(files)]
    faults += ["headers include each other: " + " -> ".join(c) for c in header_cycles(graph)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
