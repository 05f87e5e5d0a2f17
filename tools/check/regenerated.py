#!/usr/bin/env python3
"""What the generator checks share: run generators in a copy of the tree, report every file one
wrote otherwise than the tree holds it, and every committed file beside or below their output that
none of them writes and `hand_made.txt` does not name. `tables.py` checks the table generators with it,
`art.py` the art generators; run by itself, as `./test` does, it checks both kinds at once, each
generator run once."""
import difflib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHOWN_LINES = 12
# A picture is one long line: show so much of each line, from a little before where they part.
SHOWN_WIDTH = 200
SHOWN_BEFORE = 60
# What running Python leaves beside the generators; nothing a generator makes.
IGNORED = {"__pycache__"}
# The committed files that stand beside or below a generator's output and are made otherwise, one
# path from the tree's root a line.
HAND_MADE = pathlib.Path(__file__).with_name("hand_made.txt")
# A generator's own code, and the modules it imports, stand beside what it writes.
CODE = ".py"


def copy_tree(copy, folders):
    """Copies each of `folders` (relative to the tree's root) into `copy`, a folder within another
    of them once, with it."""
    paths = {pathlib.PurePosixPath(folder) for folder in folders}
    for folder in sorted(paths):
        if not any(other in folder.parents for other in paths):
            shutil.copytree(ROOT / folder, copy / folder, ignore=shutil.ignore_patterns(*IGNORED))


def stamps(folder):
    """Each file below `folder` with its size and time of change."""
    found = {}
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = [d for d in dirnames if d not in IGNORED]
        for name in filenames:
            path = pathlib.Path(dirpath, name)
            info = path.stat()
            found[path.relative_to(folder)] = (info.st_size, info.st_mtime_ns)
    return found


def shown(line, start=0):
    """The line from `start` on, cut to a width, with its invisible letters (no-break spaces, word
    joiners) written as escapes."""
    if len(line) > SHOWN_WIDTH:
        line = line[0] + ("..." if start else "") + line[1 + start : 1 + start + SHOWN_WIDTH] + "..."
    return "".join(c if c == " " or unicodedata.category(c)[0] not in "ZC" else f"\\u{ord(c):04x}" for c in line)


def parting(lines):
    """Where the first removed and the first added line of a diff part, less a little before it."""
    removed = next((line[1:] for line in lines if line.startswith("-")), "")
    added = next((line[1:] for line in lines if line.startswith("+")), "")
    same = next((i for i, (a, b) in enumerate(zip(removed, added)) if a != b), min(len(removed), len(added)))
    return max(0, same - SHOWN_BEFORE)


def difference(relative, copy):
    """A few lines that tell what the generator wrote from what the tree holds, or None when alike."""
    kept, written = ROOT / relative, copy / relative
    if not written.exists():
        return ["removed"]
    if not kept.exists():
        return ["not in the tree"]
    if kept.read_bytes() == written.read_bytes():
        return None
    old = kept.read_text(encoding="utf-8", errors="replace").splitlines()
    new = written.read_text(encoding="utf-8", errors="replace").splitlines()
    lines = [line for line in difflib.unified_diff(old, new, "tree", "generator", n=0, lineterm="")]
    lines = lines[2 : 2 + SHOWN_LINES]
    start = parting(lines)
    return [line if line.startswith("@@") else shown(line, start) for line in lines] or ["differs in its line ends"]


