#!/usr/bin/env python3
"""Checks that what README.md and docs/*.md name still exists: a path of the tree (one that
starts at a folder or file of its root, such as src/engine/physics/kept_walks.h, in backticks or
not), and a code name in backticks (one with `::`, an underscore or a capital inside, such as
`KeptWalks` or `StandingHitTerms`) that some file of src/, tests/, tools/ or assets/ spells, or that
is the name of one of their files or of a test program (`tests_battle_cards` for
tests/battle/cards), and a test in backticks by its suite and name whose two words our sources
spell. Paths the game makes as it runs (logs/, build/) and the libraries' own names are not the
tree's, so a path counts only below a folder of the root and a name is looked up in our sources
alone. Prints each name that is missing and exits 1 when there is one."""
import fnmatch
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CODE_FOLDERS = ("src/", "tests/", "tools/", "assets/", "CMakeLists.txt", "CMakePresets.json")
CODE_SUFFIXES = (".cpp", ".h", ".c", ".py", ".sh", ".txt", ".json", ".play", ".xml", ".cmake")
TICKED = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"^[\w.*-]+(?:/[\w.*-]*)+$|^[\w.-]+\.\w+$")
CODE_NAME = re.compile(r"^(?:\w+::)*[A-Za-z_]\w*(?:\(\))?$")
# A test by its suite and name (`TextLayout.NoParagraphEndsWithACharacterLeftAlone`).
TEST_NAME = re.compile(r"^[A-Z]\w*\.[A-Z]\w*$")
# What the docs name that lives outside the tree: the compiler's own.
FOREIGN = {"_BracketMatcher", "_CharMatcher", "basic_regex"}
# A path's part in capitals stands for any name (`assets/audio/SFX/NAME.synth`).
PLACEHOLDER = re.compile(r"\b(?:NAME|FILE)\b")
# A path written out in the text, outside backticks.
PLAIN_PATH = re.compile(r"(?<![\w/.])(?:src|tests|tools|docs|assets|\.ci)/[\w./*-]*[\w*/]")
# What the tree holds besides its own files: builds, caches, scratch.
NOT_OURS = {".git", "build", ".cache", ".scratch", "__pycache__"}


def tree_files():
    """The tree's files by their names from the root, as a fresh clone has them."""
    found = []
    for path in ROOT.rglob("*"):
        name = path.relative_to(ROOT)
        if path.is_file() and not NOT_OURS.intersection(name.parts):
            found.append(name.as_posix())
    return found


def folders_of(files):
    folders = set()
    for name in files:
        while "/" in name:
            name = name.rsplit("/", 1)[0]
            folders.add(name)
    return folders


def known_names(files, folders):
    """Every word our sources spell, every file stem, and every test program's name."""
    words = set()
    for name in files:
        if name.startswith(CODE_FOLDERS) and name.endswith(CODE_SUFFIXES):
            words.update(re.findall(r"\w+", (ROOT / name).read_text(errors="replace")))
        words.add(pathlib.PurePosixPath(name).stem)
    words.update(folder.replace("/", "_") for folder in folders if folder.startswith("tests/"))
    return words


def path_exists(path, files, folders):
    path = PLACEHOLDER.sub("*", path.rstrip("/"))
    if "*" in path:
        return any(fnmatch.fnmatch(name, path) or fnmatch.fnmatch(name, path + "/*")
                   for name in files)
    return path in folders or path in files


def faults(files):
    folders = folders_of(files)
    top = {name.split("/", 1)[0] for name in files}
    names = known_names(files, folders)
    docs = sorted(n for n in files if fnmatch.fnmatch(n, "docs/*.md"))
    for doc in ["README.md"] + docs:
        for number, line in enumerate((ROOT / doc).read_text().split("\n"), 1):
            for plain in PLAIN_PATH.findall(TICKED.sub(" ", line)):
                if not path_exists(plain, files, folders):
                    yield f"{doc}:{number}: no path {plain}"
            for ticked in TICKED.findall(line):
                ticked = ticked.strip()
                if TEST_NAME.match(ticked):
                    if any(part not in names for part in ticked.split(".")):
                        yield f"{doc}:{number}: no test {ticked}"
                elif PATH.match(ticked) and ticked.split("/", 1)[0] in top:
                    if not path_exists(ticked, files, folders):
                        yield f"{doc}:{number}: no path {ticked}"
                elif CODE_NAME.match(ticked) and re.search(r"::|_|[a-z][A-Z]", ticked):
                    name = ticked.removesuffix("()").split("::")[-1]
                    if name not in names and name not in FOREIGN:
                        yield f"{doc}:{number}: no name {ticked}"


def main():
    found = list(faults(tree_files()))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
