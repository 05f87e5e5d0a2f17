#!/usr/bin/env python3
"""Checks that every table generator (assets/**/generate*.py) writes the files it made to the byte
as they stand in the tree, so that a text or a value mended by hand in a table and not in its
generator fails here rather than going back the next time someone runs the generator. Each one
runs in a copy of assets/ and src/ (the battle generator reads a header of src/), from its own
folder and named by a relative path, the way someone in that folder runs it. Prints each file a
generator wrote otherwise, with its first differing lines, each generator that failed, and exits 1
when there is one. Needs no network and takes a few seconds."""
import difflib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
COPIED = ("assets", "src")
SHOWN_LINES = 12
# What running Python leaves beside the generators; no table.
IGNORED = {"__pycache__"}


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


def shown(line):
    """The line with its invisible letters (no-break spaces, word joiners) written as escapes."""
    return "".join(c if c == " " or unicodedata.category(c)[0] not in "ZC" else f"\\u{ord(c):04x}" for c in line)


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
    return [shown(line) for line in lines[2 : 2 + SHOWN_LINES]] or ["differs in its line ends"]


def main():
    failures = 0
    with tempfile.TemporaryDirectory(prefix="cb-tables-") as scratch:
        copy = pathlib.Path(scratch)
        for folder in COPIED:
            shutil.copytree(ROOT / folder, copy / folder, ignore=shutil.ignore_patterns(*IGNORED))
        generators = sorted((copy / "assets").rglob("generate*.py"))
        for generator in generators:
            name = generator.relative_to(copy)
            before = stamps(copy)
            run = subprocess.run(
                [sys.executable, "-c", f"import runpy; runpy.run_path({generator.name!r}, run_name='__main__')"],
                cwd=generator.parent, capture_output=True, text=True)
            if run.returncode != 0:
                failures += 1
                print(f"{name}: exited with {run.returncode}")
                print("\n".join("    " + line for line in run.stderr.splitlines()[-SHOWN_LINES:]))
                continue
            after = stamps(copy)
            touched = sorted(p for p in before.keys() | after.keys() if before.get(p) != after.get(p))
            for relative in touched:
                found = difference(relative, copy)
                if found:
                    failures += 1
                    print(f"{name} wrote {relative} otherwise than the tree holds it:")
                    print("\n".join("    " + line for line in found))
    if failures:
        print(f"{failures} fault(s): mend the generator so that it writes each table as the tree holds it")
        return 1
    print(f"{len(generators)} generators write their tables as they stand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
