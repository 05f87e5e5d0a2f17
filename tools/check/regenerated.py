"""What the generator checks share: run generators in a copy of the tree and report every file one
wrote otherwise than the tree holds it. `tables.py` runs the table generators with it, `art.py`
the art generators."""
import difflib
import os
import pathlib
import shutil
import subprocess
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHOWN_LINES = 12
# A picture is one long line: show so much of each line, from a little before where they part.
SHOWN_WIDTH = 200
SHOWN_BEFORE = 60
# What running Python leaves beside the generators; nothing a generator makes.
IGNORED = {"__pycache__"}


def copy_tree(copy, folders):
    """Copies each of `folders` (relative to the tree's root) into `copy`."""
    for folder in folders:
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


def run_all(copy, generators, how):
    """Runs each of `generators` in turn in the copy, as `how(generator)` gives its command and
    folder, and returns how many faults it found: a generator that failed or wrote nothing, or a
    file it wrote, changed or removed that is not as the tree holds it. Prints each fault."""
    failures = 0
    for generator in generators:
        name = generator.relative_to(copy)
        command, folder = how(generator)
        before = stamps(copy)
        run = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        if run.returncode != 0:
            failures += 1
            print(f"{name}: exited with {run.returncode}")
            print("\n".join("    " + line for line in run.stderr.splitlines()[-SHOWN_LINES:]))
            continue
        after = stamps(copy)
        touched = sorted(p for p in before.keys() | after.keys() if before.get(p) != after.get(p))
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


def check(copied, find, how, made):
    """Copies `copied` into a scratch folder, runs the generators that `find(copy)` lists there as
    `how` says, and returns the exit code: 0 when each wrote its `made` (tables, pictures) as the
    tree holds them, 1 with each fault printed."""
    with tempfile.TemporaryDirectory(prefix="cb-generated-") as scratch:
        copy = pathlib.Path(scratch)
        copy_tree(copy, copied)
        generators = find(copy)
        failures = run_all(copy, generators, how)
    if failures:
        print(f"{failures} fault(s): mend the generator so that it writes its {made} as the tree holds them")
        return 1
    print(f"{len(generators)} generators write their {made} as they stand")
    return 0