def run_all(copy, generators, how, written, report=True):
    """Runs each of `generators` in turn in the copy, as `how(generator)` gives its command and
    folder, adds each file one wrote, changed or removed to `written`, and returns how many faults
    it found: a generator that failed or wrote nothing, or such a file that is not as the tree holds
    it. Prints each fault; with `report` false the generators are only run, for what they write."""
    failures = 0
    for generator in generators:
        name = generator.relative_to(copy)
        command, folder = how(generator)
        before = stamps(copy)
        run = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        if run.returncode != 0:
            if report:
                failures += 1
                print(f"{name}: exited with {run.returncode}")
                print("\n".join("    " + line for line in run.stderr.splitlines()[-SHOWN_LINES:]))
            continue
        after = stamps(copy)
        touched = sorted(p for p in before.keys() | after.keys() if before.get(p) != after.get(p))
        written.update(touched)
        if not report:
            continue
        if not touched:
            # Every generator writes at least one file each run; one that wrote none would pass
            # the comparison below while its files drift from what it would make.
            failures += 1
            print(f"{name}: wrote no file")
            continue
        for relative in touched:
            found = difference(relative, copy)
            if found:
                failures += 1
                print(f"{name} wrote {relative} otherwise than the tree holds it:")
                print("\n".join("    " + line for line in found))
    return failures


def committed():
    """Every file git holds in the tree and the working tree still has, by its path from the root."""
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, check=True).stdout
    return {pathlib.Path(name) for name in listed.decode().split("\0") if name and (ROOT / name).is_file()}


def hand_made():
    """The paths `hand_made.txt` names, each with its line; blank lines and `#` remarks aside."""
    named = {}
    for number, line in enumerate(HAND_MADE.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            named[pathlib.Path(line)] = number
    return named


def unwritten(ours, everyone):
    """The faults of the folders that the generators run here write in (`ours`, the files they
    wrote) and of every folder below those, with `everyone` the files that any generator, of this
    kind or the other, wrote: a committed file there that none writes and `hand_made.txt` does not
    name (one a generator has stopped writing, or a folder of them it no longer writes, say), and a
    name there that is not committed or that a generator does write. A folder that neither it nor
    one above it is written in any more is not looked at."""
    folders = {path.parent for path in ours}

    def looked_at(path):
        return any(folder in folders for folder in path.parents)

    kept = committed()
    named = hand_made()
    faults = []
    for path in sorted(kept):
        if looked_at(path) and path not in everyone and path not in named and path.suffix != CODE:
            faults.append(f"{path}: committed, and no generator writes it: remove it, or name it in {HAND_MADE.name}")
    for path, line in sorted(named.items()):
        if not looked_at(path):
            continue
        if path not in kept:
            faults.append(f"{HAND_MADE.name}:{line}: {path} is not in the tree")
        elif path in everyone:
            faults.append(f"{HAND_MADE.name}:{line}: {path} is written by a generator, not by hand")
    return faults


def check(checked, others=()):
    """Copies the folders that the generators of every kind read and write into a scratch folder
    (a kind is a module with `COPIED`, `find(copy)` and `how(generator)`), runs the generators of
    each kind of `checked`, given as (kind, what it makes), there and then, for what they write
    alone, those of `others`, and returns the exit code: 0 when each checked generator wrote its
    tables or pictures as the tree holds them and every committed file in the folders they write, and
    below them, comes from a generator or is named as made by hand, 1 with each fault printed."""
    kinds = [kind for kind, _ in checked] + list(others)
    with tempfile.TemporaryDirectory(prefix="cb-generated-") as scratch:
        copy = pathlib.Path(scratch)
        copy_tree(copy, [folder for kind in kinds for folder in kind.COPIED])
        ours, count, failures = set(), 0, 0
        for kind, _ in checked:
            generators = kind.find(copy)
            count += len(generators)
            failures += run_all(copy, generators, kind.how, ours)
        everyone = set(ours)
        for kind in others:
            run_all(copy, kind.find(copy), kind.how, everyone, report=False)
    faults = unwritten(ours, everyone)
    for fault in faults:
        print(fault)
    failures += len(faults)
    made = " and ".join(what for _, what in checked)
    if failures:
        print(f"{failures} fault(s): mend the generator so that it writes its {made} as the tree holds them,")
        print(f"and remove a file that none writes any more or name it in {HAND_MADE.relative_to(ROOT)}")
        return 1
    print(f"{count} generators write their {made} as they stand, and nothing stale beside them")
    return 0


if __name__ == "__main__":
    # Both kinds in one run, as ./test checks them: each generator runs once.
    import art
    import tables

    sys.exit(check([(tables, "tables"), (art, "pictures")]))
